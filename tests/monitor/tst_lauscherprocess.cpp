// The Lauscher program as a user starts it: it joins the network as a
// station of kind 0, answers a PING, and on SIGTERM sends one SHUTDOWN and
// ends with status 0.

#include "ProcessTestSupport.h"

namespace {

// Packets of a type from a station of kind 0 other than the probe itself;
// with `answering`, only PONGs that echo the PING of that host.
int count(const NetProbe &probe, quint8 type, const char *answering = nullptr)
{
    return ProcessTest::packets(
        probe, type, [](quint8 location) { return (location >> 4) == Spaeher; }, answering);
}

} // namespace

class TestLauscherProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProcessTest::chooseGerman(QStringLiteral("Lauscher")); }

    void terminatesCleanly()
    {
        // A bare listener on the stations' loopback address that sees every
        // packet the program sends without being a station itself.
        NetProbe listener;
        QVERIFY(listener.isBound());

        QProcess lauscher;
        QVERIFY2(ProcessTest::start(lauscher, QStringLiteral("Lauscher"), QStringList()),
                 qPrintable(lauscher.errorString()));

        // Its first PING tells that the transport is up; its answer to ours
        // that the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing) > 0, 20000);
        const QByteArray ping = listener.ping(QuarnAddress(Buero, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT((listener.send(ping), count(listener, NetPong, "probe") > 0), 20000);
        QCOMPARE(count(listener, NetShutdown), 0);
        QCOMPARE(lauscher.state(), QProcess::Running);

        if (!ProcessTest::terminate(lauscher))
            return;
        QTRY_VERIFY(count(listener, NetShutdown) >= 1);
        // One SHUTDOWN, with the end of the event loop: the window is left
        // to the end of the process, not torn down with a second one.
        listener.drain();
        QCOMPARE(count(listener, NetShutdown), 1);

        QByteArray lines;
        if (!ProcessTest::debugLog(QStringLiteral("Lauscher"), lines))
            return;
        QVERIFY(lines.contains("SHUZTDOWN send"));
        QVERIFY(lines.contains("window shown"));
    }
};

QTEST_GUILESS_MAIN(TestLauscherProcess)
#include "tst_lauscherprocess.moc"
