// What the message protocol adds to an acknowledged DATA round trip: an
// application message from its encoder through the transport to the
// receiver's typed signal and back to the sender's TxSuccess, against the
// transport's own acknowledged round trip of a payload of the same size,
// both between the same two transports on loopback, measured in alternating
// blocks of the same run. Not a test: it prints numbers. Run it only in a
// network namespace of its own (see README, "Benchmark").

#include "../ProtocolTestSupport.h"
#include "BenchSupport.h"
#include "LumoDebug.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "Wertungsbogen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {
using Bench::quietDebug;

double medianUs(const std::vector<qint64> &v) { return Bench::median(v) / 1000.0; }

struct Pair {
    QuarnNetIo a{0, 0, 0, protoOptions("bench-a")};
    QuarnNetIo b{0, 0, 0, protoOptions("bench-b")};
    QuarnProtocol pa{&a};
    QuarnProtocol pb{&b};
    QuarnAddress to{Chief, 1, 0};
    QEventLoop loop;
    bool failed = false;
    int typed = 0;

    bool start()
    {
        a.setOwnAddress(Jury, 1, 1);
        b.setOwnAddress(Chief, 1, 0);
        QElapsedTimer wait;
        wait.start();
        while (!a.hasApp(to) && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QObject::connect(&a, &QuarnNetIo::TxSuccess, &loop, &QEventLoop::quit);
        QObject::connect(&a, &QuarnNetIo::TxFailure, &loop, [this]() {
            failed = true;
            loop.quit();
        });
        QObject::connect(&pb, &QuarnProtocol::AnzeigeWertungReceived,
                         [this](const NetStarter *, const QuarnAddress &) { ++typed; });
        QObject::connect(&pb, &QuarnProtocol::StarterReceived, [this](NetImport &) { ++typed; });
        return a.hasApp(to);
    }

    // The receiving protocol hears the transport only while `on`.
    void protocolListens(bool on)
    {
        if (on)
            QObject::connect(&b, &QuarnNetIo::dataReceived, &pb, &QuarnProtocol::dataReceived);
        else
            QObject::disconnect(&b, &QuarnNetIo::dataReceived, &pb, &QuarnProtocol::dataReceived);
    }

    // One acknowledged round trip, in nanoseconds; -1 on failure.
    // *sendNs gets the part spent in the send call (encoding included).
    qint64 roundTrip(const std::function<int()> &send, qint64 *sendNs)
    {
        QElapsedTimer t;
        t.start();
        if (send() < 0)
            return -1;
        *sendNs = t.nsecsElapsed();
        loop.exec();
        return failed ? -1 : t.nsecsElapsed();
    }
};

struct Figures {
    std::vector<qint64> raw;
    std::vector<qint64> message;
    std::vector<qint64> rawSend;
    std::vector<qint64> messageSend;
    int typedExpected = 0;
};

// Alternating blocks: raw payload of `size` bytes, then the message.
bool measure(Pair &p, int rounds, int size, const std::function<int()> &encode, Figures *f)
{
    std::vector<char> payload(size_t(size), 'x');
    const int block = 250;
    for (int done = 0; done < rounds; done += block) {
        const int n = std::min(block, rounds - done);
        p.protocolListens(false);
        for (int i = 0; i < n; ++i) {
            qint64 sendNs = 0;
            const qint64 ns =
                p.roundTrip([&]() { return p.a.sendUserData(payload.data(), ulong(payload.size()), &p.to); }, &sendNs);
            if (ns < 0)
                return false;
            f->raw.push_back(ns);
            f->rawSend.push_back(sendNs);
        }
        p.protocolListens(true);
        for (int i = 0; i < n; ++i) {
            qint64 sendNs = 0;
            const qint64 ns = p.roundTrip(encode, &sendNs);
            if (ns < 0)
                return false;
            f->message.push_back(ns);
            f->messageSend.push_back(sendNs);
        }
        f->typedExpected += n;
    }
    return true;
}

void report(const char *what, int size, const Figures &f)
{
    const double raw = medianUs(f.raw);
    const double msg = medianUs(f.message);
    std::printf("%s (%d bytes):\n", what, size);
    std::printf("  transport acknowledged round trip, median: %.1f us\n", raw);
    std::printf("  encoder -> typed signal -> TxSuccess, median: %.1f us\n", msg);
    std::printf("  protocol / transport: %.3f (target: at most 1.10)\n", msg / raw);
    std::printf("  of which in the send call, median: %.1f us raw, %.1f us with encoding\n", medianUs(f.rawSend),
                medianUs(f.messageSend));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The transports and the protocol log as they do in every program: into
    // the debug log. With QUARN_BENCH_QUIET set the debug lines are built as
    // everywhere but dropped by the handler, to see what writing them costs.
    if (qEnvironmentVariableIsSet("QUARN_BENCH_QUIET"))
        qInstallMessageHandler(quietDebug);
    else
        installDebugLog();
    const int rounds = argc > 1 ? qMax(10, atoi(argv[1])) : 5000;
    // A second argument, "score" or "starter", runs that part alone (for a
    // profiler); without it both run.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (!only.isEmpty() && only != "score" && only != "starter") {
        std::fprintf(stderr, "usage: %s [rounds [score|starter]]\n", argv[0]);
        return 2;
    }

    Pair p;
    if (!p.start()) {
        std::fprintf(stderr, "the second transport was never heard\n");
        return 1;
    }
    std::printf("rounds per kind: %d\n", rounds);

    // A running score, as the judges' terminals send it many times a start.
    NetStarter score;
    std::memset(&score, 0, sizeof score);
    score.Startnummer = 215;
    score.State = 3;
    score.Punkte = 12345;
    std::strcpy(score.Name, "Anna Maier");
    Figures scoreFigures;
    int number = 0;
    if (only != "starter") {
        if (!measure(
                p, rounds, 48,
                [&]() {
                    score.Punkte = ++number;
                    return p.pa.sendAnzeigeWertung(score, &p.to);
                },
                &scoreFigures) ||
            p.typed != scoreFigures.typedExpected) {
            std::fprintf(stderr, "running score: delivery failed (%d typed signals of %d)\n", p.typed,
                         scoreFigures.typedExpected);
            return 1;
        }
        report("running score 2/2", 48, scoreFigures);
    }

    // A full starter from a judging sheet: header, athletes and exercise
    // codes. The sheet has no database here, so encoding is timed, not the
    // address lookups of the header and the athletes.
    Starter_t starter;
    std::memset(&starter, 0, sizeof starter);
    starter.Startnummer = 215;
    starter.Diszi = 2;
    starter.gender = 2;
    starter.AK = 6;
    starter.aufgestellt = 8750;
    std::strcpy(starter.WbName, "Maier / Jaeger");
    for (int i = 0; i < 25; ++i)
        std::snprintf(starter.u[i], sizeof starter.u[i], "2%03d%c", 101 + i * 7, 'a' + i % 3);
    Wertungsbogen sheet(nullptr, &starter, nullptr);
    if (only == "score")
        return 0;
    Figures starterFigures;
    p.typed = 0;
    if (!measure(
            p, rounds, 760, [&]() { return p.pa.sendStarter(sheet, &p.to); }, &starterFigures) ||
        p.typed != starterFigures.typedExpected) {
        std::fprintf(stderr, "full starter: delivery failed (%d typed signals of %d)\n", p.typed,
                     starterFigures.typedExpected);
        return 1;
    }
    report("full starter 4/3 from a judging sheet", 760, starterFigures);
    return 0;
}
