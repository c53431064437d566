// Round trip of an acknowledged 64-byte DATA message, each end a process of
// its own, in three variants interleaved in blocks of 250 rounds:
//   - the transport: QuarnNetIo here sends and waits for TxSuccess, a
//     QuarnNetIo in a second process (this program with --quarn-receiver)
//     acknowledges;
//   - the Qt floor: a QUdpSocket here sends the same sealed datagram and
//     waits in the event loop for the ACK of the minimal Qt station;
//   - the plain C loop: socket, poll, sendto, recvfrom at both ends (the
//     second process is this program with --plain-receiver).
// Every variant has its own UDP port on the loopback broadcast address,
// where each datagram reaches both ends as the transports' do. Not a test:
// it prints numbers. Run it only in a network namespace of its own
// (net_benchmark_run goes through tests/isolate.sh).
//   net_benchmark [rounds [plain|qt|quarn]]
// A second argument runs that variant alone, for a profiler.

#include "BenchProcess.h"
#include "LumoDebug.h"
#include "NetPacket.h"
#include "QuarnNetIo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const quint16 PlainPort = QuarnNet::Port + 1;
const quint16 QtPort = QuarnNet::Port + 2;
const int Block = 250;

// A socket on the loopback broadcast address of `port`, as the transports bind.
int plainSocket(quint16 port, sockaddr_in *to)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    std::memset(to, 0, sizeof *to);
    to->sin_family = AF_INET;
    to->sin_port = htons(port);
    to->sin_addr.s_addr = htonl(QuarnNet::LoopbackIPv4);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(to), sizeof *to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The second end of the plain loop: answers every 144-byte datagram with an
// 80-byte one, until it is ended.
int plainReceiver()
{
    sockaddr_in to;
    const int fd = plainSocket(PlainPort, &to);
    if (fd < 0)
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);
    char ack[QuarnNet::HeaderSize];
    std::memset(ack, 'a', sizeof ack);
    char buf[QuarnNet::MaxDatagram];
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT)) >= 0)
            if (n == QuarnNet::HeaderSize + 64)
                ::sendto(fd, ack, sizeof ack, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    }
}

// The second end of the transport: the display of area 1.
int quarnReceiver()
{
    QuarnNetOptions o;
    o.hostName = QStringLiteral("bench-b");
    QuarnNetIo b(0, 0, 0, o);
    b.setOwnAddress(Anzeige, 1, 0);
    return QCoreApplication::exec();
}

struct Variant {
    const char *name;
    std::vector<qint64> ns; // round trips
    qint64 totalNs = 0;
};

class Plain {
public:
    bool open()
    {
        m_fd = plainSocket(PlainPort, &m_to);
        std::memset(m_data, 'd', sizeof m_data);
        return m_fd >= 0;
    }
    // One round trip in ns, -1 when no answer came within a second.
    qint64 round()
    {
        const qint64 t0 = Bench::monotonicNs();
        ::sendto(m_fd, m_data, sizeof m_data, 0, reinterpret_cast<const sockaddr *>(&m_to), sizeof m_to);
        while (true) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return -1;
            char buf[QuarnNet::MaxDatagram];
            ssize_t n;
            while ((n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT)) >= 0)
                if (n == QuarnNet::HeaderSize)
                    return Bench::monotonicNs() - t0;
        }
    }

private:
    int m_fd = -1;
    sockaddr_in m_to;
    char m_data[QuarnNet::HeaderSize + 64];
};

class QtFloor {
public:
    bool open()
    {
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { read(); });
        return m_socket.bind(QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QtPort, QUdpSocket::ShareAddress);
    }
    qint64 round()
    {
        ++m_sequence;
        NetPacketBuffer b;
        std::memset(&b, 0, sizeof b);
        b.header = {
            0,       m_sequence, 64, QuarnNet::ProtocolVersion, quint8(Chief << 4 | 2), 0, quint8(Anzeige << 4 | 2), 0,
            NetData, {},         0,  quint16(m_sequence)};
        std::strcpy(b.header.host, "bench-a");
        std::memset(b.bytes + QuarnNet::HeaderSize, 'x', 64);
        const qint64 t0 = Bench::monotonicNs();
        netSealHeader(&b.header);
        m_socket.writeDatagram(b.bytes, QuarnNet::HeaderSize + 64,
                               QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QtPort);
        m_acked = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        limit.start(1000);
        m_loop.exec();
        return m_acked ? Bench::monotonicNs() - t0 : -1;
    }

private:
    void read()
    {
        while (m_socket.hasPendingDatagrams()) {
            NetPacketBuffer b;
            const qint64 n = m_socket.readDatagram(b.bytes, sizeof b.bytes);
            if (netCheckDatagram(&b, n) == DatagramCheck::Ok && b.header.type == NetAck &&
                b.header.sequence == m_sequence) {
                m_acked = true;
                m_loop.quit();
            }
        }
    }

    QUdpSocket m_socket;
    QEventLoop m_loop;
    quint32 m_sequence = 0;
    bool m_acked = false;
};

class Quarn {
public:
    Quarn() : m_a(0, 0, 0, options())
    {
        m_a.setOwnAddress(Chief, 1, 0);
        QObject::connect(&m_a, &QuarnNetIo::TxSuccess, &m_loop, &QEventLoop::quit);
        QObject::connect(&m_a, &QuarnNetIo::TxFailure, &m_loop, [this] {
            m_failed = true;
            m_loop.quit();
        });
        for (int i = 0; i < 64; ++i)
            m_message[i] = char('A' + i % 26);
    }
    bool open()
    {
        return Bench::waitUntil([this] { return m_a.hasApp(m_to); }, 10000);
    }
    qint64 round()
    {
        const qint64 t0 = Bench::monotonicNs();
        m_a.sendUserData(m_message, sizeof m_message, &m_to);
        m_loop.exec();
        return m_failed ? -1 : Bench::monotonicNs() - t0;
    }

private:
    static QuarnNetOptions options()
    {
        QuarnNetOptions o;
        o.hostName = QStringLiteral("bench-a");
        return o;
    }
    QuarnNetIo m_a;
    QEventLoop m_loop;
    const QuarnAddress m_to{Anzeige, 1, 0};
    char m_message[64];
    bool m_failed = false;
};

bool startEnd(QProcess &p, const QString &program, const QStringList &arguments, bool waitReady)
{
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return false;
    return !waitReady || Bench::waitUntil([&] { return p.readAllStandardOutput().contains("READY"); }, 10000);
}

void stopEnd(QProcess &p)
{
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    p.waitForFinished(5000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // The transports log as they do in every program: into the debug log.
    if (qEnvironmentVariableIsSet("QUARN_BENCH_QUIET"))
        qInstallMessageHandler(Bench::quietDebug);
    else
        installDebugLog();
    if (first == "--plain-receiver")
        return plainReceiver();
    if (first == "--quarn-receiver")
        return quarnReceiver();

    const int rounds = argc > 1 ? qMax(Block, atoi(argv[1])) / Block * Block : 5000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const QString self = QCoreApplication::applicationFilePath();

    QProcess plainEnd, qtEnd, quarnEnd;
    if (!startEnd(plainEnd, self, {QStringLiteral("--plain-receiver")}, true) ||
        !startEnd(qtEnd, QStringLiteral(BENCH_QT_STATION),
                  {QStringLiteral("--port=%1").arg(QtPort), QStringLiteral("--kind=%1").arg(Anzeige),
                   QStringLiteral("--area=2")},
                  false) ||
        !startEnd(quarnEnd, self, {QStringLiteral("--quarn-receiver")}, false)) {
        std::fprintf(stderr, "the second ends did not start\n");
        return 1;
    }
    Plain plain;
    QtFloor qt;
    Quarn quarn;
    if (!plain.open() || !qt.open() || !quarn.open()) {
        std::fprintf(stderr, "the sockets could not be bound or the transport's second end was never heard\n");
        return 1;
    }
    Bench::pump(500); // the minimal station's socket is bound by now

    Variant v[3] = {{"plain C loop", {}},
                    {"Qt floor: QUdpSocket and the minimal Qt station", {}},
                    {"transport: QuarnNetIo to QuarnNetIo", {}}};
    const char *keys[3] = {"plain", "qt", "quarn"};
    for (int block = 0; block < rounds / Block; ++block) {
        for (int k = 0; k < 3; ++k) {
            const int which = (block + k) % 3; // each variant takes each place in turn
            if (!only.isEmpty() && only != keys[which])
                continue;
            const qint64 t0 = Bench::monotonicNs();
            for (int i = 0; i < Block; ++i) {
                const qint64 ns = which == 0 ? plain.round() : which == 1 ? qt.round() : quarn.round();
                if (ns < 0) {
                    std::fprintf(stderr, "%s: a round trip failed\n", v[which].name);
                    return 1;
                }
                v[which].ns.push_back(ns);
            }
            v[which].totalNs += Bench::monotonicNs() - t0;
        }
    }
    stopEnd(plainEnd);
    stopEnd(qtEnd);
    stopEnd(quarnEnd);
    if (!only.isEmpty())
        return 0;

    std::printf("rounds per variant: %d, interleaved in blocks of %d, each end a process of its own\n", rounds, Block);
    for (const Variant &x : v)
        std::printf("%-50s median %7.1f us, 90 %% %7.1f us, %6.0f round trips/s\n", x.name, Bench::median(x.ns) / 1e3,
                    Bench::percentile(std::vector<double>(x.ns.begin(), x.ns.end()), 0.9) / 1e3,
                    double(x.ns.size()) * 1e9 / double(x.totalNs));
    const double p = Bench::median(v[0].ns), q = Bench::median(v[1].ns), t = Bench::median(v[2].ns);
    std::printf("transport / plain C loop: %.2f (target: at most 2, %s)\n", t / p,
                Bench::verdict(t / p <= 2.0).constData());
    std::printf("transport / Qt floor: %.2f; Qt floor / plain C loop: %.2f\n", t / q, q / p);
    return 0;
}
