/*
 * Wraps one start's team record for checking and display. Each constructor fills m_teamData, which
 * the TeamAthletes base reads the athletes from: by loading a stored team, by copying a record, or
 * by merging an entry sheet with its stored team. teamName() builds a display name according to
 * the discipline. checkTeam() collects record and athlete errors into m_teamErrors.
 * checkAgeClasses() narrows the rule book's age classes to those that every rider fits and reports
 * substitutes that fit none of them. getAgeClasses() caches that result per date in mutable
 * members, and the other age-class getters and check() read through it; setTeam() empties the
 * cache, so a changed record is checked again.
 */
#include "ACTeam.h"

#include "AddressDB.h"
#include "LumoClock.h"
#include "LumoProps.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtDebug>

namespace {

const QString line = QStringLiteral("\n");
// Separator between an athlete's name and the message about that athlete.
const QString dash = QStringLiteral("   --- ");

// Both ends are inclusive: with minAge 11 and maxAge 14, both 11 and 14 are in range.
bool inRange(int age, int minAge, int maxAge) { return age >= minAge && age <= maxAge; }

// Years between the birth year and the year of the date; without birthday
// the birth year counts as 0.
int ageOn(const Athlete &a, const QDate &date) { return date.year() - (a.birthday.isValid() ? a.birthday.year() : 0); }

} // namespace

// The base keeps the address of m_teamData; the record itself is filled only in the body, after
// every member is constructed.
ACTeam::ACTeam(LumoDB *db, ReglementDB *reglement, int teamId)
    : TeamAthletes(qobject_cast<AddressDB *>(db), &m_teamData), m_meldeDB(db), m_reglement(reglement)
{
    // getTeam() clears the record when no single row has the ID, so setTeam() then runs on an
    // empty record.
    ACTeamData::getTeam(db, m_teamData, teamId);
    // Passing the object's own record skips the copy in setTeam() but still drops every earlier
    // check result.
    setTeam(m_teamData);
}

ACTeam::ACTeam(LumoDB *db, ReglementDB *reglement, const TeamDataBase &team)
    : TeamAthletes(qobject_cast<AddressDB *>(db), &m_teamData), m_meldeDB(db), m_reglement(reglement)
{
    setTeam(team);
}

ACTeam::ACTeam(LumoDB *db, ReglementDB *reglement, const ACCompetitorData &entry)
    : TeamAthletes(qobject_cast<AddressDB *>(db), &m_teamData), m_meldeDB(db), m_reglement(reglement)
{
    // setCompetitor() calls setTeam() first, so the same reset happens here.
    setCompetitor(entry);
}

ACTeam::~ACTeam() = default;

// The date the age checks fall back to when they are given an invalid date.
QDate ACTeam::today() const { return Person::clock()->today(); }

bool ACTeam::setTeam(const TeamDataBase &team)
{
    // The base's loaded athletes are dropped before the record changes under them.
    reset();
    // Guards against copying the record onto itself when a constructor passes m_teamData.
    if (&team != &m_teamData) {
        // A full ACTeamData keeps its best result and e-mail; any other record brings only the
        // TeamDataBase fields.
        if (const ACTeamData *full = dynamic_cast<const ACTeamData *>(&team))
            m_teamData = *full;
        else
            m_teamData = ACTeamData(team);
    }
    m_ageErrors.clear();
    m_teamErrors.clear();
    m_ageClasses.clear();
    // An invalid cache date never equals the always-valid date that getAgeClasses() uses, so the
    // next call recomputes.
    m_ageDate = QDate();
    m_reserveAgeProblem = false;
    return m_teamData.isValid();
}

bool ACTeam::setCompetitor(const ACCompetitorData &entry)
{
    // The validity is taken from the sheet's record before the merge with the stored team below.
    const bool valid = setTeam(entry.team);
    ACTeamData stored;
    // The merge runs only for a team that is stored under a positive ID.
    if (m_teamData.ID > 0 && ACTeamData::getTeam(m_meldeDB, stored, m_teamData.ID)) {
        // Each stored athlete that also appears on the sheet is taken out of this pool once. For
        // example, a stored team 10, 11, 12, 13 with substitute 14 and a sheet with 10, 11, 12, 14
        // leaves 13 in the pool.
        QList<int> pool = stored.members + stored.reserves;
        for (int id : m_teamData.members + m_teamData.reserves) {
            // Empty places on the sheet are not compared.
            if (id <= 0)
                continue;
            // An athlete listed twice on the sheet is matched only once; the second listing counts
            // as not in the team.
            const int at = pool.indexOf(id);
            if (at >= 0) {
                pool.removeAt(at);
                continue;
            }
            // An athlete who is on the sheet but not in the stored team stays in the record and is
            // only logged.
            qDebug("ACTeam (ACCompetitorData) ERROR:  Athletes differ team=%d athlete %d not in team", m_teamData.ID,
                   id);
            qDebug() << "team from DB:";
            stored.dump();
            qDebug() << "team:";
            m_teamData.dump();
        }
        // Whatever is left in the pool is added to the record as substitutes.
        if (!pool.isEmpty()) {
            // The team's athletes who are not on the sheet substitute.
            qDebug().noquote().nospace() << "ACTeam (ACCompetitorData) Athletes differ team=" << m_teamData.ID
                                         << " substitutes " << pool;
            for (int id : qAsConst(pool))
                m_teamData.addReserve(id);
        }
        // The stored team's name replaces the sheet's name.
        m_teamData.setName(stored.Name);
    }
    // This covers a team that is not stored and a stored team without a name.
    if (m_teamData.Name.isEmpty())
        m_teamData.setName(entry.name());
    // Runs again because the record's athletes and name changed after setTeam().
    reset();
    return valid;
}

QString ACTeam::teamName(bool combineSurnames, bool *hasNumber) const
{
    // Disciplines 1 and 2 are named after their riders; every other discipline is named after its
    // clubs.
    switch (m_teamData.Diszi) {
    case 1: {
        const LumoDBList<Athlete> riders = getMembers(Stamm);
        // Empty when the record has no rider.
        return riders.isEmpty() ? QString() : riders.first().name();
    }
    case 2: {
        const LumoDBList<Athlete> riders = getMembers(Stamm);
        // A pair with a missing or extra rider gets no name.
        if (riders.size() != 2)
            return QString();
        const Athlete &a = riders.at(0);
        const Athlete &b = riders.at(1);
        // Two riders with the same surname share it once, placed according to the name format
        // setting.
        if (combineSurnames && a.Nachname == b.Nachname) {
            if (LumoProps::getNameFormat())
                return a.Nachname + QStringLiteral(", ") + a.Vorname + QStringLiteral(" + ") + b.Vorname;
            return a.Vorname + QStringLiteral(" + ") + b.Vorname + QLatin1Char(' ') + a.Nachname;
        }
        // The surnames are sorted, so the name is the same whichever rider is listed first.
        return a.Nachname < b.Nachname ? a.Nachname + QStringLiteral(" / ") + b.Nachname
                                       : b.Nachname + QStringLiteral(" / ") + a.Nachname;
    }
    default: {
        if (hasNumber)
            *hasNumber = false;
        QString name;
        // Prefix for a team whose riders come from more than one club.
        if (isCombinedClub())
            name = QStringLiteral("SG: ");
        static const QRegularExpression digits(QStringLiteral("[1234567890]"));
        // Digits are removed from the joined club names; the team's own number is added back from
        // its name below.
        name += getClubNames(All).join(QStringLiteral(" / ")).remove(digits);
        // The team's number (Nordtal 2, Team II) goes along.
        static const QRegularExpression number(QStringLiteral(" (\\d+|[XIV]+|[xiv]+)"));
        const QRegularExpressionMatch m = number.match(m_teamData.Name);
        // Only the first match of the name counts, and only if it has one or two characters: "Team
        // II" appends "II", but "Team XII" appends nothing.
        if (m.hasMatch() && m.captured(m.lastCapturedIndex()).size() <= 2) {
            name += QLatin1Char(' ') + m.captured(m.lastCapturedIndex());
            if (hasNumber) {
                *hasNumber = true;
                qDebug("hasNumber set to %d", 1);
            }
        }
        return name;
    }
    }
}

void ACTeam::getDisciName(QString &name) const
{
    name.clear();
    if (m_reglement)
        name = m_reglement->getDisziName(m_teamData.Diszi);
}

void ACTeam::checkTeam(int role)
{
    // Its result is not used here; the flags read below are checked after it runs.
    m_teamData.isValid();
    m_teamErrors.clear();
    // Each role checks only its own flags; All checks both.
    if ((role == Stamm || role == All) && (m_teamData.flags & TeamDataBase::BadMembers))
        m_teamErrors += QCoreApplication::translate("Teams", "Stammsportler sind fehlerhaft") + line;
    if ((role == Ersatz || role == All) && (m_teamData.flags & TeamDataBase::BadReserves))
        m_teamErrors += QCoreApplication::translate("Teams", "Ersatzsportler sind fehlerhaft") + line;
    if (!m_teamErrors.isEmpty()) {
        // Each athlete is compared with those after it, so an ID listed twice gives one message
        // and an ID listed three times gives two.
        LumoDBList<Athlete> riders = getMembers(role);
        while (!riders.isEmpty()) {
            const Athlete taken = riders.takeFirst();
            for (const Athlete &other : qAsConst(riders)) {
                if (other.ID == taken.ID) {
                    m_teamErrors +=
                        taken.name() + dash + QCoreApplication::translate("Teams", "mehrfach enthalten") + line;
                    break;
                }
            }
        }
    }
    if (m_teamData.flags & TeamDataBase::NoName)
        m_teamErrors += QCoreApplication::translate("Teams", "Das Team MUSS einen Namen haben") + line;
    if (m_teamData.flags & TeamDataBase::NoDiszi)
        m_teamErrors += QCoreApplication::translate("Teams", "Keine/ungültige Disziplin") + line;
    // load() runs before m_missingText is appended, and its text is added to the team errors.
    load();
    m_teamErrors += m_missingText;
}

QList<Altersklasse> ACTeam::checkAgeClasses(const QDate &date) const
{
    // An invalid date means the ages are taken as of today.
    const QDate at = date.isValid() ? date : today();
    // Only the regular riders narrow the classes; substitutes are checked against the result
    // further down.
    const LumoDBList<Athlete> riders = getMembers(Stamm);
    m_ageErrors.clear();
    m_reserveAgeProblem = false;
    QList<int> ages;
    for (const Athlete &a : riders) {
        const int age = ageOn(a, at);
        ages << age;
        // This also catches an athlete without a birthday, whose age is the whole year number.
        if (age < 3 || age > 70)
            m_ageErrors += a.name() + dash +
                           QCoreApplication::translate("Teams", "kein/falscher Jahrgang (Alter=%1)").arg(age) + line;
    }
    // Without a rule book there are no classes to offer.
    if (!m_reglement) {
        m_ageErrors += QCoreApplication::translate("Teams", "no Reglement-Database") + line;
        return QList<Altersklasse>();
    }

    QList<Altersklasse> candidates;
    // The list is a local copy, so the quota counts decremented below change only this check.
    m_reglement->getAgeClassList(candidates, m_teamData.Diszi, 0);
    // Every rider must fit each remaining class, by its range or by one of
    // the places its exception ranges still have.
    for (int age : qAsConst(ages)) {
        // The index advances only when the class stays, because removeAt() shifts the next class
        // into place.
        for (int i = 0; i < candidates.size();) {
            Altersklasse &c = candidates[i];
            bool stays = inRange(age, c.minAge, c.maxAge);
            for (AgeQuota &q : c.quotas) {
                if (stays)
                    break;
                // A rider outside the class range uses up one place of a matching exception range.
                // For a class 11..14 with one place for age 15, riders aged 12, 15 and 15 take the
                // count from 1 to 0 and then to -1, so the class is dropped at the second rider
                // aged 15.
                if (inRange(age, q.minAge, q.maxAge) && --q.count >= 0)
                    stays = true;
            }
            if (stays)
                ++i;
            else
                candidates.removeAt(i);
        }
    }

    if (!candidates.isEmpty()) {
        bool allFit = true;
        // Substitutes keep decrementing the same quota counts that the riders left.
        for (const Athlete &s : getMembers(Ersatz)) {
            const int age = ageOn(s, at);
            int count = 0;
            bool fitsNowhere = true;
            for (Altersklasse &c : candidates) {
                if (inRange(age, c.minAge, c.maxAge)) {
                    ++count;
                    fitsNowhere = false;
                } else if (count == 0) {
                    for (AgeQuota &q : c.quotas) {
                        if (!inRange(age, q.minAge, q.maxAge))
                            continue;
                        fitsNowhere = false;
                        if (--q.count >= 0) {
                            count = 1;
                            break;
                        }
                    }
                }
            }
            // allFit holds only if each substitute's count reaches the number of remaining
            // classes.
            allFit = allFit && count == candidates.size();
            // A substitute covered by no range and no exception range of any class sets the flag
            // that makes getAgeClasses() with role All return nothing.
            m_reserveAgeProblem = m_reserveAgeProblem || fitsNowhere;
            if (fitsNowhere)
                m_ageErrors += QCoreApplication::translate("Teams", "Ersatz") + QStringLiteral(": ") + s.name() + dash +
                               QCoreApplication::translate("Teams", "Keine gemeinsame Altersklasse") + line;
        }
        if (!allFit)
            m_ageErrors += QCoreApplication::translate(
                               "Teams", "nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich") +
                           line;
    }
    // Reported both when the riders fit no class and when the rule book has none for the
    // discipline.
    if (candidates.isEmpty())
        m_ageErrors += QCoreApplication::translate("Teams", "Keine gemeinsame Altersklasse") + line;
    return candidates;
}

void ACTeam::getAgeClasses(QList<Altersklasse> &list, const QDate &date, int role) const
{
    const QDate at = date.isValid() ? date : today();
    list.clear();
    // The cache is keyed by the date alone; the role only decides what is handed out.
    if (at != m_ageDate) {
        m_ageDate = at;
        m_ageClasses = checkAgeClasses(at);
    }
    // With role All, a substitute that fits no class leaves the list empty even when the riders
    // alone fit.
    if (role == All && m_reserveAgeProblem)
        return;
    list = m_ageClasses;
}

bool ACTeam::check(const QDate &date, int role)
{
    checkTeam(role);
    QList<Altersklasse> classes;
    getAgeClasses(classes, date, role);
    // Valid only with no team errors and at least one allowed age class for the role.
    return m_teamErrors.isEmpty() && !classes.isEmpty();
}

void ACTeam::getAgeClassNames(QList<LumoDBString> &list, const QDate &date, int role) const
{
    list.clear();
    QList<Altersklasse> classes;
    getAgeClasses(classes, date, role);
    for (const Altersklasse &c : qAsConst(classes))
        list << LumoDBString(m_teamData.gender == 2 ? c.nameW : c.nameM, c.ak);
}

int ACTeam::getAgeClass(const QDate &date, int role) const
{
    QList<Altersklasse> classes;
    getAgeClasses(classes, date, role);
    if (classes.isEmpty())
        return 0;
    for (const Altersklasse &c : qAsConst(classes)) {
        // The team's stored class wins when it is still allowed; otherwise the first allowed class
        // is chosen.
        if (c.ak == m_teamData.ak)
            return c.ak;
    }
    return classes.first().ak;
}

QString ACTeam::getAgeClassName(const QDate &date, int role) const
{
    const int ak = getAgeClass(date, role);
    // Reads the cache that getAgeClass() has just filled; empty when no cached class has the
    // number.
    for (const Altersklasse &c : qAsConst(m_ageClasses)) {
        if (c.ak == ak)
            return m_teamData.gender == 2 ? c.nameW : c.nameM;
    }
    return QString();
}

bool ACTeam::exceedsAgeLimit(int ak, const QDate &date, int role) const
{
    if (!m_reglement)
        return false;
    const QDate at = date.isValid() ? date : today();
    QList<Altersklasse> classes;
    m_reglement->getAgeClassList(classes, m_teamData.Diszi, ak);
    if (classes.isEmpty())
        return false;
    // Only the maximum age of the first class the rule book returns for ak is compared.
    const int maxAge = classes.first().maxAge;
    for (const Athlete &a : getMembers(role)) {
        // Athletes without a birthday are skipped, and the age counts whole years only: with
        // maxAge 14, an athlete born 15 years before the date's year exceeds it.
        if (a.birthday.isValid() && at.year() - a.birthday.year() > maxAge)
            return true;
    }
    return false;
}
