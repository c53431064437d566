// The receive path under sustained traffic: several stations on loopback
// send DATA at a few thousand packets per second for 20 s, each station one
// packet at a time with the protocol's resends, as real stations do. Every
// packet must be acknowledged and delivered once, in order per sender. The
// transport's liveness timer is off, so nothing but readyRead reads the
// socket: a receive path that goes deaf fails here instead of limping along
// on a forced read once a second.
// Runs in a network namespace holding only loopback (tests/isolate.sh).

#include "BenchSupport.h"
#include "NetTestProbe.h"

#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Bench::monotonicNs;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && !text.startsWith(QLatin1String("QuarnNetIo")))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Stations outside the program under test, on a thread of their own with
// plain sockets, so the program's event loop paces nothing but itself.
class LoadStations {
public:
    struct Station {
        QuarnAddress address;
        quint32 sequence = 0; // of the packet in flight
        quint32 lastSequence = 0;
        quint32 counter = 0; // payload: running number of the station's messages
        int transmissions = 0;
        qint64 sentNs = 0;
        qint64 dueNs = 0; // when the next message is due (pacing)
        bool inFlight = false;
        int acked = 0;
        int failed = 0;
        int resends = 0;
    };

    LoadStations(int stations, int messages, int perSecond, const QuarnAddress &to)
        : m_messages(messages), m_periodNs(1000000000LL / perSecond), m_to(to)
    {
        for (int i = 0; i < stations; ++i) {
            Station s;
            s.address = QuarnAddress(Timekeeper, i + 1, 0);
            m_stations.push_back(s);
        }
    }

    // A test that leaves early stops the stations; a thread left joinable
    // would end the whole run.
    ~LoadStations()
    {
        m_stop = true;
        join();
    }

    void start()
    {
        m_thread = std::thread([this]() { run(); });
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool finished() const { return m_finished.load(); }
    const std::vector<Station> &stations() const { return m_stations; }
    bool setUp() const { return m_setUp; }

private:
    void send(Station &s, int sock, const sockaddr_in &to)
    {
        char host[16];
        std::snprintf(host, sizeof host, "load-%d", s.address.Flaeche);
        const QByteArray d =
            sealedDatagram(probeHeader(NetData, s.address.location(), s.address.number, m_to.location(), m_to.number,
                                       s.sequence, host, quint16(m_txCounter++)),
                           &s.counter, sizeof s.counter);
        ::sendto(sock, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        s.sentNs = monotonicNs();
        ++s.transmissions;
    }

    void run()
    {
        const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        ::setsockopt(tx, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        ::setsockopt(rx, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in group;
        std::memset(&group, 0, sizeof group);
        group.sin_family = AF_INET;
        group.sin_port = htons(QuarnNet::Port);
        group.sin_addr.s_addr = htonl(QuarnNet::LoopbackIPv4);
        m_setUp = ::bind(rx, reinterpret_cast<const sockaddr *>(&group), sizeof group) == 0;

        const qint64 start = monotonicNs();
        for (size_t i = 0; i < m_stations.size(); ++i)
            m_stations[i].dueNs = start + qint64(i) * m_periodNs / qint64(m_stations.size());
        // The program under test may be starved on a loaded machine; the
        // stations wait for it (bounded), as real ones would.
        const qint64 deadline = start + 180LL * 1000000000LL;
        while (m_setUp && !m_stop && monotonicNs() < deadline) {
            bool done = true;
            const qint64 now = monotonicNs();
            for (Station &s : m_stations) {
                if (s.inFlight && now - s.sentNs >= 200000000LL) {
                    if (s.transmissions >= 11) {
                        ++s.failed;
                        s.inFlight = false;
                    } else {
                        ++s.resends;
                        send(s, tx, group);
                    }
                }
                if (!s.inFlight && int(s.counter) < m_messages && now >= s.dueNs) {
                    ++s.counter;
                    s.sequence = netNextSequence(&s.lastSequence, true);
                    s.transmissions = 0;
                    s.inFlight = true;
                    s.dueNs += m_periodNs;
                    send(s, tx, group);
                }
                done = done && !s.inFlight && int(s.counter) >= m_messages;
            }
            if (done)
                break;
            pollfd p{rx, POLLIN, 0};
            if (::poll(&p, 1, 1) <= 0)
                continue;
            NetPacketBuffer b;
            ssize_t n;
            while ((n = ::recv(rx, b.bytes, sizeof b.bytes, MSG_DONTWAIT)) >= 0) {
                if (netCheckDatagram(&b, n) != DatagramCheck::Ok || b.header.type != NetAck)
                    continue;
                for (Station &s : m_stations)
                    if (s.inFlight && b.header.receiverLocation == s.address.location() &&
                        b.header.sequence == s.sequence) {
                        s.inFlight = false;
                        ++s.acked;
                    }
            }
        }
        ::close(tx);
        ::close(rx);
        m_finished = true;
    }

    std::vector<Station> m_stations;
    int m_messages;
    qint64 m_periodNs;
    QuarnAddress m_to;
    quint32 m_txCounter = 0;
    bool m_setUp = false;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestNetLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInstallMessageHandler(quiet); }
    void sustainedDataAcknowledgedInOrder();
};

void TestNetLoad::sustainedDataAcknowledgedInOrder()
{
    const int stations = 8;
    const int perSecond = 400; // per station: 3200 DATA per second in all
    const int seconds = 20;
    QuarnNetOptions o;
    o.hostName = QStringLiteral("receiver");
    o.livenessTimer = false;
    QuarnNetIo io(0, 0, 0, o);
    const QuarnAddress me(Anzeige, 1, 0);
    QVERIFY(io.setOwnAddress(me.kind, me.Flaeche, me.number));

    // Per sender: the running numbers delivered, which must go 1, 2, 3, ...
    QVector<quint32> last(stations + 1, 0);
    int outOfOrder = 0;
    int delivered = 0;
    connect(&io, &QuarnNetIo::dataReceived, this, [&](const void *data, int len, const QuarnAddress &from) {
        if (from.kind != Timekeeper || from.Flaeche < 1 || from.Flaeche > stations || len != 4)
            return;
        quint32 n;
        std::memcpy(&n, data, sizeof n);
        if (n != last[from.Flaeche] + 1)
            ++outOfOrder;
        last[from.Flaeche] = n;
        ++delivered;
    });

    LoadStations load(stations, perSecond * seconds, perSecond, me);
    load.start();
    QTRY_VERIFY_WITH_TIMEOUT(load.finished(), 200000);
    load.join();
    QVERIFY(load.setUp());

    int resends = 0;
    for (const LoadStations::Station &s : load.stations()) {
        QCOMPARE(s.failed, 0);
        QCOMPARE(s.acked, perSecond * seconds);
        QCOMPARE(last[s.address.Flaeche], quint32(perSecond * seconds));
        resends += s.resends;
    }
    QCOMPARE(outOfOrder, 0);
    QCOMPARE(delivered, stations * perSecond * seconds);
    qInfo("%d DATA delivered, %d resends", delivered, resends);
}

QTEST_GUILESS_MAIN(TestNetLoad)
#include "tst_netload.moc"
