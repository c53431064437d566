// The message protocol: every encoder's bytes against a payload written by
// hand from the message layouts, every decoder on those bytes and on short,
// long and unterminated bodies, the dispatch by group and sub-type, the
// addressees, and a few messages end to end between two transports. Runs in
// a network namespace holding only loopback (tests/isolate.sh).

#include "LumoDebug.h"
#include "ManualClock.h"
#include "ProtocolTestSupport.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

using Sender = std::function<int(QuarnProtocol &)>;
// Registers the std::function alias as a metatype so it can be a QTest data column and be read
// back with QFETCH in simpleMessages.
Q_DECLARE_METATYPE(Sender)
Q_DECLARE_METATYPE(const QuarnAddress *)

namespace {
// Records the name of every signal the object emits, in order.
class EmitRecorder : public QObject {
    Q_OBJECT
public:
    // Connects every signal the source's class declares beyond QObject's own to hit(). Starting
    // the index at QObject's method count leaves out destroyed() and objectNameChanged(), so only
    // protocol signals are recorded. The recorder has no parent and lives on the stack, so its
    // connections end with the test function that made it.
    explicit EmitRecorder(QObject *source)
    {
        const QMetaObject *mo = source->metaObject();
        // The connect overload that takes a QMetaMethod needs the receiving slot as a QMetaMethod
        // too, so hit() is looked up in the recorder's own meta-object.
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i)
            if (mo->method(i).methodType() == QMetaMethod::Signal)
                connect(source, mo->method(i), this, hit);
    }
    // Signal names without parameter lists, e.g. "stopClockReceived", in emission order; an empty
    // list means the delivered bytes raised no signal at all.
    QStringList names;
public slots:
    // senderSignalIndex() is an index into the sender's meta-object, so the name is resolved there
    // and not in the recorder's.
    void hit() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// Sender address handed to every directly delivered payload; decoders that pass an address on are
// checked against it. allJudgeNames prints it as kind 1, area 2.
const QuarnAddress kFrom(Chief, 2, 0);

// Feeds a whole payload, 4-byte frame included, straight into the protocol's receive path without
// any socket, so decoders can be driven with bytes built by hand.
void deliver(QuarnProtocol &p, const QByteArray &payload, const QuarnAddress &from = kFrom)
{
    p.dataReceived(payload.constData(), payload.size(), from);
}

// Returns a new heap entry for lists marked ownsElements. Category 57 is set on every entry, but
// resultListReceived shows category arriving as 0, so it is not part of the wire entry.
StartErgebnisList_t *resultEntry(int startnummer, int place, int result, bool ooc = false)
{
    StartErgebnisList_t *e = new StartErgebnisList_t();
    e->Startnummer = startnummer;
    e->place = place;
    e->result = result;
    e->OOC = ooc ? 1 : 0;
    e->category = 57;
    return e;
}

// Zeroing the whole struct first makes padding and unset marks zero, which compareTravelling's
// memcmp over Uebung and Taktisch relies on and which the untouched bytes of putSampleWertung
// mirror.
Wertung_t sampleWertung()
{
    Wertung_t w;
    std::memset(&w, 0, sizeof w);
    // ID, WbID, WettID, timeStamp, Gericht, Ansager and total get nonzero values so that the
    // receiving side can show they arrive as zero.
    w.ID = 77; // the fields from here to the names do not travel
    w.WbID = 12;
    w.WettID = 3;
    w.timeStamp = 1700000000;
    w.Gericht = 2;
    std::strcpy(w.Ansager, "Ansager");
    w.Startnummer = 215;
    w.State = 3;
    w.AbzugSchw = 150;
    w.AbzugAusf = 230;
    // Each mark is five single bytes; exercise n (1 to 30) is Uebung[n-1], so exerciseMark's index
    // 5 reads Uebung[4] = 01 00 02 00 07 and index 30 reads Uebung[29].
    w.Uebung[0] = {1, 2, 0, 0, 9};
    w.Uebung[4] = {1, 0, 2, 0, 7};
    w.Uebung[29] = {0, 0, 0, 1, 3};
    w.Anfang = {2, 0, 0, 0, 0};
    w.Ende = {0, 1, 0, 0, 0};
    // Taktisch entries are {points, exercise, count}: this one names exercise 2 with count 0,
    // entry 1 names exercise 5 with 120 points and count 2, and entry 8 names exercise 30 with -40
    // points and count 1.
    w.Taktisch[0] = {80, 2, 0, {0, 0}}; // count 0
    w.Taktisch[1] = {120, 5, 2, {0, 0}};
    w.Taktisch[8] = {-40, 30, 1, {0, 0}};
    w.total = 300;
    return w;
}

// The 244 bytes of sampleWertung() on the wire, at body offset `at`.
void putSampleWertung(Vec &v, int at)
{
    // Wire layout: AbzugSchw be32 at 0, AbzugAusf be32 at 4, Startnummer be16 at 8, State at 10;
    // nine 8-byte Taktisch entries from 12 (points be32, exercise, count), so entry 1 is at 20 and
    // entry 8 at 76; thirty 5-byte marks from 84 (Uebung[4] at 104, Uebung[29] at 229); Anfang at
    // 234 and Ende at 239, ending at 244.
    v.be32(at + 0, 150).be32(at + 4, 230).be16(at + 8, 215).u8(at + 10, 3);
    // The explicit zero count at 17 mirrors Taktisch[0]'s count of 0; Vec's body is zero-filled
    // already.
    v.be32(at + 12, 80).u8(at + 16, 2).u8(at + 17, 0);
    v.be32(at + 20, 120).u8(at + 24, 5).u8(at + 25, 2);
    v.be32(at + 76, -40).u8(at + 80, 30).u8(at + 81, 1);
    v.u8(at + 84, 1).u8(at + 85, 2).u8(at + 88, 9);
    v.u8(at + 104, 1).u8(at + 106, 2).u8(at + 108, 7);
    v.u8(at + 229 + 3, 1).u8(at + 229 + 4, 3);
    v.u8(at + 234, 2);
    v.u8(at + 239 + 1, 1);
}

// Compares only the fields that travel. Gericht is left to the callers because
// wholeJudgementReceived numbers it by position while fullJudgement expects 0.
void compareTravelling(const Wertung_t &got, const Wertung_t &sent)
{
    QCOMPARE(got.Startnummer, sent.Startnummer);
    QCOMPARE(got.State, sent.State);
    QCOMPARE(got.AbzugSchw, sent.AbzugSchw);
    QCOMPARE(got.AbzugAusf, sent.AbzugAusf);
    QVERIFY(std::memcmp(got.Uebung, sent.Uebung, sizeof got.Uebung) == 0);
    QVERIFY(std::memcmp(&got.Anfang, &sent.Anfang, 5) == 0);
    QVERIFY(std::memcmp(&got.Ende, &sent.Ende, 5) == 0);
    QVERIFY(std::memcmp(got.Taktisch, sent.Taktisch, sizeof got.Taktisch) == 0);
    // What does not travel arrives as zero.
    QCOMPARE(got.ID, 0);
    QCOMPARE(got.WbID, 0);
    QCOMPARE(got.WettID, 0);
    QCOMPARE(got.timeStamp, 0);
    QCOMPARE(got.Ansager[0], '\0');
    QCOMPARE(int(got.total), 0);
}
} // namespace

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameTooShort();
    void unknownGroupOrSub_data();
    void unknownGroupOrSub();

    void simpleMessages_data();
    void simpleMessages();
    void wrongSizeClockIgnored_data();
    void wrongSizeClockIgnored();
    void refusedAddressee();
    void twoMessagesEachOwnContent();

    void runningScore();
    void requestedStarter();
    void starterLongBodies_data();
    void starterLongBodies();
    void resultListSplit();
    void resultListReceived_data();
    void resultListReceived();
    void starterRequest();
    void factors_data();
    void factors();
    void factorListCut();
    void recordText();
    void siegerehrung();
    void qualiList();
    void competition();
    void judgeNames();
    void allJudgeNames();
    void exerciseMark_data();
    void exerciseMark();
    void fullJudgement();
    void starterResponse();
    void wholeJudgementReceived_data();
    void wholeJudgementReceived();
    void textMessage();
    void textMessageBounds();
    void textMessageCutBySender_data();
    void textMessageCutBySender();

    void trainingTimes();
    void trainingTimesReceived_data();
    void trainingTimesReceived();
    void birthdays_data();
    void birthdays();

    void endToEndRunningScore();
    void endToEndClockStartDelay_data();
    void endToEndClockStartDelay();
    void endToEndTrainingTimesDelay();
    void controlBytesFromTheNetworkInTheLog_data();
    void controlBytesFromTheNetworkInTheLog();

private:
    // Sends with the station and compares payload and addressee.
    QByteArray sendAndCompare(const Sender &send, const QByteArray &expected, quint8 toLocation = 0x11,
                              quint8 toNumber = 0);
    // Recreated by init() for every test function, so queue, sequence numbers and recorded
    // datagrams never carry over from one test to the next.
    std::unique_ptr<SendingStation> m_station;
    // Set as the protocol's clock in init(), so send times are chosen by the test: textMessage
    // builds its expected header from nowMs() and trainingTimes advances the clock to a chosen
    // second.
    ManualClock m_clock;
};

// QSignalSpy stores arguments as QVariants, so the address types are registered under the names
// used in the signal signatures before any spy on such a signal is made.
void TestProtocol::initTestCase()
{
    qRegisterMetaType<QuarnAddress>("QuarnAddress");
    qRegisterMetaType<const QuarnAddress *>("const QuarnAddress*");
}

// probe.isBound() must hold before anything is sent, because sent() and sentData() read the
// datagrams the probe socket receives.
void TestProtocol::init()
{
    m_station.reset(new SendingStation());
    m_station->protocol.setClock(&m_clock);
    QVERIFY(m_station->probe.isBound());
}

void TestProtocol::cleanup() { m_station.reset(); }

// The Sender returns the sequence number of the queued datagram; 0 or less means nothing was
// queued, as with the -1 of a refused send. The payload is returned even when it differs, and
// callers stop on QTest::currentTestFailed(). The default addressee 0x11 is kind 1 in the high
// nibble and area 1 in the low one, the Chief of the own area.
QByteArray TestProtocol::sendAndCompare(const Sender &send, const QByteArray &expected, quint8 toLocation,
                                        quint8 toNumber)
{
    const int sequence = send(m_station->protocol);
    if (sequence <= 0) {
        QTest::qFail("nothing was queued", __FILE__, __LINE__);
        return QByteArray();
    }
    ProbeDatagram d;
    // The datagram is looked up by this sequence number, so earlier datagrams of the same station
    // do not match.
    if (!m_station->sent(sequence, &d)) {
        QTest::qFail("the datagram never arrived", __FILE__, __LINE__);
        return QByteArray();
    }
    // Both hex dumps are printed before failing so that a layout difference can be found byte by
    // byte.
    if (d.payload != expected) {
        qWarning("sent     %s", d.payload.toHex(' ').constData());
        qWarning("expected %s", expected.toHex(' ').constData());
        QTest::qFail("payload differs", __FILE__, __LINE__);
    }
    // Checked even after a payload mismatch: qFail records the failure but does not leave the
    // function.
    if (d.header.receiverLocation != toLocation || d.header.receiverNumber != toNumber) {
        qWarning("addressee %02x/%d, expected %02x/%d", d.header.receiverLocation, d.header.receiverNumber, toLocation,
                 toNumber);
        QTest::qFail("wrong addressee", __FILE__, __LINE__);
    }
    return d.payload;
}

// --- frame and dispatch -------------------------------------------------------

void TestProtocol::frameTooShort()
{
    EmitRecorder rec(&m_station->protocol);
    // A 3-byte payload is shorter than the 4-byte frame and is dropped with this debug line; QTest
    // fails a test whose ignored message never appears, so the line is asserted.
    QTest::ignoreMessage(QtDebugMsg, "QuarnProtocol: msg to short (3 < 1024)");
    deliver(m_station->protocol, QByteArray("\x01\x02\x00", 3));
    QVERIFY(rec.names.isEmpty());
    // The frame alone is a whole message for those without a body.
    deliver(m_station->protocol, QByteArray("\x01\x02\x00\x00", 4));
    deliver(m_station->protocol, QByteArray("\x01\x03\x00\x00", 4));
    deliver(m_station->protocol, QByteArray("\x04\x0a\x00\x00", 4));
    // One name per delivered frame, in delivery order: 1/2, 1/3 and 4/10 need no body beyond the
    // frame.
    QCOMPARE(rec.names, QStringList({"stopClockReceived", "resetClockReceived", "StatusRequestReceived"}));
}

void TestProtocol::unknownGroupOrSub_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("log");
    // Group byte first, sub-type second. Groups 0, 6 and 255 lie outside 1 to 5 and are logged by
    // the dispatcher; the other rows are logged by their group's handler with the sub-type it does
    // not know.
    QTest::newRow("group 0") << QByteArray("\x00\x01\x00\x00", 4) << "unknown message ID=0";
    // A body byte does not change the verdict on an unknown group.
    QTest::newRow("group 6") << QByteArray("\x06\x01\x00\x00\x05", 5) << "unknown message ID=6";
    QTest::newRow("clock 5") << QByteArray("\x01\x05\x00\x00", 4) << "QuarnProtocol::handleClockMsg unknown sub=5";
    QTest::newRow("anzeige 13") << QByteArray("\x02\x0d\x00\x00", 4)
                                << "QuarnProtocol::handleAnzeigeMsg unknown sub=13";
    QTest::newRow("obmann 0") << QByteArray("\x03\x00\x00\x00", 4) << "QuarnProtocol::handleObmannMsg unknown sub=0";
    QTest::newRow("gericht 11") << QByteArray("\x04\x0b\x00\x00", 4)
                                << "QuarnProtocol::handleGerichtMsg unknown sub=11";
    QTest::newRow("buero 4") << QByteArray("\x05\x04\x00\x00", 4) << "QuarnProtocol::handleBueroMsg unknown sub=4";
    QTest::newRow("group 255") << QByteArray("\xff\xff\x00\x00", 4) << "unknown message ID=255";
}

void TestProtocol::unknownGroupOrSub()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, log);
    EmitRecorder rec(&m_station->protocol);
    // Every message is logged with its group and sub-type first.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::asprintf("QuarnProtocol::dataReceived type: %d/%d",
                                                                  uchar(payload[0]), uchar(payload[1]))));
    // Both expected lines must appear, or QTest reports the missing message.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    deliver(m_station->protocol, payload);
    // No signal of any kind for an unknown group or sub-type.
    QVERIFY(rec.names.isEmpty());
}

// --- messages of a frame and at most one value ----------------------------------

void TestProtocol::simpleMessages_data()
{
    // Each row pairs an encoder call with its exact payload, and names the signal the decoder must
    // raise for those bytes together with its first argument.
    QTest::addColumn<Sender>("send");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("value");

    // An invalid QVariant means the signal carries no value to compare, only an address or
    // nothing.
    auto row = [](const char *name, Sender s, const QByteArray &bytes, const char *signal, QVariant v = QVariant()) {
        QTest::newRow(name) << s << bytes << QByteArray(signal) << v;
    };
    // 90 goes out big-endian in a 2-byte body.
    row(
        "1/1 clock start", [](QuarnProtocol &p) { return p.sendStartClock(90); }, Vec(1, 1, 2).be16(0, 90),
        "startClockReceived(int,QuarnAddress)", 90);
    // Everything above 16 bits is lost: 65566 - 65536 = 30 is sent and received.
    row(
        "1/1 clock start low 16 bits", [](QuarnProtocol &p) { return p.sendStartClock(65536 + 30); },
        Vec(1, 1, 2).be16(0, 30), "startClockReceived(int,QuarnAddress)", 30);
    row(
        "1/2 clock stop", [](QuarnProtocol &p) { return p.sendStopClock(); }, Vec(1, 2, 0),
        "stopClockReceived(QuarnAddress)");
    row(
        "1/3 clock reset", [](QuarnProtocol &p) { return p.sendResetClock(); }, Vec(1, 3, 0),
        "resetClockReceived(QuarnAddress)");
    row(
        "1/4 count-down", [](QuarnProtocol &p) { return p.sendCountDown(true); }, Vec(1, 4, 1).u8(0, 1),
        "countDownReceived(bool,QuarnAddress)", true);
    row(
        "2/3 traffic light", [](QuarnProtocol &p) { return p.sendAmpel(true); }, Vec(2, 3, 1).u8(0, 1),
        "AmpelReceived(bool,QuarnAddress)", true);
    // false leaves the body byte at zero, which Vec's zero-filled body already holds.
    row(
        "2/3 traffic light off", [](QuarnProtocol &p) { return p.sendAmpel(false); }, Vec(2, 3, 1),
        "AmpelReceived(bool,QuarnAddress)", false);
    row(
        "2/4 place", [](QuarnProtocol &p) { return p.sendPlatz(254); }, Vec(2, 4, 1).u8(0, 254),
        "PlatzReceived(int,QuarnAddress)", 254);
    row(
        "2/8 pause", [](QuarnProtocol &p) { return p.sendPause(true); }, Vec(2, 8, 1).u8(0, 1),
        "PauseReceived(bool,QuarnAddress)", true);
    // -2 is sent as FF FE and comes back as short -2, so the decoder reads this field signed.
    row(
        "3/1 judgement request", [](QuarnProtocol &p) { return p.sendRequestWertung(short(-2)); },
        Vec(3, 1, 2).be16(0, 0xFFFE), "RequestWertungReceived(short,QuarnAddress)", QVariant::fromValue(short(-2)));
    // This signal passes a pointer to the address, checked through the lambda in simpleMessages.
    row(
        "3/2 competition request", [](QuarnProtocol &p) { return p.sendWettkampfRequest(); }, Vec(3, 2, 0),
        "RequestWettkampfReceived(const QuarnAddress*)");
    row(
        "3/3 result list request", [](QuarnProtocol &p) { return p.sendErgebnisListRequest(); }, Vec(3, 3, 0),
        "RequestErgebnisListReceived(QuarnAddress)");
    row(
        "3/5 ready", [](QuarnProtocol &p) { return p.sendReady(); }, Vec(3, 5, 0), "ReadyReceived(QuarnAddress)");
    // 40000 does not fit a signed 16-bit value yet arrives as 40000, so this field is read
    // unsigned.
    row(
        "4/4 current exercise", [](QuarnProtocol &p) { return p.sendCurrentUebung(40000); },
        Vec(4, 4, 2).be16(0, 40000), "CurrentUebungReceived(int,QuarnAddress)", 40000);
    // These two signals carry neither a value nor an address.
    row(
        "4/5 release sheet", [](QuarnProtocol &p) { return p.sendWbFreigeben(); }, Vec(4, 5, 0),
        "WbFreigebenReceived()");
    row(
        "4/6 close sheet", [](QuarnProtocol &p) { return p.sendWbAbschliessen(); }, Vec(4, 6, 0),
        "WbAbschliessenReceived()");
    row(
        "4/10 status request", [](QuarnProtocol &p) { return p.sendStatusRequest(); }, Vec(4, 10, 0),
        "StatusRequestReceived(QuarnAddress)");
}

// The encoder's bytes and addressee are compared first; then the same bytes are fed back to check
// that exactly one signal, the expected one, is raised with the expected arguments.
void TestProtocol::simpleMessages()
{
    QFETCH(Sender, send);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, value);

    const QByteArray payload = sendAndCompare(send, expected);
    // Decoding bytes already found wrong would only pile up further failures.
    if (QTest::currentTestFailed())
        return;

    QuarnProtocol &p = m_station->protocol;
    EmitRecorder rec(&p);
    // The "2" prefix is what the SIGNAL() macro puts before a signature, and QSignalSpy's string
    // constructor expects it; isValid() is false for a signature the protocol does not declare.
    QSignalSpy spy(&p, QByteArray("2" + signal).constData());
    QVERIFY(spy.isValid());
    const QuarnAddress *pointer = nullptr;
    // The spy would record only the pointer value, so the pointer is captured here and its target
    // compared after delivery.
    connect(&p, &QuarnProtocol::RequestWettkampfReceived, this, [&](const QuarnAddress *a) { pointer = a; });
    deliver(p, payload);
    // Exactly one signal overall, not merely one of the expected kind.
    QCOMPARE(rec.names.size(), 1);
    QCOMPARE(spy.size(), 1);
    const QList<QVariant> args = spy.first();
    if (value.isValid())
        QCOMPARE(args.first(), value);
    // Signatures ending in "QuarnAddress)" carry the sender's address as their last argument.
    if (signal.contains("QuarnAddress)"))
        QCOMPARE(qvariant_cast<QuarnAddress>(args.last()), kFrom);
    if (signal.contains("QuarnAddress*"))
        QVERIFY(pointer && *pointer == kFrom);
}

void TestProtocol::wrongSizeClockIgnored_data()
{
    QTest::addColumn<QByteArray>("payload");
    // Clock start needs a body of exactly 2 bytes and count-down exactly 1: 5 and 7 bytes leave
    // bodies of 1 and 3, 4 and 6 leave 0 and 2.
    QTest::newRow("clock start of 5 bytes") << QByteArray("\x01\x01\x00\x00\x5a", 5);
    QTest::newRow("clock start of 7 bytes") << QByteArray("\x01\x01\x00\x00\x00\x5a\x00", 7);
    QTest::newRow("count-down of 4 bytes") << QByteArray("\x01\x04\x00\x00", 4);
    QTest::newRow("count-down of 6 bytes") << QByteArray("\x01\x04\x00\x00\x01\x00", 6);
}

void TestProtocol::wrongSizeClockIgnored()
{
    QFETCH(QByteArray, payload);
    EmitRecorder rec(&m_station->protocol);
    deliver(m_station->protocol, payload);
    // A clock message of the wrong size raises nothing.
    QVERIFY(rec.names.isEmpty());
}

void TestProtocol::refusedAddressee()
{
    QuarnProtocol &p = m_station->protocol;
    // An area above 15 would turn kind 4 into kind 5 in the location byte.
    const QuarnAddress area16(Anzeige, 16, 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not fit the wire"));
    // A refused send returns -1 instead of a sequence number and logs a warning.
    QCOMPARE(p.sendAmpel(true, &area16), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sendRecord: no riding area 16"));
    // The area is taken from the starter number by hundreds, as recordText shows with 215 going to
    // area 2; 1650 gives area 16, which is refused.
    QCOMPARE(p.sendRecord(1650, QStringLiteral("x")), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sendRecord: no riding area"));
    // A negative starter number yields no area either.
    QCOMPARE(p.sendRecord(-5, QStringLiteral("x")), -1);
    // A given address wins over the default; the form without one goes to
    // the Chief of the own area (area 1 here).
    const QuarnAddress display(Anzeige, 15, 3);
    // 0x4F is kind 4 in the high nibble and area 15 in the low one; the number 3 travels in its
    // own header byte.
    sendAndCompare([&](QuarnProtocol &q) { return q.sendAmpel(true, &display); }, Vec(2, 3, 1).u8(0, 1), 0x4F, 3);
    // The refused calls left nothing behind in the queue.
    QCOMPARE(m_station->io.queueLength(), 0);
    QVERIFY(m_station->settle());
    // The probe has seen a single data datagram from the station, so none of the refused messages
    // reached the wire.
    QCOMPARE(m_station->probe.from(NetData, m_station->address).size(), 1);
}

void TestProtocol::twoMessagesEachOwnContent()
{
    QuarnProtocol &p = m_station->protocol;
    NetStarter a;
    std::memset(&a, 0, sizeof a);
    a.Startnummer = 101;
    a.Punkte = 1000;
    // 32 characters and no NUL: the encoder sends 31 of them and a terminator, ending in "langem
    // Name".
    std::memcpy(a.Name, "Erste Starterin mit langem Namen", 32); // no NUL
    NetStarter b = a;
    b.Startnummer = 102;
    b.Punkte = 2000;
    std::strcpy(b.Name, "Zweite");
    // Both are encoded back to back before either is looked up, so the second payload shows
    // whether anything of the first stays behind in the encoder.
    const int first = p.sendAnzeigeWertung(a);
    const int second = p.sendAnzeigeWertung(b);
    ProbeDatagram d1, d2;
    QVERIFY(m_station->sent(first, &d1));
    QVERIFY(m_station->sent(second, &d2));
    QCOMPARE(d1.payload,
             QByteArray(Vec(2, 2, 44).be16(0, 101).be32(4, 1000).text(12, "Erste Starterin mit langem Name")));
    // The shorter name leaves nothing of the first behind.
    QCOMPARE(d2.payload, QByteArray(Vec(2, 2, 44).be16(0, 102).be32(4, 2000).text(12, "Zweite")));
}

// --- records -------------------------------------------------------------------

void TestProtocol::runningScore()
{
    NetStarter s;
    // With every byte at 0x5A, any byte copied from the struct instead of encoded field by field
    // would show up in the payload.
    std::memset(&s, 0x5A, sizeof s); // stale bytes after the name must not travel
    s.Startnummer = 215;
    s.State = 3;
    s.progress = 5;
    s.Punkte = 1234;
    s.Punkte2 = -50;
    std::strcpy(s.Name, "Anna Beispiel");
    // Body of 44: Startnummer be16 at 0, State at 2, progress at 3, Punkte be32 at 4, Punkte2 be32
    // at 8 and a 32-byte name at 12 whose bytes after the text stay zero.
    const QByteArray payload = sendAndCompare(
        [&](QuarnProtocol &p) { return p.sendAnzeigeWertung(s); },
        Vec(2, 2, 44).be16(0, 215).u8(2, 3).u8(3, 5).be32(4, 1234).be32(8, -50).text(12, "Anna Beispiel"));
    QVERIFY(!QTest::currentTestFailed());

    NetStarter got;
    std::memset(&got, 0, sizeof got);
    int calls = 0;
    QuarnAddress from;
    connect(&m_station->protocol, &QuarnProtocol::AnzeigeWertungReceived, this,
            [&](const NetStarter *r, const QuarnAddress &a) {
                // The signal passes only a pointer, so the record is copied inside the slot.
                got = *r;
                from = a;
                ++calls;
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(calls, 1);
    QCOMPARE(from, kFrom);
    QCOMPARE(int(got.Startnummer), 215);
    QCOMPARE(int(got.State), 3);
    QCOMPARE(int(got.progress), 5);
    QCOMPARE(got.Punkte, 1234);
    QCOMPARE(got.Punkte2, -50);
    QCOMPARE(QByteArray(got.Name), QByteArray("Anna Beispiel"));

    // A name that fills its field reaches the receiver terminated; a body
    // cut short reads as zero beyond its end.
    QByteArray full = Vec(2, 2, 44).be16(0, 7).be32(4, 99).text(12, QByteArray(32, 'x'));
    // 32 'x' fill the name field without a NUL; the receiver keeps 31 and terminates the string.
    deliver(m_station->protocol, full);
    QCOMPARE(QByteArray(got.Name), QByteArray(31, 'x'));
    // left(10) leaves 6 body bytes: start number 7, State, progress and the first two bytes of
    // Punkte, which are zero; the 99 sits in body byte 7, beyond the cut, so Punkte reads 0.
    deliver(m_station->protocol, full.left(10));
    QCOMPARE(int(got.Startnummer), 7);
    QCOMPARE(got.Punkte, 0);
    QCOMPARE(got.Name[0], '\0');
    // Every delivery raised the signal, the short one included, and got was overwritten each time.
    QCOMPARE(calls, 3);
}

void TestProtocol::requestedStarter()
{
    StartErgebnisList_t e;
    std::memset(&e, 0, sizeof e);
    e.Startnummer = 104;
    e.aufgestellt = 8750;
    e.category = 57;
    e.place = 3;
    // memcpy takes the first 32 bytes, "Forty bytes of a very long sheet", with no NUL; the
    // encoder sends 31 of them, ending in "shee".
    std::memcpy(e.WbName, "Forty bytes of a very long sheet name", 32); // no NUL in the field
    std::strcpy(e.Verein, "RV Musterstadt");
    std::strcpy(e.Verband, "BDR");
    // A 4-byte field with no NUL: "GER" and a terminator travel.
    std::memcpy(e.Nation, "GERX", 4);
    // Body of 176: Startnummer be16 at 0, aufgestellt be32 at 4, WbName at 12, Verein at 44, the
    // category text given as argument at 76, category be32 at 136, Verband at 140 and Nation at
    // 172; place is not sent.
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendRequestedStarter(&e, "1er Kunstradsport Frauen"); },
                       Vec(2, 7, 176)
                           .be16(0, 104)
                           .be32(4, 8750)
                           .text(12, "Forty bytes of a very long shee")
                           .text(44, "RV Musterstadt")
                           .text(76, "1er Kunstradsport Frauen")
                           .be32(136, 57)
                           .text(140, "BDR")
                           .text(172, "GER"));
    QVERIFY(!QTest::currentTestFailed());
    // A null entry is refused with -1.
    QCOMPARE(m_station->protocol.sendRequestedStarter(nullptr, "x"), -1);

    NetStarterLong got;
    QStringList which;
    connect(&m_station->protocol, &QuarnProtocol::RequestedStarterReceived, this,
            [&](const NetStarterLong *r, const QuarnAddress &) {
                got = *r;
                which << "requested";
            });
    connect(&m_station->protocol, &QuarnProtocol::NextStarterReceived, this,
            [&](const NetStarterLong *r, const QuarnAddress &) {
                got = *r;
                which << "next";
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(which, QStringList{"requested"});
    QCOMPARE(int(got.Startnummer), 104);
    QCOMPARE(int(got.aufgestellt), 8750);
    QCOMPARE(int(got.category), 57);
    QCOMPARE(QByteArray(got.WbName), QByteArray("Forty bytes of a very long shee"));
    QCOMPARE(QByteArray(got.Kategorie), QByteArray("1er Kunstradsport Frauen"));
    QCOMPARE(QByteArray(got.Nation), QByteArray("GER"));
    // The same body as sub-type 1 is a next starter.
    QByteArray next = payload;
    // Only the sub-type byte changes; sub-type 1 is routed to NextStarterReceived instead.
    next[1] = 1;
    deliver(m_station->protocol, next);
    QCOMPARE(which, QStringList({"requested", "next"}));
}

void TestProtocol::starterLongBodies_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QByteArray>("kategorie");
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("verband");
    QTest::addColumn<QByteArray>("nation");
    // Sizes count the whole datagram, frame included. 180 is the frame and the 176-byte body; 144
    // ends after category (body 140), 80 after the club (body 76), 171 inside Verband so "BDR" and
    // its NUL are whole but Nation is missing, and 178 holds two bytes of Nation.
    QTest::newRow("whole, 180") << 180 << false << QByteArray("Kategorie") << 57 << QByteArray("BDR")
                                << QByteArray("GER");
    QTest::newRow("older, 144") << 144 << true << QByteArray("Kategorie") << 57 << QByteArray() << QByteArray();
    QTest::newRow("older, 80") << 80 << true << QByteArray() << 0 << QByteArray() << QByteArray();
    QTest::newRow("older, 171") << 171 << true << QByteArray("Kategorie") << 57 << QByteArray("BDR") << QByteArray();
    QTest::newRow("between, 178") << 178 << false << QByteArray("Kategorie") << 57 << QByteArray("BDR")
                                  << QByteArray("GE");
    // The frame alone: the signal still comes, with every checked field zero or empty.
    QTest::newRow("frame only") << 4 << true << QByteArray() << 0 << QByteArray() << QByteArray();
}

void TestProtocol::starterLongBodies()
{
    QFETCH(int, size);
    QFETCH(bool, logged);
    QFETCH(QByteArray, kategorie);
    QFETCH(int, category);
    QFETCH(QByteArray, verband);
    QFETCH(QByteArray, nation);
    const QByteArray whole = Vec(2, 1, 176)
                                 .be16(0, 311)
                                 .u8(2, 5)
                                 .u8(3, 12)
                                 .be32(4, 9000)
                                 .text(12, "Sheet")
                                 .text(44, "Club")
                                 .text(76, "Kategorie")
                                 .be32(136, 57)
                                 .text(140, "BDR")
                                 .text(172, "GER");
    // Whatever the datagram holds beyond the message is not read.
    QByteArray datagram = whole.left(size) + QByteArray(200, '\x7f');
    if (logged)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("handle older NetStarterLong size: %1 / 176").arg(size)));
    NetStarterLong got;
    int calls = 0;
    connect(&m_station->protocol, &QuarnProtocol::NextStarterReceived, this,
            [&](const NetStarterLong *r, const QuarnAddress &) {
                got = *r;
                ++calls;
            });
    // The length passed is size, not the buffer's, so the 0x7f bytes behind it must not be read; a
    // decoder reading past size would put them into fields that are checked empty.
    m_station->protocol.dataReceived(datagram.constData(), size, kFrom);
    QCOMPARE(calls, 1);
    // The start number takes the first two body bytes, 6 bytes of datagram.
    QCOMPARE(int(got.Startnummer), size >= 6 ? 311 : 0);
    QCOMPARE(QByteArray(got.Kategorie), kategorie);
    QCOMPARE(int(got.category), category);
    QCOMPARE(QByteArray(got.Verband), verband);
    QCOMPARE(QByteArray(got.Nation), nation);
    // 80 bytes reach through the club name at body offsets 44 to 75.
    if (size >= 80) {
        QCOMPARE(int(got.State), 5);
        QCOMPARE(int(got.Uebungen), 12);
        QCOMPARE(int(got.aufgestellt), 9000);
        QCOMPARE(QByteArray(got.WbName), QByteArray("Sheet"));
        QCOMPARE(QByteArray(got.Vereine), QByteArray("Club"));
    }
}

void TestProtocol::resultListSplit()
{
    StartErgebnisList list;
    list.ownsElements = true;
    // Start number 0 marks a group head, which the encoder skips; a second head goes in before
    // entry 150, so 302 elements give 300 entries on the wire.
    list.append(resultEntry(0, 0, 0)); // a group head
    for (int i = 1; i <= 300; ++i) {
        if (i == 150)
            list.append(resultEntry(0, 0, 0));
        // Entry i has start number 100+i, place 1+i%100 and result 10000-i; entry 2 is out of
        // competition.
        list.append(resultEntry(100 + i, 1 + i % 100, 10000 - i, i == 2));
    }
    list.cursor = 77; // the encoder starts at the beginning whatever the cursor says
    const int last = m_station->protocol.sendErgebnisList(list);
    QVERIFY(last > 0);
    // Each entry takes 8 bytes, so a 1016-byte body holds 127: 127 + 127 + 46 = 300 entries, the
    // last message 4 + 46×8 = 372 bytes.
    const QList<ProbeDatagram> sent = m_station->sentData(3);
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(0).payload.size(), 1020);
    QCOMPARE(sent.at(1).payload.size(), 1020);
    QCOMPARE(sent.at(2).payload.size(), 372);
    // The returned number is that of the last datagram of the split.
    QCOMPARE(int(sent.at(2).header.sequence), last);
    // Entry layout: start number be16 at 0, place at 2, result be32 at 4; entry 2 goes out with
    // 255 in the place byte instead of its place 3.
    const QByteArray head = Vec(2, 5, 16)
                                .be16(0, 101)
                                .u8(2, 2)
                                .be32(4, 9999)
                                .be16(8, 102)
                                .u8(10, 255) // out of competition
                                .be32(12, 9998);
    QCOMPARE(sent.at(0).payload.left(20), head);
    // The entries run on without gap across the messages.
    QCOMPARE(sent.at(1).payload.mid(4, 8), QByteArray(Vec(2, 5, 8).be16(0, 228).u8(2, 29).be32(4, 10000 - 128)).mid(4));
    // The entries continue without a gap: the second message starts with entry 128 (228, place 29,
    // result 9872) and the last message ends with entry 300 (400, place 1, result 9700).
    QCOMPARE(sent.at(2).payload.right(8), QByteArray(Vec(2, 5, 8).be16(0, 400).u8(2, 1).be32(4, 9700)).mid(4));
    // Frame bytes 2 and 3 stay zero in every part.
    for (const ProbeDatagram &d : sent)
        QCOMPARE(d.payload.left(4), QByteArray("\x02\x05\x00\x00", 4));

    // Only group heads: one message of the frame alone.
    StartErgebnisList heads;
    heads.ownsElements = true;
    heads.append(resultEntry(0, 0, 0));
    // -1 is skipped like 0, so a list of heads alone gives the frame with no body.
    heads.append(resultEntry(-1, 0, 0));
    sendAndCompare([&](QuarnProtocol &p) { return p.sendErgebnisList(heads); }, Vec(2, 5, 0));
}

void TestProtocol::resultListReceived_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("entries");
    // Sizes include the frame: 11 leaves 7 body bytes, less than an 8-byte entry; 12 leaves one
    // entry; 20 leaves two.
    QTest::newRow("11 bytes") << 11 << 0;
    QTest::newRow("12 bytes") << 12 << 1;
    QTest::newRow("20 bytes") << 20 << 2;
    // 23 leaves 19 body bytes: two entries and three bytes of the third, whose start number 9 is
    // present but which is incomplete and dropped.
    QTest::newRow("23 bytes") << 23 << 2;
}

void TestProtocol::resultListReceived()
{
    QFETCH(int, size);
    QFETCH(int, entries);
    const QByteArray payload =
        Vec(2, 5, 24).be16(0, 215).u8(2, 3).be32(4, 12345).be16(8, 216).u8(10, 255).be32(12, -99998).be16(16, 9);
    QList<StartErgebnisList_t> got;
    int calls = 0;
    connect(&m_station->protocol, &QuarnProtocol::ErgebnisListReceived, this,
            [&](StartErgebnisList &list, const QuarnAddress &from) {
                QCOMPARE(from, kFrom);
                QVERIFY(list.ownsElements);
                for (const StartErgebnisList_t *e : qAsConst(list))
                    got << *e;
                ++calls;
            });
    m_station->protocol.dataReceived(payload.constData(), size, kFrom);
    QCOMPARE(calls, 1);
    QCOMPARE(got.size(), entries);
    if (entries >= 1) {
        QCOMPARE(got.at(0).Startnummer, 215);
        QCOMPARE(got.at(0).place, 3);
        QCOMPARE(got.at(0).result, 12345);
        QCOMPARE(int(got.at(0).OOC), 0);
        // Category is not on the wire and arrives as 0.
        QCOMPARE(got.at(0).category, 0);
    }
    if (entries >= 2) {
        QCOMPARE(got.at(1).Startnummer, 216);
        // A place byte of 255 becomes place 0 with OOC set, the reverse of the encoding in
        // resultListSplit.
        QCOMPARE(got.at(1).place, 0);
        QCOMPARE(int(got.at(1).OOC), 1);
        QCOMPARE(got.at(1).result, -99998);
    }
}

void TestProtocol::starterRequest()
{
    // Entries are be16 start numbers; 65535 is the largest that fits.
    StarterRequestList few{101, 65535, 215};
    const QByteArray payload = sendAndCompare([&](QuarnProtocol &p) { return p.sendStarterRequest(few); },
                                              Vec(2, 6, 6).be16(0, 101).be16(2, 65535).be16(4, 215));
    QVERIFY(!QTest::currentTestFailed());
    // An empty request is the frame alone.
    sendAndCompare([](QuarnProtocol &p) { return p.sendStarterRequest(StarterRequestList()); }, Vec(2, 6, 0));
    QVERIFY(!QTest::currentTestFailed());

    // More than a message holds goes out in two.
    StarterRequestList many;
    for (int i = 0; i < 600; ++i)
        many << 1000 + i;
    // 600 entries at most 510 per message (4 + 1020 bytes) go out as 510 and 90.
    QVERIFY(m_station->protocol.sendStarterRequest(many) > 0);
    // sentData(4) also holds the two requests sent earlier in this function, hence indexes 2 and
    // 3.
    const QList<ProbeDatagram> sent = m_station->sentData(4);
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.at(2).payload.size(), 4 + 2 * 510);
    QCOMPARE(sent.at(3).payload.size(), 4 + 2 * 90);
    // The second part starts with the 511th entry, 1000 + 510 = 1510.
    QCOMPARE(sent.at(3).payload.mid(4, 2), QByteArray("\x05\xe6", 2)); // 1510

    QList<QList<int>> got;
    connect(&m_station->protocol, &QuarnProtocol::StarterRequestReceived, this,
            [&](StarterRequestList &list, const QuarnAddress &) { got << list; });
    QTest::ignoreMessage(QtDebugMsg, "Requ: 65535");
    deliver(m_station->protocol, payload);
    // left(5) is one body byte, no whole entry; the signal still comes, with an empty list.
    deliver(m_station->protocol, payload.left(5)); // no whole entry: still emitted
    // left(9) is five body bytes: two whole entries, the half third one dropped.
    deliver(m_station->protocol, payload.left(9));
    QCOMPARE(got, QList<QList<int>>({{101, 65535, 215}, {}, {101, 65535}}));
}

void TestProtocol::factors_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("wireCategory");
    QTest::addColumn<int>("wireFactor");
    QTest::addColumn<double>("received");
    // The factor travels as a be16 of factor×1000 and is divided by 1000 on receipt: 1.2345 goes
    // out as 1234 and comes back as 1.234.
    QTest::newRow("1.2345") << 300 << 1.2345 << 300 << 1234 << 1.234;
    // Category and scaled factor both keep only their low 16 bits, so 70000 and 70.0×1000 both
    // become 70000 - 65536 = 4464.
    QTest::newRow("70 does not fit") << 70000 << 70.0 << 4464 << 4464 << 4.464;
    QTest::newRow("1.25") << 57 << 1.25 << 57 << 1250 << 1.25;
    // NaN goes out as 0.
    QTest::newRow("nan") << 1 << qQNaN() << 1 << 0 << 0.0;
}

void TestProtocol::factors()
{
    QFETCH(int, category);
    QFETCH(double, factor);
    QFETCH(int, wireCategory);
    QFETCH(int, wireFactor);
    QFETCH(double, received);
    FactorList list;
    // The second entry's 0.5 travels as 500.
    list << DisziFactor{category, factor} << DisziFactor{2, 0.5};
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendFactorList(list); },
                       Vec(2, 10, 8).be16(0, wireCategory).be16(2, wireFactor).be16(4, 2).be16(6, 500));
    QVERIFY(!QTest::currentTestFailed());
    FactorList got;
    connect(&m_station->protocol, &QuarnProtocol::FactorListReceived, this,
            [&](FactorList &l, const QuarnAddress &) { got = l; });
    // Two extra bytes are half of a 4-byte entry and are not decoded.
    deliver(m_station->protocol, payload + QByteArray("\x01\x02", 2)); // half an entry more
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).category, wireCategory);
    QCOMPARE(got.at(0).factor, received);
    QCOMPARE(got.at(1).factor, 0.5);
}

void TestProtocol::factorListCut()
{
    FactorList factors;
    QualiList quali;
    for (int i = 0; i < 300; ++i) {
        factors << DisziFactor{i, 1.0};
        quali << qMakePair(quint16(i), quint16(1));
    }
    // At most 255 entries of 4 bytes are sent: 4 + 1020 = 1024 bytes.
    QTest::ignoreMessage(QtWarningMsg, "QuarnProtocol::sendFactorList: 300 factors, only the first 255 are sent");
    QTest::ignoreMessage(QtWarningMsg, "QuarnProtocol::sendQualiList: 300 entries, only the first 255 are sent");
    QVERIFY(m_station->protocol.sendFactorList(factors) > 0);
    QVERIFY(m_station->protocol.sendQualiList(quali) > 0);
    const QList<ProbeDatagram> sent = m_station->sentData(2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).payload.size(), 1024);
    // The last entry sent is index 254, with factor 1.0 as 1000.
    QCOMPARE(sent.at(0).payload.right(4), QByteArray("\x00\xfe\x03\xe8", 4)); // 254, 1000
    QCOMPARE(sent.at(1).payload.size(), 1024);
}

void TestProtocol::recordText()
{
    // Body of exactly 64: start number be16 and 62 bytes of text; starter 215 goes to area 2,
    // 0x42.
    const QByteArray payload =
        sendAndCompare([](QuarnProtocol &p) { return p.sendRecord(215, QStringLiteral("Weltrekord 201,30")); },
                       Vec(2, 11, 64).be16(0, 215).text(2, "Weltrekord 201,30"), 0x42, 0);
    QVERIFY(!QTest::currentTestFailed());
    QList<QPair<int, QString>> got;
    connect(&m_station->protocol, &QuarnProtocol::RecordReceived, this,
            [&](int nr, const QString &text) { got << qMakePair(nr, text); });
    QTest::ignoreMessage(QtDebugMsg, "QuarnProtocol::recvRecord 215 'Weltrekord 201,30'");
    deliver(m_station->protocol, payload);
    // Bodies of 63 and 65 bytes are both rejected with this debug line and no signal.
    QTest::ignoreMessage(QtDebugMsg, ">>>>>>>>> QuarnProtocol::recvRecord  INVALID size <<<<<<<<<<<<");
    deliver(m_station->protocol, payload.left(67));
    QTest::ignoreMessage(QtDebugMsg, ">>>>>>>>> QuarnProtocol::recvRecord  INVALID size <<<<<<<<<<<<");
    deliver(m_station->protocol, payload + "x");
    // A text that fills its field without NUL ends with the field.
    deliver(m_station->protocol, Vec(2, 11, 64).be16(0, 7).text(2, QByteArray(62, 'r')));
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0), qMakePair(215, QStringLiteral("Weltrekord 201,30")));
    // 62 'r' with no NUL are read up to the end of the field.
    QCOMPARE(got.at(1), qMakePair(7, QString(62, 'r')));
    // A text too long for the field is cut before a character that would
    // not fit whole.
    sendAndCompare([](QuarnProtocol &p) { return p.sendRecord(99, QString(60, 'a') + QString::fromUtf8("äö")); },
                   Vec(2, 11, 64).be16(0, 99).text(2, QByteArray(60, 'a')), 0x40, 0);
}

void TestProtocol::siegerehrung()
{
    // One call sends the same 4-byte body, code be16 and limit be16, three times.
    QVERIFY(m_station->protocol.sendSiegerehrung(57, 3) > 0);
    const QList<ProbeDatagram> sent = m_station->sentData(3);
    QCOMPARE(sent.size(), 3);
    const QByteArray expected = Vec(2, 12, 4).be16(0, 57).be16(2, 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sent.at(i).payload, expected);
        // Addressee kind 4 with areas 1, 2 and 3: 0x41, 0x42, 0x43.
        QCOMPARE(int(sent.at(i).header.receiverLocation), 0x40 | (i + 1));
        QCOMPARE(int(sent.at(i).header.receiverNumber), 0);
    }
    QList<QPair<int, int>> got;
    connect(&m_station->protocol, &QuarnProtocol::SiegerehrungReceived, this,
            [&](int code, int limit) { got << qMakePair(code, limit); });
    deliver(m_station->protocol, expected);
    // left(6) holds only the code, left(7) one zero byte of the limit: both give limit 0.
    deliver(m_station->protocol, expected.left(6));
    deliver(m_station->protocol, expected.left(7));
    const QList<QPair<int, int>> want{{57, 3}, {57, 0}, {57, 0}};
    QCOMPARE(got, want);
}

void TestProtocol::qualiList()
{
    QualiList list;
    // Pairs of be16 values; 65535 has to survive as unsigned.
    list << qMakePair(quint16(1), quint16(2)) << qMakePair(quint16(65535), quint16(7));
    const QByteArray payload = sendAndCompare([&](QuarnProtocol &p) { return p.sendQualiList(list); },
                                              Vec(3, 4, 8).be16(0, 1).be16(2, 2).be16(4, 65535).be16(6, 7));
    QVERIFY(!QTest::currentTestFailed());
    QList<QualiList> got;
    connect(&m_station->protocol, &QuarnProtocol::QualiListReceived, this,
            [&](QualiList &l, const QuarnAddress &) { got << l; });
    QTest::ignoreMessage(QtDebugMsg, "QuarnProtocol::handleObmannMsg QuarnQuali");
    deliver(m_station->protocol, payload);
    QTest::ignoreMessage(QtDebugMsg, "QuarnProtocol::handleObmannMsg QuarnQuali");
    // left(7) is 3 body bytes, less than one 4-byte pair, giving an empty list.
    deliver(m_station->protocol, payload.left(7));
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0), list);
    QVERIFY(got.at(1).isEmpty());
}

void TestProtocol::competition()
{
    Competition c;
    c.Datum = QDate(2025, 11, 29);
    c.Ort = QString::fromUtf8("Göppingen");
    c.Veranstalter = "RV Nord";
    c.Name = "Deutschlandpokal";
    c.ID = 12;
    // Layout: day and month bytes, year be16, then three 32-byte texts at 4, 36 and 68; the byte
    // at 100 is 1 here and also for a Competition() without a date, whose date bytes are zero.
    const QByteArray payload = sendAndCompare([&](QuarnProtocol &p) { return p.sendWettkampf(c); },
                                              Vec(4, 1, 102)
                                                  .u8(0, 29)
                                                  .u8(1, 11)
                                                  .be16(2, 2025)
                                                  .text(4, QString::fromUtf8("Göppingen").toUtf8())
                                                  .text(36, "RV Nord")
                                                  .text(68, "Deutschlandpokal")
                                                  .u8(100, 1));
    QVERIFY(!QTest::currentTestFailed());
    // A competition without a date sends zeros for it.
    sendAndCompare([](QuarnProtocol &p) { return p.sendWettkampf(Competition()); }, Vec(4, 1, 102).u8(100, 1));
    QVERIFY(!QTest::currentTestFailed());

    QList<Competition> got;
    const Competition *member = nullptr;
    connect(&m_station->protocol, &QuarnProtocol::WettkampfReceived, this,
            [&](const Competition &r, const QuarnAddress &) {
                got << r;
                member = &r;
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).Datum, QDate(2025, 11, 29));
    QCOMPARE(got.at(0).Ort, QString::fromUtf8("Göppingen"));
    QCOMPARE(got.at(0).Veranstalter, QStringLiteral("RV Nord"));
    QCOMPARE(got.at(0).Name, QStringLiteral("Deutschlandpokal"));
    // The ID is not on the wire.
    QCOMPARE(got.at(0).ID, 0); // the ID does not travel
    // Every message overwrites the same record; a short one leaves what it
    // does not carry empty.
    const Competition *first = member;
    // A 40-byte body holds the date, the whole Ort field and 4 bytes of Veranstalter; Name is
    // missing and arrives empty.
    deliver(m_station->protocol, payload.left(4 + 40));
    // The signal passes the same record each time, overwritten by each message.
    QCOMPARE(member, first);
    QCOMPARE(got.at(1).Ort, QString::fromUtf8("Göppingen"));
    QVERIFY(got.at(1).Name.isEmpty());
}

void TestProtocol::judgeNames()
{
    // Three 32-byte name fields at 0, 32 and 64; the empty second name leaves its field zero.
    const QByteArray payload =
        sendAndCompare([](QuarnProtocol &p) { return p.sendKampfrichter("Anja Ansager", QString(), "Otto Obmann"); },
                       Vec(4, 2, 96).text(0, "Anja Ansager").text(64, "Otto Obmann"));
    QVERIFY(!QTest::currentTestFailed());
    QStringList got;
    connect(&m_station->protocol, &QuarnProtocol::KampfrichterReceived, this,
            [&](const QString &a, const QString &s, const QString &o, const QuarnAddress &from) {
                got << a << s << o;
                QCOMPARE(from, kFrom);
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(got, QStringList({"Anja Ansager", "", "Otto Obmann"}));
    // A body cut inside the second name: what is there, then nothing.
    got.clear();
    // 39 body bytes: the first name, three bytes of the empty second field and nothing of the
    // third.
    deliver(m_station->protocol, payload.left(4 + 32 + 3));
    QCOMPARE(got, QStringList({"Anja Ansager", "", ""}));
}

void TestProtocol::allJudgeNames()
{
    // Three courts of 96 bytes each, two names and the Obmann, whose name is repeated at 64, 160
    // and 256; the message goes to 0x30, kind 3 area 0.
    const QByteArray payload = sendAndCompare(
        [](QuarnProtocol &p) { return p.sendAllKampfrichter("Obmann", "A1", "S1", "A2", QString(), "A3", "S3"); },
        Vec(5, 2, 288)
            .text(0, "A1")
            .text(32, "S1")
            .text(64, "Obmann")
            .text(96, "A2")
            .text(160, "Obmann")
            .text(192, "A3")
            .text(224, "S3")
            .text(256, "Obmann"),
        0x30, 0);
    QVERIFY(!QTest::currentTestFailed());
    QStringList got;
    connect(&m_station->protocol, &QuarnProtocol::KampfrichterReceived, this,
            [&](const QString &a, const QString &s, const QString &o, const QuarnAddress &from) {
                got << QString("%1|%2|%3|%4.%5.%6").arg(a, s, o).arg(from.kind).arg(from.Flaeche).arg(from.number);
            });
    deliver(m_station->protocol, payload);
    // One signal per court; the address keeps the sender's kind and area and takes the court, 1 to
    // 3, as number in place of kFrom's 0.
    QCOMPARE(got, QStringList({"A1|S1|Obmann|1.2.1", "A2||Obmann|1.2.2", "A3|S3|Obmann|1.2.3"}));
}

void TestProtocol::exerciseMark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("count");
    // Index 0 is Anfang, 40 is Ende and 1 to 30 are the exercises.
    QTest::newRow("Anfang") << 0 << QByteArray("\x02\x00\x00\x00\x00", 5) << 0 << 0;
    QTest::newRow("exercise 5, tactical") << 5 << QByteArray("\x01\x00\x02\x00\x07", 5) << 120 << 2;
    // The first entry that names the exercise, also with a count of 0.
    QTest::newRow("exercise 2, entry with count 0") << 2 << QByteArray("\x00\x00\x00\x00\x00", 5) << 80 << 0;
    // No Taktisch entry names exercise 3: points and count are 0.
    QTest::newRow("exercise 3, no entry") << 3 << QByteArray("\x00\x00\x00\x00\x00", 5) << 0 << 0;
    QTest::newRow("exercise 30") << 30 << QByteArray("\x00\x00\x00\x01\x03", 5) << -40 << 1;
    QTest::newRow("Ende") << 40 << QByteArray("\x00\x01\x00\x00\x00", 5) << 0 << 0;
}

void TestProtocol::exerciseMark()
{
    QFETCH(int, index);
    QFETCH(QByteArray, mark);
    QFETCH(int, points);
    QFETCH(int, count);
    const Wertung_t w = sampleWertung();
    // Body of 28: AbzugSchw be32 at 0, AbzugAusf be32 at 4, tactical points be32 at 8, Startnummer
    // be16 at 12, index at 14, State at 15, count at 16 and the 5 mark bytes at 20.
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendUebungsWertung(w, index); }, Vec(4, 7, 28)
                                                                                             .be32(0, 150)
                                                                                             .be32(4, 230)
                                                                                             .be32(8, points)
                                                                                             .be16(12, 215)
                                                                                             .u8(14, index)
                                                                                             .u8(15, 3)
                                                                                             .u8(16, count)
                                                                                             .text(20, mark));
    QVERIFY(!QTest::currentTestFailed());
    NetUebungsWertung_t got;
    // All 0xFF, so any field the decoder does not write stays visibly nonzero.
    std::memset(&got, 0xFF, sizeof got);
    connect(&m_station->protocol, &QuarnProtocol::UebungsWertungReceived, this,
            [&](const NetUebungsWertung_t &r, const QuarnAddress &) { got = r; });
    deliver(m_station->protocol, payload);
    QCOMPARE(int(got.AbzugSchw), 150);
    QCOMPARE(int(got.AbzugAusf), 230);
    QCOMPARE(int(got.taktPunkte), points);
    QCOMPARE(int(got.Startnummer), 215);
    QCOMPARE(int(got.index), index);
    QCOMPARE(int(got.State), 3);
    QCOMPARE(int(got.taktAnzahl), count);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(got.mark), 5), mark);
}

void TestProtocol::fullJudgement()
{
    const Wertung_t w = sampleWertung();
    // 244 bytes, laid out as in putSampleWertung from body offset 0.
    Vec v(4, 8, 244);
    putSampleWertung(v, 0);
    const QByteArray payload = sendAndCompare([&](QuarnProtocol &p) { return p.sendFullWertung(w); }, v);
    QVERIFY(!QTest::currentTestFailed());
    Wertung_t got;
    int calls = 0;
    connect(&m_station->protocol, &QuarnProtocol::FullWertungReceived, this,
            [&](const Wertung_t &r, const QuarnAddress &) {
                got = r;
                ++calls;
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(calls, 1);
    compareTravelling(got, w);
    // Gericht is not carried by this message.
    QCOMPARE(got.Gericht, 0);
    // Short: the marks that did not arrive are zero.
    deliver(m_station->protocol, payload.left(4 + 90));
    // 90 body bytes reach through Uebung[0] at 84 to 88 and stop before Uebung[4] at 104, so its S
    // byte and Ende arrive as zero.
    QCOMPARE(got.AbzugSchw, 150);
    QCOMPARE(int(got.Uebung[0].X), 1);
    QCOMPARE(int(got.Uebung[0].P), 9);
    QCOMPARE(int(got.Uebung[4].S), 0);
    QCOMPARE(int(got.Ende.W), 0);
}

void TestProtocol::starterResponse()
{
    Starter_t st;
    std::memset(&st, 0, sizeof st);
    // 70000 - 65536 = 4464 goes on the wire.
    st.ID = 70000; // low 16 bits travel: 4464
    st.Prufsumme = qint32(0x87654321u);
    st.Diszi = 1;
    st.AK = 3;
    // Body of 264: Prufsumme be32 at 0, the ID's low 16 bits at 4, Diszi at 6, AK at 7 and 256
    // bytes of UTF-8 text at 8.
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendStarterResponse(st, QStringLiteral("Übung 1023a fehlt")); },
                       Vec(4, 9, 264)
                           .be32(0, 0x87654321u)
                           .be16(4, 4464)
                           .u8(6, 1)
                           .u8(7, 3)
                           .text(8, QString::fromUtf8("Übung 1023a fehlt").toUtf8()));
    QVERIFY(!QTest::currentTestFailed());
    QList<QVariantList> got;
    connect(&m_station->protocol, &QuarnProtocol::StarterResponseReceived, this,
            [&](int id, int sum, const char *text, const QuarnAddress &) {
                // Only a char pointer is passed, so the text is copied into a QByteArray inside
                // the slot.
                got << QVariantList{id, sum, QByteArray(text)};
            });
    deliver(m_station->protocol, payload);
    // A text that fills its 256 bytes and goes on to the payload's end, and
    // a body that ends inside the text.
    deliver(m_station->protocol, Vec(4, 9, 264).be16(4, 1).text(8, QByteArray(256, 't')) + QByteArray(100, 'u'));
    // 13 body bytes hold 5 text bytes: Ü's two UTF-8 bytes and "bun", delivered raw.
    deliver(m_station->protocol, payload.left(4 + 8 + 5));
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.at(0), QVariantList({4464, int(0x87654321u), QString::fromUtf8("Übung 1023a fehlt").toUtf8()}));
    // 256 't' with no NUL are followed by 100 'u'; the text ends with its field, so no 'u' is
    // read.
    QCOMPARE(got.at(1).at(2).toByteArray(), QByteArray(256, 't'));
    QCOMPARE(got.at(2).at(2).toByteArray(), QByteArray("\xc3\x9c"
                                                       "bun",
                                                       5));
}

void TestProtocol::wholeJudgementReceived_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("judgements");
    // Sizes include the frame. 284 is the frame and a 280-byte starter record, and each judgement
    // adds 244, so 528 holds one and 1016 three; 40 and 283 fall short of the starter record, and
    // 650 leaves 366 bytes, no multiple of 244.
    QTest::newRow("40 bytes") << 40 << -1;
    QTest::newRow("283 bytes") << 283 << -1;
    QTest::newRow("starter only") << 284 << 0;
    QTest::newRow("one judgement") << 528 << 1;
    QTest::newRow("one and a half") << 650 << -1;
    QTest::newRow("three judgements") << 1016 << 3;
}

void TestProtocol::wholeJudgementReceived()
{
    QFETCH(int, size);
    QFETCH(int, judgements);
    Vec v(5, 1, 280 + 3 * 244);
    // Starter record: Startnummer be16 at 0, gender at 2, AK at 3, a 32-byte name at 8 and 8-byte
    // exercise codes from 40; "10250bxx" fills its code without NUL.
    v.be16(0, 215).u8(2, 2).u8(3, 4).text(8, QByteArray(32, 'N')).text(40, "1023a").text(40 + 8, "10250bxx");
    for (int i = 0; i < 3; ++i)
        putSampleWertung(v, 280 + 244 * i);
    // State sits at judgement offset 10, so the second judgement, at 280 + 244, gets 4.
    v.u8(280 + 244 + 10, 4); // the second judgement is final
    Starter_t starter;
    QList<Wertung_t> got;
    int calls = 0;
    connect(&m_station->protocol, &QuarnProtocol::WholeWertungReceived, this,
            [&](const Starter_t &s, WertungList &list, const QuarnAddress &) {
                starter = s;
                QVERIFY(list.ownsElements);
                for (const Wertung_t *w : qAsConst(list))
                    got << *w;
                ++calls;
            });
    // The logged number is size - 284, e.g. -244 for 40 bytes and 366 for 650.
    if (judgements < 0)
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QString("recvWholeWertung: invalid size %1 != 244").arg(size - 284)));
    m_station->protocol.dataReceived(v.b.constData(), size, kFrom);
    if (judgements < 0) {
        // A rejected message raises nothing.
        QCOMPARE(calls, 0);
        return;
    }
    QCOMPARE(calls, 1);
    QCOMPARE(starter.Startnummer, 215);
    QCOMPARE(starter.gender, 2);
    QCOMPARE(starter.AK, 4);
    // The starter's ID is not on the wire.
    QCOMPARE(starter.ID, 0);
    // The name ends with its field, not in the exercise codes behind it.
    QCOMPARE(QByteArray(starter.WbName), QByteArray(32, 'N'));
    QCOMPARE(QByteArray(starter.u[0]), QByteArray("1023a"));
    QCOMPARE(QByteArray(starter.u[1], 8), QByteArray("10250bxx"));
    QCOMPARE(got.size(), judgements);
    const Wertung_t sample = sampleWertung();
    for (int i = 0; i < judgements; ++i) {
        // Gericht is numbered by position, 1 for the first judgement.
        QCOMPARE(got.at(i).Gericht, i + 1);
        Wertung_t expected = sample;
        if (i == 1)
            expected.State = 4;
        compareTravelling(got.at(i), expected);
    }
}

void TestProtocol::textMessage()
{
    NetTextMessage m;
    m.time = QTime(14, 5, 9);
    m.type = 1;
    m.text = QString::fromUtf8("Grüße");
    const QuarnAddress office(Buero, 0, 0);
    // Head of 4: hour, minute, second and type bytes, then the UTF-8 text and its NUL with no
    // fixed field; to the office, 0x30.
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendTextMessage(m, office); },
                       QByteArray(Vec(5, 3, 4).u8(0, 14).u8(1, 5).u8(2, 9).u8(3, 1)) + QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                                                                  "e",
                                                                                                  8),
                       0x30, 0);
    QVERIFY(!QTest::currentTestFailed());
    // "Grüße" is 7 UTF-8 bytes: 4 + 4 + 7 + 1 = 16.
    QCOMPARE(payload.size(), 4 + 4 + 7 + 1);

    QList<NetTextMessage> got;
    connect(&m_station->protocol, &QuarnProtocol::TextMessageReceived, this,
            [&](const NetTextMessage &r, const QuarnAddress &) { got << r; });
    deliver(m_station->protocol, payload);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).time, QTime(14, 5, 9));
    QCOMPARE(got.at(0).type, 1);
    QCOMPARE(got.at(0).text, QString::fromUtf8("Grüße"));

    // Without a valid time the message carries the time of sending; the
    // transport's trouble texts go to the office as type 2.
    const QTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).toLocalTime().time();
    // The expected head comes from the manual clock's time in local time, with type 2.
    const QByteArray nowHead = Vec(5, 3, 4).u8(0, now.hour()).u8(1, now.minute()).u8(2, now.second()).u8(3, 2);
    sendAndCompare(
        [&](QuarnProtocol &p) {
            // QTime() is invalid, so the encoder fills in the time of sending.
            return p.sendTextMessage(NetTextMessage{QTime(), 2, "x"}, office);
        },
        nowHead + QByteArray("x", 2), 0x30, 0);
    QVERIFY(!QTest::currentTestFailed());
    sendAndCompare(
        [&](QuarnProtocol &) {
            // Emitting the transport's signal drives the protocol to send the text to the office
            // with type 2; emit returns nothing, so the sequence is taken from the last datagram
            // the probe saw, plus one.
            emit m_station->io.sendTextMessage(QStringLiteral("Netzwerk"));
            // the number after the last one sent
            return int(m_station->probe.from(NetData, m_station->address).last().header.sequence) + 1;
        },
        nowHead + QByteArray("Netzwerk", 9), 0x30, 0);
}

void TestProtocol::textMessageBounds()
{
    // A long text is cut to 899 bytes and its NUL.
    const int sequence = m_station->protocol.sendTextMessage(QString(1000, 'z'));
    ProbeDatagram d;
    QVERIFY(m_station->sent(sequence, &d));
    // 4 + 4 + 899 + 1 = 908 bytes.
    QCOMPARE(d.payload.size(), 4 + 4 + 899 + 1);
    QCOMPARE(d.payload.right(2), QByteArray("z\0", 2));

    QList<NetTextMessage> got;
    connect(&m_station->protocol, &QuarnProtocol::TextMessageReceived, this,
            [&](const NetTextMessage &r, const QuarnAddress &) { got << r; });
    // No NUL before the payload's end; an impossible time; no text at all.
    QByteArray datagram = QByteArray(Vec(5, 3, 4).u8(0, 25).u8(3, 3)) + "abc" + QByteArray(20, 'Z');
    // The length 11 ends the payload right after "abc", so the 'Z' bytes behind it are not read;
    // hour 25 makes the time invalid.
    m_station->protocol.dataReceived(datagram.constData(), 11, kFrom);
    // A 2-byte body: hour 10, minute 11, seconds missing and read as 0, no text.
    deliver(m_station->protocol, Vec(5, 3, 2).u8(0, 10).u8(1, 11));
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).text, QStringLiteral("abc"));
    QVERIFY(!got.at(0).time.isValid());
    QCOMPARE(got.at(0).type, 3);
    QCOMPARE(got.at(1).time, QTime(10, 11, 0));
    QVERIFY(got.at(1).text.isEmpty());
}

void TestProtocol::textMessageCutBySender_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the text field up to its NUL
    QTest::addColumn<QString>("text");
    // 449 × 2 UTF-8 bytes = 898; the lone C3 makes 899, a lead byte without its continuation,
    // which the decoder drops.
    const QString ae = QString(449, QChar(0xE4));
    // A sender that cut the UTF-8 bytes to 899 inside the last character.
    QTest::newRow("cut inside a character") << ae.toUtf8() + "\xc3" << ae;
    // Shorter texts were not cut: an older sender's Latin-1 stays Latin-1.
    QTest::newRow("Latin-1 ending in ß") << QByteArray("Strau\xdf") << QString::fromUtf8("Strauß");
    QTest::newRow("UTF-8") << QString::fromUtf8("Grüße").toUtf8() << QString::fromUtf8("Grüße");
}

void TestProtocol::textMessageCutBySender()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QList<NetTextMessage> got;
    connect(&m_station->protocol, &QuarnProtocol::TextMessageReceived, this,
            [&](const NetTextMessage &r, const QuarnAddress &) { got << r; });
    deliver(m_station->protocol, QByteArray(Vec(5, 3, 4).u8(0, 10).u8(3, 2)) + bytes + QByteArray(1, '\0'));
    QCOMPARE(got.size(), 1);
    // A lone DF is not valid UTF-8 and is read as Latin-1, giving ß.
    QCOMPARE(got.first().text, text);
}

void TestProtocol::trainingTimes()
{
    TrainingsData d;
    d.start = 1750000000;
    d.end = 1750007200;
    d.interval = 300;
    for (int i = 0; i < 16; ++i) {
        TrainingsSlot slot;
        slot.time = d.start + 300 * i;
        // Slot 1 gets 63 characters, more than the field keeps.
        slot.setText(i == 1 ? QString(63, 'g') : QString("Gruppe %1").arg(i + 1));
        d.slotList << slot;
    }
    // Sets the manual clock to 1750000100000 ms, which the encoder sends as second 1750000100 at
    // offset 12.
    m_clock.advanceMs(1750000100000LL - m_clock.nowMs()); // the sender's clock
    // Head of 24: start, end and interval be32 at 0, 4 and 8, the send time at 12, the area at 20;
    // then 64-byte slots of a be32 time and 60 bytes of text. Of the 16 slots only 15 are sent.
    Vec v(2, 9, 24 + 15 * 64);
    v.be32(0, 1750000000).be32(4, 1750007200).be32(8, 300).be32(12, 1750000100).be32(20, 3);
    for (int i = 0; i < 15; ++i) {
        v.be32(24 + 64 * i, 1750000000 + 300 * i);
        // Texts keep at most 59 bytes and their NUL.
        v.text(28 + 64 * i, i == 1 ? QByteArray(59, 'g') : QString("Gruppe %1").arg(i + 1).toUtf8());
    }
    const QByteArray payload =
        sendAndCompare([&](QuarnProtocol &p) { return p.sendTrainingsZeiten(3, d); }, v, 0x70, 0);
    QVERIFY(!QTest::currentTestFailed());
    // 28 + 64 × 15 = 988.
    QCOMPARE(payload.size(), 28 + 64 * 15);
    // A given address wins.
    const QuarnAddress one(TrainingsZeiten, 0, 2);
    TrainingsData empty;
    // An empty schedule sends the head alone, with the send time and area 1.
    sendAndCompare([&](QuarnProtocol &p) { return p.sendTrainingsZeiten(1, empty, &one); },
                   Vec(2, 9, 24).be32(12, 1750000100).be32(20, 1), 0x70, 2);
    QVERIFY(!QTest::currentTestFailed());

    QList<TrainingsData> got;
    QList<QPair<qint64, int>> head;
    connect(&m_station->protocol, &QuarnProtocol::TrainingsZeitenReceived, this,
            [&](time_t t, int area, const TrainingsData &data, const QuarnAddress &from) {
                QCOMPARE(from, kFrom);
                head << qMakePair(qint64(t), area);
                got << data;
            });
    deliver(m_station->protocol, payload);
    QCOMPARE(got.size(), 1);
    QCOMPARE(head.first(), qMakePair(qint64(1750000100), 3));
    QCOMPARE(qint64(got.first().start), qint64(1750000000));
    QCOMPARE(qint64(got.first().end), qint64(1750007200));
    QCOMPARE(got.first().interval, 300);
    QCOMPARE(got.first().slotList.size(), 15);
    // 59 bytes are left of the 63.
    QCOMPARE(got.first().slotList.at(1).textString(), QString(59, 'g'));
    QCOMPARE(qint64(got.first().slotList.at(14).time), qint64(1750000000 + 300 * 14));
}

void TestProtocol::trainingTimesReceived_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("slotCount");
    // Sizes include the frame: 28 is the head alone; 91 leaves 63 bytes, less than a 64-byte slot;
    // 92 holds one slot, 120 one and a part, 156 two.
    QTest::newRow("head only") << 28 << 0;
    QTest::newRow("less than a slot") << 91 << 0;
    QTest::newRow("one slot") << 92 << 1;
    QTest::newRow("one and a half") << 120 << 1;
    QTest::newRow("two slots") << 156 << 2;
    // 14 bytes are 10 body bytes: start and end whole and two zero bytes of interval.
    QTest::newRow("short head") << 14 << 0;
}

void TestProtocol::trainingTimesReceived()
{
    QFETCH(int, size);
    QFETCH(int, slotCount);
    Vec v(2, 9, 24 + 2 * 64);
    v.be32(0, 4000000000u).be32(4, 4000003600u).be32(8, 60).be32(12, 1000).be32(20, 2);
    // 60 'a' fill the text field with no NUL and are read up to its end.
    v.be32(24, 4000000000u).text(28, QByteArray(60, 'a')); // fills its field
    v.be32(88, 4000000300u).text(92, "B");
    QList<TrainingsData> got;
    QList<int> areas;
    connect(&m_station->protocol, &QuarnProtocol::TrainingsZeitenReceived, this,
            [&](time_t, int area, const TrainingsData &data, const QuarnAddress &) {
                areas << area;
                got << data;
            });
    m_station->protocol.dataReceived(v.b.constData(), size, kFrom);
    // Even a short head yields exactly one signal.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().slotList.size(), slotCount);
    if (size >= 28) {
        QCOMPARE(areas.first(), 2);
        // Times are unsigned on the wire: beyond 2038 they stay positive.
        QCOMPARE(qint64(got.first().start), qint64(4000000000LL));
    } else {
        // The interval's low bytes, which hold the 60, lie beyond the 14 bytes, so it reads 0.
        QCOMPARE(got.first().interval, 0);
    }
    if (slotCount >= 1)
        QCOMPARE(got.first().slotList.at(0).textString(), QString(60, 'a'));
    if (slotCount >= 2)
        QCOMPARE(got.first().slotList.at(1).textString(), QStringLiteral("B"));
}

void TestProtocol::birthdays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("packed");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<QDate>("unpacked");
    // Packing is (year % 100) << 9 | (month - 1) << 5 | day: 5×512 + 2×32 + 14 = 2638.
    QTest::newRow("2005 in 2026") << QDate(2005, 3, 14) << 2638 << 2026 << QDate(2005, 3, 14);
    QTest::newRow("1987 in 2026") << QDate(1987, 12, 31) << ((87 << 9) | (11 << 5) | 31) << 2026 << QDate(1987, 12, 31);
    QTest::newRow("2026 in 2026") << QDate(2026, 1, 1) << ((26 << 9) | 1) << 2026 << QDate(2026, 1, 1);
    // The two-digit year goes into thisYear's century unless it lies after thisYear's last two
    // digits: 27 > 26 gives 1927, while 26 gives 2026 and 87 gives 1987.
    QTest::newRow("27 in 2026 is 1927") << QDate(2027, 6, 2) << ((27 << 9) | (5 << 5) | 2) << 2026 << QDate(1927, 6, 2);
    // 0 is not after 99, so 2000 in 2099; 29 February survives the round trip.
    QTest::newRow("2000 in 2099") << QDate(2000, 2, 29) << ((1 << 5) | 29) << 2099 << QDate(2000, 2, 29);
    // An invalid date packs to 0, and 0 unpacks to an invalid date.
    QTest::newRow("no birthday") << QDate() << 0 << 2026 << QDate();
}

void TestProtocol::birthdays()
{
    QFETCH(QDate, date);
    QFETCH(int, packed);
    QFETCH(int, thisYear);
    QFETCH(QDate, unpacked);
    QCOMPARE(int(netPackBirthday(date)), packed);
    QCOMPARE(netUnpackBirthday(quint16(packed), thisYear), unpacked);
}

// --- end to end ------------------------------------------------------------------

void TestProtocol::endToEndRunningScore()
{
    // A second real transport and protocol acting as Chief of area 1; the station's transport must
    // have seen it before the message is sent.
    QuarnNetIo chiefIo(0, 0, 0, protoOptions("chief"));
    QVERIFY(chiefIo.setOwnAddress(Chief, 1, 0));
    QuarnProtocol chief(&chiefIo);
    QTRY_VERIFY_WITH_TIMEOUT(m_station->io.hasApp(QuarnAddress(Chief, 1, 0)), 5000);

    QList<QPair<NetStarter, QuarnAddress>> got;
    connect(&chief, &QuarnProtocol::AnzeigeWertungReceived, this,
            [&](const NetStarter *s, const QuarnAddress &from) { got << qMakePair(*s, from); });
    QSignalSpy success(&m_station->io, &QuarnNetIo::TxSuccess);
    NetStarter s;
    std::memset(&s, 0, sizeof s);
    s.Startnummer = 112;
    s.State = 4;
    s.Punkte = 20130;
    std::strcpy(s.Name, "Lena");
    const int sequence = m_station->protocol.sendAnzeigeWertung(s);
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 5000);
    // The Chief reports the station's own address, Jury 1/1, as sender.
    QCOMPARE(got.at(0).second, QuarnAddress(Jury, 1, 1));
    QCOMPARE(int(got.at(0).first.Startnummer), 112);
    QCOMPARE(got.at(0).first.Punkte, 20130);
    QCOMPARE(QByteArray(got.at(0).first.Name), QByteArray("Lena"));
    QTRY_VERIFY_WITH_TIMEOUT(!success.isEmpty(), 5000);
    // TxSuccess carries the sequence number of the delivered message.
    QCOMPARE(success.first().first().toInt(), sequence);
}

void TestProtocol::endToEndClockStartDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("seconds");
    // The queueing delay in ms is added to the seconds, rounded to the nearest second as (delay +
    // 500) / 1000: 499 adds 0, 500 and 1499 add 1, 1500 adds 2.
    QTest::newRow("no delay") << 0 << 90;
    QTest::newRow("499 ms") << 499 << 90;
    QTest::newRow("500 ms") << 500 << 91;
    QTest::newRow("1499 ms") << 1499 << 91;
    QTest::newRow("1500 ms") << 1500 << 92;
    // 65535 is the largest 16-bit delay: 90 + (65535 + 500) / 1000 = 90 + 66 = 156.
    QTest::newRow("65535 ms") << 65535 << 156;
}

void TestProtocol::endToEndClockStartDelay()
{
    QFETCH(int, delay);
    QFETCH(int, seconds);
    QuarnNetIo displayIo(0, 0, 0, protoOptions("display"));
    QVERIFY(displayIo.setOwnAddress(Anzeige, 1, 0));
    QuarnProtocol display(&displayIo);
    QList<int> got;
    connect(&display, &QuarnProtocol::startClockReceived, this, [&](int s, const QuarnAddress &from) {
        QCOMPARE(from, QuarnAddress(Timekeeper, 1, 0));
        got << s;
    });
    // The timekeeper held the message `delay` ms in its queue.
    m_station->probe.send(delayedData(QuarnAddress(Timekeeper, 1, 0), QuarnAddress(Anzeige, 1, 0), 1,
                                      Vec(1, 1, 2).be16(0, 90), quint16(delay)));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 5000);
    // The displayed seconds include the delay the message spent in the timekeeper's queue.
    QCOMPARE(got.first(), seconds);
}

void TestProtocol::endToEndTrainingTimesDelay()
{
    QuarnNetIo clockIo(0, 0, 0, protoOptions("uhr"));
    // The clock registers as number 1 and receives a message addressed to kind 7, number 0.
    QVERIFY(clockIo.setOwnAddress(TrainingsZeiten, 0, 1));
    QuarnProtocol uhr(&clockIo);
    QList<qint64> got;
    connect(&uhr, &QuarnProtocol::TrainingsZeitenReceived, this,
            [&](time_t t, int, const TrainingsData &, const QuarnAddress &) { got << qint64(t); });
    m_station->probe.send(delayedData(QuarnAddress(Buero, 0, 0), QuarnAddress(TrainingsZeiten, 0, 0), 1,
                                      Vec(2, 9, 24).be32(12, 1750000000).be32(20, 1), 1500));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 5000);
    // 1500 ms of delay add 2 seconds to the send time, rounded as for the clock start.
    QCOMPARE(got.first(), qint64(1750000002));
}

void TestProtocol::controlBytesFromTheNetworkInTheLog_data()
{
    // A station that puts line breaks and terminal escapes into its texts:
    // the log still holds one line per message, the bytes escaped.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("line");
    // CR LF followed by text shaped like a log line, then an escape sequence that would clear a
    // terminal.
    const QByteArray forged = "Rekord\r\n12:00:00:000 Warning forged\x1b[2J";
    QTest::newRow("record text") << QByteArray(Vec(2, 11, 64).be16(0, 107).text(2, forged))
                                 << QByteArray("QuarnProtocol::recvRecord 107 'Rekord\\r\\n12:00:00:000 Warning "
                                               "forged\\x1B[2J'");
    // The second name holds ESC and BEL, which must appear as \x1B and \x07.
    QTest::newRow("judge names") << QByteArray(Vec(4, 2, 96).text(0, "An\nja").text(32, "\x1b]0;x\x07").text(64, "O"))
                                 << QByteArray("Kampfrichter: 'An\\nja' '\\x1B]0;x\\x07' 'O'");
    // Only the first court's names are filled; the second name field stays empty and is logged as
    // ''.
    QTest::newRow("all judge names") << QByteArray(Vec(5, 2, 288).text(0, "A\r1").text(64, "Ob\nmann"))
                                     << QByteArray("Namen(1.1). 'A\\r1' '' 'Ob\\nmann'");
}

void TestProtocol::controlBytesFromTheNetworkInTheLog()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, line);
    // Passing nullptr restores Qt's default handler and returns QtTest's, which is reinstalled
    // when leaving the function.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // From here on, log output goes to the file named by LumoDebug::logFileName().
    installDebugLog();
    QuarnNetIo displayIo(0, 0, 0, protoOptions("display"));
    QVERIFY(displayIo.setOwnAddress(Anzeige, 1, 0));
    QuarnProtocol display(&displayIo);
    int handled = 0;
    // Counting deliveries lets the wait end once the forged datagram has arrived at the display's
    // transport.
    connect(&displayIo, &QuarnNetIo::dataReceived, this, [&]() { ++handled; });
    m_station->probe.send(delayedData(QuarnAddress(Chief, 1, 0), QuarnAddress(Anzeige, 1, 0), 1, payload, 0));
    QTRY_COMPARE(handled, 1);
    // A last warning written after the forged message has been handled.
    qWarning("end of the messages");
    qInstallMessageHandler(previous);
    // dismiss() keeps the guard from installing the handler a second time.
    restore.dismiss();

    QFile f(LumoDebug::logFileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    // The message must appear on one Debug line, with its control bytes written as escapes.
    QVERIFY2(log.contains(" Debug " + line + "\n"), log.constData());
    // Every nonempty line must open with a time stamp and a level; a raw line break inside a
    // message would start a line without one.
    static const QRegularExpression format(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d (Debug|Warning|Critical|Fatal|Assert) "));
    for (const QByteArray &l : log.split('\n')) {
        QVERIFY2(l.isEmpty() || QString::fromUtf8(l).contains(format), l.constData());
        QVERIFY2(!l.contains('\r') && !l.contains('\x1b') && !l.contains('\x07'), l.constData());
        // "Warning forged" may appear only inside the recvRecord line, never as a line of its own.
        QVERIFY2(!l.contains("Warning forged") || l.contains("recvRecord"), l.constData());
    }
}

QTEST_MAIN(TestProtocol)
#include "tst_protocol.moc"
