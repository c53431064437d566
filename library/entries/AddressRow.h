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

// The cell of a row; empty past its end.
inline QString cell(const QStringList &row, int i) { return i < row.size() ? row.at(i) : QString(); }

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

} // namespace addressrow

// The row writers: each record builds its own statement and values, the
// rules of storing them are the same for all. A record gives sql(),
// bindValues() and the fields ID and lastError.

// Stores the record as a new row; the new ID (also kept in ID), -1 without
// a database or on failure.
template <class Record>
int insertAddressRow(AddressDB *db, Record &record)
{
    record.ID = 0;
    if (!db) {
        record.ID = -1;
        return record.ID;
    }
    record.ID = db->insert(record.sql(), record.bindValues());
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
