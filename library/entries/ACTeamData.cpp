/*
 * Stores one team record of the entry list and moves it between three forms: the fixed-size entry
 * record, one row of table "Teams", and the in-memory TeamDataBase with a best result and an
 * e-mail address. The team sizes follow the discipline. A row holds six riders and two
 * substitutes, so fitsRow() guards insert() and update() against losing athletes when they write.
 * toSql() builds a statement with one placeholder per column, and bindValues() supplies the values
 * in the same column order. getTeams() reads rows back by column position, and getTeam() narrows
 * that read to a single ID.
 */
#include "ACTeamData.h"

#include "FixedText.h"
#include "LumoTools.h"
#include "ReglementDB.h"
#include "Starter_t.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtDebug>

#include <limits>

namespace {

const char teamTable[] = "Teams";

// The fixed number of rider and substitute columns in a table row.
enum { RowRiders = 6, RowReserves = 2 }; // s0..s5, r1 and r2 of a row

// Counts the positive IDs from index from to the end; zero entries are empty places and are not
// counted.
int positiveAfter(const QList<int> &ids, int from)
{
    int n = 0;
    for (int i = from; i < ids.size(); ++i)
        n += ids.at(i) > 0 ? 1 : 0;
    return n;
}

} // namespace

ACTeamData::ACTeamData() { clear(); }

// The members of ACTeamData start out as after clear().
ACTeamData::ACTeamData(const TeamDataBase &team) : TeamDataBase(team) {}

ACTeamData::~ACTeamData() = default;

void ACTeamData::clear()
{
    TeamDataBase::clear();
    BestDatum = QDate();
    BestOrt.clear();
    Email.clear();
    Best = 0;
}

int ACTeamData::minMembers() const { return sportlerProDiszi(Diszi); }

int ACTeamData::maxMembers() const { return minMembers(); }

// Four riders allow one substitute and six allow two; one or two riders allow none.
int ACTeamData::maxReserves() const
{
    const int n = maxMembers();
    return n >= 3 ? n / 2 - 1 : 0;
}

void ACTeamData::dump() const
{
    TeamDataBase::dump();
    qDebug() << "ACTeamData: PbBest" << BestDatum << BestOrt << Best;
    qDebug() << "ACTeamData: Email:" << Email;
}

bool ACTeamData::operator==(const ACTeamData &other) const
{
    return TeamDataBase::operator==(other) && Best == other.Best && BestDatum == other.BestDatum &&
           BestOrt == other.BestOrt && Email == other.Email;
}

bool ACTeamData::setBest(int hundredths)
{
    // Best is 16-bit, so 0..65535 hundredths is accepted; anything else leaves the field
    // unchanged.
    if (hundredths < 0 || hundredths > std::numeric_limits<quint16>::max())
        return false;
    Best = quint16(hundredths);
    return true;
}

void ACTeamData::toStarter_t(Starter_t &record) const
{
    // Only the first six riders fit the record; missing places are written as 0.
    for (int i = 0; i < 6; ++i)
        record.s[i] = i < members.size() ? members.at(i) : 0;
    record.Diszi = Diszi;
    putFixedText(record.WbName, Name);
    const qint64 best = dateToTime(BestDatum);
    // The date is checked against the 32-bit record field before it is narrowed.
    if (best > std::numeric_limits<qint32>::max() || best < std::numeric_limits<qint32>::min()) {
        // The record's date field has 32 bits; a wrapped value would be a
        // date a century away.
        qWarning() << "ACTeamData::toStarter_t: best date" << BestDatum << "does not fit the record, left out";
        record.PbDatum = 0;
    } else {
        record.PbDatum = qint32(best);
    }
    putFixedText(record.PbOrt, BestOrt);
    record.gender = gender;
    record.AK = ak;
    record.Bestleistung = Best;
}

void ACTeamData::fromStarter_t(const Starter_t &record)
{
    // The record is cleared first, so the best result and e-mail come only from the entry record.
    clear();
    // Every one of the record's places is handed to addMember(), empty ones included.
    for (int id : record.s)
        addMember(id);
    Diszi = record.Diszi;
    setName(fixedText(record.WbName));
    BestDatum = timeToDate(record.PbDatum);
    BestOrt = fixedText(record.PbOrt);
    gender = record.gender;
    ak = record.AK;
    Best = record.Bestleistung;
}

// --- table "Teams" ------------------------------------------------------------

bool ACTeamData::fitsRow(QString *reason) const
{
    QStringList why;
    // Empty places beyond the sixth do not count. With seven riders, the message names 7 riders
    // and a limit of 6.
    if (positiveAfter(members, RowRiders) > 0)
        why << QCoreApplication::translate("Teams", "Das Team hat %1 Stammsportler, gespeichert werden höchstens %2.")
                   .arg(positiveAfter(members, 0))
                   .arg(int(RowRiders));
    if (positiveAfter(reserves, RowReserves) > 0)
        why << QCoreApplication::translate("Teams", "Das Team hat %1 Ersatzsportler, gespeichert werden höchstens %2.")
                   .arg(positiveAfter(reserves, 0))
                   .arg(int(RowReserves));
    if (reason)
        *reason = why.join(QLatin1Char(' '));
    return why.isEmpty();
}

const QString &ACTeamData::toSql()
{
    // ID, s0..s5, Diszi, Name, UCIName, BestDatum, BestOrt, Best, m_w, ak,
    // r1, r2, Email: the column order of the table.
    QStringList marks;
    // 18 placeholders, one for each column in the order listed above.
    for (int i = 0; i < 18; ++i)
        marks << QStringLiteral("?");
    sqlText = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( %2 );")
                  .arg(QLatin1String(teamTable), marks.join(QStringLiteral(", ")));
    qDebug() << sqlText;
    return sqlText;
}

QVariantList ACTeamData::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written with.
    QVariantList values;
    // A missing ID is bound as null; insert() sets ID to 0 first, so a new row never takes an ID
    // the object already carried.
    values << (ID < 1 ? QVariant() : QVariant(ID));
    for (int i = 0; i < RowRiders; ++i)
        values << (i < members.size() ? members.at(i) : 0);
    // The values follow the column order of toSql(): gender and age class are stored as one
    // character each, and the best date as a 64-bit time value.
    values << Diszi << sqlSafe(Name) << sqlSafe(UCIName) << dateToTime(BestDatum) << sqlSafe(BestOrt) << int(Best)
           << QString(QLatin1Char(genderToChar(gender))) << QString(QLatin1Char(akToChar(ak)));
    for (int i = 0; i < RowReserves; ++i)
        values << (i < reserves.size() ? reserves.at(i) : 0);
    values << sqlSafe(Email);
    return values;
}

int ACTeamData::insert(LumoDB *db)
{
    // ID is reset so that bindValues() binds null for it.
    ID = 0;
    QString reason;
    if (!db || !fitsRow(&reason)) {
        if (db)
            qWarning().noquote() << "ACTeamData::insert refused:" << reason;
        // -1 marks a refusal, the same value a failed write is checked against elsewhere.
        ID = -1;
        return ID;
    }
    ID = db->insert(toSql(), bindValues());
    return ID;
}

bool ACTeamData::update(LumoDB *db)
{
    // Code 9 is the error for a record without an ID.
    if (ID <= 0) {
        lastError = 9;
        return false;
    }
    QString reason;
    if (!db || !fitsRow(&reason)) {
        if (db)
            qWarning().noquote() << "ACTeamData::update refused:" << reason;
        return false;
    }
    return db->exec(toSql(), bindValues());
}

bool ACTeamData::getTeams(LumoDB *db, LumoDBList<ACTeamData> &list, const ACTeamData *filter)
{
    list.clear();
    if (!db)
        return false;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(teamTable));
    QStringList conditions;
    QVariantList binds;
    if (filter) {
        // Each set field of the filter adds one condition, and the conditions are joined with AND:
        // a filter with Diszi 3 and rider 7 at position 0 gives " WHERE Diszi = ? AND s0 = ?".
        if (filter->Diszi != 0) {
            conditions << QStringLiteral(" Diszi = ?");
            binds << filter->Diszi;
        }
        for (int i = 0; i < filter->members.size(); ++i) {
            if (filter->members.at(i) > 0) {
                // Positions beyond the row's six match no column.
                if (i >= RowRiders)
                    return true;
                conditions << QStringLiteral(" s%1 = ?").arg(i);
                binds << filter->members.at(i);
            }
        }
        if (filter->ID > 0) {
            conditions << QStringLiteral(" ID = ?");
            binds << filter->ID;
        }
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE") + conditions.join(QStringLiteral(" AND"));
    sql += QLatin1Char(';');

    LumoDBResult result;
    if (!db->query(sql, binds, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        ACTeamData team;
        // Columns are read by position in the table's order: 0 is ID, 1..6 are the riders, and 15
        // and 16 are the substitutes.
        team.ID = textToInt(row.value(0));
        for (int i = 1; i <= RowRiders; ++i)
            team.addMember(textToInt(row.value(i)));
        team.Diszi = textToInt(row.value(7));
        team.Name = row.value(8);
        team.UCIName = row.value(9);
        // 64 bits: days after January 2038 are stored too.
        team.BestDatum = timeToDate(row.value(10).toLongLong());
        team.BestOrt = row.value(11);
        // A stored best result outside 16 bits leaves Best at 0.
        team.setBest(textToInt(row.value(12)));
        team.gender = genderFromString(row.value(13));
        team.ak = akFromString(row.value(14));
        // The two substitute columns are read one after the other.
        team.setReserve(textToInt(row.value(15)));
        team.setReserve(textToInt(row.value(16)));
        team.Email = row.value(17);
        list.append(team);
    }
    return true;
}

bool ACTeamData::getTeams(LumoDB *db, LumoDBList<ACTeamData> &list, int diszi)
{
    ACTeamData filter;
    // With diszi 0 the filter adds no condition, so every team is read.
    filter.Diszi = diszi;
    return getTeams(db, list, &filter);
}

bool ACTeamData::getTeam(LumoDB *db, TeamDataBase &team, int id)
{
    LumoDBList<ACTeamData> list;
    // A filter without a positive ID would select every row.
    if (id > 0) {
        ACTeamData filter;
        filter.ID = id;
        if (getTeams(db, list, &filter) && list.size() == 1) {
            // A full ACTeamData takes every field; any other record receives only the TeamDataBase
            // part of the row.
            if (ACTeamData *full = dynamic_cast<ACTeamData *>(&team))
                *full = list.first();
            else
                team = list.first();
            return true;
        }
    }
    // A missing ID, a failed query, or no single matching row all leave the record cleared.
    team.clear();
    return false;
}
