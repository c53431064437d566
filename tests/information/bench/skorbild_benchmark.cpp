// Skorbild as a hall runs it, measured from outside (BenchProcess.h). Not a
// test: it prints figures. Run it through tests/isolate.sh (the target
// skorbild_benchmark_run does).
//
// 1. "Skorbild --id=1" and the minimal Qt station as Punktblick of area 1,
//    in alternating runs with one heartbeat peer on the network: process
//    start to first frame flushed, resident memory, processor time while
//    idle.
// 2. The Chiefs of four areas (in bench_hall_station) send running scores
//    at once, each its next 5 to 15 ms after the previous one was
//    acknowledged. A score counts as shown with the first frame flushed that
//    carries its text; one that no frame ever carried (overtaken by the next
//    before it was painted) is a miss. The delay runs from the moment the
//    Chief handed the score to its transport, so it holds the sending, the
//    loopback and the program's receiving, drawing and flushing. The same
//    series goes to the minimal Qt station, which shows the scores of
//    area 1 in its one label; areas 1 to 3 are on Skorbild's panes, area 4
//    on none.
//   skorbild_benchmark [idle seconds [scores per area]]

#include "BenchProcess.h"
#include "LumoPunkte.h"
#include "QuarnAddress.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace Bench;

namespace {

QString scoreText(int area, int n)
{
    char text[9];
    punkteToText(text, area * 10000 + n, ',');
    return QString::fromLatin1(text);
}

Delays areas(std::map<int, Delays> &byArea, int first, int last)
{
    Delays all;
    for (int a = first; a <= last; ++a) {
        all.ms.insert(all.ms.end(), byArea[a].ms.begin(), byArea[a].ms.end());
        all.missed += byArea[a].missed;
    }
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(quietDebug);
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int scores = argc > 2 ? std::max(10, std::atoi(argv[2])) : 1000;

    Screen screen;
    seedSettings(QStringLiteral("Skorbild"));
    const Program skorbild = quarnProgram("Skorbild", {QStringLiteral("--id=1")});
    const Program reference = qtStation(Punktblick, 1);
    footprint(skorbild, reference, screen, 5, 3, idleSeconds);

    const struct {
        int pane3;
        const char *name;
    } layouts[] = {{20, "areas 1, 2, 3 and the result list of all areas (as first started)"},
                   {10, "areas 1, 2, 3 and 1 (area 1 on two panes)"}};
    const QStringList series{QStringLiteral("--scores=1,2,3,4"), QStringLiteral("--count=%1").arg(scores),
                             QStringLiteral("--await=%1:1:0").arg(Punktblick)};
    std::map<int, Delays> byLayout[2];
    std::map<int, Delays> floor;
    const int rounds = 2;
    for (int round = 0; round < rounds; ++round) {
        for (int l = 0; l < 2; ++l) {
            seedSettings(QStringLiteral("Skorbild"), {{QStringLiteral("windowContent_3"), layouts[l].pane3}});
            QByteArray ending;
            if (!latencyRun(skorbild, screen, series, scoreText, &byLayout[l], &ending))
                continue;
            if (ending != "ended with status 0")
                std::printf("note: a run of Skorbild %s\n", ending.constData());
        }
        QByteArray ending;
        if (!latencyRun(reference, screen, series, scoreText, &floor, &ending))
            continue;
    }
    std::printf("-- running scores, 4 areas sending at once, %d per area and run, %d runs, on %s\n", scores, rounds,
                screen.name().constData());
    std::printf("handed to the Chief's transport -> first frame flushed that carries it (target: median at most 2 "
                "ms; a score never shown counts as a miss):\n");
    for (int l = 0; l < 2; ++l) {
        std::printf("  Skorbild, panes showing %s:\n", layouts[l].name);
        std::printf("    areas 1-3: %s\n", areas(byLayout[l], 1, 3).summary().constData());
        std::printf("    area 1:    %s\n", areas(byLayout[l], 1, 1).summary().constData());
    }
    std::printf("  minimal Qt station, area 1: %s\n", areas(floor, 1, 1).summary().constData());
    return 0;
}
