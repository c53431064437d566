#pragma once

#include "ACCompetitorData.h"
#include "ACTeamData.h"
#include "LumoTools.h"
#include "ReglementDB.h"
#include "TeamAthletes.h"

#include <QDate>
#include <QList>
#include <QString>

class LumoDB;

// One start (single rider, pair or team) resolved against the entry-list
// database and the rule book: its own copy of the team record, the athletes
// (TeamAthletes), the display name, the completeness check and the check of
// the riders' ages, substitutes included, against the rule book's age
// classes. The age check is cached per date.
//
// The object points into itself (its base resolves its own record), so it
// cannot be copied.
class ACTeam : public TeamAthletes {
public:
    // The stored team of the ID (cleared when there is none).
    ACTeam(LumoDB *db, ReglementDB *reglement, int teamId);
    ACTeam(LumoDB *db, ReglementDB *reglement, const TeamDataBase &team);
    // The entry's athletes, completed with the substitutes and the name of
    // the stored team it belongs to.
    ACTeam(LumoDB *db, ReglementDB *reglement, const ACCompetitorData &entry);
    ~ACTeam();
    ACTeam(const ACTeam &) = delete;
    ACTeam &operator=(const ACTeam &) = delete;

    // Takes the record and drops the loaded athletes and every check result;
    // the record's validity.
    bool setTeam(const TeamDataBase &team);
    bool setCompetitor(const ACCompetitorData &entry);
    const ACTeamData &getTeamData() const { return m_teamData; }

    // The rider's name (single), the surnames (pair; with combineSurnames
    // one surname for two riders of one family), or the clubs without
    // digits and the team's number (teams). hasNumber tells whether a number
    // was appended.
    QString teamName(bool combineSurnames, bool *hasNumber = nullptr) const;
    // The rule book's name of the discipline; empty without rule book.
    void getDisciName(QString &name) const;

    void checkTeam(int role);
    // The age classes the riders' ages allow on the date; the messages in
    // getAgeErrors().
    QList<Altersklasse> checkAgeClasses(const QDate &date) const;
    // Cached form of checkAgeClasses(); an invalid date means today. Role 2
    // gives nothing when a substitute fits none of the classes.
    void getAgeClasses(QList<Altersklasse> &list, const QDate &date, int role) const;
    bool check(const QDate &date, int role);
    void getAgeClassNames(QList<LumoDBString> &list, const QDate &date, int role) const;
    // The team's own age class when it is possible, else the first possible
    // one; 0 for none.
    int getAgeClass(const QDate &date, int role) const;
    QString getAgeClassName(const QDate &date, int role) const;
    // An athlete of the role is older than the age class allows.
    bool exceedsAgeLimit(int ak, const QDate &date, int role) const;

    QString getTeamErrors() const { return m_teamErrors; }
    QString getAgeErrors() const { return m_ageErrors; }
    QString getErrors() const { return m_teamErrors + m_ageErrors; }

private:
    QDate today() const;

    LumoDB *m_meldeDB;
    ReglementDB *m_reglement;
    ACTeamData m_teamData;
    mutable QList<Altersklasse> m_ageClasses;
    mutable QDate m_ageDate;
    mutable QString m_ageErrors;
    mutable bool m_reserveAgeProblem = false;
    QString m_teamErrors;
};
