#pragma once

#include "Athlete.h"
#include "ExpandedAthlete.h"
#include "LanguageManager.h"
#include "LumoDB.h"
#include "TeamDataBase.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class AddressDB;

// The athletes of one start (an entry's or a team's riders and substitutes)
// resolved against the address part of the database: names, clubs,
// federations, nations, ages and gender mix, a short label, a logo and the
// language the riders share. The loaded athletes are kept per team ID;
// reset() drops them after the record changed under the same ID.
//
// Role: 0 the regular riders (Stamm), 1 the substitutes (Ersatz), 2 all,
// regular riders first; any other value selects nobody.
class TeamAthletes {
public:
    enum Role { Stamm = 0, Ersatz = 1, All = 2 };

    // Neither pointer is owned; a null database resolves nobody.
    TeamAthletes(AddressDB *db, TeamDataBase *team);
    ~TeamAthletes();

    void reset();
    QList<int> roleIds(int role) const;
    // Reads the athletes of the record unless they are loaded for its ID.
    // An ID not in the database is noted in the missing text with its
    // position among all riders and substitutes (empty positions counted).
    void load() const;

    // The role's athletes in role order, each ID as often as it occurs;
    // with upperCase the copies carry their surnames in capitals.
    void getAthletes(LumoDBList<ExpandedAthlete> &list, int role, bool upperCase) const;
    LumoDBList<Athlete> getMembers(int role) const;
    // Display names; with role 2 the substitutes' in "( " and " )".
    QStringList getNames(int role) const;
    // One club name per distinct club ID, in order of first occurrence.
    QStringList getClubNames(int role) const;
    QStringList getFederations(int role) const;
    QList<int> getClubIds(int role) const;
    // The riders and substitutes come from more than one club.
    bool isCombinedClub() const;
    QStringList getNations(int role) const;
    QList<int> getAges(int role, const QDate &date) const;
    // 0 nobody, 1 or 2 all of that gender, 3 mixed (leading unknown genders
    // are passed over, a later one counts as mixed).
    int genderMix(int role) const;
    // 1 the nations, 2 the long name of the one nation, 3 the clubs, 4 the
    // federations, else the team name.
    QString labelText(int kind) const;
    // 1 the club logo, 2 the federation's, 3 the nation's picture, when all
    // athletes share one; else a null image.
    QImage logoImage(int kind) const;
    // The language every athlete of the role maps to (by its language
    // text, else by its nation); empty when they differ.
    LanguageInfo preferredLanguage(int role) const;

protected:
    AddressDB *m_db;
    TeamDataBase *m_team;
    mutable int m_loadedId = 0;
    mutable LumoDBList<ExpandedAthlete> m_athletes;
    mutable QString m_missingText;

private:
    const ExpandedAthlete *loaded(int id) const;
};
