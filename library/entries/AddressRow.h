#pragma once

#include "AddressDB.h"
#include "LumoTools.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the readers and writers of the address tables (persons, clubs,
// competitions) share. Rows are read by position, so the column order is
// part of the file format.

namespace addressrow {

// A stored date: noon seconds, or from older files a bare year (read as
// January 1, where the column had years); 0 is no date. Read with 64 bits so
// that days after January 2038 survive.
inline QDate storedDate(const QString &text, bool bareYears)
{
    const qint64 value = text.toLongLong();
    if (qAbs(value) > 2999)
        return timeToDate(value);
    if (bareYears && value != 0)
        return QDate(int(value), 1, 1);
    return QDate();
}

// " WHERE " with the conditions joined by AND; nothing without conditions.
inline QString whereClause(const QStringList &conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// A conflict of a merge, as the change report shows it.
inline void appendConflict(QString *report, const QString &label, const QString &mine, const QString &theirs)
{
    if (report)
        *report += QStringLiteral("<b>%1</b>  %2 --> %3<br>\n").arg(label, mine, theirs);
}

// One text field of a merge: takes the other's text where this record has
// none (or always, with force), else reports the conflict. Never takes an
// empty text.
inline bool mergeText(QString &mine, const QString &theirs, bool force, QString *report, const QString &label)
{
    if (theirs.isEmpty() || mine == theirs)
        return false;
    if (mine.isEmpty() || force) {
        mine = theirs;
        return true;
    }
    appendConflict(report, label, mine, theirs);
    return false;
}

} // namespace addressrow

// The row writers: each record builds its own statement and values, the
// rules of storing them are the same for all. A record gives sql(),
// bindValues() and the fields ID and lastError.

// Stores the record as a new row; the new ID (also kept in ID), -1 without
// a database or on failure.
template <class Record>
int insertAddressRow(AddressDB *db, Record &record)
{
    record.ID = 0; // the values of a new row: the file gives the ID
    record.ID = db ? db->insert(record.sql(), record.bindValues()) : -1;
    return record.ID;
}

// Rewrites the row of the record's ID; without an ID the error code becomes 9
// and nothing runs.
template <class Record>
bool updateAddressRow(AddressDB *db, Record &record)
{
    if (record.ID <= 0) {
        record.lastError = 9;
        return false;
    }
    return db && db->exec(record.sql(), record.bindValues());
}
