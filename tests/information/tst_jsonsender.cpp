// The JSON feed: the address dialog and its refusals, the exact datagram of
// every area event on a UDP listener, texts that JSON must escape, and
// silence while the feed is off.

#include "../net/ProtocolTestSupport.h"
#include "../widgets/WidgetTestSupport.h"
#include "ShotSupport.h"
#include "JsonSender.h"
#include "LumoPrompt.h"
#include "LumoTools.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <functional>

namespace {

const int WaitMs = 10000;

using Event = std::function<void(QuarnProtocol &)>;

// Only the area number varies; the other two address parts stay fixed, so every test event comes
// from the same sender and differs only by area.
QuarnAddress area(int flaeche) { return QuarnAddress(Chief, flaeche, 0); }

// Club, discipline, federation and nation are fixed, and the feed's expected datagrams repeat
// them. The value given is in hundredths: 2550 appears as "given": 25.50. quint32(-50) appears as
// -0.50, so the sender reads this field as signed.
NetStarterLong nextStarter(int nummer, const QByteArray &name, quint32 given)
{
    return WidgetTest::starterRecord(nummer, name.constData(), "RV Musterstadt", "1er Kunstradsport Frauen", 0, given,
                                     0, "BDR", "GER");
}

// The points are in hundredths. Judging from the datagram rows, state 4 yields "isFinal": 1 and
// state 3 yields "isFinal": 0.
NetStarter score(int nummer, const QByteArray &name, int punkte, int state)
{
    return WidgetTest::scoreRecord(nummer, punkte, state, 0, name.constData());
}

// The datagram text, line by line.
QByteArray lines(std::initializer_list<const char *> fieldLines)
{
    // Builds the exact text the feed sends: one field per line, indented by two spaces. For
    // example, lines({"a", "b"}) gives "{\n  a,\n  b\n}\n". An empty list gives "{\n}\n".
    QByteArray text = "{\n";
    const int n = int(fieldLines.size());
    int i = 0;
    for (const char *line : fieldLines)
        text += QByteArray("  ") + line + (++i < n ? ",\n" : "\n");
    return text + "}\n";
}

// Answers the address dialog with the texts, or rejects it when address is
// null; records the message boxes shown.
struct DialogAnswer {
    // One entry per message box, as "title|text", in the order they were shown.
    QStringList boxes;
    // Counts only the dialogs that are not message boxes, that is, the address dialog.
    int dialogs = 0;
    QString screenshot; // the dialog is saved there when set

    // The handler captures this, so the object must outlive every prompt shown while it exists.
    // The destructor removes the handler again.
    DialogAnswer(const QString &address, const QString &port)
    {
        LumoPrompt::setHandler([this, address, port](QDialog *dialog) {
            // Message boxes are checked first so that refusals are recorded and closed with Ok
            // without being counted as address dialogs.
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
                return;
            }
            ++dialogs;
            // The dialog is captured before it is filled or rejected, so the picture shows it as
            // the user would first see it.
            if (!screenshot.isEmpty()) {
                dialog->adjustSize();
                QVERIFY(ShotTest::saveShot(dialog, screenshot));
            }
            // Only a null address rejects. An empty but non-null QString, as in the "empty
            // address" row, is typed into the field and accepted, so the sender's own check must
            // refuse it.
            if (address.isNull()) {
                dialog->reject();
                return;
            }
            // The fields are looked up by object name. If either is missing, QVERIFY fails the
            // test and returns from the handler without answering the dialog.
            auto *a = dialog->findChild<QLineEdit *>(QStringLiteral("address"));
            auto *p = dialog->findChild<QLineEdit *>(QStringLiteral("port"));
            QVERIFY(a && p);
            a->setText(address);
            p->setText(port);
            dialog->accept();
        });
    }
    // Clearing the handler here stops later prompts from reaching a destroyed object through the
    // captured this.
    ~DialogAnswer() { LumoPrompt::setHandler({}); }
};

} // namespace

// Needed so the std::function can be stored in a QTest data column and fetched back in
// datagrams().
Q_DECLARE_METATYPE(Event)

class tst_jsonsender : public QObject {
    Q_OBJECT

    QuarnNetIo *m_io = nullptr;
    // All four objects are created in init() and deleted in cleanup(), so each test function
    // starts with a fresh feed and listener.
    QuarnProtocol *m_protocol = nullptr;
    JsonSender *m_sender = nullptr;
    QUdpSocket *m_listener = nullptr;

    // Points the feed at the listener on loopback. The answer object is destroyed on return, so
    // the dialog handler is gone before the test goes on.
    void startFeed()
    {
        DialogAnswer answer(QStringLiteral("127.0.0.1"), QString::number(m_listener->localPort()));
        m_sender->setActive(true);
        QVERIFY(m_sender->isActive());
    }

    // The next datagrams up to count, waiting at most WaitMs for them.
    QList<QByteArray> receive(int count)
    {
        // Returns fewer than count datagrams if the WaitMs budget runs out. Callers treat a short
        // list as silence.
        QList<QByteArray> got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < count && timer.elapsed() < WaitMs) {
            if (!m_listener->hasPendingDatagrams()) {
                // A short wait keeps the loop checking the timer even when nothing arrives.
                m_listener->waitForReadyRead(50);
                continue;
            }
            // The buffer is sized to the pending datagram, so each entry holds exactly one
            // datagram's bytes.
            QByteArray datagram(int(m_listener->pendingDatagramSize()), '\0');
            m_listener->readDatagram(datagram.data(), datagram.size());
            got << datagram;
        }
        return got;
    }

    // The datagrams before a marker event: exactly what the events sent.
    QList<QByteArray> receiveUpToMarker()
    {
        // A place of -77 on area 9 is sent after the events under test. Everything received before
        // its datagram therefore came from those events, which lets a test check both what arrived
        // and that nothing more did.
        emit m_protocol->PlatzReceived(-77, area(9));
        QList<QByteArray> got;
        for (;;) {
            const QList<QByteArray> next = receive(1);
            // Without a marker, the list ends in "no marker", so a following QCOMPARE fails with a
            // visible reason instead of passing on a partial list.
            if (next.isEmpty())
                return got << "no marker";
            // Any datagram containing the bytes -77 counts as the marker, so test values must
            // never contain them.
            if (next.first().contains("-77"))
                return got;
            got << next.first();
        }
    }

private slots:
    void init()
    {
        m_io = new QuarnNetIo(0, 0, 0, protoOptions("skorbild"));
        m_protocol = new QuarnProtocol(m_io);
        m_sender = new JsonSender(m_protocol);
        m_listener = new QUdpSocket();
        // Port 0 lets the system choose a free port. startFeed() and stopAndCancel() read it back
        // through localPort().
        QVERIFY(m_listener->bind(QHostAddress(QHostAddress::LocalHost), 0));
    }

    void cleanup()
    {
        // Objects are deleted in the reverse order of their creation, because the sender was built
        // on the protocol and the protocol on the I/O object.
        LumoPrompt::setHandler({});
        delete m_listener;
        delete m_sender;
        delete m_protocol;
        delete m_io;
    }

    // The accepted rows show the rules: ports from 1024 to 65535, and numeric IPv4 or IPv6
    // addresses. Rejected are ports below 1024 or above 16 bits, negative, empty or non-numeric
    // ports, host names and empty addresses.
    void addressDialog_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("expectedPort");

        QTest::newRow("IPv4") << "127.0.0.1"
                              << "5000" << true << 5000;
        QTest::newRow("IPv6") << "::1"
                              << "1024" << true << 1024;
        QTest::newRow("highest port") << "10.1.2.3"
                                      << "65535" << true << 65535;
        QTest::newRow("port beyond 16 bits") << "127.0.0.1"
                                             << "70000" << false << 0;
        QTest::newRow("system port") << "127.0.0.1"
                                     << "1023" << false << 0;
        QTest::newRow("negative port") << "127.0.0.1"
                                       << "-5000" << false << 0;
        QTest::newRow("empty port") << "127.0.0.1"
                                    << "" << false << 0;
        QTest::newRow("port no number") << "127.0.0.1"
                                        << "50x" << false << 0;
        QTest::newRow("host name") << "localhost"
                                   << "5000" << false << 0;
        QTest::newRow("empty address") << ""
                                       << "5000" << false << 0;
    }

    void addressDialog()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(bool, started);
        QFETCH(int, expectedPort);

        // Whether the address is accepted or refused, setActive(true) must emit active exactly
        // once, and its argument must be the outcome.
        QSignalSpy spy(m_sender, &JsonSender::active);
        DialogAnswer answer(address, port);
        m_sender->setActive(true);
        QCOMPARE(answer.dialogs, 1);
        QCOMPARE(m_sender->isActive(), started);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), started);
        if (started) {
            QVERIFY(answer.boxes.isEmpty());
            // Comparing QHostAddress values also covers "::1", whose text form could differ from
            // the input.
            QCOMPARE(m_sender->destination(), QHostAddress(address));
            QCOMPARE(int(m_sender->destinationPort()), expectedPort);
        } else {
            // A refusal shows exactly one message box, with this exact title and text. An
            // acceptance shows none.
            QCOMPARE(answer.boxes,
                     QStringList() << QString::fromUtf8(
                         "JSON sender|Die Parameter sind ungültig. <br>Der Sender wird nicht gestartet."));
        }
    }

    void stopAndCancel()
    {
        startFeed();
        // The spy starts after startFeed(), so it sees only the two emissions below.
        QSignalSpy spy(m_sender, &JsonSender::active);
        {
            // Switching off asks nothing.
            DialogAnswer answer(QStringLiteral("1.2.3.4"), QStringLiteral("2000"));
            m_sender->setActive(false);
            // The handler is installed but must stay unused. Switching off opens no dialog at all.
            QCOMPARE(answer.dialogs, 0);
        }
        QVERIFY(!m_sender->isActive());
        {
            // A closed dialog leaves the feed off and keeps the destination.
            DialogAnswer answer{QString(), QString()};
            // The cancelled dialog is saved as a picture in the working directory.
            answer.screenshot = QDir::current().absoluteFilePath(QStringLiteral("jsonsender_dialog.png"));
            m_sender->setActive(true);
            QCOMPARE(answer.dialogs, 1);
            QVERIFY(answer.boxes.isEmpty());
        }
        QVERIFY(!m_sender->isActive());
        // Both emissions report false: one from switching off, one from the cancelled start.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!spy.at(0).at(0).toBool() && !spy.at(1).at(0).toBool());
        // The destination still holds the loopback address and port that startFeed() set, so a
        // cancelled dialog does not overwrite them.
        QCOMPARE(m_sender->destination(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(m_sender->destinationPort(), m_listener->localPort());
    }

    void datagrams_data()
    {
        QTest::addColumn<Event>("event");
        QTest::addColumn<QList<QByteArray>>("expected");

        // true maps to "red" and false to "green". The key "comand" is spelled as the feed sends
        // it.
        QTest::newRow("red light") << Event([](QuarnProtocol &p) {
            emit p.AmpelReceived(true, area(2));
        }) << (QList<QByteArray>() << lines({"\"area\": 2", "\"comand\": \"ampel\"", "\"value\": \"red\""}));
        QTest::newRow("green light") << Event([](QuarnProtocol &p) {
            emit p.AmpelReceived(false, area(3));
        }) << (QList<QByteArray>() << lines({"\"area\": 3", "\"comand\": \"ampel\"", "\"value\": \"green\""}));
        // Starting the clock sends two datagrams in this order: the start with its offset, then an
        // ampel datagram with the value "none".
        QTest::newRow("clock start") << Event([](QuarnProtocol &p) { emit p.startClockReceived(12, area(1)); })
                                     << (QList<QByteArray>()
                                         << lines({"\"area\": 1", "\"comand\": \"startClock\"", "\"offset\": 12"})
                                         << lines({"\"area\": 1", "\"comand\": \"ampel\"", "\"value\": \"none\""}));
        QTest::newRow("clock stop") << Event([](QuarnProtocol &p) { emit p.stopClockReceived(area(1)); })
                                    << (QList<QByteArray>() << lines({"\"area\": 1", "\"comand\": \"stopClock\""}));
        QTest::newRow("clock reset") << Event([](QuarnProtocol &p) { emit p.resetClockReceived(area(3)); })
                                     << (QList<QByteArray>() << lines({"\"area\": 3", "\"comand\": \"resetClock\""}));
        QTest::newRow("next starter") << Event([](QuarnProtocol &p) {
            const NetStarterLong s = nextStarter(215, "Anna Berg", 2550);
            emit p.NextStarterReceived(&s, area(2));
        })
                                      << (QList<QByteArray>()
                                          << lines({"\"area\": 2", "\"comand\": \"competitor\"", "\"startnumber\": 215",
                                                    "\"name\": \"Anna Berg\"", "\"given\": 25.50",
                                                    "\"disciplin\": \"1er Kunstradsport Frauen\"",
                                                    "\"club\": \"RV Musterstadt\"", "\"federation\": \"BDR\"",
                                                    "\"nation\": \"GER\""}));
        QTest::newRow("next starter, negative given points")
            << Event([](QuarnProtocol &p) {
                   const NetStarterLong s = nextStarter(101, "Bo", quint32(-50));
                   emit p.NextStarterReceived(&s, area(1));
               })
            << (QList<QByteArray>() << lines(
                    {"\"area\": 1", "\"comand\": \"competitor\"", "\"startnumber\": 101", "\"name\": \"Bo\"",
                     "\"given\": -0.50", "\"disciplin\": \"1er Kunstradsport Frauen\"", "\"club\": \"RV Musterstadt\"",
                     "\"federation\": \"BDR\"", "\"nation\": \"GER\""}));
        QTest::newRow("final score") << Event([](QuarnProtocol &p) {
            const NetStarter s = score(215, "Anna Berg", 12345, 4);
            emit p.AnzeigeWertungReceived(&s, area(2));
        })
                                     << (QList<QByteArray>()
                                         << lines({"\"area\": 2", "\"comand\": \"judgement\"", "\"startnumber\": 215",
                                                   "\"name\": \"Anna Berg\"", "\"points\": 123.45", "\"isFinal\": 1"}));
        QTest::newRow("running score") << Event([](QuarnProtocol &p) {
            const NetStarter s = score(305, "Team Nord", 800, 3);
            emit p.AnzeigeWertungReceived(&s, area(3));
        })
                                       << (QList<QByteArray>()
                                           << lines({"\"area\": 3", "\"comand\": \"judgement\"", "\"startnumber\": 305",
                                                     "\"name\": \"Team Nord\"", "\"points\": 8.00", "\"isFinal\": 0"}));
        QTest::newRow("place") << Event([](QuarnProtocol &p) {
            emit p.PlatzReceived(3, area(1));
        }) << (QList<QByteArray>() << lines({"\"area\": 1", "\"comand\": \"rank\"", "\"value\": 3"}));
        QTest::newRow("pause on") << Event([](QuarnProtocol &p) {
            emit p.PauseReceived(true, area(2));
        }) << (QList<QByteArray>() << lines({"\"area\": 2", "\"comand\": \"pause\"", "\"value\": \"start\""}));
        QTest::newRow("pause off") << Event([](QuarnProtocol &p) {
            emit p.PauseReceived(false, area(2));
        }) << (QList<QByteArray>() << lines({"\"area\": 2", "\"comand\": \"pause\"", "\"value\": \"end\""}));
        QTest::newRow("record") << Event([](QuarnProtocol &p) {
            // The record signal carries no area. Its first argument, 215, appears as the "area"
            // field.
            emit p.RecordReceived(215, QString::fromUtf8("Neuer Rekord: 185,30 Punkte"));
        })
                                << (QList<QByteArray>() << lines({"\"area\": 215", "\"comand\": \"record\"",
                                                                  "\"text\": \"Neuer Rekord: 185,30 Punkte\""}));
        // Null records must produce no datagram at all. The empty expected list holds only if the
        // marker comes next.
        QTest::newRow("null starter") << Event([](QuarnProtocol &p) {
            emit p.NextStarterReceived(nullptr, area(1));
            emit p.AnzeigeWertungReceived(nullptr, area(1));
        }) << QList<QByteArray>();
    }

    void datagrams()
    {
        QFETCH(Event, event);
        QFETCH(QList<QByteArray>, expected);
        startFeed();

        event(*m_protocol);
        const QList<QByteArray> got = receiveUpToMarker();
        // The datagrams must first match byte for byte. Each is then parsed to make sure the
        // template yields valid JSON objects.
        QCOMPARE(got, expected);
        for (const QByteArray &datagram : got) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(datagram, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            QVERIFY(doc.isObject());
        }
    }

    // Names and texts come from other stations: whatever they hold, the
    // datagram parses and carries them unchanged.
    void escapedTexts_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");

        QTest::newRow("quote and backslash") << QByteArray("Ann\"a\\B") << QString::fromUtf8("Ann\"a\\B");
        QTest::newRow("control characters") << QByteArray("A\tB\nC\x01"
                                                          "D\x1f")
                                            << QString::fromUtf8("A\tB\nC\x01"
                                                                 "D\x1f");
        QTest::newRow("UTF-8") << QByteArray("Jürgen Weiß") << QString::fromUtf8("Jürgen Weiß");
        // A name that is not valid UTF-8 is expected to arrive as its Latin-1 reading, so the byte
        // fc becomes ü.
        QTest::newRow("Latin-1 bytes") << QByteArray("M\xfcller") << QString::fromUtf8("Müller");
        QTest::newRow("JSON in a name") << QByteArray("\"}, {\"x\": \"") << QString::fromUtf8("\"}, {\"x\": \"");
        QTest::newRow("line and paragraph separators") << QByteArray("A\xe2\x80\xa8"
                                                                     "B\xe2\x80\xa9"
                                                                     "C")
                                                       << QString::fromUtf8("A\u2028B\u2029C");
    }

    void escapedTexts()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        startFeed();

        const NetStarterLong starter = nextStarter(115, raw, 100);
        emit m_protocol->NextStarterReceived(&starter, area(1));
        const NetStarter running = score(115, raw, 100, 1);
        emit m_protocol->AnzeigeWertungReceived(&running, area(1));
        // The leading quote makes sure the record text gets escaped even when the row's own text
        // has nothing that needs escaping.
        emit m_protocol->RecordReceived(115, QString::fromLatin1("\"") + text);

        const QList<QByteArray> got = receiveUpToMarker();
        QCOMPARE(got.size(), 3);
        const QStringList keys = {QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("text")};
        const QStringList values = {text, text, QString::fromLatin1("\"") + text};
        for (int i = 0; i < got.size(); ++i) {
            QJsonParseError error;
            const QJsonObject object = QJsonDocument::fromJson(got.at(i), &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + got.at(i)));
            QCOMPARE(object.value(keys.at(i)).toString(), values.at(i));
            // The two records arrive on area 1, while the record reports its first argument, 115,
            // as the area.
            QCOMPARE(object.value(QStringLiteral("area")).toInt(), i < 2 ? 1 : 115);
            // Still the template's layout: one field per line, also for a
            // reader to whom the Unicode separators end a line (JavaScript).
            QCOMPARE(got.at(i).count('\n'), i == 0 ? 11 : i == 1 ? 8 : 5);
            // U+2028 and U+2029 must never appear as raw bytes, so they have to leave the sender
            // escaped.
            QVERIFY2(!got.at(i).contains("\xe2\x80\xa8") && !got.at(i).contains("\xe2\x80\xa9"), got.at(i).constData());
        }
    }

    void pointsText_data()
    {
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<QString>("text");
        // The points text has two decimals, and a negative value below one point keeps its sign:
        // -50 gives "-0.50".
        QTest::newRow("given") << 2550 << "25.50";
        QTest::newRow("below a point, negative") << -50 << "-0.50";
        QTest::newRow("zero") << 0 << "0.00";
        // A value too wide for the displays is cut instead of growing. For example, 123456789
        // hundredths gives "1234567" instead of 1234567.89, and the lowest int value gives
        // "-2147483".
        QTest::newRow("too wide for the displays") << 123456789 << "1234567";
        QTest::newRow("garbage from the wire") << int(0x80000000u) << "-2147483";
    }

    void pointsText()
    {
        QFETCH(int, hundredths);
        QFETCH(QString, text);
        const QString got = JsonText::points(hundredths);
        QCOMPARE(got, text);
        // The brackets are needed because QJsonDocument accepts only an array or an object at the
        // top level. The check proves that the text is a valid JSON number.
        QVERIFY(QJsonDocument::fromJson("[" + got.toLatin1() + "]").isArray());
    }

    void silentWhileOff()
    {
        // Before the first start the socket is not even bound.
        auto *socket = m_sender->findChild<QUdpSocket *>();
        // The sender owns its socket as a Qt child. The state check proves that merely
        // constructing the sender opens nothing.
        QVERIFY(socket);
        QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);

        startFeed();
        m_sender->setActive(false);
        emit m_protocol->AmpelReceived(true, area(1));
        emit m_protocol->startClockReceived(5, area(1));
        const NetStarter s = score(101, "X", 100, 4);
        emit m_protocol->AnzeigeWertungReceived(&s, area(1));
        // A direct send() while the feed is off must be dropped just like the events.
        m_sender->send(QStringLiteral("{}"));

        // The restart lets the marker go out. Any datagram sent or queued while the feed was off
        // would appear before it, and the list would not be empty.
        startFeed();
        QCOMPARE(receiveUpToMarker(), QList<QByteArray>());
    }
};

QTEST_MAIN(tst_jsonsender)
#include "tst_jsonsender.moc"
