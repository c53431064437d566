// The Skorbild program as a user starts it with "--id=1": it claims the
// address of the information station of area 1, answers a PING, and on
// SIGTERM sends one SHUTDOWN and ends with status 0.

#include "ProcessTestSupport.h"

namespace {

const quint8 AreaOneStation = quint8(Punktblick << 4 | 1);

// Packets of a type sent from the information station of area 1 by another
// host than the probe; with `answering`, only PONGs that echo the PING of
// that host.
int count(const NetProbe &probe, quint8 type, const char *answering = nullptr)
{
    return ProcessTest::packets(
        probe, type, [](quint8 location) { return location == AreaOneStation; }, answering);
}

} // namespace

class tst_skorbildprocess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProcessTest::chooseGerman(QStringLiteral("Skorbild")); }

    void terminatesCleanly()
    {
        NetProbe listener;
        QVERIFY(listener.isBound());

        QProcess skorbild;
        QVERIFY2(ProcessTest::start(skorbild, QStringLiteral("Skorbild"), {QStringLiteral("--id=1")}),
                 qPrintable(skorbild.errorString()));

        // Start-up has claimed area 1 when the station PINGs with it; the
        // answer to our PING shows that the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing) > 0, 20000);
        const QByteArray ping = listener.ping(QuarnAddress(Buero, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT((listener.send(ping), count(listener, NetPong, "probe") > 0), 20000);
        QCOMPARE(count(listener, NetShutdown), 0);
        QCOMPARE(skorbild.state(), QProcess::Running);

        if (!ProcessTest::terminate(skorbild))
            return;
        QTRY_VERIFY(count(listener, NetShutdown) >= 1);
        // One SHUTDOWN, with the end of the event loop: the window is left
        // to the end of the process, not torn down with a second one.
        listener.drain();
        QCOMPARE(count(listener, NetShutdown), 1);

        // The debug log of the run: the window came up and the loop ended
        // without a signal's status.
        QByteArray lines;
        if (!ProcessTest::debugLog(QStringLiteral("Skorbild"), lines))
            return;
        QVERIFY(lines.contains("window shown"));
        QVERIFY(!lines.contains("terminated by a signal"));
    }

    // A refused option is told on standard error, where a user who started
    // the program from a terminal reads it, as well as in the debug log, as
    // it was typed. A refused id claims no address (no number is no area
    // 0): the connect dialog asks.
    void refusedOptionOnStandardError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("live-ticker address")
            << QStringList{QStringLiteral("--url=ftp://h.example/"), QStringLiteral("--id=1")}
            << QByteArray("--url=ftp://h.example/ is no http or https address - ignored");
        const char *ids[] = {"--id=abc", "--id=", "--id=99999999999", "--id=%1"};
        for (const char *id : ids)
            QTest::newRow(id) << QStringList{QString::fromLatin1(id)}
                              << QByteArray(id) + " is no riding area of the network - ignored";
    }
    void refusedOptionOnStandardError()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, line);
        QVERIFY(ProcessTest::refusedOptionTold(QStringLiteral("Skorbild"), arguments, line));
    }
};

QTEST_GUILESS_MAIN(tst_skorbildprocess)
#include "tst_skorbildprocess.moc"
