// The display delay of clock starts without a window or a clock: the
// command line that sets it, which starts are shown as received, delayed or
// ignored, and how a timekeeper's run measures the delay anew.

#include "DelayCalibration.h"
#include "QuarnAddress.h"

#include <QtTest>

class TestDelayCalibration : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("delay");

        QTest::newRow("none") << QStringList{} << 0;
        QTest::newRow("3 s") << QStringList{"--onlineDelay=3"} << 3;
        QTest::newRow("the largest") << QStringList{"--id=1", "--onlineDelay=120"} << 120;
        QTest::newRow("beyond an exercise") << QStringList{"--onlineDelay=121"} << 0;
        QTest::newRow("negative") << QStringList{"--onlineDelay=-2"} << 0;
        QTest::newRow("no number") << QStringList{"--onlineDelay=drei"} << 0;
        QTest::newRow("given twice") << QStringList{"--onlineDelay=3", "--onlineDelay=4"} << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, delay);
        DelayCalibration calibration;
        calibration.readArguments(QStringList{"Tafelwerk"} + arguments);
        QCOMPARE(calibration.delay(), delay);
    }

    void clockStarts_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("timekeeperRun"); // the timekeeper started the clock at 0 s before
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("startsAt"); // -1: the clock is left as it is
        QTest::addColumn<bool>("calibrating");

        QTest::newRow("no delay: timekeeper ignored") << 0 << false << int(Timekeeper) << 0 << -1 << false;
        QTest::newRow("no delay: chief as received") << 0 << false << int(Chief) << 10 << 10 << false;
        QTest::newRow("delay 3: chief at 0") << 3 << false << int(Chief) << 0 << 3 << false;
        QTest::newRow("delay 3: chief at 10") << 3 << false << int(Chief) << 10 << 13 << false;
        QTest::newRow("delay 3: office at 0") << 3 << false << int(Buero) << 0 << 3 << false;
        QTest::newRow("delay 3: timekeeper at 0 starts a run") << 3 << false << int(Timekeeper) << 0 << 0 << true;
        QTest::newRow("delay 3: timekeeper at 10 as received") << 3 << false << int(Timekeeper) << 10 << 10 << false;
        QTest::newRow("in a run: chief at 0 is measured") << 3 << true << int(Chief) << 0 << -1 << true;
        QTest::newRow("in a run: chief at 10 is delayed, the run ends") << 3 << true << int(Chief) << 10 << 13 << false;
    }

    void clockStarts()
    {
        QFETCH(int, delay);
        QFETCH(bool, timekeeperRun);
        QFETCH(int, kind);
        QFETCH(int, sec);
        QFETCH(int, startsAt);
        QFETCH(bool, calibrating);

        DelayCalibration calibration;
        calibration.readArguments({"Tafelwerk", QStringLiteral("--onlineDelay=%1").arg(delay)});
        if (timekeeperRun)
            QCOMPARE(calibration.clockStart(0, Timekeeper, 0).value_or(-1), 0);
        const std::optional<int> start = calibration.clockStart(sec, kind, 4);
        QCOMPARE(start.value_or(-1), startsAt);
        QCOMPARE(calibration.isCalibrating(), calibrating);
    }

    // Delay 3; the timekeeper starts at 0 and the chief's starts at 0 of
    // the same run arrive while the clock shows one second less than the
    // sample. The new delay is the rounded mean of the old one and the last
    // five samples.
    void measuring()
    {
        struct Step {
            int sample;
            QList<int> samples;
            int delay;
        };
        const Step steps[] = {
            {5, {5}, 4},                // (3 + 5 + 1) / 2
            {7, {5, 7}, 5},             // (4 + 12 + 1) / 3
            {9, {5, 7, 9}, 7},          // (5 + 21 + 2) / 4
            {2, {5, 7, 9, 2}, 6},       // (7 + 23 + 2) / 5
            {4, {5, 7, 9, 2, 4}, 6},    // (6 + 27 + 3) / 6
            {6, {7, 9, 2, 4, 6}, 6},    // the first sample goes: (6 + 28 + 3) / 6
            {30, {9, 2, 4, 6, 30}, 10}, // (6 + 51 + 3) / 6
        };
        DelayCalibration calibration;
        calibration.readArguments({"Tafelwerk", "--onlineDelay=3"});
        QCOMPARE(calibration.clockStart(0, Timekeeper, 0).value_or(-1), 0);
        for (const Step &step : steps) {
            QVERIFY(!calibration.clockStart(0, Chief, step.sample - 1));
            QCOMPARE(calibration.samples(), step.samples);
            QCOMPARE(calibration.delay(), step.delay);
            QVERIFY(calibration.isCalibrating());
        }

        // The clock's stop ends the run: the next start at 0 is delayed.
        calibration.clockStopped();
        QVERIFY(!calibration.isCalibrating());
        QCOMPARE(calibration.clockStart(0, Chief, 12).value_or(-1), 10);
        QCOMPARE(calibration.samples().size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestDelayCalibration)
#include "tst_delaycalibration.moc"
