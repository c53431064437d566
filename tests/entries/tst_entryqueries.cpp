/*
 * Builds one SQLite file in initTestCase and runs the MeldeListeDB entry queries against it. The
 * file is used by every later test, which only reads. Tests cover filters given as an
 * ACCompetitorData or a raw Starter_t, the order codes, category and team queries, how a team row
 * completes an entry, single reads, and queries on a closed database.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "FixedText.h"
#include "LumoTools.h"
#include "MeldeListeDB.h"
#include "meldefixture.h"

#include <cstring>

// The entry queries on one fixed file: which entries each filter selects,
// in which order, and what a row with a team (or with a team that is gone)
// reads back as.

namespace {

// A database that knows start numbers: ten times the entry ID.
class NumberedDB : public MeldeListeDB {
public:
    // Every loaded entry must carry ID times 10, which shows the queries fill Startnummer through
    // this override.
    int getStartnummer(int id) override { return id * 10; }
};

Starter_t zeroed()
{
    Starter_t r;
    // An all-zero record is the base of a filter: a field left at zero does not filter.
    std::memset(&r, 0, sizeof r);
    return r;
}

} // namespace

// Registers the type so QFETCH can carry entries as test data.
Q_DECLARE_METATYPE(ACCompetitorData)

class tst_entryqueries : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // Declared after m_dir, so the database object is destroyed before the directory and its file
    // are removed.
    NumberedDB m_db;

private slots:
    // Entries (ID: club, discipline, riders, gender, age class, given):
    //  1: 1, single, {1}, w, 3, 15.00    2: 1, single, {2}, m, 4
    //  3: -1, pair, {4, 9}               4: 2, pair, {9, 4}
    //  5: 2, pair, {3, 4}                6: 3, 4er, {5, 6, 7}, team 1
    //  7: 3, single, {5}, team 99 (no such team)
    // Team 1: the four Freis with Ida as substitute.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A no-op handler, so no message box stops the run.
        setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});
        m_path = m_dir.filePath("q.ldb");
        QVERIFY(m_db.open(m_path));
        QVERIFY(melde::fill(m_db));

        ACTeamData frei;
        frei.Diszi = 4;
        frei.addMembers({5, 6, 7, 8});
        frei.setReserve(9);
        frei.setName("Frei 1");
        frei.Email = "t@x";
        // The first team gets ID 1, which entry 6 refers to.
        QCOMPARE(m_db.insertTeam(frei), 1);

        QList<ACCompetitorData> entries = {melde::entry(1, 1, {1}, 2, 3, "Anna"),
                                           melde::entry(1, 1, {2}, 1, 4, "Bert"),
                                           melde::entry(-1, 2, {4, 9}, 1, 5, "SG"),
                                           melde::entry(2, 2, {9, 4}, 1, 5, "Andersrum"),
                                           melde::entry(2, 2, {3, 4}, 1, 5, "Weber/Albers"),
                                           melde::entry(3, 4, {5, 6, 7}, 1, 6, "Frei"),
                                           melde::entry(3, 1, {5}, 1, 6, "Emil")};
        entries[0].setGiven(1500);
        entries[0].team.Best = 100;
        entries[1].team.Best = 300;
        entries[5].team.ID = 1;
        entries[5].setBestOrt("Eigen");
        entries[5].team.Best = 50;
        // No team 99 exists, which entriesWithTeams relies on.
        entries[6].team.ID = 99;
        entries[6].team.Best = 700;
        for (ACCompetitorData &e : entries)
            QVERIFY(m_db.insertStarter(e) > 0);
        // The team's own best result, set after its entry wrote its own.
        frei.BestDatum = QDate(2020, 1, 1);
        frei.BestOrt = "Teamort";
        frei.Best = 800;
        // Because the team changes after entry 6 was written, the values read through the team
        // differ from the ones in the starter row (PbOrt stays "Eigen").
        QVERIFY(m_db.updateTeam(frei));
    }

    void competitorFilters_data()
    {
        QTest::addColumn<ACCompetitorData>("filter");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("ids");

        ACCompetitorData none;
        QTest::newRow("empty filter") << none << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        // Order 0 gives ascending IDs, and order 6 gives descending.
        QTest::newRow("ID descending") << none << 6 << QList<int>{7, 6, 5, 4, 3, 2, 1};
        ACCompetitorData byId;
        byId.ID = 4;
        // With an ID set, the other fields are ignored.
        byId.Verein = 1; // the ID alone counts
        QTest::newRow("ID") << byId << 0 << QList<int>{4};
        ACCompetitorData pair;
        pair.team.addMembers({4, 9});
        // Two riders match in either order: entries 3 ({4, 9}) and 4 ({9, 4}), but not 5 ({3, 4}).
        QTest::newRow("two riders, any order") << pair << 0 << QList<int>{3, 4};
        ACCompetitorData one;
        one.team.addMember(4);
        // A single rider only matches at position 0, so entries 4 and 5, with rider 4 second, are
        // left out.
        QTest::newRow("one rider at position 0 only") << one << 0 << QList<int>{3};
        ACCompetitorData club;
        club.Verein = 2;
        // Club 2 also selects entry 3, whose Verein is -1.
        QTest::newRow("club with the combined clubs") << club << 5 << QList<int>{3, 4, 5};
        ACCompetitorData female;
        female.setGender(2);
        QTest::newRow("gender") << female << 0 << QList<int>{1};
        ACCompetitorData ak3;
        ak3.setAgeClass(3);
        QTest::newRow("age class") << ak3 << 0 << QList<int>{1};
        ACCompetitorData ak3given = ak3;
        ak3given.setGiven(1500);
        // With given points set, the filter selects all seven entries, although only entry 1 has
        // 15.00.
        QTest::newRow("given points ignore the age class") << ak3given << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        ACCompetitorData singles;
        singles.setDisci(1, false);
        QTest::newRow("discipline") << singles << 0 << QList<int>{1, 2, 7};
        ACCompetitorData team1;
        team1.team.ID = 1;
        QTest::newRow("team") << team1 << 0 << QList<int>{6};
        ACCompetitorData named;
        named.setName("Weber/Albers");
        QTest::newRow("sheet name") << named << 0 << QList<int>{5};
        ACCompetitorData hostile;
        hostile.setName("x\" OR 1=1 OR WbName = \"");
        // The quotes and OR are matched as part of the name, so nothing is selected.
        QTest::newRow("sheet name is a value") << hostile << 0 << QList<int>{};
    }
    void competitorFilters()
    {
        QFETCH(ACCompetitorData, filter);
        QFETCH(int, order);
        QFETCH(QList<int>, ids);
        LumoDBList<ACCompetitorData> list;
        QVERIFY(m_db.getCompetitors(list, &filter, order));
        QCOMPARE(melde::idsOf(list), ids);
        for (const ACCompetitorData &e : list)
            QCOMPARE(e.Startnummer, e.ID * 10);
    }

    void starterFilters_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("ids");
        // field: 0 ID, 1 teamID, 2 Verein, 3 s1, 4 gender, 5 aufgestellt,
        // 6 none (null filter)
        QTest::newRow("null filter") << 6 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("ID") << 0 << 5 << QList<int>{5};
        QTest::newRow("team") << 1 << 1 << QList<int>{6};
        // As with entries, club 1 also selects entry 3, whose Verein is -1.
        QTest::newRow("club with the combined clubs") << 2 << 1 << QList<int>{1, 2, 3};
        // s[1] = 4 selects rider 4 only in the second position: entries 4 and 5, not 3.
        QTest::newRow("rider at its own position") << 3 << 4 << QList<int>{4, 5};
        QTest::newRow("gender") << 4 << 2 << QList<int>{1};
        QTest::newRow("given") << 5 << 1500 << QList<int>{1};
    }
    void starterFilters()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QList<int>, ids);
        Starter_t f = zeroed();
        switch (field) {
        case 0: f.ID = value; break;
        case 1: f.teamID = value; break;
        case 2: f.Verein = value; break;
        case 3: f.s[1] = value; break;
        case 4: f.gender = value; break;
        case 5: f.aufgestellt = quint16(value); break;
        default: break;
        }
        StarterList list;
        QVERIFY(m_db.getStarters(list, field == 6 ? nullptr : &f, 0));
        QCOMPARE(idsOf(list), ids);
        // The list is marked as owning the records it holds.
        QVERIFY(list.ownsElements);
        for (const Starter_t *r : list)
            QCOMPARE(r->Startnummer, r->ID * 10);
    }

    void orderCodes_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("discipline") << 1;
        QTest::newRow("age class") << 2;
        QTest::newRow("given") << 3;
        QTest::newRow("best") << 4;
        QTest::newRow("ID ascending") << 5;
        QTest::newRow("ID descending") << 6;
    }
    void orderCodes()
    {
        QFETCH(int, order);
        // The key each order sorts by: the record's fields, and for the best
        // result the column as stored (a record shows its team's value).
        QMap<int, int> best;
        for (const QString &row : sqlite::run(m_path, "SELECT ID, Bestleistung FROM starter;"))
            best.insert(row.section('|', 0, 0).toInt(), row.section('|', 1, 1).toInt());
        auto key = [order, &best](const Starter_t &r) {
            switch (order) {
            case 1: return r.Diszi;
            case 2: return r.AK;
            case 3: return int(r.aufgestellt);
            case 4: return best.value(r.ID);
            case 5: return r.ID;
            // Order 6 is descending, so negating the ID lets the same non-decreasing check apply.
            default: return -r.ID;
            }
        };
        LumoDBList<ACCompetitorData> entries;
        QVERIFY(m_db.getCompetitors(entries, nullptr, order));
        StarterList records;
        QVERIFY(m_db.getStarters(records, nullptr, order));
        QCOMPARE(entries.size(), 7);
        // Both query kinds must give the same order.
        QCOMPARE(idsOf(records), melde::idsOf(entries));
        // Only non-decreasing keys are checked, because entries with equal keys may come in any
        // order.
        for (int i = 1; i < records.size(); ++i)
            QVERIFY(key(*records.at(i - 1)) <= key(*records.at(i)));
    }

    void categories()
    {
        // Discipline 1, gender 2 and age class 3 match only entry 1.
        const int code = categoryCode(1, 2, 3);
        LumoDBList<ACCompetitorData> entries;
        QVERIFY(m_db.getCompetitorsOfCategory(entries, code, 0));
        QCOMPARE(melde::idsOf(entries), QList<int>{1});
        StarterList records;
        QVERIFY(m_db.getStartersOfCategory(records, code, 0));
        QCOMPARE(idsOf(records), QList<int>{1});
        // All pairs: an invalid gender and age class select nothing.
        QVERIFY(m_db.getCompetitorsOfCategory(entries, categoryCode(2, 0, 0), 0));
        QCOMPARE(melde::idsOf(entries), (QList<int>{3, 4, 5}));

        QVERIFY(m_db.getCompetitorsOfTeam(entries, 1, 0));
        QCOMPARE(melde::idsOf(entries), QList<int>{6});
        // Team 0 does not filter, so all seven entries come back.
        QVERIFY(m_db.getCompetitorsOfTeam(entries, 0, 0));
        QCOMPARE(entries.size(), 7);
        QVERIFY(m_db.getStartersOfTeam(records, 1, 0));
        QCOMPARE(idsOf(records), QList<int>{6});
    }

    void entriesWithTeams()
    {
        // The team's row completes the entry: name, e-mail, best result, and
        // the team's athletes who are not on the sheet as substitutes.
        ACCompetitorData e;
        // team.Name, e-mail and the best values come from the team row, while name() keeps the
        // sheet name. Team member 8 is not on the sheet and joins substitute 9 in the reserves.
        QVERIFY(m_db.getACCompetitor(e, 6));
        QCOMPARE(e.Startnummer, 60);
        QCOMPARE(e.teamId(), 1);
        QCOMPARE(e.name(), QStringLiteral("Frei"));
        QCOMPARE(e.team.Name, QStringLiteral("Frei 1"));
        QCOMPARE(e.team.Email, QStringLiteral("t@x"));
        QCOMPARE(e.team.members, (QList<int>{5, 6, 7}));
        QCOMPARE(e.team.reserves, (QList<int>{8, 9}));
        QCOMPARE(e.team.BestOrt, QStringLiteral("Teamort"));
        QCOMPARE(int(e.team.Best), 800);
        QCOMPARE(e.team.BestDatum, QDate(2020, 1, 1));

        Starter_t r = zeroed();
        QVERIFY(m_db.getStarterById(r, 6));
        QCOMPARE(r.teamID, 1);
        QCOMPARE(fixedText(r.PbOrt), QStringLiteral("Teamort"));
        QCOMPARE(int(r.Bestleistung), 800);
        // The record holds the 32-bit form of the team's best date.
        QCOMPARE(r.PbDatum, qint32(dateToTime(QDate(2020, 1, 1))));
        QCOMPARE(r.Startnummer, 60);
        QCOMPARE(sqlite::value(m_path, "SELECT PbOrt FROM starter WHERE ID = 6;"), QStringLiteral("Eigen"));

        // A team that is gone: no team, no team name, best values or
        // substitutes.
        QVERIFY(m_db.getACCompetitor(e, 7));
        QCOMPARE(e.teamId(), 0);
        QVERIFY(e.team.Name.isEmpty());
        QVERIFY(e.team.reserves.isEmpty());
        QCOMPARE(int(e.team.Best), 0);
        QCOMPARE(e.team.members, QList<int>{5});
    }

    void singleReads()
    {
        ACCompetitorData e;
        QVERIFY(m_db.getACCompetitor(e, 1));
        QCOMPARE(e.name(), QStringLiteral("Anna"));
        QCOMPARE(e.given(), 1500);
        QCOMPARE(e.gender(), 2);
        QCOMPARE(e.ageClass(), 3);
        QCOMPARE(int(e.team.Best), 100);
        QVERIFY(!m_db.getACCompetitor(e, 99));
        // A missing ID returns false and resets the entry's ID to 0. ID 0 is refused with the
        // message below.
        QCOMPARE(e.ID, 0);
        QVERIFY(!m_db.getACCompetitor(e, 0));
        QCOMPARE(m_db.lastError(), QStringLiteral("Der angegebene Index ist ungültig (<=0)."));

        Starter_t r = zeroed();
        QVERIFY(m_db.getStarterById(r, 2));
        QCOMPARE(fixedText(r.WbName), QStringLiteral("Bert"));
        QCOMPARE(r.s[0], 2);
        QCOMPARE(r.AK, 4);
        QVERIFY(!m_db.getStarterById(r, 99));
        QCOMPARE(r.ID, 0);
        r.Verein = 5;
        QVERIFY(!m_db.getStarterById(r, 0));
        // A refused read leaves the record cleared rather than holding the caller's earlier
        // values.
        QCOMPARE(r.Verein, 0); // zeroed
        QCOMPARE(m_db.lastError(), QStringLiteral("Der angegebene Index ist ungültig (<=0)."));

        QCOMPARE(m_db.getStarterIds(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(m_db.getStarterCount(), 7);
    }

    void failingQueries()
    {
        NumberedDB closed;
        LumoDBList<ACCompetitorData> entries;
        entries.append(ACCompetitorData());
        QVERIFY(!closed.getCompetitors(entries, nullptr, 0));
        // On a failed query the list is emptied, including the element put there before.
        QVERIFY(entries.isEmpty());
        StarterList records;
        QVERIFY(!closed.getStarters(records, nullptr, 0));
        QVERIFY(records.isEmpty());
        QVERIFY(closed.getStarterIds().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_entryqueries)
#include "tst_entryqueries.moc"
