/*
 * Drives WertungListeDB against real files in a temporary directory. Each slot builds a file,
 * mostly through filledFile, calls the database, then reads the file back and compares layouts,
 * rows, dumps or byte hashes. The manual clock serves as the judgement clock, and store advances
 * it one second before each insert, so time stamps are known and ordered. Data-driven slots pass
 * database calls as Operation lambdas. Refusals are checked by comparing a dump taken before the
 * call with one taken after, together with spies on the removal and change signals.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "DebugCapture.h"
#include "FixedText.h"
#include "LumoTools.h"
#include "ManualClock.h"
#include "resultsfixture.h"

#include <cstring>
#include <functional>

// The results file as the suite writes it: set-up, locking and upgrade of
// the three judgement tables, judgement rows exactly as stored and read back,
// the readers, the deletions and placeholders, the guards with their German
// texts (a refusal changes nothing), the out-of-competition rows and the
// officials. Every check reads the file back with the sqlite3 tool.

namespace {

// These are the messages the database leaves in lastError. The checks compare them whole, so each
// refusal must report its own text.
const QString typeText = QStringLiteral("Dies ist keine Datenbank vom erforderlichen Typ!");
const QString indexText = QStringLiteral("Der angegebene Index ist ungültig (<=0).");
const QString starterDeleteText =
    QStringLiteral("Der Starter kann nicht gelöscht werden, weil Wertungen zugeordnet sind!");
const QString starterChangeText =
    QStringLiteral("Der Starter kann nicht geändert werden, weil Wertungen zugeordnet sind!");
const QString notFoundText = QStringLiteral("Nichts gelöscht: der Eintrag ist nicht vorhanden.");

// "name type" of every column of "wertung" in a file set up new: the
// points of the first five tactical groups have no declared type, every
// column an upgrade adds is INT.
QStringList wertungLayout(bool upgraded)
{
    QStringList c{"ID INTEGER",    "WbID INTEGER", "WettID INTEGER",      "Startnummer INTEGER",   "timeStamp INTEGER",
                  "State INT",     "Gericht INT",  "Ansager VARCHAR(32)", "Schreiber VARCHAR(32)", "Obmann VARCHAR(32)",
                  "AbzugSchw INT", "AbzugAusf INT"};
    // Thirty exercises with the letters X, W, S, O and P: 150 columns after the twelve fixed ones.
    for (int k = 1; k <= 30; ++k) {
        for (const char *letter : {"X", "W", "S", "O", "P"})
            c << QStringLiteral("%1%2 INT").arg(QLatin1String(letter)).arg(k);
    }
    // The A_ and E_ groups hold four letters each, without P.
    for (const char *slot : {"A_", "E_"}) {
        for (const char *letter : {"X", "W", "S", "O"})
            c << QStringLiteral("%1%2 INT").arg(QLatin1String(slot), QLatin1String(letter));
    }
    // Nine tactical slots of three columns each. In total 12 + 150 + 8 + 27 = 197, the count
    // newFileIsSetUp checks.
    for (int n = 1; n <= 9; ++n) {
        c << QStringLiteral("T%1_LFD INT").arg(n) << QStringLiteral("T%1_CNT INT").arg(n)
          << (n <= 5 && !upgraded ? QStringLiteral("T%1_PKT ").arg(n) : QStringLiteral("T%1_PKT INT").arg(n));
    }
    return c;
}

QStringList layoutOf(const QString &file, const QString &table = QStringLiteral("wertung"))
{
    return sqlite::run(file, QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('%1');").arg(table));
}

// A "wertung" table as the first versions wrote it: the exercise marks end
// at P28, no Anfang, Ende or tactical columns; extra is appended.
QString oldWertung(const QString &extra)
{
    // The first 12 + 5 × 28 = 152 columns, the count olderFileIsUpgraded checks before opening.
    QStringList c = wertungLayout(false).mid(0, 12 + 5 * 28);
    // zeiten and OOC are dropped as well, so opening must create them. The one row (ID 1, start
    // 101) has deductions 300 and 150 and marks X1 = 2 and P28 = 7.
    return QStringLiteral("DROP TABLE wertung; DROP TABLE zeiten; DROP TABLE OOC; CREATE TABLE wertung (%1%2);"
                          "INSERT INTO wertung (ID, WbID, WettID, Startnummer, timeStamp, State, Gericht, Ansager, "
                          "AbzugSchw, AbzugAusf, X1, P28) VALUES (1, 1, 1, 101, 1700000000, 4, 2, 'Alt', 300, 150, 2, "
                          "7);")
        .arg(c.join(QStringLiteral(", ")), extra);
}

// IDs in list order, so a comparison also checks the order in which the reader returns rows.
QList<int> idsOf(const ACJudgementList &list)
{
    QList<int> ids;
    for (const ACJudgementData &j : list)
        ids << j.ID;
    return ids;
}

} // namespace

using Operation = std::function<bool(WertungListeDB &)>;
// Registered so that test data tables can carry database calls as a column.
Q_DECLARE_METATYPE(Operation)

class tst_wertunglistedb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The handler in force before initTestCase; cleanupTestCase puts it back.
    MessageBoxHandler m_previous;
    // Installed as the judgement clock, so time stamps come from it and not from the wall clock.
    ManualClock m_clock;
    int m_fileNo = 0;

    // A fresh file per call (w1.ldb, w2.ldb and so on), so no slot sees another slot's rows.
    QString newPath() { return m_dir.filePath(QStringLiteral("w%1.ldb").arg(++m_fileNo)); }

    // A new results file with the clubs and persons of the entry-list
    // fixture, competitions 1 and 2 and the entries 1 Anna (club 1), 2 Carl
    // (club 2), 3 Anna with Dora (combined club), and team 1 (the Freis).
    QString filledFile()
    {
        const QString path = newPath();
        WertungListeDB db;
        ACTeamData team;
        team.Diszi = 4;
        // Team 1 holds persons 5 to 8, so those persons stay referenced even when no starter row
        // names them.
        team.addMembers({5, 6, 7, 8});
        team.setName("Frei 1");
        // A failing step only warns, and the slot's own checks then fail on the missing rows. The
        // returned IDs are checked so that slots can name starters 1 to 3 and competitions 1 and
        // 2.
        if (!db.open(path) || !melde::fill(db) || results::competition(db, "Erster") != 1 ||
            results::competition(db, "Zweiter") != 2 || results::starter(db, 1, 1, {1}, 2, 5, "Anna") != 1 ||
            results::starter(db, 2, 1, {3}, 1, 5, "Carl") != 2 ||
            results::starter(db, -1, 2, {1, 4}, 2, 5, "Kerber / Albers") != 3 || db.insertTeam(team) != 1)
            qWarning("fixture failed: %s", qPrintable(db.lastError()));
        return path;
    }

    // Inserts through the database, one clock second apart; the new ID.
    int store(WertungListeDB &db, ACJudgementData j)
    {
        // Advancing first gives every stored judgement a later second than the one before.
        // latestJudgementOfEachJury inserts one row directly so that it shares a second with the
        // previous one.
        m_clock.advance(1);
        return db.insertJudgement(j);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Message boxes go to an empty handler for the whole run; the previous handler is kept for
        // cleanupTestCase.
        m_previous = setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
        ACJudgementData::setClock(&m_clock);
    }
    void cleanupTestCase()
    {
        // The reverse of initTestCase: the clock pointer is cleared before the clock member goes
        // away.
        ACJudgementData::setClock(nullptr);
        setMessageBoxHandler(m_previous);
    }

    // --- set-up, locking, upgrade ---------------------------------------------------

    void newFileIsSetUp()
    {
        const QString path = newPath();
        {
            // The inner scope closes the database before the file is read from outside.
            WertungListeDB db;
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            QVERIFY(!db.isWriteProtected());
        }
        // The magic value marks a results file; entryListFileIsLocked finds a different value in
        // an entry list.
        QCOMPARE(sqlite::value(path, "SELECT magic FROM Descriptor;"), QStringLiteral("640112"));
        QCOMPARE(sqlite::tables(path), (QStringList{"Descriptor", "OOC", "Teams", "namen", "sportler", "starter",
                                                    "vereine", "wertung", "wettkampf", "zeiten"}));
        // A new file leaves T1_PKT to T5_PKT untyped, as wertungLayout(false) lists them.
        QCOMPARE(layoutOf(path), wertungLayout(false));
        QCOMPARE(layoutOf(path).size(), 197);
        QCOMPARE(sqlite::value(path, "SELECT sql FROM sqlite_master WHERE name='zeiten';"),
                 QStringLiteral("CREATE TABLE zeiten ( ID INTEGER ,total INTEGER,u1 INTEGER,u2 INTEGER,u3 INTEGER,u4 "
                                "INTEGER,u5 INTEGER,u6 INTEGER  )"));
        QCOMPARE(sqlite::value(path, "SELECT sql FROM sqlite_master WHERE name='OOC';"),
                 QStringLiteral("CREATE TABLE OOC ( competition INTEGER ,wb INTEGER )"));

        // Opened again it is accepted as it is.
        const QStringList before = results::dump(path);
        WertungListeDB again;
        QVERIFY(again.open(path));
        again.close();
        // The dump after the second open equals the one before, so opening a current file writes
        // nothing.
        QCOMPARE(results::dump(path), before);
    }

    void entryListFileIsLocked()
    {
        const QString path = newPath();
        {
            MeldeListeDB melde;
            QVERIFY(melde.open(path));
        }
        // A byte hash rather than a dump, so that even a rewrite with equal content would show.
        const QByteArray before = sqlite::fileHash(path);
        WertungListeDB db;
        // An entry-list file is refused, and closing after the refusal leaves both its bytes and
        // its magic alone.
        QVERIFY(!db.open(path));
        QCOMPARE(db.lastError(), typeText);
        db.close();
        QCOMPARE(sqlite::fileHash(path), before);
        QCOMPARE(sqlite::value(path, "SELECT magic FROM Descriptor;"), QStringLiteral("640111"));
    }

    void olderFileIsUpgraded()
    {
        const QString path = filledFile();
        // Turns the filled file's judgement table into the old 152-column form.
        QCOMPARE(sqlite::run(path, oldWertung(QString())), QStringList());
        QCOMPARE(layoutOf(path).size(), 152);
        // The upgrade's three debug lines, declared ahead so QTest treats them as expected.
        QTest::ignoreMessage(QtDebugMsg, "ALTE WertungsLISTE");
        QTest::ignoreMessage(QtDebugMsg, "add Anfang");
        QTest::ignoreMessage(QtDebugMsg, "add Ende");
        WertungListeDB db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        // After the upgrade every added column is typed INT, T1_PKT to T5_PKT included, unlike in
        // a new file.
        QCOMPARE(layoutOf(path), wertungLayout(true));
        QVERIFY(sqlite::tables(path).contains("zeiten"));
        QVERIFY(sqlite::tables(path).contains("OOC"));

        // The old row reads as it was; the new columns give nothing.
        ACJudgementData old;
        QVERIFY(db.getJudgement(old, 1));
        QCOMPARE(old.Startnummer, 101);
        QCOMPARE(old.Gericht, 2);
        QCOMPARE(old.Ansager, QStringLiteral("Alt"));
        // 300 + 150 from the old row.
        QCOMPARE(old.AbzugSchw + old.AbzugAusf, 450);
        QCOMPARE(int(old.marks[1].X), 2);
        QCOMPARE(int(old.marks[28].P), 7);
        // Exercise 29 and the A_ (index 0) and E_ (index 31) slots did not exist in the old table
        // and read empty.
        QVERIFY(old.marks[29].isEmpty() && old.marks[0].isEmpty() && old.marks[31].isEmpty());
        QCOMPARE(old.tacticalPoints(), 0);
    }

    void failedUpgradeChangesNothing()
    {
        // T6_CNT is already there: adding it fails after everything before
        // it was added, and the address part had a table to create.
        const QString path = filledFile();
        // The dropped namen table gives the address part something to create before the wertung
        // upgrade fails on T6_CNT.
        QCOMPARE(sqlite::run(path, oldWertung(QStringLiteral(", T6_CNT INT")) + QStringLiteral("DROP TABLE namen;")),
                 QStringList());
        const QStringList before = results::dump(path);
        {
            WertungListeDB db;
            // The failure is reported with the column that failed. The dump afterwards equals the
            // one before, so the earlier additions and the new namen table are all undone.
            QVERIFY(!db.open(path));
            QVERIFY2(db.lastError().contains("T6_CNT"), qPrintable(db.lastError()));
        }
        QCOMPARE(results::dump(path), before);
    }

    // A results file of the time before the teams: opening it converts the
    // old team table, or leaves it whole when a team fits no row; either way
    // the file opens and the user is told.
    void oldTeamTableOnOpening_data()
    {
        QTest::addColumn<QString>("beyondSix");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("tables");
        // There are three slots beyond the six riders. With two filled (persons 5 and 6, the
        // Freis) they become team 2 under an information box. With three filled the old table is
        // left in place under a warning.
        QTest::newRow("two more riders") << "5, 6, 0" << int(QMessageBox::Information)
                                         << "Ersatzsportler:\nNeun: Emil Frei, Fritz Frei"
                                         << QStringList{"1|0|0|Frei 1", "2|15|16|Neun"};
        QTest::newRow("three more riders") << "5, 6, 7" << int(QMessageBox::Warning)
                                           << "bleibt unverändert in der Datei.\nNeun: Das Team hat 3 Ersatzsportler"
                                           << QStringList{"1|0|0|Frei 1", "mannschaft"};
    }
    void oldTeamTableOnOpening()
    {
        QFETCH(QString, beyondSix);
        QFETCH(int, icon);
        QFETCH(QString, told);
        QFETCH(QStringList, tables);
        const QString path = filledFile();
        // The old table holds six riders in s0 to s5 and up to three more in a, b and c.
        QCOMPARE(sqlite::run(path, QStringLiteral("CREATE TABLE mannschaft (s0, s1, s2, s3, s4, s5, Diszi, Name, a, "
                                                  "b, c); INSERT INTO mannschaft VALUES (11, 12, 13, 14, 15, 16, "
                                                  "'6', 'Neun', %1);")
                                       .arg(beyondSix)),
                 QStringList());
        melde::MessageBoxes boxes;
        WertungListeDB db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        // Exactly one box, with the icon of the row.
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Icon(icon)});
        QVERIFY2(boxes.texts.first().contains(told), qPrintable(boxes.texts.first()));
        QStringList found = sqlite::run(path, "SELECT ID, s4, s5, Name FROM Teams ORDER BY ID;");
        // A kept old table is added to the result as "mannschaft", so one comparison covers both
        // outcomes.
        if (sqlite::tables(path).contains("mannschaft"))
            found << "mannschaft";
        QCOMPARE(found, tables);
    }

    void protectedFileKeepsItsColumns()
    {
        const QString path = filledFile();
        QCOMPARE(sqlite::run(path, oldWertung(QString())), QStringList());
        const QByteArray before = sqlite::fileHash(path);
        WertungListeDB db;
        // With write protection an old file opens without an upgrade, and the hash shows that no
        // byte changed.
        QVERIFY(db.open(path, true));
        QVERIFY(db.isWriteProtected());
        db.close();
        QCOMPARE(sqlite::fileHash(path), before);
    }

    void judgementTablesInAnyDatabase()
    {
        const QString path = newPath();
        LumoDB db;
        QVERIFY(db.open(path));
        // createTables works on any LumoDB and adds only wertung and zeiten, already in the
        // upgraded layout. A second call leaves the file as it was.
        QVERIFY(ACJudgementData::createTables(&db));
        QCOMPARE(layoutOf(path), wertungLayout(true));
        QCOMPARE(sqlite::tables(path), (QStringList{"wertung", "zeiten"}));
        const QStringList before = results::dump(path);
        QVERIFY(ACJudgementData::createTables(&db));
        QCOMPARE(results::dump(path), before);
    }

    // --- judgement rows -----------------------------------------------------------------

    void judgementRowIsStoredAndReadBack_data()
    {
        // Final (4) and aborted (2) judgements get a zeiten row; one in progress (1) gets none.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("times");
        QTest::newRow("final: with times") << 4 << "1|125|0|0|7|0|0|0";
        QTest::newRow("aborted: with times") << 2 << "1|125|0|0|7|0|0|0";
        QTest::newRow("in progress: none") << 1 << "";
    }
    void judgementRowIsStoredAndReadBack()
    {
        QFETCH(int, state);
        QFETCH(QString, times);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &WertungListeDB::signalWertungChanged);

        // As the SELECT below shows, this gives WbID 1, WettID 1, start 101, Gericht 2 and the
        // row's state, with 180 ending up as AbzugAusf.
        ACJudgementData j = results::judgement(1, 1, 101, 2, state, 0, 180);
        j.AbzugSchw = 420;
        // Quotes, ampersand, backslash and semicolon exercise the text cleaning: the row stores
        // "Ann 'A' + B" and "C/D, E".
        j.Ansager = QStringLiteral("Ann \"A\" & B");
        j.Schreiber = QStringLiteral("C\\D; E");
        j.Obmann = QStringLiteral("Obmann");
        MarkRecord &first = j.marks[1];
        first.X = 1, first.W = 2, first.S = 3, first.O = 4, first.P = 5;
        // marks[1] fills X1 to P1 and marks[30] fills X30. marks[0] goes to the A_ columns and
        // marks[31] to the E_ columns.
        j.marks[30].X = 9;
        j.marks[0].X = 1, j.marks[0].W = 2;
        j.marks[31].X = 3, j.marks[31].O = 4;
        // Tactical entries fill the T slots in exercise order. Exercise 3 (count 2, points 150)
        // goes to T1 and exercise 30 (1, 50) to T2, leaving T3 and the rest at 0.
        j.marks[3].count = 2, j.marks[3].points = 150;
        j.marks[30].count = 1, j.marks[30].points = 50;
        j.times.total = 125;
        j.times.u3 = 7;
        // The clock is read before the insert, and the time stamp column must equal it in seconds.
        const qint64 now = m_clock.nowMs() / 1000;
        // The first judgement in the file gets ID 1, which is written back into j, and one change
        // signal carries it.
        QCOMPARE(db.insertJudgement(j), 1);
        QCOMPARE(j.ID, 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 1);

        QCOMPARE(sqlite::value(path, "SELECT ID, WbID, WettID, Startnummer, timeStamp, State, Gericht, Ansager, "
                                     "Schreiber, Obmann, AbzugSchw, AbzugAusf, X1, W1, S1, O1, P1, X30, A_X, A_W, "
                                     "E_X, E_O, T1_LFD, T1_CNT, T1_PKT, T2_LFD, T2_CNT, T2_PKT, T3_LFD, T9_PKT FROM "
                                     "wertung;"),
                 QStringLiteral("1|1|1|101|%1|%2|2|Ann 'A' + B|C/D, E|Obmann|420|180|1|2|3|4|5|9|1|2|3|4|3|2|150|"
                                "30|1|50|0|0")
                     .arg(now)
                     .arg(state));
        QCOMPARE(sqlite::run(path, "SELECT * FROM zeiten;").join(QLatin1Char('\n')), times);

        ACJudgementData back;
        QVERIFY(db.getJudgement(back, 1));
        // The read-back equals the input with its texts cleaned. A row in progress has no times to
        // read.
        ACJudgementData expected = j;
        expected.Ansager = sqlSafe(j.Ansager);
        expected.Schreiber = sqlSafe(j.Schreiber);
        if (times.isEmpty())
            expected.times = Zeiten_t();
        QVERIFY(back == expected);

        // A rewrite keeps the time stamp and replaces the times row.
        back.times.total = 200;
        back.times.u1 = 1;
        // The clock moves on 60 s, yet the time stamp still equals the first one. The zeiten row
        // is replaced rather than added, and a row in progress still gets none.
        m_clock.advance(60);
        QVERIFY(db.updateJudgement(back));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(sqlite::value(path, "SELECT timeStamp FROM wertung;"), QString::number(now));
        QCOMPARE(sqlite::run(path, "SELECT * FROM zeiten;").join(QLatin1Char('\n')),
                 times.isEmpty() ? QString() : QStringLiteral("1|200|1|0|7|0|0|0"));
    }

    void readersSelectByFilter_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("wb");
        QTest::addColumn<int>("wett");
        QTest::addColumn<QList<int>>("expected");
        // Five judgements are stored with (WbID, WettID) pairs (12,3), (12,0), (13,3), (12,5) and
        // (14,0), IDs 1 to 5. WbID 0 means any starter, WettID -1 any competition and WettID 0
        // only rows without one. A non-zero ID picks that row whatever the other fields say.
        QTest::newRow("starter in any competition") << 0 << 12 << -1 << QList<int>{1, 2, 4};
        QTest::newRow("competition alone") << 0 << 0 << 3 << QList<int>{1, 3};
        QTest::newRow("starter without competition") << 0 << 12 << 0 << QList<int>{2};
        QTest::newRow("training of everybody") << 0 << 0 << 0 << QList<int>{2, 5};
        QTest::newRow("everything") << 0 << 0 << -1 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("ID alone") << 3 << 12 << 5 << QList<int>{3};
    }
    void readersSelectByFilter()
    {
        QFETCH(int, id);
        QFETCH(int, wb);
        QFETCH(int, wett);
        QFETCH(QList<int>, expected);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // The rows go in this order, so they get IDs 1 to 5; start number and state are the same
        // for all.
        const QList<QPair<int, int>> rows = {{12, 3}, {12, 0}, {13, 3}, {12, 5}, {14, 0}};
        for (const auto &r : rows)
            QVERIFY(store(db, results::judgement(r.first, r.second, 101, 1, 4, 9000)) > 0);

        ACJudgementList list;
        const JudgementFilter filter{id, wb, wett};
        QVERIFY(db.getJudgements(list, &filter));
        QCOMPARE(idsOf(list), expected);

        Wertung_t f;
        // Zeroed, so the record filter carries only the three fields the judgement filter has.
        std::memset(&f, 0, sizeof f);
        f.ID = id;
        f.WbID = wb;
        f.WettID = wett;
        WertungList records;
        QVERIFY(db.getWertungen(records, &f));
        // The record list owns its elements, and each one equals the judgement read at the same
        // position.
        QVERIFY(records.ownsElements);
        QCOMPARE(records.size(), expected.size());
        for (int i = 0; i < records.size(); ++i)
            QVERIFY(list.at(i) == *records.at(i));
    }

    void tacticalColumnsOutOfRange()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 1)), 1);
        // T1 names exercise 31 and T2 exercise 30. The reader skips the first with a debug line
        // and keeps the second, so tacticalPoints is 40, not 110.
        QCOMPARE(sqlite::run(path, "UPDATE wertung SET T1_LFD = 31, T1_CNT = 2, T1_PKT = 70, T2_LFD = 30, T2_CNT = 1, "
                                   "T2_PKT = 40;"),
                 QStringList());
        QTest::ignoreMessage(QtDebugMsg, "tactical out-of-range: 31 2 70 ");
        ACJudgementData j;
        QVERIFY(db.getJudgement(j, 1));
        QCOMPARE(int(j.marks[30].count), 1);
        QCOMPARE(int(j.marks[30].points), 40);
        QCOMPARE(j.tacticalPoints(), 40);
    }

    void latestJudgementOfEachJury()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        ACJudgementList list;
        int state = 0;
        // With no judgements yet the call succeeds with an empty list and state 7.
        QVERIFY(db.getLatestJudgements(list, 1, 1, &state));
        QVERIFY(list.isEmpty());
        QCOMPARE(state, 7);
        // Starter 0 is refused.
        QVERIFY(!db.getLatestJudgements(list, 0, 1, &state));

        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 1)), 1);
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 4)), 2); // newer
        // Gericht 3 gets IDs 3 and 4, both in the same second.
        QCOMPARE(store(db, results::judgement(1, 1, 101, 3, 3)), 3);
        ACJudgementData same = results::judgement(1, 1, 101, 3, 2);
        QCOMPARE(db.insertJudgement(same), 4);                       // the same second as 3
        QCOMPARE(store(db, results::judgement(1, 2, 101, 2, 4)), 5); // another competition
        // The result has one row per Gericht of starter 1 in competition 1. ID 2 is the newer row
        // of jury 1, ID 3 wins the tie of jury 3, and ID 5 belongs to competition 2. The state
        // reported is 3, from rows of states 4 and 3.
        QVERIFY(db.getLatestJudgements(list, 1, 1, &state));
        QCOMPARE(idsOf(list), (QList<int>{2, 3}));
        QCOMPARE(state, 3);
    }

    // --- deletions and placeholders -------------------------------------------------

    void removeOneJudgement_data()
    {
        QTest::addColumn<int>("wett");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("removed");
        // Final and aborted judgements of a competition are refused. The same final in training
        // (WettID 0) is removed, as are the placeholders of states 5 and 6.
        QTest::newRow("final of a competition: refused") << 1 << 4 << false;
        QTest::newRow("aborted of a competition: refused") << 1 << 2 << false;
        QTest::newRow("final of training") << 0 << 4 << true;
        QTest::newRow("medical certificate") << 1 << 5 << true;
        QTest::newRow("absent") << 1 << 6 << true;
    }
    void removeOneJudgement()
    {
        QFETCH(int, wett);
        QFETCH(int, state);
        QFETCH(bool, removed);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, wett, 101, 1, state, 9000)), 1);
        QCOMPARE(store(db, results::judgement(2, 1, 102, 1, 4, 9000)), 2);
        // A times row for judgement 1 is added by hand, so the removal must take it too.
        QCOMPARE(sqlite::run(path, "INSERT INTO zeiten VALUES (1, 5, 0, 0, 0, 0, 0, 0);"), QStringList());
        const QStringList before = results::dump(path);
        QSignalSpy gone(&db, &WertungListeDB::signalWertungRemoved);

        QCOMPARE(db.removeJudgement(1), removed);
        if (removed) {
            // Judgement 2 and its times row stay, and the signal carries ID 1.
            QCOMPARE(sqlite::run(path, "SELECT ID FROM wertung;"), QStringList{"2"});
            QCOMPARE(sqlite::run(path, "SELECT ID FROM zeiten;"), QStringList{"2"});
            QCOMPARE(gone.size(), 1);
            QCOMPARE(gone.first().first().toInt(), 1);
        } else {
            // A refusal leaves the dump as it was and sends nothing.
            QCOMPARE(results::dump(path), before);
            QCOMPARE(gone.size(), 0);
        }
        // An ID no judgement has deletes nothing and says so.
        QVERIFY(!db.removeJudgement(99));
        QCOMPARE(db.lastError(), notFoundText);
        QVERIFY(!db.removeJudgement(0));
    }

    void removeJudgementsOfStarters()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 4, 9000)), 1);
        QCOMPARE(store(db, results::judgement(1, 1, 101, 2, 4, 9000)), 2);
        QCOMPARE(store(db, results::judgement(2, 1, 102, 1, 4, 9000)), 3);
        // Flags for starter 1 in competitions 1 and 2, and for starter 2 in competition 1.
        QVERIFY(db.setOOC(1, 1) && db.setOOC(2, 1) && db.setOOC(1, 2));
        // All three final judgements got a times row on insert.
        QCOMPARE(sqlite::run(path, "SELECT ID FROM zeiten ORDER BY ID;"), (QStringList{"1", "2", "3"}));
        QSignalSpy gone(&db, &WertungListeDB::signalWertungRemoved);

        // Starter 1: its judgements with their times. Who runs out of
        // competition is no judgement: every flag stays.
        const QStringList flags{"1|1", "2|1", "1|2"};
        QVERIFY(db.removeStarterWertungen(1));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM wertung;"), QStringList{"3"});
        QCOMPARE(sqlite::run(path, "SELECT ID FROM zeiten;"), QStringList{"3"});
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC ORDER BY wb, competition;"), flags);
        QCOMPARE(gone.size(), 1);
        // One signal for the whole batch, carrying 0 rather than an ID.
        QCOMPARE(gone.first().first().toInt(), 0);

        QVERIFY(!db.removeStarterWertungen(1));
        QCOMPARE(db.lastError(), notFoundText);
        QCOMPARE(gone.size(), 1);

        // Starter 0 means every starter: all judgements and times go, while the flags still stay.
        QVERIFY(db.removeStarterWertungen(0));
        QCOMPARE(sqlite::value(path, "SELECT (SELECT COUNT(*) FROM wertung) + (SELECT COUNT(*) FROM zeiten);"),
                 QStringLiteral("0"));
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC ORDER BY wb, competition;"), flags);
    }

    // A starter out of competition with an absence placeholder whose entry
    // gets a new name: the rewrite clears the placeholder, the flag stays.
    void entryEditKeepsOutOfCompetition_data()
    {
        QTest::addColumn<Operation>("rename");
        QTest::newRow("record") << Operation([](WertungListeDB &db) {
            Starter_t s;
            if (!db.getStarterById(s, 1))
                return false;
            putFixedText(s.WbName, QStringLiteral("Anna Neu"));
            return db.updateStarter(s);
        });
        QTest::newRow("entry") << Operation([](WertungListeDB &db) {
            ACCompetitorData e;
            if (!db.getACCompetitor(e, 1))
                return false;
            e.setName(QStringLiteral("Anna Neu"));
            return db.updateACCompetitor(e);
        });
        QTest::newRow("entry through the hook") << Operation([](WertungListeDB &db) {
            ACCompetitorData e;
            if (!db.getACCompetitor(e, 1))
                return false;
            e.setName(QStringLiteral("Anna Neu"));
            return db.updateStarter(e);
        });
    }
    void entryEditKeepsOutOfCompetition()
    {
        QFETCH(Operation, rename);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // Flags in two competitions and an absence placeholder in competition 1 are set before the
        // rename.
        QVERIFY(db.setOOC(1, 1) && db.setOOC(2, 1));
        QVERIFY(db.setAbsence(1, 1, false));

        // Each lambda returns false if its read fails, so a failed read also fails this check.
        QVERIFY2(rename(db), qPrintable(db.lastError()));
        QCOMPARE(sqlite::value(path, "SELECT WbName FROM starter WHERE ID = 1;"), QStringLiteral("Anna Neu"));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM wertung;"), QStringLiteral("0"));
        QVERIFY(db.isOOC(1, 1));
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC ORDER BY competition;"),
                 (QStringList{"1|1", "2|1"}));
    }

    void placeholdersReplaceEachOther()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &WertungListeDB::signalStarterChanged);
        // Absence writes a placeholder with start number 0, state 6 and Gericht 1. Calling again
        // with true replaces it by one with state 5, still a single row.
        QVERIFY(db.setAbsence(1, 1, false));
        QCOMPARE(sqlite::run(path, "SELECT WbID, WettID, Startnummer, State, Gericht FROM wertung;"),
                 QStringList{"1|1|0|6|1"});
        QVERIFY(db.setAbsence(1, 1, true));
        QCOMPARE(sqlite::run(path, "SELECT WbID, WettID, Startnummer, State, Gericht FROM wertung;"),
                 QStringList{"1|1|0|5|1"});
        // Each placeholder write announces starter 1.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().toInt(), 1);

        // A real judgement: no placeholder any more, and none is removed.
        QVERIFY(store(db, results::judgement(1, 1, 101, 2, 4, 9000)) > 0);
        const QStringList before = results::dump(path);
        // Once a real judgement exists, setAbsence refuses and changes nothing. removeAbsence
        // still succeeds and leaves that judgement, with state 4.
        QVERIFY(!db.setAbsence(1, 1, false));
        QCOMPARE(results::dump(path), before);
        QVERIFY(db.removeAbsence(1, 1));
        QCOMPARE(sqlite::run(path, "SELECT State FROM wertung;"), QStringList{"4"});
        // Starter 0 is refused by both.
        QVERIFY(!db.setAbsence(0, 1, true));
        QVERIFY(!db.removeAbsence(0, 1));
        QCOMPARE(sqlite::run(path, "SELECT State FROM wertung;"), QStringList{"4"});
    }

    // --- guards ----------------------------------------------------------------------------

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("text");
        // Each operation must fail with its own text. A lambda returns true when its read fails,
        // so a missing starter fails the !operation check instead of passing it.
        QTest::newRow("starter with a judgement")
            << Operation([](WertungListeDB &db) { return db.removeStarter(1); }) << starterDeleteText;
        QTest::newRow("all starters") << Operation([](WertungListeDB &db) { return db.deleteAllStarters(); })
                                      << starterDeleteText;
        QTest::newRow("competition with a judgement")
            << Operation([](WertungListeDB &db) { return db.removeWettkampf(1); })
            << QStringLiteral("Der Wettkampf kann nicht gelöscht werden, weil Wertungen zugeordnet sind!");
        QTest::newRow("competition 0") << Operation([](WertungListeDB &db) { return db.removeWettkampf(0); })
                                       << indexText;
        QTest::newRow("all competitions")
            << Operation([](WertungListeDB &db) { return db.deleteAllCompetitions(); })
            << QStringLiteral("Der Wettbewerk kann nicht gelöscht werden, weil Wertungen zugeordnet sind!");
        QTest::newRow("all athletes") << Operation([](WertungListeDB &db) {
            return db.deleteAllAthletes();
        }) << QStringLiteral("Der Sportler kann nicht gelöscht werden, weil Starter zugeordnet sind!");
        QTest::newRow("codes of a judged starter") << Operation([](WertungListeDB &db) {
            Starter_t s;
            if (!db.getStarterById(s, 1))
                return true;
            putFixedText(s.u[0], QStringLiteral("1101a"));
            return db.updateStarter(s);
        }) << starterChangeText;
        // Changing the given points of a judged entry is refused, just like a code change.
        QTest::newRow("judged entry") << Operation([](WertungListeDB &db) {
            ACCompetitorData e;
            if (!db.getACCompetitor(e, 1))
                return true;
            e.setGiven(12345);
            return db.updateACCompetitor(e);
        }) << starterChangeText;
        QTest::newRow("starter nobody has")
            << Operation([](WertungListeDB &db) { return db.removeStarter(77); }) << notFoundText;
        QTest::newRow("competition nobody has")
            << Operation([](WertungListeDB &db) { return db.removeWettkampf(9); }) << notFoundText;
    }
    void refusalsChangeNothing()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, text);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // One final judgement for starter 1 in competition 1 and a flag in competition 2; a
        // refusal must leave both.
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 4, 9000)), 1);
        QVERIFY(db.setOOC(1, 2));
        const QStringList before = results::dump(path);
        QSignalSpy starterRemoved(&db, &WertungListeDB::signalStarterRemoved);
        QSignalSpy starterChanged(&db, &WertungListeDB::signalStarterChanged);
        QSignalSpy competitionRemoved(&db, &WertungListeDB::signalWettkampfRemoved);
        QSignalSpy judgementRemoved(&db, &WertungListeDB::signalWertungRemoved);
        QSignalSpy athleteRemoved(&db, &WertungListeDB::signalSportlerRemoved);

        QVERIFY(!operation(db));
        QCOMPARE(db.lastError(), text);
        QCOMPARE(results::dump(path), before);
        // No removal or change signal of any kind goes out.
        QCOMPARE(starterRemoved.size() + starterChanged.size() + competitionRemoved.size() + judgementRemoved.size() +
                     athleteRemoved.size(),
                 0);
    }

    // Teams name their riders as entries do: without entries the persons
    // still stay while a team names them.
    void athletesStayWhileATeamNamesThem()
    {
        const QString path = filledFile();
        // The starters are removed behind the database's back, so only team 1 still names persons.
        QCOMPARE(sqlite::run(path, "DELETE FROM starter;"), QStringList());
        WertungListeDB db;
        QVERIFY(db.open(path));
        const QStringList before = results::dump(path);
        QVERIFY(!db.deleteAllAthletes());
        QCOMPARE(db.lastError(), QStringLiteral("Der Sportler ist noch in Teams enthalten!"));
        QCOMPARE(results::dump(path), before);
        // With the teams gone, the persons can be deleted.
        QVERIFY(db.deleteAllTeams());
        QVERIFY(db.deleteAllAthletes());
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM sportler;"), QStringLiteral("0"));
    }

    void unreferencedRowsAreDeleted()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // Flags (competition|starter) 1|2, 2|2 and 2|3.
        QVERIFY(db.setOOC(1, 2) && db.setOOC(2, 2) && db.setOOC(2, 3));
        QSignalSpy starterRemoved(&db, &WertungListeDB::signalStarterRemoved);
        QSignalSpy competitionRemoved(&db, &WertungListeDB::signalWettkampfRemoved);

        // A starter without judgements goes with its flags, so that a new
        // entry with the same ID does not inherit them.
        QVERIFY(db.removeStarter(2));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM starter;"), (QStringList{"1", "3"}));
        // Both flags of starter 2 go; 2|3 belongs to starter 3.
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC;"), QStringList{"2|3"});
        QCOMPARE(starterRemoved.size(), 1);
        QCOMPARE(starterRemoved.first().first().toInt(), 2);

        QVERIFY(db.removeWettkampf(2));
        QCOMPARE(sqlite::run(path, "SELECT ID FROM wettkampf;"), QStringList{"1"});
        // Removing competition 2 takes its last flag, 2|3.
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM OOC;"), QStringLiteral("0"));
        QCOMPARE(competitionRemoved.size(), 1);

        QVERIFY(db.setOOC(1, 1));
        // With no judgements every starter goes, and Teams and OOC are emptied with them; the
        // signal carries 0.
        QVERIFY(db.deleteAllStarters());
        QCOMPARE(sqlite::value(path, "SELECT (SELECT COUNT(*) FROM starter) + (SELECT COUNT(*) FROM Teams) + "
                                     "(SELECT COUNT(*) FROM OOC);"),
                 QStringLiteral("0"));
        QCOMPARE(starterRemoved.last().first().toInt(), 0);
        // The teams are gone, so the persons can go too.
        QVERIFY(db.deleteAllAthletes());
        // The flags go with the competitions: a new competition gets ID 1
        // again and must not find starters out of competition.
        QVERIFY(db.setOOC(1, 1));
        QVERIFY(db.deleteAllCompetitions());
        QCOMPARE(sqlite::value(path, "SELECT (SELECT COUNT(*) FROM sportler) + (SELECT COUNT(*) FROM wettkampf) + "
                                     "(SELECT COUNT(*) FROM OOC);"),
                 QStringLiteral("0"));
    }

    // Nothing holds the competition, but the file refuses its delete: the
    // removal reports the index text and its flags stay.
    void competitionWhoseDeleteFails()
    {
        const QString path = filledFile();
        // The trigger aborts every delete on wettkampf, so only the file stands in the way of the
        // removal.
        QCOMPARE(sqlite::run(path, "CREATE TRIGGER keep BEFORE DELETE ON wettkampf BEGIN SELECT RAISE(ABORT, "
                                   "'kept'); END;"),
                 QStringList());
        WertungListeDB db;
        QVERIFY(db.open(path));
        QVERIFY(db.setOOC(2, 1));
        const QStringList before = results::dump(path);
        QSignalSpy competitionRemoved(&db, &WertungListeDB::signalWettkampfRemoved);
        // The flag for competition 2 was set beforehand; the failed delete keeps it and sends no
        // signal.
        QVERIFY(!db.removeWettkampf(2));
        QCOMPARE(db.lastError(), indexText);
        QCOMPARE(results::dump(path), before);
        QCOMPARE(competitionRemoved.size(), 0);
    }

    void starterRewriteGuard_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("changeCodes");
        QTest::addColumn<bool>("hookRefuses");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("judgementsLeft");
        // A placeholder (state 6) is removed when the codes change. A final (4) stays and only the
        // name changes. A refusing hook leaves even the placeholder in place.
        QTest::newRow("placeholder goes, codes change") << 6 << true << false << true << 0;
        QTest::newRow("final stays, name changes") << 4 << false << false << true << 1;
        QTest::newRow("refused by the hook: placeholder stays") << 6 << true << true << false << 1;
    }
    void starterRewriteGuard()
    {
        QFETCH(int, state);
        QFETCH(bool, changeCodes);
        QFETCH(bool, hookRefuses);
        QFETCH(bool, ok);
        QFETCH(int, judgementsLeft);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, state, 9000)), 1);
        // A direct connection, so the hook sets accept before updateStarter goes on.
        connect(
            &db, &MeldeListeDB::starterHook, &db, [hookRefuses](Starter_t &, bool &accept) { accept = !hookRefuses; },
            Qt::DirectConnection);
        QSignalSpy gone(&db, &WertungListeDB::signalWertungRemoved);
        const QStringList before = results::dump(path);

        Starter_t s;
        QVERIFY(db.getStarterById(s, 1));
        putFixedText(s.WbName, QStringLiteral("Anna Neu"));
        if (changeCodes)
            putFixedText(s.u[0], QStringLiteral("1101a"));
        QCOMPARE(db.updateStarter(s), ok);
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM wertung;"), QString::number(judgementsLeft));
        if (ok) {
            // u0 stays empty when only the name changed.
            QCOMPARE(sqlite::value(path, "SELECT WbName || '|' || u0 FROM starter WHERE ID = 1;"),
                     changeCodes ? QStringLiteral("Anna Neu|1101a") : QStringLiteral("Anna Neu|"));
            // A signal goes out only when the placeholder went.
            QCOMPARE(gone.size(), judgementsLeft == 0 ? 1 : 0);
        } else {
            QCOMPARE(results::dump(path), before);
            QCOMPARE(gone.size(), 0);
        }
    }

    void entryRewriteRemovesEveryPlaceholder()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // Placeholders in competitions 1 and 2; the rewrite below removes both and sends a single
        // signal.
        QVERIFY(db.setAbsence(1, 1, true));
        QVERIFY(db.setAbsence(1, 2, false));
        QSignalSpy gone(&db, &WertungListeDB::signalWertungRemoved);
        ACCompetitorData e;
        QVERIFY(db.getACCompetitor(e, 1));
        e.setGiven(12345);
        QVERIFY(db.updateACCompetitor(e));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM wertung;"), QStringLiteral("0"));
        QCOMPARE(sqlite::value(path, "SELECT aufgestellt FROM starter WHERE ID = 1;"), QStringLiteral("12345"));
        QCOMPARE(gone.size(), 1);

        // With a real judgement an unchanged entry is still written.
        QVERIFY(store(db, results::judgement(1, 1, 101, 1, 4, 9000)) > 0);
        QVERIFY(db.getACCompetitor(e, 1));
        // With a real judgement but no change, the guard lets the unchanged entry through.
        QVERIFY(db.updateACCompetitor(e));
    }

    // --- out of competition, officials, small refusals --------------------------------

    void outOfCompetitionRows()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &WertungListeDB::signalStarterChanged);
        QVERIFY(db.setOOC(1, 3));
        // The repeated call adds no row and no signal: three calls leave two rows and two signals.
        QVERIFY(db.setOOC(1, 3));
        QVERIFY(db.setOOC(1, 2));
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC;"), (QStringList{"1|3", "1|2"}));
        QCOMPARE(changed.size(), 2);
        QVERIFY(db.isOOC(1, 3));
        QVERIFY(!db.isOOC(2, 3));
        QList<int> list;
        QVERIFY(db.getOOC(1, list));
        // getOOC lists the starters flagged in competition 1, in the order they were set.
        QCOMPARE(list, (QList<int>{3, 2}));

        QVERIFY(db.removeOOC(1, 3));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(sqlite::run(path, "SELECT competition, wb FROM OOC;"), QStringList{"1|2"});
        // A flag nobody set: nothing deleted, said so, and still announced.
        const QStringList before = results::dump(path);
        QVERIFY(!db.removeOOC(1, 3));
        QCOMPARE(db.lastError(), notFoundText);
        QCOMPARE(results::dump(path), before);
        // Though nothing was deleted, a change signal for starter 3 still goes out.
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.last().first().toInt(), 3);
    }

    // The debug lines of a read with times and of an entry rewrite.
    void debugLinesOfReadsAndRewrites()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        ACJudgementData j = results::judgement(1, 1, 101, 1, 4, 9000);
        // A total of 95 s, with the first and last splits set.
        j.times.total = 95;
        j.times.u1 = 3;
        j.times.u6 = 30;
        QCOMPARE(store(db, j), 1);
        ACCompetitorData e;
        QVERIFY(db.getACCompetitor(e, 1));

        // DebugLines captures the debug output from here on.
        DebugLines debug;
        ACJudgementList list;
        const JudgementFilter filter{1, 0, -1};
        QVERIFY(db.getJudgements(list, &filter));
        // 95 s prints as 1:35, and the splits follow as 3,0,0,0,0,30.
        QVERIFY2(debug.lines.contains("Times for 1: 1:35 3,0,0,0,0,30"), qPrintable(debug.lines.join('\n')));

        debug.lines.clear();
        QVERIFY(db.updateACCompetitor(e));
        // The rewrite prints at least three lines: the entry fields, then team and athletes, then
        // figures.
        QVERIFY(debug.lines.size() >= 3);
        QCOMPARE(debug.lines.at(0), QStringLiteral("ID=1 ClubID=1 Name=Anna gender=2 ageClass=5 given=10000 disci=1"));
        QVERIFY2(debug.lines.at(1).startsWith("team=0 Anna athlete IDs: (1) () Bestl.: 0 on: "),
                 qPrintable(debug.lines.at(1)));
        QVERIFY2(debug.lines.at(2).startsWith("Figures: . . ."), qPrintable(debug.lines.at(2)));
    }

    void officialsOfACompetition()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        // Judgements a and b belong to competition 1, c to competition 2.
        ACJudgementData a = results::judgement(1, 1, 101, 1, 4);
        a.Obmann = "Meier";
        a.Ansager = "Schulz";
        ACJudgementData b = results::judgement(2, 1, 102, 2, 4);
        b.Obmann = "MEIER";
        b.Ansager = "Lang";
        b.Schreiber = "schulz";
        ACJudgementData c = results::judgement(2, 2, 102, 2, 4);
        c.Obmann = "Fremd";
        QVERIFY(store(db, a) > 0 && store(db, b) > 0 && store(db, c) > 0);
        // The list starts with content, and the reader replaces it.
        QStringList list{"alt"};
        QVERIFY(db.getKampfrichter(list, 1));
        // The result is Meier, Schulz and Lang. MEIER and schulz repeat names in another case and
        // are dropped, and Fremd from competition 2 is not read.
        QCOMPARE(list, (QStringList{"Meier", "Schulz", "Lang"}));

        // A read that fails says so, with an empty list.
        QCOMPARE(sqlite::run(path, "ALTER TABLE wertung RENAME TO hidden;"), QStringList());
        // With wertung renamed the read fails, returns false and leaves the list empty.
        QVERIFY(!db.getKampfrichter(list, 1));
        QVERIFY(list.isEmpty());
    }

    void smallRefusals()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QSignalSpy changed(&db, &WertungListeDB::signalWertungChanged);
        Wertung_t w;
        std::memset(&w, 0, sizeof w);
        // ID 0 is refused with the index text.
        QVERIFY(!db.getWertung(w, 0));
        QCOMPARE(db.lastError(), indexText);
        ACJudgementData orphan = results::judgement(0, 1, 101, 1, 4);
        // For starter 0 the insert returns -1 and the update fails with the index text, with no
        // signal and no row.
        QCOMPARE(db.insertJudgement(orphan), -1);
        QVERIFY(!db.updateJudgement(orphan));
        QCOMPARE(db.lastError(), indexText);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM wertung;"), QStringLiteral("0"));

        // The record form goes in and comes out whole.
        ACJudgementData j = results::judgement(1, 1, 101, 3, 4, 9000, 120, 30);
        // The arguments 120 and 30 end up as AbzugAusf and as the first tactical entry's points,
        // as the checks below read them.
        Wertung_t record;
        QVERIFY(j.toWertung(record));
        // The record form is inserted as ID 1 and reads back with its Gericht, deduction and
        // tactical entry.
        QCOMPARE(db.insertWertung(record), 1);
        QVERIFY(db.getWertung(w, 1));
        QCOMPARE(int(w.Gericht), 3);
        QCOMPARE(int(w.AbzugAusf), 120);
        QCOMPARE(int(w.Taktisch[0].exercise), 3);
        QCOMPARE(int(w.Taktisch[0].points), 30);
        QVERIFY(!db.getWertung(w, 2));

        // A tenth tactical entry has no column: nothing is stored.
        ACJudgementData crowded = results::judgement(1, 1, 101, 1, 4);
        // Slots 1 to 10 each get a tactical count: ten entries for nine T columns.
        for (int slot = 1; slot <= 10; ++slot)
            crowded.marks[slot].count = 1;
        QCOMPARE(db.insertJudgement(crowded), -1);
        // Still only the one row from the record insert, and its one times row.
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM wertung;"), QStringLiteral("1"));
        QCOMPARE(sqlite::value(path, "SELECT COUNT(*) FROM zeiten;"), QStringLiteral("1"));
    }

    // The guards hold whatever type of pointer the caller has.
    void guardsHoldThroughTheBase()
    {
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 4, 9000)), 1);
        const QStringList before = results::dump(path);
        // Calls through the AddressDB and MeldeListeDB pointers still reach the results file's
        // checks and are refused.
        AddressDB *addresses = &db;
        MeldeListeDB *entries = &db;
        QVERIFY(!addresses->deleteAllAthletes());
        QCOMPARE(db.lastError(),
                 QStringLiteral("Der Sportler kann nicht gelöscht werden, weil Starter zugeordnet sind!"));
        QVERIFY(!entries->deleteAllAthletes());
        const QString competitionText =
            QStringLiteral("Der Wettbewerk kann nicht gelöscht werden, weil Wertungen zugeordnet sind!");
        QVERIFY(!addresses->deleteAllCompetitions());
        QCOMPARE(db.lastError(), competitionText);
        QVERIFY(!entries->deleteAllCompetitions());
        QCOMPARE(db.lastError(), competitionText);
        QCOMPARE(results::dump(path), before);
    }

    // The stored entry the guard compares with cannot be read: the change is
    // refused, not let through.
    void entryGuardThatCannotReadRefuses_data()
    {
        QTest::addColumn<bool>("asEntry");
        QTest::newRow("starter record") << false;
        QTest::newRow("entry") << true;
    }
    void entryGuardThatCannotReadRefuses()
    {
        QFETCH(bool, asEntry);
        const QString path = filledFile();
        WertungListeDB db;
        QVERIFY(db.open(path));
        QCOMPARE(store(db, results::judgement(1, 1, 101, 1, 4, 9000)), 1);
        Starter_t s;
        ACCompetitorData e;
        QVERIFY(db.getStarterById(s, 1) && db.getACCompetitor(e, 1));
        putFixedText(s.u[0], QStringLiteral("1101a"));
        e.setGiven(12345);
        // The entry readers join "Teams"; it goes away behind the open file,
        // while the entry itself could still be written.
        QVERIFY(sqlite::run(path, "ALTER TABLE Teams RENAME TO hidden;").isEmpty());
        const QStringList before = results::dump(path);
        QSignalSpy starterChanged(&db, &WertungListeDB::signalStarterChanged);
        // Both forms refuse, the dump is unchanged and no signal goes out.
        QVERIFY(asEntry ? !db.updateACCompetitor(e) : !db.updateStarter(s));
        QCOMPARE(results::dump(path), before);
        QCOMPARE(starterChanged.size(), 0);
    }
};

QTEST_MAIN(tst_wertunglistedb)
#include "tst_wertunglistedb.moc"
