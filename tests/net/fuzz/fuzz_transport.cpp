// libFuzzer target: a sequence of datagrams and events through the real
// receive path of a transport without sockets: the station table, PING and
// PONG handling, ACK matching against the send queue, the duplicate and
// sequence state, the statistics and their consumers (the monitor's link
// table and texts). Each input runs on a fresh transport and leaves nothing
// behind (only the application lives on), so that libFuzzer's leak check
// after each input stays on.
//
// Input: a sequence of operations, each a byte followed by its arguments:
//   0 len(2, little-endian) from(1) bytes   a datagram as it arrived
//   1 len(2) from(1) bytes                  the same with its checksum made
//                                           right, so the fuzzer gets past it
//   2 seconds(1)                            the clock moves on, liveness check
//   3 len(1) location(1) number(1)          the program queues a message
//   4                                       the resend timer fires
//   5                                       the minute's statistics report and
//                                           the monitor's maintenance
//   6 kind(1) area(1) number(1)             the program claims an address
//   7 on(1)                                 student mode
// `from` 0 is a loopback sender, anything else one on the network.
//
// The transport's log lines are formed as usual (their formatting reads the
// fuzzed bytes too) but discarded: writing them cost most of the time of a
// session. QUARN_FUZZ_LOG=1 in the environment keeps them, for reproducing a
// finding.

#include "IfManager.h"
#include "ManualClock.h"
#include "NetPacket.h"
#include "QuarnNetIo.h"
#include "StatisticMonitor.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

struct QuarnNetFuzzAccess {
    static void receive(QuarnNetIo &io, NetPacketBuffer &buffer, qint64 size, const QHostAddress &from)
    {
        io.handleDatagram(buffer, size, from);
    }
    // What the resend timer does when it fires.
    static void resendTimeout(QuarnNetIo &io) { io.resendTimeout(); }
};

namespace {
volatile size_t g_sink;

void consume(const char *text) { g_sink += std::strlen(text); }
void consume(const QString &text) { g_sink += size_t(text.size()); }

// No interfaces: the transport opens no socket and sends nothing.
class NoInterfaces : public IfPlatform {
public:
    QString defaultRouteLine() override { return QString(); }
    int wirelessProbe(const QString &, QString *) override { return 0; }
    QList<QNetworkInterface> allInterfaces() override { return {}; }
};

class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    size_t take(void *out, size_t n)
    {
        n = std::min(n, m_size - m_pos);
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void discard(QtMsgType, const QMessageLogContext &, const QString &) {}

// The threads of the process as the kernel counts them; -1 when unknown.
// Read without the heap, so the count itself allocates nothing.
int threadCount()
{
    char text[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    const char *line = std::strstr(text, "\nThreads:");
    return line ? std::atoi(line + std::strlen("\nThreads:")) : -1;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!qEnvironmentVariableIsSet("QUARN_FUZZ_LOG"))
        qInstallMessageHandler(discard);
    // Qt's plain event dispatcher instead of GLib's: GLib keeps freed
    // blocks in caches shared between threads, which the heartbeat thread
    // of one input fills and that of a later one empties, so no input's
    // allocations would match its frees.
    qputenv("QT_NO_GLIB", "1");
    // The one thing that outlives an input: the transport's timers, queued
    // signals and heartbeat thread need an application, and Qt wants one
    // for the whole process. Made before the first input, so that no input
    // is charged with what it allocates. Qt keeps a reference to argc.
    static int argc = 1;
    static char name[] = "fuzz_transport";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int threads = threadCount();
    NoInterfaces platform;
    ManualClock clock;
    QuarnNetOptions options;
    options.hostName = QStringLiteral("fuzz-host");
    options.clock = &clock;
    options.platform = &platform;
    options.livenessTimer = false;
    options.maxStations = 64;
    options.maxQueue = 16;
    std::unique_ptr<QuarnNetIo> io(new QuarnNetIo(0, 0, 0, options));
    StatisticMonitor monitor;

    // The consumers read what they are given, as the programs do.
    QObject::connect(io.get(), &QuarnNetIo::dataReceived, [](const void *payload, int len, const QuarnAddress &from) {
        const uchar *p = static_cast<const uchar *>(payload);
        for (int i = 0; i < len; ++i)
            g_sink += p[i];
        consume(from.typeName());
    });
    auto station = [](const AppLocation &app) {
        consume(app.address.typeName());
        g_sink += qstrnlen(app.host, sizeof app.host);
        consume(netLogText(app.host).constData());
    };
    QObject::connect(io.get(), &QuarnNetIo::newApp, station);
    QObject::connect(io.get(), &QuarnNetIo::appLost, station);
    QObject::connect(io.get(), &QuarnNetIo::Warning, [](const QString &text) { consume(text); });
    QObject::connect(io.get(), &QuarnNetIo::TxFailure, [](int, const QString &reason) { consume(reason); });
    QObject::connect(io.get(), &QuarnNetIo::StatisticReceived,
                     [&monitor](const NetStatisticList &list, const QuarnAddress &from) {
                         for (const NetStatistic &r : list) {
                             if (const char *name = QuarnNetStatistic::typeName(r.key & 0xFFFF))
                                 consume(name);
                             consume(r.txCountText());
                             consume(r.txTimeText());
                             consume(r.rxCountText());
                             consume(r.rxTimeText());
                         }
                         monitor.updateStatistic(list, from);
                         consume(monitor.dumpChanged());
                     });

    Input in(data, size);
    while (!in.atEnd()) {
        const uint8_t op = in.byte() % 8;
        switch (op) {
        case 0:
        case 1: {
            uint8_t len[2] = {in.byte(), in.byte()};
            const size_t wanted = size_t(len[0] | (len[1] << 8)) % (sizeof(NetPacketBuffer) + 1);
            const uint8_t source = in.byte();
            NetPacketBuffer buffer;
            std::memset(&buffer, 0xA5, sizeof buffer);
            const size_t n = in.take(buffer.bytes, wanted);
            if (op == 1 && n >= size_t(QuarnNet::HeaderSize)) {
                const size_t length = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(buffer.bytes) + 8);
                if (length <= size_t(QuarnNet::MaxPayload) && n >= QuarnNet::HeaderSize + length)
                    qToBigEndian(netChecksum(&buffer.header), reinterpret_cast<uchar *>(buffer.bytes));
            }
            const QHostAddress from =
                source == 0 ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(quint32(0x0A000000u | source));
            QuarnNetFuzzAccess::receive(*io, buffer, qint64(n), from);
            break;
        }
        case 2:
            clock.advance(in.byte());
            io->checkAlive();
            break;
        case 3: {
            char payload[256];
            const size_t n = in.take(payload, in.byte());
            const uint8_t location = in.byte();
            const QuarnAddress to = QuarnAddress::fromWire(location, in.byte());
            g_sink += size_t(io->sendUserData(payload, ulong(n), &to));
            break;
        }
        case 4: QuarnNetFuzzAccess::resendTimeout(*io); break;
        case 5:
            io->statistics()->timeout();
            monitor.maintain();
            break;
        case 6: {
            const int kind = in.byte() % 16;
            const int area = in.byte() % 16;
            io->setOwnAddress(kind, area, in.byte());
            break;
        }
        case 7: io->setStudentMode(in.byte() & 1); break;
        }
    }
    // Warnings travel queued: let them arrive before the transport goes.
    QCoreApplication::sendPostedEvents();
    io.reset();
    // The transport's destructor waits for its heartbeat thread to finish,
    // but the thread frees its thread-local data (Qt's, GLib's) only after
    // that, on its way out. Until it is gone its memory would count against
    // this input or the next, and libFuzzer, taking that for state kept
    // between inputs, would give up its leak check after every input.
    for (int spins = 0; threads > 0 && threadCount() > threads && spins < 100000; ++spins)
        std::this_thread::yield();
    return 0;
}
