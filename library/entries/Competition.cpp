/*
 * Implements the competition record: fuzzy equality and similarity over day, name, place and
 * organiser, the row statement with its five bound values, and reading rows back.
 * getCompetitions() builds WHERE conditions from the filter fields that are set and binds their
 * values. getCompetition() runs it with only the ID set and accepts a single row.
 */
#include "Competition.h"

#include "AddressDB.h"
#include "AddressRow.h"
#include "LumoTools.h"

#include <QtDebug>

namespace {

const char competitionTable[] = "wettkampf";

// Trigram similarity with n = 3, ignoring case; threshold is the percentage the texts must reach.
bool alike(const QString &mine, const QString &theirs, double threshold)
{
    return isSimilar(mine, theirs, 3, Qt::CaseInsensitive, nullptr, threshold);
}

using addressrow::storedDate;
using addressrow::whereClause;

} // namespace

void Competition::clear()
{
    Datum = QDate();
    Ort.clear();
    Veranstalter.clear();
    Name.clear();
    ID = 0;
}

bool Competition::isValid() const { return Datum.isValid() && !Ort.isEmpty() && !Name.isEmpty(); }

bool Competition::operator==(const Competition &other) const
{
    // The texts are compared fuzzily but the day exactly, so two null dates count as the same day.
    return Datum == other.Datum && alike(Name, other.Name, 95.0) && alike(Ort, other.Ort, 95.0) &&
           alike(Veranstalter, other.Veranstalter, 95.0);
}

bool Competition::isSimilar(const Competition &other) const
{
    // A missing date on either side counts as zero days apart. For example, 3 May and 6 May are 3
    // days apart and not similar, while 3 May and no date pass the day test.
    const qint64 days = Datum.isValid() && other.Datum.isValid() ? qAbs(Datum.daysTo(other.Datum)) : 0;
    return days <= 2 && alike(Name, other.Name, 80.0) && alike(Ort, other.Ort, 80.0) &&
           alike(Veranstalter, other.Veranstalter, 80.0);
}

QString Competition::sql()
{
    // ID, Datum, Ort, Veranstalter, Name: the column order of the table.
    sqlText =
        QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ?, ?, ?, ? );").arg(QLatin1String(competitionTable));
    return sqlText;
}

// An ID below 1 and a null date are bound as NULL.
QVariantList Competition::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written with.
    return {ID < 1 ? QVariant() : QVariant(ID), Datum.isValid() ? QVariant(dateToTime(Datum)) : QVariant(),
            sqlSafe(Ort), sqlSafe(Veranstalter), sqlSafe(Name)};
}

int Competition::insert(AddressDB *db) { return insertAddressRow(db, *this); }

bool Competition::update(AddressDB *db) { return updateAddressRow(db, *this); }

bool Competition::getCompetitions(AddressDB *db, LumoDBList<Competition> &list, const Competition *filter)
{
    // The list is emptied first, so a null database gives an empty list and false.
    list.clear();
    if (!db)
        return false;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(competitionTable));
    QStringList conditions;
    QVariantList binds;
    // Conditions and binds are appended in pairs, so each "?" meets its value in order.
    if (filter) {
        if (filter->ID != 0) {
            conditions << QStringLiteral(" ID = ?");
            binds << filter->ID;
        }
        if (!filter->Ort.isEmpty()) {
            conditions << QStringLiteral(" Ort = ?");
            binds << filter->Ort;
        }
        if (!filter->Name.isEmpty()) {
            conditions << QStringLiteral(" Name = ?");
            binds << filter->Name;
        }
        if (!filter->Veranstalter.isEmpty()) {
            conditions << QStringLiteral(" Veranstalter = ?");
            binds << filter->Veranstalter;
        }
    }
    sql += whereClause(conditions) + QLatin1Char(';');

    LumoDBResult result;
    if (!db->query(sql, binds, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        Competition c;
        c.ID = textToInt(row.value(0));
        // The column never held bare years: one is no date.
        c.Datum = storedDate(row.value(1), false);
        c.Ort = row.value(2);
        c.Veranstalter = row.value(3);
        c.Name = row.value(4);
        list.append(c);
    }
    return true;
}

bool Competition::getCompetition(AddressDB *db, Competition &record, int id)
{
    if (id == 0)
        return false;
    Competition filter;
    filter.ID = id;
    LumoDBList<Competition> list;
    // Zero rows, or several rows with the same ID, both fail; record is assigned only on success.
    if (!getCompetitions(db, list, &filter) || list.size() != 1)
        return false;
    record = list.first();
    return true;
}
