/*
 * Checks the change operations of AddressDB against a new SQLite address file built by fixture()
 * for every test. Each case applies a change through an Operation or a direct call, catches the
 * emitted signals with SignalLog and reads the rows back through the sqlite helpers on a separate
 * connection. Read-only opens, extra tables, a trigger or a renamed table make guards, joins and
 * bulk deletes fail at a chosen step, so the cost of a failure can be checked. A message box
 * handler that discards every text stays installed for the whole run, and the previous handler is
 * restored at the end.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "AddressDB.h"
#include "DebugCapture.h"
#include "LumoTools.h"
#include "addressfixture.h"

#include <functional>

// Changes to an address file: the signal after every successful change and
// none after a failure, the delete guards with their texts, the join of two
// persons and the emptying of tables, each checked in the file itself.

namespace {

// Names of the change signals to watch. SignalLog creates its spies in this order, and seen()
// labels spy i with entry i. The two lists stay aligned only while each name matches exactly one
// signal of the class.
const char *const signalNames[] = {"signalNameChanged",      "signalVereinChanged",    "signalSportlerChanged",
                                   "signalNameRemoved",      "signalVereinRemoved",    "signalSportlerRemoved",
                                   "signalWettkampfChanged", "signalWettkampfRemoved", "signalNameIconChanged",
                                   "signalNameIconRemoved"};

// Watches every change signal of one database.
class SignalLog {
public:
    // Attaches one QSignalSpy per listed signal. The scan starts at methodOffset(), so it finds
    // only signals declared by the most derived class of db. The outer loop runs over the names,
    // which fixes the spy order to the order of signalNames.
    explicit SignalLog(AddressDB *db)
    {
        const QMetaObject *mo = db->metaObject();
        for (const char *name : signalNames) {
            for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
                const QMetaMethod m = mo->method(i);
                if (m.methodType() == QMetaMethod::Signal && m.name() == name)
                    m_spies.append(new QSignalSpy(db, m));
            }
        }
    }
    // Deletes the spies the constructor created.
    ~SignalLog() { qDeleteAll(m_spies); }

    // "signalName(id)" for every emission, in the order of the signal list.
    QStringList seen() const
    {
        // Emissions are grouped by signal, not by time. In removalGuards the person removal
        // happens first, yet it is listed after the two club removals, because
        // signalSportlerRemoved comes later in signalNames.
        QStringList out;
        for (int i = 0; i < m_spies.size(); ++i) {
            for (const QList<QVariant> &args : *m_spies.at(i)) {
                const QVariant v = args.value(0);
                // Name icon signals carry a NameIcon, and its ID is taken. Every other first
                // argument is read as an int, so a signal without arguments would show 0.
                const int id = v.userType() == qMetaTypeId<NameIcon>() ? v.value<NameIcon>().ID : v.toInt();
                out << QStringLiteral("%1(%2)").arg(QLatin1String(signalNames[i])).arg(id);
            }
        }
        return out;
    }

private:
    // One spy per found signal, kept in signalNames order.
    QList<QSignalSpy *> m_spies;
};

// Builds a person with the role letters "A" in the given club; callers insert or update it
// themselves.
Athlete person(int club, const QString &first, const QString &last)
{
    Athlete a;
    a.Verein = club;
    a.setVorname(first);
    a.setNachname(last);
    a.setAttributes("A");
    return a;
}

// An operation on the database: true on success; id receives the ID its
// signal must carry.
using Operation = std::function<bool(AddressDB &, int &)>;

// The removal of row 1 through one of the database's remove operations.
Operation removingRowOne(bool (AddressDB::*remove)(int))
{
    // The row is fixed at 1, the first row of every fixture table. id is set before the call, so
    // the expected signal ID is known even when the removal fails.
    return [remove](AddressDB &db, int &id) {
        id = 1;
        return (db.*remove)(1);
    };
}

} // namespace

// Lets QTest hold Operation values in data columns, which addColumn<Operation> and QFETCH need.
Q_DECLARE_METATYPE(Operation)

class tst_addresschanges : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The handler that was active before initTestCase; cleanupTestCase puts it back.
    MessageBoxHandler m_previous;
    // Counter behind the file names, so each fixture() call writes a new file c1.ldb, c2.ldb, and
    // so on, and no test sees another test's rows.
    int m_fileNo = 0;

    // An address file with club 1 (no persons), club 2 with person 1,
    // competition 1, name 1 and the nations table.
    QString fixture()
    {
        const QString path = m_dir.filePath(QStringLiteral("c%1.ldb").arg(++m_fileNo));
        AddressDB db;
        // Any failed step returns an empty path, and every caller rejects that with
        // QVERIFY(!path.isEmpty()).
        if (!db.open(path))
            return QString();
        Club free;
        free.setName("RV Frei");
        Club used;
        used.setName("RV Nord");
        Athlete a = person(2, "Anna", "Maier");
        Competition c;
        c.Name = "Pokal";
        NameEntry n("Alpha", 0);
        Nations nations;
        // Each insert must return the ID the tests hard-code (club 1 without persons, club 2,
        // person 1 in club 2, competition 1, name 1). This holds only because the file is new. The
        // nations table is where the NameIcon rows look up GER.
        if (free.insert(&db) != 1 || used.insert(&db) != 2 || a.insert(&db) != 1 || c.insert(&db) != 1 ||
            db.insertName(n) != 1 || !nations.ensureTable(&db))
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // NameIcon travels through signals and is read back from a QVariant in seen(), which needs
        // the type registered.
        qRegisterMetaType<NameIcon>();
        // Swallows every message box text so that a failing library call cannot block the run; the
        // old handler is kept for cleanupTestCase.
        m_previous = setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
    }
    void cleanupTestCase() { setMessageBoxHandler(m_previous); }

    void signalAfterSuccessOnly_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("table");
        // What the last error holds when the file is read-only: the
        // protection, or the fixed text of an operation that gives its own.
        QTest::addColumn<QString>("reason");
        // Expected parts of lastError for the read-only pass. Rows pick indexText where the
        // operation reports that text instead of the protection text. updateNameIcon has a fixed
        // message of its own.
        const QString protectedText = LumoDB::errorText(2);
        const QString indexText = LumoDB::errorText(9);

        QTest::newRow("insertSportler") << Operation([](AddressDB &db, int &id) {
            Athlete a = person(2, "Bert", "Kern");
            id = db.insertSportler(a);
            // Success needs a positive ID that the insert has also written back into a.
            return id > 0 && a.ID == id;
        }) << "signalSportlerChanged"
                                        << "sportler" << protectedText;
        QTest::newRow("updateAthlete") << Operation([](AddressDB &db, int &id) {
            Athlete a;
            id = 1;
            // The comma operator sets the new place only after getAthlete has filled a from row 1,
            // and before updateAthlete runs.
            return db.getAthlete(a, 1) && (a.setOrt("Neustadt"), db.updateAthlete(a));
        }) << "signalSportlerChanged"
                                       << "sportler" << protectedText;
        QTest::newRow("removeSportler") << removingRowOne(&AddressDB::removeSportler) << "signalSportlerRemoved"
                                        << "sportler" << indexText;
        QTest::newRow("insertVerein") << Operation([](AddressDB &db, int &id) {
            Club c;
            c.setName("RV Süd");
            id = db.insertVerein(c);
            return id > 0;
        }) << "signalVereinChanged"
                                      << "vereine" << protectedText;
        QTest::newRow("updateVerein") << Operation([](AddressDB &db, int &id) {
            Club c;
            id = 2;
            return db.getClub(c, 2, true) && (c.Verband = "Baden", db.updateVerein(c));
        }) << "signalVereinChanged"
                                      << "vereine" << protectedText;
        // Club 1 is the fixture club without persons, so the person guard does not stop this
        // removal.
        QTest::newRow("removeVerein") << removingRowOne(&AddressDB::removeVerein) << "signalVereinRemoved"
                                      << "vereine" << protectedText;
        QTest::newRow("insertCompetition") << Operation([](AddressDB &db, int &id) {
            Competition c;
            c.Name = "Cup";
            id = db.insertCompetition(c);
            return id > 0;
        }) << "signalWettkampfChanged"
                                           << "wettkampf" << protectedText;
        QTest::newRow("updateCompetition") << Operation([](AddressDB &db, int &id) {
            Competition c;
            id = 1;
            return db.getCompetition(c, 1) && (c.Ort = "Halle", db.updateCompetition(c));
        }) << "signalWettkampfChanged"
                                           << "wettkampf" << protectedText;
        QTest::newRow("removeWettkampf") << removingRowOne(&AddressDB::removeWettkampf) << "signalWettkampfRemoved"
                                         << "wettkampf" << indexText;
        QTest::newRow("insertName") << Operation([](AddressDB &db, int &id) {
            NameEntry n("Beta", 0);
            id = db.insertName(n);
            return id > 0;
        }) << "signalNameChanged"
                                    << "namen" << protectedText;
        QTest::newRow("updateName") << Operation([](AddressDB &db, int &id) {
            NameEntry n("Gamma", 1);
            id = 1;
            // ID 1 selects the fixture's name row, and Gamma replaces Alpha in it.
            return db.updateName(n);
        }) << "signalNameChanged"
                                    << "namen" << protectedText;
        QTest::newRow("removeName") << removingRowOne(&AddressDB::removeName) << "signalNameRemoved"
                                    << "namen" << protectedText;
        QTest::newRow("insertNameIcon") << Operation([](AddressDB &db, int &id) {
            Nations n;
            n.setName("XYZ");
            id = db.insertNameIcon(n);
            return id > 0;
        }) << "signalNameIconChanged"
                                        << "Nations" << protectedText;
        QTest::newRow("updateNameIcon") << Operation([](AddressDB &db, int &id) {
            // If the nations table has no GER entry, id stays non-positive and the row fails
            // instead of updating nothing.
            Nations n = Nations().getByName(&db, "GER");
            id = n.ID;
            n.setLongName("Deutschland");
            return id > 0 && db.updateNameIcon(n);
        }) << "signalNameIconChanged"
                                        << "Nations" << QStringLiteral("updateNameIcon(): failed");
        QTest::newRow("removeNameIcon") << Operation([](AddressDB &db, int &id) {
            Nations n = Nations().getByName(&db, "GER");
            id = n.ID;
            // A successful removal also clears the passed object's ID to 0.
            return id > 0 && db.removeNameIcon(n) && n.ID == 0;
        }) << "signalNameIconRemoved"
                                        << "Nations" << indexText;
    }
    void signalAfterSuccessOnly()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, signal);
        QFETCH(QString, table);
        QFETCH(QString, reason);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        // Dump of the whole table. It shows that a failed operation changed nothing and that a
        // successful one changed something.
        const QString dump = QStringLiteral("SELECT * FROM %1;").arg(table);

        // On a file opened read-only the change fails: no signal, no change.
        const QStringList rowsBefore = sqlite::run(path, dump);
        {
            AddressDB db;
            // The second argument opens the file read-only. The enclosing scope closes this
            // connection before the dump is compared.
            QVERIFY(db.open(path, true));
            SignalLog log(&db);
            int id = 0;
            QVERIFY(!operation(db, id));
            QCOMPARE(log.seen(), QStringList());
            // QVERIFY2 prints the actual error text when the expected part is missing.
            QVERIFY2(db.lastError().contains(reason), qPrintable(db.lastError()));
        }
        QCOMPARE(sqlite::run(path, dump), rowsBefore);

        // Writable pass on the same file. It must yield exactly one signal carrying the ID the
        // operation reported, and the table dump must differ.
        AddressDB db;
        QVERIFY(db.open(path));
        SignalLog log(&db);
        int id = 0;
        QVERIFY2(operation(db, id), qPrintable(db.lastError()));
        QCOMPARE(log.seen(), QStringList{QStringLiteral("%1(%2)").arg(signal).arg(id)});
        QVERIFY(sqlite::run(path, dump) != rowsBefore);
    }

    void updateWithoutId_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("prefix");
        // Each row updates a record that was never inserted, so its ID is not positive and the
        // update must be refused before anything is written.
        QTest::newRow("name") << Operation([](AddressDB &db, int &) {
            NameEntry n("Beta", 0);
            return db.updateName(n);
        }) << "updateName(): ";
        QTest::newRow("club") << Operation([](AddressDB &db, int &) {
            Club c;
            return db.updateVerein(c);
        }) << "updateVerein(): ";
        QTest::newRow("person") << Operation([](AddressDB &db, int &) {
            Athlete a = person(2, "Bert", "Kern");
            return db.updateAthlete(a);
        }) << "updateAthlete(): ";
        QTest::newRow("competition") << Operation([](AddressDB &db, int &) {
            Competition c;
            c.Name = "Cup";
            return db.updateCompetition(c);
        }) << "updateCompetition(): ";
    }
    void updateWithoutId()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, prefix);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        // Hash of the whole file, compared after the connection is closed, so any write fails the
        // test, not just a row change.
        const QByteArray before = sqlite::fileHash(path);
        {
            AddressDB db;
            QVERIFY(db.open(path));
            SignalLog log(&db);
            int id = 0;
            QVERIFY(!operation(db, id));
            // The exact message: the method name with "(): " in front of the index text.
            QCOMPARE(db.lastError(), prefix + QStringLiteral("Der angegebene Index ist ungültig (<=0)."));
            QCOMPARE(log.seen(), QStringList());
        }
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void removalGuards()
    {
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        AddressDB db;
        QVERIFY(db.open(path));
        SignalLog log(&db);

        // ID 0 is refused by every remove method with the same error text, and no signal follows.
        QVERIFY(!db.removeVerein(0));
        QCOMPARE(db.lastError(), LumoDB::errorText(9));
        QVERIFY(!db.removeSportler(0));
        QCOMPARE(db.lastError(), LumoDB::errorText(9));
        QVERIFY(!db.removeWettkampf(0));
        QCOMPARE(db.lastError(), LumoDB::errorText(9));

        // Club 2 still holds person 1. So both the single and the bulk club removal are refused
        // with the same text, and the bulk call does not remove club 1 on the way, as the ID list
        // below shows.
        QVERIFY(!db.removeVerein(2));
        QCOMPARE(db.lastError(), QStringLiteral("Dem Verein sind noch Sportler zugeordnet!"));
        QVERIFY(!db.removeAllVereine());
        QCOMPARE(db.lastError(), QStringLiteral("Dem Verein sind noch Sportler zugeordnet!"));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM vereine;"), (QStringList{"1", "2"}));
        QCOMPARE(log.seen(), QStringList());

        // Once the person is gone, both removals succeed. The bulk removal emits a single
        // signalVereinRemoved with ID 0 instead of one signal per club.
        QVERIFY(db.removeSportler(1));
        QVERIFY(db.removeVerein(2));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM vereine;"), QStringList{"1"});
        QVERIFY(db.removeAllVereine());
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM vereine;"), QStringLiteral("0"));
        QCOMPARE(log.seen(),
                 (QStringList{"signalVereinRemoved(2)", "signalVereinRemoved(0)", "signalSportlerRemoved(1)"}));
    }

    void guardThatCannotCheckRefuses()
    {
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        AddressDB db;
        QVERIFY(db.open(path));
        SignalLog log(&db);
        // The person table vanishes behind the database's back: the check
        // fails, so nothing may be deleted.
        QVERIFY(sqlite::run(path, "ALTER TABLE sportler RENAME TO weg;").isEmpty());
        // Club 1 has no persons, so only the failed check stops this removal. The bulk removal is
        // refused for the same reason.
        QVERIFY(!db.removeVerein(1));
        QVERIFY(!db.removeAllVereine());
        // The error names the table the check could not read.
        QVERIFY(db.lastError().contains("sportler"));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM vereine;"), (QStringList{"1", "2"}));
        QCOMPARE(log.seen(), QStringList());
    }

    void joinTrivial_data()
    {
        // kept is the ID joinSportler must return. It is the common ID when both are equal;
        // otherwise it is the non-zero one when the other is 0 (0 and 7 give 7, 1 and 0 give 1).
        QTest::addColumn<int>("id1");
        QTest::addColumn<int>("id2");
        QTest::addColumn<int>("kept");
        QTest::newRow("same") << 1 << 1 << 1;
        QTest::newRow("both 0") << 0 << 0 << 0;
        QTest::newRow("first 0") << 0 << 7 << 7;
        QTest::newRow("second 0") << 1 << 0 << 1;
    }
    void joinTrivial()
    {
        QFETCH(int, id1);
        QFETCH(int, id2);
        QFETCH(int, kept);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        const QByteArray before = sqlite::fileHash(path);
        {
            AddressDB db;
            QVERIFY(db.open(path));
            SignalLog log(&db);
            // joined is set beforehand to show that the call clears it even when there is nothing
            // to join.
            db.joined = true;
            QCOMPARE(db.joinSportler(id1, id2), kept);
            QVERIFY(!db.joined);
            QCOMPARE(log.seen(), QStringList());
        }
        // Nothing is written: the hash after close equals the one before.
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void joinMovesEveryReference_data()
    {
        // first is the ID passed first, and the partner is the other of 4 and 9. The last row uses
        // a Teams table without the r1 and r2 columns.
        QTest::addColumn<bool>("teamSubstitutes");
        QTest::addColumn<int>("first");
        QTest::newRow("larger ID first") << true << 9;
        QTest::newRow("smaller ID first") << true << 4;
        QTest::newRow("old team table without substitutes") << false << 9;
    }
    void joinMovesEveryReference()
    {
        QFETCH(bool, teamSubstitutes);
        QFETCH(int, first);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        // Persons 4, 9 and 12; entries and teams as the entry list keeps
        // them.
        const QString teams = teamSubstitutes ? "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 "
                                                "INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Diszi CHAR,r1 INTEGER,r2 "
                                                "INTEGER );"
                                                "INSERT INTO Teams VALUES (1, 12, 9, 0, 0, 0, 0, '4', 0, 9);"
                                              : "CREATE TABLE Teams ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 "
                                                "INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER,Diszi CHAR );"
                                                "INSERT INTO Teams VALUES (1, 12, 9, 0, 0, 0, 0, '4');";
        // Persons 4 and 9 share a name. The starter rows refer to 9 in s0, s3 and s5 across three
        // rows, next to references to 4 and 12.
        QVERIFY(sqlite::run(path, "DELETE FROM sportler;"
                                  "INSERT INTO sportler (Verein, ID, Vorname, Nachname, Attributes) VALUES "
                                  "(2, 4, 'Anna', 'Maier', 'A'), (2, 9, 'Anna', 'Maier', 'A'), (2, 12, 'Carl', "
                                  "'Abel', 'A');"
                                  "CREATE TABLE starter ( ID INTEGER PRIMARY KEY,Verein INTEGER,WbName "
                                  "VARCHAR(32),s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 INTEGER,s4 INTEGER,s5 INTEGER );"
                                  "INSERT INTO starter VALUES (1, 2, 'a', 9, 0, 0, 0, 0, 0), (2, 2, 'b', 4, 12, 0, "
                                  "9, 0, 0), (3, 2, 'c', 12, 0, 0, 0, 0, 9);" +
                                      teams)
                    .isEmpty());
        AddressDB db;
        QVERIFY(db.open(path));
        SignalLog log(&db);
        // Both argument orders keep the smaller ID, 4, and remove 9.
        QCOMPARE(db.joinSportler(first, first == 9 ? 4 : 9), 4);
        QVERIFY(db.joined);
        QCOMPARE(sqlite::run(path, "SELECT ID FROM sportler;"), (QStringList{"4", "12"}));
        // Every 9 becomes 4, even where 4 already sits in the same row: row 2 goes from 4|12|0|9
        // to 4|12|0|4.
        QCOMPARE(sqlite::run(path, "SELECT s0, s1, s2, s3, s4, s5 FROM starter;"),
                 (QStringList{"4|0|0|0|0|0", "4|12|0|4|0|0", "12|0|0|0|0|4"}));
        QCOMPARE(sqlite::value(path, "SELECT s0 || ' ' || s1 FROM Teams;"), QStringLiteral("12 4"));
        if (teamSubstitutes)
            QCOMPARE(sqlite::value(path, "SELECT r2 FROM Teams;"), QStringLiteral("4"));
        // The only signal is the removal of the person merged away.
        QCOMPARE(log.seen(), QStringList{"signalSportlerRemoved(9)"});
    }

    void failedJoinChangesNothing_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("kept");
        // A reference the join cannot move makes the COMMIT fail.
        QTest::newRow("commit refused") << "CREATE TABLE ref ( p INTEGER REFERENCES sportler(ID) DEFERRABLE "
                                           "INITIALLY DEFERRED ); INSERT INTO ref VALUES (9);"
                                        << 4;
        // A trigger aborts the DELETE of the person merged away.
        QTest::newRow("delete refused") << "CREATE TRIGGER keep BEFORE DELETE ON sportler BEGIN SELECT "
                                           "RAISE(ABORT, 'kept'); END;"
                                        << 4;
        // Person 3 does not exist, so there is nobody to keep.
        QTest::newRow("kept person missing") << "" << 3;
    }
    void failedJoinChangesNothing()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, kept);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        QVERIFY(sqlite::run(path, "DELETE FROM sportler;"
                                  "INSERT INTO sportler (Verein, ID, Vorname, Nachname) VALUES (2, 4, 'Anna', "
                                  "'Maier'), (2, 9, 'Anna', 'Maier');"
                                  "CREATE TABLE starter ( ID INTEGER PRIMARY KEY,s0 INTEGER,s1 INTEGER,s2 INTEGER,s3 "
                                  "INTEGER,s4 INTEGER,s5 INTEGER );"
                                  "INSERT INTO starter VALUES (1, 9, 0, 0, 0, 0, 0);" +
                                      obstacle)
                    .isEmpty());
        {
            AddressDB db;
            QVERIFY(db.open(path));
            // SQLite leaves foreign keys off unless each connection switches them on. Without
            // this, the deferred reference would never be checked.
            QVERIFY(db.exec("PRAGMA foreign_keys = ON;"));
            SignalLog log(&db);
            // Every failure returns -1, leaves joined false, sets an error and emits no signal.
            QCOMPARE(db.joinSportler(9, kept), -1);
            QVERIFY(!db.joined);
            QVERIFY(!db.lastError().isEmpty());
            QCOMPARE(log.seen(), QStringList());
            // No transaction is left open: the next change works.
            Competition c;
            c.Name = "Danach";
            QVERIFY2(db.insertCompetition(c) > 0, qPrintable(db.lastError()));
            QVERIFY(db.removeWettkampf(c.ID));
        }
        // Read after close: the rollback kept both persons and the starter reference to 9.
        QCOMPARE(sqlite::run(path, "SELECT ID FROM sportler;"), (QStringList{"4", "9"}));
        QCOMPARE(sqlite::value(path, "SELECT s0 FROM starter;"), QStringLiteral("9"));
    }

    void emptyingTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Operation>("operation");
        QTest::newRow("persons") << "sportler"
                                 << Operation([](AddressDB &db, int &) { return db.deleteAllAthletes(); });
        QTest::newRow("clubs") << "vereine" << Operation([](AddressDB &db, int &) { return db.deleteAllClubs(); });
        QTest::newRow("competitions") << "wettkampf"
                                      << Operation([](AddressDB &db, int &) { return db.deleteAllCompetitions(); });
    }
    void emptyingTables()
    {
        QFETCH(QString, table);
        QFETCH(Operation, operation);
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table);
        const QString rowsBefore = sqlite::value(path, count);
        // The fixture must have at least one row in the table, or emptying it would prove nothing.
        QVERIFY(rowsBefore.toInt() > 0);

        // A COMMIT that fails is a failure, and the rows come back.
        QVERIFY(sqlite::run(path, QStringLiteral("CREATE TABLE ref ( p INTEGER REFERENCES %1(ID) DEFERRABLE "
                                                 "INITIALLY DEFERRED ); INSERT INTO ref VALUES (1);")
                                      .arg(table))
                    .isEmpty());
        {
            AddressDB db;
            QVERIFY(db.open(path));
            // Foreign keys are switched on for this connection, so the deferred reference to row 1
            // fails the COMMIT.
            QVERIFY(db.exec("PRAGMA foreign_keys = ON;"));
            SignalLog log(&db);
            int id = 0;
            QVERIFY(!operation(db, id));
            // The message carries SQLite's foreign key error.
            QVERIFY(db.lastError().contains("FOREIGN KEY"));
            // Read on a separate connection, so only committed data counts.
            QCOMPARE(sqlite::value(path, count), rowsBefore);
            QVERIFY(sqlite::run(path, "DROP TABLE ref;").isEmpty());
            // With the reference gone, the same operation succeeds on the same connection. This
            // shows the failed attempt left no transaction open.
            QVERIFY(operation(db, id));
            // Bulk emptying emits none of the watched signals, unlike removeAllVereine.
            QCOMPARE(log.seen(), QStringList());
        }
        QCOMPARE(sqlite::value(path, count), QStringLiteral("0"));
        // Compacted: no free pages left behind.
        QCOMPARE(sqlite::value(path, "PRAGMA freelist_count;"), QStringLiteral("0"));
    }

    void logHoldsNoPersonalData()
    {
        const QString path = fixture();
        QVERIFY(!path.isEmpty());
        // Collects debug output for the rest of the test, across both database scopes.
        DebugLines debug;
        {
            AddressDB db;
            QVERIFY(db.open(path));
            Athlete a = person(2, "Annabella", "Geheimnis");
            a.setEmail("anna@geheim.example");
            a.setTel("0176-5550123");
            a.setStr("Verborgener Weg 7");
            QVERIFY(db.insertSportler(a) > 0);
            LumoDBList<Athlete> found;
            QVERIFY(db.getAthletes(found, &a, 0, 1));
            // The return values are not checked; the calls run so that whatever they write to the
            // debug output is captured.
            db.portablePerson(a.ID);
            db.portablePersonId(db.portablePerson(a.ID));

            Club mine;
            QVERIFY(db.getClub(mine, 2, true));
            Club theirs = mine;
            theirs.Kontakt.setName("Otto Geheimnis");
            theirs.Kontakt.setStr("Verborgener Weg 7");
            mine.Kontakt.setName("Otto Geheimnis");
            mine.Kontakt.setStr("Anderer Weg 1");
            theirs.Nummer = "0176-5550123";
            mine.Nummer = "1";
            QString report;
            // The merge report may hold the differing number; only the debug output must be free
            // of it.
            mine.merge(theirs, false, &report);
            QVERIFY(report.contains("0176-5550123"));
            QVERIFY(db.updateVerein(mine));
            // Joins the new person with fixture person 1, so the join also runs while output is
            // captured.
            QVERIFY(db.joinSportler(a.ID, 1) > 0);
        }
        {
            // A failing write logs its statement: placeholders, no values.
            AddressDB db;
            // Read-only, so the insert below fails with -1.
            QVERIFY(db.open(path, true));
            Athlete a = person(2, "Annabella", "Geheimnis");
            a.setEmail("anna@geheim.example");
            QCOMPARE(db.insertSportler(a), -1);
        }
        const QString log = debug.lines.join('\n');
        QVERIFY(!log.isEmpty());
        // Any of these texts in any captured line fails the test, and the failure names the text
        // that was found.
        for (const char *secret :
             {"Annabella", "Geheimnis", "anna@geheim.example", "0176-5550123", "Verborgener", "Anderer Weg"})
            QVERIFY2(!log.contains(QLatin1String(secret)), secret);
    }
};

QTEST_MAIN(tst_addresschanges)
#include "tst_addresschanges.moc"
