#pragma once

#include <QList>
#include <QString>

// The riders of one start: one in the single disciplines, two in the pair,
// four or six in the team disciplines. Regular riders (Stamm) and
// substitutes (Ersatz) are athlete IDs only; their names, clubs and
// birthdays live in the address database. The team sizes come from the
// concrete class.
class TeamDataBase {
public:
    // Bits of flags, set by isValid().
    enum ValidityFlag {
        BadMembers = 0x01,  // none, a double, a gap before a rider, or a count outside the limits
        NoName = 0x02,      // Name empty
        NoAgeClass = 0x04,  // ak 0
        NoDiszi = 0x08,     // Diszi 0
        BadReserves = 0x10, // a double, a substitute who also rides, or too many
    };

    TeamDataBase();
    TeamDataBase(const TeamDataBase &) = default;
    TeamDataBase &operator=(const TeamDataBase &) = default;
    virtual ~TeamDataBase();

    // Numbers 0, texts and lists empty; lastError stays.
    virtual void clear();
    // Recomputes flags; true when none is set.
    virtual bool isValid();
    virtual int minMembers() const = 0;
    virtual int maxMembers() const = 0;
    virtual int maxReserves() const = 0;
    virtual void dump() const;

    // ID, gender, Diszi, ak, Name, UCIName and both lists (trailing empty
    // positions ignored). A difference is logged field by field.
    bool operator==(const TeamDataBase &other) const;
    bool operator!=(const TeamDataBase &other) const { return !(*this == other); }

    // Among the riders or the substitutes (any value, 0 included).
    bool contains(int athleteId) const;
    // Name with white space simplified.
    void setName(const QString &name);
    // Makes the athlete a regular rider (taking it off the substitutes);
    // 0 is ignored, a rider is not added twice.
    void addMember(int athleteId);
    void addMembers(const QList<int> &athleteIds);
    // Adds a substitute unless the athlete already rides or substitutes.
    void addReserve(int athleteId);
    // Makes the athlete a substitute (taking it off the riders).
    void setReserve(int athleteId);

    // Same number of riders, every rider of this team also in the other's.
    bool hasSameMembers(const TeamDataBase &other) const;
    // Same discipline, list sizes and athletes.
    bool isSame(const TeamDataBase &other) const;
    // Same discipline and largely the same athletes: more than half of the
    // riders when neither team has substitutes, else all of them.
    bool isSimilar(const TeamDataBase &other) const;

    QString UCIName;     // at most 4 characters in the table
    QList<int> members;  // regular riders in position order; 0 or below: empty position
    QList<int> reserves; // substitutes in position order
    int Diszi = 0;       // discipline 1, 2, 4, 5, 6, 7; 0 none
    int gender = 0;      // 1 m, 2 w, 0 not set
    int ak = 0;          // age class 1..7, 0 none
    int lastError = 0;   // LumoDB code of the last refused update; not stored
    int flags = 0;       // result of the last isValid()
    QString Name;        // team name
    int ID = 0;          // row ID in table "Teams"; 0 not stored

private:
    void resetFields();
};
