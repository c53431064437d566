#pragma once

// The texts of the menu ids, shared by the main window, the file dialog and
// whoever else names a menu entry by its id. Apart from the main window so
// that the dialogs the main window uses need not include it.

#include <QCoreApplication>
#include <QString>

class MenuText {
    // Translated where they always were: in the main window's context.
    Q_DECLARE_TR_FUNCTIONS(ApplicationWindow)

public:
    // The menu ids. An id fixes the entry's text and its place: entries
    // stand in id order in their menu (see LumoAction). The menus carry the
    // first id of their range.
    enum Id : int {
        // No text; an entry with it goes in front of every entry with an id.
        AtFront = -1,

        // File menu, below 100.
        File = 0,
        New = 1,
        Club = 2,
        Athlete = 3,
        JudgingSheet = 4,
        Import = 10,
        Connect = 11,
        Open = 12,
        Save = 13,
        Compare = 14,
        Protect = 15,
        Export = 16,
        Print = 90,
        QuitSeparator = 98, // no text
        Quit = 99,

        // Settings menu, 100 to 199.
        Settings = 100,
        Font = 101,
        Style = 103,
        Foreground = 104,
        Background = 105,
        Language = 110,
        KeyBindings = 120,
        FullScreen = 130,
        NameFormat = 140,
        FirstNameFirst = 141,
        SurnameFirst = 142,
        DecimalSeparator = 145,
        DecimalComma = 146,
        DecimalPoint = 147,
        EmailSettings = 148,
        StartGroups = 150,
        TeamsU13U11 = 151,
        Layout = 155,
        ExerciseNumber = 156,
        Points = 157,
        Printer = 160,
        Competition = 170,
        Jury = 171,
        CurrentExercise = 172,
        AlternatingRows = 173,
        SettingsSeparator = 179, // no text
        EndSignal = 180,
        NetworkWarnings = 181,
        Refresh = 182,
        HomeClub = 183,
        InternetAccess = 197,
        NetworkBugfix = 198,
        WindowsBugfix = 199,

        // Tools menu, 200 to 299.
        Tools = 200,
        RuleBook = 201,
        Forms = 202,
        CheckAllSheets = 203,
        ReportTeams = 204,
        ResetNetwork = 205,
        Update = 206,
        InternetAdapter = 207,

        // Application menu, 300 to 899.
        Application = 300,
        ChiefJudge = 301,
        ApplicationAthlete = 302,
        Correct = 303,
        SendSheet = 304,
        SyncDialog = 305,

        // Help menu, 900 and above.
        HelpMenu = 900,
        Help = 901,
        AboutFenko = 910,
        AboutQuarn = 912,
        AboutTorvel = 913,
        Tutorials = 980,
        AboutQt = 990,
        Tooltips = 991,

        // Not an entry: the note shown after a change of language.
        LanguageNote = 1000,
    };

    // The translated text of a menu id; "unknown id" for ids not in the table.
    static QString of(int id);
};
