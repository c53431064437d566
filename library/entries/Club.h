#pragma once

#include "Athlete.h"
#include "LumoDB.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariantList>

class AddressDB;

// A club's picture, kept as PNG bytes and scaled down (never up) to fit its
// maximum size, so a stored logo stays small.
class ClubLogo {
public:
    explicit ClubLogo(const QSize &maxSize = defaultMaxSize());

    // 300 x 300, given to every club's logo.
    static QSize defaultMaxSize();

    // A null picture empties the logo and gives false; otherwise the
    // picture, scaled down to the maximum size when larger, replaces the
    // bytes as PNG.
    bool setPixmap(const QPixmap &pixmap);
    // Decodes the bytes (any picture format) and stores them as setPixmap()
    // does; bytes that are no picture empty the logo and give false.
    bool setData(const QByteArray &bytes);
    // Stores the size and fits the present picture into it again.
    bool setMaxSize(const QSize &size);

    const QSize &maxSize() const { return m_maximum; }
    const QByteArray &data() const { return m_png; }
    // The decoded picture; null without logo.
    QImage image() const;

private:
    bool store(const QImage &picture);

    QSize m_maximum;
    QByteArray m_png;
};

// A cycling club of the address database (table "vereine"): name,
// federation, nation, club number, the contact person (the club's official
// for the sport, whose name is stored as Fachwart and whose address is the
// club's) and a logo. Clubs are compared by a search name that ignores
// blanks, digits and punctuation, so "RSV 1920 Musterstadt" and
// "rsv musterstadt" are the same club.
class Club {
public:
    Club();

    // Error code 0, ID 0, all texts and the search name empty, the contact
    // cleared and marked club official (F), no logo bytes; the logo's
    // maximum size and the SQL text stay.
    void clear();
    // Stores the simplified name.
    void setName(const QString &name);

    // ID, Name, Verband, Nation, Nummer, the contacts and the logo bytes.
    bool operator==(const Club &other) const;
    bool operator!=(const Club &other) const { return !(*this == other); }
    // Equal search names, compared case-insensitively.
    bool isSame(const Club &other) const;
    // The same, or one search name contains the other, or they share more
    // than 75 % of their trigrams. An empty search name is similar to all.
    bool isSimilar(const Club &other) const;
    // Takes over what this club lacks from a similar club (everything the
    // other has, with force), merges the contacts, and appends a German HTML
    // line to report for every conflict it leaves. True when this club
    // changed.
    bool merge(const Club &other, bool force, QString *report);

    // The key the comparisons use: the simplified name without the
    // characters from blank to digit 9 (blank, punctuation, digits),
    // SQL-safe.
    const QString &searchName() const;

    // The row statement with a "?" for every value (bindValues() gives
    // them), kept in sqlText.
    QString sql();
    QVariantList bindValues() const;
    // Stores the club as a new row; the new ID (also kept in ID), -1 on
    // failure.
    int insert(AddressDB *db);
    // Rewrites the row of ID; without an ID the error code becomes 9 and
    // nothing runs.
    bool update(AddressDB *db);

    QString Verband; // federation
    QString Nation;  // IOC code
    QString Nummer;  // club number
    Athlete Kontakt; // contact person: name stored as Fachwart, address of the club
    int lastError = 0;
    ClubLogo Logo;
    int ID = 0; // row ID in table "vereine"; 0 not stored
    QString Name;
    QString sqlText; // the last row statement built

private:
    mutable QString m_searchKey; // cache of searchName(), valid with searchKeyValid
    mutable bool m_searchKeyValid = false;
};

// The club lists read from the address database. Beside the list itself
// they find a listed club that likely is the given one.
template <>
class LumoDBList<Club> : public QList<Club> {
public:
    virtual ~LumoDBList() {}

    // The first listed club (other than the one with the same ID) that is
    // similar to the given one; with ask, only one the user confirms, asked
    // one candidate after the other. Null when there is none. The result
    // points into the list and is valid while the list is not changed.
    Club *findSimilar(const Club &club, bool ask);
};
