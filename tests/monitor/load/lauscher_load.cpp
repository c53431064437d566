// The Lauscher program, started as a user starts it, under one kind of
// traffic from outside stations on loopback. Not a test: it prints figures.
// A prober sends a PING every 20 ms and times the PONG that answers it; the
// program's resident memory (VmRSS) and CPU time are read from /proc.
//
//   lauscher_load statistics [seconds] [reports per second]
//       STATISTIC reports from ever other stations, each naming 32 stations
//       picked at random;
//   lauscher_load hosts [seconds] [stations per second]
//       PINGs of stations that each come with a host name never seen before.
// The environment variable LAUSCHER_BIN names another build of the program.
//
// Printed: PONG times (median, 99th percentile, largest, missing), CPU
// share, the resident memory after the first 5 s, at most and at the end
// (also without the pages of libraries and fonts, RssAnon), and the memory
// at each 30 s mark.
// Run it only in a network namespace of its own (tests/isolate.sh; the
// CMake target monitor_load_run does that).

#include "BenchSupport.h"
#include "NetPacket.h"
#include "NetStatistic.h"
#include "ProcessTestSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bench::monotonicNs;
using Bench::percentile;

enum class Load { Statistics, Hosts };

// A field of /proc/<pid>/status in KiB, 0 when missing.
long statusKiB(qint64 pid, const char *field)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/status", static_cast<long long>(pid));
    FILE *f = std::fopen(path, "r");
    if (!f)
        return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// User and system CPU time of the process so far, in seconds.
double cpuOf(qint64 pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    FILE *f = std::fopen(path, "r");
    if (!f)
        return 0;
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // Fields after the command name, which may hold blanks: state is field 3,
    // utime 14 and stime 15.
    const char *p = std::strrchr(buffer, ')');
    if (!p)
        return 0;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return 0;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

class Traffic {
public:
    Traffic(Load load, int seconds, int rate) : m_load(load), m_seconds(seconds), m_rate(rate) {}
    void start()
    {
        m_thread = std::thread([this]() { run(); });
    }
    void join() { m_thread.join(); }
    bool finished() const { return m_finished.load(); }

    std::vector<double> answerMs;
    int probes = 0;
    int sent = 0;

private:
    QByteArray datagram(quint8 type, quint8 location, quint8 number, const char *host, const void *payload, int length)
    {
        return sealedDatagram(probeHeader(type, location, number, 0, 0, 0, host, quint16(m_counter++)), payload,
                              length);
    }

    void send(const QByteArray &d)
    {
        ::sendto(m_tx, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr *>(&m_to), sizeof m_to);
    }

    void sendReport()
    {
        // A station with an address (kind 1 to 8), naming 32 others at random.
        const quint8 location = quint8((1 + m_random() % 8) << 4 | (m_random() % 16));
        const quint8 number = quint8(m_random() % 8);
        uchar payload[32 * 32];
        for (int i = 0; i < 32; ++i) {
            NetStatistic s;
            s.key = 1 + m_random() % 0xFFFF;
            s.txCount = quint16(m_random() % 200);
            s.resendCount = quint16(m_random() % 4);
            s.dropCount = quint16(m_random() % 8 == 0);
            s.rxCount = quint16(m_random() % 200);
            s.aliveCount = quint16(m_random() % 13);
            s.txDelaySum = quint32(m_random() % 20000);
            s.txDelayMax = quint16(m_random() % 600);
            s.toWire(payload + 32 * i);
        }
        char host[32];
        std::snprintf(host, sizeof host, "station-%u", unsigned(m_random() % 100000));
        send(datagram(NetStatisticPacket, location, number, host, payload, sizeof payload));
    }

    void sendNewHost()
    {
        char host[32];
        std::snprintf(host, sizeof host, "newhost-%d", ++m_hosts);
        PingPayload ping;
        netFillPing(&ping, 0, host);
        send(datagram(NetPing, quint8((1 + m_hosts % 8) << 4 | (1 + m_hosts % 15)), quint8(m_hosts % 4), host, &ping,
                      sizeof ping));
    }

    void run()
    {
        m_tx = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        ::setsockopt(m_tx, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        ::setsockopt(rx, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        std::memset(&m_to, 0, sizeof m_to);
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(QuarnNet::Port);
        m_to.sin_addr.s_addr = htonl(QuarnNet::LoopbackIPv4);
        ::bind(rx, reinterpret_cast<const sockaddr *>(&m_to), sizeof m_to);

        std::map<quint32, qint64> probeSent;
        quint32 probe = 0;
        const qint64 start = monotonicNs();
        const qint64 end = start + qint64(m_seconds) * 1000000000LL;
        const qint64 step = 1000000000LL / qMax(1, m_rate);
        qint64 nextProbe = start, nextLoad = start;
        while (monotonicNs() < end) {
            const qint64 now = monotonicNs();
            if (now >= nextProbe) {
                PingPayload ping;
                netFillPing(&ping, qint64(++probe), "prober");
                probeSent[probe] = now;
                ++probes;
                send(datagram(NetPing, 0x11, 0, "prober", &ping, sizeof ping));
                nextProbe += 20000000LL;
            }
            while (now >= nextLoad) {
                if (m_load == Load::Statistics)
                    sendReport();
                else
                    sendNewHost();
                ++sent;
                nextLoad += step;
            }
            pollfd pfd{rx, POLLIN, 0};
            if (::poll(&pfd, 1, 1) <= 0)
                continue;
            NetPacketBuffer b;
            ssize_t n;
            while ((n = ::recv(rx, b.bytes, sizeof b.bytes, MSG_DONTWAIT)) >= 0) {
                if (netCheckDatagram(&b, n) != DatagramCheck::Ok || b.header.type != NetPong)
                    continue;
                const PongPayload *pong = reinterpret_cast<const PongPayload *>(b.bytes + QuarnNet::HeaderSize);
                if (std::strcmp(pong->ping.host, "prober") != 0)
                    continue;
                const auto it = probeSent.find(quint32(netPingTimeMs(&pong->ping)));
                if (it == probeSent.end())
                    continue;
                answerMs.push_back((monotonicNs() - it->second) / 1e6);
                probeSent.erase(it);
            }
        }
        ::close(rx);
        ::close(m_tx);
        m_finished = true;
    }

    Load m_load;
    int m_seconds;
    int m_rate;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::mt19937 m_random{12345};
    int m_tx = -1;
    int m_hosts = 0;
    sockaddr_in m_to;
    quint32 m_counter = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("statistics");
    const Load load = mode == QLatin1String("hosts") ? Load::Hosts : Load::Statistics;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 150;
    const int rate = argc > 3 ? std::atoi(argv[3]) : (load == Load::Hosts ? 200 : 20);

    ProcessTest::chooseGerman(QStringLiteral("Lauscher"));
    // LAUSCHER_BIN names another build of the program to compare with.
    QProcess lauscher;
    const QString other = qEnvironmentVariable("LAUSCHER_BIN");
    if (!other.isEmpty()) {
        lauscher.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
        lauscher.setProcessChannelMode(QProcess::MergedChannels);
        lauscher.start(other, QStringList());
    }
    if (other.isEmpty() ? !ProcessTest::start(lauscher, QStringLiteral("Lauscher"), QStringList())
                        : !lauscher.waitForStarted(10000)) {
        std::fprintf(stderr, "Lauscher did not start: %s\n", qPrintable(lauscher.errorString()));
        return 1;
    }
    const qint64 pid = lauscher.processId();

    // Up when it answers a PING.
    {
        NetProbe probe;
        const QByteArray ping = probe.ping(QuarnAddress(Buero, 0, 0));
        QElapsedTimer waited;
        waited.start();
        bool up = false;
        while (!up && waited.elapsed() < 30000) {
            probe.send(ping);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            for (const ProbeDatagram &d : probe.received)
                if (d.header.type == NetPong && d.payload.size() >= int(sizeof(PingPayload)) &&
                    std::strcmp(reinterpret_cast<const PingPayload *>(d.payload.constData())->host, "probe") == 0)
                    up = true;
            usleep(100000);
        }
        if (!up) {
            std::fprintf(stderr, "Lauscher never answered a PING\n");
            return 1;
        }
    }
    // Settled after start-up.
    usleep(2000000);

    Traffic traffic(load, seconds, rate);
    const double cpuStart = cpuOf(pid);
    const long rssBefore = statusKiB(pid, "VmRSS");
    const long anonBefore = statusKiB(pid, "RssAnon");
    long rssAfter5 = 0, rssMax = 0, anonMax = 0;
    std::vector<long> marks;
    const qint64 started = monotonicNs();
    traffic.start();
    while (!traffic.finished()) {
        usleep(250000);
        const long rss = statusKiB(pid, "VmRSS");
        const double at = (monotonicNs() - started) / 1e9;
        rssMax = std::max(rssMax, rss);
        anonMax = std::max(anonMax, statusKiB(pid, "RssAnon"));
        if (!rssAfter5 && at >= 5)
            rssAfter5 = rss;
        if (at >= 30.0 * double(marks.size() + 1))
            marks.push_back(rss);
    }
    traffic.join();
    const double cpu = cpuOf(pid) - cpuStart;
    const long rssEnd = statusKiB(pid, "VmRSS");
    const long anonEnd = statusKiB(pid, "RssAnon");

    lauscher.terminate();
    lauscher.waitForFinished(20000);

    std::printf("%s, %d s, %d per second (%d sent)\n", qPrintable(mode), seconds, rate, traffic.sent);
    std::printf("PONG  median %.2f ms  p99 %.2f ms  largest %.1f ms  missing %d of %d\n",
                percentile(traffic.answerMs, 0.5), percentile(traffic.answerMs, 0.99),
                percentile(traffic.answerMs, 1.0), traffic.probes - int(traffic.answerMs.size()), traffic.probes);
    std::printf("CPU   %.1f%%\n", 100.0 * cpu / std::max(1, seconds));
    std::printf("RSS   before %.1f MB  at 5 s %.1f MB  largest %.1f MB  end %.1f MB\n", rssBefore / 1024.0,
                rssAfter5 / 1024.0, rssMax / 1024.0, rssEnd / 1024.0);
    // Without the pages of libraries and fonts that the load first touched.
    std::printf("RssAnon  before %.1f MB  largest %.1f MB  end %.1f MB\n", anonBefore / 1024.0, anonMax / 1024.0,
                anonEnd / 1024.0);
    std::printf("RSS every 30 s:");
    for (long m : marks)
        std::printf(" %.1f", m / 1024.0);
    std::printf(" MB\n");
    return 0;
}
