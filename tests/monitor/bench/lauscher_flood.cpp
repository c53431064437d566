// Lauscher under hostile traffic, on loopback, as a process beside the
// minimal Qt station. Not a test: it prints figures. Run it only in a
// network namespace of its own (tests/isolate.sh; the CMake target
// monitor_flood_run does that).
//
// 1. "Lauscher" and the minimal Qt station as a station of kind 0, in
//    alternating runs with one heartbeat peer: process start to first frame
//    flushed, resident memory, processor time while idle (BenchProcess.h).
// 2. Each of the two as a process under four phases of traffic from a
//    thread of this process, with a prober that sends a PING every 20 ms and
//    times the PONG that answers it:
//      1. random datagrams (10000 per second) at the port,
//      2. a flood of PINGs from ever new host names (200 per second),
//      3. the quiet while all those stations expire,
//      4. a flood of STATISTIC reports (30 stations, each twice a second,
//         each naming the 29 others),
//      5. STATISTIC reports from ever other stations (20 per second), each
//         naming 32 stations picked at random, long enough to cross several
//         of the program's 30 s maintenance rounds, where the memory it keeps
//         per link would show.
//    Per phase: PING -> PONG times (median, 99th percentile, largest,
//    missing), the processor time of the measured process alone (from
//    /proc/<pid>/stat), its resident memory at the start, at most and at the
//    end, and the size of its debug log at the end.
//   lauscher_flood [garbage s [ping-flood s [quiet s [statistics-flood s [idle s [random-statistics s]]]]]]

#include "../../net/NetTestProbe.h"
#include "BenchProcess.h"
#include "NetPacket.h"
#include "NetStatistic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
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
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Bench::monotonicNs;
using Bench::percentile;

struct Phase {
    const char *name;
    int seconds;
    std::vector<double> answerMs; // PING sent -> its PONG read
    int probes = 0;
    double cpu = 0; // % of one core, the measured process only
    long rssStart = 0, rssMax = 0, rssEnd = 0;
    qint64 logBytes = -1;
};

// The outside stations, on a thread of this process with plain sockets; the
// program under measurement is another process.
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

    // A station with an address (kind 1 to 8) never seen before, naming 32
    // others at random.
    void sendRandomReport()
    {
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
        send(datagram(NetStatisticPacket, quint8((1 + m_random() % 8) << 4 | (m_random() % 16)), host, payload,
                      sizeof payload));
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
                if (p == 4 && now >= nextReport) {
                    sendRandomReport();
                    nextReport += 1000000000LL / 20;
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
    std::mt19937 m_random{12345};
};

// The phases against one program as a process.
std::vector<Phase> flood(const Bench::Program &program, const Bench::Screen &screen, const int seconds[5],
                         const QString &logFile)
{
    std::vector<Phase> phases{{"random datagrams", seconds[0], {}},
                              {"PING flood, new host names", seconds[1], {}},
                              {"quiet, the flood expires", seconds[2], {}},
                              {"statistics flood, 30 stations", seconds[3], {}},
                              {"statistics, random stations", seconds[4], {}}};
    if (!logFile.isEmpty())
        QFile::remove(logFile);
    Bench::Run run;
    if (!run.start(program, screen.environment(), Bench::Run::FirstFrame))
        return {};
    // The windows are up and the transport's sockets bound before the traffic.
    Bench::waitUntil(
        [&] {
            run.flushes->drain();
            return run.flushes->firstFrameNs > 0;
        },
        20000);
    Bench::pump(3000);
    Traffic traffic(&phases);
    int sampled = -1;
    Bench::CpuMeter cpu(run.pid);
    traffic.start();
    while (true) {
        const int now = traffic.phase();
        const long rss = Bench::statusKiB(run.pid, "VmRSS:");
        if (now != sampled) {
            if (sampled >= 0 && sampled < int(phases.size())) {
                Phase &p = phases[size_t(sampled)];
                p.rssEnd = rss;
                p.logBytes = logFile.isEmpty() ? -1 : QFileInfo(logFile).size();
                p.cpu = cpu.tickPercent();
            }
            cpu.start();
            sampled = now;
            if (now < int(phases.size()))
                phases[size_t(now)].rssStart = rss;
        }
        if (now < int(phases.size()))
            phases[size_t(now)].rssMax = std::max(phases[size_t(now)].rssMax, rss);
        if (traffic.finished())
            break;
        Bench::pump(100);
    }
    traffic.join();
    const QByteArray ended = run.stop();
    // The minimal station leaves SIGTERM to the system.
    if (!logFile.isEmpty() && ended != "ended with status 0")
        std::printf("note: %s %s\n", program.name.constData(), ended.constData());
    return phases;
}

void print(const char *name, const std::vector<Phase> &phases)
{
    std::printf("%s:\n", name);
    std::printf("  %-32s %6s %10s %10s %10s %7s %6s %9s %9s %9s %9s\n", "phase", "probes", "PING->PONG", "p99",
                "largest", "missing", "CPU", "RSS start", "RSS max", "RSS end", "log");
    for (const Phase &p : phases) {
        const QByteArray log = p.logBytes < 0 ? QByteArray("-") : QByteArray::number(p.logBytes / 1024) + "kB";
        std::printf("  %-32s %6d %8.2fms %8.2fms %8.1fms %7d %5.1f%% %7ldMB %7ldMB %7ldMB %9s\n", p.name, p.probes,
                    percentile(p.answerMs, 0.5), percentile(p.answerMs, 0.99), percentile(p.answerMs, 1.0),
                    p.probes - int(p.answerMs.size()), p.cpu, p.rssStart / 1024, p.rssMax / 1024, p.rssEnd / 1024,
                    log.constData());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(Bench::quietDebug);
    const int seconds[5] = {argc > 1 ? atoi(argv[1]) : 10, argc > 2 ? atoi(argv[2]) : 20, argc > 3 ? atoi(argv[3]) : 30,
                            argc > 4 ? atoi(argv[4]) : 120, argc > 6 ? atoi(argv[6]) : 100};
    const int idleSeconds = argc > 5 ? std::max(1, atoi(argv[5])) : 30;
    Bench::seedSettings(QStringLiteral("Lauscher"));

    Bench::Screen screen;
    const Bench::Program lauscher = Bench::quarnProgram("Lauscher", {});
    const Bench::Program reference = Bench::qtStation(Spaeher, 0);
    Bench::footprint(lauscher, reference, screen, 5, 3, idleSeconds);

    std::printf("-- floods, each program a process of its own on %s; CPU of that process alone\n",
                screen.name().constData());
    const std::vector<Phase> subject =
        flood(lauscher, screen, seconds, QDir(QDir::tempPath()).filePath(QStringLiteral("Lauscher.log")));
    const std::vector<Phase> floor = flood(reference, screen, seconds, QString());
    print("Lauscher", subject);
    print("minimal Qt station", floor);
    return subject.empty() || floor.empty() ? 1 : 0;
}
