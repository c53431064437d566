#pragma once

#include "LumoDB.h"
#include "Person.h"
#include "UciLicence.h"

#include <QString>
#include <QVariantList>

class AddressDB;

// Every person of the address database (table "sportler"): a Person that
// belongs to a club, has a row ID, may hold a UCI-ID and carries role
// letters. Despite the name it stands for athletes, commissaires,
// responsible persons and club officials alike.
class Athlete : public Person {
public:
    // Role bits; column Attributes stores their letters "A", "C", "R", "F".
    enum Role {
        RoleAthlete = 0x1,
        RoleCommissaire = 0x2,
        RoleResponsible = 0x4,
        RoleClubOfficial = 0x8 // every club's contact person
    };
    // Validity bits added to those of Person.
    enum AthleteFlag {
        NoClub = 0x10,   // Verein is 0
        BadUciId = 0x20, // role A or C without a valid UCI-ID
        NoEmail = 0x40   // role R or F without Email
    };

    Athlete();
    Athlete(const Athlete &) = default;
    Athlete &operator=(const Athlete &) = default;
    // Takes the Person part of a plain Person; every Athlete field but the
    // error code and the SQL text becomes 0 or empty.
    Athlete &operator=(const Person &person);
    virtual ~Athlete();

    // The Person test, then club, UCI-ID and e-mail by role. Birthday and
    // gender matter only for athletes and commissaires.
    bool isValid() override;
    // Person::clear(), then Verein, ID, UCI-ID and roles; the error code and
    // the SQL text stay.
    void clear() override;

    using Person::isSame;
    using Person::isSimilar;
    using Person::merge;
    using Person::operator==;
    using Person::operator!=;

    // Only within one club.
    virtual bool isSame(const Athlete &other) const;
    virtual bool isSimilar(const Athlete &other) const;
    // ID, Verein, UCI-ID and roles, then the Person fields.
    virtual bool operator==(const Athlete &other) const;
    virtual bool operator!=(const Athlete &other) const;
    // Person::merge within one club, then the UCI-ID and the roles. Verein
    // and ID are never merged.
    virtual bool merge(const Athlete &other, bool force, QString *report);

    bool isAthlete() const { return attributes & RoleAthlete; }
    bool isCommissaire() const { return attributes & RoleCommissaire; }
    bool isOfficial() const { return attributes & (RoleResponsible | RoleClubOfficial); }
    bool isClubOfficial() const { return attributes & RoleClubOfficial; }

    QString attributesText() const;
    // Sets the role of every letter A, C, R, F found in the text.
    void setAttributes(const QString &text);

    // The row statement of table "sportler" with a "?" for every value
    // (bindValues() gives them), kept in sqlText. The fax is not stored.
    QString sql();
    QVariantList bindValues() const;
    // Stores the person as a new row; the new ID (also kept in ID), -1 on
    // failure.
    int insert(AddressDB *db);
    // Rewrites the row of ID; without an ID the error code becomes 9 and
    // nothing runs.
    bool update(AddressDB *db);

    qint32 Verein = 0;    // club ID in table "vereine"; 0 none
    qint32 lastError = 0; // LumoDB code of the last refused update; 9: no ID
    qint32 ID = 0;        // row ID in table "sportler"; 0 not stored
    UciLicence Lizense;
    qint32 attributes = 0; // Role bits
    QString sqlText;       // the last statement built for this record
};

// The role letters of the bits set, in the order "A", "C", "R", "F".
QString attributesToText(int attributes);

// The person lists read from the address database. Beside the list itself
// they find a listed person that likely is the given one.
template <>
class LumoDBList<Athlete> : public QList<Athlete> {
public:
    virtual ~LumoDBList() {}

    // The first listed person (other than the one with the same ID) that is
    // similar to the given one; with ask, only one the user confirms, asked
    // one candidate after the other. Null when there is none. The result
    // points into the list and is valid while the list is not changed.
    Athlete *findSimilar(const Athlete &person, bool ask);
};
