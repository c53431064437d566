// How long the results database takes to store the judgements of a
// competition and to build its ranked result list: 2,000 starters in ten
// categories, three juries each, written in transactions of 1,000
// judgements, then getErgebnisListe over the whole competition. Not a test:
// it prints numbers (target: the result list in under 100 ms).

#include "WertungListeDB.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 2000 starters times 3 juries give 6000 judgements, written in six transactions of 1000.
constexpr int starters = 2000;
constexpr int clubs = 150;
constexpr int juries = 3;
constexpr int perTransaction = 1000;
constexpr int rounds = 20;

// Prints what failed with the database's last error and returns false, so setUp can return its
// result directly; main instead returns 1 after calling it.
bool fail(const char *what, const WertungListeDB &db)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(db.lastError()));
    return false;
}

// Clubs, one rider per starter, the entries and the competition, each
// group in one transaction.
bool setUp(WertungListeDB &db, int &competition)
{
    // Clubs, riders, entries, the competition and the out-of-competition marks all go into one
    // transaction, committed at the end.
    if (!db.exec("BEGIN TRANSACTION setup;"))
        return fail("begin", db);
    for (int c = 0; c < clubs; ++c) {
        Club club;
        club.setName(QStringLiteral("RV Club %1").arg(c));
        club.Verband = QStringLiteral("LV %1").arg(c % 16);
        club.Nation = QStringLiteral("GER");
        // An insert returning an ID below 1 is taken as failure.
        if (db.insertVerein(club) < 1)
            return fail("club", db);
    }
    // Ten category codes as discipline, gender and age class; i * 10 / starters gives 200
    // consecutive starters per code, rows 0 to 199 the first.
    const int codes[][3] = {{1, 1, 4}, {1, 2, 4}, {1, 1, 5}, {1, 2, 5}, {1, 1, 6},
                            {1, 2, 6}, {2, 2, 5}, {2, 1, 6}, {4, 1, 6}, {6, 2, 6}};
    for (int i = 0; i < starters; ++i) {
        Athlete a;
        // The club is taken as an ID from 1 to clubs, so it points at the clubs inserted above
        // only if they got those IDs in insert order.
        a.Verein = 1 + i % clubs;
        a.setVorname(QStringLiteral("Vorname%1").arg(i));
        a.setNachname(QStringLiteral("Nachname%1").arg(i));
        a.gender = 1 + i % 2;
        a.birthday = QDate(2000, 1, 1);
        a.setNation(QStringLiteral("GER"));
        const int athlete = db.insertSportler(a);
        if (athlete < 1)
            return fail("athlete", db);
        // The categories run in blocks, as a day's plan has them.
        const int *code = codes[i * 10 / starters];
        ACCompetitorData e;
        e.Verein = a.Verein;
        e.setDisci(code[0], false);
        e.setAthleteId(0, athlete);
        e.setGender(code[1]);
        e.setAgeClass(code[2]);
        e.setName(QStringLiteral("Starter %1").arg(i));
        // Set-out points from 10000 to 14999.
        e.setGiven(10000 + i % 5000);
        if (db.insertStarter(e) < 1)
            return fail("starter", db);
    }
    Competition c;
    c.Datum = QDate(2026, 6, 1);
    c.Ort = QStringLiteral("Halle");
    c.Name = QStringLiteral("Benchmark");
    competition = db.insertCompetition(c);
    if (competition < 1)
        return fail("competition", db);
    // Marks every fortieth ID from 1 as out of competition: 1, 41, 81 and so on, 50 in all.
    for (int i = 1; i <= starters; i += 40) {
        if (!db.setOOC(competition, i))
            return fail("out of competition", db);
    }
    if (!db.exec("COMMIT TRANSACTION setup;"))
        return fail("commit", db);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The temporary directory holds the database file and is removed with it at exit.
    QTemporaryDir dir;
    WertungListeDB db;
    int competition = 0;
    // Any failure of the directory, the opening or the setup ends the program with 1.
    if (!dir.isValid() || !db.open(dir.filePath(QStringLiteral("bench.ldb"))) || !setUp(db, competition))
        return 1;

    // Fixed seed, so every run writes the same judgements.
    QRandomGenerator random(4711); // the same judgements every run
    QElapsedTimer timer;
    timer.start();
    int written = 0;
    for (int i = 0; i < starters; ++i) {
        for (int jury = 1; jury <= juries; ++jury) {
            // A transaction begins before the write when written is a multiple of 1000 and commits
            // after the 1000th write, so 6000 writes give six transactions, the last one
            // committed.
            if (written % perTransaction == 0 && !db.exec("BEGIN TRANSACTION judgements;")) {
                fail("begin", db);
                return 1;
            }
            ACJudgementData j;
            // WbID i + 1 matches the entry IDs 1 to 2000 given in insert order, with start numbers
            // 1001 to 3000.
            j.WbID = i + 1;
            j.WettID = competition;
            j.Startnummer = 1001 + i;
            j.Gericht = jury;
            j.State = StateFinal;
            // Difficulty deductions of 0 to 2999 and execution deductions of 0 to 190 in steps of
            // 10.
            j.AbzugSchw = int(random.bounded(3000));
            j.AbzugAusf = int(random.bounded(20)) * 10;
            // Setting a total time is what the label "with times" refers to.
            j.times.total = 300;
            if (db.insertJudgement(j) < 1) {
                fail("judgement", db);
                return 1;
            }
            if (++written % perTransaction == 0 && !db.exec("COMMIT TRANSACTION judgements;")) {
                fail("commit", db);
                return 1;
            }
        }
    }
    // The write time includes beginning and committing the transactions.
    const double writeMs = timer.nsecsElapsed() / 1e6;

    std::vector<double> times;
    int entries = 0;
    // Each round fills a fresh list, so every round builds the whole result list anew.
    for (int r = 0; r < rounds; ++r) {
        StartErgebnisList list;
        timer.restart();
        if (!db.getErgebnisListe(list, competition, 0, QString())) {
            fail("result list", db);
            return 1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        // The count of the last round, category heads included.
        entries = list.size();
    }
    // With 20 rounds, index 10 is the median and the first element the best.
    std::sort(times.begin(), times.end());

    std::printf("starters: %d in 10 categories, %d juries each, wall-clock time\n", starters, juries);
    // Judgements per second: written / writeMs * 1000, so 6000 in 500 ms gives 12000 per second.
    std::printf("%-46s %9.1f ms  (%.0f judgements/s, %d per transaction)\n", "write 6,000 judgements with times",
                writeMs, written / writeMs * 1000.0, perTransaction);
    std::printf("%-46s %9.2f ms median, %.2f ms best of %d  (target: under 100 ms)\n",
                "getErgebnisListe of the whole competition", times[times.size() / 2], times.front(), rounds);
    std::printf("%-46s %9d\n", "entries in the list (with category heads)", entries);
    return 0;
}
