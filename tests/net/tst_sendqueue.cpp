// The send queue without sockets: a fake transport records every
// transmission on the hand-moved clock, so the resend period, the end after
// the eleventh transmission, the acknowledgement bookkeeping and the order
// of the packets are checked exactly and without waiting.

#include "ManualClock.h"
#include "QuarnNetStatistic.h"
#include "QuarnSendQueue.h"
#include "QuarnStationIdentity.h"
#include "QuarnStationTable.h"

#include <QtTest>
#include <cstring>
#include <functional>

namespace {

struct Transmission {
    qint64 atMs;
    quint32 sequence;
    quint16 queueDelay;
};

class FakeTransport : public QuarnSendQueue::Transport {
public:
    explicit FakeTransport(const ManualClock &clock) : m_clock(clock) {}

    qint64 nowMs() const override { return m_clock.nowMs(); }
    void transmit(NetPacketHeader *h) override { sent.append({m_clock.nowMs(), h->sequence, h->queueDelay}); }
    void delivered(int sequence) override
    {
        outcomes << QStringLiteral("delivered %1").arg(sequence);
        if (onOutcome)
            onOutcome();
    }
    void failed(int sequence, const QString &reason) override
    {
        outcomes << QStringLiteral("failed %1: %2").arg(sequence).arg(reason);
        if (onOutcome)
            onOutcome();
    }

    int transmissionsOf(int sequence) const
    {
        int n = 0;
        for (const Transmission &t : sent)
            n += t.sequence == quint32(sequence);
        return n;
    }

    QList<Transmission> sent;
    QStringList outcomes;
    std::function<void()> onOutcome;

private:
    const ManualClock &m_clock;
};

const QuarnAddress kOwn(Chief, 1, 0);
const QuarnAddress kDisplay(Anzeige, 1, 0);
const QuarnAddress kInfo(Punktblick, 1, 0);

struct Fixture {
    ManualClock clock;
    FakeTransport transport{clock};
    QuarnNetStatistic statistics;
    QuarnStationIdentity identity{QStringLiteral("own-pc"), kOwn.location(), kOwn.number, clock, statistics};
    QuarnStationTable stations{64};
    QuarnSendQueue queue{transport, identity, stations, statistics, 1000};
    const qint64 start = clock.nowMs();

    Fixture()
    {
        queue.setDefaultArea(kOwn.Flaeche);
        for (const QuarnAddress &a : {kDisplay, kInfo}) {
            AppLocation e;
            e.address = a;
            std::strcpy(e.host, "peer");
            stations.insert(e);
        }
    }

    int send(const QuarnAddress &to, const char *text = "score")
    {
        return queue.queue(text, ulong(std::strlen(text)), &to);
    }

    // What the event loop does when the resend timer runs out: the clock has
    // moved on by the timer's period.
    bool fireResend()
    {
        if (!queue.waitingForAcks())
            return false;
        clock.advanceMs(queue.resendInterval());
        queue.resendTimeout();
        return true;
    }

    void ack(const QuarnAddress &from, int sequence, const QuarnAddress &to = kOwn)
    {
        NetPacketHeader h;
        std::memset(&h, 0, sizeof h);
        h.type = NetAck;
        h.sequence = quint32(sequence);
        h.senderLocation = from.location();
        h.senderNumber = from.number;
        h.receiverLocation = to.location();
        h.receiverNumber = to.number;
        queue.handleAck(&h);
    }
};

} // namespace

class TestSendQueue : public QObject {
    Q_OBJECT

private slots:
    void unansweredPacketEndsAfterEleventhTransmission();
    void acknowledgements_data();
    void acknowledgements();
    void onePacketInFlightInQueueOrder();
};

void TestSendQueue::unansweredPacketEndsAfterEleventhTransmission()
{
    Fixture f;
    const int first = f.send(kDisplay);
    const int second = f.send(kDisplay);
    QCOMPARE(second, first + 1);
    QCOMPARE(f.queue.resendInterval(), 200);

    // Bounded: a queue that never gives up must fail here, not hang.
    for (int fired = 0; fired < 20 && f.transport.outcomes.isEmpty() && f.fireResend(); ++fired) {
    }
    QCOMPARE(f.transport.outcomes, QStringList{QStringLiteral("failed %1: too many resends").arg(first)});

    // Eleven transmissions 200 ms apart, each stamped with its time in the queue.
    QCOMPARE(f.transport.transmissionsOf(first), 11);
    for (int i = 0; i < 11; ++i) {
        const Transmission &t = f.transport.sent.at(i);
        QCOMPARE(t.sequence, quint32(first));
        QCOMPARE(t.atMs - f.start, qint64(200 * i));
        QCOMPARE(int(t.queueDelay), 200 * i);
    }
    // The next packet leaves right after the last transmission, without a
    // pause of its own, and has a timer of its own.
    QCOMPARE(f.transport.sent.size(), 12);
    QCOMPARE(f.transport.sent.last().sequence, quint32(second));
    QCOMPARE(f.transport.sent.last().atMs - f.start, qint64(2000));
    QCOMPARE(int(f.transport.sent.last().queueDelay), 2000);
    QVERIFY(f.queue.waitingForAcks());
    QCOMPARE(f.queue.length(), 1);

    const NetStatistic s = f.statistics.record(kDisplay.key());
    QCOMPARE(int(s.txCount), 2);
    QCOMPARE(int(s.resendCount), 10);
    QCOMPARE(int(s.dropCount), 1);
}

namespace {
// An acknowledgement arriving after the given transmission of the packet.
struct Ack {
    int afterTransmission;
    QuarnAddress from;
    int sequenceOffset; // 0: the packet's own sequence
    QuarnAddress to;
};
} // namespace
Q_DECLARE_METATYPE(QList<Ack>)

void TestSendQueue::acknowledgements_data()
{
    QTest::addColumn<QuarnAddress>("to");
    QTest::addColumn<QList<Ack>>("acks");
    QTest::addColumn<int>("transmissions");
    QTest::addColumn<QString>("outcome"); // with %1 for the sequence

    const QString delivered = QStringLiteral("delivered %1");
    const QString gaveUp = QStringLiteral("failed %1: too many resends");
    // A packet for a display waits for every display of the table and for
    // every information module.
    QTest::newRow("all acknowledge at once")
        << kDisplay << QList<Ack>{{1, kDisplay, 0, kOwn}, {1, kInfo, 0, kOwn}} << 1 << delivered;
    QTest::newRow("the last one after the fifth")
        << kDisplay << QList<Ack>{{1, kInfo, 0, kOwn}, {5, kDisplay, 0, kOwn}} << 5 << delivered;
    QTest::newRow("the last one after the eleventh is too late")
        << kDisplay << QList<Ack>{{1, kInfo, 0, kOwn}, {11, kDisplay, 0, kOwn}} << 11 << gaveUp;
    QTest::newRow("one never answers") << kDisplay << QList<Ack>{{1, kDisplay, 0, kOwn}} << 11 << gaveUp;
    QTest::newRow("a repeated ACK stands for no one else")
        << kDisplay << QList<Ack>{{1, kDisplay, 0, kOwn}, {2, kDisplay, 0, kOwn}} << 11 << gaveUp;
    QTest::newRow("ACKs of another sequence")
        << kDisplay << QList<Ack>{{1, kDisplay, 1, kOwn}, {1, kInfo, -1, kOwn}} << 11 << gaveUp;
    QTest::newRow("ACKs meant for another station")
        << kDisplay << QList<Ack>{{1, kDisplay, 0, QuarnAddress(Chief, 2, 0)}, {1, kInfo, 0, QuarnAddress(Chief, 2, 0)}}
        << 11 << gaveUp;
    QTest::newRow("the information module alone") << kInfo << QList<Ack>{{1, kInfo, 0, kOwn}} << 1 << delivered;
    QTest::newRow("no station of the addressee")
        << QuarnAddress(Buero, 0, 0) << QList<Ack>{} << 1 << QStringLiteral("failed %1: no such app: 3 fl: 0 sub:0 ");
}

void TestSendQueue::acknowledgements()
{
    QFETCH(QuarnAddress, to);
    QFETCH(QList<Ack>, acks);
    QFETCH(int, transmissions);
    QFETCH(QString, outcome);

    Fixture f;
    const int sequence = f.send(to);
    for (int n = 1; n <= 20 && f.transport.outcomes.isEmpty(); ++n) {
        QCOMPARE(f.transport.transmissionsOf(sequence), n);
        for (const Ack &a : qAsConst(acks))
            if (a.afterTransmission == n)
                f.ack(a.from, sequence + a.sequenceOffset, a.to);
        if (f.transport.outcomes.isEmpty())
            QVERIFY(f.fireResend());
    }
    QCOMPARE(f.transport.outcomes, QStringList{outcome.arg(sequence)});
    QCOMPARE(f.transport.transmissionsOf(sequence), transmissions);
    QCOMPARE(f.queue.length(), 0);
    QVERIFY(!f.queue.waitingForAcks());
    // Whatever arrives afterwards changes nothing.
    f.ack(kDisplay, sequence);
    f.ack(kInfo, sequence);
    QVERIFY(!f.fireResend());
    QCOMPARE(f.transport.outcomes.size(), 1);
}

void TestSendQueue::onePacketInFlightInQueueOrder()
{
    Fixture f;
    // A receiver of the outcome may queue the next message from within it.
    int queuedFromOutcome = -1;
    bool queued = false;
    f.transport.onOutcome = [&]() {
        if (!queued) {
            queued = true;
            queuedFromOutcome = f.send(kInfo, "from outcome");
        }
    };
    const int a = f.send(kInfo, "a");
    const int b = f.send(QuarnAddress(Buero, 0, 0), "b"); // no such station: fails at its first transmission
    const int c = f.send(kInfo, "c");
    QCOMPARE(f.transport.sent.size(), 1);
    QCOMPARE(f.queue.length(), 3);

    // Resends of the head hold the others back.
    QVERIFY(f.fireResend());
    QVERIFY(f.fireResend());
    QCOMPARE(f.transport.transmissionsOf(a), 3);
    QCOMPARE(f.transport.sent.size(), 3);

    f.ack(kInfo, a);
    QCOMPARE(f.transport.sent.size(), 5); // b once, then c at once
    f.ack(kInfo, c);
    f.ack(kInfo, queuedFromOutcome);

    QList<quint32> order;
    for (const Transmission &t : qAsConst(f.transport.sent))
        if (order.isEmpty() || order.last() != t.sequence)
            order << t.sequence;
    QCOMPARE(order, (QList<quint32>{quint32(a), quint32(b), quint32(c), quint32(queuedFromOutcome)}));
    QCOMPARE(f.transport.outcomes, (QStringList{QStringLiteral("delivered %1").arg(a),
                                                QStringLiteral("failed %1: no such app: 3 fl: 0 sub:0 ").arg(b),
                                                QStringLiteral("delivered %1").arg(c),
                                                QStringLiteral("delivered %1").arg(queuedFromOutcome)}));
    QCOMPARE(queuedFromOutcome, c + 1);
    QCOMPARE(f.queue.length(), 0);
}

QTEST_MAIN(TestSendQueue)
#include "tst_sendqueue.moc"
