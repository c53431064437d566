#pragma once

#include "AddressDB.h"

// The row writers of the address records (persons, clubs, competitions):
// each record builds its own statement and values, the rules of storing
// them are the same for all. A record gives sql(), bindValues() and the
// fields ID and lastError.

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
