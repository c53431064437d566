/*
 * Turns the athlete IDs of one TeamDataBase record into ExpandedAthlete copies read from an
 * AddressDB, then derives display data from them. load() fills a cache once per team ID. Every
 * query calls load(), directly or through getAthletes() or getMembers(), and then picks the role's
 * IDs out of that cache in role order. Lookups that fail are left out of every result and noted in
 * a missing text instead. The cache fields are mutable so that the const queries can fill them.
 */
#include "TeamAthletes.h"

#include "AddressDB.h"
#include "NameIcon.h"

#include <QCoreApplication>
#include <QtDebug>

// Only the pointers are kept, and the team's lists are read again on every query. An athlete added
// under the same team ID is therefore skipped until reset() empties the cache.
TeamAthletes::TeamAthletes(AddressDB *db, TeamDataBase *team) : m_db(db), m_team(team) {}

TeamAthletes::~TeamAthletes() = default;

void TeamAthletes::reset()
{
    m_athletes.clear();
    m_missingText.clear();
}

QList<int> TeamAthletes::roleIds(int role) const
{
    // Without a team, every role is empty, so every query returns an empty result.
    if (!m_team)
        return QList<int>();
    switch (role) {
    case Stamm: return m_team->members;
    case Ersatz: return m_team->reserves;
    // Regular riders come first, then substitutes. load() numbers positions in this same order.
    case All: return m_team->members + m_team->reserves;
    default: return QList<int>();
    }
}

void TeamAthletes::load() const
{
    const int id = m_team ? m_team->ID : 0;
    // An empty cache always reloads, so a team whose athletes all failed to load is looked up
    // again on each query.
    if (m_loadedId == id && !m_athletes.isEmpty())
        return;
    m_loadedId = id;
    m_athletes.clear();
    m_missingText.clear();
    int position = 0;
    for (int athleteId : roleIds(All)) {
        ++position;
        // Empty positions still advance the counter. With riders [12, 0] and substitute [9], a
        // missing 9 is reported as number 3.
        if (athleteId <= 0)
            continue;
        ExpandedAthlete a;
        // The result tells whether the club was found too; a person without
        // a club is still there.
        if (m_db)
            m_db->getExpandedAthlete(a, athleteId);
        if (a.ID == athleteId) {
            m_athletes.append(a);
        } else {
            m_missingText +=
                QCoreApplication::translate("Teams", "Sportler Nummer %1 nicht in der Datenbank!").arg(position) +
                QLatin1Char('\n');
        }
    }
}

const ExpandedAthlete *TeamAthletes::loaded(int id) const
{
    for (const ExpandedAthlete &a : qAsConst(m_athletes)) {
        if (a.ID == id)
            return &a;
    }
    return nullptr;
}

void TeamAthletes::getAthletes(LumoDBList<ExpandedAthlete> &list, int role, bool upperCase) const
{
    load();
    list.clear();
    for (int id : roleIds(role)) {
        // IDs of 0 and below never match, because load() caches only found positive IDs. Empty
        // positions therefore drop out here.
        const ExpandedAthlete *a = loaded(id);
        if (!a)
            continue;
        list.append(*a);
        if (upperCase)
            list.last().setNachname(a->Nachname.toUpper());
    }
}

LumoDBList<Athlete> TeamAthletes::getMembers(int role) const
{
    load();
    LumoDBList<Athlete> list;
    for (int id : roleIds(role)) {
        if (const ExpandedAthlete *a = loaded(id))
            list.append(*a);
    }
    return list;
}

QStringList TeamAthletes::getNames(int role) const
{
    QStringList names;
    // With role All, the substitutes follow the riders in parentheses, for example "A", "B", "( C
    // )".
    if (role == Stamm || role == All) {
        for (const Athlete &a : getMembers(Stamm))
            names << a.name();
    }
    if (role == Ersatz || role == All) {
        for (const Athlete &a : getMembers(Ersatz))
            names << (role == All ? QStringLiteral("( ") + a.name() + QStringLiteral(" )") : a.name());
    }
    return names;
}

QStringList TeamAthletes::getClubNames(int role) const
{
    LumoDBList<ExpandedAthlete> list;
    getAthletes(list, role, false);
    QList<int> seen;
    QStringList names;
    for (const ExpandedAthlete &a : qAsConst(list)) {
        // Duplicates are removed by club ID, so two clubs that share a name both appear.
        if (seen.contains(a.Verein))
            continue;
        seen << a.Verein;
        names << a.Vereinsname;
    }
    return names;
}

QStringList TeamAthletes::getFederations(int role) const
{
    LumoDBList<ExpandedAthlete> list;
    getAthletes(list, role, false);
    QStringList federations;
    for (const ExpandedAthlete &a : qAsConst(list)) {
        // Duplicates are removed by text here, unlike getClubNames().
        if (!federations.contains(a.Verband))
            federations << a.Verband;
    }
    return federations;
}

QList<int> TeamAthletes::getClubIds(int role) const
{
    QList<int> ids;
    for (const Athlete &a : getMembers(role)) {
        if (!ids.contains(a.Verein))
            ids << a.Verein;
    }
    return ids;
}

// Counted over riders and substitutes. A team with no resolved athletes, or whose athletes share
// one club ID, is not combined.
bool TeamAthletes::isCombinedClub() const { return getClubIds(All).size() > 1; }

QStringList TeamAthletes::getNations(int role) const
{
    QStringList nations;
    for (const Athlete &a : getMembers(role)) {
        if (!nations.contains(a.Nation))
            nations << a.Nation;
    }
    return nations;
}

QList<int> TeamAthletes::getAges(int role, const QDate &date) const
{
    QList<int> ages;
    for (const Athlete &a : getMembers(role))
        ages << a.age(date);
    return ages;
}

int TeamAthletes::genderMix(int role) const
{
    int mix = 0;
    for (const Athlete &a : getMembers(role)) {
        if (mix != 0 && a.gender != mix)
            return 3;
        mix = a.gender;
    }
    return mix;
}

QString TeamAthletes::labelText(int kind) const
{
    switch (kind) {
    case 1: return getNations(All).join(QStringLiteral(" / "));
    case 2: {
        const QStringList nations = getNations(All);
        if (nations.size() != 1)
            return nations.join(QStringLiteral(" / "));
        // An empty code would name the table's first row.
        return nations.first().isEmpty() ? QString() : Nations().getByName(m_db, nations.first()).LongName;
    }
    case 3: return getClubNames(All).join(QStringLiteral(" / "));
    case 4: return getFederations(All).join(QStringLiteral(" / "));
    default: return m_team ? m_team->Name : QString();
    }
}

QImage TeamAthletes::logoImage(int kind) const
{
    switch (kind) {
    case 1: {
        const QList<int> clubs = getClubIds(All);
        Club club;
        // A logo is returned only when exactly one club ID is shared and that club can be read.
        if (clubs.size() == 1 && m_db && m_db->getClub(club, clubs.first(), true))
            return club.Logo.image();
        return QImage();
    }
    case 2:
    case 3: {
        const QStringList names = kind == 2 ? getFederations(All) : getNations(All);
        // An empty name would name the table's first row.
        if (names.size() != 1 || names.first().isEmpty())
            return QImage();
        const QByteArray icon = kind == 2 ? Federations().getByName(m_db, names.first()).Icon
                                          : Nations().getByName(m_db, names.first()).Icon;
        return QImage::fromData(icon);
    }
    default: return QImage();
    }
}

LanguageInfo TeamAthletes::preferredLanguage(int role) const
{
    LanguageInfo result;
    const QList<LanguageInfo> candidates = LanguageManager::languages(true);
    LumoDBList<ExpandedAthlete> list;
    getAthletes(list, role, false);
    // An athlete's Language text is matched against the names from
    // LanguageManager::languages(true). An empty text maps by nation instead. A text with no match
    // leaves a default entry.
    for (const ExpandedAthlete &a : qAsConst(list)) {
        LanguageInfo entry;
        if (!a.Language.isEmpty()) {
            for (const LanguageInfo &c : candidates) {
                if (c.name == a.Language) {
                    entry = c;
                    break;
                }
            }
        } else {
            entry = *LanguageManager::languageOfNation(a.Nation);
        }
        // Entries with an empty code are taken over until a coded one arrives. After that, any
        // differing code, an empty one included, gives an empty result. For example, codes "",
        // "de", "de" yield the "de" entry, while "de", "fr" yield an empty LanguageInfo.
        if (result.code.isEmpty()) {
            result = entry;
        } else if (entry.code != result.code) {
            qDebug() << "preferredLanguage differ" << entry.name << result.name;
            return LanguageInfo();
        }
    }
    return result;
}
