#pragma once

#include "Athlete.h"
#include "Club.h"
#include "LumoDB.h"

#include <QObject>
#include <QString>

// The base of every source that reads clubs and persons: it owns the lists
// the records are collected in, the report for the user and the import
// driver. A concrete source reads its records in importClubs() and
// importAthletes() and hands each one to mergeClub() or addAthlete(), which
// merge duplicates and give records without ID a provisional negative ID
// (minus the list's size after the append) until a caller stores them.
class AddressImport : public QObject {
    Q_OBJECT

public:
    explicit AddressImport(const QString &fileName);
    ~AddressImport() override;

    // Empties the club and person lists and reads clubs, then persons.
    // False when no club was read; the report then says so unless the
    // source wrote its own.
    virtual bool import();
    virtual bool importClubs() = 0;
    virtual bool importAthletes() = 0;

    // Appends the person unless the same person of the same club is listed
    // (under another ID); always true.
    bool addAthlete(const Athlete &person);
    // Merges the club into a similar listed club, or appends it; always
    // true.
    bool mergeClub(const Club &club);
    // The ID of a listed person that is the same as the given one (the one
    // with the given ID passed over); 0 for none.
    int findAthlete(const Athlete &person) const;
    // The ID of a listed club similar to the given one (the one with the
    // given ID passed over); 0 for none. A club whose search name is empty
    // (no letters) is like no other.
    int findClub(const Club &club) const;

    QString report;
    QString fileName;
    bool marked = false;
    LumoDBList<Club> clubs;
    LumoDBList<Athlete> persons;
};
