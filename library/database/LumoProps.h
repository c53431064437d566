#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class LumoDB;

// Keys of the property table. Keys are compared exactly (case-sensitive).
namespace LumoPropKeys {
inline constexpr char NameFormat[] = "NAMEFORMAT";
inline constexpr char DezimalSeparation[] = "DEZIMALSEPARATION";
inline constexpr char StartgemeinschaftPrefix[] = "STARTGEMEINSCHAFT_"; // + discipline number
inline constexpr char DefaultClub[] = "DEFAULT_CLUB";
inline constexpr char HeaderLayout[] = "HEADER_LAYOUT";
inline constexpr char HeaderContent[] = "HEADER_CONTENT";
inline constexpr char BannerLayout[] = "BANNER_LAYOUT";
inline constexpr char HeaderMaxHeight[] = "HEADER_MAX_HEIGHT";
inline constexpr char HeaderLogoPrefix[] = "HEADER_LOGO_"; // + logo number
inline constexpr char Tooltip[] = "TOOLTIP";
inline constexpr char Style[] = "STYLE";
inline constexpr char Language[] = "LANGUAGE";
inline constexpr char ZelLanguage[] = "ZEL_LANGUAGE";
inline constexpr char ClockSoundOn[] = "ClockSoundOn";
inline constexpr char ClockSoundAtEnd[] = "ClockSoundAtEnd";
} // namespace LumoPropKeys

// The process-wide preference store. The preferences live in the table
// "LumoProps" of an attached database so that they travel with the data file.
// While no database is attached (the normal state of the programs) every read
// gives the caller's default and reports "not found", and every write is
// refused with false.
//
// Any LumoDB can be attached; nothing beyond LumoDB is needed, which keeps
// this class below the entry databases that usually carry the table.
class LumoProps : public QObject {
public:
    // The newest constructed object becomes the instance.
    explicit LumoProps(QObject *parent = nullptr);
    ~LumoProps() override;

    // The instance, created without parent on first use.
    static LumoProps *instance();

    // Attaches a database (null detaches) and creates the table when missing.
    void setDB(LumoDB *db);
    // Creates the table "LumoProps" in the attached database when it lacks it.
    bool createTable();

    // The stored text, else the default (a null default gives an empty text).
    QString getString(const char *key, const char *def = nullptr, bool *found = nullptr);
    // The stored text as int when found and not empty, else the default.
    int getInt(const char *key, int def = 0, bool *found = nullptr);
    // getInt with the default as 0 or 1, true only for a stored 1.
    bool getBool(const char *key, bool def = false, bool *found = nullptr);
    // Inserts or updates the key; a null value deletes it. True on success.
    bool setString(const char *key, const char *value);
    // The value's first 1023 UTF-8 bytes (cut at a character boundary).
    bool setString(const char *key, const QString &value);
    bool setInt(const char *key, int value);
    // A null image when absent or not a picture.
    QImage getImage(const char *key, bool *found = nullptr);
    // Stored as Base64 text of its PNG bytes.
    bool setImage(const char *key, const QImage &image);

    // "NAMEFORMAT": true for the alternative format (surname first). Updates
    // the cached value read by nameFormat(). Without a stored row the cached
    // value is the default, so a choice made while no database is attached
    // holds for the running process.
    static bool getNameFormat();
    // Stores the format and sets the cached value (also without database).
    static bool setNameFormat(int format);
    // The cached name format (0 or 1) without a database query.
    static int nameFormat();

    // "DEZIMALSEPARATION": ',' by default, and also for a stored empty text.
    static char getDezimalSeparator();
    static bool setDezimalSeparator(char c);

    // "STARTGEMEINSCHAFT_<n>": combined club starts allowed in discipline n;
    // on by default for n > 1.
    static bool getStartgemeinschaft(int diszi);
    static bool setStartgemeinschaft(int diszi, bool on);

    static int getDefaultClub(); // "DEFAULT_CLUB", 0
    static bool setDefaultClub(int id);
    static bool getHeaderLayout(); // "HEADER_LAYOUT", true only for 1
    static bool setHeaderLayout(int on);
    static int getHeaderContent(); // "HEADER_CONTENT", 7
    static bool setHeaderContent(int content);
    static bool getBannerLayout(); // "BANNER_LAYOUT", true unless 0
    static bool setBannerLayout(int on);
    static int getHeaderMaxHeight(); // "HEADER_MAX_HEIGHT", 64
    static bool setHeaderMaxHeight(int height);

    // "HEADER_LOGO_<n>"; when absent, "logo_left.png" (n = 0) or
    // "logo_right.png" (n = 1) of the working directory is loaded and stored.
    static QImage getHeaderLogo(int n);
    static bool setHeaderLogo(int n, const QImage &image);

private:
    bool write(const QString &sql, const QVariantList &binds);

    QPointer<LumoDB> m_db;
    int m_transactionCounter = 0;
};
