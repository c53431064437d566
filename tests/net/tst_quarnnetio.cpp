// The transport on loopback: delivery with ACK, repeats, old packets,
// addressee rules, broken datagrams, resends and their statistics.
// Runs in a network namespace holding only loopback (tests/isolate.sh).

#include "LumoDebug.h"
#include "ManualClock.h"
#include "ProtocolTestSupport.h"

#include <QScopeGuard>
#include <QtTest>
#include <cerrno>

namespace {
// Tests the QuarnNetIo transport end to end: each slot builds fresh transports, gives them an
// address with setOwnAddress, and then either lets two transports talk over loopback or has a
// NetProbe inject hand-built datagrams and record everything that leaves. Receivers and signal
// spies are attached before any traffic, because deliveries and signals that come earlier are not
// recorded. Waits go through QTRY macros or probe.settle, so counts are taken only after the
// transport has handled the injected packets. The two log tests swap in a ManualClock and the
// debug log handler, and restore both through a scope guard so a failing check leaves the next
// test untouched. The *_data slots supply rows that the matching test reads with QFETCH.
struct Delivery {
    QByteArray payload;
    QuarnAddress from;
};

// Records every dataReceived of a transport, copying the payload at once.
struct Receiver {
    // The connection's context object is the transport, so it ends when the transport is
    // destroyed. The lambda captures this, so the Receiver must stay alive as long as the
    // transport can still emit. The copy keeps each payload independent of the buffer the signal
    // points into.
    explicit Receiver(QuarnNetIo &io)
    {
        QObject::connect(&io, &QuarnNetIo::dataReceived, &io,
                         [this](const void *data, int len, const QuarnAddress &from) {
                             got.append({QByteArray(static_cast<const char *>(data), len), from});
                         });
    }
    // Counts deliveries whose bytes equal payload. The exactly-once checks rely on it: a payload
    // delivered twice gives 2, so a duplicate shows up even when other payloads were delivered in
    // between.
    int count(const QByteArray &payload) const
    {
        int n = 0;
        for (const Delivery &d : got)
            n += d.payload == payload;
        return n;
    }
    // Deliveries in arrival order. floodYieldsToEventLoop compares positions, so the order matters
    // and nothing may reorder this list.
    QList<Delivery> got;
};
} // namespace

class TestQuarnNetIo : public QObject {
    Q_OBJECT
private slots:
    void loopbackSocketOnly();
    void deliveredOnceAndAcknowledged();
    void repeatAcknowledgedNotDelivered();
    void lateCopiesOfPingAndDataDeliveredOnce();
    void ackLeavesBeforeDelivery();
    void sequenceTest_data();
    void sequenceTest();
    void addressee_data();
    void addressee();
    void malformedDropped_data();
    void malformedDropped();
    void datagramLength_data();
    void datagramLength();
    void withheldAckElevenTransmissions();
    void noSuchApp();
    void addressingOnTheWire();
    void refusedSends();
    void queueBound();
    void statisticAfterExchange();
    void floodYieldsToEventLoop();
    void ackFromUnknownStationEntersNothing();
    void hostBytesAfterNulOneStation();
    void longStatisticSplit();
    void sendWithoutSocket();
    void stationTableBounded();
    void refusedDatagramsLogBounded();
    void perMessageLinesBounded();
};

// With only loopback in the namespace, exactly one socket is expected. The transport's own
// start-up PING coming back is what makes it list itself under the empty address.
void TestQuarnNetIo::loopbackSocketOnly()
{
    QuarnNetIo io(0, 0, 0, protoOptions("hostA"));
    QCOMPARE(io.activeSocketCount(), 1);
    // The own PING comes back over loopback: every program lists itself.
    QTRY_VERIFY(io.hasApp(QuarnAddress(0, 0, 0)));
    QCOMPARE(io.apps().first().host, "hostA");
    // The receive buffer is asked far above the kernel's default; the kernel
    // grants at most its limit and reports twice what it grants.
    QFile limitFile(QStringLiteral("/proc/sys/net/core/rmem_max"));
    // If the proc file cannot be read, the buffer check is skipped rather than failed.
    if (limitFile.open(QIODevice::ReadOnly)) {
        const int limit = limitFile.readAll().trimmed().toInt();
        // For example, with rmem_max at 212992 and a larger ReceiveBuffer, the expected value is 2
        // * 212992 = 425984; with a smaller ReceiveBuffer, twice that value is expected instead.
        QCOMPARE(io.receiveBufferSize(), 2 * qMin(QuarnNet::ReceiveBuffer, limit));
    }
}

void TestQuarnNetIo::deliveredOnceAndAcknowledged()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    // a must know b from b's PING before sending; sending to an unknown address fails at once (see
    // noSuchApp).
    QTRY_VERIFY(a.hasApp(QuarnAddress(Anzeige, 1, 0)));

    Receiver rb(b);
    Receiver ra(a);
    QSignalSpy success(&a, &QuarnNetIo::TxSuccess);
    QSignalSpy failure(&a, &QuarnNetIo::TxFailure);
    const QuarnAddress to(Anzeige, 1, 0);
    // sendUserData returns the new sequence number, or -1 when it refuses the message.
    const int seq = a.sendUserData("hello", 5, &to);
    QVERIFY(seq > 0);
    // TxSuccess carries the sequence number of the acknowledged message, and it arrives only after
    // b's ACK, by which time b has already delivered.
    QTRY_COMPARE(success.count(), 1);
    QCOMPARE(success.first().first().toInt(), seq);
    QCOMPARE(rb.got.size(), 1);
    QCOMPARE(rb.got.first().payload, QByteArray("hello"));
    QVERIFY(rb.got.first().from == QuarnAddress(Chief, 1, 0));
    // The message goes only to its addressee, so the sender's own receiver stays empty.
    QCOMPARE(ra.got.size(), 0);
    // The ACK removed the message from the resend queue.
    QCOMPARE(a.queueLength(), 0);

    // Nothing more arrives later: one transmission, one ACK.
    QVERIFY(probe.settle(QuarnAddress(Anzeige, 1, 0)));
    QVERIFY(probe.settle(QuarnAddress(Chief, 1, 0)));
    QCOMPARE(rb.got.size(), 1);
    QCOMPARE(failure.count(), 0);
    QCOMPARE(probe.from(NetData, QuarnAddress(Chief, 1, 0)).size(), 1);
    QCOMPARE(probe.acks(QuarnAddress(Anzeige, 1, 0), quint32(seq)), 1);

    // The next message gets the next number.
    QCOMPARE(a.sendUserData("again", 5, &to), seq + 1);
    QTRY_COMPARE(success.count(), 2);
    QCOMPARE(rb.count("again"), 1);
}

// probe.data takes sender, addressee, sequence, payload and a transmit counter. The test varies
// only the counter to separate a copy of one transmission from a resend.
void TestQuarnNetIo::repeatAcknowledgedNotDelivered()
{
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress x(Chief, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);

    probe.send(probe.data(x, me, 1, "one", 10));
    QTRY_COMPARE(probe.acks(me, 1), 1);
    QCOMPARE(rb.count("one"), 1);
    QCOMPARE(b.lastQueueDelay(), 0u);

    // The same transmission again (a second interface): silently ignored.
    probe.send(probe.data(x, me, 1, "one", 10));
    QVERIFY(probe.settle(me));
    QCOMPARE(probe.acks(me, 1), 1);
    QCOMPARE(rb.count("one"), 1);

    // A resend (new transmit counter): acknowledged again, not delivered.
    probe.send(probe.data(x, me, 1, "one", 11));
    QVERIFY(probe.settle(me));
    QCOMPARE(probe.acks(me, 1), 2);
    QCOMPARE(rb.count("one"), 1);

    // Statistics are kept per sender key. rxTwice is 1 although two repeats arrived: the identical
    // copy is ignored without being counted, only the resend counts.
    const NetStatistic s = b.statistics()->record(x.key());
    QCOMPARE(int(s.rxCount), 1);
    QCOMPARE(int(s.rxTwice), 1);
}

void TestQuarnNetIo::lateCopiesOfPingAndDataDeliveredOnce()
{
    // A station heard over two paths, the second one slower: its PING and
    // the DATA right behind it arrive once more after the DATA was
    // delivered. The late copies are the same transmissions (same counters).
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress x(Chief, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);
    PingPayload p;
    netFillPing(&p, 1234567, "probe");
    // The PING carries transmit counter 40 and the DATA 41. Sending both twice repeats the exact
    // same transmissions.
    const QByteArray ping =
        probe.packet(NetPing, x, 0, 0, 0, QByteArray(reinterpret_cast<const char *>(&p), sizeof p), 40);
    const QByteArray data = probe.data(x, me, 1, "once", 41);
    // In the second round the PING must not reset what the station's first PING established, or
    // the DATA would pass as new and be delivered twice.
    for (int path = 0; path < 2; ++path) {
        probe.send(ping);
        probe.send(data);
        QVERIFY(probe.settle(me));
    }
    QCOMPARE(rb.count("once"), 1);
    QCOMPARE(probe.acks(me, 1), 1);
}

void TestQuarnNetIo::ackLeavesBeforeDelivery()
{
    // The sender's ACK is on the wire before the program sees the message,
    // so a receiver that runs long does not cost the sender a resend.
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    const QuarnAddress me(Anzeige, 1, 0);
    // -1 marks that the slot has not run yet, so the QTRY below waits for the delivery itself.
    int acksAtDelivery = -1;
    connect(&b, &QuarnNetIo::dataReceived, this, [&](const void *, int, const QuarnAddress &) {
        // Draining inside the slot records what is already on the wire at the moment of delivery.
        // One ACK found there proves it was sent before dataReceived was emitted.
        probe.drain();
        acksAtDelivery = probe.acks(me, 3);
    });
    probe.send(probe.data(QuarnAddress(Chief, 1, 0), me, 3, "first"));
    QTRY_VERIFY(acksAtDelivery >= 0);
    QCOMPARE(acksAtDelivery, 1);
}

// The rows show the rule: a number up to 9 behind the last one is old and dropped without an ACK,
// while 10 or more behind is taken as a jump, and any step ahead passes. Across the wrap the rows
// count as if 0 were skipped: from 3 back, the steps go 2, 1, 0x7FFFFFFF, 0x7FFFFFFE and so on, so
// 0x7FFFFFF9 is the ninth step back and 0x7FFFFFF8 the tenth. From 2, 0x7FFFFFFD is only four back
// and so old, while 0x7FFFFFFE to 1 is a step ahead.
void TestQuarnNetIo::sequenceTest_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("second");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("in order") << 8u << 9u << true;
    QTest::newRow("3 behind is old") << 8u << 5u << false;
    QTest::newRow("9 behind is old") << 20u << 11u << false;
    QTest::newRow("10 behind is a jump") << 20u << 10u << true;
    QTest::newRow("9 behind across the wrap is old") << 3u << 0x7FFFFFF9u << false;
    QTest::newRow("10 behind across the wrap is a jump") << 3u << 0x7FFFFFF8u << true;
    QTest::newRow("20 behind is a jump") << 30u << 10u << true;
    QTest::newRow("gap ahead") << 8u << 500u << true;
    QTest::newRow("wrap to 1") << 0x7FFFFFFEu << 1u << true;
    QTest::newRow("before the wrap is old") << 2u << 0x7FFFFFFDu << false;
}

void TestQuarnNetIo::sequenceTest()
{
    QFETCH(quint32, first);
    QFETCH(quint32, second);
    QFETCH(bool, delivered);
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress x(Chief, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);

    // A station's first packet passes whatever its number.
    probe.send(probe.data(x, me, first, "first"));
    QTRY_COMPARE(probe.acks(me, first), 1);
    QCOMPARE(rb.count("first"), 1);

    probe.send(probe.data(x, me, second, "second"));
    QVERIFY(probe.settle(me));
    QCOMPARE(rb.count("second"), delivered ? 1 : 0);
    // An old packet gets no ACK either, not just no delivery.
    QCOMPARE(probe.acks(me, second), delivered ? 1 : 0);
}

void TestQuarnNetIo::addressee_data()
{
    QTest::addColumn<QuarnAddress>("own");
    QTest::addColumn<bool>("student");
    QTest::addColumn<int>("senderKind");
    QTest::addColumn<QuarnAddress>("to");
    QTest::addColumn<bool>("taken");
    // The judge sits at area 1, number 3. The rows vary the addressee and the sender's kind around
    // it.
    const QuarnAddress judge(Jury, 1, 3);
    QTest::newRow("own number") << judge << false << int(Chief) << QuarnAddress(Jury, 1, 3) << true;
    // Number 0 addresses every number of that kind in the area, so the judge takes it.
    QTest::newRow("number 0") << judge << false << int(Chief) << QuarnAddress(Jury, 1, 0) << true;
    QTest::newRow("other number") << judge << false << int(Chief) << QuarnAddress(Jury, 1, 4) << false;
    QTest::newRow("other area") << judge << false << int(Chief) << QuarnAddress(Jury, 2, 3) << false;
    // Instructor traffic is taken only in student mode, and in student mode the chief's traffic is
    // not taken, so each row tests one half of that switch.
    QTest::newRow("instructor without student mode")
        << judge << false << int(Ausbilder) << QuarnAddress(Jury, 1, 3) << false;
    QTest::newRow("student mode takes the instructor")
        << judge << true << int(Ausbilder) << QuarnAddress(Jury, 1, 3) << true;
    QTest::newRow("student mode ignores the chief") << judge << true << int(Chief) << QuarnAddress(Jury, 1, 3) << false;
    // A Punktblick station also takes DATA meant for displays, of any area and number, but not the
    // other way round, and not office traffic.
    QTest::newRow("information takes display traffic")
        << QuarnAddress(Punktblick, 1, 0) << false << int(Chief) << QuarnAddress(Anzeige, 2, 0) << true;
    QTest::newRow("information takes any display number")
        << QuarnAddress(Punktblick, 1, 0) << false << int(Buero) << QuarnAddress(Anzeige, 3, 7) << true;
    QTest::newRow("display does not take information traffic")
        << QuarnAddress(Anzeige, 1, 0) << false << int(Chief) << QuarnAddress(Punktblick, 1, 0) << false;
    QTest::newRow("office traffic") << QuarnAddress(Punktblick, 1, 0) << false << int(Chief)
                                    << QuarnAddress(Buero, 0, 0) << false;
}

void TestQuarnNetIo::addressee()
{
    QFETCH(QuarnAddress, own);
    QFETCH(bool, student);
    QFETCH(int, senderKind);
    QFETCH(QuarnAddress, to);
    QFETCH(bool, taken);
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(own.kind, own.Flaeche, own.number));
    b.setStudentMode(student);
    QCOMPARE(b.studentMode(), student);
    Receiver rb(b);
    // Instructors sit at area 0 (as in stationTableBounded's trainer), other senders at area 1.
    const QuarnAddress sender(senderKind, senderKind == Ausbilder ? 0 : 1, 0);

    probe.send(probe.data(sender, to, 7, "payload"));
    QVERIFY(probe.settle(own));
    QCOMPARE(rb.count("payload"), taken ? 1 : 0);
    QCOMPARE(probe.acks(own, 7), taken ? 1 : 0);
    // Either way the sender is now known, with its sequence number.
    bool found = false;
    for (const AppLocation &a : b.apps())
        if (a.address == sender) {
            found = true;
            QCOMPARE(a.lastSequence, 7u);
        }
    QVERIFY(found);
}

void TestQuarnNetIo::malformedDropped_data()
{
    QTest::addColumn<QByteArray>("datagram");
    NetProbe maker;
    const QuarnAddress x(Timekeeper, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);
    // The built packet is 120 bytes: 80 bytes of header and 40 of payload, the sizes
    // datagramLength_data counts with.
    const QByteArray good = maker.data(x, me, 1, QByteArray(40, 'p'));

    QByteArray badSum = good;
    // Byte 100 lies inside the payload, so only the checksum can reveal the flipped bit.
    badSum[100] = char(badSum[100] ^ 1);
    QByteArray version = good;
    version[10] = 11; // checksum unaffected: byte 10 is summed, so fix it up
    // The checksum at bytes 0..3 is a big-endian sum of the bytes from 4 on. Lowering the version
    // byte by one lowers the sum by one, so subtracting 1 keeps the checksum valid, assuming the
    // built packet carries version 12 as sendWithoutSocket's header does. That way the packet is
    // refused for its version alone.
    qToBigEndian(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(version.constData())) - 1,
                 reinterpret_cast<uchar *>(version.data()));
    // The datagram is padded to 1104 bytes, the largest one, and the 16-bit length at offset 8 is
    // set to 1025, one above the 1024-byte limit that refusedSends shows.
    QByteArray oversize = good + QByteArray(1104 - good.size(), 'o');
    qToBigEndian(quint16(1025), reinterpret_cast<uchar *>(oversize.data()) + 8);
    qToBigEndian(0xFFFFFFFFu, reinterpret_cast<uchar *>(oversize.data()));
    // PING and PONG payloads of 20 and 68 bytes are too short for their types, so they must be
    // refused even with a valid header.
    const QByteArray shortPing = maker.packet(NetPing, x, 0, 0, 0, QByteArray(20, 'i'));
    const QByteArray shortPong = maker.packet(NetPong, x, 0, 0, 0, QByteArray(68, 'o'));

    // Fifty bytes end inside the 80-byte header. The 100 bytes of the truncated row keep the
    // header but only 20 of the 40 stated payload bytes.
    QTest::newRow("short") << good.left(50);
    QTest::newRow("bad checksum") << badSum;
    QTest::newRow("wrong version") << version;
    QTest::newRow("oversize length") << oversize;
    QTest::newRow("truncated payload") << good.left(100);
    QTest::newRow("short ping payload") << shortPing;
    QTest::newRow("short pong payload") << shortPong;
}

void TestQuarnNetIo::malformedDropped()
{
    QFETCH(QByteArray, datagram);
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress x(Timekeeper, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);

    probe.send(datagram);
    QVERIFY(probe.settle(me)); // the program runs on and still answers
    QCOMPARE(rb.got.size(), 0);
    QCOMPARE(probe.acks(me, 1), 0);
    // A refused datagram must not enter its sender into the station table either.
    QVERIFY(!b.hasApp(x));
}

void TestQuarnNetIo::datagramLength_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("one byte short") << -1 << false;
    QTest::newRow("exactly the stated length") << 0 << true;
    QTest::newRow("one byte more") << 1 << true;
    // 1104 - 80 - 40 = 984 extra bytes bring the 120-byte packet to the largest datagram of 1104
    // bytes.
    QTest::newRow("up to the largest datagram") << 1104 - 80 - 40 << true;
}

void TestQuarnNetIo::datagramLength()
{
    // The checksum covers the stated length; bytes beyond it are not read,
    // a datagram that does not hold them all is refused.
    QFETCH(int, extra);
    QFETCH(bool, delivered);
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress me(Anzeige, 1, 0);
    const QByteArray payload(40, 'p');
    QByteArray datagram = probe.data(QuarnAddress(Timekeeper, 1, 0), me, 1, payload);
    // A negative extra cuts the stated payload short; a positive one appends bytes that the
    // checksum does not cover.
    if (extra < 0)
        datagram.chop(-extra);
    else
        datagram.append(QByteArray(extra, 'x'));
    probe.send(datagram);
    QVERIFY(probe.settle(me));
    QCOMPARE(rb.count(payload), delivered ? 1 : 0);
    QCOMPARE(probe.acks(me, 1), delivered ? 1 : 0);
}

void TestQuarnNetIo::withheldAckElevenTransmissions()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    const QuarnAddress silent(Anzeige, 1, 0);
    // A PONG from the probe makes the address known. Since the probe never acknowledges, every
    // transmission goes unanswered.
    probe.send(probe.pong(silent));
    QTRY_VERIFY(a.hasApp(silent));

    QSignalSpy failure(&a, &QuarnNetIo::TxFailure);
    QSignalSpy success(&a, &QuarnNetIo::TxSuccess);
    const int seq = a.sendUserData("unanswered", 10, &silent);
    QVERIFY(seq > 0);
    // The timeout sits well above the 4000 ms upper bound on the resend span checked below.
    QTRY_COMPARE_WITH_TIMEOUT(failure.count(), 1, 6000);
    QCOMPARE(failure.first().at(0).toInt(), seq);
    QCOMPARE(failure.first().at(1).toString(), QStringLiteral("too many resends"));
    QCOMPARE(success.count(), 0);

    probe.drain();
    const QList<ProbeDatagram> sent = probe.from(NetData, QuarnAddress(Chief, 1, 0));
    // Eleven transmissions are the first one plus ten resends, matching resendCount 10 below.
    QCOMPARE(sent.size(), 11);
    for (int i = 1; i < sent.size(); ++i) {
        // The sender stamps each transmission with the time since queuing, so
        // the gaps are the sender's own, whatever delays the probe's reading.
        const qint64 gap = qint64(sent.at(i).header.queueDelay) - sent.at(i - 1).header.queueDelay;
        // Ten gaps between 170 and 700 ms each; the total checked below must lie between 1900 and
        // 4000 ms.
        QVERIFY2(gap >= 170 && gap <= 700, qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(gap)));
        QCOMPARE(sent.at(i).header.sequence, quint32(seq));
        // Each resend keeps the sequence but takes a new transmit counter. That is what lets the
        // receiver acknowledge a resend again but ignore a second copy
        // (repeatAcknowledgedNotDelivered).
        QVERIFY(sent.at(i).header.txCounter != sent.at(i - 1).header.txCounter);
    }
    const qint64 span = qint64(sent.last().header.queueDelay) - sent.first().header.queueDelay;
    QVERIFY2(span >= 1900 && span <= 4000, qPrintable(QString::number(span)));
    // The queue delay grows with every resend.
    QVERIFY(sent.last().header.queueDelay >= 1900);

    const NetStatistic s = a.statistics()->record(silent.key());
    // txCount counts the message once, not its transmissions. The given-up message counts as one
    // drop, and the queue is empty again.
    QCOMPARE(int(s.txCount), 1);
    QCOMPARE(int(s.resendCount), 10);
    QCOMPARE(int(s.dropCount), 1);
    QCOMPARE(a.queueLength(), 0);
}

void TestQuarnNetIo::noSuchApp()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QSignalSpy failure(&a, &QuarnNetIo::TxFailure);
    const QuarnAddress nobody(Anzeige, 2, 0);
    const int seq = a.sendUserData("x", 1, &nobody);
    // TxFailure is checked without waiting: for an unknown address it is emitted during
    // sendUserData itself.
    QCOMPARE(failure.count(), 1);
    QCOMPARE(failure.first().at(0).toInt(), seq);
    QCOMPARE(failure.first().at(1).toString(), QStringLiteral("no such app: 4 fl: 2 sub:0 "));
    QCOMPARE(a.queueLength(), 0); // nothing left that a timer could send again
    QVERIFY(probe.settle(QuarnAddress(Chief, 1, 0)));
    // One DATA packet still leaves, but it is never resent.
    QCOMPARE(probe.from(NetData, QuarnAddress(Chief, 1, 0)).size(), 1);
}

void TestQuarnNetIo::addressingOnTheWire()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QVERIFY(a.setOwnAddress(Jury, 2, 3));
    const QuarnAddress me(Jury, 2, 3);

    // Without an addressee the message goes to the Chief of the sender's own area.
    const int first = a.sendUserData("default", 7); // the Chief of the own area
    QVERIFY(first > 0);
    const QuarnAddress office(Buero, 5, 7);
    QVERIFY(a.sendUserData("office", 6, &office) > 0); // always 0x30 / 0
    const QuarnAddress display(Anzeige, 2, 4);
    QVERIFY(a.sendUserData("display", 7, &display) > 0);
    a.setStudentMode(true);
    QVERIFY(a.studentMode());
    QVERIFY(a.sendUserData("student", 7) > 0); // the Chief becomes the instructor
    const QuarnAddress chief3(Chief, 3, 0);
    QVERIFY(a.sendUserData("student3", 8, &chief3) > 0);

    // Five DATA packets from the judge's address, in send order.
    QTRY_COMPARE(probe.from(NetData, me).size(), 5);
    const QList<ProbeDatagram> d = probe.from(NetData, me);
    auto to = [&](int i) {
        return qMakePair(int(d.at(i).header.receiverLocation), int(d.at(i).header.receiverNumber));
    };
    // Each pair is (receiverLocation, receiverNumber). The office message ignores the given area
    // and number, and in student mode both the default and the explicit chief address go to the
    // instructor pair 0x60/0.
    QCOMPARE(to(0), qMakePair(0x12, 0));
    QCOMPARE(to(1), qMakePair(0x30, 0));
    QCOMPARE(to(2), qMakePair(0x42, 4));
    QCOMPARE(to(3), qMakePair(0x60, 0));
    QCOMPARE(to(4), qMakePair(0x60, 0));
    QCOMPARE(d.at(0).payload, QByteArray("default"));
    QCOMPARE(QByteArray(d.at(0).header.host), QByteArray("hostA"));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(int(d.at(i).header.senderLocation), 0x22);
        QCOMPARE(int(d.at(i).header.senderNumber), 3);
        // The five messages carry consecutive sequence numbers, whatever their addressee.
        QCOMPARE(d.at(i).header.sequence, quint32(first + i));
    }

    // Student mode is for judges only.
    QuarnNetIo display4(0, 0, 0, protoOptions("hostD"));
    QVERIFY(display4.setOwnAddress(Anzeige, 1, 0));
    // For a display, setStudentMode(true) has no effect, as studentMode() then reports.
    display4.setStudentMode(true);
    QVERIFY(!display4.studentMode());
}

void TestQuarnNetIo::refusedSends()
{
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    // 1025 zeroed bytes, one more than the largest payload allowed.
    const char buffer[1025] = {};
    // errno is cleared before each call so that the value checked afterwards can only come from
    // that call.
    errno = 0;
    QCOMPARE(a.sendUserData(buffer, 10), -1); // kind 0 has no address yet
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    errno = 0;
    // 1025 bytes are one over the limit: -1 with EINVAL, while 1024 bytes still pass.
    QCOMPARE(a.sendUserData(buffer, 1025), -1);
    QCOMPARE(errno, EINVAL);
    QCOMPARE(a.sendUserData(nullptr, 3), -1);
    QVERIFY(a.sendUserData(buffer, 1024) > 0);
}

void TestQuarnNetIo::queueBound()
{
    NetProbe probe;
    QuarnNetOptions o = protoOptions("hostA");
    // With the queue capped at 3 and an addressee that never acknowledges, the first three
    // messages stay queued.
    o.maxQueue = 3;
    QuarnNetIo a(0, 0, 0, o);
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    const QuarnAddress silent(Anzeige, 1, 0);
    probe.send(probe.pong(silent));
    QTRY_VERIFY(a.hasApp(silent));

    QVERIFY(a.sendUserData("1", 1, &silent) > 0);
    QVERIFY(a.sendUserData("2", 1, &silent) > 0);
    QVERIFY(a.sendUserData("3", 1, &silent) > 0);
    errno = 0;
    // The fourth message is refused with ENOBUFS and the queue keeps its three entries.
    QCOMPARE(a.sendUserData("4", 1, &silent), -1);
    QCOMPARE(errno, ENOBUFS);
    QCOMPARE(a.queueLength(), 3);
}

void TestQuarnNetIo::statisticAfterExchange()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    QTRY_VERIFY(a.hasApp(QuarnAddress(Anzeige, 1, 0)));
    QSignalSpy success(&a, &QuarnNetIo::TxSuccess);
    const QuarnAddress to(Anzeige, 1, 0);
    a.sendUserData("s1", 2, &to);
    a.sendUserData("s2", 2, &to);
    QTRY_COMPARE(success.count(), 2);

    QSignalSpy stats(&b, &QuarnNetIo::StatisticReceived);
    // Calling timeout directly ends the reporting minute at once, so the report leaves without
    // waiting.
    a.statistics()->timeout(); // the minute is over
    QTRY_VERIFY(!stats.isEmpty());
    NetStatisticList fromA;
    // Reports from other stations can arrive too, so only the one whose sender address (argument
    // 1) is a's is kept.
    for (const QList<QVariant> &args : qAsConst(stats))
        if (args.at(1).value<QuarnAddress>() == QuarnAddress(Chief, 1, 0))
            fromA = args.at(0).value<NetStatisticList>();
    QVERIFY(!fromA.isEmpty());
    bool seen = false;
    for (const NetStatistic &s : qAsConst(fromA))
        if (s.key == to.key()) {
            seen = true;
            QCOMPARE(int(s.txCount), 2);
            QCOMPARE(int(s.resendCount), 0);
            QCOMPARE(int(s.dropCount), 0);
            // Two messages acknowledged without resends: no resends, no drops, and a delay sum
            // below 2000.
            QVERIFY(s.txDelaySum < 2000);
        }
    QVERIFY(seen);
    // Reported counters start afresh.
    QCOMPARE(int(a.statistics()->record(to.key()).txCount), 0);
    QVERIFY(a.statistics()->hasKey(to.key()));
    // The receiving side counted the deliveries.
    QCOMPARE(int(b.statistics()->record(QuarnAddress(Chief, 1, 0).key()).rxCount), 2);
}

void TestQuarnNetIo::floodYieldsToEventLoop()
{
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    // Settling first lets start-up traffic pass, so the burst below is the only thing waiting in
    // the socket.
    QVERIFY(probe.settle(QuarnAddress(Anzeige, 1, 0)));
    const QuarnAddress x(Chief, 1, 0);
    const QuarnAddress me(Anzeige, 1, 0);

    // Loopback queues the whole burst at once; one call must not read it all.
    const int burst = 100;
    for (int i = 1; i <= burst; ++i)
        probe.send(probe.data(x, me, quint32(i), QByteArray::number(i)));
    // A direct call reads part of the burst and returns. The check requires more than none and
    // fewer than all 100.
    b.recvMoniPort();
    QVERIFY2(rb.got.size() > 0 && rb.got.size() < burst, qPrintable(QString::number(rb.got.size())));
    // The rest follows from the event loop, nothing lost, in order.
    QTRY_COMPARE(rb.got.size(), burst);
    for (int i = 0; i < burst; ++i)
        QCOMPARE(rb.got.at(i).payload, QByteArray::number(i + 1));
}

// Neither an ACK nor a statistic packet may enter its sender into the station table. The statistic
// is still passed on through StatisticReceived.
void TestQuarnNetIo::ackFromUnknownStationEntersNothing()
{
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    const QuarnAddress stranger(Timekeeper, 2, 0);
    probe.send(probe.packet(NetAck, stranger, 0x41, 0, 9, QByteArray()));
    NetStatistic one;
    // Each statistic record takes 32 bytes on the wire, so one record makes a 32-byte payload.
    uchar wire[32];
    one.key = 0x1234;
    one.toWire(wire);
    const QuarnAddress reporter(Timekeeper, 3, 0);
    QSignalSpy stats(&b, &QuarnNetIo::StatisticReceived);
    probe.send(
        probe.packet(NetStatisticPacket, reporter, 0, 0, 0, QByteArray(reinterpret_cast<const char *>(wire), 32)));
    QVERIFY(probe.settle(QuarnAddress(Anzeige, 1, 0)));
    QVERIFY(!b.hasApp(stranger));
    QVERIFY(!b.hasApp(reporter));
    QCOMPARE(stats.count(), 1);
    QCOMPARE(stats.first().at(0).value<NetStatisticList>().first().key, 0x1234u);
}

void TestQuarnNetIo::hostBytesAfterNulOneStation()
{
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    const QuarnAddress x(Timekeeper, 4, 0);
    QSignalSpy added(&b, &QuarnNetIo::newApp);
    // Three PONGs from one address whose host names differ only after the NUL.
    for (int i = 0; i < 3; ++i) {
        QByteArray d = probe.pong(x, "peer");
        // Garbage after the host name's NUL, checksum fixed up.
        d[16 + 5] = char('A' + i);
        quint32 sum = 0;
        // The checksum is recomputed like the transport's: a sum of bytes 4 to the end, stored
        // big-endian at byte 0.
        for (int k = 4; k < d.size(); ++k)
            sum += uchar(d[k]);
        qToBigEndian(sum, reinterpret_cast<uchar *>(d.data()));
        probe.send(d);
    }
    // b has no own address, so it is settled under the empty address.
    QVERIFY(probe.settle(QuarnAddress(0, 0, 0)));
    int entries = 0;
    for (const AppLocation &a : b.apps())
        entries += a.address == x;
    // Bytes after the NUL are not part of the name, so one entry and one newApp announcement
    // result.
    QCOMPARE(entries, 1);
    int announced = 0;
    for (const QList<QVariant> &args : qAsConst(added))
        announced += args.first().value<AppLocation>().address == x;
    QCOMPARE(announced, 1);
}

void TestQuarnNetIo::longStatisticSplit()
{
    // 40 records do not fit one packet (32 at most): two packets.
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QSignalSpy stats(&b, &QuarnNetIo::StatisticReceived);
    NetStatisticList list;
    // The record number equals both the key and the txCount, so the last record of the second
    // packet shows that order and values survive the split.
    for (uint k = 1; k <= 40; ++k) {
        NetStatistic s;
        s.key = k;
        s.txCount = quint16(k);
        list << s;
    }
    a.sendStatistic(list);
    QTRY_COMPARE(stats.count(), 2);
    const NetStatisticList first = stats.at(0).at(0).value<NetStatisticList>();
    const NetStatisticList second = stats.at(1).at(0).value<NetStatisticList>();
    // 40 records split as 32 + 8.
    QCOMPARE(first.size(), 32);
    QCOMPARE(second.size(), 8);
    QCOMPARE(second.last().key, 40u);
    QCOMPARE(int(second.last().txCount), 40);
}

void TestQuarnNetIo::sendWithoutSocket()
{
    NetProbe probe;
    QuarnNetIo a(0, 0, 0, protoOptions("hostA"));
    const ExtendedNetworkInterface *lo = a.interfaceManager()->interfaces().first();
    QVERIFY(lo->isLoopback());
    QTRY_COMPARE(probe.from(NetPing, QuarnAddress(0, 0, 0)).size(), 1); // the start-up PING
    // With the only socket closed, sendPacket must report that nothing left.
    a.ifDown(lo);                                                       // the socket is closed, nothing can leave
    QCOMPARE(a.activeSocketCount(), 0);
    NetPacketBuffer buffer;
    std::memset(&buffer, 0, sizeof buffer);
    // The header is zeroed except for version and type, which is enough for sendPacket to stamp
    // and attempt it.
    buffer.header.version = 12;
    buffer.header.type = NetShutdown;
    QVERIFY(!a.sendPacket(&buffer.header));
    // The counter was taken even though the packet went nowhere. The checks below show it is not
    // used again.
    const quint16 used = buffer.header.txCounter; // back in host order

    a.newIface(lo); // the same socket bound again
    QCOMPARE(a.activeSocketCount(), 1);
    const int pings = probe.from(NetPing, QuarnAddress(0, 0, 0)).size();
    a.sendPing();
    QTRY_COMPARE(probe.from(NetPing, QuarnAddress(0, 0, 0)).size(), pings + 1);
    // The packet that went nowhere still used its counter value.
    QVERIFY(probe.from(NetPing, QuarnAddress(0, 0, 0)).last().header.txCounter > used);
    for (const ProbeDatagram &d : qAsConst(probe.received))
        QVERIFY(!(QByteArray(d.header.host) == "hostA" && d.header.txCounter == used));
}

void TestQuarnNetIo::stationTableBounded()
{
    NetProbe probe;
    QuarnNetOptions o = protoOptions("hostB");
    // Six entries at most. Before the flood the table holds b itself, the marker station and the
    // chief, so three places remain.
    o.maxStations = 6;
    QuarnNetIo b(0, 0, 0, o);
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    const QuarnAddress me(Anzeige, 1, 0);
    QVERIFY(probe.settle(me)); // itself and the marker station
    const QuarnAddress chief(Chief, 1, 0);
    probe.send(probe.pong(chief, "chief-pc"));
    QTRY_VERIFY(b.hasApp(chief));
    QSignalSpy added(&b, &QuarnNetIo::newApp);

    // A flood of made-up stations under one address fills what is left.
    const QuarnAddress flood(Timekeeper, 5, 0);
    // Forty distinct host names under one address count as distinct stations, unlike host bytes
    // after a NUL.
    for (int i = 0; i < 40; ++i)
        probe.send(probe.pong(flood, qPrintable(QStringLiteral("made-up-%1").arg(i))));
    QVERIFY(probe.settle(me));
    QCOMPARE(b.apps().size(), 6);
    // Only three of the forty found room, so newApp was emitted three times. The chief, entered
    // earlier, stays.
    QCOMPARE(added.count(), 6 - 3);
    QVERIFY(b.hasApp(chief));

    // DATA of a station that found no room is still taken.
    Receiver rb(b);
    // The table is full, yet DATA from Jury 1/2 is still acknowledged and delivered.
    probe.send(probe.data(QuarnAddress(Jury, 1, 2), me, 1, "no room"));
    QTRY_COMPARE(probe.acks(me, 1), 1);
    QCOMPARE(rb.count("no room"), 1);
    // A station that leaves makes room for the next.
    probe.send(probe.packet(NetShutdown, chief, 0, 0, 0, QByteArray(), -1, "chief-pc"));
    QTRY_VERIFY(!b.hasApp(chief));
    probe.send(probe.pong(QuarnAddress(Ausbilder, 0, 0), "trainer"));
    QTRY_VERIFY(b.hasApp(QuarnAddress(Ausbilder, 0, 0)));
    // The trainer takes the freed place and the table is full again.
    QCOMPARE(b.apps().size(), 6);
}

void TestQuarnNetIo::refusedDatagramsLogBounded()
{
    // A broken station sends garbage by the thousand: the log keeps a few
    // lines of each kind per second and counts the rest.
    ManualClock clock;
    // The manual clock decides when the log's one-second window ends, so the suppression counts
    // are exact.
    LumoDebug::setClock(&clock);
    // The current handler is taken out and kept; installDebugLog then writes to the log file. The
    // scope guard restores both if a check fails early.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        LumoDebug::setClock(nullptr);
    });
    installDebugLog();
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    const QuarnAddress x(Timekeeper, 1, 0);
    const QByteArray good = probe.data(x, QuarnAddress(Anzeige, 1, 0), 1, QByteArray(40, 'p'));
    QByteArray badSum = good;
    badSum[100] = char(badSum[100] ^ 1);
    const int each = 300;
    // In rounds the socket's receive buffer holds, so none is lost on the way.
    for (int round = 0; round < each / 30; ++round) {
        for (int i = 0; i < 30; ++i) {
            probe.send(good.left(50));  // too short
            probe.send(badSum);         // checksum
            probe.send(good.left(100)); // truncated
        }
        QVERIFY(probe.settle(QuarnAddress(Anzeige, 1, 0)));
    }
    // Advancing one second closes the window. The next warning then makes the log write its
    // suppression counts.
    clock.advanceMs(1000);
    qWarning("after the garbage");
    const QString file = LumoDebug::logFileName();
    // The guard is dismissed because the restore is done here by hand, before the file is read.
    restore.dismiss();
    qInstallMessageHandler(previous);
    LumoDebug::setClock(nullptr);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    QCOMPARE(log.count(" Debug packet to short 50"), LumoDebug::LinesPerReason);
    // A checksum refusal writes two lines, both of the one reason.
    QCOMPARE(log.count(" Debug checksum differ ") + log.count(" Debug size="), LumoDebug::LinesPerReason);
    QCOMPARE(log.count(" does not hold its payload "), LumoDebug::LinesPerReason);
    QVERIFY2(log.contains(QByteArray::number(each - LumoDebug::LinesPerReason) +
                          " more lines of quarn.net.refused.short in one second not written"),
             log.right(1500).constData());
    QVERIFY(log.contains(QByteArray::number(2 * each - LumoDebug::LinesPerReason) +
                         " more lines of quarn.net.refused.checksum in one second not written"));
    // The whole log stays small despite 900 broken datagrams.
    QVERIFY(log.size() < 20000);
}

void TestQuarnNetIo::perMessageLinesBounded()
{
    // A busy hall sends hundreds of DATA packets a second: the lines the
    // transport and the protocol write for each are kept to a few a second,
    // so they do not push the start-up lines out of the log.
    ManualClock clock;
    LumoDebug::setClock(&clock);
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        LumoDebug::setClock(nullptr);
    });
    installDebugLog();
    NetProbe probe;
    QuarnNetIo b(0, 0, 0, protoOptions("hostB"));
    // The protocol object writes its own line per message, which is bounded separately from the
    // transport's.
    QuarnProtocol protocol(&b);
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    Receiver rb(b);
    const QuarnAddress me(Anzeige, 1, 0);
    const int count = 200;
    for (int i = 1; i <= count; ++i) {
        // i & 1 alternates the last argument between messages.
        probe.send(probe.data(QuarnAddress(Chief, 1, 0), me, quint32(i), Vec(2, 3, 1).u8(0, i & 1)));
        if (i % 40 == 0)
            QTRY_COMPARE(rb.got.size(), i); // in rounds the socket's buffer holds
    }
    clock.advanceMs(1000);
    qWarning("after the messages");
    const QString file = LumoDebug::logFileName();
    restore.dismiss();
    qInstallMessageHandler(previous);
    LumoDebug::setClock(nullptr);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    // Each of the two per-message lines appears LinesPerReason times; the remaining 200 -
    // LinesPerReason are only counted.
    QCOMPARE(log.count(" Debug >>>>>>>>>>>> data #"), LumoDebug::LinesPerReason);
    QCOMPARE(log.count(" Debug QuarnProtocol::dataReceived type: 2/3"), LumoDebug::LinesPerReason);
    QVERIFY2(log.contains(QByteArray::number(count - LumoDebug::LinesPerReason) +
                          " more lines of quarn.net.data in one second not written"),
             log.right(1500).constData());
    QVERIFY(log.contains(QByteArray::number(count - LumoDebug::LinesPerReason) +
                         " more lines of quarn.net.message in one second not written"));
}

// QTEST_MAIN provides main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestQuarnNetIo)
#include "tst_quarnnetio.moc"
