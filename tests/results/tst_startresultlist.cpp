/*
 * Checks the ranking, ordering, filtering and text helpers of ACStartResultlist and ACStartResult.
 * Each slot builds a list from compact row strings, calls one method and compares a compact
 * rendering of the rows. The helpers row and list parse the strings, and placed, names and starts
 * render the rows after the call as start/place pairs, names or start numbers, in row order. Data
 * tables feed sortAndRank, sortByFactorResult, isMixed, namesText and shortCategory. namesText
 * changes the global name format and puts it back before comparing.
 */
#include <QtTest>

#include "ACStartResult.h"
#include "LumoProps.h"

namespace {

// A row from "start:state:result[:ausf][:flags...]"; flags: "o" out of
// competition, "cN" category N, "gN" given points N. Every row starts with a
// stale place, so a ranking that leaves one standing shows.
ACStartResult row(const QString &text)
{
    // A missing field comes back from value() as an empty string, and toInt gives 0 for it, so
    // "101:7:0" yields deduction 0 and no flags.
    const QStringList f = text.split(QLatin1Char(':'));
    ACStartResult r;
    r.startnummer = f.value(0).toInt();
    r.state = f.value(1).toInt();
    r.result = f.value(2).toInt();
    r.meanAbzugAusf = f.value(3).toInt();
    r.place = 99;
    // The default name is "S" plus the start number, e.g. "S101". An "n" flag overrides it;
    // sortByStartnummer uses that to tell apart rows that share a start number.
    r.name = QStringLiteral("S%1").arg(r.startnummer);
    // Fields from the fifth on are flags, in any order. A flag that matches none of the prefixes
    // is ignored.
    for (int i = 4; i < f.size(); ++i) {
        if (f.at(i) == QLatin1String("o"))
            r.outOfCompetition = true;
        else if (f.at(i).startsWith(QLatin1Char('c')))
            r.category = f.at(i).mid(1).toInt();
        else if (f.at(i).startsWith(QLatin1Char('g')))
            r.aufgestellt = f.at(i).mid(1).toInt();
        else if (f.at(i).startsWith(QLatin1Char('n')))
            r.name = f.at(i).mid(1);
    }
    return r;
}

ACStartResultlist list(const QString &rows)
{
    ACStartResultlist l;
    // SkipEmptyParts makes the empty string give an empty list, which the "empty" row of
    // sortAndRank needs.
    for (const QString &text : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        l.rows.append(row(text));
    return l;
}

// "start/place ..." of the rows in order.
QString placed(const ACStartResultlist &l)
{
    QStringList out;
    for (const ACStartResult &r : l.rows)
        out.append(QStringLiteral("%1/%2").arg(r.startnummer).arg(r.place));
    return out.join(QLatin1Char(' '));
}

// Names in row order, joined by spaces, for checks on the order of rows that share a start number.
QString names(const ACStartResultlist &l)
{
    QStringList out;
    for (const ACStartResult &r : l.rows)
        out.append(r.name);
    return out.join(QLatin1Char(' '));
}

// Start numbers only, for checks where places do not matter.
QString starts(const ACStartResultlist &l)
{
    QStringList out;
    for (const ACStartResult &r : l.rows)
        out.append(QString::number(r.startnummer));
    return out.join(QLatin1Char(' '));
}

} // namespace

class tst_StartResultList : public QObject {
    Q_OBJECT

private slots:
    // Rows are "start:state:result:ausf:flags". The expected text is the rows after ranking as
    // start/place, where 0 means no place. In the first row 102 and 103 both have 900, and 103's
    // smaller deduction of 30 puts it ahead; 101 at 850 is third.
    void sortAndRank_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("ranked");
        QTest::newRow("result, then execution deduction") << "101:4:850:40 102:4:900:40 103:4:900:30 104:4:800:20"
                                                          << "103/1 102/2 101/3 104/4";
        // 102 and 103 tie on 900 and 30 and both get place 1. 101 then takes place 3, not 2, so a
        // tie uses up the places it covers.
        QTest::newRow("equal result and deduction share a place")
            << "101:4:850:40 102:4:900:30 103:4:900:30 104:4:800:20"
            << "102/1 103/1 101/3 104/4";
        // 105 has the best result, 950, but is out of competition. It sorts behind the placed
        // rows, and its stale 99 is cleared to 0.
        QTest::newRow("out of competition after the others, no place") << "105:4:950:10:o 101:4:850:40 102:4:900:40"
                                                                       << "102/1 101/2 105/0";
        // Rows without a result follow the finals. The state-7 rows come by start number (203,
        // 210, 215), then 222 (state 2), 221 (state 5) and 220 (state 6), each with place 0.
        QTest::newRow("waiting by start number, then aborted, attest, absent")
            << "220:6:0 215:7:0 221:5:0 201:4:900 203:7:0 222:2:0 210:7:0 202:4:800"
            << "201/1 202/2 203/0 210/0 215/0 222/0 221/0 220/0";
        // A row still being judged ranks by its running result but holds no
        // place; the final rows behind it are placed all the same.
        QTest::newRow("in progress gets no place") << "301:4:800 302:1:950 303:4:900"
                                                   << "302/0 303/1 301/2";
        // Neither row is final, so neither gets a place. At an equal running result of 500, 402
        // with given points 800 goes before 401 with 700.
        QTest::newRow("in progress at equal result: higher given points first") << "401:1:500:0:g700 402:3:500:0:g800"
                                                                                << "402/0 401/0";
        // Category 30 comes first because its row 101 opens the list. Within each category the
        // places start again at 1: 103 then 101, and 104 then 102.
        QTest::newRow("categories in the order of their first rows, places per category")
            << "101:4:800:0:c30 102:4:900:0:c27 103:4:900:0:c30 104:4:950:0:c27"
            << "103/1 101/2 104/1 102/2";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sortAndRank()
    {
        QFETCH(QString, rows);
        QFETCH(QString, ranked);
        ACStartResultlist l = list(rows);
        // The factor and the judge are only there to show that ranking leaves these side tables as
        // they were.
        l.factors.insert(30, 2.0);
        l.judges << QStringLiteral("Kampfrichter");
        l.sortAndRank();
        QCOMPARE(placed(l), ranked);
        QCOMPARE(l.factors.value(30), 2.0); // side tables stay
        QCOMPARE(l.judges.size(), 1);
    }

    void sortByFactorResult_data()
    {
        QTest::addColumn<bool>("withFactors");
        QTest::addColumn<QString>("ordered");
        // Category 27 counts 1.25, category 30 1.0. The exchange procedure
        // decides equal values its own way: 1004 passes 1002. Rows without
        // a place keep their order behind the placed ones.
        QTest::newRow("factors") << true << "1003/1 1004/2 1002/3 1001/0 1005/0";
        // With factors, 1003 scores 900 × 1.25 = 1125 and leads the two 1000s of category 30.
        // Without factors, 1004 and 1002 at 1000 take places 1 and 2 rather than sharing one, and
        // 1003 at 900 is third. 1001, out of competition, gets no place despite its 1200.
        QTest::newRow("no factors: plain results") << false << "1004/1 1002/2 1003/3 1001/0 1005/0";
    }
    void sortByFactorResult()
    {
        QFETCH(bool, withFactors);
        QFETCH(QString, ordered);
        // Five rows: two equal results in category 30, a lower one in category 27, a waiting row
        // (state 7), and an out-of-competition row with the highest result.
        ACStartResultlist l = list("1002:4:1000:0:c30 1003:4:900:0:c27 1004:4:1000:0:c30 1005:7:0 1001:4:1200:0:o");
        if (withFactors) {
            l.factors.insert(27, 1.25);
            l.factors.insert(30, 1.0);
        }
        l.sortByFactorResult();
        QCOMPARE(placed(l), ordered);
    }

    void sortByStartnummer()
    {
        // Start numbers out of order with one row waiting. The stale places must survive, since
        // ordering does not rank.
        ACStartResultlist l = list("203:4:0 101:7:0 150:4:0 102:4:0");
        l.sortByStartnummer();
        QCOMPARE(starts(l), QStringLiteral("101 102 150 203"));
        QCOMPARE(placed(l).count(QStringLiteral("/99")), 4); // ordering gives no places

        // Two rows with one start number: the exchange procedure, not a
        // stable sort, decides their order.
        l = list("102:7:0:0:na 102:7:0:0:nb 101:7:0:0:nc");
        l.sortByStartnummer();
        // The two 102 rows come out as b before a, both behind c.
        QCOMPARE(names(l), QStringLiteral("c b a"));
    }

    void sortFinishedFirst()
    {
        // The finished rows 101 (900) and 103 (800) are ranked and placed. The rest follow with
        // place 0 in the order 102, 104, 105, whose states are 1, 2 and 7.
        ACStartResultlist l = list("105:7:0 103:4:800 104:2:0 101:4:900 102:1:500");
        l.sortFinishedFirst();
        QCOMPARE(placed(l), QStringLiteral("101/1 103/2 102/0 104/0 105/0"));
    }

    void filters()
    {
        // Four rows over categories 27 and 30, with start numbers in three different hundreds; 299
        // is out of competition and 205 is waiting.
        ACStartResultlist l = list("101:4:0:0:c27 205:7:0:0:c30 299:4:0:0:c27:o 300:4:0:0:c30");
        l.rows[0].federations = QStringList{QStringLiteral("BDR"), QStringLiteral("WRV")};
        // Lower-case "bdr" on row 1 is kept apart from "BDR" by both filterVerband and verbaende.
        l.rows[1].federations = QStringList{QStringLiteral("bdr")};
        l.rows[1].clubs = QStringList{QStringLiteral("RV Alpha")};
        l.rows[2].clubs = QStringList{QStringLiteral("RV Beta"), QStringLiteral("RV Alpha")};
        // Only 101 and 205 have a group plan entry, so a filtered list shows whether the plan is
        // trimmed to its own rows.
        l.groupPlan.insert(101, GroupPlanEntry{10, QDateTime()});
        l.groupPlan.insert(205, GroupPlanEntry{20, QDateTime()});
        l.qualiLimits.insert(27, 500);

        // Area 2 keeps 205 and 299 and drops 101 and 300. Its group plan keeps only 205's entry,
        // while the quali limits are copied whole.
        const ACStartResultlist area2 = l.filterFlaeche(2);
        QCOMPARE(starts(area2), QStringLiteral("205 299"));
        QCOMPARE(area2.groupPlan.keys(), QList<int>{205});
        QCOMPARE(area2.qualiLimits.value(27), 500);
        // Area 0 applies no filter: every row and both plan entries stay.
        QCOMPARE(starts(l.filterFlaeche(0)), starts(l));
        QCOMPARE(l.filterFlaeche(0).groupPlan.size(), 2);

        QCOMPARE(starts(l.filterCategory(27)), QStringLiteral("101 299"));
        QCOMPARE(starts(l.filterCategory(-1)), starts(l));
        QCOMPARE(starts(l.filterVerband(QStringLiteral("BDR"))), QStringLiteral("101")); // case-sensitive
        QCOMPARE(starts(l.filterVerband(QString())), starts(l));
        // 299 matches through its second club, so every club of a row is compared.
        QCOMPARE(starts(l.filterVerein(QStringLiteral("RV Alpha"))), QStringLiteral("205 299"));
        // judgedOnly keeps the state-4 rows that are in competition: 101 and 300. It drops 299
        // (out of competition) and 205 (state 7).
        QCOMPARE(starts(l.judgedOnly()), QStringLiteral("101 300"));
        QCOMPARE(starts(ACStartResultlist().filterCategory(27)), QString());

        QStringList texts;
        // verbaende gives each distinct text once, in first-seen order, with its case kept.
        l.verbaende(texts);
        QCOMPARE(texts, (QStringList{QStringLiteral("BDR"), QStringLiteral("WRV"), QStringLiteral("bdr")}));
        // The same list is passed again and afterwards holds only clubs, so vereine replaces its
        // contents. RV Alpha appears once, though two rows name it.
        l.vereine(texts);
        QCOMPARE(texts, (QStringList{QStringLiteral("RV Alpha"), QStringLiteral("RV Beta")}));

        l.rows[0].categoryName = QStringLiteral("1er Schüler");
        l.rows[1].categoryName = QStringLiteral("1er Junioren");
        QList<LumoDBString> categories;
        // One entry per category in first-seen order, with the id and name of its first row. Rows
        // 2 and 3 add nothing.
        l.categories(categories);
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories.at(0).text, QStringLiteral("1er Schüler"));
        QCOMPARE(categories.at(0).id, 27);
        QCOMPARE(categories.at(1).id, 30);
    }

    void isMixed_data()
    {
        QTest::addColumn<QList<int>>("categories");
        QTest::addColumn<bool>("mixed");
        // Each row is the category sequence of a list. [1,2,1,2] is mixed but [1,2,1,3] is not,
        // although both have four rows in four runs; together they pin where the rule turns.
        QTest::newRow("one category with four runs") << QList<int>{1, 2, 1, 2, 1, 2, 1} << true;
        QTest::newRow("two categories with three runs") << QList<int>{1, 2, 1, 2, 1, 2} << true;
        QTest::newRow("more than half split") << QList<int>{1, 2, 1, 2} << true;
        QTest::newRow("half split") << QList<int>{1, 2, 1, 3} << false;
        QTest::newRow("blocks") << QList<int>{1, 1, 2, 2, 3} << false;
        QTest::newRow("empty") << QList<int>{} << false;
    }
    void isMixed()
    {
        QFETCH(QList<int>, categories);
        QFETCH(bool, mixed);
        ACStartResultlist l;
        // The rows carry only a category, so the result can depend on nothing else.
        for (int c : categories) {
            ACStartResult r;
            r.category = c;
            l.rows.append(r);
        }
        QCOMPARE(l.isMixed(), mixed);
    }

    void namesText_data()
    {
        QTest::addColumn<QStringList>("athletes");
        QTest::addColumn<int>("nameFormat");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<QString>("text");
        // Athletes are stored as "surname|first names". Further parts, as in parts, are more first
        // names and come out joined by spaces.
        const QStringList one{QStringLiteral("Schmidt|Eva Maria")};
        const QStringList parts{QStringLiteral("Schmidt|Eva|Maria")};
        const QStringList two{QStringLiteral("Schmidt|Eva"), QStringLiteral("Özdemir|Ali")};
        QTest::newRow("first names first") << one << 0 << false << false << "Eva Maria Schmidt";
        QTest::newRow("first names in parts") << parts << 0 << false << false << "Eva Maria Schmidt";
        QTest::newRow("upper surname") << one << 0 << true << false << "Eva Maria SCHMIDT";
        // Format 1 puts the surname first, followed by a comma. swap turns that back to first
        // names first.
        QTest::newRow("surname first") << one << 1 << false << false << "Schmidt, Eva Maria";
        QTest::newRow("swapped") << one << 1 << false << true << "Eva Maria Schmidt";
        // Several athletes are joined by " / ", and upper changes only the surnames, Ö included.
        QTest::newRow("two athletes") << two << 1 << true << false << "SCHMIDT, Eva / ÖZDEMIR, Ali";
        // An empty first name drops the comma, leaving just "Solo".
        QTest::newRow("surname only") << QStringList{QStringLiteral("Solo|")} << 1 << false << false << "Solo";
    }
    void namesText()
    {
        QFETCH(QStringList, athletes);
        QFETCH(int, nameFormat);
        QFETCH(bool, upper);
        QFETCH(bool, swap);
        QFETCH(QString, text);
        // nameFormat is a global setting. It is restored before QCOMPARE, which returns on
        // failure, so a failing row does not leave its format to later tests.
        const int saved = LumoProps::nameFormat();
        LumoProps::setNameFormat(nameFormat);
        ACStartResult r;
        r.athletes = athletes;
        const QString result = r.namesText(upper, swap);
        LumoProps::setNameFormat(saved);
        QCOMPARE(result, text);
    }

    void athletesAndClubsOfAGroup()
    {
        ACStartResult r;
        // athleteEntry writes the same "surname|first" form that namesText reads.
        r.athletes.append(ACStartResult::athleteEntry(QStringLiteral("Schmidt"), QStringLiteral("Eva")));
        QCOMPARE(r.athletes.first(), QStringLiteral("Schmidt|Eva"));
        // Given three clubs and a two-entry list, the first two clubs are kept.
        r.setClubs(QStringList{QStringLiteral("RV A"), QStringLiteral("RV B"), QStringLiteral("RV C")}, {4, 7});
        QCOMPARE(r.clubs, (QStringList{QStringLiteral("RV A"), QStringLiteral("RV B")}));
    }

    void shortCategory_data()
    {
        QTest::addColumn<int>("diszi");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("ak");
        QTest::addColumn<QString>("text");
        QTest::newRow("1er women D") << 1 << 2 << 1 << "1erSWD";
        QTest::newRow("6er elite") << 7 << 2 << 7 << "6EREM";
        QTest::newRow("2er juniors") << 2 << 1 << 6 << "2erJM";
        QTest::newRow("4KR A") << 4 << 2 << 4 << "4KRSWA";
        QTest::newRow("6KR no suffix") << 6 << 2 << 5 << "6KRSM";
        QTest::newRow("discipline 3") << 3 << 1 << 2 << "???SMC";
    }
    void shortCategory()
    {
        QFETCH(int, diszi);
        QFETCH(int, gender);
        QFETCH(int, ak);
        QFETCH(QString, text);
        QCOMPARE(ACStartResultlist::shortCategory(categoryCode(diszi, gender, ak)), text);
    }
};

// Runs under QCoreApplication; nothing in these checks needs widgets.
QTEST_GUILESS_MAIN(tst_StartResultList)
#include "tst_startresultlist.moc"
