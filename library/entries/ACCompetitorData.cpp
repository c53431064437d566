/*
 * Converts one entry between the fixed Starter_t record, the object form and a "starter" row, and
 * compares and merges entries. A record enters through the constructor, and the setters adjust it
 * while keeping team.Diszi in step with the figures. toStarter_t() gives the record back. insert()
 * and update() write a row with the statement from sqlText() and the values from bindValues().
 * Both decide on the team UPDATE by the same test, team.ID > 0, so the placeholders and the values
 * stay equal in number. The six-rider limit of a row is checked before every write.
 */
#include "ACCompetitorData.h"

#include "FixedText.h"
#include "LumoDB.h"
#include "LumoPunkte.h"
#include "LumoTools.h"

#include <QCoreApplication>
#include <QtDebug>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char starterTable[] = "starter";
const char teamTable[] = "Teams";

// Day and month keep two digits, e.g. 5 March 2020 gives "05.03.2020". Used in the merge report
// and in the fitsStarter_t message.
QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

// The record stores the best date as 32-bit seconds, so 2147483647 fits and 2147483648 is refused.
bool fitsTime32(qint64 seconds)
{
    return seconds >= std::numeric_limits<qint32>::min() && seconds <= std::numeric_limits<qint32>::max();
}

} // namespace

ACCompetitorData::ACCompetitorData() { clear(); }

// The figures go through m_figures.setFigure, not this->setFigure, so team.Diszi keeps the
// record's value; disci() still prefers the figures' discipline. team.ID is set after
// fromStarter_t, so the record's teamID is the one that counts.
ACCompetitorData::ACCompetitorData(const Starter_t &record)
{
    ID = record.ID;
    Verein = record.Verein;
    setName(fixedText(record.WbName));
    team.fromStarter_t(record);
    qDebug().noquote().nospace() << "ACCompetitorData ( const Starter_t) TeamID=" << record.teamID << ' ' << m_WbName;
    team.ID = record.teamID;
    m_aufgestellt = record.aufgestellt;
    // Codes that are not valid figure codes are not taken.
    for (int i = 0; i < FigureList::FigureCount; ++i)
        m_figures.setFigure(i, fixedText(record.u[i]));
    Startnummer = record.Startnummer;
}

ACCompetitorData::~ACCompetitorData() = default;

bool ACCompetitorData::isValid() { return team.ACTeamData::isValid(); }

int ACCompetitorData::clubId() const { return Verein; }

bool ACCompetitorData::setGender(int gender)
{
    team.gender = gender;
    return true;
}

// f is the discipline the figures give, and 0 means they give none. Example: with figures of
// discipline 3, setDisci(4, false) returns false and changes nothing. setDisci(4, true) sets 4 and
// empties the figures.
bool ACCompetitorData::setDisci(int diszi, bool force)
{
    const int f = m_figures.disci();
    if (f != 0 && diszi != f) {
        if (!force) {
            qDebug("ACCompetitorData::setDisci failed: %d %d", f, diszi);
            return false;
        }
        team.Diszi = diszi;
        m_figures.clear();
        return true;
    }
    team.Diszi = diszi;
    return true;
}

bool ACCompetitorData::setAgeClass(int ak)
{
    team.ak = ak;
    return true;
}

// The member list grows with zeros up to pos. Example: with two members, pos 4 appends three zeros
// and then puts the athlete at index 4.
bool ACCompetitorData::setAthleteId(int pos, int athleteId)
{
    if (pos < 0 || pos >= MaxAthletes)
        return false;
    while (team.members.size() <= pos)
        team.members.append(0);
    team.members[pos] = athleteId;
    team.addMember(athleteId);
    return true;
}

// The team's discipline changes only when the code was taken and the figures then name a
// discipline.
bool ACCompetitorData::setFigure(int i, const QString &code)
{
    const bool taken = m_figures.setFigure(i, code);
    if (taken && m_figures.disci() != 0)
        team.Diszi = m_figures.disci();
    return taken;
}

// Checked before narrowing, because the record field is 16 bits: 65535 is accepted, 65536 and -1
// are refused.
bool ACCompetitorData::setGiven(int hundredths)
{
    if (hundredths < 0 || hundredths > std::numeric_limits<quint16>::max()) {
        qWarning() << "ACCompetitorData::setGiven refused:" << hundredths << "does not fit 0 ..."
                   << std::numeric_limits<quint16>::max();
        return false;
    }
    m_aufgestellt = hundredths;
    return true;
}

// lrint follows the current rounding mode, ties to even by default: 0.125 points gives 12.5, then
// 12. A value that passes the bound can still round to 65536, e.g. about 655.356 points, and the
// int overload then refuses it.
bool ACCompetitorData::setGiven(double points)
{
    const double hundredths = points * 100.0;
    // Checked before rounding: lrint of a value outside long is undefined.
    if (!(hundredths > -1.0 && hundredths < 65536.0)) {
        qWarning() << "ACCompetitorData::setGiven refused:" << points;
        return false;
    }
    return setGiven(int(std::lrint(hundredths)));
}

void ACCompetitorData::clear()
{
    ID = 0;
    Verein = 0;
    m_aufgestellt = 0;
    Startnummer = 0;
    lastError = 0;
    m_WbName.clear();
    team.clear();
    m_figures.clear();
}

// The team record is named only for an entry without a team row, and it gets the name as passed,
// not the SQL-safe form.
void ACCompetitorData::setName(const QString &name)
{
    m_WbName = sqlSafe(name);
    if (team.ID == 0)
        team.setName(name);
}

void ACCompetitorData::setBestOrt(const QString &place) { team.BestOrt = sqlSafe(place); }

int ACCompetitorData::disci() const { return m_figures.disci() != 0 ? m_figures.disci() : team.Diszi; }

int ACCompetitorData::athleteId(int pos) const
{
    if (pos < 0 || pos >= team.members.size())
        return 0;
    return team.members.at(pos);
}

QString ACCompetitorData::figure(int i) const { return m_figures.figure(i).toString(); }

// An entry counts as undetermined as soon as either condition holds, even when later codes are
// set.
bool ACCompetitorData::figuresUndetermined() const { return !m_figures.figure(0).isValid() || m_figures.disci() == 0; }

// Unlike isSameStart(), this compares the ID, club, name, declared points and start number as
// well.
bool ACCompetitorData::operator==(const ACCompetitorData &other) const
{
    if (ID != other.ID || Verein != other.Verein || m_WbName != other.m_WbName || team != other.team ||
        m_aufgestellt != other.m_aufgestellt || m_figures != other.m_figures || Startnummer != other.Startnummer)
        return false;
    // The checksum does not see where the gaps are; the codes do.
    for (int i = 0; i < FigureList::FigureCount; ++i) {
        if (m_figures.figure(i) != other.m_figures.figure(i))
            return false;
    }
    return m_figures.pruefsumme() == other.m_figures.pruefsumme();
}

// ID, club, name, declared points and start number are ignored. Only the squad, the figures'
// discipline and their checksum decide.
bool ACCompetitorData::isSameStart(const ACCompetitorData &other) const
{
    return team.isSame(other.team) && m_figures.disci() == other.m_figures.disci() &&
           m_figures.pruefsumme() == other.m_figures.pruefsumme();
}

bool ACCompetitorData::isSimilar(const ACCompetitorData &other) const { return team.isSimilar(other.team); }

// The team record is built the same way as in the constructor, so both sides go through
// fromStarter_t before isSame compares them.
bool ACCompetitorData::operator==(const Starter_t &record) const
{
    if (Verein != record.Verein)
        return false;
    ACTeamData recordTeam;
    recordTeam.fromStarter_t(record);
    recordTeam.ID = record.teamID;
    if (!team.isSame(recordTeam) || m_aufgestellt != record.aufgestellt)
        return false;
    for (int i = 0; i < FigureList::FigureCount; ++i) {
        if (!(m_figures.figure(i) == fixedText(record.u[i])))
            return false;
    }
    if (m_WbName != fixedText(record.WbName) || Startnummer != record.Startnummer)
        return false;
    // A stored checksum of 0 counts as unknown and passes; any other value must equal the figures'
    // checksum.
    if (record.Prufsumme == 0 || quint32(record.Prufsumme) == m_figures.pruefsumme())
        return ID == record.ID;
    return false;
}

// Only positions from index 6 on are checked. Zero entries there pass, so the zero padding left by
// setAthleteId does no harm.
bool ACCompetitorData::ridersFitRow() const
{
    for (int i = MaxAthletes; i < team.members.size(); ++i) {
        if (team.members.at(i) > 0)
            return false;
    }
    return true;
}

// The message counts every positive ID in the whole list, e.g. seven riders gives 7 against the
// limit of 6.
bool ACCompetitorData::fitsRow(QString *reason) const
{
    QString why;
    if (!ridersFitRow()) {
        int riders = 0;
        for (int id : team.members)
            riders += id > 0 ? 1 : 0;
        why = QCoreApplication::translate("ACCompetitorData",
                                          "Die Meldung hat %1 Sportler, ein Wertungsbogen fasst höchstens %2.")
                  .arg(riders)
                  .arg(int(MaxAthletes));
    }
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool ACCompetitorData::fitsStarter_t(QString *reason) const
{
    QStringList why;
    QString riders;
    if (!fitsRow(&riders))
        why << riders;
    if (!fitsTime32(dateToTime(team.BestDatum)))
        why << QCoreApplication::translate("ACCompetitorData",
                                           "Das Datum der Bestleistung %1 passt nicht in den Datensatz.")
                   .arg(dateText(team.BestDatum));
    if (reason)
        *reason = why.join(QLatin1Char(' '));
    return why.isEmpty();
}

// memset zeroes every field and the padding first, so whatever the conversions leave unwritten
// stays zero. team.toStarter_t runs before teamID is set, so team.ID is what the record carries.
// The record is returned even when it does not fit; only a warning is logged.
Starter_t ACCompetitorData::toStarter_t() const
{
    Starter_t record;
    std::memset(&record, 0, sizeof record);
    record.ID = ID;
    record.Verein = Verein;
    putFixedText(record.WbName, m_WbName);
    team.toStarter_t(record);
    record.teamID = team.ID;
    record.Prufsumme = qint32(m_figures.pruefsumme());
    record.aufgestellt = quint16(m_aufgestellt); // setGiven keeps it within 16 bits
    for (int i = 0; i < FigureList::FigureCount; ++i)
        putFixedText(record.u[i], figure(i));
    record.Startnummer = Startnummer;
    QString reason;
    if (!fitsStarter_t(&reason))
        qWarning() << "ACCompetitorData::toStarter_t: entry" << ID << "left incomplete:" << reason;
    return record;
}

// 17 leading columns plus 30 figure codes give 47 marks. The literal "?" adds teamID, for 48
// values. The team UPDATE adds 4 more, giving the 52 values bindValues binds for a team entry.
QString ACCompetitorData::starterStatement(bool withTeam)
{
    // ID, Verein, WbName, s0..s5, Prufsumme, PbDatum, PbOrt, m_w, Diszi, AK,
    // Bestleistung, aufgestellt, u0..u29, teamID: the column order of the
    // table.
    QStringList marks;
    for (int i = 0; i < 17 + FigureList::FigureCount; ++i)
        marks << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( %2,  ?  ); ")
                      .arg(QLatin1String(starterTable), marks.join(QStringLiteral(", ")));
    if (withTeam)
        sql += QStringLiteral("UPDATE %1 SET BestDatum = ?, BestOrt = ?, Best = ? WHERE ID = ?;")
                   .arg(QLatin1String(teamTable));
    return sql;
}

// The statement is rebuilt each time, so a change of team.ID between calls is reflected. The
// returned reference stays valid only until the next call.
const QString &ACCompetitorData::sqlText()
{
    m_statement = starterStatement(team.ID > 0);
    return m_statement;
}

QVariantList ACCompetitorData::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written with.
    QVariantList values;
    // An entry without a stored row (ID 0 or -1) binds NULL as its ID, not the number.
    values << (ID < 1 ? QVariant() : QVariant(ID)) << Verein << sqlSafe(m_WbName);
    // athleteId gives 0 past the member list, so exactly six rider values are always bound.
    for (int i = 0; i < MaxAthletes; ++i)
        values << athleteId(i);
    // Gender, discipline and age class are stored as single characters from the converter
    // functions. The best date is in the same seconds form that fitsTime32 checks.
    values << qint32(m_figures.pruefsumme()) << dateToTime(team.BestDatum) << sqlSafe(team.BestOrt)
           << QString(QLatin1Char(genderToChar(gender()))) << QString(QLatin1Char(disziToChar(disci())))
           << QString(QLatin1Char(akToChar(ageClass()))) << int(team.Best) << m_aufgestellt;
    for (int i = 0; i < FigureList::FigureCount; ++i)
        values << figure(i);
    values << team.ID;
    if (team.ID > 0)
        values << dateToTime(team.BestDatum) << sqlSafe(team.BestOrt) << int(team.Best) << team.ID;
    return values;
}

// ID is set to 0 first, so bindValues binds NULL for the key. A null database or too many riders
// gives -1; otherwise the ID is whatever db->insert returns.
int ACCompetitorData::insert(LumoDB *db)
{
    ID = 0;
    if (!db || !ridersFitRow()) {
        if (db)
            qWarning() << "ACCompetitorData::insert refused: more than" << int(MaxAthletes) << "riders" << team.members;
        ID = -1;
        return ID;
    }
    const QString &sql = sqlText();
    ID = db->insert(sql, bindValues());
    return ID;
}

// Only the missing-ID case sets lastError. A null database or too many riders returns false with
// lastError unchanged. The same INSERT OR REPLACE is used, carrying the existing ID.
bool ACCompetitorData::update(LumoDB *db)
{
    if (ID <= 0) {
        lastError = 9;
        return false;
    }
    if (!db)
        return false;
    if (!ridersFitRow()) {
        qWarning() << "ACCompetitorData::update refused: more than" << int(MaxAthletes) << "riders" << team.members;
        return false;
    }
    const QString &sql = sqlText();
    return db->exec(sql, bindValues());
}

// For each field, a non-empty or nonzero value of the other that differs is taken when ours is
// empty or force is set. Otherwise a report line is added: names "A" and "B" without force give
// "<b>Name:</b>  A --> B<br>".
bool ACCompetitorData::merge(const ACCompetitorData &other, bool force, QString *report)
{
    bool changed = false;
    auto note = [report](const QString &line) {
        if (report)
            *report += line;
    };

    if (!other.m_WbName.isEmpty() && other.m_WbName != m_WbName) {
        if (m_WbName.isEmpty() || force) {
            setName(other.m_WbName);
            changed = true;
        } else {
            note(QStringLiteral("<b>Name:</b>  ") + m_WbName + QStringLiteral(" --> ") + other.m_WbName +
                 QStringLiteral("<br>\n"));
        }
    }
    if (other.team.Best != 0 && other.team.Best != team.Best) {
        if (team.Best == 0 || force) {
            team.Best = other.team.Best;
            changed = true;
        } else {
            note(QStringLiteral("<b>PbBest:</b>  ") + punkteToString(team.Best) + QStringLiteral("--> ") +
                 punkteToString(other.team.Best) + QStringLiteral("<br>\n"));
        }
    }
    if (!other.team.BestOrt.isEmpty() && other.team.BestOrt != team.BestOrt) {
        if (team.BestOrt.isEmpty() || force) {
            setBestOrt(other.team.BestOrt);
            changed = true;
        } else {
            note(QStringLiteral("<b>PbPlace:</b>  ") + team.BestOrt + QStringLiteral(" --> ") + other.team.BestOrt +
                 QStringLiteral("<br>\n"));
        }
    }
    if (other.team.BestDatum.isValid() && other.team.BestDatum != team.BestDatum) {
        if (!team.BestDatum.isValid() || force) {
            team.BestDatum = other.team.BestDatum;
            changed = true;
        } else {
            note(QStringLiteral("<b>PbDate:</b>  ") + dateText(team.BestDatum) + QStringLiteral(" --> ") +
                 dateText(other.team.BestDatum) + QStringLiteral("<br>\n"));
        }
    }
    if (other.gender() != 0 && other.gender() != gender()) {
        if (gender() == 0 || force)
            changed |= setGender(other.gender());
        else
            note(QString::asprintf("<b>Gender:</b> %d --> %d <br>\n", gender(), other.gender()));
    }
    if (other.ageClass() != 0 && other.ageClass() != ageClass()) {
        if (ageClass() == 0 || force)
            changed |= setAgeClass(other.ageClass());
        else
            note(QString::asprintf("<b>AgeClass:</b> %d --> %d <br>\n", ageClass(), other.ageClass()));
    }
    if (other.m_aufgestellt != 0 && other.m_aufgestellt != m_aufgestellt) {
        if (m_aufgestellt == 0 || force)
            changed |= setGiven(other.m_aufgestellt);
        else
            note(QStringLiteral("<b>Given:</b>  ") + punkteToString(m_aufgestellt) + QStringLiteral("--> ") +
                 punkteToString(other.m_aufgestellt) + QStringLiteral("<br>\n"));
    }
    // Members and substitutes are always added and reported as a change, even when all of them are
    // already present.
    if (!other.team.members.isEmpty()) {
        team.addMembers(other.team.members);
        changed = true;
    }
    if (!other.team.reserves.isEmpty()) {
        for (int id : other.team.reserves)
            team.addReserve(id);
        changed = true;
    }
    // The index starts at 1 so the report numbers figures 1..30. A change counts only when
    // setFigure really altered the code; a refused code leaves it unchanged.
    for (int i = 1; i <= FigureList::FigureCount; ++i) {
        const QString mine = figure(i - 1);
        const QString theirs = other.figure(i - 1);
        if (theirs.isEmpty() || theirs == mine)
            continue;
        if (mine.isEmpty() || force) {
            setFigure(i - 1, theirs);
            changed |= figure(i - 1) != mine;
        } else {
            note(QStringLiteral("<b>Figure[%1]:</b>").arg(i) + mine + QStringLiteral(" --> ") + theirs +
                 QStringLiteral("<br>\n"));
        }
    }
    return changed;
}

// Empty figure codes print as "." so the 30 positions stay countable in the log line.
void ACCompetitorData::dump() const
{
    qDebug().noquote().nospace() << "ID=" << ID << " ClubID=" << clubId() << " Name=" << m_WbName
                                 << " gender=" << gender() << " ageClass=" << ageClass() << " given=" << m_aufgestellt
                                 << " disci=" << disci();
    qDebug().noquote().nospace() << "team=" << team.ID << ' ' << team.Name << " athlete IDs: " << team.members << ' '
                                 << team.reserves << " Bestl.: " << team.Best << " on: " << dateText(team.BestDatum)
                                 << " in: " << team.BestOrt << " email: " << team.Email;
    QString codes = QStringLiteral("Figures:");
    for (int i = 0; i < FigureList::FigureCount; ++i) {
        const QString code = figure(i);
        codes += QLatin1Char(' ');
        codes += code.isEmpty() ? QStringLiteral(".") : code;
    }
    qDebug().noquote() << codes;
}
