// PING and PONG, the heartbeat, liveness, SHUTDOWN and the station's own
// address. Runs in a network namespace holding only loopback.

#include "ManualClock.h"
#include "ProtocolTestSupport.h"

#include <QDeadlineTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The frame tests' scripted answers to modal questions; needs QtTest first.
#include "../frame/promptscript.h"

namespace {
const PongPayload *pongOf(const ProbeDatagram &d)
{
    return reinterpret_cast<const PongPayload *>(d.payload.constData());
}

// The competition office as the receive rules have it and nothing more: a
// PING of a known station changes nothing in its entry, so the entry of a
// station that was killed (it sent no SHUTDOWN) keeps the number of the last
// DATA it sent. It answers the DATA meant for it with ACKs.
class RuleOffice {
public:
    static QuarnAddress address() { return QuarnAddress(Buero, 0, 0); }

    void announce() { probe.send(probe.pong(address(), "office-pc")); }

    // Handles what the probe has heard since the last call.
    void poll()
    {
        probe.drain();
        for (; m_handled < probe.received.size(); ++m_handled)
            handle(probe.received.at(m_handled));
    }

    NetProbe probe{"office-pc"};
    QList<QByteArray> delivered;
    int acknowledgedOnly = 0; // resends acknowledged but not delivered
    int dropped = 0;          // taken for old packets

private:
    struct Entry {
        quint32 lastSequence = 0;
        quint32 lastCounter = 0;
    };

    void handle(const ProbeDatagram &d)
    {
        const NetPacketHeader &h = d.header;
        if (QByteArray(h.host) == "office-pc")
            return;
        // A killed station sends no SHUTDOWN; the transport's destructor
        // does, so this office does not act on one.
        if (h.type == NetShutdown)
            return;
        const QByteArray key =
            QByteArray::number(h.senderLocation) + '/' + QByteArray::number(h.senderNumber) + '/' + QByteArray(h.host);
        const bool known = m_table.contains(key);
        Entry &e = m_table[key];
        if (h.type != NetData) {
            if (!known)
                e = Entry{0, h.txCounter};
            return;
        }
        const bool forMe = h.receiverLocation == address().location();
        if (known && forMe) {
            switch (netSequenceVerdict(e.lastSequence, h.sequence)) {
            case SequenceVerdict::Old: ++dropped; return;
            case SequenceVerdict::Repeat:
                if (h.txCounter != e.lastCounter) {
                    ++acknowledgedOnly;
                    e.lastCounter = h.txCounter;
                    ack(h);
                }
                return;
            default: break;
            }
        }
        e = Entry{h.sequence, h.txCounter};
        if (!forMe)
            return;
        ack(h);
        delivered << d.payload;
    }

    void ack(const NetPacketHeader &data)
    {
        probe.send(
            probe.packet(NetAck, address(), data.senderLocation, data.senderNumber, data.sequence, QByteArray()));
    }

    QHash<QByteArray, Entry> m_table;
    int m_handled = 0;
};

// Receives queued warnings.
QStringList warningsOf(QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : qAsConst(spy))
        list << args.first().toString();
    return list;
}

// The heartbeat PONGs (no pinger address) sent from a host.
QList<ProbeDatagram> heartbeatsOf(const NetProbe &probe, const char *host)
{
    QList<ProbeDatagram> list;
    for (const ProbeDatagram &d : probe.received)
        if (d.header.type == NetPong && netSameHost(d.header.host, host) && netPongPinger(pongOf(d)) == 0)
            list << d;
    return list;
}

// The real clock, which can hold one heartbeat on its way: a beat reads the
// time before it builds its PONG, so the beat held here is one that is due
// at the very moment the station quits. It is held until the test has begun
// the quit, then `HoldMs` longer: the room in which the SHUTDOWN must not
// overtake it. Then it stamps its PONG with `HeldStamp`.
class BeatHoldingClock : public LumoClock {
public:
    static constexpr qint64 HeldStamp = 1234567890123LL;
    static constexpr int HoldMs = 300;

    qint64 nowMs() const override
    {
        if (QThread::currentThread() == m_main || !m_armed.exchange(false))
            return LumoClock::nowMs();
        m_holding = true;
        QDeadlineTimer bound(10000);
        while (!m_quitting && !bound.hasExpired())
            QThread::yieldCurrentThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
        return HeldStamp;
    }

    void holdNextBeat() { m_armed = true; }
    bool holding() const { return m_holding; }
    void quitting() { m_quitting = true; }

private:
    QThread *const m_main = QThread::currentThread();
    mutable std::atomic<bool> m_armed{false};
    mutable std::atomic<bool> m_holding{false};
    std::atomic<bool> m_quitting{false};
};
} // namespace

class TestHeartbeat : public QObject {
    Q_OBJECT
private slots:
    void pingAtStartAndAddressChange();
    void pongAnswersPing();
    void intervalFormula_data();
    void intervalFormula();
    void heartbeatAtInterval_data();
    void heartbeatAtInterval();
    void silentStationDropped();
    void shutdownRemovesAtOnce();
    void claimRefused();
    void claimSameAddress();
    void duplicateWarnedOnce_data();
    void duplicateWarnedOnce();
    void versionConflictOnce();
    void restartedStationDelivered();
    void restartedStationReachesRuleOffice();
    void queueStuckPerTransport();
    void rejoinMode();
    void shutdownAtQuit();
    void noBeatAfterShutdown_data();
    void noBeatAfterShutdown();
};

void TestHeartbeat::pingAtStartAndAddressChange()
{
    NetProbe probe;
    QuarnNetIo io(0, 0, 0, protoOptions("hostA"));
    const QuarnAddress monitor(0, 0, 0);
    QTRY_COMPARE(probe.from(NetPing, monitor).size(), 1);
    const ProbeDatagram ping = probe.from(NetPing, monitor).first();
    QCOMPARE(int(ping.header.length), 68);
    QCOMPARE(QByteArray(reinterpret_cast<const PingPayload *>(ping.payload.constData())->host), QByteArray("hostA"));
    QCOMPARE(QByteArray(ping.header.host), QByteArray("hostA"));

    QSignalSpy changed(&io, &QuarnNetIo::ownAddrChanged);
    QVERIFY(io.setOwnAddress(Anzeige, 2, 0));
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.first().first().value<QuarnAddress>() == QuarnAddress(Anzeige, 2, 0));
    QCOMPARE(io.heartbeatInterval(), 5000 + 4 * 500 + 2 * 100);
    const QuarnAddress display(Anzeige, 2, 0);
    QTRY_COMPARE(probe.from(NetPing, display).size(), 1);
    // SHUTDOWN under the old address before the PING under the new one.
    const QList<ProbeDatagram> bye = probe.from(NetShutdown, monitor);
    QCOMPARE(bye.size(), 1);
    QVERIFY(bye.first().header.txCounter < probe.from(NetPing, display).first().header.txCounter);
}

void TestHeartbeat::pongAnswersPing()
{
    NetProbe probe;
    QuarnNetIo io(0, 0, 0, protoOptions("hostA"));
    QVERIFY(io.setOwnAddress(Chief, 3, 0));
    const QuarnAddress pinger(Buero, 0, 0);
    const QByteArray ping = probe.ping(pinger);
    probe.send(ping);
    const QuarnAddress chief(Chief, 3, 0);
    QList<ProbeDatagram> answers;
    QTRY_VERIFY(
        (answers = probe.from(NetPong, chief), !answers.isEmpty() && netPongPinger(pongOf(answers.last())) != 0));
    const ProbeDatagram &pong = answers.last();
    QCOMPARE(int(pong.header.length), 72);
    QCOMPARE(pong.payload.left(68), ping.mid(80, 68)); // the PING's payload echoed
    QCOMPARE(netPongPinger(pongOf(pong)), QHostAddress(QStringLiteral("127.0.0.1")).toIPv4Address());
    QCOMPARE(int(pong.header.receiverLocation), 0);
    QCOMPARE(pong.header.sequence, 0u);
    QVERIFY(io.hasApp(pinger));
}

void TestHeartbeat::intervalFormula_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("interval");
    QTest::newRow("monitor") << 0 << 0 << 5000;
    QTest::newRow("information area 1") << 5 << 1 << 7600;
    QTest::newRow("timekeeper area 15") << 8 << 15 << 10500;
    QTest::newRow("training station") << 7 << 0 << 8500;
}

void TestHeartbeat::intervalFormula()
{
    QFETCH(int, kind);
    QFETCH(int, area);
    QFETCH(int, interval);
    QCOMPARE(QuarnNetIo::heartbeatInterval(QuarnAddress(kind, area, 0).location()), interval);
}

void TestHeartbeat::heartbeatAtInterval_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("area");
    QTest::newRow("monitor") << 0 << 0;
    QTest::newRow("information area 1") << 5 << 1;
    QTest::newRow("timekeeper area 15") << 8 << 15;
}

void TestHeartbeat::heartbeatAtInterval()
{
    QFETCH(int, kind);
    QFETCH(int, area);
    // Timer periods divided by 40: 125, 190 and 262 ms between beats.
    const int divisor = 40;
    NetProbe probe;
    QuarnNetOptions o = protoOptions("hostA");
    o.timeDivisor = divisor;
    QuarnNetIo io(0, 0, 0, o);
    QVERIFY(io.setOwnAddress(kind, area, 0));
    const QuarnAddress me(kind, area, 0);
    const int expected = QuarnNetIo::heartbeatInterval(me.location()) / divisor;

    auto beats = [&]() {
        QList<ProbeDatagram> list;
        for (const ProbeDatagram &d : probe.from(NetPong, me))
            if (netPongPinger(pongOf(d)) == 0)
                list << d;
        return list;
    };
    QTRY_VERIFY_WITH_TIMEOUT(beats().size() >= 7, 10000);
    const QList<ProbeDatagram> b = beats();
    std::vector<qint64> gaps;
    // The first gap may still run at the interval of kind 0.
    for (int i = 2; i < b.size(); ++i)
        gaps.push_back(b.at(i).atMs - b.at(i - 1).atMs);
    std::sort(gaps.begin(), gaps.end());
    const qint64 median = gaps[gaps.size() / 2];
    QVERIFY2(qAbs(median - expected) <= 25,
             qPrintable(QStringLiteral("median %1 ms, expected %2 ms").arg(median).arg(expected)));
    // A heartbeat carries the own time and host and no pinger address.
    QCOMPARE(QByteArray(pongOf(b.last())->ping.host), QByteArray("hostA"));
    QCOMPARE(int(b.last().header.length), 72);
}

void TestHeartbeat::silentStationDropped()
{
    ManualClock clock;
    NetProbe probe;
    QuarnNetIo io(0, 0, 0, protoOptions("hostA", &clock));
    const QuarnAddress x(Timekeeper, 1, 0);
    probe.send(probe.pong(x));
    QTRY_VERIFY(io.hasApp(x));
    QSignalSpy lost(&io, &QuarnNetIo::appLost);

    clock.advanceMs(25000);
    io.checkAlive();
    QVERIFY(io.hasApp(x));

    clock.advanceMs(1000);
    io.checkAlive();
    QVERIFY(!io.hasApp(x));
    bool seen = false;
    for (const QList<QVariant> &args : qAsConst(lost))
        seen = seen || args.first().value<AppLocation>().address == x;
    QVERIFY(seen);

    // Heard again: a PONG 20 s later keeps it although its entry is 40 s old.
    probe.send(probe.pong(x));
    QTRY_VERIFY(io.hasApp(x));
    clock.advanceMs(20000);
    probe.send(probe.pong(x));
    QTRY_COMPARE(heardAt(io, x), clock.now());
    clock.advanceMs(20000);
    io.checkAlive();
    QVERIFY(io.hasApp(x));
    clock.advanceMs(6000);
    io.checkAlive();
    QVERIFY(!io.hasApp(x));
}

void TestHeartbeat::shutdownRemovesAtOnce()
{
    NetProbe probe;
    QuarnNetIo io(0, 0, 0, protoOptions("hostA"));
    const QuarnAddress x(Chief, 2, 0);
    probe.send(probe.pong(x));
    QTRY_VERIFY(io.hasApp(x));
    QSignalSpy lost(&io, &QuarnNetIo::appLost);
    probe.send(probe.packet(NetShutdown, x, 0, 0, 0, QByteArray()));
    QTRY_COMPARE(lost.count(), 1);
    const AppLocation gone = lost.first().first().value<AppLocation>();
    QVERIFY(gone.address == x);
    QCOMPARE(QByteArray(gone.host), QByteArray("probe"));
    QVERIFY(!io.hasApp(x));
}

void TestHeartbeat::claimRefused()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QTRY_VERIFY(b.hasApp(QuarnAddress(Chief, 1, 0)));

    QSignalSpy warnings(&b, &QuarnNetIo::Warning);
    QSignalSpy changed(&b, &QuarnNetIo::ownAddrChanged);
    const int sentBefore = probe.from(NetShutdown, QuarnAddress(0, 0, 0)).size();
    QVERIFY(!b.setOwnAddress(Chief, 1, 0));
    QVERIFY(b.ownAddress() == QuarnAddress(0, 0, 0));
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE(warnings.count(), 1);
    QVERIFY(probe.settle(QuarnAddress(0, 0, 0)));
    QCOMPARE(warnings.count(), 1);
    QVERIFY(warnings.first().first().toString().contains(QStringLiteral("'<b>hostA</b>'")));
    QCOMPARE(probe.from(NetShutdown, QuarnAddress(0, 0, 0)).size(), sentBefore);
    QCOMPARE(b.heartbeatInterval(), 5000);
    // Another address is still free.
    QVERIFY(b.setOwnAddress(Chief, 2, 0));
}

void TestHeartbeat::claimSameAddress()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(Punktblick, 2, 0));
    const QuarnAddress me(Punktblick, 2, 0);
    QTRY_VERIFY(a.hasApp(me)); // its own PING came back
    QTRY_COMPARE(probe.from(NetPing, me).size(), 1);
    QSignalSpy changed(&a, &QuarnNetIo::ownAddrChanged);
    QVERIFY(a.setOwnAddress(Punktblick, 2, 0));
    QCOMPARE(changed.count(), 1);
    QVERIFY(probe.settle(me));
    QCOMPARE(probe.from(NetPing, me).size(), 1);
    QCOMPARE(probe.from(NetShutdown, me).size(), 0);
}

void TestHeartbeat::duplicateWarnedOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("warnings");
    QTest::newRow("chief") << int(Chief) << 2;
    QTest::newRow("information modules may run twice") << int(Punktblick) << 0;
}

void TestHeartbeat::duplicateWarnedOnce()
{
    QFETCH(int, kind);
    QFETCH(int, warnings);
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(kind, 1, 0));
    QSignalSpy spy(&a, &QuarnNetIo::Warning);
    const QuarnAddress same(kind, 1, 0);
    for (int i = 0; i < 3; ++i)
        probe.send(probe.pong(same, "<i>other</i>"));
    probe.send(probe.pong(same, "third"));
    probe.send(probe.pong(same, "third"));
    QVERIFY(probe.settle(QuarnAddress(kind, 1, 0)));
    const QStringList w = warningsOf(spy);
    QCOMPARE(w.size(), warnings);
    if (warnings) {
        QVERIFY(w.at(0).contains(QStringLiteral("'<b>&lt;i&gt;other&lt;/i&gt;</b>'")));
        QVERIFY(w.at(1).contains(QStringLiteral("'<b>third</b>'")));
    }
}

void TestHeartbeat::versionConflictOnce()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QSignalSpy spy(&a, &QuarnNetIo::Warning);
    auto oldPong = [&](const QuarnAddress &from, const char *host) {
        QByteArray d = probe.pong(from, host);
        d[10] = 11; // version 11; the checksum sums this byte, so lower it too
        qToBigEndian(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(d.constData())) - 1,
                     reinterpret_cast<uchar *>(d.data()));
        return d;
    };
    probe.send(oldPong(QuarnAddress(Chief, 1, 0), "old<pc>"));
    probe.send(oldPong(QuarnAddress(Chief, 1, 0), "old<pc>"));
    QVERIFY(probe.settle(QuarnAddress(0, 0, 0)));
    for (int i = 0; i < 12; ++i)
        a.checkAlive();
    QTRY_COMPARE(spy.count(), 1);
    const QString text = spy.first().first().toString();
    QVERIFY(text.startsWith(QStringLiteral("<b>Versions Konflikt!</b>")));
    QVERIFY(text.endsWith(QStringLiteral("FL=1 Chief (old&lt;pc&gt;)  <b>&auml;ltere</b> Version<br>")));
    QCOMPARE(text.count(QStringLiteral("FL=1")), 1);
    QVERIFY(!a.hasApp(QuarnAddress(Chief, 1, 0))); // never entered
    // A socket set up again restarts the countdown; with nothing new the
    // warning does not repeat.
    a.newIface(a.interfaceManager()->interfaces().first());
    for (int i = 0; i < 12; ++i)
        a.checkAlive();
    QVERIFY(probe.settle(QuarnAddress(0, 0, 0)));
    QCOMPARE(spy.count(), 1);
}

void TestHeartbeat::restartedStationDelivered()
{
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    QList<QByteArray> got;
    connect(&b, &QuarnNetIo::dataReceived, this,
            [&](const void *d, int n, const QuarnAddress &) { got << QByteArray(static_cast<const char *>(d), n); });
    const QuarnAddress x(Chief, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);
    for (quint32 s = 1; s <= 5; ++s)
        probe.send(probe.data(x, me, s, "before" + QByteArray::number(s), int(s)));
    QTRY_COMPARE(got.size(), 5);

    // The station restarts within 26 s: its PING comes first, then it
    // numbers from 1 again, its transmit counter from the start as well, so
    // its first DATA may carry the counter its last one had. Its first
    // messages must count neither as old nor as copies.
    probe.send(probe.packet(NetPing, x, 0, 0, 0, probe.ping(x).mid(80), 4));
    probe.send(probe.data(x, me, 1, "after1", 5));
    probe.send(probe.data(x, me, 2, "after2", 6));
    QTRY_COMPARE(got.size(), 7);
    QCOMPARE(got.at(5), QByteArray("after1"));
    QCOMPARE(got.at(6), QByteArray("after2"));
}

void TestHeartbeat::restartedStationReachesRuleOffice()
{
    // A display killed and started again at once, long before the office
    // forgets it: the office still holds the number of its last DATA.
    ManualClock clock;
    RuleOffice office;
    const QuarnAddress display(Anzeige, 1, 0);
    auto start = [&]() {
        auto io = std::make_unique<QuarnNetIo>(0, 0, 0, protoOptions("hall-pc", &clock));
        bool claimed = io->setOwnAddress(display.kind, display.Flaeche, display.number);
        office.announce();
        return claimed && QTest::qWaitFor([&]() { return io->hasApp(RuleOffice::address()); }, 5000) ? std::move(io)
                                                                                                     : nullptr;
    };
    auto deliveredToOffice = [&](const QByteArray &text) {
        return QTest::qWaitFor(
            [&]() {
                office.poll();
                return office.delivered.contains(text);
            },
            5000);
    };
    const QuarnAddress to = RuleOffice::address();

    std::unique_ptr<QuarnNetIo> first = start();
    QVERIFY(first);
    QSignalSpy firstDone(first.get(), &QuarnNetIo::TxSuccess);
    QVERIFY(first->sendUserData("before", 6, &to) > 0);
    QVERIFY(deliveredToOffice("before"));
    QTRY_COMPARE(firstDone.count(), 1);
    first.reset();

    clock.advanceMs(3000);
    std::unique_ptr<QuarnNetIo> second = start();
    QVERIFY(second);
    QSignalSpy secondDone(second.get(), &QuarnNetIo::TxSuccess);
    QVERIFY(second->sendUserData("after", 5, &to) > 0);
    QVERIFY2(deliveredToOffice("after"), qPrintable(QStringLiteral("acknowledged only %1, dropped as old %2")
                                                        .arg(office.acknowledgedOnly)
                                                        .arg(office.dropped)));
    QTRY_COMPARE(secondDone.count(), 1);
    QCOMPARE(office.delivered, (QList<QByteArray>{"before", "after"}));
}

void TestHeartbeat::queueStuckPerTransport()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    const QuarnAddress silent(Anzeige, 1, 0);
    probe.send(probe.pong(silent));
    QTRY_VERIFY(a.hasApp(silent));
    QVERIFY(a.sendUserData("stuck", 5, &silent) > 0);
    QSignalSpy textA(&a, &QuarnNetIo::sendTextMessage);
    QSignalSpy textB(&b, &QuarnNetIo::sendTextMessage);
    // Ticks of both transports interleave; b's empty queue must not reset
    // a's count.
    for (int i = 0; i < 20; ++i) {
        a.checkAlive();
        b.checkAlive();
    }
    // (Both may also report the receive queue: nothing was read meanwhile.)
    auto sendQueueTexts = [](QSignalSpy &spy) {
        int n = 0;
        for (const QList<QVariant> &args : qAsConst(spy))
            n += args.first().toString().contains(QStringLiteral("<b>Die Sendequeue ist permanent voll!</b>"));
        return n;
    };
    QCOMPARE(sendQueueTexts(textA), 1);
    QCOMPARE(sendQueueTexts(textB), 0);
}

void TestHeartbeat::rejoinMode()
{
    NetProbe probe;
    PromptScript prompts;
    bool noIsDefault = false;
    prompts
        .then([&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            noIsDefault = box && box->defaultButton() == box->button(QMessageBox::No);
            PromptScript::click(QMessageBox::No)(d);
        })
        .then(PromptScript::ok())
        .then(PromptScript::click(QMessageBox::Yes));
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));

    a.slotReconnect(); // off, and the user says no
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.seen.at(0).title, QStringLiteral("Netzwerk rücksetzen"));
    QCOMPARE(prompts.seen.at(0).icon, QMessageBox::Question);
    QVERIFY(noIsDefault);
    QVERIFY(!a.rejoinEnabled());

    a.enableRejoin(true);
    QVERIFY(a.rejoinEnabled());
    QCOMPARE(prompts.seen.size(), 2);
    QCOMPARE(prompts.seen.at(1).title, QStringLiteral("Netzwerk Bugfix"));
    QCOMPARE(prompts.seen.at(1).icon, QMessageBox::Information);
    a.slotReconnect();
    QVERIFY(prompts.done());
    QCOMPARE(prompts.unexpected, 0);
    // The socket was set up again and still works both ways.
    QCOMPARE(a.activeSocketCount(), 1);
    const QuarnAddress x(Timekeeper, 1, 0);
    probe.send(probe.pong(x));
    QTRY_VERIFY(a.hasApp(x));
    const int before = probe.from(NetPing, QuarnAddress(Chief, 1, 0)).size();
    a.sendPing();
    QTRY_COMPARE(probe.from(NetPing, QuarnAddress(Chief, 1, 0)).size(), before + 1);
}

void TestHeartbeat::shutdownAtQuit()
{
    NetProbe probe;
    {
        QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
        QVERIFY(a.setOwnAddress(Timekeeper, 2, 0));
        const QuarnAddress me(Timekeeper, 2, 0);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec(); // emits aboutToQuit on the way out
        QTRY_COMPARE(probe.from(NetShutdown, me).size(), 1);
    }
    // The destructor sends one more.
    QTRY_COMPARE(probe.from(NetShutdown, QuarnAddress(Timekeeper, 2, 0)).size(), 2);
}

void TestHeartbeat::noBeatAfterShutdown_data()
{
    QTest::addColumn<bool>("atQuit");
    QTest::newRow("aboutToQuit") << true;
    QTest::newRow("destructor") << false;
}

void TestHeartbeat::noBeatAfterShutdown()
{
    // A heartbeat after the SHUTDOWN would announce the station again, and
    // its peers would keep it for another 26 s.
    QFETCH(bool, atQuit);
    const int divisor = 250; // beats every 36 ms, the metronome every 20 ms
    BeatHoldingClock clock;
    NetProbe probe;
    QuarnNetOptions o = protoOptions("hostA", &clock);
    o.timeDivisor = divisor;
    auto io = std::make_unique<QuarnNetIo>(0, 0, 0, o);
    QVERIFY(io->setOwnAddress(Timekeeper, 2, 0));
    const QuarnAddress me(Timekeeper, 2, 0);
    QTRY_VERIFY(heartbeatsOf(probe, "hostA").size() >= 2);

    clock.holdNextBeat();
    QVERIFY(QTest::qWaitFor([&]() { return clock.holding(); }, 5000));
    clock.quitting();
    if (atQuit) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec(); // emits aboutToQuit on the way out
    } else {
        io.reset();
    }
    QTRY_COMPARE(probe.from(NetShutdown, me).size(), 1);
    auto held = [&]() {
        for (const ProbeDatagram &d : heartbeatsOf(probe, "hostA"))
            if (netPingTimeMs(&pongOf(d)->ping) == BeatHoldingClock::HeldStamp)
                return int(d.header.txCounter);
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(held() >= 0, 5000);

    // Several of the station's periods pass: a second station, beating
    // faster, beats 8 times.
    QuarnNetOptions m = protoOptions("metronome");
    m.timeDivisor = divisor;
    QuarnNetIo metronome(0, 0, 0, m);
    QTRY_VERIFY_WITH_TIMEOUT(heartbeatsOf(probe, "metronome").size() >= 8, 10000);
    if (atQuit) {
        io.reset(); // the second SHUTDOWN, as the display program's
        QTRY_COMPARE(probe.from(NetShutdown, me).size(), 2);
    }

    // The transmit counter orders everything the station sent. Answers to
    // the metronome's PING may follow here, where the event loop runs on
    // after the quit; a program's does not.
    const int bye = probe.from(NetShutdown, me).first().header.txCounter;
    QVERIFY2(held() < bye, "the beat due at the quit went out after the SHUTDOWN");
    for (const ProbeDatagram &d : heartbeatsOf(probe, "hostA"))
        QVERIFY2(d.header.txCounter < bye,
                 qPrintable(QStringLiteral("heartbeat %1 after the SHUTDOWN %2").arg(d.header.txCounter).arg(bye)));
}

QTEST_MAIN(TestHeartbeat)
#include "tst_heartbeat.moc"
