/*
 * Checks the HTML pages that ACStartResultlist::toHtml writes in its three modes against expected
 * markup. Each test fills a list through small row builders or one of two fixtures, calls toHtml
 * with a mode and a column mask, and compares the result with a string built from the helper
 * templates or with a page read from a golden file. The name format is set once before all tests,
 * so the expected name cells rest on it. Points appear as hundredths with a decimal comma, so 850
 * is written "8,50".
 */
#include <QtTest>

#include "ACStartResult.h"
#include "LumoProps.h"
#include "LumoPunkte.h"

#include <climits>

namespace {

// Each table the pages write opens with this line and closes with tableEnd; the expected strings
// are concatenated from these pieces.
const QString tableStart = QStringLiteral("<table width=\"100%\">\n");
const QString tableEnd = QStringLiteral("</table><br>\n");

// Builds one row with only the fields most tests need; all other fields keep ACStartResult's
// defaults, and given points default to 0, which shows as "0,00".
ACStartResult row(int start, int category, int state, int result, const QString &name, int given = 0)
{
    ACStartResult r;
    r.startnummer = start;
    r.category = category;
    r.state = state;
    r.result = result;
    r.name = name;
    r.aufgestellt = given;
    return r;
}

// A row of the page with the columns start, name, given points and result.
QString cells(const QString &start, const QString &name, const QString &given, const QString &result)
{
    // Matches the unsized cell markup, so it fits only masks without widths or pages whose header
    // carries no width attributes; the result cell always starts with a non-breaking space.
    return QStringLiteral("<tr><td align=\"center\" >%1</td><td align=\"left\" >%2</td><td align=\"right\" >%3</td>"
                          "<td align=\"right\" >&nbsp;%4</td></tr>\n")
        .arg(start, name, given, result);
}

// The header row as written with no widths; the first column is titled "Platz" or "Start"
// depending on the mode, as the data rows below show.
QString header(const QString &first)
{
    return QStringLiteral("<tr><th align=\"center\" >%1</th><th align=\"left\" >Name</th>"
                          "<th align=\"right\" >Aufg.</th><th align=\"right\" >Ausgef.</th></tr>\n")
        .arg(first);
}

// Expected category head row: the category name spans two columns and the start time spans the
// other two.
QString headRow(const QString &category, const QString &begin)
{
    return QStringLiteral("<tr><th colspan=\"2\" align=\"left\">%1</th><th colspan=\"2\" align=\"left\">%2</th></tr>\n")
        .arg(category, begin);
}

// Wraps expected header content the way the pages wrap it, with no newline after either tag.
QString thead(const QString &content) { return QLatin1String("<thead>") + content + QLatin1String("</thead>"); }

// Returns the text between the first `from` and the next `to` after it. It returns an empty string
// when either is missing, so a test comparing it with a non-empty header fails instead of reading
// past the page.
QString between(const QString &text, const QString &from, const QString &to)
{
    const int start = text.indexOf(from);
    const int end = text.indexOf(to, start + from.size());
    return start < 0 || end < 0 ? QString() : text.mid(start + from.size(), end - start - from.size());
}

// Two categories: a final and a waiting row of category 27, a final row of 30.
ACStartResultlist twoCategories()
{
    // The rows are added out of start-number order (102, 103, 101), so the expected pages show
    // whether toHtml sorts and groups them itself.
    ACStartResultlist l;
    l.rows.append(row(102, 27, StateWaiting, 0, QStringLiteral("Bert"), 700));
    l.rows.append(row(103, 30, StateFinal, 900, QStringLiteral("Cora"), 850));
    l.rows.append(row(101, 27, StateFinal, 850, QStringLiteral("Anna <A&B>"), 800));
    return l;
}

// A fixed first day at the given "hh:mm"; addDays(1) on the result gives the second day for the
// day-change cases.
const QDateTime day1(const QString &time) { return QDateTime(QDate(2024, 5, 4), QTime::fromString(time, "hh:mm")); }

// A competition day as the pages meet it: two riding areas, categories
// that interleave, every state, teams and pairs with several clubs and
// nations, a group plan with short and long pauses and a change of day,
// qualification marks, factors and the judges.
ACStartResultlist competitionDay()
{
    // Shared fixture for the golden pages; any change here changes every page in resultpages.html
    // and needs the file rewritten.
    ACStartResultlist l;
    const int single = categoryCode(1, 2, 1), pair = categoryCode(2, 1, 6), team = categoryCode(4, 2, 7);
    const struct {
        int start, category, state, result, given, best;
        bool outside;
        const char *name, *athletes, *clubs, *nations, *federations;
    } entries[] = {
        {101, single, StateFinal, 1250, 1300, 1100, false, "Lea", "Sommer|Lea", "RV Aach", "GER", "BDR"},
        {102, single, StateFinal, 1250, 1280, 1300, false, "Mia", "Winter|Mia", "RSV <Nord>", "AUT", "ÖRV"},
        {103, single, StateFinal, 980, 1000, 0, true, "Gast", "Gast|Gina", "RC Ost", "SUI", ""},
        {104, single, StateAborted, -100000, 900, 0, false, "Ida", "Herbst|Ida", "RV Aach", "GER", "BDR"},
        {105, pair, 3, 640, 900, 700, false, "Paar 1", "A|B;C|D", "RV 1;RV & 2", "GER;AUT", "BDR;ÖRV"},
        {106, pair, StateWaiting, 0, 850, 800, false, "Paar 2", "E|F;G|H", "RV 3", "GER", "BDR"},
        {107, single, StateAttest, -99998, 700, 0, false, "Zoe", "Frost|Zoe", "RV Süd", "GER", "BDR"},
        {201, team, StateFinal, 2400, 2500, 2300, false, "Team \"Blau\"", "K|L;M|N;O|P;Q|R", "RV 1", "GER", "BDR"},
        {202, team, StateAbsent, -99999, 2200, 0, false, "Team Rot", "S|T;U|V;W|X;Y|Z", "RV 2;RV 3", "GER", "BDR"},
        {203, single, StateFinal, 1100, 1150, 1050, false, "Ute", "Sand|Ute", "RV Aach", "GER", "BDR"},
        {204, pair, 1, 0, 800, 0, false, "Paar 3", "I|J;K|L", "RC Ost", "SUI", ""},
        {205, single, StateFinal, 0, 500, 0, false, "Null", "Null|Nina", "", "", ""},
    };
    const QString names[] = {QStringLiteral("1er Schülerinnen <U13>"), QStringLiteral("2er Junioren"),
                             QStringLiteral("4er Frauen & Co")};
    for (const auto &e : entries) {
        ACStartResult r = row(e.start, e.category, e.state, e.result, QString::fromUtf8(e.name), e.given);
        r.bestleistung = e.best;
        r.outOfCompetition = e.outside;
        // Any category other than single or pair falls to index 2, which is only the team category
        // here.
        r.categoryName = names[e.category == single ? 0 : e.category == pair ? 1 : 2];
        // The checksum repeats the start number in both 16-bit halves, so start 101 (0x65) gets
        // 0x00650065 and each row's checksum cell differs.
        r.pruefsumme = quint32(e.start) * 0x10001u;
        // SkipEmptyParts turns an empty field into an empty list, so row 205 with "" has no clubs,
        // nations or federations, while "RV 1;RV & 2" gives two clubs.
        const auto split = [](const char *text) {
            return QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        };
        r.athletes = split(e.athletes);
        r.clubs = split(e.clubs);
        r.nations = split(e.nations);
        r.federations = split(e.federations);
        l.rows.append(r);
    }
    // Limits exist for the single and team categories only, and factors for single and pair only,
    // so each page has categories with and without each side value.
    l.qualiLimits.insert(single, 1200);
    l.qualiLimits.insert(team, 2500);
    l.factors.insert(single, 1.1);
    l.factors.insert(pair, 0.95);
    l.groupPlan.insert(101, GroupPlanEntry{0, day1("09:00")});
    l.groupPlan.insert(103, GroupPlanEntry{15, day1("09:30")});
    l.groupPlan.insert(105, GroupPlanEntry{90, day1("11:30")});
    l.groupPlan.insert(107, GroupPlanEntry{10, day1("12:00")});
    l.groupPlan.insert(201, GroupPlanEntry{0, day1("09:00")});
    // A 720-minute pause before 08:30 of the second day places the previous group's end at 20:30
    // of the first, so the plan crosses a day change.
    l.groupPlan.insert(203, GroupPlanEntry{720, day1("08:30").addDays(1)});
    l.judges = QStringList{QStringLiteral("Anke"), QStringLiteral("Bernd"), QStringLiteral("Carla <Obfrau>"),
                           QStringLiteral("Dieter"), QStringLiteral("Eva & Fritz")};
    return l;
}

// The pages of the golden file, each under a line "== <mode> <mask>".
QHash<QString, QString> goldenPages()
{
    // A missing file yields an empty hash; wholePages then fails every row through its QVERIFY2
    // instead of crashing.
    QHash<QString, QString> pages;
    QFile file(QStringLiteral(QUARN_TEST_DATA "/resultpages.html"));
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QStringList parts = QString::fromUtf8(file.readAll()).split(QStringLiteral("== "), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int lineEnd = part.indexOf(QLatin1Char('\n'));
        // The key is the text up to the first newline and the page is everything after it,
        // newlines included, so the page must match toHtml's output byte for byte.
        pages.insert(part.left(lineEnd), part.mid(lineEnd + 1));
    }
    return pages;
}

} // namespace

// Each slot with a matching _data slot runs once per data row; QFETCH reads that row's columns by
// the names given to addColumn.
class tst_ResultHtml : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every expected name cell is written under name format 0.
    void initTestCase() { LumoProps::setNameFormat(0); }

    void pagesOfTheThreeModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        const QString anna = QStringLiteral("Anna &lt;A&amp;B&gt;");
        // In the result list the final row gets place 1, and the waiting row gets no place and a
        // blank line to write on; category 27 comes first because its first row, Bert, is first in
        // the list.
        QTest::newRow("result list: a table per category, places of final rows")
            << 0
            << tableStart + thead(header("Platz")) + cells("1", anna, "8,00", "8,50") +
                   cells("", "Bert", "7,00", "_____,___") + tableEnd + tableStart + thead(header("Platz")) +
                   cells("1", "Cora", "8,50", "9,00") + tableEnd;
        // In the start list the start number replaces the place and no result is shown, not even
        // for final rows.
        QTest::newRow("start list: by start number")
            << 1
            << tableStart + thead(header("Start")) + cells("101", anna, "8,00", "_____,___") +
                   cells("102", "Bert", "7,00", "_____,___") + tableEnd + tableStart + thead(header("Start")) +
                   cells("103", "Cora", "8,50", "_____,___") + tableEnd;
        // The final rows in the order of their categories' first rows; the
        // waiting row continues the table of its category.
        QTest::newRow("combined list: final rows ranked first, then by start number")
            << 2
            << tableStart + thead(header("Start")) + cells("( 1 )", "Cora", "8,50", "9,00") + tableEnd + tableStart +
                   thead(header("Start")) + cells("( 1 )", anna, "8,00", "8,50") + cells("102", "Bert", "7,00", "") +
                   tableEnd;
    }
    void pagesOfTheThreeModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, page);
        // The title already in html must survive, which shows that toHtml appends to the string
        // instead of replacing it.
        ACStartResultlist l = twoCategories();
        QString html = QStringLiteral("<h1>Title</h1>");
        l.toHtml(html, mode, ACStartResultlist::HeaderRow | ACStartResultlist::NoWidths);
        QCOMPARE(html, QStringLiteral("<h1>Title</h1>") + page);
    }

    void unknownModeWritesNothing()
    {
        ACStartResultlist l = twoCategories();
        QString html = QStringLiteral("kept");
        // ignoreMessage also makes the test fail if this warning is not emitted, so mode 3 must
        // both warn and leave "kept" untouched.
        QTest::ignoreMessage(QtWarningMsg, "ACStartResultlist::toHtml: unknown mode 3");
        l.toHtml(html, 3, ACStartResultlist::HeaderRow);
        QCOMPARE(html, QStringLiteral("kept"));
    }

    void rowCells_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("outOfCompetition");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Columns are mode, state, result, out of competition, then the expected start, name and
        // result cells; numbers stand for the states named in each row label.
        QTest::newRow("result list, final") << 0 << 4 << 850 << false << "1"
                                            << "S"
                                            << "8,50";
        QTest::newRow("result list, final AK") << 0 << 4 << 850 << true << " AK"
                                               << "S"
                                               << "8,50";
        QTest::newRow("result list, waiting") << 0 << 7 << 0 << false << ""
                                              << "S"
                                              << "_____,___";
        QTest::newRow("result list, in progress at 0") << 0 << 1 << 0 << false << ""
                                                       << "S"
                                                       << "0,00";
        QTest::newRow("result list, in progress") << 0 << 3 << 640 << false << ""
                                                  << "S"
                                                  << "6,40";
        QTest::newRow("aborted") << 0 << 2 << 0 << false << ""
                                 << "S"
                                 << "Abbruch";
        // Struck-out names go through the name cell unescaped as <s> markup, while the result cell
        // shows a word instead of points.
        QTest::newRow("attest struck out") << 0 << 5 << -99998 << false << ""
                                           << "<s>S</s>"
                                           << "Attest";
        QTest::newRow("absent struck out") << 1 << 6 << -99999 << false << "101"
                                           << "<s>S</s>"
                                           << "Fehlt";
        QTest::newRow("start list, final") << 1 << 4 << 850 << false << "101"
                                           << "S"
                                           << "_____,___";
        QTest::newRow("start list, AK") << 1 << 7 << 0 << true << "101 AK"
                                        << "S"
                                        << "_____,___";
        QTest::newRow("combined, final") << 2 << 4 << 850 << false << "( 1 )"
                                         << "S"
                                         << "8,50";
        QTest::newRow("combined, final AK") << 2 << 4 << 850 << true << " AK"
                                            << "S"
                                            << "8,50";
        QTest::newRow("combined, waiting") << 2 << 7 << 0 << false << "101"
                                           << "S"
                                           << "";
        // With the same waiting state, a coded result shows "0,00" in the combined list where
        // result 0 shows nothing, so the result value and not only the state picks the cell.
        QTest::newRow("combined, waiting with a code") << 2 << 7 << -100000 << false << "101"
                                                       << "S"
                                                       << "0,00";
        QTest::newRow("combined, in progress at 0") << 2 << 1 << 0 << false << "101"
                                                    << "S"
                                                    << "";
        QTest::newRow("combined, in progress") << 2 << 3 << 640 << false << "101"
                                               << "S"
                                               << "6,40";
    }
    void rowCells()
    {
        QFETCH(int, mode);
        QFETCH(int, state);
        QFETCH(int, result);
        QFETCH(bool, outOfCompetition);
        QFETCH(QString, start);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        ACStartResultlist l;
        l.rows.append(row(101, 27, state, result, QStringLiteral("S")));
        l.rows[0].outOfCompetition = outOfCompetition;
        l.rows[0].place = 4; // stale: only ranking gives places
        QString html;
        // Mask 0 writes no header, so the expected page is just the table with one cell row; given
        // points are 0 here and appear as "0,00".
        l.toHtml(html, mode, 0);
        QCOMPARE(html, tableStart + cells(start, name, "0,00", shown) + tableEnd);
    }

    // The pages write points texts of their own making; they must read as
    // the points texts everywhere else.
    void pointsTexts_data()
    {
        QTest::addColumn<int>("value");
        // Covers zero, small, rounding and large values and both int limits, so the page's own
        // formatting must agree with punkteToText even at overflow-prone extremes.
        for (int value : {0, 5, 1234, -1, -99, -100, -150, 99999, 12345678, INT_MIN, INT_MAX})
            QTest::addRow("%d", value) << value;
    }
    void pointsTexts()
    {
        QFETCH(int, value);
        // The given-points cell must always equal punkteToText; only the result cell clamps
        // negatives.
        const QString expected = QString::fromLatin1(punkteToText(value));
        ACStartResultlist l;
        l.rows.append(row(101, 27, StateFinal, value, QStringLiteral("S"), value));
        QString html;
        l.toHtml(html, ACStartResultlist::ResultList, 0);
        const QString shown = value < 0 ? QStringLiteral("0,00") : expected; // results below 0 show as 0
        QCOMPARE(html, tableStart + cells("1", "S", expected, shown) + tableEnd);
    }

    void startListPageBreaks()
    {
        ACStartResultlist l;
        l.rows.append(row(201, 27, StateWaiting, 0, QStringLiteral("C")));
        l.rows.append(row(102, 27, StateWaiting, 0, QStringLiteral("B")));
        l.rows.append(row(101, 27, StateWaiting, 0, QStringLiteral("A")));
        // The break closes the open table and starts a new one on the next printed page.
        const QString pageBreak = tableEnd + QStringLiteral("<p style='page-break-before:always'>\n");
        QString html;
        l.toHtml(html, ACStartResultlist::StartList, 0);
        // The expected page sorts the rows by start number and puts the break where the numbers
        // pass from the 100s (102) to the 200s (201).
        QCOMPARE(html, tableStart + cells("101", "A", "0,00", "_____,___") + cells("102", "B", "0,00", "_____,___") +
                           pageBreak + tableStart + cells("201", "C", "0,00", "_____,___") + tableEnd);

        // A list that starts in area 2 begins with the break.
        html.clear();
        l.filterFlaeche(2).toHtml(html, ACStartResultlist::StartList, 0);
        QCOMPARE(html, pageBreak + tableStart + cells("201", "C", "0,00", "_____,___") + tableEnd);
    }

    void headerWidths_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("sideTables"); // quali limits and factors
        QTest::addColumn<QString>("header");
        const QString startClub =
            QStringLiteral("<tr><th align=\"center\" width=\"8%\">Start</th><th align=\"left\" width=\"42%\">Name</th>"
                           "<th align=\"left\" width=\"32%\">Verein</th><th align=\"right\" width=\"8%\">Aufg.</th>"
                           "<th align=\"right\" width=\"10%\">Ausgef.</th></tr>\n");
        // Mask values are passed as raw numbers; the row labels say what each mask is expected to
        // produce.
        QTest::newRow("start list with clubs: two flexible columns") << 1 << 0x0006 << true << startClub;
        QTest::newRow("combined list drops best and checksum") << 2 << 0x020E << true << startClub;
        QTest::newRow("result list markers")
            << 0 << 0x001A << true
            << "<tr><th align=\"center\" width=\"8%\">Platz</th><th align=\"left\" width=\"62%\">Name</th>"
               "<th align=\"right\" width=\"8%\">Aufg.</th><th align=\"right\" width=\"8%\">Bestl.</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th><th width=\"2%\"></th><th width=\"2%\"></th></tr>\n";
        QTest::newRow("factor column replaces best")
            << 0 << 0x200A << true
            << "<tr><th align=\"center\" width=\"8%\">Platz</th><th align=\"left\" width=\"64%\">Name</th>"
               "<th align=\"right\" width=\"8%\">Aufg.</th><th align=\"right\" width=\"8%\">x Multi</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th><th width=\"2%\"></th></tr>\n";
        QTest::newRow("no factors, no factor column")
            << 0 << 0x200A << false
            << "<tr><th align=\"center\" width=\"8%\">Platz</th><th align=\"left\" width=\"64%\">Name</th>"
               "<th align=\"right\" width=\"8%\">Aufg.</th><th align=\"right\" width=\"8%\">Bestl.</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th><th width=\"2%\"></th></tr>\n";
        // Without limits the quali marker column goes, and the name widens to 74 so the sum stays
        // 100 (8+74+8+10).
        QTest::newRow("no limits, no quali column")
            << 0 << 0x0012 << false
            << "<tr><th align=\"center\" width=\"8%\">Platz</th><th align=\"left\" width=\"74%\">Name</th>"
               "<th align=\"right\" width=\"8%\">Aufg.</th><th align=\"right\" width=\"10%\">Ausgef.</th></tr>\n";
        QTest::newRow("nation before federation")
            << 1 << 0x4802 << true
            << "<tr><th align=\"center\" width=\"8%\">Start</th><th align=\"left\" width=\"64%\">Name</th>"
               "<th align=\"center\" width=\"10%\">Nation</th><th align=\"right\" width=\"8%\">Aufg.</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th></tr>\n";
        QTest::newRow("federation")
            << 1 << 0x4002 << true
            << "<tr><th align=\"center\" width=\"8%\">Start</th><th align=\"left\" width=\"64%\">Name</th>"
               "<th align=\"center\" width=\"10%\">Verband</th><th align=\"right\" width=\"8%\">Aufg.</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th></tr>\n";
        // 8+62+10+10+10 makes 100: with the given column hidden the name keeps what the two
        // centred 10-percent columns leave.
        QTest::newRow("category and checksum, given hidden")
            << 1 << 0x0642 << true
            << "<tr><th align=\"center\" width=\"8%\">Start</th><th align=\"left\" width=\"62%\">Name</th>"
               "<th align=\"center\" width=\"10%\">Diszi</th><th align=\"center\" width=\"10%\">Prüfs.</th>"
               "<th align=\"right\" width=\"10%\">Ausgef.</th></tr>\n";
        QTest::newRow("no widths")
            << 0 << 0x801A << true
            << "<tr><th align=\"center\" >Platz</th><th align=\"left\" >Name</th><th align=\"right\" >Aufg.</th>"
               "<th align=\"right\" >Bestl.</th><th align=\"right\" >Ausgef.</th><th ></th><th ></th></tr>\n";
    }
    void headerWidths()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);
        QFETCH(bool, sideTables);
        QFETCH(QString, header);
        ACStartResultlist l;
        l.rows.append(row(101, 27, StateFinal, 850, QStringLiteral("A")));
        // Both side tables are keyed by category 27, the only category here; without them the
        // columns that depend on them are expected to disappear.
        if (sideTables) {
            l.qualiLimits.insert(27, 800);
            l.factors.insert(27, 1.25);
        }
        QString html;
        l.toHtml(html, mode, mask);
        // With the category column the header sits directly after the table start with no thead,
        // as allColumns shows, so it is cut from the table start to the end of the first row
        // instead.
        const QString head = mask & ACStartResultlist::CategoryColumn
                                 ? between(html, tableStart, QStringLiteral("</tr>\n")) + QStringLiteral("</tr>\n")
                                 : between(html, QStringLiteral("<thead>"), QStringLiteral("</thead>"));
        QCOMPARE(head, header);
    }

    void headRowSpans_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("headRow");
        // The head row's cells are expected to span 2+1+2 columns here, against 2+3 and 4 in the
        // next rows, for the same single row.
        QTest::newRow("three cells")
            << 1 << 0x0035
            << "<tr><th colspan=\"2\" align=\"left\">1er &lt;Schüler&gt;</th><th colspan=\"1\" align=\"left\">"
               "Beginn: 09:00</th><th colspan=\"2\" align=\"right\">Quali: 8,00</th></tr>\n";
        QTest::newRow("quali cell over more than 16 percent")
            << 0 << 0x0011
            << "<tr><th colspan=\"2\" align=\"left\">1er &lt;Schüler&gt;</th>"
               "<th colspan=\"3\" align=\"right\">Quali: 8,00</th></tr>\n";
        QTest::newRow("one cell") << 1 << 0x0001
                                  << "<tr><th colspan=\"4\" align=\"left\">1er &lt;Schüler&gt;</th></tr>\n";
    }
    void headRowSpans()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);
        QFETCH(QString, headRow);
        ACStartResultlist l;
        l.rows.append(row(101, 27, StateFinal, 850, QStringLiteral("A")));
        l.rows[0].categoryName = QStringLiteral("1er <Schüler>");
        l.qualiLimits.insert(27, 800);
        l.groupPlan.insert(101, GroupPlanEntry{0, day1("09:00")});
        QString html;
        l.toHtml(html, mode, mask);
        // Only the thead content is compared, so the rest of the page may vary with the mask.
        QCOMPARE(between(html, QStringLiteral("<thead>"), QStringLiteral("</thead>")), headRow);
    }

    void groupPlanPauses()
    {
        ACStartResultlist l;
        l.rows.append(row(101, 27, StateWaiting, 0, QStringLiteral("A")));
        l.rows.append(row(102, 27, StateWaiting, 0, QStringLiteral("B")));
        l.rows.append(row(103, 30, StateWaiting, 0, QStringLiteral("C")));
        l.rows.append(row(104, 30, StateWaiting, 0, QStringLiteral("D")));
        l.rows[0].categoryName = l.rows[1].categoryName = QStringLiteral("Kat A");
        l.rows[2].categoryName = l.rows[3].categoryName = QStringLiteral("Kat B");
        l.groupPlan.insert(101, GroupPlanEntry{0, day1("09:00")});
        // 20-minute pause before 10:00; the expected page prints it with the next start time.
        l.groupPlan.insert(102, GroupPlanEntry{20, day1("10:00")});
        // A 75-minute pause is expected as "1:15 h" and without a start time, unlike the 20-minute
        // one.
        l.groupPlan.insert(103, GroupPlanEntry{75, day1("12:00")});
        // Ten hours before 08:00 of the second day lies on the first.
        l.groupPlan.insert(104, GroupPlanEntry{600, day1("08:00").addDays(1)});
        const auto waiting = [](const char *start, const char *name) {
            return cells(start, name, "0,00", "_____,___");
        };

        // toHtml is called on a copy so that l stays unchanged for the second half, which filters
        // it by category.
        ACStartResultlist headRows = l;
        QString html;
        headRows.toHtml(html, ACStartResultlist::StartList,
                        ACStartResultlist::HeadRows | ACStartResultlist::GroupPlanLines);
        // Every group gets its own table and head row; the second day's start carries "(2. Tag)",
        // and the day-change line comes before it.
        QCOMPARE(html, tableStart + thead(headRow("Kat A", "Beginn: 09:00")) + waiting("101", "A") + tableEnd +
                           "<p align=\"center\"><b>Pause: 20 min, Beginn: 10:00</b></p>" + tableStart +
                           thead(headRow("Kat A", "Beginn: 10:00")) + waiting("102", "B") + tableEnd +
                           "<p align=\"center\"><b>Pause: 1:15 h</b></p>" + tableStart +
                           thead(headRow("Kat B", "Beginn: 12:00")) + waiting("103", "C") + tableEnd +
                           "<p align=\"center\"><b>-------- nächster Tag --------<br></b></p>" + tableStart +
                           thead(headRow("Kat B", "Beginn: 08:00 (2. Tag)")) + waiting("104", "D") + tableEnd);

        // With the header row a category goes on after its pause under a
        // header of its own.
        ACStartResultlist headerRow = l.filterCategory(27);
        html.clear();
        headerRow.toHtml(html, ACStartResultlist::StartList,
                         ACStartResultlist::HeaderRow | ACStartResultlist::GroupPlanLines |
                             ACStartResultlist::NoWidths);
        // The second table is expected with "<thead>" straight after the table tag on the same
        // line, unlike tableStart's trailing newline.
        QCOMPARE(html, tableStart + thead(header("Start")) + waiting("101", "A") + tableEnd +
                           "<p align=\"center\"><b>Pause: 20 min, Beginn: 10:00</b></p>" +
                           "<table width=\"100%\"><thead>" + header("Start") + "</thead>" + waiting("102", "B") +
                           tableEnd);
    }

    void allColumns()
    {
        ACStartResultlist l;
        // A single-category row carries three athletes; with AthleteNames and UpperSurnames each
        // "Surname|Given" is shown as "Given SURNAME" and the three are joined with " / ".
        ACStartResult team = row(101, categoryCode(1, 2, 1), StateFinal, 1000, QStringLiteral("Team <X>"), 800);
        team.athletes =
            QStringList{QStringLiteral("Muster|Max"), QStringLiteral("Schulz|Eva"), QStringLiteral("Öz|Ali")};
        team.clubs = QStringList{QStringLiteral("RV <1>")};
        team.nations = QStringList{QStringLiteral("GER"), QStringLiteral("<AUT>")};
        team.pruefsumme = 0xabcdef;
        team.bestleistung = 900;
        ACStartResult pair = row(102, categoryCode(2, 1, 6), StateFinal, 650, QStringLiteral("Paar"), 700);
        pair.athletes = QStringList{QStringLiteral("A|B"), QStringLiteral("C|D")};
        pair.clubs = QStringList{QStringLiteral("RV 1"), QStringLiteral("RV & 2")};
        l.rows << team << pair;
        // Factor 1.25 on the team's given 800 gives the "10,00" in the factor column; the pair's
        // category has no factor, so its cell is empty.
        l.factors.insert(team.category, 1.25);
        // The team's 1000 reaches its limit 950 and gets the "Q" marker; the pair's 650 is below
        // its 700 and gets none.
        l.qualiLimits.insert(team.category, 950);
        l.qualiLimits.insert(pair.category, 700);

        QString html;
        using L = ACStartResultlist;
        // Both rows get place 1, since they are in different categories, even though they share
        // one table.
        l.toHtml(html, L::ResultList,
                 L::CategoryColumn | L::NationColumn | L::ChecksumColumn | L::FactorColumn | L::BestColumn |
                     L::QualiColumn | L::ClubColumn | L::AthleteNames | L::UpperSurnames | L::HeaderRow | L::NoWidths);
        // All categories share one table under one header.
        QCOMPARE(html,
                 tableStart +
                     "<tr><th align=\"center\" >Platz</th><th align=\"left\" >Name</th><th align=\"center\" >Diszi</th>"
                     "<th align=\"center\" >Nation</th><th align=\"left\" >Verein</th><th align=\"center\" >Prüfs.</th>"
                     "<th align=\"right\" >Aufg.</th><th align=\"right\" >x Multi</th>"
                     "<th align=\"right\" >Ausgef.</th><th ></th><th ></th></tr>\n"
                     "<tr><td align=\"center\" >1</td>"
                     "<td align=\"left\" ><small>Max MUSTER / Eva SCHULZ / Ali ÖZ</small></td>"
                     "<td align=\"center\" >1erSWD</td><td align=\"center\" >GER / &lt;AUT&gt;</td>"
                     "<td align=\"left\" >Team &lt;X&gt;</td><td align=\"center\" ><small>00ABCDEF</small></td>"
                     "<td align=\"right\" >8,00</td><td align=\"right\" >10,00</td>"
                     "<td align=\"right\" >&nbsp;10,00</td><td ><b>B</b></td><td ><b>Q</b></td></tr>\n"
                     "<tr><td align=\"center\" >1</td><td align=\"left\" ><small>B A / D C</small></td>"
                     "<td align=\"center\" >2erJM</td><td align=\"center\" ></td>"
                     "<td align=\"left\" >RV 1 / RV &amp; 2</td><td align=\"center\" ><small>00000000</small></td>"
                     "<td align=\"right\" >7,00</td><td align=\"right\" ></td>"
                     "<td align=\"right\" >&nbsp;6,50</td><td ><b>B</b></td><td ></td></tr>\n" +
                     tableEnd);
    }

    // Whole pages of a competition day, each mode with the masks the
    // programs use and with mixtures of the rest, against pages kept in a
    // file: the markup between the cells is pinned as well as the cells.
    void wholePages_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");
        using L = ACStartResultlist;
        // Each mask is run in all three modes, giving 24 rows, and each row needs a page of the
        // same name in the golden file.
        const int masks[] = {
            0,
            L::HeaderRow | L::NoWidths, // the hall displays
            L::HeaderRow | L::NationColumn | L::NoWidths,
            L::HeadRows | L::HeaderRow | L::GroupPlanLines | L::QualiColumn | L::BestColumn | L::ClubColumn |
                L::AthleteNames | L::JudgesSection,
            L::HeadRows | L::GroupPlanLines | L::FederationColumn | L::HideGiven | L::ChecksumColumn | L::FactorColumn |
                L::UpperSurnames | L::AthleteNames,
            L::CategoryColumn | L::HeaderRow | L::GroupPlanLines | L::ClubColumn | L::QualiColumn,
            0xFFFF & ~L::CategoryColumn,
            0xFFFF,
        };
        for (int mode : {L::ResultList, L::StartList, L::CombinedList}) {
            for (int mask : masks)
                QTest::addRow("%d 0x%04x", mode, mask) << mode << mask;
        }
    }
    void wholePages()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);
        // Static, so the file is read once for all 24 rows.
        static const QHash<QString, QString> golden = goldenPages();
        const QString key = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY2(golden.contains(key), "no page of that name in resultpages.html");
        ACStartResultlist l = competitionDay();
        QString html;
        l.toHtml(html, mode, mask);
        // The full page is compared, so any change in spacing or newlines between cells also shows
        // as a failure.
        QCOMPARE(html, golden.value(key));
    }

    void judgesSection()
    {
        ACStartResultlist l;
        l.rows.append(row(101, 27, StateFinal, 850, QStringLiteral("A")));
        l.judges = QStringList{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cem"),
                               QStringLiteral("<Dora & Co>")};
        QString html;
        l.toHtml(html, ACStartResultlist::ResultList, ACStartResultlist::JudgesSection);
        // Four judges are expected as a row of three and a row of one, escaped like the other
        // cells, after two empty paragraphs and a "Jury" heading at the end of the page.
        QVERIFY2(html.endsWith(tableEnd + "<p></p><p></p><b>Jury</b>\n" + tableStart +
                               "<tr><td>Ann</td><td>Ben</td><td>Cem</td></tr>\n"
                               "<tr><td>&lt;Dora &amp; Co&gt;</td></tr>\n</table>\n"),
                 qPrintable(html));

        html.clear();
        // The same list in the combined mode must leave the judges section out even though the
        // mask asks for it.
        l.toHtml(html, ACStartResultlist::CombinedList, ACStartResultlist::JudgesSection);
        QVERIFY(!html.contains(QStringLiteral("Jury")));
    }
};

QTEST_GUILESS_MAIN(tst_ResultHtml)
#include "tst_resulthtml.moc"
