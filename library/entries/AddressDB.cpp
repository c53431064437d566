/*
 * Keeps the address database: names, clubs, persons, competitions and federation or nation
 * records. Each insert, update or remove checks its input, delegates to the record class or to the
 * LumoDB helpers, sets m_lastErrorText on failure, and emits the matching signal only on success.
 * checkDatabase() sets up an empty file or upgrades a file of its own type and refuses any other.
 * joinSportler() merges two persons in one transaction, moving every reference in the entry and
 * team tables before it deletes one of them. portablePerson() and portablePersonId() turn a person
 * or club ID into a "name|club" text and back by a unique lookup.
 */
#include "AddressDB.h"

#include "LumoTools.h"

#include <QtDebug>

#include <iterator>

namespace {

const char namesTable[] = "namen";
const char starterTable[] = "starter";
const char teamTable[] = "Teams";

// The columns of the entry-list tables that hold person IDs: the riders of
// an entry, the riders and substitutes of a team.
const char *const starterPersonColumns[] = {"s0", "s1", "s2", "s3", "s4", "s5"};
// The team table also has the two substitute columns, so references to a joined person are moved
// there too.
const char *const teamPersonColumns[] = {"s0", "s1", "s2", "s3", "s4", "s5", "r1", "r2"};

} // namespace

// --- NameEntry ------------------------------------------------------------------

NameEntry::NameEntry(const QString &text, int id) : ID(id < 0 ? 0 : id) { setName(text); }

// The name is stored whitespace-simplified and passed through sqlSafe().
void NameEntry::setName(const QString &text) { name = sqlSafe(text.simplified()); }

// --- set-up and upgrade -----------------------------------------------------------

AddressDB::AddressDB() { m_expectedMagic = AddressType; }

// True only when the schema table reads back as having no entries; a failed or odd query counts as
// not empty.
bool AddressDB::holdsNothing()
{
    LumoDBResult result;
    if (!query("SELECT COUNT(*) FROM sqlite_master;", result) || result.rows.size() != 1 ||
        result.rows.first().isEmpty())
        return false;
    return textToInt(result.rows.first().first()) == 0;
}

bool AddressDB::checkDatabase()
{
    // Only a file whose schema is known to be empty is set up; a foreign file
    // with tables (or one whose schema cannot be read) is left as it is.
    if (getMagic() == NoDescriptor && holdsNothing()) {
        qDebug() << "this is a new Database, setting up for usage ...";
        // The magic is written before the tables are created; both tables are attempted even when
        // the first one fails.
        bool ok = setMagic(AddressType);
        if (ok) {
            const bool clubs = createClubTable();
            const bool persons = createAthleteTable();
            ok = clubs && persons;
        }
        // On failure the magic goes back to NoDescriptor, so the file is not marked as an address
        // database and the check below refuses it.
        if (!ok)
            setMagic(NoDescriptor);
    }
    if (getMagic() == AddressType)
        return AddressDB::upgradeDatabase(AddressType);

    // Any file that is not of the expected type is unlocked and reported with error 8.
    unlockRead(nullptr);
    unlockWrite(nullptr);
    m_lastErrorText = errorText(8);
    qDebug().noquote() << m_lastErrorText;
    return false;
}

bool AddressDB::upgradeDatabase(int)
{
    // A closed or protected file is left untouched and counts as up to date.
    if (!isOpen() || isReadProtected() || isWriteProtected())
        return true;
    // Tables are added in order, and the first failure stops the upgrade.
    if (!hasTable(QLatin1String(namesTable))) {
        qDebug() << "ADD TABLE namen";
        if (!exec(QStringLiteral("CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,NAME VARCHAR );").arg(namesTable)))
            return false;
    }
    if (!hasTable(QStringLiteral("wettkampf"))) {
        qDebug() << "ADD TABLE wettkampf";
        if (!createCompetitionTable() || !upgradeCompetitionTable())
            return false;
    }
    if (!upgradeClubTable())
        return false;
    return upgradeAthleteTable();
}

bool AddressDB::deleteAllRows(const char *table, const char *transaction)
{
    if (!execTransaction(QLatin1String(transaction), QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table))))
        return false;
    // Compacting is housekeeping: the rows are gone whether or not it works.
    vacuum();
    return true;
}

// --- names ------------------------------------------------------------------------

int AddressDB::insertName(NameEntry &entry)
{
    // The ID is bound as null; -1 comes back on failure, and only a success emits the change
    // signal.
    entry.ID = insert(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ? );").arg(namesTable),
                      {QVariant(), sqlSafe(entry.name)});
    if (entry.ID != -1)
        emit signalNameChanged(entry.ID);
    return entry.ID;
}

bool AddressDB::updateName(NameEntry &entry)
{
    // Error 9 is used for a record without a valid ID.
    if (entry.ID < 1) {
        m_lastErrorText = QStringLiteral("updateName(): ") + errorText(9);
        return false;
    }
    if (!exec(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES ( ?, ? );").arg(namesTable),
              {entry.ID, sqlSafe(entry.name)})) {
        m_lastErrorText = QStringLiteral("updateName(): ") + m_lastErrorText;
        return false;
    }
    emit signalNameChanged(entry.ID);
    return true;
}

bool AddressDB::removeName(int id)
{
    // Only ID 0 is refused here.
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(namesTable), {id}))
        return false;
    emit signalNameRemoved(id);
    return true;
}

bool AddressDB::getNamen(QList<NameEntry> &list)
{
    list.clear();
    LumoDBResult result;
    // The names come back sorted by name.
    if (!query(QStringLiteral("SELECT ID, NAME FROM %1  ORDER BY NAME;").arg(namesTable), result)) {
        qDebug().noquote() << QStringLiteral("getNamen failed: ") + m_lastErrorText;
        return false;
    }
    for (const QStringList &row : qAsConst(result.rows)) {
        NameEntry entry;
        entry.ID = textToInt(row.value(0));
        entry.setName(row.value(1));
        list.append(entry);
    }
    return true;
}

// --- clubs ------------------------------------------------------------------------

int AddressDB::insertVerein(Club &club)
{
    // The club writes itself; -1 means failure, and in that case no signal is sent.
    const int id = club.insert(this);
    if (id == -1)
        return -1;
    emit signalVereinChanged(id);
    return id;
}

bool AddressDB::updateVerein(Club &club)
{
    if (!club.update(this)) {
        // Without an ID the club's code tells why; otherwise the statement's
        // own error does.
        m_lastErrorText =
            QStringLiteral("updateVerein(): ") + (club.ID > 0 ? m_lastErrorText : errorText(club.lastError));
        return false;
    }
    emit signalVereinChanged(club.ID);
    return true;
}

bool AddressDB::removeVerein(int id)
{
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    // The club can be removed only when no athlete of any role refers to it.
    Athlete filter;
    filter.Verein = id;
    LumoDBList<Athlete> members;
    // A check that cannot run must not let the club go.
    if (!getAthletes(members, &filter, 0, 0))
        return false;
    if (!members.isEmpty()) {
        m_lastErrorText = tr("Dem Verein sind noch Sportler zugeordnet!");
        return false;
    }
    if (!deleteClub(unsigned(id)))
        return false;
    emit signalVereinRemoved(id);
    return true;
}

bool AddressDB::removeAllVereine()
{
    LumoDBResult result;
    // Any stored athlete blocks removing all clubs, whichever club the athlete belongs to.
    if (!query(QStringLiteral("SELECT COUNT(*) FROM sportler;"), result) || result.rows.isEmpty())
        return false;
    if (textToInt(result.rows.first().value(0)) != 0) {
        m_lastErrorText = tr("Dem Verein sind noch Sportler zugeordnet!");
        return false;
    }
    if (!deleteAllClubs())
        return false;
    // Signal value 0 stands for all clubs.
    emit signalVereinRemoved(0);
    return true;
}

bool AddressDB::getClubs(LumoDBList<Club> &list, const Club *filter, int order)
{
    // This and getClubsWithoutLogo() differ only in the last argument of the shared getClubs().
    return getClubs(list, filter, order, true);
}

bool AddressDB::getClubsWithoutLogo(LumoDBList<Club> &list, const Club *filter, int order)
{
    return getClubs(list, filter, order, false);
}

// --- persons ----------------------------------------------------------------------

int AddressDB::insertSportler(Athlete &person)
{
    const int id = person.insert(this);
    if (id == -1)
        return -1;
    emit signalSportlerChanged(id);
    return id;
}

bool AddressDB::updateAthlete(Athlete &person)
{
    if (!person.update(this)) {
        m_lastErrorText =
            QStringLiteral("updateAthlete(): ") + (person.ID > 0 ? m_lastErrorText : errorText(person.lastError));
        return false;
    }
    emit signalSportlerChanged(person.ID);
    return true;
}

bool AddressDB::removeSportler(int id)
{
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    // A failed delete is reported with error 9 rather than with the statement's own error.
    if (!deleteAthlete(unsigned(id))) {
        m_lastErrorText = errorText(9);
        return false;
    }
    emit signalSportlerRemoved(id);
    return true;
}

int AddressDB::joinSportler(int id1, int id2)
{
    // Reset first, so it is true only after a merge has actually committed.
    joined = false;
    // Joining a person with itself, or with 0, changes nothing: joinSportler(0, 7) returns 7.
    if (id1 == id2)
        return id1;
    if (id1 == 0 || id2 == 0)
        return id1 == 0 ? id2 : id1;

    const int removed = removedByJoin(id1, id2);
    // The survivor is whichever of the two IDs removedByJoin() did not pick.
    const int kept = removed == id1 ? id2 : id1;

    // Joining into a person that is not stored would delete the other one
    // and leave its entries naming nobody.
    LumoDBResult found;
    if (!query(QStringLiteral("SELECT COUNT(*) FROM sportler WHERE ID = ?;"), {kept}, found) || found.rows.isEmpty())
        return -1;
    if (textToInt(found.rows.first().value(0)) != 1) {
        m_lastErrorText = tr("Die Person mit der ID %1 ist nicht gespeichert.").arg(kept);
        return -1;
    }

    // Every reference moves to the kept person together with the removal,
    // or nothing changes. The entry and team tables exist in entry-list
    // files; their columns are taken as the file has them.
    QString sql;
    QVariantList binds;
    // False when the table's columns cannot be read: the removal must not
    // run without the rewrite of its references.
    auto rewrite = [&](const char *table, const char *const *columns, int count) {
        // A file without the table has nothing to rewrite.
        if (!hasTable(QLatin1String(table)))
            return true;
        LumoDBResult layout;
        if (!getColumns(table, layout))
            return false;
        for (int i = 0; i < count; ++i) {
            if (!layout.names.contains(QLatin1String(columns[i])))
                continue;
            sql += QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?;")
                       .arg(QLatin1String(table), QLatin1String(columns[i]));
            binds << kept << removed;
        }
        return true;
    };
    if (!rewrite(starterTable, starterPersonColumns, int(std::size(starterPersonColumns))) ||
        !rewrite(teamTable, teamPersonColumns, int(std::size(teamPersonColumns)))) {
        qDebug() << "joinSportler" << id1 << id2 << "failed:" << m_lastErrorText;
        return -1;
    }
    // The delete comes last in the same batch, so a failed update leaves the removed person in
    // place.
    sql += QStringLiteral("DELETE FROM sportler WHERE ID = ?;");
    binds << removed;

    qDebug("doing joinSportler removing ID=%d", removed);
    // Every update and the delete run as one transaction.
    if (!execTransaction(QStringLiteral("join_sportler"), sql, binds)) {
        qDebug() << "joinSportler" << id1 << id2 << "failed:" << m_lastErrorText;
        return -1;
    }
    joined = true;
    emit signalSportlerRemoved(removed);
    qDebug("Sportler %d + %d joined to ID=%d", id1, id2, kept);
    return kept;
}

bool AddressDB::getPersons(LumoDBList<Athlete> &list, const Athlete *filter, int order)
{
    return getAthletes(list, filter, 0, order);
}

bool AddressDB::getAthletesA(LumoDBList<Athlete> &list, const Athlete *filter, int order)
{
    return getAthletes(list, filter, Athlete::RoleAthlete, order);
}

bool AddressDB::getAthletesC(LumoDBList<Athlete> &list, const Athlete *filter, int order)
{
    return getAthletes(list, filter, Athlete::RoleCommissaire, order);
}

bool AddressDB::getAthletesR(LumoDBList<Athlete> &list, const Athlete *filter, int order)
{
    return getAthletes(list, filter, Athlete::RoleResponsible, order);
}

bool AddressDB::getPerson(Athlete &person, int id)
{
    // Positive IDs are persons and 0 is nobody; a negative ID names a club, whose contact person
    // is returned.
    if (id > 0)
        return getAthlete(person, id);
    if (id == 0)
        return false;
    Club club;
    if (!getClub(club, -id, true))
        return false;
    // For -12, the result is club 12's contact, marked as a club official and given the club's ID
    // and nation.
    person = club.Kontakt;
    person.Verein = club.ID;
    person.attributes |= Athlete::RoleClubOfficial;
    person.setNation(club.Nation);
    return true;
}

QString AddressDB::portablePerson(int id)
{
    QString text;
    // A negative ID names the club directly, so the text is the club name alone without a
    // separator.
    int clubId = -id;
    if (id > 0) {
        Athlete person;
        getAthlete(person, id);
        // For a person, the text is "name|club name", using the name form 1 and the person's own
        // club.
        text = person.name(1) + QLatin1Char('|');
        clubId = person.Verein;
    }
    Club club;
    if (getClub(club, clubId, false))
        text += club.Name;
    // Names are personal data: the log gets the IDs only.
    qDebug() << "portablePerson:" << id << "-->" << portablePersonId(text);
    return text;
}

int AddressDB::portablePersonId(const QString &text)
{
    // One part means a club and two parts mean a person; any other count gives 0.
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 1 && parts.size() != 2)
        return 0;
    Club clubFilter;
    clubFilter.setName(parts.last());
    LumoDBList<Club> clubs;
    // The club name must match exactly one club, or the result is 0.
    if (!getClubs(clubs, &clubFilter, 0, false) || clubs.size() != 1)
        return 0;
    if (parts.size() == 1)
        return -clubs.first().ID;

    Athlete personFilter;
    personFilter.setName(parts.first());
    personFilter.Verein = clubs.first().ID;
    LumoDBList<Athlete> persons;
    // The person is looked up by name within that club; a missing or ambiguous match gives 0.
    if (!getAthletes(persons, &personFilter, 0, 0) || persons.size() != 1)
        return 0;
    return persons.first().ID;
}

// --- competitions -----------------------------------------------------------------

int AddressDB::insertCompetition(Competition &competition)
{
    const int id = competition.insert(this);
    // Only a positive new ID emits the change signal.
    if (id > 0)
        emit signalWettkampfChanged(id);
    return id;
}

bool AddressDB::updateCompetition(Competition &competition)
{
    if (!competition.update(this)) {
        m_lastErrorText = QStringLiteral("updateCompetition(): ") +
                          (competition.ID > 0 ? m_lastErrorText : errorText(competition.lastError));
        return false;
    }
    emit signalWettkampfChanged(competition.ID);
    return true;
}

bool AddressDB::removeWettkampf(int id)
{
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    if (!deleteCompetition(unsigned(id))) {
        m_lastErrorText = errorText(9);
        return false;
    }
    emit signalWettkampfRemoved(id);
    return true;
}

bool AddressDB::getCompetitions(LumoDBList<Competition> &list, const Competition *filter)
{
    return Competition::getCompetitions(this, list, filter);
}

bool AddressDB::getCompetition(Competition &competition, int id)
{
    return Competition::getCompetition(this, competition, id);
}

// --- federations and nations --------------------------------------------------------

int AddressDB::insertNameIcon(NameIcon &record)
{
    const int id = record.insert(this);
    // The record's own insert gives -1 on failure, and then no signal is sent.
    if (id != -1)
        emit signalNameIconChanged(record);
    return id;
}

bool AddressDB::updateNameIcon(NameIcon &record)
{
    if (!record.update(this)) {
        m_lastErrorText = QStringLiteral("updateNameIcon(): failed");
        return false;
    }
    emit signalNameIconChanged(record);
    return true;
}

bool AddressDB::removeNameIcon(NameIcon &record)
{
    if (record.ID < 1) {
        m_lastErrorText = errorText(9);
        return false;
    }
    // The signal carries this copy of the record, taken before remove() runs.
    const NameIcon removed = record;
    if (!record.remove(this)) {
        m_lastErrorText = errorText(9);
        return false;
    }
    emit signalNameIconRemoved(removed);
    return true;
}
