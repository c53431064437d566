// Lauscher under hostile traffic, on loopback. Not a test: it prints
// figures. Four phases, with a prober that sends a PING every 20 ms and
// times the PONG that answers it:
//   1. random datagrams (10000 per second) at the port,
//   2. a flood of PINGs from ever new host names (200 per second),
//   3. the quiet while all those stations expire,
//   4. a flood of STATISTIC reports (30 stations, each twice a second, each
//      naming the 29 others).
// Per phase: PING answer times (median, 99th percentile, largest, missing),
// CPU time used, the resident memory at start, at most and at the end, and
// the size of the debug log at the end.
// Run it only in a network namespace of its own (tests/isolate.sh; the
// CMake target monitor_flood_run does that).
//   lauscher_flood [garbage s] [ping-flood s] [quiet s] [statistics-flood s]

#include "../../net/NetTestProbe.h"
#include "BenchSupport.h"
#include "LumoDebug.h"
#include "NetPacket.h"
#include "ProcessTestSupport.h"
#include "NetStatistic.h"
#include "SpaeherMainWindow.h"
#include "SpaeherWindow.h"
#include "StatisticWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Bench::cpuSeconds;
using Bench::monotonicNs;
using Bench::percentile;

struct Phase {
    const char *name;
    int seconds;
    std::vector<double> answerMs;
    int probes = 0;
    double cpu = 0;
    long rssStart = 0, rssMax = 0, rssEnd = 0;
    qint64 logBytes = 0;
};

// The outside stations, on a thread of their own with plain sockets.
class Traffic {
public:
    explicit Traffic(std::vector<Phase> *phases) : m_phases(phases) {}
    void start()
    {
        m_thread = std::thread([this]() { run(); });
    }
    void join() { m_thread.join(); }
    bool finished() const { return m_finished.load(); }
    // Phase the traffic is in; read by the main thread for its samples.
    int phase() const { return m_phase.load(); }

private:
    QByteArray datagram(quint8 type, quint8 location, const char *host, const void *payload, int length)
    {
        return sealedDatagram(probeHeader(type, location, 0, 0, 0, 0, host, quint16(m_counter++)), payload, length);
    }

    void send(const QByteArray &d)
    {
        ::sendto(m_tx, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr *>(&m_to), sizeof m_to);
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
        int flooded = 0;
        for (size_t p = 0; p < m_phases->size(); ++p) {
            Phase &phase = (*m_phases)[p];
            m_phase = int(p);
            const qint64 start = monotonicNs();
            const qint64 end = start + qint64(phase.seconds) * 1000000000LL;
            qint64 nextProbe = start, nextFlood = start, nextReport = start;
            int reportStation = 0;
            while (monotonicNs() < end) {
                const qint64 now = monotonicNs();
                if (now >= nextProbe) {
                    PingPayload ping;
                    netFillPing(&ping, qint64(++probe), "prober");
                    probeSent[probe] = now;
                    ++phase.probes;
                    send(datagram(NetPing, 0x11, "prober", &ping, sizeof ping));
                    nextProbe += 20000000LL;
                }
                if (p == 0 && now >= nextFlood) {
                    // Anything at all, of any length up to the largest datagram.
                    char junk[QuarnNet::MaxDatagram];
                    const size_t n = size_t(std::rand()) % sizeof junk;
                    for (size_t i = 0; i < n; ++i)
                        junk[i] = char(std::rand());
                    ::sendto(m_tx, junk, n, 0, reinterpret_cast<const sockaddr *>(&m_to), sizeof m_to);
                    nextFlood += 100000LL; // 10000 per second
                }
                if (p == 1 && now >= nextFlood) {
                    char host[32];
                    std::snprintf(host, sizeof host, "flood-%d", ++flooded);
                    PingPayload ping;
                    netFillPing(&ping, 0, host);
                    send(datagram(NetPing, quint8(0x80 | (1 + flooded % 15)), host, &ping, sizeof ping));
                    nextFlood += 5000000LL; // 200 per second
                }
                if (p == 3 && now >= nextReport) {
                    // 30 stations, each twice a second: one report every 16.7 ms.
                    const int station = reportStation++ % 30;
                    uchar payload[29 * 32];
                    int n = 0;
                    for (int peer = 0; peer < 30; ++peer) {
                        if (peer == station)
                            continue;
                        NetStatistic s;
                        s.key = quint32(0x8000 | ((peer % 15 + 1) << 8) | (peer / 15));
                        s.txCount = 120;
                        s.rxCount = 118;
                        s.aliveCount = 12;
                        s.resendCount = quint16(peer % 3);
                        s.toWire(payload + 32 * n++);
                    }
                    char host[32];
                    std::snprintf(host, sizeof host, "station-%d", station);
                    send(datagram(NetStatisticPacket, quint8(0x80 | (station % 15 + 1)), host, payload, 32 * n));
                    nextReport += 1000000000LL / 60;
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
                    phase.answerMs.push_back((monotonicNs() - it->second) / 1e6);
                    probeSent.erase(it);
                }
            }
        }
        ::close(rx);
        ::close(m_tx);
        m_phase = int(m_phases->size());
        m_finished = true;
    }

    std::vector<Phase> *m_phases;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_phase{0};
    int m_tx = -1;
    sockaddr_in m_to;
    quint32 m_counter = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(QUARN_SAMPLE_DIR));
    ProcessTest::chooseGerman(QStringLiteral("Lauscher"));

    installDebugLog();
    std::vector<Phase> phases{{"random datagrams", argc > 1 ? atoi(argv[1]) : 10, {}},
                              {"PING flood, new host names", argc > 2 ? atoi(argv[2]) : 20, {}},
                              {"quiet, the flood expires", argc > 3 ? atoi(argv[3]) : 30, {}},
                              {"statistics flood, 30 stations", argc > 4 ? atoi(argv[4]) : 120, {}}};

    SpaeherWindow window;
    window.show();
    window.frame()->statisticWindow()->show();
    // The windows are up before the traffic starts.
    if (!QTest::qWaitForWindowExposed(&window, 10000) ||
        !QTest::qWaitForWindowExposed(window.frame()->statisticWindow(), 10000)) {
        std::fprintf(stderr, "the windows were never shown\n");
        return 1;
    }

    Traffic traffic(&phases);
    int sampled = -1;
    double cpuMark = cpuSeconds();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&]() {
        const int now = traffic.phase();
        const long rss = Bench::residentKiB();
        if (now != sampled) {
            if (sampled >= 0 && sampled < int(phases.size())) {
                phases[size_t(sampled)].rssEnd = rss;
                phases[size_t(sampled)].logBytes = QFileInfo(LumoDebug::logFileName()).size();
                phases[size_t(sampled)].cpu = cpuSeconds() - cpuMark;
            }
            cpuMark = cpuSeconds();
            sampled = now;
            if (now < int(phases.size()))
                phases[size_t(now)].rssStart = rss;
        }
        if (now < int(phases.size()))
            phases[size_t(now)].rssMax = std::max(phases[size_t(now)].rssMax, rss);
        if (traffic.finished())
            app.quit();
    });
    sampler.start(100);
    traffic.start();
    app.exec();
    traffic.join();

    std::printf("%-32s %6s %8s %8s %8s %8s %6s %9s %9s %9s\n", "phase", "probes", "median", "p99", "largest", "missing",
                "CPU", "RSS start", "RSS max", "RSS end");
    for (const Phase &p : phases) {
        std::printf("%-32s %6d %6.2fms %6.2fms %6.1fms %8d %5.0f%% %7ldMB %7ldMB %7ldMB %7lldkB\n", p.name, p.probes,
                    percentile(p.answerMs, 0.5), percentile(p.answerMs, 0.99), percentile(p.answerMs, 1.0),
                    p.probes - int(p.answerMs.size()), 100.0 * p.cpu / std::max(1, p.seconds), p.rssStart / 1024,
                    p.rssMax / 1024, p.rssEnd / 1024, p.logBytes / 1024);
    }
    return 0;
}
