// The tables of the address database: their creation, column upgrades of
// older files, deletes and the filtered readers. Rows are read by position,
// so the column order is part of the file format.

#include "AddressDB.h"
#include "AddressRow.h"

#include "LumoPrompt.h"
#include "LumoTools.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QtDebug>

namespace {

// The table names go into every statement through %1.
const char clubTable[] = "vereine";
const char athleteTable[] = "sportler";
const char competitionTable[] = "wettkampf";

using addressrow::storedDate;
using addressrow::whereClause;

// Tells the user once, when an old file is upgraded, that the person table
// now holds commissaires and responsible persons too.
void showPersonsNotice()
{
    const QString text = QCoreApplication::translate(
        "Athlete",
        "Das Datenfeld <b>Sportler</b> wurde verallgemeinert und wird als <b>Personen</b> auch für Kommissäre "
        "und Verantwortliche genutzt.<p>Alle bisher gespeicherten Personen werden jetzt als <b>Sportler</b> "
        "gekennzeichnet.<p>Bitte ergänzen Sie selbständig die Kennzeichnung als Kommissär und/oder "
        "Verantworlicher.<br>Weitere Hinweise finden Sie in der Hilfe.");
    // Without a widget application there is no dialog to show, so the notice goes to the debug
    // output instead.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qDebug().noquote() << text;
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Sportler Daten"), text, QMessageBox::Ok);
    LumoPrompt::exec(&box);
}

} // namespace

// --- clubs ("vereine") ----------------------------------------------------------

bool AddressDB::createClubTable()
{
    // An existing table is upgraded rather than created, so an older file gets its missing columns
    // here. A new table gets its columns in the order getClubs() reads them: ID at 0, contact
    // fields at 4 to 10, Nation at 11, Logo at 12.
    if (hasTable(QLatin1String(clubTable)))
        return upgradeClubTable();
    return exec(QStringLiteral("CREATE TABLE %1 ( ID       INTEGER PRIMARY KEY,Name     VARCHAR(32),"
                               "Verband  VARCHAR(32),Nummer   VARCHAR(16),Fachwart VARCHAR(32),"
                               "PLZ      VARCHAR(10),Ort      VARCHAR(32),Str      VARCHAR(32),"
                               "Tel      VARCHAR(32),Email    VARCHAR(64),Fax      VARCHAR(32),"
                               "Nation   VARCHAR (4),Logo     BLOB ) ;")
                    .arg(QLatin1String(clubTable)));
}

bool AddressDB::upgradeClubTable()
{
    LumoDBResult columns;
    // Without the column names it cannot tell what is missing, so nothing is altered.
    if (!getColumns(clubTable, columns))
        return false;
    // Both steps must hold: rows are read by position.
    bool ok = true;
    if (!columns.names.contains(QStringLiteral("Nation"))) {
        qDebug() << "ALTER Club";
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN Nation VARCHAR (4);").arg(clubTable);
        // exec() runs before the && so a failed first step does not skip the second; ok only
        // records that one failed.
        ok = exec(sql) && ok;
        qDebug() << sql;
    }
    if (!columns.names.contains(QStringLiteral("Logo"))) {
        qDebug() << "ALTER Club";
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN Logo BLOB;").arg(clubTable);
        ok = exec(sql) && ok;
        qDebug() << sql;
    }
    return ok;
}

bool AddressDB::deleteClub(unsigned int id)
{
    // ID 0 is refused without running a statement.
    if (id == 0)
        return false;
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(clubTable), {int(id)});
}

bool AddressDB::deleteAllClubs() { return deleteAllRows(clubTable, "delete_vereine"); }

bool AddressDB::getClubs(LumoDBList<Club> &list, const Club *filter, int order, bool withLogo)
{
    // The list is emptied first, so a failed query leaves it empty.
    list.clear();
    // The explicit column list is SELECT * without Logo, in the same order, so the one positional
    // reader below serves both.
    QString sql = withLogo ? QStringLiteral("SELECT * FROM ")
                           : QStringLiteral("SELECT ID, Name, Verband, Nummer, Fachwart, PLZ, Ort,        Str, Tel, "
                                            "Email, Fax, Nation FROM ");
    sql += QLatin1String(clubTable);
    QStringList conditions;
    QVariantList binds;
    if (filter) {
        // ID 0 adds no condition, and each text is compared only when it is set.
        if (filter->ID != 0) {
            conditions << QStringLiteral(" ID = ?");
            binds << filter->ID;
        }
        // Stored texts are SQL-safe, so the filter texts are compared so too.
        if (!filter->Name.isEmpty()) {
            conditions << QStringLiteral(" Name = ?");
            binds << sqlSafe(filter->Name);
        }
        if (!filter->Nummer.isEmpty()) {
            conditions << QStringLiteral(" Nummer = ?");
            binds << sqlSafe(filter->Nummer);
        }
    }
    sql += whereClause(conditions);
    switch (order) {
    case 1: sql += QStringLiteral(" ORDER BY Name"); break;
    case 2: sql += QStringLiteral(" ORDER BY Verband"); break;
    case 3: sql += QStringLiteral(" ORDER BY PLZ"); break;
    default: break;
    }
    sql += QLatin1Char(';');

    LumoDBResult result;
    if (!query(sql, binds, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        Club club;
        // QStringList::value() gives an empty text past the row's end, so a short row leaves the
        // trailing fields empty.
        club.ID = textToInt(row.value(0));
        club.Name = row.value(1);
        club.Verband = row.value(2);
        club.Nummer = row.value(3);
        club.Kontakt.setName(row.value(4));
        club.Kontakt.setPLZ(row.value(5));
        club.Kontakt.setOrt(row.value(6));
        club.Kontakt.setStr(row.value(7));
        club.Kontakt.setTel(row.value(8));
        club.Kontakt.setEmail(row.value(9));
        club.Kontakt.setFax(row.value(10));
        club.Nation = row.value(11);
        // The size check covers a row that has no Logo column.
        if (withLogo && row.size() > 12)
            club.Logo.setData(unpackBlob(row.at(12)));
        list.append(club);
    }
    return true;
}

bool AddressDB::getClub(Club &club, int id, bool withLogo)
{
    // ID 0 runs no query; any other ID, a negative one too, is looked up.
    if (id == 0)
        return false;
    Club filter;
    filter.ID = id;
    LumoDBList<Club> list;
    // No row and more than one row both fail, and club stays unchanged.
    if (!getClubs(list, &filter, 0, withLogo) || list.size() != 1)
        return false;
    club = list.first();
    return true;
}

// --- persons ("sportler") ---------------------------------------------------------

bool AddressDB::createAthleteTable()
{
    if (hasTable(QLatin1String(athleteTable)))
        return upgradeAthleteTable();
    // Verein comes before ID here; getAthletes() depends on that order, with Verein at position 0
    // and ID at position 1.
    return exec(QStringLiteral("CREATE TABLE %1 ( Verein INTEGER,ID INTEGER PRIMARY KEY,Jahrgang INTEGER,"
                               "Lizense VARCHAR(12),Vorname VARCHAR(32),Nachname  VARCHAR(32),m_w CHAR,"
                               "PLZ VARCHAR(10),Ort VARCHAR(32),Str VARCHAR(32),Tel VARCHAR(32),Email VARCHAR(64),"
                               "Nation VARCHAR(4),Language VARCHAR(32),POC VARCHAR(32),EmergencyPhone VARCHAR(32),"
                               "Attributes VARCHAR (32) ) ;")
                    .arg(QLatin1String(athleteTable)));
}

bool AddressDB::upgradeAthleteTable()
{
    LumoDBResult columns;
    if (!getColumns(athleteTable, columns))
        return false;
    bool ok = true;
    // Each step runs, is logged and is folded into ok. It also returns its own success, so the
    // caller can act on that one step alone.
    auto alter = [&](const char *column) {
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(athleteTable, QLatin1String(column));
        const bool done = exec(sql);
        qDebug() << sql;
        ok = done && ok;
        return done;
    };
    if (!columns.names.contains(QStringLiteral("Nation"))) {
        qDebug() << "ALTER AdressDB";
        alter("Nation VARCHAR (4)");
    }
    // A missing Language column means the three contact columns are missing together. Each of them
    // is tried even when an earlier one fails.
    if (!columns.names.contains(QStringLiteral("Language"))) {
        qDebug() << "ALTER AdressDB";
        alter("Language VARCHAR (32)");
        alter("POC VARCHAR (32)");
        alter("EmergencyPhone VARCHAR (32)");
    }
    if (!columns.names.contains(QStringLiteral("Attributes"))) {
        qDebug() << "ALTER AdressDB";
        // Everybody stored so far was an athlete; mark them once the column
        // is there.
        if (alter("Attributes VARCHAR (32)")) {
            showPersonsNotice();
            ok = exec(QStringLiteral("UPDATE %1 SET Attributes = ?;").arg(athleteTable), {QStringLiteral("A")}) && ok;
        }
    }
    return ok;
}

bool AddressDB::deleteAthlete(unsigned int id)
{
    if (id == 0)
        return false;
    // The ID is bound as 64 bits, so every unsigned value keeps its number.
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(athleteTable), {qint64(id)});
}

bool AddressDB::deleteAllAthletes() { return deleteAllRows(athleteTable, "delete_sportler"); }

bool AddressDB::getAthletes(LumoDBList<Athlete> &list, const Athlete *filter, int roleMask, int order)
{
    list.clear();
    QString sql = QStringLiteral("SELECT * FROM %1").arg(athleteTable);
    QStringList conditions;
    QVariantList binds;
    if (roleMask != 0) {
        conditions << QStringLiteral("Attributes LIKE ?");
        // The role text is wrapped in % and matched as a substring. For a mask that gives the
        // single letter C, the pattern %C% matches Attributes texts such as AC.
        binds << QStringLiteral("%%1%").arg(attributesToText(roleMask));
    }
    if (filter) {
        // Only IDs and clubs of 1 or more select anything; 0 and negative values are ignored.
        if (filter->ID >= 1) {
            conditions << QStringLiteral("ID = ?");
            binds << filter->ID;
        }
        if (filter->Verein >= 1) {
            conditions << QStringLiteral("Verein = ?");
            binds << filter->Verein;
        }
        // Stored texts are SQL-safe, so the filter texts are compared so too.
        if (!filter->Vorname.isEmpty()) {
            conditions << QStringLiteral("Vorname = ?");
            binds << sqlSafe(filter->Vorname);
        }
        if (!filter->Nachname.isEmpty()) {
            conditions << QStringLiteral("Nachname = ?");
            binds << sqlSafe(filter->Nachname);
        }
        // Gender 0 selects both genders.
        if (filter->gender != 0) {
            conditions << QStringLiteral("m_w = ?");
            binds << QString(QLatin1Char(genderToChar(filter->gender)));
        }
    }
    sql += whereClause(conditions);
    switch (order) {
    case 1: sql += QStringLiteral(" ORDER BY Nachname"); break;
    case 2: sql += QStringLiteral(" ORDER BY Verein"); break;
    case 3: sql += QStringLiteral(" ORDER BY Jahrgang"); break;
    default: break;
    }
    sql += QLatin1Char(';');
    // The statement holds placeholders only, no personal data.
    qDebug() << "getAthletes" << sql;

    LumoDBResult result;
    if (!query(sql, binds, result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        Athlete a;
        a.Verein = textToInt(row.value(0));
        a.ID = textToInt(row.value(1));
        // Jahrgang may hold a bare year from older files: 1985 reads as January 1, 1985, 0 as no
        // date, and values above 2999 as noon seconds.
        a.birthday = storedDate(row.value(2), true);
        a.Lizense = row.value(3);
        a.setVorname(row.value(4));
        a.setNachname(row.value(5));
        a.gender = genderFromString(row.value(6));
        a.setPLZ(row.value(7));
        a.setOrt(row.value(8));
        a.setStr(row.value(9));
        a.setTel(row.value(10));
        a.setEmail(row.value(11));
        a.setNation(row.value(12));
        a.setLanguage(row.value(13));
        a.setPOC(row.value(14));
        a.setEmergencyPhone(row.value(15));
        a.setAttributes(row.value(16));
        list.append(a);
    }
    return true;
}

bool AddressDB::getAthlete(Athlete &person, int id)
{
    // IDs below 1 run no query.
    if (id < 1)
        return false;
    Athlete filter;
    filter.ID = id;
    LumoDBList<Athlete> list;
    if (!getAthletes(list, &filter, 0, 0) || list.size() != 1)
        return false;
    person = list.first();
    return true;
}

bool AddressDB::getExpandedAthlete(ExpandedAthlete &person, int id)
{
    // A missing person returns false before any club lookup, and the club name fields are left as
    // they were.
    if (!getAthlete(person, id))
        return false;
    Club club;
    // Person.Verein 0 makes getClub() fail without a query. The name fields are then taken from a
    // club left default-constructed, and found is false.
    const bool found = getClub(club, person.Verein, false);
    person.Vereinsname = club.Name;
    person.Verband = club.Verband;
    return found;
}

// --- competitions ("wettkampf") -----------------------------------------------------

bool AddressDB::createCompetitionTable()
{
    // The columns are created here in the order the competition rows are read.
    return exec(QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,Datum INTEGER,Ort VARCHAR(32),"
                               "Veranstalter VARCHAR(32),Name VARCHAR(32) ) ;")
                    .arg(QLatin1String(competitionTable)));
}

// There are no columns to add yet, so it always reports success.
bool AddressDB::upgradeCompetitionTable() { return true; }

bool AddressDB::deleteCompetition(unsigned int id)
{
    // As with clubs, ID 0 is refused without a statement.
    if (id == 0)
        return false;
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(competitionTable), {int(id)});
}

// Each table uses its own transaction name.
bool AddressDB::deleteAllCompetitions() { return deleteAllRows(competitionTable, "delete_competitions"); }
