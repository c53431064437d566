// The Uebungsuhr program as a user starts it: with --id=2 it joins the
// network as training-times station 2, acknowledges a schedule, and on
// SIGTERM sends one SHUTDOWN and ends with status 0. Asked to, it reports
// its first frame on standard output for start-up measurements.

#include "ProcessTestSupport.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"

class TestUebungsuhrProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProcessTest::chooseGerman(QStringLiteral("Uebungsuhr")); }

    void stationTwo()
    {
        // A bare listener that sees every packet without being a station.
        NetProbe listener;
        QVERIFY(listener.isBound());
        const QuarnAddress own(TrainingsZeiten, 0, 2);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUARN_REPORT_SHOWN"), QStringLiteral("1"));
        QVERIFY2(ProcessTest::start(program, QStringLiteral("Uebungsuhr"), {QStringLiteral("--id=2")}, environment),
                 qPrintable(program.errorString()));

        // The first frame, on the clock the measuring process reads.
        const QRegularExpression shown(QStringLiteral("(^|\\n)shown [1-9][0-9]*\\n"));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromLatin1(output += program.readAll()).contains(shown), 20000);

        // Its start-up claims the number: a PING as station 2 of kind 7.
        QTRY_VERIFY_WITH_TIMEOUT(!listener.from(NetPing, own).isEmpty(), 20000);

        // A schedule from another station is acknowledged.
        QuarnNetOptions o;
        o.hostName = QStringLiteral("buero");
        QuarnNetIo buero(Buero, 0, 0, o);
        QuarnProtocol protocol(&buero);
        QTRY_VERIFY_WITH_TIMEOUT(buero.hasApp(own), 20000);
        QSignalSpy delivered(&buero, &QuarnNetIo::TxSuccess);
        QSignalSpy failed(&buero, &QuarnNetIo::TxFailure);
        TrainingsData schedule;
        schedule.start = time(nullptr);
        schedule.end = schedule.start + 3600;
        schedule.interval = 600;
        QVERIFY(protocol.sendTrainingsZeiten(1, schedule) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.isEmpty() || !failed.isEmpty(), 20000);
        QVERIFY(failed.isEmpty());
        QCOMPARE(listener.from(NetShutdown, own).size(), 0);
        QCOMPARE(program.state(), QProcess::Running);

        if (!ProcessTest::terminate(program))
            return;
        QTRY_VERIFY(!listener.from(NetShutdown, own).isEmpty());
        // One SHUTDOWN, with the end of the event loop: the window is left
        // to the end of the process, not torn down with a second one.
        listener.drain();
        QCOMPARE(listener.from(NetShutdown, own).size(), 1);

        QByteArray lines;
        if (!ProcessTest::debugLog(QStringLiteral("Uebungsuhr"), lines))
            return;
        QVERIFY(lines.contains("window shown"));
    }
};

QTEST_GUILESS_MAIN(TestUebungsuhrProcess)
#include "tst_uebungsuhrprocess.moc"
