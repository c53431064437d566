// What the audience display shows when, without a window: the modes act on
// a screen that writes down what it is asked to do, time is a hand-moved
// clock. Each row plays a short history of LAN events, page ends and
// half-second ticks and checks what the last step did and where it left the
// display.

#include "DisplayModes.h"
#include "ManualClock.h"

#include <QtTest>

namespace {

// Gives the name used both in the recorded calls and in the expected rows, so views are compared
// as strings. "?" comes back only for a value outside the three.
const char *viewName(DisplayModes::View view)
{
    switch (view) {
    case DisplayModes::Live: return "Live";
    case DisplayModes::Pages: return "Pages";
    case DisplayModes::Training: return "Training";
    }
    return "?";
}

// The window as the modes see it. The pause program, when chosen, runs from
// its start until it is reported finished; asking it to stop only asks.
struct Screen : DisplayModes::Screen {
    // The clock the modes also read; updateTraining reports times relative to startSecond, which
    // is taken from this clock at construction.
    const ManualClock &time;
    // Whole seconds at construction: a clock at 1700000000250 ms gives 1700000000, so the first
    // update of a row reads "training@0".
    const time_t startSecond;
    bool training = false;
    bool programChosen = false;
    // Set by a start when a program was chosen, and cleared only by the "finished" step, never by
    // stopProgram.
    bool running = false;
    // Set by the "full screen" step or by showWindow(true), and cleared only by the "window" step.
    bool fullScreenNow = false;
    bool windowVisible = true;
    DisplayModes::View shown = DisplayModes::Live;
    // One entry per screen call. transitions clears it before each step, so at the end it holds
    // only the last step's calls.
    QStringList calls;

    explicit Screen(const ManualClock &clock) : time(clock), startSecond(time_t(clock.nowMs() / 1000)) {}

    void showView(DisplayModes::View view) override
    {
        shown = view;
        calls << QString::fromLatin1(viewName(view));
    }
    void updateTraining(time_t now, bool firstHalf) override
    {
        calls << QStringLiteral("training@%1%2").arg(now - startSecond).arg(firstHalf ? "" : ".5");
    }
    bool trainingTime() const override { return training; }
    void nextPage() override { calls << QStringLiteral("page"); }
    void restartPage() override { calls << QStringLiteral("restart"); }
    void ceremonyPage(int code, int limit) override { calls << QStringLiteral("ceremony %1 %2").arg(code).arg(limit); }
    bool startProgram() override
    {
        calls << QStringLiteral("start");
        // A start succeeds only when a program was chosen; once running, a further start keeps it
        // running.
        running = running || programChosen;
        return programChosen;
    }
    void stopProgram() override { calls << QStringLiteral("stop"); }
    bool programRunning() const override { return running; }
    void hideWindow() override
    {
        windowVisible = false;
        calls << QStringLiteral("hide");
    }
    void showWindow(bool fullScreen) override
    {
        windowVisible = true;
        // The flag is only ORed here, so showWindow(false) never clears full screen.
        fullScreenNow = fullScreenNow || fullScreen;
        calls << (fullScreen ? QStringLiteral("show full") : QStringLiteral("show"));
    }
    bool fullScreen() const override { return fullScreenNow; }
};

} // namespace

class TestDisplayModes : public QObject {
    Q_OBJECT

private slots:
    // Each row plays a history and checks: the last step's calls, the view on both sides, whether
    // the window is visible, and whether a ceremony runs.
    void transitions_data()
    {
        QTest::addColumn<QString>("history"); // steps separated by ";"
        QTest::addColumn<QStringList>("lastStep");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("windowVisible");
        QTest::addColumn<bool>("ceremony");

        // An empty list means the last step made no screen call.
        const QStringList none;
        // Pause on: the pages, the pause program (the window hides while it
        // runs), the first page.
        QTest::newRow("pause on with a pause program")
            << "program; pause on" << QStringList{"Pages", "start", "hide", "Pages", "page"} << "Pages" << false
            << false;
        // Without a chosen program startProgram fails, so there is no hide and the window stays
        // visible.
        QTest::newRow("pause on without one")
            << "pause on" << QStringList{"Pages", "start", "Pages", "page"} << "Pages" << true << false;
        // With a training slot due, the pause starts as usual, then switches to Training and draws
        // the schedule at 0 s, since the clock has not moved.
        QTest::newRow("pause on in a training slot")
            << "training on; pause on" << QStringList{"Pages", "start", "Training", "training@0"} << "Training" << true
            << false;
        // Pause off: live again, the program is asked to end; the window
        // comes back when it has.
        QTest::newRow("pause off") << "program; pause on; pause off" << QStringList{"stop", "Live"} << "Live" << false
                                   << false;
        // The program's end shows the window again, not full screen, while the view stays Live.
        QTest::newRow("program ended") << "program; pause on; pause off; finished" << QStringList{"show"} << "Live"
                                       << true << false;
        // The "window" step clears the screen's full-screen flag while the window is hidden, yet
        // the end still asks for full screen. The modes go by the state seen before hiding, not
        // the current one.
        QTest::newRow("program ended, full screen again") << "full screen; program; pause on; window; finished"
                                                          << QStringList{"show full"} << "Pages" << true << false;
        // Page ends: the next page, or the training schedule when due.
        QTest::newRow("page end") << "pause on; page end" << QStringList{"Pages", "page"} << "Pages" << true << false;
        QTest::newRow("page end, training due") << "pause on; training on; page end"
                                                << QStringList{"Training", "training@0"} << "Training" << true << false;
        // The second page end finds the schedule already shown and makes no call.
        QTest::newRow("page end while the schedule shows")
            << "pause on; training on; page end; page end" << none << "Training" << true << false;
        QTest::newRow("page end while live") << "page end" << none << "Live" << true << false;
        // Half-second ticks.
        QTest::newRow("tick, training due: program asked to end")
            << "program; pause on; training on; tick" << QStringList{"Training", "stop", "training@0.5"} << "Training"
            << false << false;
        // Each tick moves the clock 500 ms, so the second tick lands a whole second after start
        // and draws "training@1".
        QTest::newRow("tick in the schedule")
            << "pause on; training on; tick; tick" << QStringList{"training@1"} << "Training" << true << false;
        // "same tick" calls tick without moving the clock; within a half second already drawn,
        // nothing is called.
        QTest::newRow("tick in the same half second")
            << "pause on; training on; tick; same tick" << none << "Training" << true << false;
        // When training is no longer due on a tick in the schedule, the calls of a fresh pause are
        // repeated.
        QTest::newRow("tick, training over: pause again")
            << "pause on; training on; tick; training off; tick" << QStringList{"Pages", "start", "Pages", "page"}
            << "Pages" << true << false;
        QTest::newRow("tick while live, training due") << "training on; tick" << none << "Live" << true << false;
        // Pause is off but the program has not finished, so the tick changes nothing and the
        // window stays hidden.
        QTest::newRow("tick after pause off while the program still ends")
            << "program; pause on; pause off; training on; tick" << none << "Live" << false << false;
        // Award ceremonies.
        QTest::newRow("ceremony from live, no pause program over it")
            << "program; ceremony 37 3" << QStringList{"Pages", "restart", "ceremony 37 3"} << "Pages" << true << true;
        // Unlike pause off, which waits for the program's end, a ceremony stops the program and
        // shows the window at once.
        QTest::newRow("ceremony ends the running pause program")
            << "program; pause on; ceremony 37 0" << QStringList{"Pages", "restart", "stop", "show", "ceremony 37 0"}
            << "Pages" << true << true;
        QTest::newRow("second ceremony: new page only")
            << "ceremony 37 3; ceremony 38 0" << QStringList{"ceremony 38 0"} << "Pages" << true << true;
        // Pause off during a ceremony switches to Live but does not end the ceremony; the next
        // ceremony only draws its page.
        QTest::newRow("ceremony after pause off without its end stays live")
            << "ceremony 37 3; pause off; ceremony 38 0" << QStringList{"ceremony 38 0"} << "Live" << true << true;
        // Inside a ceremony a page end repeats the page instead of going on.
        QTest::newRow("page end in a ceremony repeats it")
            << "ceremony 37 3; page end" << QStringList{"restart"} << "Pages" << true << true;
        // Code 0 ends the ceremony without a call, and the view stays Pages.
        QTest::newRow("ceremony end") << "ceremony 37 3; ceremony 0 0" << none << "Pages" << true << false;
        QTest::newRow("page end after the ceremony")
            << "ceremony 37 3; ceremony 0 0; page end" << QStringList{"Pages", "page"} << "Pages" << true << false;
        // A ceremony replaces the training schedule with the pages.
        QTest::newRow("ceremony over the training schedule")
            << "pause on; training on; page end; ceremony 37 0" << QStringList{"Pages", "restart", "ceremony 37 0"}
            << "Pages" << true << true;
    }

    void transitions()
    {
        QFETCH(QString, history);
        QFETCH(QStringList, lastStep);
        QFETCH(QString, view);
        QFETCH(bool, windowVisible);
        QFETCH(bool, ceremony);

        ManualClock time;
        Screen screen(time);
        // The screen is handed over by reference and the clock by pointer; both live until the row
        // ends.
        DisplayModes modes(screen, &time);
        for (const QString &step : history.split(QLatin1Char(';'))) {
            const QString s = step.trimmed();
            // Cleared before every step, so steps that only set screen flags leave an empty list.
            screen.calls.clear();
            if (s == QLatin1String("program"))
                screen.programChosen = true;
            else if (s == QLatin1String("full screen"))
                screen.fullScreenNow = true;
            else if (s == QLatin1String("window"))
                screen.fullScreenNow = false;
            else if (s == QLatin1String("training on"))
                screen.training = true;
            else if (s == QLatin1String("training off"))
                screen.training = false;
            else if (s == QLatin1String("pause on"))
                modes.pause(true);
            else if (s == QLatin1String("pause off"))
                modes.pause(false);
            else if (s == QLatin1String("page end"))
                modes.pageEnded();
            else if (s == QLatin1String("same tick"))
                modes.tick();
            else if (s == QLatin1String("tick")) {
                time.advanceMs(500);
                modes.tick();
            } else if (s == QLatin1String("finished")) {
                // running is cleared before programFinished, so the modes see the program gone
                // when they react.
                screen.running = false;
                modes.programFinished();
            } else if (s.startsWith(QLatin1String("ceremony "))) {
                // "ceremony 37 3" splits into code 37 and limit 3.
                const QStringList args = s.split(QLatin1Char(' '));
                modes.ceremony(args.at(1).toInt(), args.at(2).toInt());
            } else {
                // An unknown step fails the row rather than being skipped.
                QFAIL(qPrintable(QStringLiteral("unknown step '%1'").arg(s)));
            }
        }
        QCOMPARE(screen.calls, lastStep);
        QCOMPARE(QString::fromLatin1(viewName(modes.view())), view);
        // The view is compared on both sides, so the modes' state and what the screen was last
        // told must agree.
        QCOMPARE(QString::fromLatin1(viewName(screen.shown)), view);
        QCOMPARE(screen.windowVisible, windowVisible);
        QCOMPARE(modes.windowHidden(), !windowVisible);
        QCOMPARE(modes.ceremonyRunning(), ceremony);
    }

    // The schedule's colon blinks with the half second of the injected clock.
    void trainingFollowsTheClock()
    {
        // Starting 250 ms into a second puts the 300 ms ticks out of step with the half seconds,
        // so two of the four ticks land in a half already drawn.
        ManualClock time(1700000000250LL);
        Screen screen(time);
        DisplayModes modes(screen, &time);
        screen.training = true;
        // Training is due before the pause, so the pause goes straight to the schedule; its calls
        // are cleared before the first tick.
        modes.pause(true);
        QStringList colons;
        for (int i = 0; i < 4; ++i) {
            time.advanceMs(300);
            screen.calls.clear();
            modes.tick();
            // A tick that made no call adds an empty string.
            colons << screen.calls.join(QLatin1Char(','));
        }
        // 0.55 s, 0.85 s, 1.15 s, 1.45 s: the second half, again (nothing),
        // the next second's first half, again (nothing).
        QCOMPARE(colons, (QStringList{"training@0.5", "", "training@1", ""}));
    }
};

// A GUI-less application suffices, as the screen here is a recording object without widgets.
QTEST_GUILESS_MAIN(TestDisplayModes)
#include "tst_displaymodes.moc"
