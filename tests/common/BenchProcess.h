#pragma once

// The programs under measurement as processes, as a hall runs them: each
// started from the built binary in the sample working data, with the
// settings of a user who chose the language before, beside the minimal Qt
// station started the same way in the same rounds, with the other stations
// of the hall in a process of their own (bench_hall_station). The whole
// benchmark runs in a network namespace that holds only loopback
// (tests/isolate.sh), and one measured process runs at a time, so each has
// that network to itself and its peers.
//
// A frame counts as shown once the program has handed it to the window
// system. Runs that time frames preload BenchFlushShim (LD_PRELOAD), which takes
// each QBackingStore::flush, reads the monotonic clock when Qt's flush has
// returned and reports the label texts that frame carried; runs that count
// processor time and memory have it report the first frame alone.
//
// Under an X server (Xvfb, when installed) the programs draw through the
// xcb platform as on a hall's screen; without one they run offscreen, where
// a flush copies nothing, and the figures say so.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace Bench {

// Runs the event loop for `ms`.
inline void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs events until `done` holds, for at most `timeoutMs`; whether it holds.
// Looks every 2 ms, which costs this process next to nothing.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const qint64 end = monotonicNs() + qint64(timeoutMs) * 1000000;
    while (!done()) {
        if (monotonicNs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        usleep(2000);
    }
    return true;
}

// The settings a program finds at its start: German chosen before (a first
// start would ask), and what the benchmark sets besides.
inline void seedSettings(const QString &program, const QVariantMap &values = {})
{
    QSettings s(QStringLiteral("Fenko_Quarn"), program);
    s.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    for (auto it = values.begin(); it != values.end(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}

// Where the programs draw: an Xvfb server of the benchmark's own when one is
// installed, else Qt's offscreen platform.
class Screen {
public:
    Screen()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            m_name = "offscreen (no Xvfb installed: a flush copies nothing)";
            return;
        }
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        waitUntil(
            [&] {
                number += m_server.readAllStandardOutput();
                return number.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            20000);
        if (!number.contains('\n')) {
            m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            m_name = "offscreen (Xvfb did not start)";
            return;
        }
        m_env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_name = "xcb on Xvfb :" + number.trimmed() + " (1920x1080)";
    }
    ~Screen()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    const QProcessEnvironment &environment() const { return m_env; }
    const QByteArray &name() const { return m_name; }

private:
    QProcess m_server;
    QProcessEnvironment m_env;
    QByteArray m_name;
};

// The reports of BenchFlushShim from one process, through a FIFO.
class FlushReader {
public:
    FlushReader()
    {
        static int serial = 0;
        m_path =
            QDir(QDir::tempPath())
                .filePath(QStringLiteral("bench-flush-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial));
        ::mkfifo(qPrintable(m_path), 0600);
        // Read and write: the FIFO never reads as ended while the program
        // has not opened it yet, or after it has gone.
        m_fd = ::open(qPrintable(m_path), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Room for a burst of reports, so the program never waits on a write.
        if (m_fd >= 0)
            ::fcntl(m_fd, F_SETPIPE_SZ, 1 << 20);
    }
    ~FlushReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(qPrintable(m_path));
    }
    const QString &path() const { return m_path; }

    void drain()
    {
        char buffer[65536];
        ssize_t n;
        while (m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            m_pending.append(buffer, int(n));
            int at;
            while ((at = m_pending.indexOf('\n')) >= 0) {
                const QByteArray line = m_pending.left(at);
                m_pending.remove(0, at + 1);
                parse(line);
            }
        }
    }

    // CLOCK_MONOTONIC of the first frame flushed, -1 before it.
    qint64 firstFrameNs = -1;
    // Label text -> the first frame that carried it.
    QHash<QString, qint64> firstShown;

private:
    void parse(const QByteArray &line)
    {
        if (line.startsWith("F ")) {
            firstFrameNs = line.mid(2).toLongLong();
        } else if (line.startsWith("T ")) {
            const int space = line.indexOf(' ', 2);
            QString text = QString::fromUtf8(line.mid(space + 1));
            // Points read the same whichever decimal mark the program was set to.
            const int mark = text.size() - 3;
            if (mark > 0 && text.at(mark) == QLatin1Char('.') && text.at(mark + 1).isDigit() &&
                text.at(mark + 2).isDigit())
                text[mark] = QLatin1Char(',');
            if (!firstShown.contains(text))
                firstShown.insert(text, line.mid(2, space - 2).toLongLong());
        }
    }

    QString m_path;
    int m_fd = -1;
    QByteArray m_pending;
};

// A program to start: the binary, its arguments, the name the figures use.
struct Program {
    QByteArray name;
    QString path;
    QStringList arguments;
};

// The built program of that name, started as a user starts it.
inline Program quarnProgram(const char *name, const QStringList &arguments)
{
    return {name, QStringLiteral(QUARN_BIN_DIR "/") + QLatin1String(name), arguments};
}

// The minimal Qt station playing the station kind, area and number given.
inline Program qtStation(int kind, int area, int number = 0)
{
    return {"minimal Qt station",
            QStringLiteral(BENCH_QT_STATION),
            {QStringLiteral("--kind=%1").arg(kind), QStringLiteral("--area=%1").arg(area),
             QStringLiteral("--number=%1").arg(number)}};
}

// One run of a program as a process.
class Run {
public:
    // Starts it in the sample working data, with the flush reports of all
    // frames, of the first alone, or none. Whether it started.
    enum Frames { NoFrames, FirstFrame, AllFrames };
    bool start(const Program &program, const QProcessEnvironment &screen, Frames frames)
    {
        QProcessEnvironment env = screen;
        if (frames != NoFrames) {
            flushes = std::make_unique<FlushReader>();
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BENCH_FLUSH_SHIM));
            env.insert(QStringLiteral("BENCH_FLUSH_FIFO"), flushes->path());
            if (frames == FirstFrame)
                env.insert(QStringLiteral("BENCH_FLUSH_FIRST_ONLY"), QStringLiteral("1"));
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
        process.setProcessChannelMode(QProcess::MergedChannels);
        startedNs = monotonicNs();
        process.start(program.path, program.arguments);
        if (!process.waitForStarted(10000)) {
            std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(program.path), qPrintable(process.errorString()));
            return false;
        }
        pid = process.processId();
        return true;
    }

    // Ends it as a closing session does (SIGTERM); how it ended.
    QByteArray stop()
    {
        if (process.state() == QProcess::NotRunning)
            return "had ended before";
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
            return "did not end within 15 s of SIGTERM";
        }
        if (flushes)
            flushes->drain();
        if (process.exitStatus() != QProcess::NormalExit)
            return "ended by a signal";
        return "ended with status " + QByteArray::number(process.exitCode());
    }

    QProcess process;
    qint64 pid = 0;
    qint64 startedNs = 0;
    std::unique_ptr<FlushReader> flushes;
};

// The hall's other stations (bench_hall_station) as a process of their own.
class HallStation {
public:
    struct Sent {
        int area;
        int n;
        qint64 ns;
    };

    bool start(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(BENCH_HALL_STATION), arguments);
        return m_process.waitForStarted(10000);
    }
    void drain()
    {
        m_pending += m_process.readAllStandardOutput();
        int at;
        while ((at = m_pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> f = m_pending.left(at).split(' ');
            m_pending.remove(0, at + 1);
            if (f.value(0) == "READY")
                ready = true;
            else if (f.value(0) == "END")
                ended = true;
            else if (f.value(0) == "S" && f.size() == 4)
                sent.push_back({f.at(1).toInt(), f.at(2).toInt(), f.at(3).toLongLong()});
            else if (f.value(0) == "X" && f.size() == 3)
                failed.insert({f.at(1).toInt(), f.at(2).toInt()});
        }
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    ~HallStation() { stop(); }

    bool ready = false;
    bool ended = false;
    std::vector<Sent> sent;
    std::set<std::pair<int, int>> failed; // area, n the transport gave up

private:
    QProcess m_process;
    QByteArray m_pending;
};

// --- start, memory and idle load ---------------------------------------------------

struct Footprint {
    std::vector<double> startMs;     // process start -> first frame flushed
    std::vector<double> residentMb;  // 5 s after the first frame
    std::vector<double> peakMb;      // at the end of the idle stretch
    std::vector<double> idlePercent; // of one core, scheduler's count
    std::vector<double> idleTicks;   // the same by the tick count
    std::vector<QByteArray> endings; // how runs that did not end with status 0 ended (the
                                     // minimal station leaves SIGTERM to the system)
};

inline void measureStart(const Program &program, const Screen &screen, Footprint *f)
{
    Run run;
    if (!run.start(program, screen.environment(), Run::AllFrames))
        return;
    waitUntil(
        [&] {
            run.flushes->drain();
            return run.flushes->firstFrameNs > 0 || run.process.state() == QProcess::NotRunning;
        },
        20000);
    if (run.flushes->firstFrameNs > 0)
        f->startMs.push_back(double(run.flushes->firstFrameNs - run.startedNs) / 1e6);
    else
        f->endings.push_back("no frame within 20 s");
    const QByteArray ended = run.stop();
    if (ended != "ended with status 0")
        f->endings.push_back(ended);
}

inline void measureIdle(const Program &program, const Screen &screen, int seconds, Footprint *f, int settleMs = 5000)
{
    Run run;
    if (!run.start(program, screen.environment(), Run::FirstFrame))
        return;
    // A program that never shows a frame is stuck at its start: its stretch
    // would count nothing.
    if (!waitUntil(
            [&] {
                run.flushes->drain();
                return run.flushes->firstFrameNs > 0 || run.process.state() == QProcess::NotRunning;
            },
            20000) ||
        run.flushes->firstFrameNs < 0) {
        f->endings.push_back("showed no frame within 20 s, not counted: " + run.stop());
        return;
    }
    // The address is claimed a second after the start, the first answers
    // and heartbeats follow: the stretch begins once that is over (or later,
    // after what a program runs for a while after its start).
    pump(settleMs);
    f->residentMb.push_back(double(statusKiB(run.pid, "VmRSS:")) / 1024.0);
    CpuMeter cpu(run.pid);
    cpu.start();
    const qint64 end = monotonicNs() + qint64(seconds) * 1000000000LL;
    while (monotonicNs() < end) {
        pump(500);
        cpu.sample();
    }
    if (run.process.state() == QProcess::NotRunning) {
        f->endings.push_back("ended during the idle stretch, not counted: " + run.stop() +
                             "; its last output: " + run.process.readAll().right(300));
        return;
    }
    f->idlePercent.push_back(cpu.percent());
    f->idleTicks.push_back(cpu.tickPercent());
    f->peakMb.push_back(double(statusKiB(run.pid, "VmHWM:")) / 1024.0);
    const QByteArray ended = run.stop();
    if (ended != "ended with status 0")
        f->endings.push_back(ended);
}

inline QByteArray verdict(bool met) { return met ? "met" : "NOT met"; }

inline QByteArray list(const std::vector<double> &v, int decimals)
{
    QByteArray out;
    for (double x : v)
        out += (out.isEmpty() ? "" : " ") + QByteArray::number(x, 'f', decimals);
    return out;
}

// Start, memory and idle load of the program and of the minimal Qt station,
// in alternating runs, with one heartbeat peer (the Chief of area 1) on the
// network throughout; prints the figures against the targets.
inline void footprint(const Program &subject, const Program &reference, const Screen &screen, int startRounds,
                      int idleRounds, int idleSeconds, int settleSeconds = 5)
{
    std::printf(
        "-- start, memory and idle load: %s beside the %s (%s), on %s, one heartbeat peer%s\n",
        qPrintable((QStringList(QString::fromLatin1(subject.name)) + subject.arguments).join(QLatin1Char(' '))),
        reference.name.constData(), qPrintable(reference.arguments.join(QLatin1Char(' '))), screen.name().constData(),
        settleSeconds == 5
            ? ""
            : QByteArray(", idle stretch from " + QByteArray::number(settleSeconds) + " s after the first frame")
                  .constData());
    std::fflush(stdout);
    HallStation peer;
    peer.start({QStringLiteral("--idle")});
    pump(1000);
    Footprint s, r;
    for (int i = 0; i < startRounds; ++i) {
        measureStart(subject, screen, &s);
        measureStart(reference, screen, &r);
    }
    for (int i = 0; i < idleRounds; ++i) {
        measureIdle(subject, screen, idleSeconds, &s, settleSeconds * 1000);
        measureIdle(reference, screen, idleSeconds, &r, settleSeconds * 1000);
    }
    peer.stop();

    const double start = median(s.startMs) / 1000.0;
    std::printf("process start to first frame flushed, %d runs each (s): %s median %.3f (%s); %s median %.3f "
                "(target: at most 0.25 s, %s)\n",
                startRounds, subject.name.constData(), start, list(s.startMs, 0).constData(),
                reference.name.constData(), median(r.startMs) / 1000.0, verdict(start <= 0.25).constData());
    const double resident = median(s.residentMb);
    std::printf(
        "resident memory %d s after the first frame, %d runs each: %s median %.1f MB (peak %.1f MB); %s %.1f MB "
        "(target: at most 40 MB, %s)\n",
        settleSeconds, idleRounds, subject.name.constData(), resident, median(s.peakMb), reference.name.constData(),
        median(r.residentMb), verdict(resident <= 40.0).constData());
    const double idle = median(s.idlePercent);
    const double floor = median(r.idlePercent);
    // A floor of nothing measured makes any load an unbounded multiple.
    const double ratio = floor > 0 ? idle / floor : (idle > 0 ? std::numeric_limits<double>::infinity() : 1.0);
    std::printf("processor time while idle over %d s, %d runs each (%% of one core): %s median %.3f (%s; by ticks "
                "%s); %s median %.3f (%s)\n",
                idleSeconds, idleRounds, subject.name.constData(), idle, list(s.idlePercent, 3).constData(),
                list(s.idleTicks, 2).constData(), reference.name.constData(), floor,
                list(r.idlePercent, 3).constData());
    std::printf("idle load against the minimal Qt station: %.1fx (target: at most 0.1 %% of a core, %s, and at most "
                "2x the minimal Qt station, %s)\n",
                ratio, verdict(idle <= 0.1).constData(), verdict(ratio <= 2.0).constData());
    for (const QByteArray &e : s.endings)
        std::printf("note: a run of %s %s\n", subject.name.constData(), e.constData());
    for (const QByteArray &e : r.endings)
        if (e != "ended by a signal")
            std::printf("note: a run of the %s %s\n", reference.name.constData(), e.constData());
    std::fflush(stdout);
}

// --- messages until shown -------------------------------------------------------------

// One run: the program with its frames observed, the hall station sending
// the series of `stationArguments`; each message counts as shown by the
// first frame that carried `textOf(area, n)`. Delays per area; false, with
// a note, when the run could not be made (the caller goes on without it).
inline bool latencyRun(const Program &program, const Screen &screen, const QStringList &stationArguments,
                       const std::function<QString(int area, int n)> &textOf, std::map<int, Delays> *byArea,
                       QByteArray *ending)
{
    Run run;
    if (!run.start(program, screen.environment(), Run::AllFrames))
        return false;
    HallStation station;
    if (!station.start(stationArguments))
        return false;
    const bool finished = waitUntil(
        [&] {
            run.flushes->drain();
            station.drain();
            return station.ended || !station.running();
        },
        300000);
    // The last frames.
    waitUntil([&] { return run.flushes->drain(), false; }, 300);
    *ending = run.stop();
    station.stop();
    station.drain();
    if (!finished || !station.ended) {
        // Not counted, but told: what the program did meanwhile.
        const QByteArray output = run.process.readAll().right(400);
        std::printf("note: a run of %s is not counted: the hall station did not finish its series (%s); the "
                    "program %s%s%s\n",
                    program.name.constData(), station.ready ? "it was heard" : "it was never heard",
                    ending->constData(), output.isEmpty() ? "" : "; its last output: ", output.constData());
        return false;
    }
    for (const HallStation::Sent &s : station.sent) {
        Delays &d = (*byArea)[s.area];
        const auto it = run.flushes->firstShown.constFind(textOf(s.area, s.n));
        if (it != run.flushes->firstShown.constEnd() && it.value() >= s.ns)
            d.ms.push_back(double(it.value() - s.ns) / 1e6);
        else
            ++d.missed;
    }
    return true;
}

} // namespace Bench
