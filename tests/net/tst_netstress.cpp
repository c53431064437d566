// The heartbeat thread at a very short interval while the main thread sends,
// receives, rescans, sets its sockets up again, reports statistics and
// changes its address; transports come and go. In the normal build this
// checks that nothing breaks; the ThreadSanitizer build (tests/net/tsan)
// runs the same test to find unsynchronised sharing with the heartbeat.

#include "LumoPrompt.h"
#include "QuarnNetIo.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>
#include <cstdio>

namespace {
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only what is unexpected: the stress provokes the routine warnings
    // of reconnects and full receive queues by the hundred.
    if (type != QtDebugMsg && !text.contains(QLatin1String("LOCK_MUTEX: new thread")) &&
        !text.startsWith(QLatin1String("QuarnNetIo::re")) && !text.startsWith(QLatin1String("checkMoniSocket")))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

class TestNetStress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInstallMessageHandler(quiet); }
    void heartbeatWhileMainThreadWorks();
    void constructAndDestroy();
};

void TestNetStress::heartbeatWhileMainThreadWorks()
{
    // The notice of the rejoin mode is acknowledged.
    LumoPrompt::setHandler([](QDialog *d) { qobject_cast<QMessageBox *>(d)->button(QMessageBox::Ok)->click(); });
    auto noPrompts = qScopeGuard([] { LumoPrompt::setHandler(LumoPrompt::Handler()); });
    QuarnNetOptions oa;
    oa.hostName = QStringLiteral("stressA");
    oa.timeDivisor = 1000; // heartbeat every 5..10 ms, rescan every 5 ms
    QuarnNetOptions ob = oa;
    ob.hostName = QStringLiteral("stressB");
    QuarnNetIo a(0, 0, 0, oa);
    QuarnNetIo b(0, 0, 0, ob);
    a.enableRejoin(true);
    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    const QuarnAddress to(Anzeige, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(a.hasApp(to), 10000);

    int delivered = 0;
    connect(&b, &QuarnNetIo::dataReceived, this, [&](const void *, int, const QuarnAddress &) { ++delivered; });
    // The heartbeats both transports sent: every report zeroes the counters
    // (the test's own reports, and each transport's every 60 ms here), so
    // they are summed over the reports as well.
    qint64 pongsReported = 0;
    auto countPongs = [&](const NetStatisticList &list) {
        for (const NetStatistic &s : list)
            if (s.key == 0)
                pongsReported += s.txCount;
    };
    connect(a.statistics(), &QuarnNetStatistic::sendStatistic, this, countPongs);
    connect(b.statistics(), &QuarnNetStatistic::sendStatistic, this, countPongs);
    auto pongsSent = [&]() {
        return pongsReported + a.statistics()->record(0).txCount + b.statistics()->record(0).txCount;
    };
    QElapsedTimer run;
    run.start();
    int round = 0;
    while (run.elapsed() < 1500) {
        ++round;
        if (a.queueLength() < 20)
            a.sendUserData("stress", 6, &to);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        switch (round % 8) {
        case 1: a.interfaceManager()->rescan(); break;
        case 2: a.reconnect(); break;
        case 3: a.statistics()->timeout(); break;
        case 4: a.setOwnAddress(Chief, 2, 0); break;
        case 5: a.setOwnAddress(Chief, 1, 0); break;
        case 6: b.sendPing(); break;
        case 7: a.checkAlive(); break;
        default: break;
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(a.queueLength(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(delivered > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pongsSent() > 0, 10000);
}

void TestNetStress::constructAndDestroy()
{
    // The destructor joins the heartbeat before the sockets and the
    // statistics go, whatever the heartbeat is doing at that moment.
    QuarnNetOptions o;
    o.hostName = QStringLiteral("stressC");
    o.timeDivisor = 5000; // beat every millisecond
    for (int i = 0; i < 20; ++i) {
        QuarnNetIo io(0, 0, 0, o);
        QVERIFY(io.setOwnAddress(Timekeeper, 1 + i % 15, 0));
        QTest::qWait(3);
    }
}

QTEST_MAIN(TestNetStress)
#include "tst_netstress.moc"
