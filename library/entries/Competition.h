#pragma once

#include "LumoDB.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class AddressDB;

// One competition (Wettkampf): day, place, organiser and name, stored as a
// row of table "wettkampf" of the address database. A plain value that
// travels widely: the LAN delivers it, the competition editor stores it and
// the live ticker and the judging sheet keep copies.
class Competition {
public:
    Competition() = default;

    // Null date, no place, organiser or name, ID 0; the further text, the
    // error code and the SQL text stay.
    void clear();
    // A valid date, a place and a name; the organiser may be missing.
    bool isValid() const;
    // The same day and name, place and organiser alike above 95 %.
    bool operator==(const Competition &other) const;
    bool operator!=(const Competition &other) const { return !(*this == other); }
    // At most two days apart (a missing date is near every day) and the
    // texts alike above 80 %.
    bool isSimilar(const Competition &other) const;

    // The row statement with a "?" for every value (bindValues() gives
    // them), kept in sqlText.
    QString sql();
    QVariantList bindValues() const;
    // Stores the record as a new row; the new ID (also kept in ID), -1 on
    // failure.
    int insert(AddressDB *db);
    // Rewrites the row of ID (and stores it again when it is gone); without
    // an ID the error code becomes 9 and nothing runs.
    bool update(AddressDB *db);

    // The rows matching the filter's ID, Ort, Name and Veranstalter (each
    // only when set), in the order the file gives them. False when the query
    // failed; the list is then empty.
    static bool getCompetitions(AddressDB *db, LumoDBList<Competition> &list, const Competition *filter);
    // The row of the ID; false (record unchanged) unless exactly one.
    static bool getCompetition(AddressDB *db, Competition &record, int id);

    QDate Datum; // day of the competition; null: none
    QString Ort;
    QString Veranstalter;
    QString Name;
    QString furtherText; // copied with the record, not stored
    int lastError = 0;   // LumoDB code of the last refused update; 9: no ID
    int ID = 0;          // row ID in table "wettkampf"; 0 not stored
    QString sqlText;     // the last row statement built
};
