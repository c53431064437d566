#include <QtTest>
#include <QDialog>
#include <QVBoxLayout>

#include "ManualClock.h"
#include "QuarnClock.h"
#include "ResizeLabel.h"
#include "WidgetTestSupport.h"

// The display-only clock, driven by a hand-moved clock and ticked by hand
// every 500 ms of that clock, the way its timer ticks it in the hall.
namespace {

// The display-only clock on its label, with a record of its signals stamped
// with the elapsed seconds of the hand-moved clock.
struct Rig {
    ManualClock time;
    ResizeLabel label;
    QuarnClock clock{&label};
    QStringList events;
    qint64 base = 0; // monotonic time of the last start() the test made

    Rig()
    {
        clock.setClock(&time);
        QObject::connect(&clock, &QuarnClock::started, [this](int s) { note(QString("started(%1)").arg(s)); });
        QObject::connect(&clock, &QuarnClock::stopped, [this] { note("stopped"); });
        QObject::connect(&clock, &QuarnClock::minute, [this](int m) { note(QString("minute(%1)").arg(m)); });
        QObject::connect(&clock, &QuarnClock::Achtung, [this] { note("Achtung"); });
    }
    ~Rig() { clock.setClock(nullptr); }

    qint64 elapsedMs() const { return time.monotonicMs() - base; }
    void note(const QString &what) { events << QString("%1@%2").arg(what).arg(elapsedMs() / 1000); }

    void start(int sec = 0)
    {
        base = time.monotonicMs() - qint64(qMax(sec, 0)) * 1000;
        clock.start(sec);
    }
    // Ticks every 500 ms up to the elapsed time `ms`.
    void tickTo(qint64 ms) { WidgetTest::tickTo(clock, time, base, ms); }
    // The steady text of elapsed second s: the second tick within it.
    QString steadyAt(int s)
    {
        tickTo(qint64(s) * 1000 + 500);
        return label.text();
    }
    // One late tick `seconds` after the last one.
    void lateTick(int seconds)
    {
        time.advance(seconds);
        clock.updateDisplay();
    }
};

// Counting up or down, the events come at the same elapsed seconds.
QStringList fullRun()
{
    return {"minute(1)@60", "minute(2)@120", "minute(3)@180", "minute(4)@240",
            "Achtung@285",  "minute(5)@300", "stopped@301"};
}

} // namespace

class tst_quarnclock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WidgetTest::useFixedFont(); }

    void displayFormStartsStandingAtZero()
    {
        Rig rig;
        QCOMPARE(rig.label.text(), QString("0:00"));
        QVERIFY(!rig.clock.isRunning());
        QCOMPARE(rig.clock.maximum(), 300u);
        QVERIFY(rig.clock.stopsAtMaximum());
        QVERIFY(!rig.clock.isCountDown());
        // The display form has no set-up dialog to open.
        rig.clock.config();
        QVERIFY(rig.clock.findChildren<QDialog *>().isEmpty());
    }

    void fullRunToTheMaximum_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("at60");
        QTest::addColumn<QString>("finalText");
        QTest::newRow("counting up") << false << "0:00"
                                     << "1:00"
                                     << "5:01";
        QTest::newRow("counting down") << true << "5:00"
                                       << "4:00"
                                       << "0:00";
    }
    void fullRunToTheMaximum()
    {
        QFETCH(bool, down);
        QFETCH(QString, startText);
        QFETCH(QString, at60);
        QFETCH(QString, finalText);
        Rig rig;
        rig.clock.setCountDown(down);
        QCOMPARE(rig.label.text(), startText);

        rig.start();
        QCOMPARE(rig.label.text(), startText);
        QVERIFY(rig.clock.isRunning());
        QCOMPARE(rig.steadyAt(60), at60);
        rig.tickTo(320 * 1000);

        QCOMPARE(rig.events, QStringList{"started(0)@0"} + fullRun());
        QVERIFY(!rig.clock.isRunning());
        QCOMPARE(rig.clock.lastSeconds(), 301);
        QCOMPARE(rig.label.text(), finalText);
    }

    void colonBlinksWhileRunning()
    {
        Rig rig;
        rig.start();
        QStringList texts{rig.label.text()};
        for (int i = 0; i < 5; ++i) {
            rig.time.advanceMs(500);
            rig.clock.updateDisplay();
            texts << rig.label.text();
        }
        QCOMPARE(texts, (QStringList{"0:00", "0:00", "0 01", "0:01", "0 02", "0:02"}));

        // Stopped on the blank: the standing clock shows the colon.
        rig.time.advanceMs(500);
        rig.clock.updateDisplay();
        QCOMPARE(rig.label.text(), QString("0 03"));
        rig.clock.stop();
        QCOMPARE(rig.label.text(), QString("0:03"));
        rig.time.advance(5);
        rig.clock.updateDisplay();
        QCOMPARE(rig.label.text(), QString("0:03"));
    }

    // A tick held up (a busy machine, a blocked event loop) still raises the
    // events of every second it skipped, in order: the relay lamps follow
    // them. The stop comes one second past the maximum whatever the delay.
    void lateTicksRaiseEveryBoundary_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("onTimeTo"); // seconds ticked on time first
        QTest::addColumn<QList<int>>("jumps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("running");

        QTest::newRow("four minutes in one tick")
            << false << 0 << QList<int>{250} << QStringList{"minute(1)", "minute(2)", "minute(3)", "minute(4)"}
            << "4 10" << true;
        QTest::newRow("warning and minute between ticks")
            << false << 280 << QList<int>{3, 17} << QStringList{"Achtung", "minute(5)"} << "5 00" << true;
        QTest::newRow("past the end in one tick")
            << false << 280 << QList<int>{30} << QStringList{"Achtung", "minute(5)", "stopped"} << "5:01" << false;
        QTest::newRow("whole run in one tick")
            << false << 0 << QList<int>{400}
            << QStringList{"minute(1)", "minute(2)", "minute(3)", "minute(4)", "Achtung", "minute(5)", "stopped"}
            << "5:01" << false;
        QTest::newRow("counting down") << true << 100 << QList<int>{150, 60}
                                       << QStringList{"minute(2)", "minute(3)", "minute(4)",
                                                      "Achtung",   "minute(5)", "stopped"}
                                       << "0:00" << false;
    }
    void lateTicksRaiseEveryBoundary()
    {
        QFETCH(bool, down);
        QFETCH(int, onTimeTo);
        QFETCH(QList<int>, jumps);
        QFETCH(QStringList, expected);
        QFETCH(QString, text);
        QFETCH(bool, running);
        Rig rig;
        rig.clock.setCountDown(down);
        rig.start();
        rig.tickTo(qint64(onTimeTo) * 1000);
        rig.events.clear();

        for (int jump : jumps)
            rig.lateTick(jump);

        QStringList names;
        for (const QString &e : qAsConst(rig.events))
            names << e.section('@', 0, 0);
        QCOMPARE(names, expected);
        QCOMPARE(rig.label.text(), text);
        QCOMPARE(rig.clock.isRunning(), running);
        if (!running)
            QCOMPARE(rig.clock.lastSeconds(), 301);
    }

    // The time of day plays no part: a clock running across midnight, or
    // while someone sets the computer's clock, runs on undisturbed.
    void timeOfDayDoesNotMatter_data()
    {
        QTest::addColumn<qint64>("wallJumpMs");
        QTest::newRow("across midnight") << qint64(0);
        QTest::newRow("set back an hour") << qint64(-3600 * 1000);
        QTest::newRow("set forward a day") << qint64(24 * 3600 * 1000);
    }
    void timeOfDayDoesNotMatter()
    {
        QFETCH(qint64, wallJumpMs);
        Rig rig;
        const QDateTime lateEvening(QDate(2024, 3, 9), QTime(23, 59, 30));
        rig.time.jumpWallMs(lateEvening.toMSecsSinceEpoch() - rig.time.nowMs());
        rig.start();
        rig.tickTo(20 * 1000);
        rig.time.jumpWallMs(wallJumpMs);
        QCOMPARE(rig.steadyAt(75), QString("1:15"));

        QCOMPARE(QDateTime::fromMSecsSinceEpoch(rig.time.nowMs() - wallJumpMs).date(), QDate(2024, 3, 10));
        QVERIFY(rig.clock.isRunning());
        QCOMPARE(rig.events, (QStringList{"started(0)@0", "minute(1)@60"}));
    }

    // start(sec) continues as if started sec seconds ago: only the events of
    // that very second come at once, none of the time it skips.
    void startAtAGivenSecond_data()
    {
        QTest::addColumn<int>("sec");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("nextText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("90 s") << 90 << "1 30"
                              << "1:30"
                              << QStringList{"started(90)@90", "minute(2)@120", "minute(3)@180", "minute(4)@240",
                                             "Achtung@285",    "minute(5)@300", "stopped@301"};
        QTest::newRow("on a minute") << 120 << "2 00"
                                     << "2:00" << QStringList{"minute(2)@120", "started(120)@120", "minute(3)@180",
                                                              "minute(4)@240", "Achtung@285",      "minute(5)@300",
                                                              "stopped@301"};
        QTest::newRow("on the warning") << 285 << "4 45"
                                        << "4:45"
                                        << QStringList{"Achtung@285", "started(285)@285", "minute(5)@300",
                                                       "stopped@301"};
        QTest::newRow("below zero") << -5 << "0:00"
                                    << "0:00"
                                    << QStringList{"started(-5)@0", "minute(1)@60", "minute(2)@120", "minute(3)@180",
                                                   "minute(4)@240", "Achtung@285",  "minute(5)@300", "stopped@301"};
    }
    void startAtAGivenSecond()
    {
        QFETCH(int, sec);
        QFETCH(QString, firstText);
        QFETCH(QString, nextText);
        QFETCH(QStringList, expected);
        Rig rig;
        rig.start(sec);
        QCOMPARE(rig.label.text(), firstText);
        rig.tickTo(rig.elapsedMs() + 500);
        QCOMPARE(rig.label.text(), nextText);
        rig.tickTo(320 * 1000);
        QCOMPARE(rig.events, expected);
    }

    void setMaxTime_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<uint>("seconds");
        QTest::newRow("5 minutes") << 5u << 300u;
        QTest::newRow("59 minutes") << 59u << 3540u;
        QTest::newRow("60 seconds") << 60u << 60u;
        QTest::newRow("0") << 0u << 0u;
        QTest::newRow("90 seconds") << 90u << 90u;
    }
    void setMaxTime()
    {
        QFETCH(uint, value);
        QFETCH(uint, seconds);
        Rig rig;
        QSignalSpy spy(&rig.clock, &QuarnClock::maxTime);
        rig.clock.setMaxTime(value);
        QCOMPARE(rig.clock.maximum(), seconds);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toUInt(), seconds);

        // It stops one second past the maximum, whatever the maximum is.
        rig.start();
        rig.tickTo(qint64(seconds + 10) * 1000);
        QVERIFY(!rig.clock.isRunning());
        QCOMPARE(rig.clock.lastSeconds(), int(seconds) + 1);
        QCOMPARE(rig.events.last(), QString("stopped@%1").arg(seconds + 1));
        QCOMPARE(rig.events.count("stopped@" + QString::number(seconds + 1)), 1);
    }

    // With a maximum of a quarter past a minute the warning falls on that
    // minute: both are raised, the minute first, so relay lamps light the
    // minute and then blink.
    void warningOnAWholeMinute()
    {
        Rig rig;
        rig.clock.setMaxTime(75);
        rig.start();
        rig.tickTo(80 * 1000);
        QCOMPARE(rig.events, (QStringList{"started(0)@0", "minute(1)@60", "Achtung@60", "stopped@76"}));
    }

    void countingDownPastTheMaximum_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("at the maximum") << 300 << "0:00";
        QTest::newRow("first second past") << 301 << "0:00";
        QTest::newRow("end of the first minute past") << 359 << "0:00";
        QTest::newRow("a minute past") << 360 << "-1:00";
        QTest::newRow("90 s past") << 390 << "-1:00";
        QTest::newRow("two minutes past") << 420 << "-2:00";
    }
    void countingDownPastTheMaximum()
    {
        QFETCH(int, second);
        QFETCH(QString, text);
        Rig rig;
        rig.clock.setMaxTime(5, false);
        rig.clock.setCountDown(true);
        rig.start();
        QCOMPARE(rig.steadyAt(second), text);
        QVERIFY(rig.clock.isRunning());
        QVERIFY(!rig.events.contains("stopped@301"));
    }

    // Display minutes wrap at the hour, and the whole hour raises no minute.
    void minutesWrapAtTheHour()
    {
        Rig rig;
        rig.clock.setMaxTime(4000, false);
        rig.start(3530);
        rig.events.clear();
        QCOMPARE(rig.steadyAt(3540), QString("59:00"));
        QCOMPARE(rig.steadyAt(3600), QString("0:00"));
        QCOMPARE(rig.steadyAt(3660), QString("1:00"));
        QCOMPARE(rig.events, (QStringList{"minute(59)@3540", "minute(1)@3660"}));
    }

    void resetWhileRunning_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("text");
        QTest::newRow("counting up") << false << "0:00";
        QTest::newRow("counting down") << true << "5:00";
    }
    void resetWhileRunning()
    {
        QFETCH(bool, down);
        QFETCH(QString, text);
        Rig rig;
        rig.clock.setCountDown(down);
        rig.start();
        rig.steadyAt(30);

        rig.clock.resetClock(); // ignored while running
        QVERIFY(rig.clock.isRunning());
        QCOMPARE(rig.clock.lastSeconds(), 30);

        rig.clock.reset();
        QVERIFY(!rig.clock.isRunning());
        QCOMPARE(rig.clock.lastSeconds(), 0);
        QCOMPARE(rig.label.text(), text);
        QCOMPARE(rig.events, QStringList{"started(0)@0"}); // neither stopped() nor reseted() here
    }

    void stopGoOnAndReset()
    {
        Rig rig;
        QSignalSpy reseted(&rig.clock, &QuarnClock::reseted);
        rig.base = rig.time.monotonicMs();
        rig.clock.startStop(); // standing at zero: start
        QVERIFY(rig.clock.isRunning());
        rig.tickTo(40 * 1000);
        rig.clock.startStop(); // running: stop
        QVERIFY(!rig.clock.isRunning());
        QCOMPARE(rig.label.text(), QString("0:40"));

        rig.time.advance(100); // standing time does not count
        rig.clock.updateDisplay();
        QCOMPARE(rig.label.text(), QString("0:40"));

        rig.base = rig.time.monotonicMs() - 40 * 1000;
        rig.clock.startStop(); // standing with time: go on
        QCOMPARE(rig.label.text(), QString("0:40"));
        QCOMPARE(rig.steadyAt(61), QString("1:01"));
        rig.clock.stop();
        rig.clock.resetClock();
        QCOMPARE(rig.label.text(), QString("0:00"));
        QCOMPARE(rig.clock.lastSeconds(), 0);
        QCOMPARE(reseted.count(), 0); // only the full form reports it

        QCOMPARE(rig.events,
                 (QStringList{"started(0)@0", "stopped@40", "started(40)@40", "minute(1)@60", "stopped@61"}));
    }

    // Stopped by hand after the maximum has passed but before a tick saw it:
    // the clock still stops at one second past the maximum, reported once.
    void stopPastTheMaximumBeforeATick()
    {
        Rig rig;
        rig.start();
        rig.tickTo(300 * 1000 + 500);
        rig.events.clear();
        rig.time.advance(3);
        rig.clock.stop();
        QCOMPARE(rig.events, QStringList{"stopped@303"});
        QCOMPARE(rig.label.text(), QString("5:01"));
        QCOMPARE(rig.clock.lastSeconds(), 301);
    }

    void timerTicksTheDisplay()
    {
        Rig rig;
        rig.start();
        rig.time.advance(2);
        QTRY_COMPARE_WITH_TIMEOUT(rig.label.text(), QString("0:02"), 5000);
        rig.time.advance(58);
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(), 2, 5000);
        QCOMPARE(rig.events.last(), QString("minute(1)@60"));
    }

    // What the hall reads: the time fills its share of the window at every
    // size without spilling over it, and keeps its size while the colon
    // blinks. Screenshots go to the test's output directory.
    void legibleAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("share");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("down");
        const QList<QSize> windows{{1920, 1080}, {800, 600}, {320, 200}};
        for (const QSize &w : windows) {
            const QString size = QString("%1x%2").arg(w.width()).arg(w.height());
            QTest::newRow(qPrintable(size + " whole window 5:00")) << w << QSize(100, 100) << 299 << false;
            QTest::newRow(qPrintable(size + " viewer share 1:31")) << w << QSize(25, 18) << 90 << false;
            QTest::newRow(qPrintable(size + " viewer share down -1:00")) << w << QSize(25, 18) << 360 << true;
        }
    }
    void legibleAtEverySize()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, share);
        QFETCH(int, second);
        QFETCH(bool, down);

        ManualClock time;
        QWidget host;
        QPalette hall;
        hall.setColor(QPalette::Window, Qt::black);
        hall.setColor(QPalette::WindowText, Qt::white);
        host.setPalette(hall);
        host.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *label = new ResizeLabel(QStringLiteral("6:00"), &host);
        label->setSizePercent(share);
        layout->addWidget(label);
        host.resize(window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QuarnClock clock(label);
        clock.setClock(&time);
        clock.setMaxTime(5, !down);
        clock.setCountDown(down);
        clock.start(second);
        time.advanceMs(500);
        clock.updateDisplay(); // the steady colon of that second
        const int steadySize = label->font().pointSize();
        time.advanceMs(500);
        clock.updateDisplay(); // the blank of the next second
        QCOMPARE(label->font().pointSize(), steadySize);
        time.advanceMs(500);
        clock.updateDisplay();
        QCOMPARE(label->font().pointSize(), steadySize);
        QVERIFY(clock.isRunning());

        const QImage shot = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-').replace(':', '.');
        WidgetTest::saveShot(shot, "clock-" + tag);

        const QRect ink = WidgetTest::inkBox(shot, qRgb(0, 0, 0));
        const QSize room(window.width() * share.width() / 100, window.height() * share.height() / 100);
        QVERIFY2(!ink.isEmpty(), "nothing drawn");
        QVERIFY2(ink.width() <= room.width() && ink.height() <= room.height(),
                 qPrintable(QString("ink %1x%2 spills over its room %3x%4")
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(room.width())
                                .arg(room.height())));
        // It uses its room: the text is as wide or as tall as the room allows.
        QVERIFY2(ink.width() >= room.width() * 6 / 10 || ink.height() >= room.height() * 55 / 100,
                 qPrintable(QString("ink %1x%2 is small in its room %3x%4")
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(room.width())
                                .arg(room.height())));
        // Centred in the window.
        QVERIFY(qAbs(ink.center().x() - window.width() / 2) <= window.width() / 20);
        QVERIFY(qAbs(ink.center().y() - window.height() / 2) <= window.height() / 10);
    }
};

QTEST_MAIN(tst_quarnclock)
#include "tst_quarnclock.moc"
