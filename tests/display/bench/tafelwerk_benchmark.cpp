// Tafelwerk as a hall runs it, measured from outside (BenchProcess.h), and
// its relay cards. Not a test: it prints figures. Run it through
// tests/isolate.sh (the target tafelwerk_benchmark_run does).
//
// 1. "Tafelwerk --id=1" and the minimal Qt station as the display of area 1,
//    in alternating runs with one heartbeat peer on the network: process
//    start to first frame flushed, resident memory, processor time while
//    idle. The viewer's clock starts with the window and runs to 301 s, so
//    these idle stretches see it tick; one more run of each (1 start, 1 idle
//    stretch) begins its stretch only after the clock has stopped. Under
//    Xvfb also full screen.
// 2. The Chief of area 1 (in bench_hall_station) announces a starter and
//    sends running scores, each 5 to 15 ms after the previous one was
//    acknowledged, to Tafelwerk and, in alternating runs, to the minimal Qt
//    station. A score counts as shown with the first frame flushed that
//    carries its text; one that no frame ever carried is a miss. The delay
//    runs from the moment the Chief handed the score to its transport.
// 3. The relay frames, with the window in this process (relayFigures).
//   tafelwerk_benchmark [idle seconds [scores per run [late idle start, s; 0 = none]]]

#include "../CardEmulator.h"
#include "../DisplayTestSupport.h"

#include "AnzeigeWindow.h"
#include "BenchProcess.h"
#include "LumoPunkte.h"
#include "QuarnClock.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

double ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the event loop until the condition holds.
bool waitFor(const std::function<bool()> &condition, int timeoutMs) { return Bench::waitUntil(condition, timeoutMs); }

QString scoreText(int area, int n)
{
    char text[9];
    punkteToText(text, area * 10000 + n, ',');
    return QString::fromLatin1(text);
}

void scoreFigures(const Bench::Screen &screen, int scores)
{
    const Bench::Program tafelwerk = Bench::quarnProgram("Tafelwerk", {QStringLiteral("--id=1")});
    const Bench::Program reference = Bench::qtStation(Anzeige, 1);
    const QStringList series{QStringLiteral("--scores=1"), QStringLiteral("--count=%1").arg(scores),
                             QStringLiteral("--await=%1:1:0").arg(Anzeige)};
    std::map<int, Bench::Delays> subject, floor;
    const int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        QByteArray ending;
        if (!Bench::latencyRun(tafelwerk, screen, series, scoreText, &subject, &ending))
            continue;
        if (ending != "ended with status 0")
            std::printf("note: a run of Tafelwerk %s\n", ending.constData());
        if (!Bench::latencyRun(reference, screen, series, scoreText, &floor, &ending))
            continue;
    }
    std::printf("-- running scores of area 1, %d per run, %d runs each, on %s\n", scores, rounds,
                screen.name().constData());
    std::printf("handed to the Chief's transport -> first frame flushed that carries it (target: median at most 2 "
                "ms; a score never shown counts as a miss):\n");
    std::printf("  Tafelwerk:          %s\n", subject[1].summary().constData());
    std::printf("  minimal Qt station: %s\n", floor[1].summary().constData());
}

// --- relay frames (in this process) ----------------------------------------------

// The relay cards on a pseudo-terminal, read by a thread that blocks on the
// card side, the window in this process: from the clock's minute signal to
// the minute's frame at the card, and how far after the minute's real
// instant the clock's 500 ms tick raised it.

void relayFigures()
{
    constexpr int Rounds = 12;
    QTemporaryDir dir;
    CardTest::PtyPair pair(dir.path(), QStringLiteral("bench"));
    if (!pair.ready()) {
        std::printf("relay frames: no pseudo-terminal pair (socat missing?)\n");
        return;
    }
    QSettings().setValue(QLatin1String(RelaisCard::PortsKey), QStringList{pair.portName});
    setMessageBoxHandler([](const QString &, QMessageBox::Icon) {});

    // The cards: a thread that blocks on the card side, answers the
    // initialisation and notes when each minute frame is complete.
    const int fd = ::open(qPrintable(pair.cardSide), O_RDWR | O_NOCTTY);
    std::vector<SteadyClock::time_point> minuteFrames;
    std::mutex lock;
    std::atomic<bool> quit{false};
    std::atomic<bool> lampsOff{false}; // the all-off frame that ends the lamp test
    std::thread cards([&]() {
        QByteArray pending;
        while (!quit) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            const SteadyClock::time_point at = SteadyClock::now();
            if (n <= 0)
                continue;
            pending.append(buffer, int(n));
            while (pending.size() >= 4) {
                const QByteArray f = pending.left(4);
                pending.remove(0, 4);
                if (f == CardTest::frame(1, 0, 0)) {
                    const QByteArray answer = CardTest::frame(254, 0, 1) + CardTest::frame(1, 1, 0);
                    if (::write(fd, answer.constData(), size_t(answer.size())) < 0)
                        return;
                } else if (f == CardTest::frame(3, 0, 0)) {
                    lampsOff = true;
                } else if (f == CardTest::frame(3, 0, RelaisCard::minuteBits(1))) {
                    std::lock_guard<std::mutex> g(lock);
                    minuteFrames.push_back(at);
                }
            }
        }
    });

    AnzeigeOptions o;
    o.arguments = QStringList{QStringLiteral("Tafelwerk"), QStringLiteral("--id=1")};
    o.net.hostName = QStringLiteral("display");
    o.startupDelayMs = 0;
    AnzeigeWindow window(o);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not exposed\n");
    window.relayCard().setTimings(3000, 1);
    window.relaisCard(true);
    if (!window.cardsFound()) {
        std::printf("relay frames: the cards were not found\n");
    } else {
        QuarnClock *clock = window.competitionClock();
        std::vector<SteadyClock::time_point> emitted;
        QObject::connect(clock, &QuarnClock::minute, [&](int m) {
            if (m == 1)
                emitted.push_back(SteadyClock::now());
        });
        // The lamp test is over.
        if (!waitFor([&]() { return lampsOff.load(); }, 5000))
            std::printf("relay frames: the lamp test did not end\n");
        std::vector<double> latencies, lag;
        for (int i = 0; i < Rounds; ++i) {
            const SteadyClock::time_point started = SteadyClock::now();
            window.startDelay(59, QuarnAddress(Chief, 1, 0));
            const size_t want = size_t(i) + 1;
            waitFor(
                [&]() {
                    std::lock_guard<std::mutex> g(lock);
                    return emitted.size() >= want && minuteFrames.size() >= want;
                },
                5000);
            std::lock_guard<std::mutex> g(lock);
            if (emitted.size() < want || minuteFrames.size() < want)
                break;
            latencies.push_back(ms(minuteFrames[want - 1] - emitted[want - 1]));
            // A start at 59 s reaches the minute 1000 ms later.
            lag.push_back(ms(emitted[want - 1] - started) - 1000.0);
        }
        std::printf("relay minute frame, clock's minute signal -> frame at the card, %d rounds (window in this "
                    "process): median %.3f ms, max %.3f ms (target: under 10)\n",
                    int(latencies.size()), Bench::median(latencies), Bench::percentile(latencies, 1.0));
        std::printf("the clock raised the minute after the minute's real instant by: median %.1f ms, max %.1f ms (its "
                    "500 ms tick)\n",
                    Bench::median(lag), Bench::percentile(lag, 1.0));
    }
    quit = true;
    cards.join();
    ::close(fd);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setApplicationName(QStringLiteral("Tafelwerk"));
    // Only the figures on the terminal; the window's own log goes to its file.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int scores = argc > 2 ? std::max(10, std::atoi(argv[2])) : 250;
    // The viewer's clock starts with the window and runs until 301 s: idle
    // once more after it has stopped (0 leaves that run out).
    const int lateSeconds = argc > 3 ? std::max(0, std::atoi(argv[3])) : 305;
    Bench::seedSettings(QStringLiteral("Tafelwerk"), {{QStringLiteral("CountDown"), false}});
    QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR));
    LumoPrompt::setHandler([](QDialog *d) { d->reject(); });

    {
        Bench::Screen screen;
        const Bench::Program reference = Bench::qtStation(Anzeige, 1);
        Bench::footprint(Bench::quarnProgram("Tafelwerk", {QStringLiteral("--id=1")}), reference, screen, 5, 3,
                         idleSeconds);
        if (screen.environment().value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("xcb"))
            Bench::footprint(
                Bench::quarnProgram("Tafelwerk", {QStringLiteral("--id=1"), QStringLiteral("--fullscreen")}), reference,
                screen, 3, 1, idleSeconds);
        if (lateSeconds > 0)
            Bench::footprint(Bench::quarnProgram("Tafelwerk", {QStringLiteral("--id=1")}), reference, screen, 1, 1,
                             idleSeconds, lateSeconds);
        scoreFigures(screen, scores);
    }
    relayFigures();
    return 0;
}
