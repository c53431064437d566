// Round trip of an acknowledged 64-byte DATA message between two transports
// against a raw UDP ping-pong of the same datagram size, both on loopback
// and both driven by the Qt event loop. Not a test: it prints numbers.
// Run it only in a network namespace of its own (see README, "Benchmark"):
// the transports open a socket on every suitable interface.

#include "QuarnNetIo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] / 1000.0 : (v[n / 2 - 1] + v[n / 2]) / 2000.0;
}

// Acknowledged round trips in microseconds.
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
        rtt.push_back(t.nsecsElapsed() / 1000);
    }
    *totalUs = total.nsecsElapsed() / 1000;
    if (failed || delivered != rounds)
        std::fprintf(stderr, "delivery failed (%d of %d delivered)\n", delivered, rounds);
    return rtt;
}

// Raw UDP ping-pong of one 144-byte datagram (header + 64 bytes).
std::vector<qint64> rawPingPong(int rounds)
{
    QUdpSocket ping;
    QUdpSocket pong;
    ping.bind(QHostAddress(QHostAddress::LocalHost), 0);
    pong.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const QByteArray datagram(QuarnNet::HeaderSize + 64, 'x');
    QObject::connect(&pong, &QUdpSocket::readyRead, &pong, [&]() {
        while (pong.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 port = 0;
            char buf[QuarnNet::MaxDatagram];
            const qint64 n = pong.readDatagram(buf, sizeof buf, &from, &port);
            pong.writeDatagram(buf, n, from, port);
        }
    });
    QEventLoop loop;
    QObject::connect(&ping, &QUdpSocket::readyRead, &loop, [&]() {
        char buf[QuarnNet::MaxDatagram];
        while (ping.hasPendingDatagrams())
            ping.readDatagram(buf, sizeof buf);
        loop.quit();
    });
    std::vector<qint64> rtt;
    rtt.reserve(size_t(rounds));
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        ping.writeDatagram(datagram, QHostAddress::LocalHost, pong.localPort());
        loop.exec();
        rtt.push_back(t.nsecsElapsed() / 1000);
    }
    return rtt;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    const int rounds = argc > 1 ? qMax(10, atoi(argv[1])) : 5000;

    qint64 totalUs = 0;
    const std::vector<qint64> ack = acknowledged(rounds, &totalUs);
    const std::vector<qint64> raw = rawPingPong(rounds);
    if (ack.size() != size_t(rounds) || raw.empty())
        return 1;
    const double ackMedian = median(ack);
    const double rawMedian = median(raw);
    std::printf("rounds:                          %d\n", rounds);
    std::printf("acknowledged 64-byte DATA, median round trip: %.1f us\n", ackMedian * 1000);
    std::printf("raw UDP ping-pong 144 bytes, median round trip: %.1f us\n", rawMedian * 1000);
    std::printf("ratio acknowledged / raw:        %.2f (target: at most 3)\n", ackMedian / rawMedian);
    std::printf("acknowledged messages per second: %.0f\n", rounds * 1e6 / double(totalUs));
    return 0;
}
