#pragma once

#include <QIcon>

// The programs' one icon table, by id. Entries that name a desktop theme icon
// take the theme's picture where the theme has one and the built-in picture
// otherwise. Some entries carry a second picture for the Off state (a
// crossed-out or opened variant, used by checkable actions).
enum class LumoIcon : int {
    Cut = 0,
    Copy = 1,
    Paste = 2,
    Undo = 3,
    Redo = 4,
    Delete = 5,
    Clear = 6,
    Find = 7,
    Edit = 8, // off: crossed out
    SwapLeftRight = 9,
    Bold = 10,
    Italic = 11,
    Underline = 12,
    Strikethrough = 13,
    JustifyLeft = 14,
    JustifyCenter = 15,
    JustifyRight = 16,
    BulletList = 17,
    BarList = 18,
    Open = 19,
    New = 20,
    Close = 21,
    UploadToDisk = 22,
    DownloadToDisk = 23,
    ProgramSaveEmblem = 24,
    Save = 25,
    Print = 26,
    PrintPreview = 27,
    Help = 28,
    Home = 29,
    PreviewPage = 30,
    PlugLeft = 31,
    PlugRight = 32,
    RadioMast = 33, // off: crossed out
    Play = 34,
    Down = 35,
    Up = 36,
    Next = 37,
    Previous = 38,
    ZoomIn = 39,
    ZoomOut = 40,
    Expand = 41,
    FitWidth = 42,
    FullScreen = 43,
    Keyboard = 44,
    Touch = 45,
    Tools = 46,
    FederationEmblem = 47,
    Document = 48,
    Spreadsheet = 49,
    Envelope = 50,
    Pdf = 51,
    Video = 52,
    Image = 53,
    Internet = 54,
    Folder = 55,
    Loudspeaker = 56, // off: muted
    AlarmClock = 57,
    StopwatchReset = 58,
    Euro = 59,
    PageWithPencil = 60,  // off: crossed out
    BoardCrossedOut = 61, // off: the board
    MagicWand = 62,
    TimeOut = 63,
    Notepad = 64,
    Coffee = 65,
    NoSadFace = 66,
    Enter = 67,
    Unicycle = 68,
    ArtisticCyclist = 69,
    Coin = 70,
    Trophy = 71,
    Monitor = 72,
    Audience = 73, // off: crossed out
    LetterQ = 74,
    Notebook = 75,
    ClubShield = 76,
    Head = 77,
    Bicycle = 78,
    Whistle = 79,
    Official = 80,
    LicenceCard = 81,
    Group = 82,
    BackArrow = 83,
    WorldFederationEmblem = 84,
    Padlock = 85, // off: open
    EmblemRed = 86,
    EmblemLightGreen = 87,
    EmblemBlue = 88,
    Program = 89, // the green emblem
    EmblemYellow = 90,
    BallWithCross = 91,
};

// The icon of an id 0..91 of the table; a null icon for any other id. With
// single true only the On picture is used.
QIcon getIcon(int id, bool single = false);
inline QIcon getIcon(LumoIcon id, bool single = false) { return getIcon(int(id), single); }
