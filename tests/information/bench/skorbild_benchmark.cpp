// Skorbild's speed and footprint. Not a test: it prints figures. Run it only
// in a network namespace of its own (target skorbild_benchmark_run).
//
// 1. The program as a user starts it ("Skorbild --id=1"), five times: from
//    just before the process is started to the window's first paint, which
//    the program marks in its debug log ("window shown", with the time
//    of day in milliseconds).
// 2. The last of those processes once it has claimed its address: resident
//    memory, then the processor time it uses in 30 s without any message.
// 3. The window in this process and, in a child process, the chiefs of four
//    areas sending running scores at once (each its next score 5..15 ms
//    after the previous one was acknowledged). A score counts as shown when
//    the window's backing store has been flushed with the score label of
//    its pane holding the score's text (the end of the window's update
//    request). Its delay is counted from the moment the station's transport
//    was handed the message, read from the system-wide monotonic clock in
//    both processes, so it includes the sending, the loopback, the receive
//    path and the drawing: the time from the datagram's arrival is less.

#include "LumoDebug.h"
#include "LumoPunkte.h"
#include "NetMessages.h"
#include "Punktblick.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "ResizeLabel.h"
#include "WertungViewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

using Window = class Punktblick;

namespace {

const int Areas = 4;     // the chiefs sending at once; area 4 is on no pane
const int Scores = 1000; // per area
const int StartRuns = 5;
const int IdleSeconds = 30;

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The score a station sends as its n-th (1..Scores): unique per area.
int scoreValue(int area, int n) { return area * 10000 + n; }

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double median(const std::vector<double> &v) { return percentile(v, 0.5); }

// --- the chiefs (child process) ----------------------------------------------------

QuarnNetOptions hostOptions(const QString &host)
{
    QuarnNetOptions o;
    o.hostName = host;
    return o;
}

struct ChiefStation : QObject {
    QuarnNetIo io;
    QuarnProtocol protocol{&io};
    int area;
    int sent = 0;
    int pending = -1;
    bool done = false;
    QTimer gap;
    std::vector<std::pair<int, qint64>> sends; // value, monotonic ns

    explicit ChiefStation(int a) : io(0, 0, 0, hostOptions(QStringLiteral("obmann-%1").arg(a))), area(a)
    {
        io.setOwnAddress(::Chief, area, 0);
        gap.setSingleShot(true);
        connect(&gap, &QTimer::timeout, this, &ChiefStation::sendNext);
        connect(&io, &QuarnNetIo::TxSuccess, this, &ChiefStation::delivered);
        connect(&io, &QuarnNetIo::TxFailure, this, [this](int sequence) { delivered(sequence); });
    }

    QuarnAddress displays() const { return QuarnAddress(Anzeige, area, 0); }

    void announce()
    {
        NetStarterLong s{};
        s.Startnummer = quint16(area * 100 + 1);
        s.Uebungen = 30;
        s.aufgestellt = 10000;
        s.category = 1 * 24 + 2 * 8 + 5;
        qstrncpy(s.WbName, "Anna Beispiel", sizeof s.WbName);
        qstrncpy(s.Vereine, "RV Halle", sizeof s.Vereine);
        qstrncpy(s.Kategorie, "1er Frauen", sizeof s.Kategorie);
        netSwap(s);
        QByteArray payload(int(sizeof(NetMessageHeader) + sizeof s), '\0');
        payload[0] = char(QuarnMsg::GroupAnzeige);
        payload[1] = char(QuarnMsg::MsgNextStarter);
        std::memcpy(payload.data() + sizeof(NetMessageHeader), &s, sizeof s);
        const QuarnAddress to = displays();
        pending = io.sendUserData(payload.constData(), ulong(payload.size()), &to);
    }

    void sendNext()
    {
        if (sent == Scores) {
            done = true;
            return;
        }
        ++sent;
        NetStarter s{};
        s.Startnummer = quint16(area * 100 + 1);
        s.State = 1;
        s.progress = quint8(sent % 30);
        s.Punkte = scoreValue(area, sent);
        qstrncpy(s.Name, "Anna Beispiel", sizeof s.Name);
        const QuarnAddress to = displays();
        const qint64 t = monotonicNs();
        pending = protocol.sendAnzeigeWertung(s, &to);
        sends.emplace_back(s.Punkte, t);
    }

    void delivered(int sequence)
    {
        if (sequence != pending)
            return;
        pending = -1;
        gap.start(5 + int(QRandomGenerator::global()->bounded(11)));
    }
};

int runChiefs()
{
    std::vector<std::unique_ptr<ChiefStation>> chiefs;
    for (int a = 1; a <= Areas; ++a)
        chiefs.push_back(std::make_unique<ChiefStation>(a));
    const QuarnAddress skorbild(Punktblick, 1, 0);
    QElapsedTimer wait;
    wait.start();
    auto allKnow = [&] {
        for (auto &c : chiefs)
            if (!c->io.hasApp(skorbild))
                return false;
        return true;
    };
    while (!allKnow() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!allKnow()) {
        std::fprintf(stderr, "the chiefs do not see Skorbild\n");
        return 1;
    }
    for (auto &c : chiefs)
        c->announce();
    // The starters on the panes first; then everybody at once.
    QTimer::singleShot(500, [&] {
        for (auto &c : chiefs)
            c->gap.start(1);
    });
    auto allDone = [&] {
        for (auto &c : chiefs)
            if (!c->done)
                return false;
        return true;
    };
    // Waits in the event loop: a polling loop would take a core from the
    // window's process.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (allDone())
            loop.quit();
    });
    check.start(100);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    QTextStream out(stdout);
    for (auto &c : chiefs)
        for (const auto &s : c->sends)
            out << "S " << c->area << ' ' << s.first << ' ' << s.second << '\n';
    return allDone() ? 0 : 1;
}

// --- the window (this process) -----------------------------------------------------

// Sees the end of every update of the window: its backing store is flushed.
class Observer : public QApplication {
public:
    using QApplication::QApplication;

    Window *window = nullptr;
    ResizeLabel *score[Punktblick::PaneCount] = {};
    QString last[Punktblick::PaneCount];
    QHash<QString, int> valueOf[Punktblick::AreaCount + 1]; // score text -> value, per area
    std::vector<std::pair<int, qint64>> shown[Punktblick::AreaCount + 1];
    // When the event loop began to read the socket a score came from (noted
    // by a receiver connected after the window's slot).
    QHash<int, qint64> readStart;
    qint64 socketEventNs = 0;
    int updates = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool update = window && event->type() == QEvent::UpdateRequest &&
                            (receiver == window || receiver == window->windowHandle());
        if (event->type() == QEvent::SockAct)
            socketEventNs = monotonicNs();
        const bool result = QApplication::notify(receiver, event);
        if (update) {
            const qint64 now = monotonicNs();
            ++updates;
            for (int p = 0; p < Punktblick::PaneCount; ++p) {
                const QString text = score[p]->text();
                if (text == last[p])
                    continue;
                last[p] = text;
                const int area = window->paneArea(p);
                const auto it = valueOf[area].constFind(text);
                if (it != valueOf[area].constEnd())
                    shown[area].emplace_back(it.value(), now);
            }
        }
        return result;
    }
};

struct StartFigures {
    std::vector<double> startMs;
    double rssMb = -1;
    double hwmMb = -1;
    double idlePercent = -1;
};

qint64 procTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

double statusMb(qint64 pid, const char *key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The time of day of the window's first paint from the program's log.
int shownAt(const QString &logFile, int timeoutMs)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < timeoutMs) {
        QFile log(logFile);
        if (log.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : log.readAll().split('\n'))
                if (line.contains("window shown"))
                    return QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("hh:mm:ss:zzz"))
                        .msecsSinceStartOfDay();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return -1;
}

StartFigures measureProgram(const QString &program, const QString &workDir)
{
    StartFigures f;
    const QString logFile = QDir(QDir::tempPath()).filePath(QStringLiteral("Skorbild.log"));
    for (int run = 0; run < StartRuns; ++run) {
        QFile::remove(logFile);
        QProcess skorbild;
        skorbild.setWorkingDirectory(workDir);
        skorbild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const int startedAt = QTime::currentTime().msecsSinceStartOfDay();
        skorbild.start(program, {QStringLiteral("--id=1")});
        if (!skorbild.waitForStarted(10000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
            return f;
        }
        const int shown = shownAt(logFile, 10000);
        if (shown >= 0)
            f.startMs.push_back(shown - startedAt);
        if (run == StartRuns - 1) {
            const qint64 pid = skorbild.processId();
            // Start-up runs 1 s after construction; let it settle.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            f.rssMb = statusMb(pid, "VmRSS:");
            const qint64 before = procTicks(pid);
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < IdleSeconds * 1000)
                QThread::msleep(200);
            const qint64 after = procTicks(pid);
            const double seconds = idle.elapsed() / 1000.0;
            f.idlePercent = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
            f.hwmMb = statusMb(pid, "VmHWM:");
        }
        skorbild.terminate();
        skorbild.waitForFinished(10000);
    }
    return f;
}

// delaysMs: handed to the station's transport -> shown; readMs: the event
// loop begins to read the datagram -> shown.
// pane3: what pane 3 shows ("windowContent_3").
int measureLatency(Observer &app, const QString &self, int pane3, std::vector<double> *delaysMs,
                   std::vector<double> *readMs, int *missing)
{
    for (int a = 0; a <= Punktblick::AreaCount; ++a)
        app.shown[a].clear();
    app.readStart.clear();
    app.updates = 0;
    for (QString &text : app.last)
        text.clear();
    QSettings().setValue(QStringLiteral("windowContent_3"), pane3);
    PunktblickOptions o;
    o.arguments = QStringList{QStringLiteral("Skorbild"), QStringLiteral("--id=1")};
    Window window(o);
    window.show();
    for (int p = 0; p < Punktblick::PaneCount; ++p)
        app.score[p] = window.viewer(p)->findChild<ResizeLabel *>(QStringLiteral("score"));
    for (int a = 1; a <= Punktblick::AreaCount; ++a)
        for (int n = 1; n <= Scores; ++n)
            app.valueOf[a].insert(QString::fromLatin1(punkteToText(scoreValue(a, n))), scoreValue(a, n));
    QElapsedTimer wait;
    wait.start();
    while (window.netIo()->ownAddress() != QuarnAddress(Punktblick, 1, 0) && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (window.paneArea(3) != (pane3 < 20 ? pane3 - 9 : 0)) {
        std::fprintf(stderr, "pane 3 does not show its content\n");
        return 1;
    }
    app.window = &window;
    QObject::connect(
        window.protocol(), &QuarnProtocol::AnzeigeWertungReceived,
        [&app](const NetStarter *s, const QuarnAddress &) { app.readStart.insert(s->Punkte, app.socketEventNs); });

    QProcess chiefs;
    chiefs.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&chiefs, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    chiefs.start(self, {QStringLiteral("--chiefs")});
    loop.exec();
    app.window = nullptr;
    if (chiefs.exitCode() != 0)
        return 1;

    *missing = 0;
    for (const QByteArray &line : chiefs.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 4 || f.at(0) != "S")
            continue;
        const int area = f.at(1).toInt();
        if (area < 1 || area > 3)
            continue; // area 4 is on no pane
        const int value = f.at(2).toInt();
        const qint64 sent = f.at(3).toLongLong();
        bool found = false;
        for (const auto &s : app.shown[area]) {
            if (s.first == value) {
                delaysMs->push_back(double(s.second - sent) / 1e6);
                const qint64 read = app.readStart.value(value, -1);
                if (read > 0)
                    readMs->push_back(double(s.second - read) / 1e6);
                found = true;
                break;
            }
        }
        if (!found)
            ++*missing;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--chiefs") == 0) {
        QCoreApplication app(argc, argv);
        qInstallMessageHandler(quietDebug);
        return runChiefs();
    }

    Observer app(argc, argv);
    // The window logs as the program does: into the debug log.
    installDebugLog();
    if (!QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR)))
        return 1;
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    QSettings().sync();

    // "--latency": only the running scores.
    if (!(argc > 1 && std::strcmp(argv[1], "--latency") == 0)) {
        const StartFigures f =
            measureProgram(QStringLiteral(QUARN_BIN_DIR "/Skorbild"), QStringLiteral(QUARN_SAMPLE_DIR));
        std::printf("process start to window shown, %d runs: median %.0f ms, max %.0f ms (target: below 500 ms)\n",
                    int(f.startMs.size()), median(f.startMs), percentile(f.startMs, 1.0));
        std::printf("resident memory after start-up: %.1f MB, peak %.1f MB (target: below 60 MB)\n", f.rssMb, f.hwmMb);
        std::printf("processor time while idle for %d s: %.2f %% of one core (target: below 0.5 %%)\n", IdleSeconds,
                    f.idlePercent);
        std::fflush(stdout);
    }

    const struct {
        int pane3;
        const char *name;
    } layouts[] = {{20, "areas 1, 2, 3 and the result list of all areas (as first started)"},
                   {10, "areas 1, 2, 3 and 1 (area 1 on two panes)"}};
    for (const auto &layout : layouts) {
        std::vector<double> delays;
        std::vector<double> read;
        int missing = 0;
        if (measureLatency(app, QCoreApplication::applicationFilePath(), layout.pane3, &delays, &read, &missing) != 0) {
            std::fprintf(stderr, "latency run failed\n");
            return 1;
        }
        std::printf("panes showing %s:\n", layout.name);
        std::printf("  running scores, %d areas sending at once, %d per area; shown on the panes of areas 1-3: %d, "
                    "not shown: %d; window updates: %d\n",
                    Areas, Scores, int(delays.size()), missing, app.updates);
        std::printf("  handed to the station's transport -> shown: median %.3f ms, 90 %% %.3f ms, 99 %% %.3f ms, "
                    "max %.3f ms (target: median below 2 ms)\n",
                    median(delays), percentile(delays, 0.9), percentile(delays, 0.99), percentile(delays, 1.0));
        std::printf("  the window's event loop begins to read the datagram -> shown: median %.3f ms, 90 %% %.3f ms, "
                    "99 %% %.3f ms, max %.3f ms\n",
                    median(read), percentile(read, 0.9), percentile(read, 0.99), percentile(read, 1.0));
        std::fflush(stdout);
    }
    return 0;
}
