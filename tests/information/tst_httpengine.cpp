// The HTTP engine against a server on loopback: one request at a time in
// queue order with the pauses between them, time-out and retries, the
// permission guard around the first request, receivers, cleared queues,
// addresses it must not fetch, TLS verification, downloads and the log.

#include "HttpEngine.h"
#include "HttpTestServer.h"
#include "LumoPrompt.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Upper bound for every QTRY wait below; the macros poll and return as soon as the condition
// holds, so a long bound only costs time when a check is going to fail anyway.
const int WaitMs = 10000;

// A snapshot of what a reply carried, taken once inside the slot, so the checks can run later
// without touching the reply again.
struct Got {
    int error = 0;
    QByteArray body;
    QString errorString;
    QSslConfiguration ssl;
};

// Reads the reply in one go: readAll drains it, so a second call on the same reply would find an
// empty body.
Got take(QNetworkReply *reply)
{
    Got g;
    g.error = reply->error();
    g.body = reply->readAll();
    g.errorString = reply->errorString();
    // The TLS configuration is taken from the request the engine built, not from the connection,
    // so tlsVerification sees the peer-verify mode and protocol the engine asked for even when the
    // handshake failed.
    g.ssl = reply->request().sslConfiguration();
    return g;
}

// The path of each request the server received, in the order of server.requests, so a whole
// sequence of requests and retries compares in one QCOMPARE.
QStringList paths(const HttpTestServer &server)
{
    QStringList list;
    for (const HttpTestRequest &r : server.requests)
        list.append(r.path());
    return list;
}

// The settings file as it stands on disk, or empty when it cannot be opened; this tells a value
// written through to the file from one only held in memory.
QByteArray storedSettingsText()
{
    QFile file(QSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every message seen while collectLog is installed; each test that reads it clears it first.
QStringList logLines;
// Only the messages above debug and info level that mention QIODevice, the sign of a reply read
// after it was closed or aborted.
QStringList warningLines;

// Installed as the Qt message handler for a short span; it does not pass messages on, so nothing
// logged in that span is printed.
void collectLog(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    logLines.append(text);
    // Qt's word for a device used wrongly, such as a closed reply read.
    if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QLatin1String("QIODevice")))
        warningLines.append(text);
}

} // namespace

// A receiver with slots of the right and of wrong shapes.
class Receiver : public QObject {
    Q_OBJECT
public:
    // One snapshot per call of the take slot, in call order.
    QList<Got> got;

public slots:
    // The global-scope qualifier is needed because this member take hides the free function of the
    // same name.
    void take(QNetworkReply *reply) { got.append(::take(reply)); }
    // Together with wrongArgument, a slot the engine must refuse because it cannot receive the
    // reply.
    void noArgument() {}
    void wrongArgument(int) {}
};

class tst_httpengine : public QObject {
    Q_OBJECT

private:
    HttpEngine *m_engine = nullptr;
    // Snapshots from the engine's finished signal; receiverSlot shows that a request given a
    // receiver does not land here, so only requests without one do.
    QList<Got> m_finished;

    // A fresh engine per test: the permission guard runs again and nothing
    // of the previous test is queued.
    void freshEngine()
    {
        // The previous test's engine is retired for good (the program never
        // deletes its one engine; fresh ones per test would pile up).
        delete m_engine;
        // Relies on instance() handing out a new engine once the old one is deleted, so the
        // permission guard and the queue start afresh.
        m_engine = HttpEngine::instance();
        m_finished.clear();
        // Connected before any request is made, so no finished signal of this engine is missed.
        connect(m_engine, &HttpEngine::finished, this,
                [this](QNetworkReply *reply) { m_finished.append(take(reply)); });
    }

private slots:
    void initTestCase()
    {
        // Organization and application name fix where a default-constructed QSettings reads and
        // writes, so every QSettings() in this file opens the same store.
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
    }

    void init()
    {
        // Access is allowed before each engine is made, so its permission guard asks nothing (the
        // "allowed" row of permissionGuard); permissionGuard overrides this and makes its own
        // engine.
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        freshEngine();
    }

    // Drops any prompt handler a test installed; a stale one would answer the next test's dialogs
    // through a lambda holding references to locals that no longer exist.
    void cleanup() { LumoPrompt::setHandler({}); }

    void queueOrderAndPacing()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        // Each reply echoes its own path, so a body shows which request it answers.
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            response.body = r.path().toUtf8();
            return response;
        };
        QList<qint64> handledMs;
        // Stamps the server's clock when the engine reports a reply as handled; the gap to the
        // next arrival is the pause the engine kept. Here the server is the context object, so the
        // lambda is not called once the server is gone.
        connect(m_engine, &HttpEngine::finished, &server, [&] { handledMs.append(server.nowMs()); });
        // Four posts in a row; queueLength counts the request in flight as well as the three still
        // waiting, hence 4.
        const QStringList sent = {"/a", "/b", "/c", "/d"};
        for (const QString &path : sent)
            m_engine->post(server.url(path), QByteArray("x=1"));
        // The first went out at once; the other three wait their turn.
        QCOMPARE(m_engine->queueLength(), 4);

        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 4, WaitMs);
        QCOMPARE(paths(server), sent);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(m_finished.at(i).error, 0);
            QCOMPARE(m_finished.at(i).body, sent.at(i).toUtf8());
        }
        // Starts at 1 because each request is measured against the one before it.
        for (int i = 1; i < 4; ++i) {
            // One at a time, and 100 ms after the previous reply was handled;
            // 1 ms for the rounding of both stamps.
            QVERIFY(server.requests.at(i).arrivedMs >= server.answeredMs.at(i - 1));
            // Example: reply 0 handled at 1000 ms and "/b" arriving at 1100 ms gives a gap of 100,
            // which passes against a pause of 100 minus 1.
            const qint64 gap = server.requests.at(i).arrivedMs - handledMs.at(i - 1);
            QVERIFY2(gap >= HttpEngine::PauseAfterSuccessMs - 1, qPrintable(QString::number(gap)));
        }
        QCOMPARE(server.requests.first().method, QByteArray("POST"));
        // The test server keys headers in lower case.
        QCOMPARE(server.requests.first().headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(server.requests.first().headers.value("user-agent").startsWith("Fenko-HttpEngine ("));
        // The queue is empty once the last reply has been delivered.
        QCOMPARE(m_engine->queueLength(), 0);
    }

    void retries_data()
    {
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("expectedSent");
        QTest::addColumn<bool>("deliveredOk");

        // 99 failures is more than any row allows attempts, so the server never answers this path
        // with success.
        QTest::newRow("three attempts, all fail") << 3 << 99 << 3 << false;
        QTest::newRow("one attempt") << 1 << 99 << 1 << false;
        // One failure and then success: "/flaky" is sent twice and its second, good reply is the
        // one delivered.
        QTest::newRow("second attempt succeeds") << 3 << 1 << 2 << true;
    }

    void retries()
    {
        QFETCH(int, maxAttempts);
        QFETCH(int, failures);
        QFETCH(int, expectedSent);
        QFETCH(bool, deliveredOk);

        // Two clearly different pauses, so each measured gap shows which one the engine kept.
        const int successPause = 50, failurePause = 300;
        m_engine->setPauses(successPause, failurePause);
        m_engine->setMaxAttempts(maxAttempts);
        HttpTestServer server;
        QVERIFY(server.start());
        int failed = 0;
        // A response left untouched carries the body "ok" that the success checks expect; only
        // "/flaky" fails, and only while failed is below failures.
        server.handler = [&](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/flaky") && failed < failures) {
                ++failed;
                response.status = 500;
                response.body = "broken";
            }
            return response;
        };
        m_engine->post(server.url("/flaky"), QByteArray("n=1"));
        m_engine->post(server.url("/next"), QByteArray("n=2"));

        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 2, WaitMs);
        QStringList expected;
        for (int i = 0; i < expectedSent; ++i)
            expected << "/flaky";
        expected << "/next";
        QCOMPARE(paths(server), expected);
        // Exactly one delivery per request, the last attempt's reply.
        QCOMPARE(m_finished.at(0).error == 0, deliveredOk);
        QCOMPARE(m_finished.at(0).body, deliveredOk ? QByteArray("ok") : QByteArray("broken"));
        QCOMPARE(m_finished.at(1).error, 0);

        for (int i = 1; i < server.requests.size(); ++i) {
            // Request i follows request i-1. For i below expectedSent, i-1 was a failed "/flaky";
            // at i equal to expectedSent, "/next" follows the last "/flaky", which failed only
            // when nothing good was delivered. Example: three attempts all failing give i = 1, 2,
            // 3 all after a failure (300 ms); the second-attempt row gives 300 ms at i = 1 and 50
            // ms at i = 2.
            const bool afterFailure = i < expectedSent || !deliveredOk;
            // Measured from the server's answer rather than from the engine's handling, which can
            // only make the gap larger, never smaller.
            const qint64 gap = server.requests.at(i).arrivedMs - server.answeredMs.at(i - 1);
            QVERIFY2(gap >= (afterFailure ? failurePause : successPause) - 1,
                     qPrintable(QStringLiteral("request %1 gap %2").arg(i).arg(gap)));
        }
    }

    void timeout_data()
    {
        // The mode goes through an int column and is cast back to the enum in the test.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<int>("expectedSent");
        QTest::addColumn<int>("expectedError");

        // The silence to wait for is short. The trickle sends a piece every
        // 100 ms for 3 s, half as long again as the silence allowed: the
        // test server shares the engine's thread, so a loaded machine that
        // holds that thread up stretches a gap for both, and it takes a
        // hold-up of 1.9 s to pass the silence.
        QTest::newRow("silence aborts") << int(HttpTestResponse::Stall) << 600 << 1 << 1
                                        << int(QNetworkReply::OperationCanceledError);
        // Two attempts, both stalled: the silence counts as a failed attempt, so the request is
        // sent again, and the cancel error of the last attempt is what is delivered.
        QTest::newRow("silence is a failed attempt")
            << int(HttpTestResponse::Stall) << 600 << 2 << 2 << int(QNetworkReply::OperationCanceledError);
        // With a 2000 ms silence allowed and a piece every 100 ms, no gap comes near the limit,
        // although the whole reply takes about 3 s.
        QTest::newRow("trickle keeps it alive") << int(HttpTestResponse::Trickle) << 2000 << 1 << 1 << 0;
    }

    void timeout()
    {
        QFETCH(int, mode);
        QFETCH(int, timeoutMs);
        QFETCH(int, maxAttempts);
        QFETCH(int, expectedSent);
        QFETCH(int, expectedError);

        m_engine->setTimeout(timeoutMs);
        m_engine->setMaxAttempts(maxAttempts);
        // Short pauses so a retry after a stall comes at once and the elapsed time is close to the
        // silences alone.
        m_engine->setPauses(10, 10);
        HttpTestServer server;
        QVERIFY(server.start());
        const int pieces = 30;
        // 30 pieces of 100 bytes: 3000 bytes in all, spread over about 3 s by the trickle.
        const QByteArray body(pieces * 100, 'z');
        server.handler = [&](const HttpTestRequest &) {
            HttpTestResponse response;
            response.mode = HttpTestResponse::Mode(mode);
            response.body = body;
            response.pieces = pieces;
            response.pieceMs = 100;
            return response;
        };
        // Started before the post, so elapsed time covers every attempt with its silence.
        QElapsedTimer elapsed;
        elapsed.start();
        warningLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectLog);
        // Puts the previous message handler back however the test leaves, a failed check included.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        m_engine->post(server.url("/slow"), QByteArray("a=b"));
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);

        QCOMPARE(m_finished.first().error, expectedError);
        QCOMPARE(server.requests.size(), expectedSent);
        if (expectedError == 0) {
            QCOMPARE(m_finished.first().body, body);
            // A trickle that outlasts the silence allowed and still succeeds shows the limit
            // applies to gaps between pieces, not to the whole reply.
            QVERIFY2(elapsed.elapsed() > timeoutMs, qPrintable(QString::number(elapsed.elapsed()))); // longer than the silence
        } else {
            // Each stalled attempt waits out the full silence: two attempts of 600 ms take at
            // least 1200 ms. The expected message gives 600 ms as 1 second.
            QVERIFY(elapsed.elapsed() >= expectedSent * timeoutMs);
            // Nothing is read from a reply once it has been aborted.
            QVERIFY2(warningLines.isEmpty(), qPrintable(warningLines.join('\n')));
            // Named as every other cut is, not as a bare "operation canceled".
            QVERIFY2(m_finished.first().errorString.contains(
                         QStringLiteral("Die Antwort von %1 stockte 1 Sekunden lang und wurde abgebrochen.")
                             .arg(server.url("/slow").toDisplayString())),
                     qPrintable(m_finished.first().errorString));
        }
        // Also checked on success, so a reply read wrongly on the trickle path shows up too.
        QVERIFY2(warningLines.isEmpty(), qPrintable(warningLines.join('\n')));
    }

    // Replies from outside addresses: one too large or one that never ends
    // fails at once with a clear error, and the next request goes out.
    void replyLimits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<bool>("announced"); // the size in the header
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<int>("expectedError");

        // 64 KiB, 65536 bytes; four times that is the 256 kB named in the file error expected
        // below.
        const int limit = 64 * 1024; // in memory; a file may take four times that
        const int now = int(HttpTestResponse::Now), trickle = int(HttpTestResponse::Trickle);
        const int tooLarge = int(QNetworkReply::UnknownContentError);
        // Exactly at the limit passes: the limit is the largest size allowed, not the first size
        // refused.
        QTest::newRow("in memory, at the limit") << now << limit << true << false << 0;
        QTest::newRow("in memory, past the limit") << now << limit + 1 << true << false << tooLarge;
        // With no size in the header, the excess can only be found while reading; eight times the
        // limit is far past it.
        QTest::newRow("in memory, past the limit, size unannounced") << now << 8 * limit << false << false << tooLarge;
        QTest::newRow("in memory, unannounced, at the limit") << now << limit << false << false << 0;
        QTest::newRow("to a file, at its limit") << now << 4 * limit << true << true << 0;
        QTest::newRow("to a file, past its limit") << now << 4 * limit + 1 << true << true << tooLarge;
        QTest::newRow("to a file, past its limit, size unannounced") << now << 8 * limit << false << true << tooLarge;
        // Every piece comes well within the silence allowed, the whole
        // takes far longer than an attempt may.
        QTest::newRow("trickling past the deadline")
            << trickle << 1000 << true << false << int(QNetworkReply::TimeoutError);
        // The unannounced file case of the deadline, so a file download also ends at the deadline
        // and not at the silence.
        QTest::newRow("to a file, trickling past the deadline")
            << trickle << 1000 << false << true << int(QNetworkReply::TimeoutError);
    }

    void replyLimits()
    {
        QFETCH(int, mode);
        QFETCH(int, bodyBytes);
        QFETCH(bool, announced);
        QFETCH(bool, toFile);
        QFETCH(int, expectedError);

        const int limit = 64 * 1024;
        // Memory limit first, file limit second, as the rows expect.
        m_engine->setSizeLimits(limit, 4 * limit);
        m_engine->setTimeout(1000);
        // The silence of 1000 ms is never reached by 100 ms gaps; the deadline of 1500 ms for a
        // whole attempt ends a 10 s trickle. The expected message gives the 1500 ms as 2 seconds.
        m_engine->setDeadline(1500);
        // Three attempts are allowed, yet the path check below shows "/big" sent only once.
        m_engine->setMaxAttempts(3);
        m_engine->setPauses(10, 10);
        HttpTestServer server;
        QVERIFY(server.start());
        QByteArray body(bodyBytes, 'x');
        // A letter every 997 bytes, so a block that was dropped or moved would not compare equal,
        // as it could if every byte were the same.
        for (int i = 0; i < bodyBytes; i += 997)
            body[i] = char('a' + i % 26);
        server.handler = [&](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/big")) {
                response.mode = HttpTestResponse::Mode(mode);
                response.body = body;
                response.announceLength = announced;
                response.pieces = 100; // 100 ms apart: 10 s in all
                response.pieceMs = 100;
            }
            return response;
        };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An empty target keeps the body in memory, where got.body holds it; a file name sends it
        // to that file.
        const QString target = toFile ? dir.filePath("big.bin") : QString();
        Receiver receiver;
        QVERIFY(m_engine->get(server.url("/big"), target, &receiver, SLOT(take(QNetworkReply *))));
        QVERIFY(m_engine->get(server.url("/next"), &receiver, SLOT(take(QNetworkReply *))));

        // "/next" is queued behind "/big", so its arrival shows the queue went on after the
        // failure.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 2, WaitMs);
        const Got &got = receiver.got.first();
        QCOMPARE(got.error, expectedError);
        // Tried once only: the same request would meet the same limit.
        QCOMPARE(paths(server), (QStringList{"/big", "/next"}));
        QCOMPARE(receiver.got.at(1).error, 0);
        QCOMPARE(receiver.got.at(1).body, QByteArray("ok"));
        if (expectedError == 0) {
            // The size check comes first, so a mismatch is reported plainly before the
            // byte-for-byte comparison.
            QCOMPARE(toFile ? QFile(target).size() : got.body.size(), qint64(bodyBytes));
            if (toFile) {
                QFile file(target);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), body);
            } else {
                QCOMPARE(got.body, body);
            }
            return;
        }
        // A reply cut by a limit delivers no part of its body.
        QVERIFY(got.body.isEmpty());
        // The deadline wording for a timeout; otherwise the size wording, 256 kB for a file and 64
        // kB in memory.
        const QString clear = expectedError == int(QNetworkReply::TimeoutError)
                                  ? QStringLiteral("war nach 2 Sekunden nicht vollständig")
                              : toFile ? QStringLiteral("ist größer als 256 kB")
                                       : QStringLiteral("ist größer als 64 kB");
        QVERIFY2(got.errorString.contains(clear), qPrintable(got.errorString));
        QVERIFY2(got.errorString.contains(server.url("/big").toDisplayString()), qPrintable(got.errorString));
        // A failed download leaves neither the file nor its ".part" file behind.
        if (toFile) {
            QVERIFY(!QFile::exists(target));
            QVERIFY(!QFile::exists(target + ".part"));
        }
    }

    void permissionGuard_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: never asked
        QTest::addColumn<int>("answer");      // to the question, when asked
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("onNetwork");

        // Access already allowed: no question and the request goes out.
        QTest::newRow("allowed") << QVariant(true) << 0 << 0 << true;
        QTest::newRow("never asked, yes") << QVariant() << int(QMessageBox::Yes) << 1 << true;
        QTest::newRow("never asked, no") << QVariant() << int(QMessageBox::No) << 1 << false;
        // Switched off: no question, and the request is refused without going out.
        QTest::newRow("switched off") << QVariant(false) << 0 << 0 << false;
    }

    void permissionGuard()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, onNetwork);

        // An invalid QVariant in the row stands for a setting never stored, so the key is removed.
        if (stored.isValid())
            QSettings().setValue("HTTP_enabled", stored);
        else
            QSettings().remove("HTTP_enabled");
        // Written to disk before the new engine is made, so its guard starts from exactly this
        // state.
        QSettings().sync();
        freshEngine();

        int asked = 0;
        QString questionText, details;
        // Replaces showing the dialog: it checks the dialog is a message box, records its texts
        // and clicks the row's answer. In rows that ask nothing it is never called, so their
        // answer of 0 is never used.
        LumoPrompt::setHandler([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            ++asked;
            questionText = box->text();
            details = box->detailedText();
            // The default button is No, so pressing Enter declines access.
            QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::No));
            box->button(QMessageBox::StandardButton(answer))->click();
        });

        HttpTestServer server;
        QVERIFY(server.start());
        QStringList duringFlight;
        QList<QByteArray> onDisk;
        // Runs while the first request is at the server, so it records the setting as it is during
        // the flight, in memory and on disk.
        server.handler = [&](const HttpTestRequest &) {
            duringFlight << QSettings().value("HTTP_enabled").toString();
            onDisk << storedSettingsText();
            return HttpTestResponse();
        };

        m_engine->post(server.url("/first"), QByteArray("a=1"));
        if (!onNetwork) {
            // Answered inside the call, nothing went out.
            QCOMPARE(m_finished.size(), 1);
            // The refusal is delivered inside post itself, before any event-loop turn.
            QCOMPARE(m_finished.first().error, int(QNetworkReply::UnknownNetworkError));
            QCOMPARE(
                m_finished.first().errorString,
                QString::fromUtf8("Internetzugriff ausgeschaltet!<br> siehe Menü - Einstellungen - Internetzugriff "));
        }
        // Already true when access is off; otherwise waits for the reply.
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
        QCOMPARE(asked, questions);
        if (questions) {
            QVERIFY(questionText.contains("Internetzugriff"));
            // No advice to weaken the system's TLS set-up.
            QVERIFY(details.isEmpty());
            QVERIFY(!questionText.contains("openssl", Qt::CaseInsensitive));
        }
        if (onNetwork) {
            QCOMPARE(m_finished.first().error, 0);
            // The guard switches access off while the first request is out, so a crash during it
            // leaves access off; after the reply it is switched back on.
            QCOMPARE(duringFlight, QStringList{"false"});
            // Written through to the file before the request went out.
            QVERIFY2(onDisk.first().contains("HTTP_enabled=false"), onDisk.first().constData());
        }
        // After the first request the setting equals the outcome, and contains shows a refusal is
        // stored too, so a later start need not ask again.
        QCOMPARE(QSettings().value("HTTP_enabled").toBool(), onNetwork);
        QVERIFY(QSettings().contains("HTTP_enabled"));

        // The guard has run: the next request neither asks nor switches off.
        m_engine->post(server.url("/second"), QByteArray("a=2"));
        // The second request shows the guard runs only once per engine.
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 2, WaitMs);
        QCOMPARE(asked, questions);
        QCOMPARE(m_finished.at(1).error == 0, onNetwork);
        // With access off the server saw neither request.
        QCOMPARE(server.requests.size(), onNetwork ? 2 : 0);
        if (onNetwork)
            QCOMPARE(duringFlight.last(), QStringLiteral("true"));
    }

    void menuAnswerDuringFirstRequest()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &) {
            HttpTestResponse response;
            // Hold keeps the request unanswered until server.respond is called.
            response.mode = HttpTestResponse::Hold;
            return response;
        };
        m_engine->post(server.url("/first"), QByteArray());
        // Waits until the first request is at the server, so the menu answer below falls inside
        // its flight.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);

        // The user switches access off from the menu while the first
        // request is out; its reply must not switch it on again.
        LumoPrompt::setHandler([](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // The menu's question is answered No.
            box->button(QMessageBox::No)->click();
        });
        // Asks through the prompt handler above and stores the refusal while the first request is
        // still out.
        m_engine->enableHttp();
        // Answers the held request with the index it arrived under.
        server.respond(0, HttpTestResponse());
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
        // The request already in flight is still delivered normally.
        QCOMPARE(m_finished.first().error, 0);
        // The guard's end of the first request must not bring back the value it held before.
        QCOMPARE(QSettings().value("HTTP_enabled").toBool(), false);

        m_engine->post(server.url("/second"), QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 2, WaitMs);
        QCOMPARE(m_finished.at(1).error, int(QNetworkReply::UnknownNetworkError));
        // The second request was refused without reaching the server.
        QCOMPARE(server.requests.size(), 1);
    }

    void receiverSlot_data()
    {
        // Slot signatures built with the SLOT macro, as a caller passes them to get.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<bool>("queued");

        // Only this shape, a slot taking the reply, is accepted.
        QTest::newRow("takes the reply") << QByteArray(SLOT(take(QNetworkReply *))) << true;
        QTest::newRow("no argument") << QByteArray(SLOT(noArgument())) << false;
        QTest::newRow("int argument") << QByteArray(SLOT(wrongArgument(int))) << false;
        QTest::newRow("no such slot") << QByteArray(SLOT(missing(QNetworkReply *))) << false;
    }

    void receiverSlot()
    {
        QFETCH(QByteArray, slot);
        QFETCH(bool, queued);

        HttpTestServer server;
        QVERIFY(server.start());
        Receiver receiver;
        // get returns whether it queued the request; a slot that cannot take a reply is refused at
        // once.
        QCOMPARE(m_engine->get(server.url("/data"), &receiver, slot.constData()), queued);
        if (!queued) {
            // A refused request leaves nothing queued.
            QCOMPARE(m_engine->queueLength(), 0);
            // A later request shows nothing was sent before it.
            m_engine->post(server.url("/after"), QByteArray());
            QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
            QCOMPARE(paths(server), QStringList{"/after"});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 1, WaitMs);
        QCOMPARE(receiver.got.first().body, QByteArray("ok"));
        QCOMPARE(server.requests.first().method, QByteArray("GET"));
        // A request with a receiver is delivered only to it, not through the finished signal.
        QVERIFY(m_finished.isEmpty());
    }

    // A receiver gone takes its requests with it: the one in flight is
    // aborted, its connection closed, and the next request does not wait
    // for it beyond the pause after a failure.
    void receiverDeleted()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        // "/a" is held, so it is still in flight when its receiver is deleted.
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/a"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        // On the heap, so it can be deleted in the middle of the test.
        auto *gone = new Receiver;
        Receiver stays;
        QVERIFY(m_engine->get(server.url("/a"), gone, SLOT(take(QNetworkReply *))));
        QVERIFY(m_engine->get(server.url("/b"), &stays, SLOT(take(QNetworkReply *))));
        // Queue: "/a" and "/c" for the receiver to be deleted, "/b" for the one that stays,
        // between them.
        QVERIFY(m_engine->get(server.url("/c"), gone, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);

        // Taken on the server's clock just before the delete, the moment the pause after a failure
        // starts from.
        const qint64 deleted = server.nowMs();
        delete gone; // "/a" in flight, "/c" queued
        // Both requests of the deleted receiver are gone, the held one included, leaving only
        // "/b".
        QCOMPARE(m_engine->queueLength(), 1);
        // A non-negative close time for the first connection shows it was closed and not left
        // open.
        QTRY_VERIFY_WITH_TIMEOUT(server.closedMs.at(0) >= 0, WaitMs);

        QTRY_COMPARE_WITH_TIMEOUT(stays.got.size(), 1, WaitMs);
        const qint64 waited = server.requests.at(1).arrivedMs - deleted;
        // Waits the pause after a failure and not much more; the 2000 ms margin allows for a busy
        // machine while still showing the engine did not wait on the aborted "/a".
        QVERIFY2(waited >= HttpEngine::PauseAfterFailureMs - 1 && waited <= HttpEngine::PauseAfterFailureMs + 2000,
                 qPrintable(QString::number(waited)));
        // "/c" was never sent.
        QCOMPARE(paths(server), (QStringList{"/a", "/b"}));
        // A request dropped with its receiver is not delivered through finished instead.
        QVERIFY(m_finished.isEmpty());
        QCOMPARE(m_engine->queueLength(), 0);
    }

    void clearedQueueLateReply()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            response.body = r.path().toUtf8();
            // "/old" is held, so its reply can be made to come after the queue was cleared.
            if (r.path() == QLatin1String("/old"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        Receiver first, second;
        QVERIFY(m_engine->get(server.url("/old"), &first, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);
        // Cleared while "/old" is in flight.
        m_engine->clearQueue();
        QVERIFY(m_engine->get(server.url("/new"), &second, SLOT(take(QNetworkReply *))));
        m_engine->post(server.url("/post"), QByteArray());
        // The late answer to "/old", arriving after the new requests were queued.
        server.respond(0, HttpTestResponse());

        // The post is last in the queue, so its delivery means everything before it is done.
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
        // The old reply reached no one; each later request got its own.
        QVERIFY(first.got.isEmpty());
        QCOMPARE(second.got.size(), 1);
        QCOMPARE(second.got.first().body, QByteArray("/new"));
        QCOMPARE(m_finished.first().body, QByteArray("/post"));
        // "/old" counts once as sent; each later request went out after it.
        QCOMPARE(paths(server), (QStringList{"/old", "/new", "/post"}));
    }

    void onlyWebAddresses_data()
    {
        QTest::addColumn<QUrl>("url");

        // The same path without its first character, an address with no scheme.
        QTest::newRow("no scheme") << QUrl(QDir::current().absoluteFilePath("secret.txt").mid(1));
        QTest::newRow("absolute path") << QUrl(QDir::current().absoluteFilePath("secret.txt"));
        QTest::newRow("file") << QUrl::fromLocalFile(QDir::current().absoluteFilePath("secret.txt"));
        QTest::newRow("data") << QUrl("data:text/plain,secret");
        QTest::newRow("ftp") << QUrl("ftp://127.0.0.1/secret.txt");
    }

    void onlyWebAddresses()
    {
        QFETCH(QUrl, url);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The working directory is moved to the temporary one, so relative forms of the address
        // would point at the secret file.
        const QString old = QDir::currentPath();
        // Back where the suite runs, also when a check below fails.
        const auto back = qScopeGuard([&old] { QDir::setCurrent(old); });
        QVERIFY(QDir::setCurrent(dir.path()));
        // A file with known content; the empty body checked below shows none of it was read.
        QFile secret("secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();

        Receiver receiver;
        // Such an address is still accepted into the queue and fails when its turn comes.
        QVERIFY(m_engine->get(url, &receiver, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 1, WaitMs);
        // Moved back before the checks; the guard above covers a failure before this point.
        QVERIFY(QDir::setCurrent(old));
        // Every row fails the same way, with the protocol error.
        QCOMPARE(receiver.got.first().error, int(QNetworkReply::ProtocolUnknownError));
        QVERIFY(receiver.got.first().body.isEmpty());
        QCOMPARE(m_engine->queueLength(), 0);
    }

    void tlsVerification_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("self-signed, unknown") << false;
        QTest::newRow("self-signed, among the authorities") << true;
    }

    void tlsVerification()
    {
        QFETCH(bool, trusted);

        // Made once with openssl: a CA certificate for 127.0.0.1, valid
        // 2000 to 2100.
        const QList<QSslCertificate> certs =
            QSslCertificate::fromPath(QStringLiteral(QUARN_TEST_DATA "/selfsigned.crt"));
        QCOMPARE(certs.size(), 1);
        QFile keyFile(QStringLiteral(QUARN_TEST_DATA "/selfsigned.key"));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        // The private key that goes with the certificate.
        const QSslKey key(&keyFile, QSsl::Rsa);
        QVERIFY(!key.isNull());

        // The process-wide default, kept so it can be put back.
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        // The test authority never outlives this case, also when it fails.
        const auto restore =
            qScopeGuard([&systemDefault] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
        if (trusted) {
            QSslConfiguration withTestCa = systemDefault;
            // The engine's requests are expected to take their authorities from this default, so
            // adding the test certificate makes the server trusted.
            withTestCa.addCaCertificate(certs.first());
            QSslConfiguration::setDefaultConfiguration(withTestCa);
        }
        HttpTestServer server;
        server.useTls(certs.first(), key);
        QVERIFY(server.start());
        // One attempt, so a failed handshake is not tried again.
        m_engine->setMaxAttempts(1);
        Receiver receiver;
        QVERIFY(m_engine->get(server.url("/tls"), &receiver, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 1, WaitMs);
        // Restored at once after the reply; the guard covers a failure before this point.
        QSslConfiguration::setDefaultConfiguration(systemDefault);

        const Got &got = receiver.got.first();
        // Peer verification and TLS 1.2 or later hold in both rows, whatever the server presents.
        QCOMPARE(got.ssl.peerVerifyMode(), QSslSocket::VerifyPeer);
        QCOMPARE(got.ssl.protocol(), QSsl::TlsV1_2OrLater);
        if (trusted) {
            QCOMPARE(got.error, 0);
            QCOMPARE(got.body, QByteArray("ok"));
            // tlsSessions counts handshakes the server completed; with an untrusted certificate
            // none completes and no request arrives.
            QCOMPARE(server.tlsSessions, 1);
        } else {
            QCOMPARE(got.error, int(QNetworkReply::SslHandshakeFailedError));
            QVERIFY(server.requests.isEmpty());
            QCOMPARE(server.tlsSessions, 0);
        }
    }

    void download()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("calendar.json");
        // An existing file with other content, to show the download replaces it whole.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous content");
        old.close();

        QByteArray content;
        // 3000 numbers, each padded to 10 characters with dots: 30000 bytes, for example 7 becomes
        // ".........7".
        for (int i = 0; i < 3000; ++i)
            content += QByteArray::number(i).rightJustified(10, '.');
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &) {
            HttpTestResponse response;
            response.mode = HttpTestResponse::Trickle;
            response.body = content;
            // Three pieces 50 ms apart, so progress can be reported while data is still coming.
            response.pieces = 3;
            response.pieceMs = 50;
            return response;
        };
        // Records each downloadProgress report as its target path and the byte count so far.
        QSignalSpy progress(m_engine, &HttpEngine::downloadProgress);
        Receiver receiver;
        QVERIFY(m_engine->get(server.url("/file"), target, &receiver, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 1, WaitMs);

        QCOMPARE(receiver.got.first().error, 0);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QVERIFY(!QFile::exists(target + ".part"));
        QVERIFY(progress.size() >= 1);
        qlonglong last = 0;
        // Each report names the target, and the count grows strictly from one report to the next.
        for (const QList<QVariant> &args : qAsConst(progress)) {
            QCOMPARE(args.at(0).toString(), target);
            QVERIFY(args.at(1).toLongLong() > last);
            last = args.at(1).toLongLong();
        }
        // No report counts more bytes than were sent.
        QVERIFY(last <= content.size());
    }

    void downloadTargetInTheWay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("folder");
        // The target name is taken by a directory.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QString shown;
        // Checks the message box is the download one, records its text and closes it.
        LumoPrompt::setHandler([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Download"));
            shown = box->text();
            dialog->accept();
        });
        Receiver receiver;
        // Refused inside get, before anything is queued, so the address is never contacted.
        QVERIFY(!m_engine->get(QUrl("http://127.0.0.1:9/x"), target, &receiver, SLOT(take(QNetworkReply *))));
        QCOMPARE(m_engine->queueLength(), 0);
        QVERIFY(shown.contains(QStringLiteral("%1 existiert, ist aber keine Datei!").arg(target)));
        QVERIFY(shown.contains(QStringLiteral("Die Datei kann nicht heruntergeladen werden!")));
        // The directory in the way is left as it was.
        QVERIFY(QFileInfo(target).isDir());
    }

    // A download that could not be stored would meet the same full disk or
    // missing folder again: it is told at once, not tried again.
    void downloadNotStoredNotRetried()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder "gone" does not exist inside the temporary directory, so the file cannot be
        // stored.
        const QString target = dir.filePath("gone/calendar.json");
        // Three attempts are allowed, yet "/file" is sent once only.
        m_engine->setMaxAttempts(3);
        HttpTestServer server;
        QVERIFY(server.start());
        Receiver receiver;
        QVERIFY(m_engine->get(server.url("/file"), target, &receiver, SLOT(take(QNetworkReply *))));
        m_engine->post(server.url("/next"), QByteArray());
        // "/next" follows "/file", so its delivery means "/file" is done.
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
        QCOMPARE(paths(server), (QStringList{"/file", "/next"}));
        QCOMPARE(receiver.got.size(), 1);
        QVERIFY(receiver.got.first().error != 0);
        QVERIFY2(receiver.got.first().errorString.contains(QStringLiteral("konnte nicht gespeichert werden")),
                 qPrintable(receiver.got.first().errorString));
    }

    // A receiver may take its download back from inside the engine's word
    // that a piece of it was written: its reply and attempt are still at
    // work then, inside their own signals, and end only after. Checked: the
    // receiver hears nothing more of it, no ".part" file is left, and the
    // next request goes out. Whether a download taken back as its last piece
    // arrives is still stored under its name is not.
    void withdrawnInsideItsOwnSignal_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("pieces"); // 0: all at once

        // 100 bytes at once give one report when the whole reply has come; 64 KiB in 8 pieces give
        // a first report while most is still to arrive.
        QTest::newRow("as the whole reply has come") << 100 << 0;
        QTest::newRow("as its first piece arrives") << 64 * 1024 << 8;
    }

    void withdrawnInsideItsOwnSignal()
    {
        QFETCH(int, bytes);
        QFETCH(int, pieces);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("calendar.json");
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/file")) {
                response.body = QByteArray(bytes, 'x');
                if (pieces > 0) {
                    response.mode = HttpTestResponse::Trickle;
                    response.pieces = pieces;
                    response.pieceMs = 50;
                }
            }
            return response;
        };
        Receiver receiver, next;
        int told = 0;
        const QMetaObject::Connection takeBack =
            connect(m_engine, &HttpEngine::downloadProgress, this, [&](const QString &, qlonglong) {
                ++told;
                m_engine->withdraw(&receiver);
            });
        // Disconnected when the test ends, so no later report reaches a lambda whose locals are
        // gone.
        const auto disconnectLater = qScopeGuard([&] { disconnect(takeBack); });
        QVERIFY(m_engine->get(server.url("/file"), target, &receiver, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(told, 1, WaitMs);
        // Queued only after the withdrawal, so its arrival shows the queue went on.
        QVERIFY(m_engine->get(server.url("/next"), &next, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(next.got.size(), 1, WaitMs);
        QCOMPARE(next.got.first().error, 0);
        // No further progress report came after the withdrawal.
        QCOMPARE(told, 1);
        QVERIFY(receiver.got.isEmpty());
        QVERIFY(m_finished.isEmpty());
        // Polled, because the ".part" file may go only once the reply and attempt have ended after
        // their signals.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(target + ".part"), WaitMs);
        QCOMPARE(paths(server), (QStringList{"/file", "/next"}));
    }

    // Qt tells an error status in English whatever the language; the engine
    // tells it from the status and the server's phrase in the user's. The
    // phrase is read once from the bytes the server sent, and nothing in it
    // acts on the text around it.
    void errorStatusInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason"); // empty: the server's "Error"
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("told");

        // An empty reason leaves the server's own "Error".
        QTest::newRow("500, German") << 500 << QByteArray() << false
                                     << QString::fromUtf8("mit dem Status 500 „Error“.");
        QTest::newRow("404, German") << 404 << QByteArray() << false
                                     << QString::fromUtf8("mit dem Status 404 „Error“.");
        // Installs the English translation, so the same message comes in English.
        QTest::newRow("503, English") << 503 << QByteArray() << true << QString::fromUtf8("with status 503 “Error”.");
        const QString available = QString::fromUtf8("mit dem Status 503 „Dienst nicht verfügbar“.");
        QTest::newRow("Latin-1 umlaut") << 503 << QByteArray("Dienst nicht verf\xFCgbar") << false << available;
        // The same phrase sent as Latin-1 and as UTF-8 must read alike.
        QTest::newRow("UTF-8 umlaut") << 503 << QByteArray("Dienst nicht verf\xC3\xBCgbar") << false << available;
        // ESC, BEL, SOH and DEL; a tab is a space. (A hex escape takes every
        // hex digit after it, hence the pieces.)
        const QByteArray controls = QByteArray("A\x1b[31mB\x07") + "C\x01" + "D\x7f" + "E\tF";
        QTest::newRow("control characters")
            << 503 << controls << false << QString::fromUtf8("mit dem Status 503 „A[31mBCDE F“.");
        // U+202E, U+2066 and U+2069 in UTF-8; U+0085 in UTF-8 is a line end.
        const QByteArray direction =
            QByteArray("abc\xE2\x80\xAE") + "def\xE2\x81\xA6" + "ghi\xE2\x81\xA9" + "!\xC2\x85jkl";
        QTest::newRow("direction override")
            << 503 << direction << false << QString::fromUtf8("mit dem Status 503 „abcdefghi! jkl“.");
        QTest::newRow("cut to 80 characters")
            << 500 << QByteArray(200, 'W') << false
            << QString::fromUtf8("mit dem Status 500 „") + QString(80, QLatin1Char('W')) + QString::fromUtf8("“.");
        // 79 letters, a space and more make 88 characters, past 80; the cut falls at the space and
        // the space itself is not kept, leaving the 79 letters.
        QTest::newRow("cut after a space")
            << 500 << QByteArray(79, 'W') + " and more" << false
            << QString::fromUtf8("mit dem Status 500 „") + QString(79, QLatin1Char('W')) + QString::fromUtf8("“.");
    }

    void errorStatusInTheUsersLanguage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(bool, english);
        QFETCH(QString, told);

        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        // Removes the translator however the test leaves, so later tests read German.
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        // One attempt, so an error status is delivered without a retry.
        m_engine->setMaxAttempts(1);
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [status, reason](const HttpTestRequest &) {
            HttpTestResponse response;
            response.status = status;
            response.reason = reason;
            return response;
        };
        Receiver receiver;
        // The address carries a query, so the check below shows the whole address is named in the
        // message.
        QVERIFY(m_engine->get(server.url("/page?a=1"), &receiver, SLOT(take(QNetworkReply *))));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.got.size(), 1, WaitMs);
        const QString text = receiver.got.first().errorString;
        QVERIFY2(text.contains(server.url("/page?a=1").toDisplayString()) && text.endsWith(told), qPrintable(text));
        // Qt's own English wording of an error status is not what the user reads.
        QVERIFY2(!text.contains(QStringLiteral("server replied")), qPrintable(text));
    }

    void formBodyAndMaskedLog()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        // A space, "+", an escape that looks valid, "&", "=", a non-ASCII letter and an invalid
        // escape: each must reach the server exactly as typed.
        const QString password = QStringLiteral("ge+heim %41&=ü%zz");
        QUrlQuery form;
        form.addQueryItem("Ort", QStringLiteral("Köln"));
        form.addQueryItem("Benutzer", password);

        logLines.clear();
        // The handler is in place only for the post itself, where the form is logged.
        const QtMessageHandler previous = qInstallMessageHandler(collectLog);
        m_engine->post(server.url("/livedaten_eingabe.php"), form);
        qInstallMessageHandler(previous);
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);

        // The server reads the values exactly as typed.
        QCOMPARE(server.requests.first().formValue("Benutzer"), password);
        QCOMPARE(server.requests.first().formValue("Ort"), QStringLiteral("Köln"));
        // The log shows the form but not the password.
        const QString log = logLines.join('\n');
        // The password value is logged as stars.
        QVERIFY2(log.contains("Benutzer=*****"), qPrintable(log));
        // Other values are logged form-encoded, the UTF-8 bytes of "ö" as "%C3%B6".
        QVERIFY(log.contains("Ort=K%C3%B6ln"));
        // No piece of the password appears anywhere in the log.
        QVERIFY2(!log.contains("heim"), qPrintable(log));
    }

    void quitStopsTheQueue()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            if (r.path() == QLatin1String("/a"))
                response.mode = HttpTestResponse::Hold;
            return response;
        };
        // "/a" is held and "/b" waits behind it.
        m_engine->post(server.url("/a"), QByteArray());
        m_engine->post(server.url("/b"), QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, WaitMs);
        // The guard holds access switched off while the first request is out.
        QCOMPARE(QSettings().value("HTTP_enabled").toBool(), false);
        m_engine->quit();
        // Quitting is no crash: access stays allowed for the next start.
        QCOMPARE(QSettings().value("HTTP_enabled").toBool(), true);
        // The answer to "/a" arrives after quit.
        server.respond(0, HttpTestResponse());

        // A new engine serves the rest of the program's life; the old queue
        // is gone with the old one.
        freshEngine();
        m_engine->post(server.url("/c"), QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(m_finished.size(), 1, WaitMs);
        // "/b" went with the old queue; "/c" was the new engine's only request.
        QCOMPARE(paths(server), (QStringList{"/a", "/c"}));
    }
};

// Runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(tst_httpengine)
#include "tst_httpengine.moc"
