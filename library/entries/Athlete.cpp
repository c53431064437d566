/*
 * Implements the address-database person: validity flags by role, comparison and merging limited
 * to one club, role letters to and from text, and the row statement with its bound values. merge()
 * runs Person::merge first and then settles the UCI-ID and the roles, adding conflicts to the
 * report. sql() builds a statement with 17 placeholders and bindValues() gives the 17 values in
 * the column order listed there. insert() and update() hand the record to the shared row helpers.
 */
#include "Athlete.h"

#include "AddressDB.h"
#include "AddressRow.h"
#include "LumoTools.h"
#include "SimilarEntry.h"

// Runs clear(), so a new record starts with Person's cleared state and with zero club, ID, UCI-ID
// and roles.
Athlete::Athlete() { clear(); }

Athlete::~Athlete() = default;

Athlete &Athlete::operator=(const Person &person)
{
    // Clearing first resets Verein, ID, UCI-ID and roles, which the base assignment does not
    // touch, so none of the previous Athlete's own fields survive.
    clear();
    Person::operator=(person);
    return *this;
}

bool Athlete::isValid()
{
    // Its return value is discarded; the result is read from flags afterwards.
    personIsValid();
    quint16 f = flags;
    if (Verein == 0)
        f |= NoClub;
    if (attributes & (RoleAthlete | RoleCommissaire)) {
        if (!Lizense.isValid())
            f |= BadUciId;
    } else {
        // Neither athlete nor commissaire: the birthday and gender bits are dropped, so a club
        // official without a birthday can still be valid.
        f &= ~quint16(BadBirthday | BadGender);
    }
    if ((attributes & (RoleResponsible | RoleClubOfficial)) && Email.isEmpty())
        f |= NoEmail;
    flags = f;
    // Valid only when no bit is left; for example, role R without Email leaves NoEmail (0x40) and
    // gives false.
    return flags == 0;
}

void Athlete::clear()
{
    Person::clear();
    Verein = 0;
    ID = 0;
    Lizense = QString();
    attributes = 0;
}

bool Athlete::isSame(const Athlete &other) const { return Verein == other.Verein && Person::isSame(other); }

bool Athlete::isSimilar(const Athlete &other) const { return Verein == other.Verein && Person::isSimilar(other); }

bool Athlete::operator==(const Athlete &other) const
{
    return ID == other.ID && Verein == other.Verein && Lizense == other.Lizense && attributes == other.attributes &&
           Person::operator==(other);
}

bool Athlete::operator!=(const Athlete &other) const { return !(*this == other); }

bool Athlete::merge(const Athlete &other, bool force, QString *report)
{
    // Different clubs or dissimilar persons: nothing is merged, the result is false, and this
    // method adds nothing to the report.
    if (!isSimilar(other))
        return false;
    bool changed = Person::merge(other, force, report);

    const QString mine = Lizense.text();
    const QString theirs = other.Lizense.text();
    if (mine != theirs) {
        // A record without UCI-ID never wipes a known one, not even by
        // force; without force the difference is still reported.
        if (!theirs.isEmpty() && (mine.isEmpty() || force)) {
            Lizense = theirs;
            changed = true;
        } else if (!force) {
            addressrow::appendConflict(report, QStringLiteral("UCI-ID:"), mine, theirs);
        }
    }

    if (attributes != other.attributes) {
        // An empty role set takes the other's roles. With force, the sets are united, so A (0x1)
        // merged with F (0x8) gives 0x9, "AF". Otherwise both numbers are reported.
        if (attributes == 0) {
            attributes = other.attributes;
            changed = true;
        } else if (force) {
            attributes |= other.attributes;
            changed = true;
        } else if (report) {
            *report += QStringLiteral("<b>Eigenschaften:</b>  %1 --> %2<br>\n").arg(attributes).arg(other.attributes);
        }
    }
    return changed;
}

// Letters come out in bit order whatever order they were set in; for example, 0xB gives "ACF".
QString attributesToText(int attributes)
{
    QString text;
    if (attributes & Athlete::RoleAthlete)
        text += QLatin1Char('A');
    if (attributes & Athlete::RoleCommissaire)
        text += QLatin1Char('C');
    if (attributes & Athlete::RoleResponsible)
        text += QLatin1Char('R');
    if (attributes & Athlete::RoleClubOfficial)
        text += QLatin1Char('F');
    return text;
}

QString Athlete::attributesText() const { return attributesToText(attributes); }

void Athlete::setAttributes(const QString &text)
{
    // Starting from no role means letters missing from the text remove roles. The test is
    // case-sensitive and other characters are ignored, so "FA" gives 0x9.
    attributes = 0;
    if (text.contains(QLatin1Char('A')))
        attributes |= RoleAthlete;
    if (text.contains(QLatin1Char('C')))
        attributes |= RoleCommissaire;
    if (text.contains(QLatin1Char('R')))
        attributes |= RoleResponsible;
    if (text.contains(QLatin1Char('F')))
        attributes |= RoleClubOfficial;
}

QString Athlete::sql()
{
    // Verein, ID, Jahrgang, Lizense, Vorname, Nachname, m_w, PLZ, Ort, Str,
    // Tel, Email, Nation, Language, POC, EmergencyPhone, Attributes: the
    // column order of the table.
    QStringList marks;
    // One placeholder per column, 17 in all, matching the 17 entries of bindValues().
    for (int i = 0; i < 17; ++i)
        marks << QStringLiteral("?");
    sqlText = QStringLiteral("INSERT OR REPLACE INTO sportler VALUES ( %1 );").arg(marks.join(QStringLiteral(", ")));
    return sqlText;
}

QVariantList Athlete::bindValues() const
{
    // The texts keep the SQL-safe mapping the suite's files are written with;
    // the birthday is stored as noon of its day.
    return {Verein,
            ID > 0 ? QVariant(ID) : QVariant(),
            dateToTime(birthday),
            sqlSafe(Lizense.text()),
            sqlSafe(Vorname),
            sqlSafe(Nachname),
            QString(QLatin1Char(genderToChar(gender))),
            sqlSafe(PLZ),
            sqlSafe(Ort),
            sqlSafe(Str),
            sqlSafe(Tel),
            sqlSafe(Email),
            sqlSafe(Nation),
            sqlSafe(Language),
            sqlSafe(POC),
            sqlSafe(EmergencyPhone),
            attributesText()};
}

// Delegated to the shared row helper together with this record.
int Athlete::insert(AddressDB *db) { return insertAddressRow(db, *this); }

bool Athlete::update(AddressDB *db) { return updateAddressRow(db, *this); }

// Delegates to the shared search with the label "Sportler"; the lambda supplies each candidate's
// name.
Athlete *LumoDBList<Athlete>::findSimilar(const Athlete &person, bool ask)
{
    return findSimilarIn(*this, person, ask, QStringLiteral("Sportler"), [](const Athlete &a) { return a.name(); });
}
