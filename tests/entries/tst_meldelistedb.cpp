/*
 * Tests MeldeListeDB on real files in a temporary directory and checks each result by reading the
 * file back through the sqlite helpers, never through the class itself. filledFile creates a file
 * holding the fixture's clubs and persons; guardFile adds two teams and five entries, on which the
 * removal guards and the join of two persons operate. initTestCase replaces the message box
 * handler with one that shows nothing, and cleanupTestCase puts the earlier handler back. Signals
 * are counted with QSignalSpy, and error texts are read from lastError after each failing call.
 * init resets the name format before every test, because sheet names depend on it.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "DebugCapture.h"
#include "FixedText.h"
#include "LumoProps.h"
#include "LumoTools.h"
#include "MeldeListeDB.h"
#include "meldefixture.h"

#include <cstring>
#include <functional>

// The entry-list file as the suite writes it: set-up, upgrade and locking,
// the two entry tables, entry rows exactly as stored, the write hooks, the
// delete guards with their texts, the join of two persons, the sheet names
// built from the address tables, the team rows and the conversion of the
// old team table. Every check reads the file back with the sqlite3 tool.

namespace {

// The exact statement the file must hold for starter, compared against sqlite_master after
// storedCreate. A change to any column's name, order or type therefore fails newFileIsSetUp.
const char starterCreate[] =
    "CREATE TABLE starter ( ID INTEGER PRIMARY KEY,Verein INTEGER,WbName VARCHAR(32),s0 INTEGER,s1 INTEGER,s2 "
    "INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Prufsumme INTEGER,PbDatum INTEGER,PbOrt VARCHAR(32),m_w CHAR,Diszi "
    "CHAR,AK CHAR,Bestleistung INTEGER,aufgestellt INTEGER,u0 CHAR(8),u1 CHAR(8),u2 CHAR(8),u3 CHAR(8),u4 CHAR(8),u5 "
    "CHAR(8),u6 CHAR(8),u7 CHAR(8),u8 CHAR(8),u9 CHAR(8),u10 CHAR(8),u11 CHAR(8),u12 CHAR(8),u13 CHAR(8),u14 "
    "CHAR(8),u15 CHAR(8),u16 CHAR(8),u17 CHAR(8),u18 CHAR(8),u19 CHAR(8),u20 CHAR(8),u21 CHAR(8),u22 CHAR(8),u23 "
    "CHAR(8),u24 CHAR(8),u25 CHAR(8),u26 CHAR(8),u27 CHAR(8),u28 CHAR(8),u29 CHAR(8),teamID INTEGER ) ;";
const char teamsCreate[] =
    "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 "
    "INTEGER,Diszi CHAR,Name VARCHAR(32),UCIName  VARCHAR(4),BestDatum INTEGER,BestOrt VARCHAR(32),Best "
    "INTEGER,m_w CHAR,ak CHAR,r1 INTEGER,r2 INTEGER,Email VARCHAR(32) ) ;";

// Builds the 17 fixed columns, then u0 to u29, then teamID: 17 + 30 + 1 = 48, the count
// newFileIsSetUp also checks.
QStringList starterColumns()
{
    QStringList c{"ID",        "Verein",  "WbName", "s0",  "s1",    "s2", "s3",           "s4",         "s5",
                  "Prufsumme", "PbDatum", "PbOrt",  "m_w", "Diszi", "AK", "Bestleistung", "aufgestellt"};
    for (int i = 0; i < 30; ++i)
        c << QStringLiteral("u%1").arg(i);
    return c << "teamID";
}

// The 18 columns of Teams in file order; the rows in teamRows and bindValues follow the same
// order.
const QStringList teamColumns = {"ID",      "s0",        "s1",      "s2",   "s3",  "s4", "s5", "Diszi", "Name",
                                 "UCIName", "BestDatum", "BestOrt", "Best", "m_w", "ak", "r1", "r2",    "Email"};

// Reported for IDs of 0 or below, and, as removalRefusals shows, also when the file refuses a
// delete.
const QString indexText = QStringLiteral("Der angegebene Index ist ungültig (<=0).");
const QString typeText = QStringLiteral("Dies ist keine Datenbank vom erforderlichen Typ!");

// A row of "starter" as sqlite3 prints it: the values, 28 empty codes after
// the given ones, and the team ID.
QString starterRow(const QStringList &head, const QStringList &codes, int teamId)
{
    // The row is padded to 47 cells so that teamID always lands in the 48th, however many codes
    // were given. For example, 17 values and 2 codes make 19 cells, then 28 empty ones, then the
    // team ID.
    QStringList cells = head + codes;
    while (cells.size() < 47)
        cells << QString();
    return (cells << QString::number(teamId)).join(QLatin1Char('|'));
}

// A date as the integer the file stores, produced by dateToTime.
QString t(const QDate &d) { return QString::number(dateToTime(d)); }

// Riders go in through addMembers and substitutes one at a time through setReserve, so a team can
// hold more of either than a row can store, and the size checks get something to refuse.
ACTeamData team(int diszi, const QList<int> &riders, const QList<int> &substitutes, const QString &name)
{
    ACTeamData tm;
    tm.Diszi = diszi;
    tm.addMembers(riders);
    for (int id : substitutes)
        tm.setReserve(id);
    tm.setName(name);
    return tm;
}

// Every delete on the table fails from now on.
bool refuseDeletes(LumoDB &db, const char *table)
{
    // Creates a trigger named keep_ followed by the table name, which aborts every delete on that
    // table. The result of exec is returned, so a removal lambda never runs its removal when the
    // trigger could not be created.
    return db.exec(QStringLiteral("CREATE TRIGGER keep_%1 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'kept'); END;")
                       .arg(QLatin1String(table)));
}

} // namespace

using Removal = std::function<bool(MeldeListeDB &)>;
// Lets the removal lambdas travel as a test data column; initTestCase also registers the type at
// run time.
Q_DECLARE_METATYPE(Removal)

class tst_meldelistedb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The handler that was active before the suite, restored in cleanupTestCase.
    MessageBoxHandler m_previous;
    // Each newPath call increments this, giving m1.ldb, m2.ldb and so on, so no two tests share a
    // file.
    int m_fileNo = 0;

    QString newPath() { return m_dir.filePath(QStringLiteral("m%1.ldb").arg(++m_fileNo)); }

    // A new entry-list file with the clubs and persons of the fixture.
    QString filledFile()
    {
        // On failure this only warns and still returns the path, so the test that follows fails on
        // its own checks rather than here.
        const QString path = newPath();
        MeldeListeDB db;
        if (!db.open(path) || !melde::fill(db))
            qWarning("fixture failed: %s", qPrintable(db.lastError()));
        return path;
    }

    // The file of the guard tests: entries 1 (club 1: Anna), 2 (combined:
    // Carl and Emil), 3 (club 1, Anna with Dora of club 2), 4 (club 3, team
    // 1: the four Freis), 5 (no club: Ida); team 1 (the Freis, substitute
    // Ida), team 2 (Carl and Dora, no entries).
    QString guardFile()
    {
        // Returns an empty string as soon as any step fails, and removalRefusals checks for that
        // before it uses the file.
        const QString path = filledFile();
        MeldeListeDB db;
        if (!db.open(path))
            return QString();
        ACTeamData t1 = team(4, {5, 6, 7, 8}, {9}, "Frei 1");
        ACTeamData t2 = team(2, {3, 4}, {}, "Weber/Albers");
        QList<ACCompetitorData> entries = {melde::entry(1, 1, {1}), melde::entry(-1, 2, {3, 5}),
                                           melde::entry(1, 2, {1, 4}), melde::entry(3, 4, {5, 6, 7, 8}),
                                           melde::entry(0, 1, {9})};
        // The teams must receive IDs 1 and 2, because the entry below is bound to team 1 by that
        // number.
        if (db.insertTeam(t1) != 1 || db.insertTeam(t2) != 2)
            return QString();
        // Set before the insert, so the entry's teamID column holds 1 from the start.
        entries[3].team.ID = 1;
        for (ACCompetitorData &e : entries) {
            if (db.insertStarter(e) < 1)
                return QString();
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<Removal>();
        // The replacement ignores both the text and the icon, so no test shows a message box.
        m_previous = setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
    }
    void cleanupTestCase() { setMessageBoxHandler(m_previous); }
    void init() { LumoProps::setNameFormat(0); }

    // --- set-up, upgrade, locking ---------------------------------------------

    void newFileIsSetUp()
    {
        // The block closes the connection before the sqlite tool reads the file.
        const QString path = newPath();
        {
            MeldeListeDB db;
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            QVERIFY(!db.isWriteProtected());
        }
        // The Descriptor value is what marks an entry list: the results case of
        // foreignFilesAreLocked changes it, and the file is then refused.
        QCOMPARE(sqlite::value(path, "SELECT magic FROM Descriptor;"), QStringLiteral("640111"));
        QCOMPARE(sqlite::tables(path),
                 (QStringList{"Descriptor", "Teams", "namen", "sportler", "starter", "vereine", "wettkampf"}));
        QCOMPARE(sqlite::columns(path, "starter"), starterColumns());
        QCOMPARE(sqlite::columns(path, "starter").size(), 48);
        QCOMPARE(sqlite::columns(path, "Teams"), teamColumns);
        QCOMPARE(sqlite::value(path, "SELECT sql FROM sqlite_master WHERE name='starter';"),
                 storedCreate(starterCreate));
        QCOMPARE(sqlite::value(path, "SELECT sql FROM sqlite_master WHERE name='Teams';"), storedCreate(teamsCreate));

        // Opened again it is accepted as it is.
        const QByteArray before = sqlite::fileHash(path);
        MeldeListeDB again;
        QVERIFY(again.open(path));
        again.close();
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void foreignFilesAreLocked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("address file") << "address";
        QTest::newRow("results file") << "results";
        QTest::newRow("tables without Descriptor") << "bare";
    }
    // Each kind of file fails to open with the type error while its hash stays the same, so the
    // check happens before any set-up or upgrade could write.
    void foreignFilesAreLocked()
    {
        QFETCH(QString, kind);
        const QString path = newPath();
        if (kind == "address") {
            AddressDB a;
            QVERIFY(a.open(path));
        } else if (kind == "results") {
            MeldeListeDB m;
            QVERIFY(m.open(path));
            m.close();
            // A real entry list whose Descriptor value is changed afterwards, so nothing but that
            // value differs from an accepted file.
            sqlite::run(path, "UPDATE Descriptor SET magic = 640112;");
        } else {
            sqlite::run(path, "CREATE TABLE starter (ID INTEGER PRIMARY KEY, WbName TEXT);");
        }
        const QByteArray before = sqlite::fileHash(path);
        MeldeListeDB db;
        QVERIFY(!db.open(path));
        QCOMPARE(db.lastError(), typeText);
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void olderTablesAreUpgraded_data()
    {
        QTest::addColumn<QString>("teamsTable");
        QTest::newRow("old team table") << "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 "
                                           "INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Diszi CHAR,Name VARCHAR(32),"
                                           "UCIName  VARCHAR(4),BestDatum INTEGER,BestOrt VARCHAR(32),Best INTEGER);"
                                           "INSERT INTO Teams VALUES (1, 11, 12, 13, 14, 0, 0, '4', 'Alt', '', 0, "
                                           "'', 0);";
        QTest::newRow("no team table") << "";
    }
    // Dropping teamID, u29 and u28 leaves 45 columns; open must add the three back in that order.
    // An existing old Teams table gains its new columns, read back as zero or empty, and a missing
    // one is created.
    void olderTablesAreUpgraded()
    {
        QFETCH(QString, teamsTable);
        const QString path = filledFile();
        // Before u28, u29 and the teams: the last three columns dropped.
        sqlite::run(path, "DROP TABLE Teams; INSERT INTO starter (ID, Verein, WbName, s0, Diszi) VALUES (1, 1, "
                          "'Alt', 1, '1'); ALTER TABLE starter DROP COLUMN teamID; ALTER TABLE starter DROP COLUMN "
                          "u29; ALTER TABLE starter DROP COLUMN u28;" +
                              teamsTable);
        QCOMPARE(sqlite::columns(path, "starter").size(), 45);
        {
            MeldeListeDB db;
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            if (!teamsTable.isEmpty()) {
                LumoDBList<ACTeamData> teams;
                QVERIFY(db.getTeams(teams));
                QCOMPARE(teams.size(), 1);
                QCOMPARE(teams.first().members, (QList<int>{11, 12, 13, 14}));
                QCOMPARE(teams.first().gender, 0);
                QCOMPARE(teams.first().ak, 0);
                QVERIFY(teams.first().reserves.isEmpty());
                QVERIFY(teams.first().Email.isEmpty());
            }
            // The row stored in the old layout is read back through the upgraded table, with team
            // ID 0.
            ACCompetitorData e;
            QVERIFY(db.getACCompetitor(e, 1));
            QCOMPARE(e.name(), QStringLiteral("Alt"));
            QCOMPARE(e.teamId(), 0);
        }
        QCOMPARE(sqlite::columns(path, "starter"), starterColumns());
        QCOMPARE(sqlite::columns(path, "Teams"), teamColumns);
    }

    // Each column is added in turn, and the first failure ends the upgrade and the open.
    void failedColumnStopsTheUpgrade()
    {
        const QString path = filledFile();
        // u29 exists but u28 does not: adding u29 fails, teamID is not tried.
        sqlite::run(path, "ALTER TABLE starter DROP COLUMN teamID; ALTER TABLE starter DROP COLUMN u28;");
        MeldeListeDB db;
        QVERIFY(!db.open(path));
        // u28 was appended after the u29 that was still there, so it is now the last column. The
        // columns added before the failure stay, and teamID never comes.
        QVERIFY(!sqlite::columns(path, "starter").contains("teamID"));
        QCOMPARE(sqlite::columns(path, "starter").last(), QStringLiteral("u28"));
    }

    // --- entries --------------------------------------------------------------------

    void entryRowsAsWritten()
    {
        // Writes one entry through ACCompetitorData and one through the raw Starter_t record, and
        // compares each stored row cell by cell.
        const QString path = filledFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &MeldeListeDB::signalStarterChanged);

        ACCompetitorData e = melde::entry(1, 1, {1}, 2, 5, "Anna Kerber");
        e.setFigure(0, "1001a");
        e.setFigure(1, "1002b");
        e.setGiven(1234);
        e.team.BestDatum = QDate(2023, 5, 6);
        e.setBestOrt("Köln");
        e.team.Best = 11111;
        e.ID = 17; // an insert never writes the ID it is given
        // The insert returns the new row ID and writes it back into the entry.
        QCOMPARE(db.insertStarter(e), 1);
        QCOMPARE(e.ID, 1);
        // The checksum is stored as a signed 32-bit value, so the expected text is built from the
        // same cast.
        const QString checksum = QString::number(qint32(e.figureList().pruefsumme()));
        // Gender 2 is stored as w, the given value 1234 goes to aufgestellt, the best result to
        // Bestleistung, and the team ID is 0 because no team is set.
        QCOMPARE(sqlite::run(path, "SELECT * FROM starter WHERE ID = 1;"),
                 QStringList{starterRow({"1", "1", "Anna Kerber", "1", "0", "0", "0", "0", "0", checksum,
                                         t(QDate(2023, 5, 6)), "Köln", "w", "1", "5", "11111", "1234"},
                                        {"1001a", "1002b"}, 0)});

        // The same entry as a record of a team and a combined club: texts
        // SQL-safe, the stored checksum as given, the team's best result
        // written into its row, and the record read back.
        ACTeamData pair = team(2, {3, 4}, {}, "Paar");
        QCOMPARE(db.insertTeam(pair), 1);
        Starter_t r;
        // Zeroing the whole record leaves every unset number at 0 and every fixed text empty.
        std::memset(&r, 0, sizeof r);
        r.Verein = -1;
        // The text is stored with double quotes turned into single ones and the semicolon into a
        // comma, and the ampersand of the place below becomes a plus sign.
        putFixedText(r.WbName, "SG: \"Nord\"; Süd");
        r.s[0] = 3;
        r.s[1] = 4;
        r.PbDatum = qint32(dateToTime(QDate(2022, 1, 2)));
        putFixedText(r.PbOrt, "Bonn & Beuel");
        r.gender = 1;
        r.Diszi = 2;
        r.AK = 6;
        r.Bestleistung = 999;
        r.aufgestellt = 5000;
        putFixedText(r.u[0], "2001a");
        r.teamID = 1;
        // The start number is set only so the read-back can show that the file does not keep it.
        r.Startnummer = 44;
        QCOMPARE(db.insertStarter(r), 2);
        QCOMPARE(sqlite::run(path, "SELECT * FROM starter WHERE ID = 2;"),
                 QStringList{starterRow({"2", "-1", "SG: 'Nord', Süd", "3", "4", "0", "0", "0", "0", "0",
                                         t(QDate(2022, 1, 2)), "Bonn + Beuel", "m", "2", "6", "999", "5000"},
                                        {"2001a"}, 1)});
        // Team 1's best fields take the entry's date, place and best result.
        QCOMPARE(sqlite::run(path, "SELECT BestDatum, BestOrt, Best FROM Teams WHERE ID = 1;"),
                 QStringList{t(QDate(2022, 1, 2)) + "|Bonn + Beuel|999"});
        QCOMPARE(r.ID, 2);
        QCOMPARE(fixedText(r.WbName), QStringLiteral("SG: 'Nord', Süd"));
        QCOMPARE(r.Startnummer, 0); // read back: the file knows no start numbers

        // Each insert emits exactly one signal, carrying the new row ID.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(1).at(0).toInt(), 2);

        // The sheet name is bound as it stands.
        QVERIFY(db.setWbName(1, "A\"; DROP TABLE starter; --"));
        QCOMPARE(sqlite::value(path, "SELECT WbName FROM starter WHERE ID = 1;"),
                 QStringLiteral("A\"; DROP TABLE starter; --"));
        QCOMPARE(changed.size(), 2);
    }

    // Both hooks are connected directly, so the lambdas run inside the database call and their
    // edits to the record and to accept reach the write.
    void hooksChangeAndRefuse()
    {
        const QString path = filledFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &MeldeListeDB::signalStarterChanged);
        bool refuse = false;
        int starterHooks = 0;
        int competitorHooks = 0;
        connect(
            &db, &MeldeListeDB::starterHook, this,
            [&](Starter_t &r, bool &accept) {
                ++starterHooks;
                // accept arrives as true, so a hook that leaves it alone lets the write go ahead.
                QVERIFY(accept);
                r.aufgestellt = 4321;
                accept = !refuse;
            },
            Qt::DirectConnection);
        connect(
            &db, &MeldeListeDB::competitorHook, this,
            [&](ACCompetitorData &e, bool &accept) {
                ++competitorHooks;
                QVERIFY(accept);
                e.setName("Vom Haken");
                accept = !refuse;
            },
            Qt::DirectConnection);

        ACCompetitorData e = melde::entry(1, 1, {1});
        QCOMPARE(db.insertStarter(e), 1);
        QCOMPARE(sqlite::value(path, "SELECT WbName FROM starter WHERE ID = 1;"), QStringLiteral("Vom Haken"));
        Starter_t r = melde::entry(1, 1, {2}).toStarter_t();
        QCOMPARE(db.insertStarter(r), 2);
        QCOMPARE(sqlite::value(path, "SELECT aufgestellt FROM starter WHERE ID = 2;"), QStringLiteral("4321"));
        r.aufgestellt = 1;
        QVERIFY(db.updateStarter(r));
        // The update also passes through the hook, which sets 4321 again over the record's 1.
        QCOMPARE(sqlite::value(path, "SELECT aufgestellt FROM starter WHERE ID = 2;"), QStringLiteral("4321"));
        QCOMPARE(changed.size(), 3);

        // Refused: nothing written, no signal, the operation's name and the
        // reason as the error.
        refuse = true;
        const QByteArray before = sqlite::fileHash(path);
        ACCompetitorData f = melde::entry(1, 1, {1});
        QCOMPARE(db.insertStarter(f), -1);
        QCOMPARE(db.lastError(), QStringLiteral("insertStarter(): refused by user"));
        Starter_t s = melde::entry(1, 1, {2}).toStarter_t();
        QCOMPARE(db.insertStarter(s), -1);
        QCOMPARE(db.lastError(), QStringLiteral("insertStarter(): refused by user"));
        QVERIFY(!db.updateStarter(r));
        QCOMPARE(db.lastError(), QStringLiteral("updateStarter (): refused by user"));
        e.setGiven(77);
        QVERIFY(!db.updateStarter(e));
        QCOMPARE(db.lastError(), QStringLiteral("updateStarter (): refused by user"));
        QCOMPARE(sqlite::fileHash(path), before);
        QCOMPARE(changed.size(), 3);
        // The four starter-hook calls come from the raw-record insert and update and from the
        // refused insert and update. The three competitor calls come from the three
        // ACCompetitorData operations, which do not fire the starter hook; otherwise the count
        // would be higher.
        QCOMPARE(starterHooks, 4);
        QCOMPARE(competitorHooks, 3);

        // A record without ID is refused before any hook.
        r.ID = 0;
        QVERIFY(!db.updateStarter(r));
        QCOMPARE(db.lastError(), QStringLiteral("updateStarter (): ") + indexText);
        QCOMPARE(starterHooks, 4);
    }

    // Covers updating an entry by ID, refusing an entry that is unstored or too large, and
    // removing an entry by ID.
    void updateAndRemoveEntries()
    {
        const QString path = filledFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        ACCompetitorData e = melde::entry(1, 1, {1});
        QCOMPARE(db.insertStarter(e), 1);
        QSignalSpy changed(&db, &MeldeListeDB::signalStarterChanged);
        QSignalSpy removed(&db, &MeldeListeDB::signalStarterRemoved);

        e.setGiven(2500);
        QVERIFY(db.updateACCompetitor(e));
        QCOMPARE(sqlite::value(path, "SELECT aufgestellt FROM starter WHERE ID = 1;"), QStringLiteral("2500"));
        ACCompetitorData fresh = melde::entry(1, 1, {2});
        // An entry that was never inserted has no ID and gets the index error, prefixed with the
        // operation's name.
        QVERIFY(!db.updateACCompetitor(fresh));
        QCOMPARE(db.lastError(), QStringLiteral("updateACCompetitor(): ") + indexText);
        // More riders than a row holds are refused with the reason.
        for (int i = 0; i < 7; ++i)
            e.team.members << 100 + i;
        QVERIFY(!db.updateACCompetitor(e));
        QVERIFY2(db.lastError().startsWith(QStringLiteral("updateACCompetitor(): Die Meldung hat 8 Sportler")),
                 qPrintable(db.lastError()));
        // Only the successful update emitted a change signal.
        QCOMPARE(changed.size(), 1);

        // removeStarter reports the index error without the operation prefix used by the update
        // calls.
        QVERIFY(!db.removeStarter(0));
        QCOMPARE(db.lastError(), indexText);
        QVERIFY(db.removeStarter(1));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM starter;"), QStringLiteral("0"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toInt(), 1);
    }

    // --- guards and joins ------------------------------------------------------------

    void removalRefusals_data()
    {
        QTest::addColumn<Removal>("removal");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("check"); // a count that the removal leaves at 1 or makes 0

        QTest::newRow("club with entries") << Removal([](MeldeListeDB &db) { return db.removeVerein(1); }) << false
                                           << "Dem Verein sind noch Wertungsbogen zugeordnet!"
                                           << "SELECT COUNT(*) FROM vereine WHERE ID = 1;";
        QTest::newRow("club with persons only") << Removal([](MeldeListeDB &db) { return db.removeVerein(2); }) << false
                                                << "Dem Verein sind noch Sportler zugeordnet!"
                                                << "SELECT COUNT(*) FROM vereine WHERE ID = 2;";
        // Club 4 appears in no entry of its own, and combined entries do not hold it, so the
        // delete goes through.
        QTest::newRow("club beside combined entries")
            << Removal([](MeldeListeDB &db) { return db.removeVerein(4); }) << true << ""
            << "SELECT COUNT(*) FROM vereine WHERE ID = 4;";
        QTest::newRow("rider of a combined entry") << Removal([](MeldeListeDB &db) { return db.removeSportler(5); })
                                                   << false << "Der Sportler ist noch in Wertungsbögen enthalten!"
                                                   << "SELECT COUNT(*) FROM sportler WHERE ID = 5;";
        QTest::newRow("rider in another club's entry") << Removal([](MeldeListeDB &db) { return db.removeSportler(4); })
                                                       << false << "Der Sportler ist noch in Wertungsbögen enthalten!"
                                                       << "SELECT COUNT(*) FROM sportler WHERE ID = 4;";
        QTest::newRow("substitute of a team") << Removal([](MeldeListeDB &db) {
            // Ida's own entry goes first; the team still holds her.
            return db.removeStarter(5) && db.removeSportler(9);
        }) << false << "Der Sportler ist noch in Teams enthalten!"
                                              << "SELECT COUNT(*) FROM sportler WHERE ID = 9;";
        // Deleting all persons is refused as a whole while any entry still names one, so person 2,
        // who is in nothing, also stays.
        QTest::newRow("all persons, entries left") << Removal([](MeldeListeDB &db) { return db.deleteAllAthletes(); })
                                                   << false << "Der Sportler ist noch in Wertungsbögen enthalten!"
                                                   << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
        QTest::newRow("all persons, teams left") << Removal([](MeldeListeDB &db) {
            // With every entry removed first, the teams are what still hold persons, and the
            // refusal changes its reason.
            return db.exec(QStringLiteral("DELETE FROM starter;")) && db.deleteAllAthletes();
        }) << false << "Der Sportler ist noch in Teams enthalten!"
                                                 << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
        QTest::newRow("person in nothing")
            << Removal([](MeldeListeDB &db) { return db.removeSportler(2); }) << true << ""
            << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
        QTest::newRow("team with entries")
            << Removal([](MeldeListeDB &db) { return db.removeTeam(1); }) << false
            << "Das Team kann nicht gelöscht werden, weil ihm noch Wertungsbogen zugeordnet sind!"
            << "SELECT COUNT(*) FROM Teams WHERE ID = 1;";
        QTest::newRow("team without entries")
            << Removal([](MeldeListeDB &db) { return db.removeTeam(2); }) << true << ""
            << "SELECT COUNT(*) FROM Teams WHERE ID = 2;";
        QTest::newRow("team 0") << Removal([](MeldeListeDB &db) { return db.removeTeam(0); }) << false
                                << QString(indexText) << "SELECT COUNT(*) FROM Teams;";
        // Nothing holds the row, but the file refuses its delete.
        QTest::newRow("team whose delete fails")
            << Removal([](MeldeListeDB &db) { return refuseDeletes(db, "Teams") && db.removeTeam(2); }) << false
            << QString(indexText) << "SELECT COUNT(*) FROM Teams WHERE ID = 2;";
        QTest::newRow("person whose delete fails")
            << Removal([](MeldeListeDB &db) { return refuseDeletes(db, "sportler") && db.removeSportler(2); }) << false
            << QString(indexText) << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
    }
    void removalRefusals()
    {
        // Every row opens a fresh guardFile, so one row's removal never affects another.
        QFETCH(Removal, removal);
        QFETCH(bool, result);
        QFETCH(QString, error);
        QFETCH(QString, check);
        const QString path = guardFile();
        QVERIFY(!path.isEmpty());
        MeldeListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy teamRemoved(&db, &MeldeListeDB::signalTeamRemoved);
        QSignalSpy clubRemoved(&db, &AddressDB::signalVereinRemoved);
        QSignalSpy personRemoved(&db, &AddressDB::signalSportlerRemoved);
        QCOMPARE(removal(db), result);
        if (!result)
            QCOMPARE(db.lastError(), error);
        // A refused removal leaves one row for the WHERE queries, and both teams for the query
        // without WHERE; a removal that succeeds leaves 0.
        QCOMPARE(sqlite::value(path, check), QString(result ? "0" : QString(check.contains("WHERE") ? "1" : "2")));
        // Exactly one removed signal on success and none on a refusal. The entry removal in the
        // substitute row goes unseen, because its signal is not spied on.
        QCOMPARE(teamRemoved.size() + clubRemoved.size() + personRemoved.size(), result ? 1 : 0);
    }

    void guardThatCannotCheckRefuses_data()
    {
        QTest::addColumn<Removal>("removal");
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("check");
        QTest::newRow("club") << Removal([](MeldeListeDB &db) { return db.removeVerein(4); }) << "starter"
                              << "SELECT COUNT(*) FROM vereine WHERE ID = 4;";
        QTest::newRow("person, entries") << Removal([](MeldeListeDB &db) { return db.removeSportler(2); }) << "starter"
                                         << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
        QTest::newRow("person, teams") << Removal([](MeldeListeDB &db) { return db.removeSportler(2); }) << "Teams"
                                       << "SELECT COUNT(*) FROM sportler WHERE ID = 2;";
        QTest::newRow("team") << Removal([](MeldeListeDB &db) { return db.removeTeam(2); }) << "starter"
                              << "SELECT COUNT(*) FROM Teams WHERE ID = 2;";
    }
    // The table is renamed by a separate sqlite process while the file is open. The guard's query
    // then fails, the removal is refused with the database's own message, and the row stays.
    void guardThatCannotCheckRefuses()
    {
        QFETCH(Removal, removal);
        QFETCH(QString, hide);
        QFETCH(QString, check);
        const QString path = guardFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        // The table the guard reads goes away behind the open file.
        sqlite::run(path, QStringLiteral("ALTER TABLE %1 RENAME TO hidden;").arg(hide));
        QVERIFY(!removal(db));
        QVERIFY2(db.lastError().contains("no such table"), qPrintable(db.lastError()));
        QCOMPARE(sqlite::value(path, check), QStringLiteral("1"));
    }

    // The first ID is merged into the second, and the surviving ID is returned.
    void joinRewritesEntriesAndTeams()
    {
        const QString path = guardFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy entries(&db, &MeldeListeDB::signalStarterChanged);
        QSignalSpy teams(&db, &MeldeListeDB::signalTeamChanged);
        QSignalSpy persons(&db, &AddressDB::signalSportlerRemoved);

        DebugLines debug;
        QCOMPARE(db.joinSportler(9, 3), 3);
        QVERIFY2(debug.lines.contains("doing joinSportler removing ID=9"), qPrintable(debug.lines.join('\n')));
        QVERIFY2(debug.lines.contains("Sportler 9 + 3 joined to ID=3"), qPrintable(debug.lines.join('\n')));
        // Entry 2 already named person 3 and stays as it was; in entry 5, person 9 in s0 becomes
        // 3.
        QCOMPARE(sqlite::run(path, "SELECT ID, s0, s1 FROM starter WHERE ID IN (2, 5) ORDER BY ID;"),
                 (QStringList{"2|3|5", "5|3|0"}));
        // Team 1's substitute slot r1 now holds person 3 in place of 9.
        QCOMPARE(sqlite::value(path, "SELECT r1 FROM Teams WHERE ID = 1;"), QStringLiteral("3"));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM sportler WHERE ID = 9;"), QStringLiteral("0"));
        // The entry and the team that named Ida; Carl's own entry and team
        // did not change.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().first().toInt(), 5);
        QCOMPARE(teams.size(), 1);
        QCOMPARE(teams.first().first().toInt(), 1);
        QCOMPARE(persons.size(), 1);
        QCOMPARE(persons.first().first().toInt(), 9);

        // Joining a person with itself changes nothing.
        const QByteArray before = sqlite::fileHash(path);
        // Joining a person with itself returns that ID and writes nothing: the hash and the three
        // signal counts are unchanged.
        QCOMPARE(db.joinSportler(3, 3), 3);
        QCOMPARE(sqlite::fileHash(path), before);
        QCOMPARE(entries.size() + teams.size() + persons.size(), 3);
    }

    // --- sheet names ------------------------------------------------------------------

    void sheetNames_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("club");
        QTest::addColumn<QList<int>>("riders");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("name");
        QTest::newRow("single") << 1 << 1 << QList<int>{1} << 0 << "x"
                                << "Anna Kerber";
        QTest::newRow("single, surname first") << 1 << 1 << QList<int>{1} << 1 << "x"
                                               << "Kerber, Anna";
        QTest::newRow("pair of a family") << 2 << 1 << QList<int>{1, 2} << 0 << "x"
                                          << "Anna + Bert Kerber";
        QTest::newRow("pair of a family, surname first") << 2 << 1 << QList<int>{1, 2} << 1 << "x"
                                                         << "Kerber, Anna + Bert";
        QTest::newRow("pair") << 2 << 2 << QList<int>{3, 4} << 0 << "x"
                              << "Albers / Weber";
        QTest::newRow("pair with a missing rider") << 2 << 2 << QList<int>{3, 77} << 0 << "old"
                                                   << "old";
        QTest::newRow("team of a club") << 4 << 3 << QList<int>{5, 6, 7, 8} << 0 << ""
                                        << "RV 1890 Nordtal";
        QTest::newRow("combined team") << 4 << -1 << QList<int>{1, 3, 2, 4} << 0 << ""
                                       << "SG: RV Nord/RV Süd";
        // A trailing number in the old name is carried over, as 2 or as the Roman II, but 25 is
        // dropped, and so is a number that comes before the club name is complete, as in RV 2.
        QTest::newRow("combined team keeps its number") << 4 << -1 << QList<int>{1, 3, 2, 4} << 0 << "RV Nord 2"
                                                        << "SG: RV Nord/RV Süd 2";
        QTest::newRow("Roman number") << 4 << 1 << QList<int>{1, 2} << 0 << "Erster Team II"
                                      << "RV Nord II";
        QTest::newRow("number 20 and above") << 4 << 1 << QList<int>{1, 2} << 0 << "Erster Team 25"
                                             << "RV Nord";
        QTest::newRow("number too early") << 4 << 1 << QList<int>{1, 2} << 0 << "RV 2"
                                          << "RV Nord";
        QTest::newRow("old name holds the club") << 4 << 1 << QList<int>{1, 2} << 0 << "rv nord 3"
                                                 << "rv nord 3";
    }
    void sheetNames()
    {
        QFETCH(int, diszi);
        QFETCH(int, club);
        QFETCH(QList<int>, riders);
        QFETCH(int, format);
        QFETCH(QString, old);
        QFETCH(QString, name);
        // The file is created once for all rows, because makeWbName only reads from it; each row
        // opens it afresh.
        static const QString path = filledFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        LumoProps::setNameFormat(format);
        Starter_t r;
        // Zeroing leaves the unused rider slots at 0.
        std::memset(&r, 0, sizeof r);
        r.Diszi = diszi;
        r.Verein = club;
        for (int i = 0; i < riders.size(); ++i)
            r.s[i] = riders.at(i);
        putFixedText(r.WbName, old);
        db.makeWbName(r);
        QCOMPARE(fixedText(r.WbName), name);
    }

    // --- team rows -------------------------------------------------------------------

    void teamRows()
    {
        const QString path = filledFile();
        MeldeListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &MeldeListeDB::signalTeamChanged);

        // A 4er team without ID, female, age class 3, one substitute, no UCI
        // name, no best result and no e-mail: every column of the row with
        // its empty or zero value.
        ACTeamData a = team(4, {11, 12, 13, 14}, {15}, "Team A 2");
        a.gender = 2;
        a.ak = 3;
        // The values follow teamColumns: a null ID for a new team, six rider slots, the
        // discipline, name, UCI name, best date, place and result, w for gender 2, the age class
        // as text, two substitute slots and the e-mail.
        QCOMPARE(a.bindValues(),
                 (QVariantList{QVariant(), 11, 12, 13, 14, 0, 0, 4, "Team A 2", "", 0, "", 0, "w", "3", 15, 0, ""}));
        // The SQL text does not contain the name, so the name reaches the file only as a bound
        // value.
        QVERIFY(!a.toSql().contains("Team A"));
        a.ID = 7; // an insert never writes the ID it is given
        QCOMPARE(db.insertTeam(a), 1);
        QCOMPARE(a.ID, 1);
        QCOMPARE(sqlite::run(path, "SELECT * FROM Teams;"),
                 QStringList{"1|11|12|13|14|0|0|4|Team A 2||0||0|w|3|15|0|"});
        // A negative ID names no team, also when the file holds just one.
        ACTeamData none = a;
        // Every lookup that fails clears the team it was given: ID 0 and no members.
        QVERIFY(!db.getTeam(none, -1));
        QCOMPARE(none.ID, 0);
        QVERIFY(none.members.isEmpty());

        ACTeamData b = team(6, {21, 22, 23, 24, 25, 26}, {27, 28}, "Name \"mit\" \\ & ;");
        b.UCIName = "ab;c";
        b.Email = "x&y@z";
        b.BestOrt = "Ort\"";
        b.BestDatum = QDate(2021, 3, 4);
        b.Best = 12345;
        QCOMPARE(db.insertTeam(b), 2);
        // The replacements are the same as for entries: the quote becomes ', the backslash /, the
        // ampersand +, and the semicolon a comma. Team b has no gender set, so its m_w column
        // holds ?.
        QCOMPARE(sqlite::run(path, "SELECT * FROM Teams WHERE ID = 2;"),
                 QStringList{"2|21|22|23|24|25|26|6|Name 'mit' / + ,|ab,c|" + t(QDate(2021, 3, 4)) +
                             "|Ort'|12345|?|0|27|28|x+y@z"});
        QCOMPARE(changed.size(), 2);

        // What a row cannot hold is refused, not cut.
        ACTeamData big = team(6, {21, 22, 23, 24, 25, 26, 29}, {}, "Sieben");
        QCOMPARE(db.insertTeam(big), -1);
        QCOMPARE(db.lastError(), QStringLiteral("insertTeam(): Das Team hat 7 Stammsportler, gespeichert werden "
                                                "höchstens 6."));
        b.reserves << 29;
        QVERIFY(!db.updateTeam(b));
        QCOMPARE(db.lastError(), QStringLiteral("updateTeam(): Das Team hat 3 Ersatzsportler, gespeichert werden "
                                                "höchstens 2."));
        ACTeamData loose = team(1, {1}, {}, "Ohne");
        QVERIFY(!db.updateTeam(loose));
        // The team keeps an error code of its own besides the database's text.
        QCOMPARE(loose.lastError, 9);
        QCOMPARE(db.lastError(), QStringLiteral("updateTeam(): ") + indexText);
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM Teams;"), QStringLiteral("2"));
        QCOMPARE(changed.size(), 2);

        b.reserves.removeLast();
        b.ak = 7;
        QVERIFY(db.updateTeam(b));
        QCOMPARE(sqlite::value(path, "SELECT ak FROM Teams WHERE ID = 2;"), QStringLiteral("7"));
        QCOMPARE(changed.size(), 3);

        // Read back by filter: discipline and riders at their positions.
        ACTeamData c = team(4, {12, 30, 7, 31}, {}, "C");
        QCOMPARE(db.insertTeam(c), 3);
        LumoDBList<ACTeamData> list;
        ACTeamData filter;
        filter.Diszi = 4;
        filter.members = {12, 0, 7};
        QVERIFY(db.getTeams(list, &filter));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().ID, 3);
        QVERIFY(db.getTeams(list, 0));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0), a);
        QCOMPARE(list.at(1).ak, 7);
        QCOMPARE(list.at(1).reserves, (QList<int>{27, 28}));
        // Only team b has discipline 6, and one row comes back.
        QVERIFY(db.getTeams(list, 6));
        QCOMPARE(list.size(), 1);

        ACTeamData got = c;
        QVERIFY(!db.getTeam(got, 0));
        QCOMPARE(got.ID, 0);
        QVERIFY(got.members.isEmpty());
        got = c;
        QVERIFY(!db.getTeam(got, -3));
        QVERIFY(got.members.isEmpty());
        QVERIFY(db.getTeam(got, 1));
        QCOMPARE(got.Name, QStringLiteral("Team A 2"));
        QCOMPARE(got.reserves, QList<int>{15});

        // ID 0 deletes nothing; deleteAllTeams then empties the table.
        QVERIFY(!db.deleteTeam(0));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM Teams;"), QStringLiteral("3"));
        QVERIFY(db.deleteAllTeams());
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM Teams;"), QStringLiteral("0"));
    }

    // --- the old team table ----------------------------------------------------------

    void oldTeamTableIsConverted()
    {
        const QString path = filledFile();
        {
            MeldeListeDB db;
            QVERIFY(db.open(path));
            QList<ACCompetitorData> entries = {melde::entry(3, 4, {5, 6, 7, 8}), melde::entry(3, 4, {8, 7, 6, 5}),
                                               melde::entry(1, 1, {1}), melde::entry(1, 1, {2})};
            for (ACCompetitorData &e : entries)
                QVERIFY(db.insertStarter(e) > 0);
        }
        // A file from before the teams.
        sqlite::run(path, "DROP TABLE Teams; ALTER TABLE starter DROP COLUMN teamID; CREATE TABLE mannschaft (s0, "
                          "s1, s2, s3, s4, s5, Diszi, Name, s6); INSERT INTO mannschaft VALUES (5, 6, 7, 8, 0, 0, "
                          "'4', 'Frei  Team', 0); INSERT INTO mannschaft VALUES (1, 0, 0, 0, 0, 0, '1', 'Anna', 0);");

        MeldeListeDB db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        QSignalSpy teams(&db, &MeldeListeDB::signalTeamChanged);
        QSignalSpy entries(&db, &MeldeListeDB::signalStarterChanged);
        melde::MessageBoxes boxes;
        QVERIFY(db.convertMannschaft2Team());
        QCOMPARE(boxes.texts, QStringList()); // nothing to tell
        QCOMPARE(sqlite::run(path, "SELECT ID, s0, s1, s2, s3, Diszi, Name FROM Teams ORDER BY ID;"),
                 (QStringList{"1|5|6|7|8|4|Frei Team", "2|1|0|0|0|1|Anna"}));
        QCOMPARE(sqlite::run(path, "SELECT ID, teamID FROM starter ORDER BY ID;"),
                 (QStringList{"1|1", "2|1", "3|2", "4|"}));
        QVERIFY(!sqlite::tables(path).contains("mannschaft"));
        QCOMPARE(teams.size(), 2);
        // Three entries changed, one for each entry now bound to a team.
        QCOMPARE(entries.size(), 3);
        // Nothing left to convert.
        QVERIFY(db.convertMannschaft2Team());
        QCOMPARE(teams.size(), 2);
    }

    void failedConversionChangesNothing()
    {
        // Here the columns after Name hold extra riders, and zeros among them count for nothing.
        const QString path = filledFile();
        {
            MeldeListeDB db;
            QVERIFY(db.open(path));
            ACCompetitorData e = melde::entry(1, 1, {1});
            QVERIFY(db.insertStarter(e) > 0);
        }
        // The second team has nine riders: three more than a row holds as
        // riders and one more than it holds as substitutes.
        sqlite::run(path, "DROP TABLE Teams; CREATE TABLE mannschaft (s0, s1, s2, s3, s4, s5, Diszi, Name, a, b, c); "
                          "INSERT INTO mannschaft VALUES (1, 0, 0, 0, 0, 0, '1', 'Anna', 0, 0, 0); INSERT INTO "
                          "mannschaft VALUES (11, 12, 13, 14, 15, 16, '6', 'Neun', 17, 18, 19);");
        MeldeListeDB db;
        QVERIFY(db.open(path));
        // The hash is taken after open, because open itself writes when it creates the missing
        // Teams table.
        const QByteArray before = sqlite::fileHash(path);
        QSignalSpy teams(&db, &MeldeListeDB::signalTeamChanged);
        QSignalSpy entries(&db, &MeldeListeDB::signalStarterChanged);
        melde::MessageBoxes boxes;
        QVERIFY(!db.convertMannschaft2Team());
        QVERIFY2(db.lastError().contains("Ersatzsportler"), qPrintable(db.lastError()));
        QCOMPARE(sqlite::fileHash(path), before);
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM mannschaft;"), QStringLiteral("2"));
        QCOMPARE(teams.size(), 0);
        // The first team's entry was announced, and announced again when the
        // change was rolled back.
        QCOMPARE(entries.size(), 2);
        // The user learns that the old table stays, and which team is why.
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        QVERIFY2(boxes.texts.first().contains("bleibt unverändert") &&
                     boxes.texts.first().contains("Neun: Das Team hat 3 Ersatzsportler"),
                 qPrintable(boxes.texts.first()));

        // Two extra riders fit as substitutes, and the user is told who.
        sqlite::run(path, "UPDATE mannschaft SET a = 5, b = 6, c = 0 WHERE Name = 'Neun';");
        boxes.texts.clear();
        boxes.icons.clear();
        QVERIFY2(db.convertMannschaft2Team(), qPrintable(db.lastError()));
        QCOMPARE(sqlite::value(path, "SELECT s0, s5, r1, r2 FROM Teams WHERE Name = 'Neun';"),
                 QStringLiteral("11|16|5|6"));
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
        QVERIFY2(boxes.texts.first().endsWith("Ersatzsportler:\nNeun: Emil Frei, Fritz Frei"),
                 qPrintable(boxes.texts.first()));
    }
};

QTEST_GUILESS_MAIN(tst_meldelistedb)
#include "tst_meldelistedb.moc"
