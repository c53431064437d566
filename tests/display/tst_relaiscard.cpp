// The relay cards on a serial port: the detection handshake, the frames for
// the clock's minutes and warning, resynchronisation on garbled input, and the
// all-off frames that must reach the cards when the program ends. The port is
// one end of a pseudo-terminal pair; a small card emulator sits on the other.

#include "CardEmulator.h"
#include "LumoTools.h"
#include "RelaisCard.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

using CardTest::CardEmulator;
using CardTest::frame;
using CardTest::PtyPair;

namespace {

QStringList g_debug;
QtMessageHandler g_previous = nullptr;

// Debug messages are kept in g_debug so that tests can filter them for log lines; every other type
// goes to the handler that was installed before, if there was one.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        g_debug << text;
    else if (g_previous)
        g_previous(type, context, text);
}

// One captured message box: the text and icon that RelaisCard passed to the message box handler.
struct Box {
    QString text;
    QMessageBox::Icon icon;
};

} // namespace

// Each test function builds its own pty pairs and points RelaisCard at them through the ports list
// in QSettings, then checks the frames that the emulator records, the captured boxes and the debug
// log.
class TestRelaisCard : public QObject {
    Q_OBJECT

private:
    // Holds the pty link names and the path of the port that never exists; it is removed when the
    // test object goes away.
    QTemporaryDir m_dir;
    // Filled by the handler installed in initTestCase and emptied before every test function, so
    // sizes compare per test.
    QList<Box> m_boxes;
    // Incremented before each use, so every PtyPair gets a distinct name within the directory.
    int m_pairs = 0;

    // The settings location comes from the organisation and application names set in initTestCase,
    // so these ports stay apart from any other settings.
    void usePorts(const QStringList &ports) { QSettings().setValue(QLatin1String(RelaisCard::PortsKey), ports); }

    // A chain of cards on a fresh pty pair, detected by card; the lamp test
    // is over (all relays back off) and the emulator's record emptied.
    std::unique_ptr<PtyPair> chainOf(int cards, CardEmulator &emulator, RelaisCard &card)
    {
        // The pair is returned to the caller, so the pty lives as long as the caller holds it;
        // dropping it unplugs the cards.
        auto pair = std::make_unique<PtyPair>(m_dir.path(), QString::number(++m_pairs));
        if (!pair->ready() || !emulator.open(pair->cardSide))
            return nullptr;
        // For 2 cards the reply is frame(254, 0, 1), frame(254, 1, 1), frame(1, 2, 0): one 254
        // frame per card and a chain count that agrees, so no count mismatch is logged.
        emulator.answer.clear();
        for (int i = 0; i < cards; ++i)
            emulator.answer += frame(254, i, 1);
        emulator.answer += frame(1, cards, 0);
        usePorts({pair->portName});
        card.setTimings(5000, 60000);
        // Every failed step returns null, so the caller's QVERIFY(pair) fails instead of a later
        // comparison.
        if (!card.detect() || !QTest::qWaitFor([&]() { return card.cardCount() == cards; }, 10000))
            return nullptr;
        // Frames reach the cards in order: once every card is off again,
        // nothing of the detection is still on its way.
        card.resetPort();
        if (!QTest::qWaitFor([&]() { return emulator.allSet(cards, 0); }, 10000))
            return nullptr;
        // Only frames caused by the test body are compared afterwards.
        emulator.frames.clear();
        return pair;
    }

private slots:
    // The message box handler keeps boxes from being shown and records them in m_boxes; the debug
    // handler chains to the previous one.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Tafelwerk"));
        g_previous = qInstallMessageHandler(collect);
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon icon) { m_boxes << Box{text, icon}; });
    }

    // Restores both handlers that initTestCase replaced.
    void cleanupTestCase()
    {
        setMessageBoxHandler(MessageBoxHandler());
        qInstallMessageHandler(g_previous);
    }

    // Runs before each test function and each data row.
    void init()
    {
        m_boxes.clear();
        g_debug.clear();
    }

    // answer is what the emulator replies, cards is the expected count and differ says whether a
    // "cardcount differ" debug line is expected.
    void detection_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("differ");

        QTest::newRow("three cards answer, the chain's count agrees")
            << frame(254, 0, 5) + frame(254, 1, 5) + frame(254, 2, 5) + frame(1, 3, 0) << 3 << false;
        // The count follows the chain's number in frame(1, n, 0): with no 254 frames and n = 2 the
        // count is 2, but the mismatch is logged.
        QTest::newRow("only the initialisation comes back") << frame(1, 2, 0) << 2 << true;
        QTest::newRow("the chain counts more cards than answered") << frame(254, 0, 9) + frame(1, 2, 0) << 2 << true;
        // These two rows check that stray bytes before or between frames are skipped without
        // disturbing the count.
        QTest::newRow("a stray byte before the answer")
            << QByteArray("\x55") + frame(254, 0, 7) + frame(1, 1, 0) << 1 << false;
        QTest::newRow("garbage between the frames")
            << frame(254, 0, 7) + QByteArray("\x01\x02\x7f") + frame(254, 1, 7) + frame(1, 2, 0) << 2 << false;
    }

    void detection()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, cards);
        QFETCH(bool, differ);

        PtyPair pair(m_dir.path(), QString::number(++m_pairs));
        QVERIFY(pair.ready());
        CardEmulator emulator(answer);
        QVERIFY2(emulator.open(pair.cardSide), qPrintable(emulator.port.errorString()));
        usePorts({pair.portName});

        RelaisCard card;
        // The second timing is short here, so the lamp test's pause ends within the wait at the
        // end.
        card.setTimings(5000, 300);
        QVERIFY(card.detect());
        QTRY_COMPARE_WITH_TIMEOUT(card.cardCount(), cards, 10000);
        QCOMPARE(card.portName(), pair.portName);

        QVERIFY(!emulator.frames.isEmpty());
        // The handshake starts with frame(1, 0, 0), sent before any reply is read.
        QCOMPARE(emulator.frames.first(), frame(1, 0, 0));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().icon, QMessageBox::Information);
        QVERIFY2(m_boxes.first().text.endsWith(QStringLiteral(" cards found on '%1'").arg(pair.portName)),
                 qPrintable(m_boxes.first().text));
        // Only the presence of the log line is compared, not how often it appears.
        QCOMPARE(g_debug.filter(QStringLiteral("cardcount differ")).size() > 0, differ);

        // The lamp test: everything on, and after the pause everything off.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.has(frame(3, 0, 0xFF)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(emulator.allSet(cards, 0x00), 10000);
    }

    // Each expected entry starts with "C:" for a critical box or "I:" for an information box;
    // %name% is replaced by the real path.
    void scan_data()
    {
        QTest::addColumn<QStringList>("ports"); // "missing", "silent" or "cards"
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("found");

        // Boxes are matched by prefix, so the text after "unable to open device '...', " may vary.
        QTest::newRow("the third port has the cards")
            << QStringList{"missing", "silent", "cards"}
            << QStringList{"C:unable to open device '%missing%', ", "I:no realiscard found at '%silent%'",
                           "I:1 cards found on '%cards%'"}
            << true;
        QTest::newRow("no port answers") << QStringList{"silent", "missing"}
                                         << QStringList{"I:no realiscard found at '%silent%'",
                                                        "C:unable to open device '%missing%', "}
                                         << false;
        // Detection stops at the first port with cards, so only one box appears.
        QTest::newRow("the first port answers, the rest is not tried")
            << QStringList{"cards", "silent"} << QStringList{"I:1 cards found on '%cards%'"} << true;
    }

    void scan()
    {
        QFETCH(QStringList, ports);
        QFETCH(QStringList, expected);
        QFETCH(bool, found);

        // Both pairs exist for every row, even if the row lists neither port.
        PtyPair silentPair(m_dir.path(), QString::number(++m_pairs));
        PtyPair cardsPair(m_dir.path(), QString::number(++m_pairs));
        QVERIFY(silentPair.ready() && cardsPair.ready());
        CardEmulator silent;
        CardEmulator cards(frame(254, 0, 1) + frame(1, 1, 0));
        QVERIFY(silent.open(silentPair.cardSide) && cards.open(cardsPair.cardSide));
        // This path is inside the temporary directory and never created, so opening it fails.
        const QString missing = m_dir.path() + QStringLiteral("/no-such-port");

        QStringList names;
        for (const QString &p : ports)
            names << (p == "missing" ? missing : p == "silent" ? silentPair.portName : cardsPair.portName);
        usePorts(names);

        RelaisCard card;
        card.setTimings(400, 60000);
        QCOMPARE(card.detect(), found);
        QCOMPARE(card.cardCount(), found ? 1 : 0);

        QCOMPARE(m_boxes.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QString want = expected.at(i).mid(2);
            want.replace("%missing%", missing).replace("%silent%", silentPair.portName);
            want.replace("%cards%", cardsPair.portName);
            const QMessageBox::Icon icon =
                expected.at(i).startsWith("C:") ? QMessageBox::Critical : QMessageBox::Information;
            QVERIFY2(m_boxes.at(i).text.startsWith(want), qPrintable(m_boxes.at(i).text));
            QCOMPARE(m_boxes.at(i).icon, icon);
        }
        // The silent port was asked once when its turn came, else never.
        const int s = int(ports.indexOf("silent")), c = int(ports.indexOf("cards"));
        // For {"cards", "silent"}, s = 1 and c = 0, so silent is never asked; for {"missing",
        // "silent", "cards"}, s = 1 and c = 2, so it gets exactly frame(1, 0, 0).
        const bool asked = s >= 0 && (c < 0 || s < c);
        QCOMPARE(silent.frames, asked ? QList<QByteArray>{frame(1, 0, 0)} : QList<QByteArray>());
    }

    // Minute m lights the lowest m + 1 relays: minute 2 gives 0x07. start takes seconds, so 125 s
    // is 2 whole minutes. Values above 7 show 0xFF and negative ones show 0x00, even at INT_MAX
    // and INT_MIN.
    void clockFrames_data()
    {
        QTest::addColumn<bool>("viaStart"); // start(seconds) or minute(m)
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bits");

        QTest::newRow("start at 125 s: minute 2") << true << 125 << 0x07;
        QTest::newRow("start at 59 s: minute 0") << true << 59 << 0x01;
        QTest::newRow("start at 7 minutes") << true << 420 << 0xFF;
        QTest::newRow("minute 0") << false << 0 << 0x01;
        QTest::newRow("minute 4") << false << 4 << 0x1F;
        QTest::newRow("minute 7") << false << 7 << 0xFF;
        QTest::newRow("minute 8 shows all") << false << 8 << 0xFF;
        QTest::newRow("a huge minute shows all") << false << INT_MAX << 0xFF;
        QTest::newRow("minute -1 shows none") << false << -1 << 0x00;
        QTest::newRow("a hugely negative minute shows none") << false << INT_MIN << 0x00;
    }

    void clockFrames()
    {
        QFETCH(bool, viaStart);
        QFETCH(int, value);
        QFETCH(int, bits);

        CardEmulator emulator;
        RelaisCard card;
        const auto pair = chainOf(2, emulator, card);
        QVERIFY(pair);

        if (viaStart)
            card.start(value);
        else
            card.minute(value);
        // With two cards, one frame(3, card, bits) goes to each card, in card order.
        QTRY_COMPARE_WITH_TIMEOUT(emulator.frames.size(), 2, 10000);
        QCOMPARE(emulator.frames, (QList<QByteArray>{frame(3, 0, bits), frame(3, 1, bits)}));
    }

    void warningBlinkAndReset()
    {
        CardEmulator emulator;
        RelaisCard card;
        const auto pair = chainOf(2, emulator, card);
        QVERIFY(pair);

        // Relay 5 toggles on every card at once, then every second.
        card.Achtung();
        QVERIFY(card.blinking());
        QTRY_VERIFY_WITH_TIMEOUT(emulator.frames.size() >= 2, 10000);
        // Bit 0x10 is relay 5; the first toggle goes to card 0 and then to card 1.
        QCOMPARE(emulator.frames.mid(0, 2), (QList<QByteArray>{frame(8, 0, 0x10), frame(8, 1, 0x10)}));
        // A second toggle on the last card shows that the blinking repeats.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.count(frame(8, 1, 0x10)) >= 2, 10000);

        // The next minute ends the warning.
        card.minute(1);
        QVERIFY(!card.blinking());
        // Minute 1 gives 0x03 on both cards, with the warning bit cleared.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.allSet(2, 0x03), 10000);

        // So does the reset from the LAN, which switches everything off.
        card.Achtung();
        card.resetPort();
        QVERIFY(!card.blinking());
        // After resetPort, both cards are all off and no further toggle is expected.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.allSet(2, 0x00), 10000);
    }

    void allOffWhenTheProgramEnds()
    {
        CardEmulator emulator;
        auto card = std::make_unique<RelaisCard>();
        const auto pair = chainOf(3, emulator, *card);
        QVERIFY(pair);

        card->minute(7);
        card->Achtung();
        // Gone before the event loop had a chance to send anything.
        card.reset();
        QTRY_VERIFY_WITH_TIMEOUT(emulator.allSet(3, 0x00), 10000);
        // Nine frames, in order: minute 7 to each card, the first warning toggle to each card,
        // then all off to each card.
        const QList<QByteArray> expected{frame(3, 0, 0xFF), frame(3, 1, 0xFF), frame(3, 2, 0xFF),
                                         frame(8, 0, 0x10), frame(8, 1, 0x10), frame(8, 2, 0x10),
                                         frame(3, 0, 0x00), frame(3, 1, 0x00), frame(3, 2, 0x00)};
        // An exact comparison, so any toggle sent after destruction would fail the test.
        QCOMPARE(emulator.frames, expected);
    }

    void unpluggedWhileInUse()
    {
        // The cards go away (socat ends) while blinking: the port is closed
        // at once, so nothing keeps waking the program, with one line in the
        // log; a new detection finds the cards plugged in again.
        CardEmulator emulator;
        RelaisCard card;
        auto pair = chainOf(2, emulator, card);
        QVERIFY(pair);
        QSignalSpy lost(&card, &RelaisCard::portLost);
        card.Achtung();
        // Cleared after the warning starts, so only lines caused by the unplugging are counted.
        g_debug.clear();
        m_boxes.clear();
        emulator.port.close();
        // Closing the emulator's side and destroying the pair ends the pty under the open port.
        pair.reset();

        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
        QVERIFY(!card.isOpen());
        QCOMPARE(card.cardCount(), 0);
        QVERIFY(!card.blinking());
        const QStringList failures = g_debug.filter(QStringLiteral("failed:"));
        QCOMPARE(failures.size(), 1);
        // Exactly one log line containing "failed:", and it mentions "closed"; no box is shown.
        QVERIFY2(failures.first().contains(QStringLiteral("closed")), qPrintable(failures.first()));
        QVERIFY(m_boxes.isEmpty());
        // Writes to the closed port are lost quietly.
        card.minute(3);
        card.resetPort();
        // Writing after the loss does not signal portLost again.
        QCOMPARE(lost.size(), 1);

        CardEmulator again;
        // chainOf writes the new pair's port into the settings, so the same RelaisCard detects
        // again.
        const auto replugged = chainOf(1, again, card);
        QVERIFY(replugged);
        QVERIFY(card.isOpen());
        card.minute(0);
        QTRY_VERIFY_WITH_TIMEOUT(again.has(frame(3, 0, 0x01)), 10000);
        // A working port after replugging adds no portLost signal.
        QCOMPARE(lost.size(), 1);
    }

    void redetectionOnTheOpenPort()
    {
        // Switching the relays off leaves the port open; switching them on
        // again detects on the same port.
        CardEmulator emulator;
        RelaisCard card;
        const auto pair = chainOf(1, emulator, card);
        QVERIFY(pair);
        m_boxes.clear();
        // A second detection runs while chainOf's port is still open.
        QVERIFY(card.detect());
        QCOMPARE(card.cardCount(), 1);
        // Exactly one information box is expected from the repeated detection.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().icon, QMessageBox::Information);
    }
};

// The test runs under QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestRelaisCard)
#include "tst_relaiscard.moc"
