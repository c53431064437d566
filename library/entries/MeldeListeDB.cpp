/*
 * Keeps an entry list in a database file on top of the address database. It holds a starter table
 * with one row per entry (club, up to six riders in s0 to s5, discipline, age class, codes u0 to
 * u29, team ID) and a Teams table. checkDatabase() marks a new file as an entry list and creates
 * both tables, and every entry-list file then runs through the upgrade steps, which add the
 * columns older files lack. An old mannschaft table is converted into Teams in one transaction.
 * Entry inserts and updateStarter() pass competitorHook or starterHook, whose receivers may change
 * or refuse the entry; the insert, update and remove methods announce a successful change by
 * signal.
 */
#include "MeldeListeDB.h"

#include "FixedText.h"
#include "LumoProps.h"
#include "LumoTools.h"

#include <QRegularExpression>
#include <QtDebug>

#include <cstring>

namespace {

const char starterTable[] = "starter";
const char teamTable[] = "Teams";
// The older team table; it is only read and then dropped by convertMannschaft2Team().
const char oldTeamTable[] = "mannschaft";

// %1 takes the table name. upgradeStarterTable() adds u28, u29 and teamID to files created without
// them, so new and upgraded tables end up with the same columns.
const char starterCreate[] =
    "CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,Verein INTEGER,WbName VARCHAR(32),s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 "
    "INTEGER,s4 INTEGER,s5 INTEGER,Prufsumme INTEGER,PbDatum INTEGER,PbOrt VARCHAR(32),m_w CHAR,Diszi CHAR,AK "
    "CHAR,Bestleistung INTEGER,aufgestellt INTEGER,u0 CHAR(8),u1 CHAR(8),u2 CHAR(8),u3 CHAR(8),u4 CHAR(8),u5 "
    "CHAR(8),u6 CHAR(8),u7 CHAR(8),u8 CHAR(8),u9 CHAR(8),u10 CHAR(8),u11 CHAR(8),u12 CHAR(8),u13 CHAR(8),u14 "
    "CHAR(8),u15 CHAR(8),u16 CHAR(8),u17 CHAR(8),u18 CHAR(8),u19 CHAR(8),u20 CHAR(8),u21 CHAR(8),u22 CHAR(8),u23 "
    "CHAR(8),u24 CHAR(8),u25 CHAR(8),u26 CHAR(8),u27 CHAR(8),u28 CHAR(8),u29 CHAR(8),teamID INTEGER ) ;";

// m_w, ak, r1, r2 and Email are the columns upgradeTeamTable() adds to older team tables; s0 to s5
// with r1 and r2 are the person columns that teamPersons() searches.
const char teamCreate[] =
    "CREATE TABLE %1 ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 "
    "INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,BestOrt VARCHAR(32),Best "
    "INTEGER,m_w CHAR,ak CHAR,r1 INTEGER,r2 INTEGER,Email VARCHAR(32) ) ;";

// Error text used when a hook receiver clears the accept flag.
const QString refused = QStringLiteral("refused by user");

// Gender, discipline and age class are stored as one-character texts in CHAR columns.
QString oneChar(char c) { return QString(QLatin1Char(c)); }

bool hasColumn(const LumoDBResult &layout, const char *name)
{
    // The comparison ignores case, so a column stored as "TEAMID" counts as teamID.
    return layout.names.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// "s0 = ? OR s1 = ? ..." over the given columns, with the ID bound to each.
QString anyColumn(const QStringList &columns, int id, QVariantList &binds)
{
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + QStringLiteral(" = ?");
        // One copy of the ID is appended per placeholder, in the same order; binds is not cleared,
        // so earlier placeholders of the statement must already be in it.
        binds << id;
    }
    return parts.join(QStringLiteral(" OR "));
}

const QStringList &starterRiders()
{
    // Built once on first use; an entry names its riders in these six columns.
    static const QStringList columns{"s0", "s1", "s2", "s3", "s4", "s5"};
    return columns;
}

const QStringList &teamPersons()
{
    // A team names persons in eight columns, the six of an entry plus r1 and r2.
    static const QStringList columns{"s0", "s1", "s2", "s3", "s4", "s5", "r1", "r2"};
    return columns;
}

} // namespace

// Records the entry-list type as the file type this database expects.
MeldeListeDB::MeldeListeDB() { m_expectedMagic = MeldeListeType; }

// --- set-up and upgrade -----------------------------------------------------------

bool MeldeListeDB::checkDatabase()
{
    // A file without a type is either brand new or of no known kind.
    if (getMagic() == NoDescriptor) {
        // The address check sets up an empty file and leaves every other one
        // alone; its result does not matter here, the file type tells.
        AddressDB::checkDatabase();
        // A type that appears after the address check means a fresh file was set up. It is
        // re-marked as an entry list and gets both tables; if either table fails, the type is
        // reset so the file ends in the error path below.
        if (getMagic() != NoDescriptor) {
            qDebug() << "this is a new Database, setting up for usage ...";
            if (setMagic(MeldeListeType)) {
                const bool entries = createStarterTable();
                const bool teams = createTeamTable();
                if (!entries || !teams)
                    setMagic(NoDescriptor);
            } else {
                setMagic(NoDescriptor);
            }
        }
    }
    // Every entry-list file, new or old, is brought to the current layout, and the upgrade's
    // result is returned.
    if (getMagic() == MeldeListeType)
        return MeldeListeDB::upgradeDatabase(MeldeListeType);

    // Any other file type releases both locks, stores error text 8 and fails.
    unlockRead(nullptr);
    unlockWrite(nullptr);
    m_lastErrorText = errorText(8);
    qDebug().noquote() << m_lastErrorText;
    return false;
}

bool MeldeListeDB::upgradeDatabase(int fileType)
{
    // A closed or protected file is left as it is and counts as upgraded.
    if (!isOpen() || isReadProtected() || isWriteProtected())
        return true;
    // Each step's result is held before combining, so all three steps run even when an earlier one
    // fails.
    const bool address = AddressDB::upgradeDatabase(fileType);
    const bool entries = upgradeStarterTable();
    const bool teams = createTeamTable();
    return address && entries && teams;
}

bool MeldeListeDB::createStarterTable()
{
    // An existing table is upgraded instead of recreated, so the rows of an old file stay.
    if (hasTable(QLatin1String(starterTable)))
        return upgradeStarterTable();
    const bool entries = exec(QString::fromLatin1(starterCreate).arg(QLatin1String(starterTable)));
    // Both creations run even when the first fails; the result needs both to succeed.
    const bool teams = createTeamTable();
    return entries && teams;
}

bool MeldeListeDB::upgradeStarterTable()
{
    // A closed or protected file counts as upgraded, as in upgradeDatabase().
    if (!isOpen() || isReadProtected() || isWriteProtected())
        return true;
    if (!hasTable(QLatin1String(starterTable)))
        return false;
    // The layout is read once, so the checks below see the columns as they were before any ALTER.
    LumoDBResult layout;
    if (!getColumns(starterTable, layout))
        return false;

    bool ok = true;
    // A missing u28 marks the old layout. Both u28 and u29 are added, but only the u29 statement's
    // result decides ok.
    if (!hasColumn(layout, "u28")) {
        qDebug() << "ALTE MELDELISTE";
        const QString u28 = QStringLiteral("ALTER TABLE %1 ADD COLUMN u28 CHAR(8);").arg(QLatin1String(starterTable));
        exec(u28);
        qDebug() << u28;
        const QString u29 = QStringLiteral("ALTER TABLE %1 ADD COLUMN u29 CHAR(8);").arg(QLatin1String(starterTable));
        ok = exec(u29);
        qDebug() << u29;
    }
    // teamID is added only when the u-columns step did not fail.
    if (ok && !hasColumn(layout, "teamID")) {
        const QString teamId =
            QStringLiteral("ALTER TABLE %1 ADD COLUMN teamID INTEGER;").arg(QLatin1String(starterTable));
        qDebug() << teamId;
        ok = exec(teamId);
    }
    // Files older than the teams have no team table at all; it is created.
    const bool teams = createTeamTable();
    return teams && ok;
}

bool MeldeListeDB::createTeamTable()
{
    if (hasTable(QLatin1String(teamTable)))
        return upgradeTeamTable();
    return exec(QString::fromLatin1(teamCreate).arg(QLatin1String(teamTable)));
}

// A team table that is missing or whose layout cannot be read fails the upgrade.
bool MeldeListeDB::upgradeTeamTable()
{
    if (!hasTable(QLatin1String(teamTable)))
        return false;
    LumoDBResult layout;
    if (!getColumns(teamTable, layout))
        return false;
    // A missing m_w marks a table without m_w, ak, r1 and r2. All four are added, and only the r2
    // statement's result ends the upgrade early.
    if (!hasColumn(layout, "m_w")) {
        qDebug() << "ALTE MELDELISTE update TEAMS";
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN m_w CHAR;").arg(QLatin1String(teamTable)));
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN ak CHAR;").arg(QLatin1String(teamTable)));
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN r1 INTEGER;").arg(QLatin1String(teamTable)));
        if (!exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN r2 INTEGER;").arg(QLatin1String(teamTable))))
            return false;
    }
    // Checked against the layout read before the ALTERs, so a table lacking both groups gets all
    // five columns, and one with m_w but no Email gets only Email.
    if (!hasColumn(layout, "Email")) {
        qDebug() << "ALTE MELDELISTE update TEAMS";
        return exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Email VARCHAR(32);").arg(QLatin1String(teamTable)));
    }
    return true;
}

bool MeldeListeDB::readMannschaft(LumoDBList<ACTeamData> &teams)
{
    // The list is cleared first, so a failed query leaves it empty.
    teams.clear();
    LumoDBResult result;
    if (!query(QStringLiteral("SELECT * FROM %1;").arg(QLatin1String(oldTeamTable)), result))
        return false;
    for (const QStringList &row : qAsConst(result.rows)) {
        ACTeamData team;
        // Columns are taken by position: position 6 is the discipline, position 7 the name, and
        // every other position is handed to addMember() as a number.
        for (int i = 0; i < row.size(); ++i) {
            if (i == 6)
                team.Diszi = textToInt(row.at(i));
            else if (i == 7)
                team.setName(row.at(i));
            else
                team.addMember(textToInt(row.at(i)));
        }
        teams.append(team);
    }
    return true;
}

bool MeldeListeDB::convertMannschaft2Team()
{
    // A file without the old table needs no conversion and counts as done.
    if (!hasTable(QLatin1String(oldTeamTable)))
        return true;
    qDebug() << "convertMannschaft2Team ...";
    LumoDBList<ACTeamData> teams;
    if (!readMannschaft(teams))
        return false;
    qDebug("got %d teams.", int(teams.size()));

    // The old table goes only together with every team written: one
    // transaction, or nothing changes. Entries are assigned to their new
    // teams as far as the write hooks let them; one left unassigned keeps
    // its riders and can be assigned later.
    QList<int> rewritten;
    // The direct connection records each entry ID announced during the conversion at once, so the
    // entries can be announced again after a rollback.
    const QMetaObject::Connection watch = connect(
        this, &MeldeListeDB::signalStarterChanged, this, [&rewritten](int id) { rewritten << id; },
        Qt::DirectConnection);
    // New team IDs are announced only after the commit, so no view sees a team that a rollback
    // removes.
    QList<int> added;
    QStringList substituted; // per team: its name and the riders that became substitutes
    QString refusal;         // the team that fits no row, and why
    const QString transaction = QStringLiteral("convert_mannschaft");
    // A failed BEGIN skips the loop and goes straight to the failure path.
    bool ok = exec(QStringLiteral("BEGIN TRANSACTION %1;").arg(transaction));
    for (int i = 0; ok && i < teams.size(); ++i) {
        ACTeamData &team = teams[i];
        // The old rows knew no substitutes: riders beyond the six a row
        // holds are kept as substitutes rather than lost, and the user is
        // told who they are.
        const QList<int> beyond = team.members.mid(6);
        for (int id : beyond)
            team.setReserve(id);
        QString why;
        // One team that does not fit a row stops the whole conversion, and its name and reason are
        // shown to the user.
        if (!team.fitsRow(&why)) {
            refusal = QStringLiteral("%1: %2").arg(team.Name, why);
            m_lastErrorText = QStringLiteral("convertMannschaft2Team(): ") + refusal;
            ok = false;
            break;
        }
        if (!beyond.isEmpty()) {
            QStringList names;
            for (int id : beyond) {
                Athlete rider;
                // A rider whose person cannot be read is listed by ID instead.
                names << (getAthlete(rider, id) ? rider.name() : QStringLiteral("ID %1").arg(id));
            }
            substituted << QStringLiteral("%1: %2").arg(team.Name, names.join(QStringLiteral(", ")));
        }
        // A failed insert ends the loop; the reason reported is whatever m_lastErrorText holds at
        // that point.
        if (team.insert(this) == -1) {
            ok = false;
            break;
        }
        added << team.ID;
        team.dump();
        // The count this returns is not used; the conversion goes on regardless of how many
        // entries were assigned.
        ACCompetitorData::assignCompetitorsToTeam(this, team);
    }
    // The drop runs inside the transaction, so a rollback brings the old table back.
    if (ok)
        ok = exec(QStringLiteral("DROP TABLE %1;").arg(QLatin1String(oldTeamTable)));
    if (ok)
        ok = exec(QStringLiteral("COMMIT TRANSACTION %1;").arg(transaction));
    // Disconnected before the re-announcements below; otherwise each emit would append to
    // rewritten while it is being iterated.
    disconnect(watch);

    if (!ok) {
        // The reason is held across the rollback statement and written back after it, so the
        // message names the conversion's failure.
        const QString reason = m_lastErrorText;
        exec(QStringLiteral("ROLLBACK TRANSACTION %1;").arg(transaction));
        m_lastErrorText = reason;
        qDebug().noquote() << QStringLiteral("convertMannschaft2Team failed: ") + reason;
        // The entries announced as changed are back as they were.
        for (int id : qAsConst(rewritten))
            emit signalStarterChanged(id);
        // The file keeps its old table as it was; the user has to know, as
        // the opening of the file does not fail for it.
        messageBox(tr("Die alte Mannschaftstabelle konnte nicht umgewandelt werden und bleibt unverändert in der "
                      "Datei.") +
                       QLatin1Char('\n') + (refusal.isEmpty() ? reason : refusal),
                   QMessageBox::Warning);
        // The file stays open with the old table, so callers see false while the user sees the
        // warning.
        return false;
    }
    // Teams are announced only now that the commit has succeeded.
    for (int id : qAsConst(added))
        emit signalTeamChanged(id);
    // The message appears only when some team actually had more than six members.
    if (!substituted.isEmpty())
        messageBox(tr("Die alte Mannschaftstabelle wurde umgewandelt. Eine Mannschaft hat höchstens sechs "
                      "Stammsportler; die weiteren Sportler sind jetzt Ersatzsportler:") +
                   QLatin1Char('\n') + substituted.join(QLatin1Char('\n')));
    return true;
}

// --- entries -----------------------------------------------------------------------

void MeldeListeDB::starterToSql(QString &sql, QVariantList &binds, const Starter_t &r)
{
    // Values and their types as ACCompetitorData::bindValues() gives them, so
    // the two forms of one entry compare equal.
    sql = ACCompetitorData::starterStatement(r.teamID >= 1);
    // The values are appended in the column order of starterStatement(): ID, club, name, riders s0
    // to s5, then the remaining columns.
    binds.clear();
    // An ID below 1 is bound as null rather than as its number.
    binds << (r.ID < 1 ? QVariant() : QVariant(r.ID)) << r.Verein << sqlSafe(fixedText(r.WbName));
    for (qint32 id : r.s)
        binds << id;
    binds << r.Prufsumme << qint64(r.PbDatum) << sqlSafe(fixedText(r.PbOrt)) << oneChar(genderToChar(r.gender))
          << oneChar(disziToChar(r.Diszi)) << oneChar(akToChar(r.AK)) << int(r.Bestleistung) << int(r.aufgestellt);
    for (const auto &code : r.u)
        binds << fixedText(code);
    // With a team, the statement takes four more values: the entry's date, place and best result,
    // and the team ID again.
    binds << r.teamID;
    if (r.teamID >= 1)
        binds << qint64(r.PbDatum) << sqlSafe(fixedText(r.PbOrt)) << int(r.Bestleistung) << r.teamID;
}

int MeldeListeDB::insertStarter(ACCompetitorData &entry)
{
    // The ID is cleared before the hook, so receivers see the entry as a new one.
    entry.ID = 0;
    bool accept = true;
    emit competitorHook(entry, accept);
    if (!accept) {
        m_lastErrorText = QStringLiteral("insertStarter(): ") + refused;
        return -1;
    }
    const int id = entry.insert(this);
    // The error text is replaced only when fitsRow() explains the failure; otherwise the text set
    // by the insert itself stays.
    if (id <= 0) {
        QString why;
        if (!entry.fitsRow(&why))
            m_lastErrorText = QStringLiteral("insertStarter(): ") + why;
        return -1;
    }
    entry.ID = id;
    emit signalStarterChanged(id);
    return id;
}

int MeldeListeDB::insertStarter(Starter_t &record)
{
    record.ID = 0;
    bool accept = true;
    emit starterHook(record, accept);
    if (!accept) {
        m_lastErrorText = QStringLiteral("insertStarter(): ") + refused;
        return -1;
    }
    // An insert always makes a new row, whatever ID a receiver wrote.
    record.ID = 0;
    QString sql;
    QVariantList binds;
    starterToSql(sql, binds, record);
    ACCompetitorData entry(record);
    // A difference between the two forms is only logged; the record's own statement is the one
    // written.
    if (entry.sqlText() != sql || entry.bindValues() != binds) {
        qDebug() << "insertStarter differ";
        qDebug() << sql << binds;
        qDebug() << entry.sqlText() << entry.bindValues();
    }
    record.ID = insert(sql, binds);
    if (record.ID == -1)
        return -1;

    StarterList list;
    // The row is read back using the record as filter, and the stored values are copied over the
    // record. If the read fails, -1 is returned although the insert has run.
    if (!getStarters(list, &record, 0) || list.isEmpty())
        return -1;
    // list.first() points to a stored record of the same type, which is copied byte for byte.
    std::memcpy(&record, list.first(), sizeof record);
    emit signalStarterChanged(record.ID);
    return record.ID;
}

bool MeldeListeDB::updateStarter(Starter_t &record)
{
    const QString name = QStringLiteral("updateStarter (): ");
    // Checked before the hook too, so receivers only see entries that are already stored.
    if (record.ID < 1) {
        m_lastErrorText = name + errorText(9);
        return false;
    }
    bool accept = true;
    emit starterHook(record, accept);
    if (!accept) {
        m_lastErrorText = name + refused;
        return false;
    }
    // Without an ID the statement would add a row instead.
    if (record.ID < 1) {
        m_lastErrorText = name + errorText(9);
        return false;
    }
    QString sql;
    QVariantList binds;
    starterToSql(sql, binds, record);
    ACCompetitorData entry(record);
    if (entry.sqlText() != sql || entry.bindValues() != binds) {
        qDebug() << "updateStarter differ";
        qDebug() << sql << binds;
        qDebug() << entry.sqlText() << entry.bindValues();
    }
    if (!exec(sql, binds))
        return false;
    emit signalStarterChanged(record.ID);
    return true;
}

bool MeldeListeDB::updateStarter(ACCompetitorData &entry)
{
    bool accept = true;
    // This path runs competitorHook; updateACCompetitor() writes without it.
    emit competitorHook(entry, accept);
    if (!accept) {
        m_lastErrorText = QStringLiteral("updateStarter (): ") + refused;
        return false;
    }
    return updateACCompetitor(entry);
}

bool MeldeListeDB::updateACCompetitor(ACCompetitorData &entry)
{
    if (!entry.update(this)) {
        // Without an ID the entry's code tells why, a refused entry its
        // reason; otherwise the statement's own error does.
        QString why;
        if (entry.ID <= 0)
            why = errorText(entry.lastError);
        else if (entry.fitsRow(&why))
            why = m_lastErrorText;
        m_lastErrorText = QStringLiteral("updateACCompetitor(): ") + why;
        return false;
    }
    emit signalStarterChanged(entry.ID);
    return true;
}

bool MeldeListeDB::removeStarter(int id)
{
    // Only ID 0 is rejected; any other ID goes to the DELETE statement.
    if (id == 0) {
        m_lastErrorText = errorText(9);
        return false;
    }
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(QLatin1String(starterTable)), {id}))
        return false;
    emit signalStarterRemoved(id);
    return true;
}

// Returns 0 for every ID.
int MeldeListeDB::getStartnummer(int) { return 0; }

bool MeldeListeDB::setWbName(int id, const QString &name)
{
    // Writes the name straight into the row, with no hook and no signal.
    return exec(QStringLiteral("UPDATE %1 SET  WbName = ? WHERE ID = ?;").arg(QLatin1String(starterTable)), {name, id});
}

void MeldeListeDB::makeWbName(Starter_t &record)
{
    // Discipline 1 takes the single rider's name, 2 a pair name, and any other value the club
    // name. When a person lookup fails, the old name stays.
    switch (record.Diszi) {
    case 1: {
        Athlete rider;
        if (getAthlete(rider, record.s[0]))
            putFixedText(record.WbName, rider.name());
        break;
    }
    case 2: {
        Athlete a;
        Athlete b;
        if (!getAthlete(a, record.s[0]) || !getAthlete(b, record.s[1]))
            break;
        QString name;
        // Different surnames are sorted: surnames "Z" and "K" give "K / Z".
        if (a.Nachname != b.Nachname) {
            name = a.Nachname < b.Nachname ? a.Nachname + QStringLiteral(" / ") + b.Nachname
                                           : b.Nachname + QStringLiteral(" / ") + a.Nachname;
        } else if (LumoProps::getNameFormat()) {
            name = a.Nachname + QStringLiteral(", ") + a.Vorname + QStringLiteral(" + ") + b.Vorname;
        } else {
            name = a.Vorname + QStringLiteral(" + ") + b.Vorname + QLatin1Char(' ') + a.Nachname;
        }
        putFixedText(record.WbName, name);
        break;
    }
    default: {
        QString name;
        Club club;
        // A club number that is not found is treated as a combined club and named after the
        // riders' clubs, each once.
        if (getClub(club, record.Verein, false)) {
            name = club.Name;
        } else {
            // A combined club: the clubs of the riders, each once.
            QList<int> clubIds;
            for (qint32 id : record.s) {
                Athlete rider;
                if (id != 0 && getAthlete(rider, id) && !clubIds.contains(rider.Verein))
                    clubIds << rider.Verein;
            }
            QStringList names;
            for (int id : qAsConst(clubIds)) {
                Club c;
                if (getClub(c, id, false))
                    names << c.Name;
                else
                    qDebug("Verein ID=%d not found in Melde-Database", id);
            }
            name = QStringLiteral("SG: ") + names.join(QLatin1Char('/'));
        }
        const QString present = fixedText(record.WbName);
        // An old name that already contains the new one is kept, together with any suffix it
        // carries.
        if (present.contains(name, Qt::CaseInsensitive))
            break;
        // A team number of the old name (RV Nord 2, Team III) stays.
        const QString simple = present.simplified();
        // A space followed by digits, or by Roman numerals in a single case.
        static const QRegularExpression number(QStringLiteral(" (\\d+|[XIV]+|[xiv]+)"));
        QRegularExpressionMatchIterator it = number.globalMatch(simple);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int end = m.capturedEnd();
            // Matches whose space lies within the first six characters are skipped, as are matches
            // followed by a character at or above '/', such as a letter. For example, "RV Nord 2"
            // has its space at index 7 and the number ends the text, so " 2" is appended.
            if (m.capturedStart() <= 5 || (end < simple.size() && simple.at(end).unicode() >= '/'))
                continue;
            // Numbers of 20 or more, such as a year, are not taken.
            if (m.captured(1).toInt() >= 20) // a Roman numeral reads as 0
                continue;
            // Only the first qualifying number is appended.
            name += QLatin1Char(' ') + m.captured(1);
            break;
        }
        putFixedText(record.WbName, name);
        break;
    }
    }
    // The last byte is zeroed in every case, so the fixed field always ends with a terminator.
    record.WbName[sizeof record.WbName - 1] = '\0';
}

// --- teams ---------------------------------------------------------------------------

int MeldeListeDB::insertTeam(ACTeamData &team)
{
    // Unlike entries, teams go through no hook before they are written.
    const int id = team.insert(this);
    if (id == -1) {
        QString why;
        if (!team.fitsRow(&why))
            m_lastErrorText = QStringLiteral("insertTeam(): ") + why;
        return -1;
    }
    emit signalTeamChanged(id);
    return id;
}

bool MeldeListeDB::updateTeam(ACTeamData &team)
{
    // The error text follows the same rule as in updateACCompetitor().
    if (!team.update(this)) {
        QString why;
        if (team.ID <= 0)
            why = errorText(team.lastError);
        else if (team.fitsRow(&why))
            why = m_lastErrorText;
        m_lastErrorText = QStringLiteral("updateTeam(): ") + why;
        return false;
    }
    emit signalTeamChanged(team.ID);
    return true;
}

bool MeldeListeDB::removeTeam(int id)
{
    // IDs below 1 are rejected before any query runs.
    if (id < 1) {
        m_lastErrorText = errorText(9);
        return false;
    }
    int entries = 0;
    // A check that cannot run must not let the team go.
    if (!count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE teamID = ?;").arg(QLatin1String(starterTable)), {id},
               entries))
        return false;
    // A team that entries still point to through teamID cannot be removed.
    if (entries > 0) {
        m_lastErrorText = tr("Das Team kann nicht gelöscht werden, weil ihm noch Wertungsbogen zugeordnet sind!");
        return false;
    }
    if (!deleteTeam(id)) {
        m_lastErrorText = errorText(9);
        return false;
    }
    emit signalTeamRemoved(id);
    return true;
}

// Deletes without the entry check of removeTeam() and without a signal; only ID 0 is rejected.
bool MeldeListeDB::deleteTeam(int id)
{
    if (id == 0)
        return false;
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?;").arg(QLatin1String(teamTable)), {id});
}

// Removes every team row without the entry check that removeTeam() makes.
bool MeldeListeDB::deleteAllTeams() { return deleteAllRows(teamTable, "delete_teams"); }

// The team queries and the assignment of entries are carried out by ACTeamData and
// ACCompetitorData against this database.
bool MeldeListeDB::getTeam(TeamDataBase &team, int id) { return ACTeamData::getTeam(this, team, id); }

bool MeldeListeDB::getTeams(LumoDBList<ACTeamData> &list, const ACTeamData *filter)
{
    return ACTeamData::getTeams(this, list, filter);
}

bool MeldeListeDB::getTeams(LumoDBList<ACTeamData> &list, int diszi) { return ACTeamData::getTeams(this, list, diszi); }

int MeldeListeDB::assignCompetitorsToTeam(ACTeamData &team)
{
    return ACCompetitorData::assignCompetitorsToTeam(this, team);
}

// --- guards and joins ----------------------------------------------------------------

bool MeldeListeDB::count(const QString &sql, const QVariantList &binds, int &result)
{
    LumoDBResult r;
    // Returns false when the query fails or yields no value, leaving result untouched; callers
    // then refuse the removal they were checking.
    if (!query(sql, binds, r) || r.rows.isEmpty() || r.rows.first().isEmpty())
        return false;
    result = textToInt(r.rows.first().first());
    return true;
}

bool MeldeListeDB::removeVerein(int id)
{
    // ID 0 goes straight to the address database and its own rule.
    if (id == 0)
        return AddressDB::removeVerein(id);
    int entries = 0;
    // Entries of combined clubs (negative Verein) do not hold the club.
    if (!count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Verein = ?;").arg(QLatin1String(starterTable)), {id},
               entries))
        return false;
    // A club named by any entry is kept, with a message saying so.
    if (entries > 0) {
        m_lastErrorText = tr("Dem Verein sind noch Wertungsbogen zugeordnet!");
        return false;
    }
    return AddressDB::removeVerein(id);
}

bool MeldeListeDB::removeSportler(int id)
{
    // ID 0 goes straight to the address database, as in removeVerein().
    if (id == 0)
        return AddressDB::removeSportler(id);
    if (id < 0)
        return true; // no person has such an ID
    Athlete filter;
    filter.ID = id;
    LumoDBList<Athlete> persons;
    // Looks the person up first; an ID that matches no person is removed trivially, without the
    // checks below.
    if (!getAthletes(persons, &filter, 0, 0))
        return false;
    if (persons.isEmpty())
        return true;

    // Every entry counts: riders of combined clubs and riders that start for
    // another club than their own are named too.
    QVariantList binds;
    // Searches the rider columns for the ID, whatever club the entry belongs to.
    const QString riders = anyColumn(starterRiders(), id, binds);
    int entries = 0;
    if (!count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2;").arg(QLatin1String(starterTable), riders), binds,
               entries))
        return false;
    if (entries > 0) {
        m_lastErrorText = tr("Der Sportler ist noch in Wertungsbögen enthalten!");
        return false;
    }
    LumoDBList<ACTeamData> teams;
    // Teams are checked in memory through contains(), which covers every person a team names.
    if (!getTeams(teams))
        return false;
    for (const ACTeamData &team : qAsConst(teams)) {
        if (team.contains(id)) {
            m_lastErrorText = tr("Der Sportler ist noch in Teams enthalten!");
            return false;
        }
    }
    return AddressDB::removeSportler(id);
}

bool MeldeListeDB::deleteAllAthletes()
{
    int entries = 0;
    int teams = 0;
    // Both counts must succeed. Any entry or any team left blocks the removal of all persons,
    // whoever they name.
    if (!count(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(starterTable)), {}, entries) ||
        !count(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(teamTable)), {}, teams))
        return false;
    if (entries > 0) {
        m_lastErrorText = tr("Der Sportler ist noch in Wertungsbögen enthalten!");
        return false;
    }
    if (teams > 0) {
        m_lastErrorText = tr("Der Sportler ist noch in Teams enthalten!");
        return false;
    }
    return AddressDB::deleteAllAthletes();
}

void MeldeListeDB::entriesNaming(int personId, QList<int> &entries, QList<int> &teams)
{
    entries.clear();
    teams.clear();
    // Each table is paired with the columns in which it names persons.
    const QList<QPair<const char *, const QStringList *>> tables{{starterTable, &starterRiders()},
                                                                 {teamTable, &teamPersons()}};
    for (const auto &t : tables) {
        QVariantList binds;
        const QString where = anyColumn(*t.second, personId, binds);
        LumoDBResult result;
        // If one table's query fails, that table is skipped and its list stays empty, without an
        // error.
        if (!query(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID;").arg(QLatin1String(t.first), where), binds,
                   result))
            continue;
        // A pointer comparison, which holds because the pair stores starterTable's own address.
        QList<int> &ids = t.first == starterTable ? entries : teams;
        for (const QStringList &row : qAsConst(result.rows))
            ids << textToInt(row.value(0));
    }
}

int MeldeListeDB::joinSportler(int id1, int id2)
{
    // Which entries and teams name the person the join removes, before the
    // join moves them to the kept one.
    QList<int> entries, teams;
    // Only a join of two distinct nonzero IDs is looked at; removedByJoin() picks the ID that
    // goes.
    if (id1 != id2 && id1 != 0 && id2 != 0)
        entriesNaming(removedByJoin(id1, id2), entries, teams);
    const int kept = AddressDB::joinSportler(id1, id2);
    // The collected entries and teams are announced only when the base join sets joined.
    if (joined) {
        for (int id : qAsConst(entries))
            emit signalStarterChanged(id);
        for (int id : qAsConst(teams))
            emit signalTeamChanged(id);
    }
    // Returns the ID that the address database kept.
    return kept;
}
