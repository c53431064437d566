// How long a start and result list of 2,000 starters in 20 categories takes
// to filter, sort, rank and page, as the result pages of the hall displays do
// it. Not a test: it prints numbers (target: under 20 ms for the whole).

#include "ACStartResult.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// With 2000 starters and 20 categories, i * categoryCount / starters gives a hundred consecutive
// rows per category: rows 0 to 99 get index 0 and rows 1900 to 1999 get index 19.
constexpr int starters = 2000;
constexpr int categoryCount = 20;
constexpr int rounds = 25;

// The fixed seed makes the list the same on every run; codes must end up with categoryCount
// entries, because the row loop indexes it with 0 to 19.
ACStartResultlist buildList()
{
    QRandomGenerator random(4711); // the same list every run
    ACStartResultlist list;
    list.rows.reserve(starters);
    // Five disciplines times four age classes give 20 codes, the gender alternating 1, 2 with the
    // number of codes already appended.
    QList<int> codes;
    for (int diszi : {1, 2, 4, 5, 6}) {
        for (int ak : {1, 2, 6, 7})
            codes.append(categoryCode(diszi, 1 + codes.size() % 2, ak));
    }
    for (int i = 0; i < starters; ++i) {
        ACStartResult r;
        // The categories run in blocks as a day's plan has them; a hundred
        // start numbers to a riding area.
        const int category = i * categoryCount / starters;
        // Start numbers run from 101 to 2100 in row order.
        r.startnummer = 101 + i;
        r.category = codes.at(category);
        r.categoryName = QStringLiteral("Kategorie %1").arg(category);
        r.name = QStringLiteral("Starter <%1> & Co").arg(i);
        r.athletes = QStringList{ACStartResult::athleteEntry(QStringLiteral("Muster%1").arg(i), QStringLiteral("Max")),
                                 ACStartResult::athleteEntry(QStringLiteral("Probe%1").arg(i), QStringLiteral("Eva"))};
        r.clubs = QStringList{QStringLiteral("RV Club %1").arg(i % 150)};
        r.federations = QStringList{QStringLiteral("LV %1").arg(i % 16)};
        r.nations = QStringList{QStringLiteral("GER")};
        // The set-out points lie in 10000 to 29999, and the best score up to 2999 below them.
        r.aufgestellt = 10000 + int(random.bounded(20000));
        r.bestleistung = r.aufgestellt - int(random.bounded(3000));
        const int roll = int(random.bounded(100));
        // roll 0 to 79 gives state 4, 80 to 87 state 7, 88 to 91 state 1, 92 to 94 state 2, 95 to
        // 97 state 5 and 98 to 99 state 6; only state 4 gets a result, the rest 0.
        r.state = roll < 80 ? 4 : roll < 88 ? 7 : roll < 92 ? 1 : roll < 95 ? 2 : roll < 98 ? 5 : 6;
        // Results on a coarse grid, so ties are common.
        r.result = r.state == 4 ? r.aufgestellt - int(random.bounded(40)) * 50 : 0;
        // Mean execution deductions of 0 to 90 in steps of 10.
        r.meanAbzugAusf = int(random.bounded(10)) * 10;
        // About one row in fifty is out of competition.
        r.outOfCompetition = random.bounded(50) == 0;
        list.rows.append(r);
    }
    // Every code gets the same qualifying limit and a factor of 1.0 + (code mod 5) * 0.05, so 1.00
    // to 1.20.
    for (int code : qAsConst(codes)) {
        list.qualiLimits.insert(code, 15000);
        list.factors.insert(code, 1.0 + code % 5 * 0.05);
    }
    // A group plan entry for every fortieth row, 50 in all, keyed by start number, each 90 s per
    // row after 8:00: row 40 starts at 9:00.
    for (int i = 0; i < starters; i += 40)
        list.groupPlan.insert(list.rows.at(i).startnummer,
                              GroupPlanEntry{15, QDateTime(QDate(2024, 5, 4), QTime(8, 0)).addSecs(i * 90)});
    return list;
}

// CPU time of this thread: what one core spends, whatever else the machine runs.
qint64 threadNs()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the CPU time spent by this thread; seconds and
    // nanoseconds are joined into one count of nanoseconds.
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Median and best time of one measurement, in milliseconds.
struct Figure {
    double median = 0;
    double best = 0;
};

// Times work rounds times, sorts the times and takes index rounds / 2 as the median (index 12, the
// 13th of 25) and the smallest as the best. sink keeps every return value, so the work cannot be
// dropped, and prints its average per round.
Figure measure(const char *what, const std::function<int()> &work)
{
    std::vector<qint64> times;
    int sink = 0;
    for (int i = 0; i < rounds; ++i) {
        const qint64 start = threadNs();
        sink += work();
        times.push_back(threadNs() - start);
    }
    std::sort(times.begin(), times.end());
    const Figure f{times[times.size() / 2] / 1e6, times.front() / 1e6};
    std::printf("%-52s %7.2f ms %7.2f ms  (%d)\n", what, f.median, f.best, sink / rounds);
    return f;
}

} // namespace

// Runs each of the five measurements rounds times and prints its median and best, then their sums,
// which mirror the whole set of result pages, not a separate timed run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops every Qt message so that the printed table is all the output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // store stays const; each measurement works on a copy or a filtered list, so whatever toHtml
    // does to its list, every round starts from the same data.
    const ACStartResultlist store = buildList();
    std::printf("starters: %d in %d categories; median thread CPU time of %d rounds\n", starters, categoryCount,
                rounds);

    std::printf("%-52s %10s %10s\n", "", "median", "best");
    // The "all of it" line adds up the medians and the bests of the single measurements; the sum
    // of the bests need not match any one round.
    Figure total;
    const auto add = [&total](const Figure &f) {
        total.median += f.median;
        total.best += f.best;
    };
    // One HTML page per category, each from a filtered list, with the sizes summed so that none of
    // the work goes unused.
    add(measure("result pages, each category filtered, ranked, paged", [&]() {
        int size = 0;
        QList<LumoDBString> categories;
        store.categories(categories);
        for (const LumoDBString &c : qAsConst(categories)) {
            QString html;
            store.filterCategory(c.id).toHtml(html, ACStartResultlist::ResultList, 0x8802);
            size += html.size();
        }
        // The size in thousands of characters, which measure adds to its sink and prints as the
        // average per round.
        return size / 1000;
    }));
    add(measure("whole list ranked and paged (result list)", [&]() {
        QString html;
        ACStartResultlist copy = store.filterFlaeche(0);
        copy.toHtml(html, ACStartResultlist::ResultList, 0x811F);
        return html.size() / 1000;
    }));
    add(measure("start list of all areas with group plan", [&]() {
        QString html;
        // A full copy, since toHtml is called on a non-const list and store must stay unchanged
        // for the next round.
        ACStartResultlist copy = store;
        copy.toHtml(html, ACStartResultlist::StartList, 0x00A7);
        return html.size() / 1000;
    }));
    add(measure("combined list of all areas", [&]() {
        QString html;
        ACStartResultlist copy = store;
        copy.toHtml(html, ACStartResultlist::CombinedList, 0x8002);
        return html.size() / 1000;
    }));
    add(measure("judged only, ranked by result x factor", [&]() {
        // The figure in parentheses is the number of judged rows left after filtering.
        ACStartResultlist judged = store.judgedOnly();
        judged.sortByFactorResult();
        return judged.rows.size();
    }));
    // The 20 ms target is set against the sum of the medians.
    std::printf("%-52s %7.2f ms %7.2f ms  (target: under 20 ms)\n", "all of it", total.median, total.best);
    return 0;
}
