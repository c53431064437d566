/*
 * Builds one results file in initTestCase and checks it from two sides: the ranked result list of
 * getErgebnisListe with its selections by category and federation, and the start and result list
 * that ACStartResultlist::ReadFromDB builds with and without a rulebook. initTestCase must run
 * first. Its QCOMPAREs pin the row IDs that every expected row relies on. The manual clock it
 * installs advances before each stored judgement, so later judgements carry later time stamps. The
 * test functions after it only query that file, and the list a failed query leaves is checked
 * against a separate database that was never opened.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "ACStartResult.h"
#include "LumoProps.h"
#include "LumoTools.h"
#include "ManualClock.h"
#include "ReglementDB.h"
#include "RulebookFixture.h"
#include "resultsfixture.h"

// The result list of a competition and the start and result list read from
// a results file: one table of starters whose juries are in every state,
// ranked with ties, codes and out-of-competition starters, the selections
// by category and federation, the clubs of combined starts, and the rows,
// means and officials of ReadFromDB.

namespace {

// Entries and their start numbers (given points 10000 each; results are
// per jury, "/" the execution deduction):
// category 45 (single, women, age class 5), competition 1:
//   1 (101) juries 9100/100 and 9099/101     2 (102, Zoe of club 2) 9100/100 twice
//   3 (103) one jury 9100/90                 4 (104) 9000, 9000, 9001
//   5 (105) 9000, 9001, 9001                 6 (106) 9500/50, out of competition
//   7 (107) states 1 and 3 only              8 (108) jury 1 final, jury 2 medical certificate
//   9 (109) absent, with start number       10 (110) jury 2 final, jury 1 final and then reopened
//  11 (111) jury 1: 9200/80, an older final stored later; jury 4 and a jury 2
//           judgement without time stamp
//  12 placeholder without start number      13 judged in competition 2 only
// category 0 (its discipline, gender and age class blanked in the file):
//  14 (201) 8000/100
// category 37 (single, men): 15 (202, club 99 missing) 9000/100, 16 (203) 9500/100
// category 69 (pair, combined club): 17 (301) Anna and Dora 9000/100
// category 109 (team of four, combined club): 18 (401) the Freis 9000/100
struct Fixture {
    int competition = 0;
    int other = 0;
};

// Head rows are told apart by start number 0 and show only their category; starter rows join start
// number, place, result, mean execution deduction, category, club, nation and the
// out-of-competition flag with "|", so a whole list compares as one QStringList.
QString row(const StartErgebnisList_t *e)
{
    if (e->Startnummer == 0)
        return QStringLiteral("head|%1").arg(e->category);
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(e->Startnummer)
        .arg(e->place)
        .arg(e->result)
        .arg(e->meanAusf)
        .arg(e->category)
        .arg(QString::fromUtf8(e->Verein), QString::fromUtf8(e->Nation))
        .arg(e->OOC);
}

QStringList rowsOf(StartErgebnisList &list)
{
    QStringList rows;
    for (const StartErgebnisList_t *e : qAsConst(list))
        rows << row(e);
    return rows;
}

} // namespace

// A results database whose entries hold several start numbers.
class NumberedDB : public WertungListeDB {
public:
    // The pairs that getStartnummern hands out, set by each test before ReadFromDB; the first
    // value is compared with wbId and the second with the start number in sheetWithSeveralNumbers.
    QList<StartnummerEntry> numbers;
    bool getStartnummern(QList<StartnummerEntry> &list) override
    {
        list = numbers;
        return true;
    }
};

class tst_ergebnisliste : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed through ACJudgementData::setClock in initTestCase and advanced by put, so the
    // order in which judgements are stored is also the order of their time stamps.
    ManualClock m_clock;
    QString m_path;
    WertungListeDB m_db;
    ReglementDB m_reglement;
    // Time stamp of the newer final judgement of 111, read back after storing, so the result list
    // can be checked for it without knowing the clock's start value.
    qint64 m_stampOf111 = 0;

    // Moves the clock 10 s ahead before each insert and returns the judgement's ID, so callers
    // take any value above zero as success; wett defaults to competition 1.
    int put(int wb, int sn, int jury, int state, int result = 0, int ausf = 0, int wett = 1)
    {
        m_clock.advance(10);
        ACJudgementData j = results::judgement(wb, wett, sn, jury, state, result, ausf);
        return m_db.insertJudgement(j);
    }
    // Rewrites the time stamp of a stored judgement.
    bool restamp(int id, qint64 seconds)
    {
        // Reads the stored judgement, replaces only its time stamp and writes it back; false if
        // either the read or the update fails.
        ACJudgementData j;
        if (!m_db.getJudgement(j, id))
            return false;
        j.timeStamp = QDateTime::fromSecsSinceEpoch(seconds);
        return m_db.updateJudgement(j);
    }

private slots:
    // The QCOMPAREs on returned IDs fix the numbering the expectations use: the entry-list fixture
    // leaves nine persons so Zoe gets 10, and the entries get the IDs 1 to 18 in insert order.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
        ACJudgementData::setClock(&m_clock);
        LumoProps::setNameFormat(0);
        m_path = m_dir.filePath("r.ldb");
        QVERIFY(m_db.open(m_path));
        QVERIFY(melde::fill(m_db));
        Athlete zoe = melde::person(2, "Zoe", "Zeta", 2, 2008, "SUI");
        QCOMPARE(m_db.insertSportler(zoe), 10);
        QCOMPARE(results::competition(m_db, "Erster"), 1);
        QCOMPARE(results::competition(m_db, "Zweiter"), 2);

        // Entry i gets ID i; only entry 2 is in club 2 with Zoe as rider, which later makes it the
        // one BY row and the one SUI row.
        for (int i = 1; i <= 13; ++i) {
            const bool second = i == 2;
            QCOMPARE(results::starter(m_db, second ? 2 : 1, 1, {second ? 10 : 1}, 2, 5, QStringLiteral("A%1").arg(i)),
                     i);
        }
        QCOMPARE(results::starter(m_db, 1, 1, {1}, 2, 5, "Z"), 14);
        QCOMPARE(results::starter(m_db, 99, 1, {2}, 1, 5, "B1"), 15);
        QCOMPARE(results::starter(m_db, 1, 1, {2}, 1, 5, "B2"), 16);
        // Two entries with negative club values; the expected rows show the club text of 17 built
        // from both riders' clubs ("RV Nord / RV Süd") and that of 18 as its entry name.
        QCOMPARE(results::starter(m_db, -1, 2, {1, 4}, 2, 5, "Kerber / Albers"), 17);
        QCOMPARE(results::starter(m_db, -3, 4, {5, 6, 7, 8}, 1, 5, "Frei Team"), 18);
        // Blanks the category fields of entry 14 directly in the file, so the list puts it under a
        // category 0 head of its own.
        QCOMPARE(sqlite::run(m_path, "UPDATE starter SET Diszi = '', AK = '', m_w = '' WHERE ID = 14;"), QStringList());

        // Each put stores one jury's result and execution deduction; for 101 the difficulty
        // deductions come out as 10000 - 9100 - 100 = 800 and 10000 - 9099 - 101 = 800.
        QVERIFY(put(1, 101, 1, 4, 9100, 100) > 0 && put(1, 101, 2, 4, 9099, 101) > 0);
        QVERIFY(put(2, 102, 1, 4, 9100, 100) > 0 && put(2, 102, 2, 4, 9100, 100) > 0);
        QVERIFY(put(3, 103, 1, 4, 9100, 90) > 0);
        QVERIFY(put(4, 104, 1, 4, 9000, 100) > 0 && put(4, 104, 2, 4, 9000, 100) > 0 &&
                put(4, 104, 3, 4, 9001, 100) > 0);
        QVERIFY(put(5, 105, 1, 4, 9000, 100) > 0 && put(5, 105, 2, 4, 9001, 100) > 0 &&
                put(5, 105, 3, 4, 9001, 100) > 0);
        QVERIFY(put(6, 106, 1, 4, 9500, 50) > 0);
        QVERIFY(m_db.setOOC(1, 6));
        QVERIFY(put(7, 107, 1, 1, 9999) > 0 && put(7, 107, 2, 3, 9999) > 0);
        QVERIFY(put(8, 108, 1, 4, 9000, 100) > 0 && put(8, 108, 2, 5) > 0);
        QVERIFY(put(9, 109, 1, 6) > 0);
        // Jury 1 of 110 is stored again in state 1 after its final judgement, so the latest one is
        // in progress and 110 ranks with -100000 like an unfinished start.
        QVERIFY(put(10, 110, 1, 4, 9300, 100) > 0 && put(10, 110, 2, 4, 9300, 100) > 0 && put(10, 110, 1, 1, 9999) > 0);

        // For 111 the newer final (9200/80) is stored first, and the one stored after it
        // (8000/200) is moved 100 s back in time; the expected 9200/80 shows that the time stamp
        // decides, not the insert order.
        const int newer = put(11, 111, 1, 4, 9200, 80);
        ACJudgementData first;
        QVERIFY(m_db.getJudgement(first, newer));
        m_stampOf111 = first.timeStamp.toSecsSinceEpoch();
        const int older = put(11, 111, 1, 4, 8000, 200);
        QVERIFY(restamp(older, m_stampOf111 - 100));
        // Jury 4 and a jury 2 judgement whose time stamp is set to zero; the result list still
        // shows 9200, while ReadFromDB later gives 8100, which equals the mean of 9200 and 7000.
        QVERIFY(put(11, 111, 4, 4, 5000) > 0);
        QVERIFY(restamp(put(11, 111, 2, 4, 7000), 0));

        // Entry 12 is the placeholder without a start number: absent in competition 1 and without
        // judgements.
        QVERIFY(m_db.setAbsence(12, 1, false));
        QVERIFY(put(13, 113, 1, 4, 9000, 100, 2) > 0);
        QVERIFY(put(14, 201, 1, 4, 8000, 100) > 0);
        QVERIFY(put(15, 202, 1, 4, 9000, 100) > 0 && put(16, 203, 1, 4, 9500, 100) > 0);
        QVERIFY(put(17, 301, 1, 4, 9000, 100) > 0 && put(18, 401, 1, 4, 9000, 100) > 0);

        // Officials of starter 1's final judgements (one name in two
        // cases) and of a start that is not final.
        QCOMPARE(sqlite::run(m_path,
                             "UPDATE wertung SET Obmann = 'Meier', Ansager = 'Schulz' WHERE WbID = 1 AND Gericht = 1;"
                             "UPDATE wertung SET Obmann = 'MEIER', Schreiber = 'Lang' WHERE WbID = 1 AND Gericht = 2;"
                             "UPDATE wertung SET Obmann = 'Offen' WHERE WbID = 7;"),
                 QStringList());

        // A rulebook with disciplines 1 and 2 and age class 5, from which ReadFromDB composes
        // category names such as "1er Kunst Juniorinnen".
        const QString book = m_dir.filePath("Reglement.ldb");
        QVERIFY(!writeRulebook(book, "15.03.2026",
                               {disciplineTable(),
                                "INSERT INTO Disziplinen VALUES ('1', '1er Kunst', 1), ('2', '2er Kunst', 2);",
                                ageClassTable(),
                                "INSERT INTO Altersklassen VALUES ('5', 17, 30, '', 0, 'Junioren', 'Juniorinnen', "
                                "'0');"})
                     .isEmpty());
        QVERIFY(m_reglement.open(book, true));
    }
    // Removes the manual clock so later code does not keep a pointer to this object's member.
    void cleanupTestCase() { ACJudgementData::setClock(nullptr); }

    // Ties and states traced: 111 (9200) is first; 103 beats 101 and 102 at 9100 with the smaller
    // execution deduction 90; 101 and 102 share place 3, so the next place is 5 (105, 9001); 104
    // and 105 differ only through their third jury; 107 and 110 get -100000 and places 7 and 8;
    // 106 comes after them as out of competition despite 9500; 108 and 109 keep place 0.
    void resultListRanksEveryState()
    {
        StartErgebnisList list;
        QVERIFY(m_db.getErgebnisListe(list, 1, 0, QString()));
        QVERIFY(list.ownsElements);
        QCOMPARE(list.cursor, list.size());
        const QStringList expected = {
            "head|45",
            "101|3|9100|100|45|RV Nord|GER|0",
            "102|3|9100|100|45|RV Süd|SUI|0",
            "103|2|9100|90|45|RV Nord|GER|0",
            "104|6|9000|100|45|RV Nord|GER|0",
            "105|5|9001|100|45|RV Nord|GER|0",
            "106|9|9500|50|45|RV Nord|GER|1",
            "107|7|-100000|0|45|RV Nord|GER|0",
            "108|0|-99998|50|45|RV Nord|GER|0",
            "109|0|-99999|0|45|RV Nord|GER|0",
            "110|8|-100000|100|45|RV Nord|GER|0",
            "111|1|9200|80|45|RV Nord|GER|0",
            "head|0",
            "201|1|8000|100|0|RV Nord|GER|0",
            "head|37",
            "202|2|9000|100|37||GER|0",
            "203|1|9500|100|37|RV Nord|GER|0",
            "head|69",
            "301|1|9000|100|69|RV Nord / RV Süd|GER|0",
            "head|109",
            "401|1|9000|100|109|Frei Team|GER|0",
        };
        QCOMPARE(rowsOf(list), expected);

        // Index 11 is 111: index 0 is the head of category 45 and indexes 1 to 11 hold 101 to 111.
        const StartErgebnisList_t *e111 = list.at(11);
        QCOMPARE(int(e111->WbID), 11);
        QCOMPARE(qint64(e111->timeStamp), m_stampOf111);
        QCOMPARE(QString::fromUtf8(e111->WbName), QStringLiteral("A11"));
        QCOMPARE(int(e111->aufgestellt), results::given);
        // A head row must be all zero bytes apart from its category, checked over the whole struct
        // after clearing that one field.
        StartErgebnisList_t head = *list.at(0);
        head.category = 0;
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&head), sizeof head), QByteArray(sizeof head, '\0'));

        // The same file read again gives the same list.
        StartErgebnisList again;
        QVERIFY(m_db.getErgebnisListe(again, 1, 0, QString()));
        QCOMPARE(rowsOf(again), expected);
    }

    // In the "federation BY" row 102 is placed 1, so places are counted within the selection; the
    // row with SQL in the federation text expects an empty list, which shows the text is compared
    // as a value and not run as SQL.
    void selections_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("verband");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("men single") << categoryCode(1, 1, 5) << QString()
                                    << QStringList{"head|37", "202|2|9000|100|37||GER|0",
                                                   "203|1|9500|100|37|RV Nord|GER|0"};
        QTest::newRow("federation BY") << 0 << QStringLiteral("BY")
                                       << QStringList{"head|45", "102|1|9100|100|45|RV Süd|SUI|0"};
        QTest::newRow("federation text as SQL") << 0 << QStringLiteral("BY' OR '1'='1") << QStringList();
        QTest::newRow("category and federation") << categoryCode(2, 2, 5) << QStringLiteral("BW")
                                                 << QStringList{"head|69", "301|1|9000|100|69|RV Nord / RV Süd|GER|0"};
    }
    void selections()
    {
        QFETCH(int, category);
        QFETCH(QString, verband);
        QFETCH(QStringList, expected);
        StartErgebnisList list;
        QVERIFY(m_db.getErgebnisListe(list, 1, category, verband));
        QCOMPARE(rowsOf(list), expected);
        int diszi = 0, gender = 0, ak = 0;
        // When the code splits into discipline, gender and age class, the overload taking them
        // separately must give the very same rows.
        if (splitCategory(&diszi, &gender, &ak, category)) {
            QVERIFY(m_db.getErgebnisListe(list, 1, diszi, ak, gender, verband));
            QCOMPARE(rowsOf(list), expected);
        }
    }

    // The list starts with a null entry; after the failed query on a database that was never
    // opened it must be empty again and still own its elements.
    void failedQueryLeavesAnEmptyList()
    {
        WertungListeDB closed;
        StartErgebnisList list;
        list.append(nullptr);
        QVERIFY(!closed.getErgebnisListe(list, 1, 0, QString()));
        QVERIFY(list.isEmpty());
        QVERIFY(list.ownsElements);
    }

    // Here start 7 shows state 3, start 10 state 1 and entry 13, judged only in competition 2,
    // state 7; entries 9 and 12 both show the absent state 6 with -99999.
    void startListFromTheDatabase()
    {
        const ACStartResultlist list = ACStartResultlist::ReadFromDB(&m_db, &m_reglement, 1, 1, 5, 2);
        QStringList rows;
        for (const ACStartResult &r : list.rows)
            rows << QStringLiteral("%1|%2|%3|%4").arg(r.startnummer).arg(r.state).arg(r.result).arg(r.outOfCompetition);
        QCOMPARE(rows, (QStringList{"1|4|9100|0", "2|4|9100|0", "3|4|9100|0", "4|4|9000|0", "5|4|9001|0", "6|4|9500|1",
                                    "7|3|-100000|0", "8|5|-99998|0", "9|6|-99999|0", "10|1|-100000|0", "11|4|8100|0",
                                    "12|6|-99999|0", "13|7|-100000|0"}));
        // Officials are gathered from starter 1's final judgements only: "MEIER" counts as the
        // same name as "Meier", and "Offen" of start 7 is left out.
        QCOMPARE(list.judges, (QStringList{"Schulz", "Meier", "Lang"}));

        // Starter 1: deductions 900 and 901 have the mean 900.
        const ACStartResult &first = list.rows.first();
        QCOMPARE(first.meanAbzugAusf, 100);
        QCOMPARE(first.meanAbzugSchw, 800);
        QCOMPARE(first.meanTactical, 0);
        QCOMPARE(first.aufgestellt, results::given);
        QCOMPARE(first.name, QStringLiteral("A1"));
        QCOMPARE(first.categoryName, QStringLiteral("1er Kunst Juniorinnen"));
        QCOMPARE(first.clubs, QStringList{"RV Nord"});
        QCOMPARE(first.federations, QStringList{"BW"});
        QCOMPARE(first.nations, QStringList{"GER"});
        QCOMPARE(first.athletes, QStringList{"Kerber|Anna"});
        QCOMPARE(first.category, categoryCode(1, 2, 5));
        QVERIFY(first.time.isValid());
    }

    // Without a rulebook the category name stays empty, while clubs and federations still list
    // both riders' values in order.
    void pairRowNamesBothAthletes()
    {
        const ACStartResultlist list = ACStartResultlist::ReadFromDB(&m_db, nullptr, 1, categoryCode(2, 2, 5));
        QCOMPARE(list.rows.size(), 1);
        const ACStartResult &pair = list.rows.first();
        QCOMPARE(pair.clubs, (QStringList{"RV Nord", "RV Süd"}));
        QCOMPARE(pair.federations, (QStringList{"BW", "BY"}));
        QCOMPARE(pair.namesText(false, false), QStringLiteral("Anna Kerber / Dora Albers"));
        QVERIFY(pair.categoryName.isEmpty());
        QCOMPARE(pair.result, 9000);
    }

    // The rows follow the start numbers handed out, 101, 103 and 201, with entry 1 appearing
    // twice; the pair (2, 999) yields no row.
    void sheetWithSeveralNumbers()
    {
        NumberedDB numbered;
        QVERIFY(numbered.open(m_path));
        numbered.numbers = {{1, 101}, {1, 201}, {2, 999}, {3, 103}};
        const ACStartResultlist list = ACStartResultlist::ReadFromDB(&numbered, nullptr, 1, categoryCode(1, 2, 5));
        QStringList rows;
        for (const ACStartResult &r : list.rows)
            rows << QStringLiteral("%1|%2").arg(r.wbId).arg(r.startnummer);
        QCOMPARE(rows, (QStringList{"1|101", "3|103", "1|201"}));

        // With no start numbers at all the list has no rows, although the category holds entries.
        numbered.numbers.clear();
        QVERIFY(ACStartResultlist::ReadFromDB(&numbered, nullptr, 1, categoryCode(1, 2, 5)).rows.isEmpty());
    }
};

QTEST_MAIN(tst_ergebnisliste)
#include "tst_ergebnisliste.moc"
