// Uebungsuhr as a hall runs it, measured from outside (BenchProcess.h). Not
// a test: it prints figures. Run it through tests/isolate.sh (the target
// uebungsuhr_benchmark_run does).
//
// 1. "Uebungsuhr --id=2" and the minimal Qt station as training-times
//    station 2, in alternating runs with one heartbeat peer on the network:
//    process start to first frame flushed, resident memory, processor time
//    while idle.
// 2. The office (in bench_hall_station) sends new schedules for area 1, each
//    5 to 15 ms after the previous one was acknowledged, to Uebungsuhr and,
//    in alternating runs, to the minimal Qt station (which shows the first
//    group of a schedule in its label). A schedule counts as shown with the
//    first frame flushed that carries the name of its first group; one that
//    no frame ever carried is a miss. The delay runs from the moment the
//    office handed the schedule to its transport.
//   uebungsuhr_benchmark [idle seconds [schedules per run]]

#include "BenchProcess.h"
#include "QuarnAddress.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace Bench;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(quietDebug);
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int schedules = argc > 2 ? std::max(10, std::atoi(argv[2])) : 250;

    Screen screen;
    seedSettings(QStringLiteral("Uebungsuhr"));
    const Program uebungsuhr = quarnProgram("Uebungsuhr", {QStringLiteral("--id=2")});
    const Program reference = qtStation(TrainingsZeiten, 0, 2);
    footprint(uebungsuhr, reference, screen, 5, 3, idleSeconds);

    const QStringList series{QStringLiteral("--schedules"), QStringLiteral("--count=%1").arg(schedules),
                             QStringLiteral("--await=%1:0:2").arg(TrainingsZeiten)};
    auto groupText = [](int, int n) { return QStringLiteral("Gruppe %1").arg(n); };
    std::map<int, Delays> subject, floor;
    const int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        QByteArray ending;
        if (!latencyRun(uebungsuhr, screen, series, groupText, &subject, &ending))
            continue;
        if (ending != "ended with status 0")
            std::printf("note: a run of Uebungsuhr %s\n", ending.constData());
        if (!latencyRun(reference, screen, series, groupText, &floor, &ending))
            continue;
    }
    std::printf("-- new schedules of area 1, %d per run, %d runs each, on %s\n", schedules, rounds,
                screen.name().constData());
    std::printf("handed to the office's transport -> first frame flushed that carries its first group (target: "
                "median at most 2 ms; a schedule never shown counts as a miss):\n");
    std::printf("  Uebungsuhr:         %s\n", subject[1].summary().constData());
    std::printf("  minimal Qt station: %s\n", floor[1].summary().constData());
    return 0;
}
