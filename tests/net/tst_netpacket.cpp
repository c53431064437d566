// The wire format: header layout, checksum, sequence numbers, addresses and
// the checks a received datagram passes, against bytes worked out by hand.

#include "NetPacket.h"
#include "NetStatistic.h"
#include "QuarnAddress.h"
#include "QuarnNetStatistic.h"

#include <QtTest>
#include <memory>
#include <cstring>

class TestNetPacket : public QObject {
    Q_OBJECT
private slots:
    void headerBytesAndChecksum();
    void checksumRanges_data();
    void checksumRanges();
    void sealedHeaderComesBack();
    void sequenceWrap_data();
    void sequenceWrap();
    void oldPacketWindow_data();
    void oldPacketWindow();
    void restartedStationNumbersOn_data();
    void restartedStationNumbersOn();
    void locationByte_data();
    void locationByte();
    void typeNames_data();
    void typeNames();
    void datagramChecks_data();
    void datagramChecks();
    void hostNameBytesAfterNulIgnored();
    void pingPayloadLittleEndian();
    void statisticWireAndTexts();
    void statisticTimeColours_data();
    void statisticTimeColours();
    void statisticTypeNames_data();
    void statisticTypeNames();
    void statisticsSaturate();
    void logText_data();
    void logText();
};

static NetPacketBuffer sampleBuffer()
{
    NetPacketBuffer b;
    std::memset(&b, 0xEE, sizeof b); // stale bytes that must not count
    NetPacketHeader &h = b.header;
    std::memset(&h, 0, sizeof h);
    h.sequence = 0x01020304;
    h.length = 3;
    h.version = 12;
    h.senderLocation = 0x41;
    h.senderNumber = 2;
    h.receiverLocation = 0x30;
    h.receiverNumber = 0;
    h.type = NetData;
    h.host[0] = 'a';
    h.host[1] = 'b';
    h.queueDelay = 0x0506;
    h.txCounter = 0x0708;
    b.bytes[80] = 1;
    b.bytes[81] = 2;
    b.bytes[82] = 3;
    return b;
}

// netSealHeader puts the fields into wire order in place and writes the checksum into the first
// four bytes, so b.bytes now holds the datagram as it is sent.
void TestNetPacket::headerBytesAndChecksum()
{
    NetPacketBuffer b = sampleBuffer();
    netSealHeader(&b.header);

    // 1+2+3+4 + 0+3 + 12 + 0x41 + 2 + 0x30 + 0 + 4 + 'a' + 'b' + 5+6 + 7+8 + 1+2+3 = 371
    QByteArray expected(83, '\0');
    // Offsets 0..3 hold the checksum 371 = 0x00000173 big-endian, followed by sequence at 4..7,
    // length at 8..9, version at 10, sender location and number at 11..12, receiver location and
    // number at 13..14, type at 15 and the host name from 16.
    const uchar head[] = {0x00, 0x00, 0x01, 0x73, 0x01, 0x02, 0x03, 0x04, 0x00,
                          0x03, 0x0C, 0x41, 0x02, 0x30, 0x00, 0x04, 'a',  'b'};
    std::memcpy(expected.data(), head, sizeof head);
    // The host field runs from 16 to 75, so queue delay and transmit counter sit big-endian at
    // 76..79, and the 58 host bytes after "ab" stay zero.
    expected[76] = 0x05;
    expected[77] = 0x06;
    expected[78] = 0x07;
    expected[79] = 0x08;
    expected[80] = 1;
    expected[81] = 2;
    expected[82] = 3;
    QCOMPARE(QByteArray(b.bytes, 83).toHex(' '), expected.toHex(' '));
    // netChecksum reads the sealed wire bytes and leaves out offsets 0..3, so computing it again
    // after sealing gives the same 371 that was stored.
    QCOMPARE(netChecksum(&b.header), 371u);
}

void TestNetPacket::checksumRanges_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint32>("expected");
    // Bytes 4..79: sequence 0, length field, version 12, type 1, host "x" (0x78).
    QTest::newRow("length 0 sums offsets 4..79 only") << 0 << quint32(12 + 1 + 0x78);
    // Length 2: the length byte (2) and two payload bytes 0xEE.
    QTest::newRow("length 2 adds the payload") << 2 << quint32(2 + 12 + 1 + 0x78 + 2 * 0xEE);
    // 1024 = 0x0400: the length byte 4 plus 1024 bytes of 0xEE.
    QTest::newRow("largest payload") << 1024 << quint32(4 + 12 + 1 + 0x78 + 1024 * 0xEE);
    // Any length above the 1024-byte payload limit gives 0xFFFFFFFF, which no real header can
    // reach: 76 header bytes and 1024 payload bytes of at most 255 each sum to 280500.
    QTest::newRow("length 1025 is never valid") << 1025 << 0xFFFFFFFFu;
    QTest::newRow("length 65535") << 65535 << 0xFFFFFFFFu;
}

void TestNetPacket::checksumRanges()
{
    QFETCH(int, length);
    QFETCH(quint32, expected);
    NetPacketBuffer b;
    std::memset(&b, 0xEE, sizeof b);
    std::memset(&b.header, 0, sizeof b.header);
    b.header.version = 12;
    b.header.type = NetPong;
    b.header.host[0] = 'x';
    // The length goes straight into offsets 8..9 in big-endian order, the wire layout netChecksum
    // reads after sealing, so lengths no sealed header would carry can be planted.
    qToBigEndian(quint16(length), reinterpret_cast<uchar *>(b.bytes) + 8);
    QCOMPARE(netChecksum(&b.header), expected);
}

void TestNetPacket::sealedHeaderComesBack()
{
    NetPacketBuffer b = sampleBuffer();
    const NetPacketHeader before = b.header;
    netSealHeader(&b.header);
    // netCheckDatagram validates the 83 received bytes and turns the fields back into host order,
    // which the comparisons with the copy taken before sealing rely on.
    QCOMPARE(netCheckDatagram(&b, 83), DatagramCheck::Ok);
    QCOMPARE(b.header.sequence, before.sequence);
    QCOMPARE(b.header.length, before.length);
    QCOMPARE(b.header.queueDelay, before.queueDelay);
    QCOMPARE(b.header.txCounter, before.txCounter);
    QCOMPARE(QByteArray(b.header.host), QByteArray("ab"));

    // Sender location 0x41 splits into kind 4 in the high nibble and area 1 in the low one. For
    // this DATA packet, dataHeard takes the given time 1000 while heard stays 0.
    const AppLocation r = netSenderRecord(&b.header, 1000);
    QCOMPARE(r.address.kind, 4);
    QCOMPARE(int(r.address.Flaeche), 1);
    QCOMPARE(int(r.address.number), 2);
    QCOMPARE(r.lastSequence, 0x01020304u);
    QCOMPARE(r.lastCounter, 0x0708u);
    QCOMPARE(r.dataHeard, time_t(1000));
    QCOMPARE(r.heard, time_t(0));
}

void TestNetPacket::sequenceWrap_data()
{
    QTest::addColumn<quint32>("counter");
    QTest::addColumn<quint32>("next");
    QTest::newRow("first") << 0u << 1u;
    QTest::newRow("plain") << 41u << 42u;
    QTest::newRow("before the top") << 0x7FFFFFFDu << 0x7FFFFFFEu;
    // Sequence numbers run from 1 to 0x7FFFFFFE: the top wraps to 1, and a counter holding
    // anything above that range starts again at 1.
    QTest::newRow("wraps to 1") << 0x7FFFFFFEu << 1u;
    QTest::newRow("garbage above the range") << 0xFFFFFFFFu << 1u;
}

void TestNetPacket::sequenceWrap()
{
    QFETCH(quint32, counter);
    QFETCH(quint32, next);
    quint32 c = counter;
    // With false the next number is only returned and the counter is left alone; with true it is
    // also stored, and both calls must give the same value.
    QCOMPARE(netNextSequence(&c, false), next);
    QCOMPARE(c, counter);
    QCOMPARE(netNextSequence(&c, true), next);
    QCOMPARE(c, next);
}

void TestNetPacket::oldPacketWindow_data()
{
    QTest::addColumn<quint32>("last");
    QTest::addColumn<quint32>("seq");
    QTest::addColumn<int>("verdict");
    const int old = int(SequenceVerdict::Old);
    const int jump = int(SequenceVerdict::Jump);
    QTest::newRow("same") << 20u << 20u << int(SequenceVerdict::Repeat);
    QTest::newRow("next") << 20u << 21u << int(SequenceVerdict::InOrder);
    QTest::newRow("1 behind") << 20u << 19u << old;
    QTest::newRow("9 behind") << 20u << 11u << old;
    // The Old window ends at 9 behind: 10 or more behind, like 2 or more ahead, is a Jump.
    QTest::newRow("10 behind") << 20u << 10u << jump;
    QTest::newRow("2 ahead") << 20u << 22u << jump;
    // Across the wrap the distance counts modulo 0x7FFFFFFF.
    QTest::newRow("9 behind across the wrap") << 3u << 0x7FFFFFF9u << old;
    // Worked: 3 - 0x7FFFFFF8 taken modulo 0x7FFFFFFF is 3 + 7 = 10 behind, one past the window.
    QTest::newRow("10 behind across the wrap") << 3u << 0x7FFFFFF8u << jump;
    // 1 is what netNextSequence returns after 0x7FFFFFFE, so it counts as the next packet and not
    // as a long step back.
    QTest::newRow("after the top") << 0x7FFFFFFEu << 1u << int(SequenceVerdict::InOrder);
    // A station known only from its PING (last 0): the top ten are old.
    QTest::newRow("first DATA 1") << 0u << 1u << int(SequenceVerdict::InOrder);
    // Against last 0, the top number 0x7FFFFFFE is 0x7FFFFFFF - 0x7FFFFFFE = 1 behind, so it reads
    // as Old.
    QTest::newRow("first DATA at the top") << 0u << 0x7FFFFFFEu << old;
    QTest::newRow("first DATA ten below the wrap") << 0u << 0x7FFFFFF6u << old;
    // 0x7FFFFFFF - 0x7FFFFFF5 gives 10 behind last 0, just outside the window.
    QTest::newRow("first DATA eleven below the wrap") << 0u << 0x7FFFFFF5u << jump;
}

void TestNetPacket::oldPacketWindow()
{
    QFETCH(quint32, last);
    QFETCH(quint32, seq);
    QFETCH(int, verdict);
    QCOMPARE(int(netSequenceVerdict(last, seq)), verdict);
}

void TestNetPacket::restartedStationNumbersOn_data()
{
    QTest::addColumn<qint64>("startedMs");
    QTest::addColumn<qint64>("restartedAfterMs");
    QTest::addColumn<int>("sentBefore");
    const qint64 now = 1700000000123LL;
    const qint64 span = 0x3FFFFFFF;
    QTest::newRow("one DATA, restarted 1 ms later") << now << 1LL << 1;
    QTest::newRow("one DATA, restarted 3 s later") << now << 3000LL << 1;
    QTest::newRow("100 DATA within 1 s") << now << 1000LL << 100;
    QTest::newRow("many DATA, restarted within 25 s") << now << 25000LL << 5000;
    // Starting one below 0x3FFFFFFF and restarting 2 ms later takes the start time past that
    // value; both first numbers must still lie in 1..0x3FFFFFFF and clear the window.
    QTest::newRow("started at the top of the span") << (span - 1) << 2LL << 3;
    QTest::newRow("epoch") << 0LL << 10LL << 1;
    QTest::newRow("clock before the epoch") << -5000LL << 10LL << 1;
}

void TestNetPacket::restartedStationNumbersOn()
{
    QFETCH(qint64, startedMs);
    QFETCH(qint64, restartedAfterMs);
    QFETCH(int, sentBefore);
    // The first number of a run is derived from the start time alone and stays at or below
    // 0x3FFFFFFF, well under the 0x7FFFFFFE top that netNextSequence counts to.
    const quint32 first = netFirstSequence(startedMs);
    QVERIFY(first >= 1 && first <= 0x3FFFFFFFu);
    // Starting one below first and committing sentBefore steps leaves last on the last number the
    // earlier run sent. For first 1 this starts at 0, which netNextSequence turns into 1.
    quint32 last = first - 1;
    for (int i = 0; i < sentBefore; ++i)
        netNextSequence(&last, true);
    const quint32 again = netFirstSequence(startedMs + restartedAfterMs);
    QVERIFY(again >= 1 && again <= 0x3FFFFFFFu);
    // A peer that still holds the station's entry takes the first DATA of
    // the restarted station, and so does one that knows it by PING only.
    const SequenceVerdict v = netSequenceVerdict(last, again);
    // Old or Repeat fails here, because the new run's first number would look like part of the
    // earlier run's recent past.
    QVERIFY2(v == SequenceVerdict::InOrder || v == SequenceVerdict::Jump,
             qPrintable(QStringLiteral("last %1, first after the restart %2").arg(last).arg(again)));
    const SequenceVerdict fresh = netSequenceVerdict(0, again);
    QVERIFY(fresh == SequenceVerdict::InOrder || fresh == SequenceVerdict::Jump);
}

void TestNetPacket::locationByte_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("key");
    // The location byte packs kind into the high nibble and area into the low one (8 and 3 give
    // 0x83), and the key puts location above number (0x83 and 0 give 0x8300).
    QTest::newRow("timekeeper area 3") << 8 << 3 << 0 << 0x83 << 0x8300;
    QTest::newRow("judge 3 area 1") << 2 << 1 << 3 << 0x21 << 0x2103;
    QTest::newRow("office") << 3 << 0 << 0 << 0x30 << 0x3000;
    QTest::newRow("training station 2") << 7 << 0 << 2 << 0x70 << 0x7002;
    QTest::newRow("area 15") << 5 << 15 << 0 << 0x5F << 0x5F00;
}

void TestNetPacket::locationByte()
{
    QFETCH(int, kind);
    QFETCH(int, area);
    QFETCH(int, number);
    QFETCH(int, location);
    QFETCH(int, key);
    const QuarnAddress a(kind, area, number);
    QCOMPARE(int(a.location()), location);
    QCOMPARE(int(a.key()), key);
    // fromWire gets only the two wire bytes and must rebuild the same kind, area and number.
    const QuarnAddress back = QuarnAddress::fromWire(quint8(location), quint8(number));
    QCOMPARE(back.kind, kind);
    QCOMPARE(int(back.Flaeche), area);
    QVERIFY(back == a);
}

void TestNetPacket::typeNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("judge") << 2 << 3 << "Jury_3";
    QTest::newRow("chief") << 1 << 0 << "Chief";
    QTest::newRow("training") << 7 << 2 << "TrainingsZeiten_2";
    QTest::newRow("monitor") << 0 << 0 << "Spaeher";
    QTest::newRow("timekeeper") << 8 << 0 << "Timekeeper";
    // Kinds outside the named ones, above or below, give UNKNOWN; judges and training stations
    // carry their number in the name.
    QTest::newRow("kind 9") << 9 << 0 << "UNKNOWN";
    QTest::newRow("negative kind") << -1 << 0 << "UNKNOWN";
}

void TestNetPacket::typeNames()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QString, name);
    QuarnAddress a;
    a.kind = kind;
    a.number = quint8(number);
    QCOMPARE(QString::fromLatin1(a.typeName()), name);
}

void TestNetPacket::datagramChecks_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("result");

    // Only version, type and length are set before sealing, and size bytes are kept, so size minus
    // 80 is the amount of payload received.
    auto sealed = [](int type, int length, int size, int version = 12) {
        NetPacketBuffer b;
        std::memset(&b, 0, sizeof b);
        b.header.version = quint8(version);
        b.header.type = quint8(type);
        b.header.length = quint16(length);
        netSealHeader(&b.header);
        return QByteArray(b.bytes, size);
    };
    QByteArray badSum = sealed(NetData, 4, 84);
    // Byte 81 lies in the 4-byte payload the sum covers, so adding one to it leaves the stored
    // checksum wrong.
    badSum[81] = badSum[81] + 1;
    // This datagram is built by hand: its checksum field holds 0xFFFFFFFF, the value netChecksum
    // gives for a length of 1025, and offset 10 holds version 12, so only the length check can
    // refuse it.
    QByteArray oversize(QuarnNet::MaxDatagram, '\0');
    qToBigEndian(quint16(1025), reinterpret_cast<uchar *>(oversize.data()) + 8);
    qToBigEndian(0xFFFFFFFFu, reinterpret_cast<uchar *>(oversize.data()));
    oversize[10] = 12;

    QTest::newRow("empty") << QByteArray() << int(DatagramCheck::TooShort);
    QTest::newRow("79 bytes") << sealed(NetAck, 0, 80).left(79) << int(DatagramCheck::TooShort);
    QTest::newRow("ack") << sealed(NetAck, 0, 80) << int(DatagramCheck::Ok);
    // Bytes after the stated payload are accepted; only fewer than 80 plus length is Truncated, as
    // the 179- and 1103-byte rows show.
    QTest::newRow("longer datagram than length") << sealed(NetAck, 0, 90) << int(DatagramCheck::Ok);
    QTest::newRow("exactly the stated length") << sealed(NetData, 100, 180) << int(DatagramCheck::Ok);
    QTest::newRow("one byte longer than stated") << sealed(NetData, 100, 181) << int(DatagramCheck::Ok);
    QTest::newRow("one byte short of the stated length") << sealed(NetData, 100, 179) << int(DatagramCheck::Truncated);
    QTest::newRow("largest payload one byte short") << sealed(NetData, 1024, 1103) << int(DatagramCheck::Truncated);
    QTest::newRow("bad checksum") << badSum << int(DatagramCheck::BadChecksum);
    // Versions on either side of 12 are refused, here on a PONG that would otherwise pass.
    QTest::newRow("version 11") << sealed(NetPong, 72, 152, 11) << int(DatagramCheck::BadVersion);
    QTest::newRow("version 13") << sealed(NetAck, 0, 80, 13) << int(DatagramCheck::BadVersion);
    QTest::newRow("length 1025 with matching sum") << oversize << int(DatagramCheck::Oversize);
    QTest::newRow("payload cut off") << sealed(NetData, 100, 130) << int(DatagramCheck::Truncated);
    // Each type has its own payload minimum: a PING with 67 bytes and a PONG with 68 are too
    // short, while a PONG with 72 passes.
    QTest::newRow("ping payload too short") << sealed(NetPing, 67, 147) << int(DatagramCheck::ShortPayload);
    QTest::newRow("pong payload too short") << sealed(NetPong, 68, 148) << int(DatagramCheck::ShortPayload);
    QTest::newRow("pong") << sealed(NetPong, 72, 152) << int(DatagramCheck::Ok);
    QTest::newRow("data 1024") << sealed(NetData, 1024, 1104) << int(DatagramCheck::Ok);
}

void TestNetPacket::datagramChecks()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, result);
    NetPacketBuffer b;
    // Filling with 0x55 first means the bytes past the received size are neither zero nor the
    // datagram's own, so they cannot help a short datagram pass.
    std::memset(&b, 0x55, sizeof b);
    std::memcpy(b.bytes, datagram.constData(), size_t(datagram.size()));
    QCOMPARE(int(netCheckDatagram(&b, datagram.size())), result);
}

void TestNetPacket::hostNameBytesAfterNulIgnored()
{
    // Two packets of one station that differ only after the host's NUL are
    // the same station.
    NetPacketBuffer a;
    NetPacketBuffer b;
    std::memset(&a, 0, sizeof a);
    std::memset(&b, 0, sizeof b);
    for (NetPacketBuffer *p : {&a, &b}) {
        p->header.version = 12;
        p->header.type = NetAck;
        p->header.senderLocation = 0x11;
        std::strcpy(p->header.host, "hall-pc");
    }
    // The host field is 60 bytes: "hall-pc" and its NUL take offsets 0..7, and 52 'Z' bytes fill
    // 8..59.
    std::memset(b.header.host + 8, 'Z', 52); // garbage after the NUL, no NUL at the end
    netSealHeader(&a.header);
    netSealHeader(&b.header);
    QCOMPARE(netCheckDatagram(&a, 80), DatagramCheck::Ok);
    QCOMPARE(netCheckDatagram(&b, 80), DatagramCheck::Ok);
    const AppLocation ra = netSenderRecord(&a.header, 1);
    const AppLocation rb = netSenderRecord(&b.header, 1);
    // The two records count as one station, so the 'Z' bytes after the NUL play no part in the
    // comparison.
    QVERIFY(ra.sameStation(rb));

    // A name filling all 60 bytes is cut to 59 and a NUL.
    char full[60];
    std::memset(full, 'h', sizeof full);
    netNormalizeHost(full);
    QCOMPARE(full[59], '\0');
    QCOMPARE(int(std::strlen(full)), 59);
}

void TestNetPacket::pingPayloadLittleEndian()
{
    PingPayload p;
    netFillPing(&p, 0x01020304LL * 1000 + 567, "me");
    const uchar *bytes = reinterpret_cast<const uchar *>(&p);
    // 0x01020304 * 1000 + 567 ms splits into whole seconds 0x01020304 at bytes 0..3, lowest byte
    // first, and the 567 ms remainder (0x0237) at bytes 4..5, also lowest first.
    QCOMPARE(int(bytes[0]), 0x04);
    QCOMPARE(int(bytes[3]), 0x01);
    QCOMPARE(int(bytes[4]), 567 & 0xFF);
    QCOMPARE(int(bytes[5]), 567 >> 8);
    QCOMPARE(QByteArray(p.host), QByteArray("me"));
    // netPingTimeMs joins seconds and milliseconds back into the same millisecond value.
    QCOMPARE(netPingTimeMs(&p), 0x01020304LL * 1000 + 567);

    // A short name on the heap: nothing is read past its end (the sanitized
    // build reports such a read) and the rest of the field is zero.
    std::unique_ptr<char[]> shortName(new char[3]{'p', 'c', '\0'});
    // Filling with 0xAA first shows that netFillPing zeroes the host field past the name rather
    // than leaving the old bytes in place.
    std::memset(&p, 0xAA, sizeof p);
    netFillPing(&p, 0, shortName.get());
    QCOMPARE(QByteArray(p.host), QByteArray("pc"));
    QCOMPARE(QByteArray(p.host + 2, 58), QByteArray(58, '\0'));
    // A full field without NUL keeps 59 bytes.
    char field[QuarnNet::HostSize];
    std::memset(field, 'h', sizeof field);
    // The source is HostSize (60) bytes of 'h' with no NUL; the copy keeps 59 of them and ends in
    // a NUL.
    netFillPing(&p, 0, field);
    QCOMPARE(QByteArray(p.host), QByteArray(59, 'h'));
}

void TestNetPacket::statisticWireAndTexts()
{
    NetStatistic s;
    s.key = 0x4100;
    s.txDelaySum = 0x01020304;
    s.txCount = 3;
    s.resendCount = 2;
    s.dropCount = 1;
    s.rxCount = 0;
    s.aliveCount = 0;
    uchar wire[32];
    // toWire writes big-endian: key 0x4100 goes to bytes 2..3, txDelaySum to 4..7, and the low
    // byte of txCount to 17.
    s.toWire(wire);
    QCOMPARE(int(wire[2]), 0x41);
    QCOMPARE(int(wire[4]), 0x01);
    QCOMPARE(int(wire[7]), 0x04);
    QCOMPARE(int(wire[17]), 3);
    const NetStatisticList list = netDecodeStatistics(wire, 40); // 40 bytes: one record
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().key, 0x4100u);
    QCOMPARE(list.first().txDelaySum, 0x01020304u);
    QCOMPARE(list.first().dropCount, quint16(1));

    // The transmit text shows sent/resent/dropped, with the resend count in bold and the drop
    // count in red. With nothing received, the receive text shows -/- and a red 0, and rxTimeText
    // stays empty.
    QCOMPARE(QString::fromLatin1(s.txCountText()), QStringLiteral("3/<b>2</b>/<font color=\"red\"><b>1</b></font>"));
    QCOMPARE(QString::fromLatin1(s.rxCountText()),
             QStringLiteral("-/-&nbsp;&nbsp;<font color=\"red\"><b>0</b></font>"));
    QCOMPARE(QString::fromLatin1(s.rxTimeText()), QString());
    NetStatistic alive;
    // A record left at its defaults reads as a red DEAD.
    QCOMPARE(QString::fromLatin1(alive.txTimeText()), QStringLiteral("<font color=\"red\"><b>DEAD</b></font>"));
}

void TestNetPacket::statisticTimeColours_data()
{
    QTest::addColumn<uint>("average");
    QTest::addColumn<uint>("maximum");
    QTest::addColumn<QString>("text");
    // The average is txDelaySum / txCount ms, shown in seconds with three decimals: 500 / 2 = 250
    // stays black and 502 / 2 = 251 turns red. A maximum of 1501 ms turns red, while 500 does not.
    QTest::newRow("black") << 250u << 500u << "0.250/0.500";
    QTest::newRow("average red") << 251u << 500u << "<font color=\"red\"><b>0.251</b></font>/0.500";
    QTest::newRow("maximum red") << 12u << 1501u << "0.012/<font color=\"red\"><b>1.501</b></font>";
}

void TestNetPacket::statisticTimeColours()
{
    QFETCH(uint, average);
    QFETCH(uint, maximum);
    QFETCH(QString, text);
    NetStatistic s;
    s.key = 0x1100;
    s.txCount = 2;
    // The sum is twice the average over a count of 2, so the division gives back exactly the
    // average.
    s.txDelaySum = 2 * average;
    s.txDelayMax = quint16(maximum);
    QCOMPARE(QString::fromLatin1(s.txTimeText()), text);
}

void TestNetPacket::statisticTypeNames_data()
{
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("name");
    // Key 0 is the station's own record, and 0x2103 names kind, number 3 and area 1 in that order.
    // A judge key without a number (0x2100) has no name and gives a null pointer.
    QTest::newRow("self") << 0u << "Alive";
    QTest::newRow("judge 3 area 1") << 0x2103u << "Jury_3_1";
    QTest::newRow("chief area 2") << 0x1200u << "Chief_2";
    QTest::newRow("office") << 0x3000u << "Buero";
    QTest::newRow("all judges") << 0x2100u << QString();
}

void TestNetPacket::statisticTypeNames()
{
    QFETCH(uint, key);
    QFETCH(QString, name);
    const char *t = QuarnNetStatistic::typeName(key);
    if (name.isNull())
        QVERIFY(t == nullptr);
    else
        QCOMPARE(QString::fromLatin1(t), name);
}

void TestNetPacket::statisticsSaturate()
{
    QuarnNetStatistic stats(3600000);
    const uint key = 0x4100;
    // A delivery of 70 s is the largest delay, not 70000 - 65536 ms.
    stats.countTxDelay(key, 70000);
    QCOMPARE(int(stats.record(key).txDelayMax), 0xFFFF);
    QCOMPARE(stats.record(key).txDelaySum, 70000u);
    // A first receive time at the 32-bit top followed by 5 must leave the sum at 0xFFFFFFFF
    // instead of wrapping to 4.
    stats.countRx(key, 0xFFFFFFFFu);
    stats.countRx(key, 5);
    QCOMPARE(stats.record(key).rxTimeSum, 0xFFFFFFFFu);
    QCOMPARE(int(stats.record(key).rxTimeMax), 0xFFFF);
    // A busy minute stops at the largest count instead of reading as quiet.
    for (int i = 0; i < 0x10005; ++i) {
        stats.countTx(key);
        stats.countPongSent();
    }
    QCOMPARE(int(stats.record(key).txCount), 0xFFFF);
    QCOMPARE(int(stats.record(0).txCount), 0xFFFF);
    // rxCount holds only the two countRx calls above.
    QCOMPARE(int(stats.record(key).rxCount), 2);
}

void TestNetPacket::logText_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("plain") << QByteArray("hall-pc") << QByteArray("hall-pc");
    // A newline in a host name must not begin a new log line, so it is written as the four
    // characters \x0A.
    QTest::newRow("forged line") << QByteArray("pc\n12:00:00:000 Warning fake")
                                 << QByteArray("pc\\x0A12:00:00:000 Warning fake");
    QTest::newRow("controls") << QByteArray("a\rb\tc\x7f") << QByteArray("a\\x0Db\\x09c\\x7F");
    // A backslash is itself escaped as \x5C, so a name already containing "\x0A" cannot pass for
    // an escape.
    QTest::newRow("backslash") << QByteArray("a\\x0A") << QByteArray("a\\x5Cx0A");
    // Bytes from 0x80 upward are left untouched, so UTF-8 names stay readable, while 0x7F is
    // escaped like the control bytes.
    QTest::newRow("utf-8 kept") << QByteArray("M\xc3\xbcller") << QByteArray("M\xc3\xbcller");
}

void TestNetPacket::logText()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, logged);
    char field[QuarnNet::HostSize] = {};
    std::memcpy(field, host.constData(), size_t(host.size()));
    QCOMPARE(netLogText(field), logged);
    // A field without NUL is read to its end and no further.
    std::memset(field, 'x', sizeof field);
    // A field of 60 'x' bytes with no NUL gives exactly 60 bytes, so the read stops at the end of
    // the field.
    QCOMPARE(netLogText(field), QByteArray(60, 'x'));
}

QTEST_GUILESS_MAIN(TestNetPacket)
#include "tst_netpacket.moc"
