// One HTTP attempt against a server on loopback: the outcome it reports for
// a whole reply, an error page, a reply too large (announced or not), packed,
// silent or too slow, and for downloads stored or not; the text that names
// each cut (in both languages for the silence), the body the receiver gets,
// one report only and never from inside the reply's signals, and no misuse
// of a reply it has closed.

#include "HttpAttempt.h"
#include "HttpReplies.h"
#include "HttpTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Upper bound for every wait on an attempt; it is above the 8000 ms deadline that limits() uses by
// default, so a deadline cut is reported before the test stops waiting.
const int WaitMs = 10000;
// Byte cap given to every attempt: 64 * 1024 = 65536 bytes, which the expected error texts call
// "64 kB". Rows send Limit and Limit + 1 bytes to sit on either side of it.
const qint64 Limit = 64 * 1024;

using Outcome = HttpAttempt::Outcome;
using Cause = HttpAttempt::Cause;

// Filled by collectWarnings, cleared by init before each test function and checked at the end of
// outcome.
QStringList warnings;
// The handler that was in place before initTestCase; cleanupTestCase puts it back.
QtMessageHandler previousHandler = nullptr;

// What Qt says when a device is used wrongly, such as reading a reply that
// was closed.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only warnings and worse that mention QIODevice are kept; debug and info messages never count
    // as misuse.
    if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QLatin1String("QIODevice")))
        warnings.append(text);
    // Debug messages are swallowed; everything else still reaches the earlier handler, so it
    // appears in the test output.
    if (type != QtDebugMsg && previousHandler)
        previousHandler(type, context, text);
}

// Builds size bytes of 'x' with a letter every 997 bytes, so a shifted or shortened copy compares
// unequal. For example, byte 0 is 'a' and byte 997 is 'a' + 997 % 26 = 'a' + 9 = 'j'. Size 0 gives
// an empty array.
QByteArray bodyOf(int size)
{
    QByteArray body(size, 'x');
    for (int i = 0; i < size; i += 997)
        body[i] = char('a' + i % 26);
    return body;
}

} // namespace

// Lets HttpTestResponse serve as a QTest data column; initTestCase registers it at run time as
// well.
Q_DECLARE_METATYPE(HttpTestResponse)

class tst_httpattempt : public QObject {
    Q_OBJECT

private:
    // One manager for every request in the test; as a member it outlives each Run and each reply
    // it creates.
    QNetworkAccessManager m_manager;

    // Sends a GET and lets an attempt take it to its end.
    struct Run {
        // Kept after the wait so the test can still ask for outcome, cause and error.
        std::unique_ptr<HttpAttempt> attempt;
        // The reply handed over by takeResult; owning it here deletes it when the Run goes.
        std::unique_ptr<QNetworkReply> result;
        // Incremented on each finished signal; outcome expects exactly 1.
        int reports = 0;
        // The reports already made each time the reply said it finished.
        QList<int> reportsWhenReplyFinished;
    };

    // Returns true once at least one report has come within WaitMs. The lambdas capture r by
    // reference, so r must live as long as the reply and the attempt can still emit.
    bool run(Run &r, const QUrl &url, const QString &fileName, const HttpAttempt::Limits &limits)
    {
        QNetworkRequest request(url);
        // Setting Accept-Encoding by hand stops QNetworkAccessManager from asking for gzip and
        // unpacking it on its own, so the server's Content-Encoding reaches the attempt unchanged.
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply *reply = m_manager.get(request);
        // The attempt takes the reply straight after get(), before the event loop runs, so none of
        // the reply's signals can be missed.
        r.attempt = std::make_unique<HttpAttempt>(reply, fileName, limits);
        // Runs after the attempt's own slot: a report made from inside the
        // reply's signal would already be counted here.
        connect(reply, &QNetworkReply::finished, this, [&r] { r.reportsWhenReplyFinished << r.reports; });
        connect(r.attempt.get(), &HttpAttempt::finished, this, [&r](HttpAttempt *a) {
            ++r.reports;
            r.result.reset(a->takeResult());
        });
        // Spins the event loop until the first report arrives or WaitMs runs out.
        return QTest::qWaitFor([&r] { return r.reports > 0; }, WaitMs);
    }

    // The default 5 s silence and 8 s deadline are far beyond what a loopback reply needs, so only
    // rows that pass smaller values are cut for time.
    static HttpAttempt::Limits limits(int silenceMs = 5000, int deadlineMs = 8000)
    {
        HttpAttempt::Limits l;
        l.bytes = Limit;
        l.silenceMs = silenceMs;
        l.deadlineMs = deadlineMs;
        return l;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<HttpTestResponse>();
        previousHandler = qInstallMessageHandler(collectWarnings);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init() { warnings.clear(); }

    void outcome_data()
    {
        QTest::addColumn<HttpTestResponse>("response");
        QTest::addColumn<int>("silenceMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("body"); // what the receiver reads
        QTest::addColumn<QString>("named");   // in the error text

        // Expected enums are stored as ints and compared against int casts of the attempt's
        // values.
        const int done = int(Outcome::Done), cutOff = int(Outcome::Cut), failed = int(Outcome::Failed);
        HttpTestResponse whole;
        // A body of exactly Limit bytes must pass, so the cap allows Limit itself and the Limit +
        // 1 rows below must be cut.
        whole.body = bodyOf(int(Limit));
        QTest::newRow("whole, at the limit")
            << whole << 5000 << 8000 << done << int(Cause::None) << 0 << whole.body << QString();
        HttpTestResponse unannounced = whole;
        // Without a length header the attempt has nothing to check in advance; the same body must
        // still come out Done.
        unannounced.announceLength = false;
        QTest::newRow("whole, at the limit, unannounced")
            << unannounced << 5000 << 8000 << done << int(Cause::None) << 0 << whole.body << QString();

        HttpTestResponse errorPage;
        errorPage.status = 500;
        errorPage.body = "broken";
        // A 500 reply is Failed with a Network cause, yet the receiver reads the server's own
        // body. Because its named text is empty, outcome checks it as the network's reply.
        QTest::newRow("error page keeps its body")
            << errorPage << 5000 << 8000 << failed << int(Cause::Network) << int(QNetworkReply::InternalServerError)
            << QByteArray("broken") << QString();

        // Every cut for size or encoding reports this same error code.
        const int contentError = int(QNetworkReply::UnknownContentError);
        HttpTestResponse large;
        large.body = bodyOf(int(Limit) + 1);
        QTest::newRow("too large, announced") << large << 5000 << 8000 << cutOff << int(Cause::TooLarge) << contentError
                                              << QByteArray() << "ist größer als 64 kB";
        HttpTestResponse largeUnannounced;
        // 8 × Limit = 524288 bytes with no announced length, far past the cap; the receiver is
        // still given no body.
        largeUnannounced.body = bodyOf(8 * int(Limit));
        largeUnannounced.announceLength = false;
        QTest::newRow("too large, unannounced") << largeUnannounced << 5000 << 8000 << cutOff << int(Cause::TooLarge)
                                                << contentError << QByteArray() << "ist größer als 64 kB";
        HttpTestResponse largeError = largeUnannounced;
        // Size wins over status: this 404 reply is reported as TooLarge, not as Network.
        largeError.status = 404;
        QTest::newRow("error page too large") << largeError << 5000 << 8000 << cutOff << int(Cause::TooLarge)
                                              << contentError << QByteArray() << "ist größer als 64 kB";

        HttpTestResponse packed;
        // The expected text shows the encoding name quoted, with its markup escaped.
        packed.headers = {"Content-Encoding: <b>gzip</b>"};
        QTest::newRow("packed") << packed << 5000 << 8000 << cutOff << int(Cause::Encoded) << contentError
                                << QByteArray() << "ist mit „&lt;b&gt;gzip&lt;/b&gt;“ kodiert";
        // Quoted to the user and sent on to the competition office: read
        // once, with nothing left that acts on the text around it.
        HttpTestResponse packedControls;
        packedControls.headers = {"Content-Encoding: \x1b[31mgz\x07ip\x01\x7f\xe2\x80\xae-x"};
        QTest::newRow("packed, controls and a direction override")
            << packedControls << 5000 << 8000 << cutOff << int(Cause::Encoded) << contentError << QByteArray()
            << "ist mit „[31mgzip-x“ kodiert";
        HttpTestResponse packedUtf8;
        packedUtf8.headers = {"Content-Encoding: gr\xC3\xBC\xC3\x9F" "e"};
        QTest::newRow("packed, UTF-8") << packedUtf8 << 5000 << 8000 << cutOff << int(Cause::Encoded) << contentError
                                       << QByteArray() << "ist mit „grüße“ kodiert";
        HttpTestResponse packedLong;
        // 39 x's, a space, then "yz": the expected text keeps only the 39 x's, so the name is
        // shortened at the space.
        packedLong.headers = {"Content-Encoding: " + QByteArray(39, 'x') + " yz"};
        QTest::newRow("packed, cut after a space")
            << packedLong << 5000 << 8000 << cutOff << int(Cause::Encoded) << contentError << QByteArray()
            << "ist mit „" + QString(39, QLatin1Char('x')) + "“ kodiert";
        HttpTestResponse identity;
        // The expected outcome is Done with body "ok" although the header names Identity.
        identity.headers = {"Content-Encoding: Identity"};
        QTest::newRow("declared as it is")
            << identity << 5000 << 8000 << done << int(Cause::None) << 0 << QByteArray("ok") << QString();

        HttpTestResponse stall;
        stall.mode = HttpTestResponse::Stall;
        // The named seconds round the limit up: 1200 ms is named as 2 seconds, and in silenceNamed
        // 300 ms is named as 1. A silence cut reports OperationCanceledError.
        QTest::newRow("silence") << stall << 1200 << 8000 << cutOff << int(Cause::Silence)
                                 << int(QNetworkReply::OperationCanceledError) << QByteArray()
                                 << "stockte 2 Sekunden lang";
        HttpTestResponse trickle;
        trickle.mode = HttpTestResponse::Trickle;
        // 1000 bytes in 100 pieces 100 ms apart would take about 10 s. Each piece arrives within
        // the 1000 ms silence limit, so the 1500 ms deadline cuts first, with TimeoutError, named
        // as 2 seconds.
        trickle.body = bodyOf(1000);
        trickle.pieces = 100;
        trickle.pieceMs = 100;
        QTest::newRow("deadline, data trickling in")
            << trickle << 1000 << 1500 << cutOff << int(Cause::Deadline) << int(QNetworkReply::TimeoutError)
            << QByteArray() << "war nach 2 Sekunden nicht vollständig";
    }

    void outcome()
    {
        QFETCH(HttpTestResponse, response);
        QFETCH(int, silenceMs);
        QFETCH(int, deadlineMs);
        QFETCH(int, outcome);
        QFETCH(int, cause);
        QFETCH(int, error);
        QFETCH(QByteArray, body);
        QFETCH(QString, named);

        HttpTestServer server;
        QVERIFY(server.start());
        // The handler captures response by reference; the server lives until the end of the
        // function.
        server.handler = [&](const HttpTestRequest &) { return response; };
        Run r;
        QElapsedTimer clock;
        clock.start();
        // An empty file name keeps the body in memory for the receiver instead of storing it.
        QVERIFY(run(r, server.url("/x"), QString(), limits(silenceMs, deadlineMs)));

        QCOMPARE(int(r.attempt->outcome()), outcome);
        QCOMPARE(int(r.attempt->cause()), cause);
        QVERIFY(r.result);
        QCOMPARE(int(r.result->error()), error);
        QCOMPARE(int(r.attempt->error()), error);
        QVERIFY(r.result->isFinished());
        QCOMPARE(r.result->readAll(), body);
        if (!named.isEmpty()) {
            // Every row that names its cause hands back an InvalidReply whose error text also
            // carries the URL in display form.
            QVERIFY(qobject_cast<InvalidReply *>(r.result.get()));
            QVERIFY2(r.result->errorString().contains(named), qPrintable(r.result->errorString()));
            QVERIFY(r.result->errorString().contains(server.url("/x").toDisplayString()));
        } else {
            // The network's reply as it came: status and headers with it.
            QVERIFY(qobject_cast<BufferedReply *>(r.result.get()));
            QCOMPARE(r.result->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), response.status);
            QCOMPARE(r.result->url(), server.url("/x"));
        }
        // Measured from just before the request: a time cut must not come before its limit.
        if (cause == int(Cause::Deadline))
            QVERIFY(clock.elapsed() >= deadlineMs); // never early
        if (cause == int(Cause::Silence))
            QVERIFY(clock.elapsed() >= silenceMs);

        // Told after the reply had finished (or was aborted), not inside it.
        QCOMPARE(r.reportsWhenReplyFinished, QList<int>{0});
        // Told once; the result is handed over once.
        QVERIFY(!r.attempt->takeResult());
        // Pending events and deferred deletions run here, so a late second report, or warnings
        // from using a deleted reply, show up before the checks that follow.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(r.reports, 1);
        // Nothing read from a reply after it was closed.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The silence cut names its cause in the language of the station, as
    // every other cut does.
    void silenceNamed_data()
    {
        QTest::addColumn<QString>("translation"); // empty: the German source
        QTest::addColumn<QString>("named");

        // The expected text says "1 Sekunden", keeping the same plural wording for one second.
        QTest::newRow("German") << QString() << QStringLiteral("stockte 1 Sekunden lang und wurde abgebrochen");
        // The English row loads a translation file from the sample directory set when the test is
        // built.
        QTest::newRow("English") << QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")
                                 << QStringLiteral("stalled for 1 seconds and was cut off");
    }

    void silenceNamed()
    {
        QFETCH(QString, translation);
        QFETCH(QString, named);

        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(translation));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        // Runs on every exit, including a failed QVERIFY; removeTranslator simply returns false
        // when nothing was installed, as in the German row.
        const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &) {
            HttpTestResponse response;
            // Since the server sends nothing at all, the silence limit must count from the request
            // itself, not from the first byte.
            response.mode = HttpTestResponse::Hold; // not even headers
            return response;
        };
        Run r;
        QVERIFY(run(r, server.url("/quiet"), QString(), limits(300, 8000)));
        QCOMPARE(r.attempt->cause(), Cause::Silence);
        QVERIFY2(r.result->errorString().contains(named), qPrintable(r.result->errorString()));
    }

    void download_data()
    {
        QTest::addColumn<HttpTestResponse>("response");
        QTest::addColumn<bool>("targetIsFolder");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("cause");

        HttpTestResponse pieces;
        pieces.mode = HttpTestResponse::Trickle;
        // 30000 bytes in 3 pieces 30 ms apart: the reported sizes should rise and end at 30000.
        pieces.body = bodyOf(30000);
        pieces.pieces = 3;
        pieces.pieceMs = 30;
        QTest::newRow("stored") << pieces << false << int(Outcome::Done) << int(Cause::None);
        HttpTestResponse small;
        small.body = "tiny";
        QTest::newRow("smaller than a piece") << small << false << int(Outcome::Done) << int(Cause::None);
        HttpTestResponse empty;
        empty.body.clear();
        QTest::newRow("empty") << empty << false << int(Outcome::Done) << int(Cause::None);
        QTest::newRow("name taken by a folder") << small << true << int(Outcome::Failed) << int(Cause::NotStored);
        HttpTestResponse missing;
        missing.status = 404;
        missing.body = "no such calendar";
        QTest::newRow("error page") << missing << false << int(Outcome::Failed) << int(Cause::Network);
        HttpTestResponse large;
        large.body = bodyOf(int(Limit) + 1);
        large.announceLength = false;
        // Over the cap with no announced length: the download is Cut and no .part file remains.
        QTest::newRow("too large") << large << false << int(Outcome::Cut) << int(Cause::TooLarge);
    }

    void download()
    {
        QFETCH(HttpTestResponse, response);
        QFETCH(bool, targetIsFolder);
        QFETCH(int, outcome);
        QFETCH(int, cause);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("calendar.json"));
        if (targetIsFolder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("calendar.json")));
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [&](const HttpTestRequest &) { return response; };
        Run r;
        QList<qlonglong> progress;
        QNetworkRequest request(server.url("/file"));
        // Built without run() so the downloadProgress connection exists before any data arrives.
        r.attempt = std::make_unique<HttpAttempt>(m_manager.get(request), target, limits());
        connect(r.attempt.get(), &HttpAttempt::downloadProgress, this, [&](const QString &name, qlonglong size) {
            QCOMPARE(name, target);
            progress << size;
        });
        connect(r.attempt.get(), &HttpAttempt::finished, this, [&r](HttpAttempt *a) {
            ++r.reports;
            r.result.reset(a->takeResult());
        });
        // Waits until the first report; a second one arriving later would not be seen by this
        // check.
        QTRY_COMPARE_WITH_TIMEOUT(r.reports, 1, WaitMs);

        QCOMPARE(int(r.attempt->outcome()), outcome);
        QCOMPARE(int(r.attempt->cause()), cause);
        // Nothing half is left behind, and the body went to the file only.
        QVERIFY(!QFile::exists(target + ".part"));
        // With a file name given, the returned reply is empty in every row, error pages included.
        QVERIFY(r.result->readAll().isEmpty());
        if (outcome == int(Outcome::Done)) {
            QCOMPARE(r.result->error(), QNetworkReply::NoError);
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), response.body);
            // Each reported size must be strictly greater than the one before it.
            for (int i = 1; i < progress.size(); ++i)
                QVERIFY(progress.at(i) > progress.at(i - 1));
            QVERIFY(progress.isEmpty() || progress.last() == response.body.size());
            return;
        }
        QVERIFY(r.result->error() != QNetworkReply::NoError);
        QCOMPARE(QFileInfo(target).isDir(), targetIsFolder);
        // The NotStored text names the full target path in the German source text.
        if (cause == int(Cause::NotStored))
            QVERIFY2(r.result->errorString().contains(
                         QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(target)),
                     qPrintable(r.result->errorString()));
    }

    // An attempt given up before its end (the program quits) closes its
    // reply, tells nobody and leaves no ".part" file.
    void endedEarly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("calendar.json"));
        HttpTestServer server;
        QVERIFY(server.start());
        server.handler = [](const HttpTestRequest &) {
            HttpTestResponse response;
            response.mode = HttpTestResponse::Trickle;
            response.body = bodyOf(40000);
            response.pieces = 40;
            response.pieceMs = 50;
            return response;
        };
        int reports = 0;
        // QPointer turns null when the reply is deleted, so the test can watch it go after the
        // attempt is destroyed.
        QPointer<QNetworkReply> reply = m_manager.get(QNetworkRequest(server.url("/file")));
        auto attempt = std::make_unique<HttpAttempt>(reply.data(), target, limits());
        connect(attempt.get(), &HttpAttempt::finished, this, [&reports] { ++reports; });
        // Waits until the transfer is writing to disk, which shows as the .part file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target + ".part"), WaitMs);
        // Destroying the attempt mid-transfer stands for the program quitting.
        attempt.reset();
        QVERIFY(!QFile::exists(target + ".part"));
        QVERIFY(!QFile::exists(target));
        // The reply's deletion may be deferred, so this waits in the event loop for it.
        QTRY_VERIFY_WITH_TIMEOUT(!reply, WaitMs); // the reply goes with it
        QCoreApplication::processEvents();
        // After the events have run, the attempt still must not have reported.
        QCOMPARE(reports, 0);
    }
};

QTEST_MAIN(tst_httpattempt)
#include "tst_httpattempt.moc"
