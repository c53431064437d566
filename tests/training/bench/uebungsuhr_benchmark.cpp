// Uebungsuhr's speed and footprint. Not a test: it prints figures.
//
// 1. The real program, started as a process with --id=2: from the start
//    (before fork) to its first frame painted, which the program reports on
//    its standard output under QUARN_REPORT_SHOWN, read on the same
//    monotonic clock; then, with four schedules from a station of this
//    process on its panes, its resident memory and its processor time while
//    nothing but the clocks and the network heartbeat move.
// 2. The main window in this process: how long a new schedule that a
//    station sends takes until the pane's new group is painted. The time is
//    taken before the station encodes the message, so it holds the sending,
//    the datagram's way through the loopback interface and the
//    acknowledgement besides what the program does after the datagram has
//    arrived: an upper bound of arrival to shown.
//
// Run it only in a network namespace of its own (uebungsuhr_benchmark_run
// goes through tests/isolate.sh).

#include "ResizeLabel.h"
#include "Uebungsuhr.h"
#include "UebungsuhrWidget.h"
#include "Zeitpult.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QuarnAddress Program(TrainingsZeiten, 0, 2);

qint64 monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// A station of the network that sends schedules.
struct Station {
    QuarnNetIo io;
    QuarnProtocol protocol{&io};
    int delivered = 0;
    int failed = 0;

    Station() : io(Buero, 0, 0, options())
    {
        QObject::connect(&io, &QuarnNetIo::TxSuccess, [this](int) { ++delivered; });
        QObject::connect(&io, &QuarnNetIo::TxFailure, [this](int, const QString &) { ++failed; });
    }
    static QuarnNetOptions options()
    {
        QuarnNetOptions o;
        o.hostName = QStringLiteral("bench-buero");
        return o;
    }
    // Sends and waits for the acknowledgement.
    bool send(int area, const TrainingsData &d)
    {
        const int before = delivered + failed;
        if (protocol.sendTrainingsZeiten(area, d) < 0)
            return false;
        return waitFor([&] { return delivered + failed > before; }, 5000) && failed == 0;
    }
};

// A running period with a group on the floor and one to come.
TrainingsData schedule(const QString &group, int endShift)
{
    const time_t now = time(nullptr);
    TrainingsData d;
    d.start = now - 300;
    d.end = now + 3600 + endShift;
    d.interval = 600;
    TrainingsSlot a;
    a.time = d.start;
    a.setText(group);
    TrainingsSlot b;
    b.time = now + 900;
    b.setText(QStringLiteral("Nachwuchs"));
    d.slotList << a << b;
    return d;
}

// A line of /proc/<pid>/status, in kB.
long statusKb(qint64 pid, const char *key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// utime + stime of the process, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name, which may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 here.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Time on a processor of all the process's threads, in nanoseconds (the
// scheduler's own count, finer than the ticks of /proc/<pid>/stat); -1
// without scheduler statistics.
qint64 cpuNs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    qint64 sum = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        sum += f.readAll().split(' ').value(0).toLongLong();
    }
    return sum;
}

struct Started {
    std::unique_ptr<QProcess> process;
    double shownMs = -1;
};

Started startProgram()
{
    Started s;
    s.process = std::make_unique<QProcess>();
    QProcess &p = *s.process;
    p.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARN_REPORT_SHOWN"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 t0 = monotonicNs();
    p.start(QStringLiteral(QUARN_BIN_DIR "/Uebungsuhr"), {QStringLiteral("--id=2")});
    QByteArray out;
    waitFor(
        [&] {
            out += p.readAllStandardOutput();
            const int at = out.indexOf("shown ");
            return (at >= 0 && out.indexOf('\n', at) > 0) || p.state() == QProcess::NotRunning;
        },
        20000);
    const int at = out.indexOf("shown ");
    if (at >= 0)
        s.shownMs = double(out.mid(at + 6).split('\n').value(0).toLongLong() - t0) / 1e6;
    return s;
}

bool stop(QProcess &p, int *exitCode)
{
    p.terminate();
    if (!p.waitForFinished(20000))
        return false;
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return true;
}

int processFigures()
{
    std::printf("-- the program as a process (Uebungsuhr --id=2)\n");
    std::vector<double> starts;
    Started kept;
    const int runs = 7;
    for (int i = 0; i < runs; ++i) {
        Started s = startProgram();
        if (s.shownMs < 0) {
            std::fprintf(stderr, "run %d: no first frame reported\n", i + 1);
            return 1;
        }
        starts.push_back(s.shownMs);
        if (i + 1 < runs) {
            int code = 0;
            if (!stop(*s.process, &code) || code != 0) {
                std::fprintf(stderr, "run %d did not end cleanly (status %d)\n", i + 1, code);
                return 1;
            }
        } else {
            kept = std::move(s);
        }
    }
    std::printf("start to first frame, %d runs (ms):", runs);
    for (double v : starts)
        std::printf(" %.0f", v);
    std::printf("\nstart to first frame, median: %.0f ms (target: under 500 ms)\n", medianOf(starts));

    QProcess &p = *kept.process;
    const qint64 pid = p.processId();
    Station station;
    if (!waitFor([&] { return station.io.hasApp(Program); }, 10000)) {
        std::fprintf(stderr, "the program never claimed training-times station 2\n");
        return 1;
    }
    for (int area = 1; area <= 4; ++area) {
        if (!station.send(area, schedule(QStringLiteral("Gruppe %1").arg(area), 0))) {
            std::fprintf(stderr, "schedule %d not acknowledged\n", area);
            return 1;
        }
    }
    spin(3000);
    std::printf("resident with four schedules: %ld kB (peak %ld kB; target: under 60 MB)\n", statusKb(pid, "VmRSS:"),
                statusKb(pid, "VmHWM:"));

    const int idleSeconds = 20;
    const long long before = cpuTicks(pid);
    const qint64 beforeNs = cpuNs(pid);
    QElapsedTimer wall;
    wall.start();
    spin(idleSeconds * 1000);
    const long long used = cpuTicks(pid) - before;
    const qint64 usedNs = cpuNs(pid) - beforeNs;
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double percent = 100.0 * double(used) / double(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("processor while idle with four schedules: %.2f %% of one core over %.0f s (%lld ticks of 1/%ld s; "
                "target: under 0.5 %%)\n",
                percent, seconds, used, sysconf(_SC_CLK_TCK));
    if (beforeNs >= 0 && usedNs >= 0)
        std::printf("the same by the scheduler's count: %.3f %% (%.1f ms on a processor)\n",
                    100.0 * double(usedNs) / 1e9 / seconds, double(usedNs) / 1e6);
    std::printf("resident after the idle time: %ld kB\n", statusKb(pid, "VmRSS:"));

    int code = 0;
    if (!stop(p, &code) || code != 0) {
        std::fprintf(stderr, "the program did not end cleanly on SIGTERM (status %d)\n", code);
        return 1;
    }
    std::printf("SIGTERM: ended with status 0\n");
    return 0;
}

// Calls `after` once an event of `type` has been handled, so a test can take
// the time at which a frame has been painted.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(QObject *)> afterUpdate;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (type == QEvent::UpdateRequest && afterUpdate)
            afterUpdate(receiver);
        return result;
    }
};

int latencyFigures(BenchApplication &app)
{
    std::printf("-- a new schedule from a station until its pane is painted (window in this process)\n");
    ZeitpultOptions o;
    o.net.hostName = QStringLiteral("bench-zeitpult");
    o.startupDelayMs = 0;
    o.arguments = QStringList{QStringLiteral("Uebungsuhr"), QStringLiteral("--id=2")};
    Zeitpult window(o);
    window.show();
    Station station;
    if (!waitFor([&] { return window.isVisible() && station.io.hasApp(Program); }, 10000)) {
        std::fprintf(stderr, "the window never claimed training-times station 2\n");
        return 1;
    }
    UebungsuhrWidget *pane = window.display()->pane(0);
    ResizeLabel *title = pane->findChild<ResizeLabel *>(QStringLiteral("title"));
    // The panes settle (fonts fitted, first page) before anything is timed.
    station.send(1, schedule(QStringLiteral("Aufwärmen"), -1));
    spin(500);

    QString expected;
    qint64 shownAt = 0;
    app.afterUpdate = [&](QObject *receiver) {
        if (shownAt == 0 && (receiver == &window || receiver == static_cast<QObject *>(window.windowHandle())) &&
            title->text() == expected)
            shownAt = monotonicNs();
    };

    const int rounds = 1000;
    std::vector<double> latency;
    latency.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        expected = QStringLiteral("Gruppe %1").arg(i);
        // Another end each time: a new period, which the pane redraws as a
        // whole (the same period again only takes over the list).
        const TrainingsData d = schedule(expected, i % 2);
        shownAt = 0;
        const int before = station.delivered + station.failed;
        const qint64 t0 = monotonicNs();
        if (station.protocol.sendTrainingsZeiten(1, d) < 0) {
            std::fprintf(stderr, "round %d: nothing sent\n", i);
            return 1;
        }
        if (!waitFor([&] { return shownAt != 0 && station.delivered + station.failed > before; }, 5000) ||
            station.failed) {
            std::fprintf(stderr, "round %d: %s\n", i, shownAt ? "not acknowledged" : "never painted");
            return 1;
        }
        latency.push_back(double(shownAt - t0) / 1e6);
    }
    app.afterUpdate = nullptr;
    std::printf("rounds:                 %d\n", rounds);
    std::printf("send to painted, median: %.3f ms (target: under 2 ms)\n", medianOf(latency));
    std::printf("send to painted, 90th percentile: %.3f ms, largest: %.3f ms\n", percentile(latency, 0.9),
                *std::max_element(latency.begin(), latency.end()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(quietDebug);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR))) {
        std::fprintf(stderr, "no sample data in %s\n", QUARN_SAMPLE_DIR);
        return 1;
    }
    // A user who chose German before; a first start would ask.
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setApplicationName(QStringLiteral("Uebungsuhr"));
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    QSettings().sync();

    if (int failed = processFigures())
        return failed;
    return latencyFigures(app);
}
