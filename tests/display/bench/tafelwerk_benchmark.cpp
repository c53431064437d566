// Tafelwerk's speed and footprint, printed as figures (not a test). Run it
// through tests/isolate.sh (the target tafelwerk_benchmark_run does), so the
// stations it starts see only loopback.
//
// 1. The program as a process, offscreen: from the moment it is started to
//    the log line of the window's first paint; its resident memory after
//    start-up and after a competition's messages; its processor time while
//    it stands idle, also full screen at 1920x1080 under Xvfb.
// 2. The window in this process: a station on another thread sends running
//    scores as DATA datagrams; the time from each sendto() to the paint of
//    the score label that shows it.
// 3. The relay cards on a pseudo-terminal, read by a thread that blocks on
//    the card side: the time from the clock's minute signal to the minute's
//    frame at the card, and how far from the minute's real instant the
//    clock's 500 ms tick raised it.

#include "../CardEmulator.h"
#include "../DisplayTestSupport.h"

#include "AnzeigeWindow.h"
#include "LumoPunkte.h"
#include "QuarnClock.h"
#include "WertungViewer.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace DisplayTest;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median = 0, p90 = 0, max = 0;
    int n = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    s.n = int(v.size());
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.p90 = v[std::min(v.size() - 1, v.size() * 9 / 10)];
    s.max = v.back();
    return s;
}

// Fields of /proc/<pid>/status in kB.
long statusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// User plus system time of a process in clock ticks.
long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLong() + fields.at(12).toLong() : -1;
}

// Runs the event loop until the condition holds. QTest::qWaitFor sleeps
// 10 ms between its rounds of events, which would be measured as the
// program's latency; a running event loop takes every event as it comes.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&]() {
        if (condition())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(1);
    limit.start(timeoutMs);
    loop.exec();
    return condition();
}

// Lets the program's own timers (clock, page turns, start-up work) run for
// a stretch of the scenario: the figures are taken over or after such a
// stretch, so its length is the measurement's, not a wait for a condition.
void letRun(int ms) { QTest::qWait(ms); }

// --- 1. the program as a process -------------------------------------------------

int countFrom(const NetProbe &probe, quint8 type) { return probe.from(type, kDisplay).size(); }

// Milliseconds from start to the first paint, from the log's time of day.
double startToShown(QProcess &tafelwerk, NetProbe &probe,
                    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                    const QStringList &args = {QStringLiteral("--id=1")})
{
    const QString logName = QDir(QDir::tempPath()).filePath(QStringLiteral("Tafelwerk.log"));
    QFile::remove(logName);
    tafelwerk.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
    tafelwerk.setProcessChannelMode(QProcess::MergedChannels);
    tafelwerk.setProcessEnvironment(env);
    const int startedAt = QTime::currentTime().msecsSinceStartOfDay();
    tafelwerk.start(QStringLiteral(QUARN_BIN_DIR "/Tafelwerk"), args);
    QByteArray line;
    waitFor(
        [&]() {
            QFile log(logName);
            if (!log.open(QIODevice::ReadOnly))
                return false;
            const QByteArray all = log.readAll();
            const int at = all.indexOf(" Debug window shown");
            if (at < 0)
                return false;
            line = all.mid(all.lastIndexOf('\n', at) + 1, 12);
            return true;
        },
        10000);
    waitFor([&]() { return countFrom(probe, NetPing) > 0; }, 10000);
    const QTime shown = QTime::fromString(QString::fromLatin1(line), QStringLiteral("hh:mm:ss:zzz"));
    return shown.isValid() ? shown.msecsSinceStartOfDay() - startedAt : -1;
}

// Processor time of the idle live view: with the clock running (it draws
// itself twice a second), then standing.
void idleFigures(qint64 pid, Station &chief, const char *where)
{
    const long hz = sysconf(_SC_CLK_TCK);
    auto idle = [&](int seconds) {
        const long before = cpuTicks(pid);
        QElapsedTimer t;
        t.start();
        letRun(seconds * 1000);
        const long used = cpuTicks(pid) - before;
        return 100.0 * double(used) / double(hz) / (double(t.elapsed()) / 1000.0);
    };
    chief.deliver(chief.protocol.sendStartClock(0, &kDisplay));
    const double running = idle(15);
    chief.deliver(chief.protocol.sendStopClock(&kDisplay));
    const double standing = idle(15);
    std::printf("idle over 15 s, %s, clock running:  %.2f %% of a core (target: under 0.5)\n", where, running);
    std::printf("idle over 15 s, %s, clock standing: %.2f %% of a core\n", where, standing);
}

void stopProcess(QProcess &p)
{
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    p.waitForFinished(5000);
}

void processFigures()
{
    QSettings s;
    s.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    s.setValue(QStringLiteral("CountDown"), false);
    s.sync();

    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        NetProbe probe;
        QProcess tafelwerk;
        starts.push_back(startToShown(tafelwerk, probe));
        stopProcess(tafelwerk);
    }
    const Stats start = stats(starts);
    std::printf("process start to window shown, 5 runs:   median %.0f ms, max %.0f ms (target: under 500)\n",
                start.median, start.max);

    NetProbe probe;
    QProcess tafelwerk;
    startToShown(tafelwerk, probe);
    const qint64 pid = tafelwerk.processId();
    letRun(2000);
    const long rssStart = statusKb(pid, "VmRSS:");

    // A competition's messages: 60 starters, running and final scores, the
    // office's result list, a pause with its pages, a ceremony, the pause's end.
    Station chief(QuarnAddress(Chief, 1, 0), "chief");
    Station office(QuarnAddress(Buero, 0, 0), "office");
    waitFor([&]() { return chief.io.hasApp(kDisplay) && office.io.hasApp(kDisplay); }, 20000);
    const int category = categoryCode(1, 2, 6);
    QList<Result> results;
    for (int i = 0; i < 60; ++i) {
        const int nr = 101 + i;
        chief.send(nextStarterPayload(
            nextStarter(nr, category, "1er Kunstradsport Frauen", qPrintable(QStringLiteral("Fahrerin %1").arg(i)))));
        if (i < 3) {
            for (int k = 1; k <= 20; ++k)
                chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(nr, 1000 * k, k), &kDisplay));
            chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(nr, 15000 + i, 20, 4), &kDisplay));
        }
        results << Result{nr, i + 1, 16000 - 10 * i};
    }
    StartErgebnisList list;
    fillResults(list, results, category);
    office.deliver(office.protocol.sendErgebnisList(list, &kDisplay));
    office.deliver(office.protocol.sendPause(true, &kDisplay));
    letRun(3000);
    office.send(siegerehrungPayload(category, 3));
    letRun(1000);
    office.send(siegerehrungPayload(0, 0));
    office.deliver(office.protocol.sendPause(false, &kDisplay));
    letRun(1000);
    const long rssAfter = statusKb(pid, "VmRSS:");
    const long peak = statusKb(pid, "VmHWM:");
    std::printf("resident after start-up:                  %.1f MB (target: under 60)\n", rssStart / 1024.0);
    std::printf("resident after a competition's messages:  %.1f MB, peak %.1f MB\n", rssAfter / 1024.0, peak / 1024.0);

    idleFigures(pid, chief, "640x480 window, offscreen");
    stopProcess(tafelwerk);
}

// The hall's screen: full screen at 1920x1080 on an X server of its own.
void fullScreenFigures()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("full screen figures: no Xvfb\n");
        return;
    }
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    waitFor([&]() { return (number += server.readAllStandardOutput()).contains('\n'); }, 20000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    NetProbe probe;
    QProcess tafelwerk;
    const double shown =
        startToShown(tafelwerk, probe, env, {QStringLiteral("--id=1"), QStringLiteral("--fullscreen")});
    std::printf("process start to window shown, full screen 1920x1080 under Xvfb: %.0f ms\n", shown);
    const qint64 pid = tafelwerk.processId();
    Station chief(QuarnAddress(Chief, 1, 0), "chief");
    waitFor([&]() { return chief.io.hasApp(kDisplay); }, 20000);
    chief.send(
        nextStarterPayload(nextStarter(101, categoryCode(1, 2, 6), "1er Kunstradsport Frauen", "Anna Beispiel")));
    chief.deliver(chief.protocol.sendAnzeigeWertung(runningScore(101, 12345, 5), &kDisplay));
    letRun(2000);
    std::printf("resident, full screen 1920x1080 under Xvfb:  %.1f MB\n", statusKb(pid, "VmRSS:") / 1024.0);
    idleFigures(pid, chief, "full screen 1920x1080, Xvfb");
    stopProcess(tafelwerk);
    stopProcess(server);
}

// --- 2. running scores ---------------------------------------------------------

class PaintWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && index >= 0) {
            auto *label = qobject_cast<QLabel *>(watched);
            if (label && label->text() == expected) {
                painted[size_t(index)] = Clock::now();
                done.store(index);
                index = -1;
            }
        }
        return false;
    }
    int index = -1;
    QString expected;
    std::vector<Clock::time_point> painted;
    std::atomic<int> done{-1};
};

void scoreFigures()
{
    constexpr int Rounds = 1000;
    AnzeigeOptions o;
    o.arguments = QStringList{QStringLiteral("Tafelwerk"), QStringLiteral("--id=1")};
    o.net.hostName = QStringLiteral("display");
    o.startupDelayMs = 0;
    AnzeigeWindow window(o);
    window.resize(1920, 1080);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not exposed\n");
    waitFor([&]() { return window.netIo().ownAddress() == kDisplay; }, 10000);

    PaintWatch watch;
    watch.painted.resize(Rounds);
    qApp->installEventFilter(&watch);
    QStringList texts;
    for (int i = 0; i < Rounds; ++i)
        texts << QString::fromLatin1(punkteToText(10000 + 7 * i));

    std::vector<Clock::time_point> sent(Rounds);

    // The round the sender may send, and the end; under `turn`.
    int next = -1;
    bool quit = false;
    std::mutex turn;
    std::condition_variable moved;
    auto allow = [&](int round, bool end) {
        {
            std::lock_guard<std::mutex> g(turn);
            next = round;
            quit = end;
        }
        moved.notify_one();
    };
    std::thread sender([&]() {
        NetProbe probe("bench");
        const QuarnAddress chief(Chief, 1, 0);
        quint32 sequence = 1;
        auto data = [&](const QByteArray &payload) { return probe.data(chief, kDisplay, sequence++, payload); };
        probe.send(data(nextStarterPayload(nextStarter(101, categoryCode(1, 2, 6), "1er Frauen", "Anna Beispiel"))));
        for (int i = 0; i < Rounds; ++i) {
            {
                std::unique_lock<std::mutex> g(turn);
                moved.wait(g, [&]() { return next >= i || quit; });
                if (quit)
                    break;
            }
            NetStarter s = runningScore(101, 10000 + 7 * i, 1);
            netSwap(s);
            QByteArray payload = Vec(QuarnMsg::GroupAnzeige, QuarnMsg::MsgAnzeigeWertung, 0);
            payload.append(reinterpret_cast<const char *>(&s), sizeof s);
            const QByteArray datagram = data(payload);
            sent[size_t(i)] = Clock::now();
            probe.send(datagram);
        }
    });
    // The next starter first.
    waitFor([&]() { return showsText(window.scoreViewer(), QStringLiteral("Anna Beispiel")); }, 10000);
    std::vector<double> latencies;
    for (int i = 0; i < Rounds; ++i) {
        watch.expected = texts.at(i);
        watch.index = i;
        allow(i, false);
        if (!waitFor([&]() { return watch.done.load() == i; }, 2000))
            continue;
        latencies.push_back(ms(watch.painted[size_t(i)] - sent[size_t(i)]));
        // The station's next score comes a little later, as a judge's would.
        letRun(1);
    }
    allow(Rounds, true);
    sender.join();
    qApp->removeEventFilter(&watch);
    const Stats s = stats(latencies);
    std::printf("running score, datagram sent -> score label painted, %d of %d: median %.3f ms, 90%% %.3f ms, max "
                "%.3f ms (target: median under 2)\n",
                s.n, Rounds, s.median, s.p90, s.max);
}

// --- 3. relay frames -----------------------------------------------------------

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
    std::vector<Clock::time_point> minuteFrames;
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
            const Clock::time_point at = Clock::now();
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
        std::vector<Clock::time_point> emitted;
        QObject::connect(clock, &QuarnClock::minute, [&](int m) {
            if (m == 1)
                emitted.push_back(Clock::now());
        });
        // The lamp test is over.
        if (!waitFor([&]() { return lampsOff.load(); }, 5000))
            std::printf("relay frames: the lamp test did not end\n");
        std::vector<double> latencies, lag;
        for (int i = 0; i < Rounds; ++i) {
            const Clock::time_point started = Clock::now();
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
        const Stats s = stats(latencies);
        const Stats l = stats(lag);
        std::printf("relay minute frame, clock's minute signal -> frame at the card, %d rounds: median %.3f ms, max "
                    "%.3f ms (target: under 10)\n",
                    s.n, s.median, s.max);
        std::printf("the clock raised the minute after the minute's real instant by: median %.1f ms, max %.1f ms (its "
                    "500 ms tick)\n",
                    l.median, l.max);
    }
    quit = true;
    cards.join();
    ::close(fd);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setApplicationName(QStringLiteral("Tafelwerk"));
    // Only the figures on the terminal; the program's own log goes to its file.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    QSettings().setValue(QStringLiteral("CountDown"), false);
    QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR));
    LumoPrompt::setHandler([](QDialog *d) { d->reject(); });

    processFigures();
    fullScreenFigures();
    scoreFigures();
    relayFigures();
    return 0;
}
