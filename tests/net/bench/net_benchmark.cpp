// Round trip of an acknowledged 64-byte DATA message between two transports
// (send until TxSuccess, both in one Qt event loop) against a plain C loop of
// the same exchange (socket, poll, sendto, recvfrom), on loopback, in
// nanoseconds. Not a test: it prints numbers.
// Run it only in a network namespace of its own (see README, "Benchmark"):
// the transports open a socket on every suitable interface.

#include "BenchSupport.h"
#include "LumoDebug.h"
#include "QuarnNetIo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <vector>

namespace {
using Bench::median;
using Bench::quietDebug;

// Acknowledged round trips in nanoseconds.
std::vector<qint64> acknowledged(int rounds, qint64 *totalUs)
{
    QuarnNetOptions oa;
    oa.hostName = QStringLiteral("bench-a");
    QuarnNetOptions ob;
    ob.hostName = QStringLiteral("bench-b");
    QuarnNetIo a(0, 0, 0, oa);
    QuarnNetIo b(0, 0, 0, ob);
    a.setOwnAddress(Chief, 1, 0);
    b.setOwnAddress(Anzeige, 1, 0);
    const QuarnAddress to(Anzeige, 1, 0);
    QElapsedTimer wait;
    wait.start();
    while (!a.hasApp(to) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!a.hasApp(to)) {
        std::fprintf(stderr, "the second transport was never heard\n");
        return {};
    }

    int delivered = 0;
    QObject::connect(&b, &QuarnNetIo::dataReceived, &b, [&](const void *, int, const QuarnAddress &) { ++delivered; });
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&a, &QuarnNetIo::TxSuccess, &loop, &QEventLoop::quit);
    QObject::connect(&a, &QuarnNetIo::TxFailure, &loop, [&]() {
        failed = true;
        loop.quit();
    });

    char message[64];
    for (int i = 0; i < 64; ++i)
        message[i] = char('A' + i % 26);
    std::vector<qint64> rtt;
    rtt.reserve(size_t(rounds));
    QElapsedTimer total;
    total.start();
    QElapsedTimer t;
    for (int i = 0; i < rounds && !failed; ++i) {
        t.start();
        a.sendUserData(message, sizeof message, &to);
        loop.exec();
        rtt.push_back(t.nsecsElapsed());
    }
    *totalUs = total.nsecsElapsed() / 1000;
    if (failed || delivered != rounds)
        std::fprintf(stderr, "delivery failed (%d of %d delivered)\n", delivered, rounds);
    return rtt;
}

// The same exchange written as a plain C loop: two sockets on the loopback
// broadcast address of their own port, one thread polling both, so every
// datagram reaches both sockets as the transports' do. One end sends the
// 144-byte datagram, the other answers with an 80-byte one as soon as it has
// read it; the round ends when the first end has read the answer.
std::vector<qint64> plainLoop(int rounds)
{
    const quint16 port = QuarnNet::Port + 1;
    int fd[2];
    for (int &f : fd) {
        f = ::socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        ::setsockopt(f, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(f, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(QuarnNet::LoopbackIPv4);
        if (::bind(f, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0)
            return {};
    }
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(QuarnNet::LoopbackIPv4);
    char data[QuarnNet::HeaderSize + 64];
    char ack[QuarnNet::HeaderSize];
    std::memset(data, 'd', sizeof data);
    std::memset(ack, 'a', sizeof ack);
    std::vector<qint64> rtt;
    rtt.reserve(size_t(rounds));
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        ::sendto(fd[0], data, sizeof data, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        bool answered = false;
        while (!answered) {
            pollfd p[2] = {{fd[0], POLLIN, 0}, {fd[1], POLLIN, 0}};
            if (::poll(p, 2, 1000) <= 0)
                return {};
            for (int k = 0; k < 2; ++k) {
                if (!(p[k].revents & POLLIN))
                    continue;
                char buf[QuarnNet::MaxDatagram];
                sockaddr_in from;
                socklen_t len = sizeof from;
                ssize_t n;
                while ((n = ::recvfrom(fd[k], buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from),
                                       &len)) >= 0) {
                    if (k == 1 && n == ssize_t(sizeof data))
                        ::sendto(fd[1], ack, sizeof ack, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
                    if (k == 0 && n == ssize_t(sizeof ack))
                        answered = true;
                    len = sizeof from;
                }
            }
        }
        rtt.push_back(t.nsecsElapsed());
    }
    for (int f : fd)
        ::close(f);
    return rtt;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The transports log as they do in every program: into the debug log.
    if (qEnvironmentVariableIsSet("QUARN_BENCH_QUIET"))
        qInstallMessageHandler(quietDebug);
    else
        installDebugLog();
    const int rounds = argc > 1 ? qMax(10, atoi(argv[1])) : 5000;

    // A second argument "acknowledged" or "plain" runs one part alone, for
    // a profiler.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    qint64 totalUs = 0;
    if (only == "plain") {
        plainLoop(rounds);
        return 0;
    }
    const std::vector<qint64> ack = acknowledged(rounds, &totalUs);
    if (only == "acknowledged")
        return 0;
    const std::vector<qint64> plain = plainLoop(rounds);
    if (ack.size() != size_t(rounds) || plain.size() != size_t(rounds))
        return 1;
    const double ackMedian = median(ack);
    const double plainMedian = median(plain);
    std::printf("rounds:                                         %d\n", rounds);
    std::printf("acknowledged 64-byte DATA, median round trip:   %.0f ns\n", ackMedian);
    std::printf("plain C loop, same exchange, median round trip: %.0f ns\n", plainMedian);
    std::printf("ratio acknowledged / plain C loop:              %.2f\n", ackMedian / plainMedian);
    std::printf("acknowledged messages per second:               %.0f\n", rounds * 1e6 / double(totalUs));
    return 0;
}
