/*
 * Tests of the clock's full form (QuarnClock) and of the LabelButton it shows the time on. Each
 * test builds a clock on the hand-moved ManualClock, so time passes only through advance calls
 * followed by updateDisplay. Each test also gets a settings store on a fresh file, so the sound
 * choices one test stores never reach the next. The tests drive the clock through clicks,
 * context-menu events and its set-up dialog, then check button texts, emitted signals and stored
 * settings. SoundClock stands in wherever the sounds themselves are checked.
 */
#include <QtTest>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>

#include "LabelButton.h"
#include "LumoDB.h"
#include "LumoProps.h"
#include "ManualClock.h"
#include "QuarnClock.h"
#include "QuarnClockConfig.h"
#include "WidgetTestSupport.h"

// The full form of the clock: its buttons, its set-up dialog, its sounds and
// the settings they keep; and the LabelButton it shows the time on.
namespace {

// A full-form clock whose sounds are recorded instead of played.
class SoundClock : public QuarnClock {
public:
    using QuarnClock::QuarnClock;
    // The file name of each sound the clock asked for, in order. A test compares this list whole.
    QStringList played;

protected:
    // Records instead of playing, so the sound tests need no audio device and no WAVE files.
    void playSound(const QString &fileName) override { played << fileName; }
};

// Skips the LabelButton, which is itself one of the QPushButtons found. Its text would otherwise
// match too: a fresh count-down shows "5:00" on both the time button and the reset button.
QPushButton *buttonWithText(QWidget &w, const QString &text)
{
    const auto buttons = w.findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        if (b->text() == text && !qobject_cast<LabelButton *>(b))
            return b;
    return nullptr;
}

// The forms tested here hold one LabelButton, the time display. The first one found is that
// button.
LabelButton *timeButton(QWidget &w) { return w.findChild<LabelButton *>(); }

// Ticks every 500 ms of the hand-moved clock up to `seconds` after `from`.
void tickTo(QuarnClock &clock, ManualClock &time, qint64 from, int seconds)
{
    // Converts whole seconds to the milliseconds the shared helper counts in. For example, 30
    // seconds is 30000 ms, which is 60 ticks of 500 ms.
    WidgetTest::tickTo(clock, time, from, qint64(seconds) * 1000);
}

} // namespace

class tst_clockforms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QScopedPointer<LumoDB> m_db;
    QScopedPointer<LumoProps> m_props;
    ManualClock m_time;

    // Falls back to -1, so a key never written differs from a stored 0 or 1.
    int storedInt(const char *key) { return m_props->getInt(key, -1); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Fixes the font so that fitted sizes and the screenshot do not depend on the machine's
        // fonts.
        WidgetTest::useFixedFont();
    }

    // Every test gets a settings store of its own, attached to a fresh file.
    void init()
    {
        m_props.reset(new LumoProps);
        m_db.reset(new LumoDB);
        const QString file = m_dir.filePath(QStringLiteral("props.ldb"));
        // Removes the file left by an earlier test, so every test opens an empty store.
        QFile::remove(file);
        QVERIFY(m_db->open(file));
        m_props->setDB(m_db.data());
    }

    void cleanup()
    {
        // Releases the settings before the database they were attached to in init.
        m_props.reset();
        m_db.reset();
    }

    void labelButtonIsLargeBoldAndAsksForSetupOnTheRightButton()
    {
        QWidget parent;
        // A 10-point parent font becomes 22 points on the button. With the 20-pixel font below it
        // becomes 38 pixels, so the button scales both kinds of size.
        parent.setFont(QFont(WidgetTest::Family, 10));
        LabelButton button(QStringLiteral("1:30"), &parent);
        QCOMPARE(button.font().pointSize(), 22);
        QCOMPARE(button.font().weight(), int(QFont::Bold));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);

        QFont pixels(WidgetTest::Family);
        pixels.setPixelSize(20);
        parent.setFont(pixels);
        LabelButton pixelButton(&parent);
        QCOMPARE(pixelButton.font().pixelSize(), 38);

        QSignalSpy asked(&button, &LabelButton::doubleClicked);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
        // A right click (context menu) is reported as doubleClicked, the signal the clock opens
        // its set-up on. The event counts as accepted.
        QApplication::sendEvent(&button, &menu);
        QCOMPARE(asked.count(), 1);
        QVERIFY(menu.isAccepted());
    }

    // Separate buttons: the start/stop text follows the state, reset shows
    // only while the clock stands with a time, and the direction toggle
    // switches the count and relays it.
    void separateButtonsFollowTheState()
    {
        QuarnClock clock(nullptr, true, 0);
        clock.setClock(&m_time);
        clock.show();
        // Waits, because the full form switches to counting down only after the clock has been
        // shown. A count-down shows the full 5:00 at the start.
        QTRY_VERIFY_WITH_TIMEOUT(clock.isCountDown(), 5000); // the full form starts counting down
        QPushButton *reset = buttonWithText(clock, "5:00");
        QVERIFY(reset);
        QCOMPARE(timeButton(clock)->text(), QString("5:00"));
        QVERIFY(timeButton(clock)->isFlat());

        auto *toggle = clock.findChild<QToolButton *>();
        QVERIFY(toggle && toggle->isChecked());
        QSignalSpy relayed(&clock, &QuarnClock::countDown);
        toggle->click();
        QVERIFY(!clock.isCountDown());
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.at(0).at(0).toBool(), false);
        // Counting up from nothing, both the reset button and the time display show 0:00.
        QCOMPARE(reset->text(), QString("0:00"));
        QCOMPARE(timeButton(clock)->text(), QString("0:00"));
        clock.hideToggle();
        QVERIFY(toggle->isHidden());

        QPushButton *startStop = buttonWithText(clock, "Start");
        QVERIFY(startStop);
        // The clock has no time yet, so there is nothing to reset.
        QVERIFY(reset->isHidden());

        const qint64 from = m_time.monotonicMs();
        QTest::mousePress(startStop, Qt::LeftButton);
        QTest::mouseRelease(startStop, Qt::LeftButton);
        QVERIFY(clock.isRunning());
        QCOMPARE(startStop->text(), QString("Stop"));
        QVERIFY(reset->isHidden());

        // 30 seconds of hand-moved time, so the paused clock shows 0:30 and offers "Weiter" to
        // resume.
        tickTo(clock, m_time, from, 30);
        QTest::mousePress(startStop, Qt::LeftButton);
        QTest::mouseRelease(startStop, Qt::LeftButton);
        QVERIFY(!clock.isRunning());
        QCOMPARE(startStop->text(), QString("Weiter"));
        QVERIFY(!reset->isHidden());
        QCOMPARE(timeButton(clock)->text(), QString("0:30"));

        QSignalSpy reseted(&clock, &QuarnClock::reseted);
        reset->click();
        QCOMPARE(reseted.count(), 1);
        QCOMPARE(timeButton(clock)->text(), QString("0:00"));
        QCOMPARE(startStop->text(), QString("Start"));

        // Past the maximum there is nothing left to start.
        clock.start(299);
        // Started at 299 seconds, three seconds later it stands at 302, past the 300-second
        // maximum of 5:00. Only reset stays available.
        m_time.advance(3);
        clock.updateDisplay();
        QVERIFY(!clock.isRunning());
        QVERIFY(startStop->isHidden());
        QVERIFY(!reset->isHidden());
        // Detaches the hand-moved time at the end of the test.
        clock.setClock(nullptr);
    }

    void singleButtonStartsStopsAndOpensTheSetup()
    {
        // Form 1 shows a single button. It is not flat and it toggles between start and stop.
        QuarnClock clock(nullptr, true, 1);
        clock.setClock(&m_time);
        clock.show();
        LabelButton *button = timeButton(clock);
        QVERIFY(!button->isFlat());
        QVERIFY(clock.findChildren<QPushButton *>().size() == 1); // the time button only
        // This form offers no sounds, so its set-up dialog below has no sound group.
        QVERIFY(!clock.soundsPossible());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(clock.isRunning());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!clock.isRunning());

        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
        QApplication::sendEvent(button, &menu);
        auto *setup = clock.findChild<QuarnClockConfig *>();
        QVERIFY(setup);
        QVERIFY(setup->isVisible());
        QCOMPARE(setup->windowTitle(), QString("Quarn Qt - ClockSetup"));
        QVERIFY(!setup->findChild<QGroupBox *>()); // no sounds in this form
        setup->close();
        clock.config();
        // A second config() shows the dialog made before instead of adding another.
        QCOMPARE(clock.findChildren<QuarnClockConfig *>().size(), 1); // kept, not made again
        clock.setClock(nullptr);
    }

    void withoutButtons()
    {
        // Sound is stored as on, yet this form offers no sounds, so soundOn() stays false.
        m_props->setInt(LumoPropKeys::ClockSoundOn, 1);
        QuarnClock clock(nullptr, false, 0);
        clock.setClock(&m_time);
        QVERIFY(timeButton(clock)->isFlat());
        QCOMPARE(clock.findChildren<QPushButton *>().size(), 1);
        QVERIFY(!clock.soundsPossible());
        QVERIFY(!clock.soundOn());
        QCOMPARE(timeButton(clock)->text(), QString("0:00"));

        QSignalSpy reseted(&clock, &QuarnClock::reseted);
        clock.start(20);
        // start(20) sets the elapsed time, and stop keeps it on display as 0:20.
        clock.stop();
        QCOMPARE(timeButton(clock)->text(), QString("0:20"));
        clock.resetClock();
        QCOMPARE(reseted.count(), 1);
        QCOMPARE(timeButton(clock)->text(), QString("0:00"));
        clock.setClock(nullptr);
    }

    // Sounds are played by the display minute from "WAVE/<minute>.wav" in the
    // working directory, every minute or only at the end, as set.
    void minuteSounds_data()
    {
        QTest::addColumn<int>("soundOn");
        QTest::addColumn<int>("endOnly");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("endSound");
        QTest::addColumn<QStringList>("expected");
        // When counting down, the file is named by the minute shown. For example, after 60 seconds
        // the display reads 4:00, so "4.wav" plays. With its own end sound, that file takes the
        // place of the last minute's sound.
        QTest::newRow("off") << 0 << 0 << false << false << QStringList{};
        QTest::newRow("every minute up") << 1 << 0 << false << false << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("every minute down") << 1 << 0 << true << false << QStringList{"4", "3", "2", "1", "0"};
        QTest::newRow("end only") << 1 << 1 << false << false << QStringList{"5"};
        QTest::newRow("end only, own end sound") << 1 << 1 << false << true << QStringList{"end"};
        QTest::newRow("every minute, own end sound")
            << 1 << 0 << false << true << QStringList{"1", "2", "3", "4", "end"};
    }
    void minuteSounds()
    {
        QFETCH(int, soundOn);
        QFETCH(int, endOnly);
        QFETCH(bool, down);
        QFETCH(bool, endSound);
        QFETCH(QStringList, expected);
        m_props->setInt(LumoPropKeys::ClockSoundOn, soundOn);
        m_props->setInt(LumoPropKeys::ClockSoundAtEnd, endOnly);

        SoundClock clock(nullptr, true, 0);
        clock.setClock(&m_time);
        QVERIFY(clock.soundsPossible());
        // The clock reads both choices from the settings when it is made.
        QCOMPARE(clock.soundOn(), soundOn != 0);
        QCOMPARE(clock.endSoundOnly(), endOnly != 0);
        QTRY_VERIFY_WITH_TIMEOUT(clock.isCountDown(), 5000);
        clock.setCountDown(down);

        const QString endFile = m_dir.filePath("ende.wav");
        if (endSound) {
            // A file that does not exist is refused and leaves the end sound empty. An empty file
            // that does exist is accepted.
            clock.setEndSound(m_dir.filePath("missing.wav"));
            QVERIFY(clock.endSound().isEmpty());
            QFile f(endFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            clock.setEndSound(endFile);
            QCOMPARE(clock.endSound(), endFile);
        }

        QSignalSpy minutes(&clock, &QuarnClock::minute);
        QSignalSpy stopped(&clock, &QuarnClock::stopped);
        const qint64 from = m_time.monotonicMs();
        clock.start(0);
        // 310 seconds runs past the 300-second maximum, so all five minutes pass and the clock
        // stops.
        tickTo(clock, m_time, from, 310);

        QStringList files;
        for (const QString &e : qAsConst(expected))
            files << (e == "end" ? endFile : QDir::currentPath() + "/WAVE/" + e + ".wav");
        QCOMPARE(clock.played, files);
        // The sounds take nothing from the signals.
        QCOMPARE(minutes.count(), 5);
        QCOMPARE(stopped.count(), 1);
        // The clock stands at 301 seconds, one past the maximum, after it stopped.
        QCOMPARE(clock.lastSeconds(), 301);
        clock.setClock(nullptr);
    }

    void setupShowsTheClocksTime_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QTime>("shown");
        QTest::newRow("up") << false << 90 << QTime(0, 1, 30);
        // When counting down, the editor shows the time left. 90 seconds run shows 300 − 90 = 210
        // s, which is 3:30. At 301 seconds the time left is clamped to 0:00.
        QTest::newRow("down") << true << 90 << QTime(0, 3, 30);
        QTest::newRow("down, past the maximum") << true << 301 << QTime(0, 0, 0);
    }
    void setupShowsTheClocksTime()
    {
        QFETCH(bool, down);
        QFETCH(int, seconds);
        QFETCH(QTime, shown);
        QuarnClock clock(nullptr, true, 0);
        clock.setClock(&m_time);
        QTRY_VERIFY_WITH_TIMEOUT(clock.isCountDown(), 5000);
        clock.setCountDown(down);
        clock.start(seconds);
        clock.stop();

        clock.config();
        auto *setup = clock.findChild<QuarnClockConfig *>();
        auto *editor = setup->findChild<QTimeEdit *>();
        QCOMPARE(editor->maximumTime(), QTime(0, 5, 0));
        QCOMPARE(editor->time(), shown);
        // The first section, the minutes, is the one an edit starts in.
        QCOMPARE(editor->currentSectionIndex(), 0);
        setup->close();
        clock.setClock(nullptr);
    }

    void setupSetsAndStartsTheClock_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("andStart");
        QTest::addColumn<QTime>("edited");
        QTest::addColumn<int>("startedAt");
        QTest::newRow("set + start up") << false << true << QTime(0, 1, 30) << 90;
        // When counting down, the time edited is the time left, and started carries the elapsed
        // seconds. 4:00 left is 300 − 240 = 60, and 0:15 left is 285.
        QTest::newRow("set + start down") << true << true << QTime(0, 4, 0) << 60;
        QTest::newRow("set up") << false << false << QTime(0, 2, 5) << 125;
        QTest::newRow("set down") << true << false << QTime(0, 0, 15) << 285;
    }
    void setupSetsAndStartsTheClock()
    {
        QFETCH(bool, down);
        QFETCH(bool, andStart);
        QFETCH(QTime, edited);
        QFETCH(int, startedAt);
        QuarnClock clock(nullptr, true, 0);
        clock.setClock(&m_time);
        QTRY_VERIFY_WITH_TIMEOUT(clock.isCountDown(), 5000);
        clock.setCountDown(down);
        clock.config();
        auto *setup = clock.findChild<QuarnClockConfig *>();
        setup->findChild<QTimeEdit *>()->setTime(edited);
        QSignalSpy started(&clock, &QuarnClock::started);
        QSignalSpy stopped(&clock, &QuarnClock::stopped);

        QPushButton *button = buttonWithText(*setup, andStart ? "Set + Start" : "Set");
        QVERIFY(button);
        button->click();

        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toInt(), startedAt);
        QCOMPARE(clock.isRunning(), andStart);
        // "Set" without start emits started and then stopped at once. "Set + Start" keeps the
        // clock running.
        QCOMPARE(stopped.count(), andStart ? 0 : 1);
        QCOMPARE(clock.lastSeconds(), startedAt);
        // The time button may show a space where the editor's format has a colon, so the space is
        // changed to a colon before comparing.
        QCOMPARE(timeButton(clock)->text().replace(' ', ':'), edited.toString("m:ss"));
        QVERIFY(!setup->isVisible());
        clock.setClock(nullptr);
    }

    // The sound switches of the set-up act on the clock and are kept in the
    // settings for the next clock.
    void setupKeepsTheSoundChoices()
    {
        SoundClock clock(nullptr, true, 0);
        // On a fresh store, sound is off and only the end sounds. The sound group stays disabled
        // while sound is off.
        QVERIFY(!clock.soundOn());
        QVERIFY(clock.endSoundOnly());
        clock.config();
        auto *setup = clock.findChild<QuarnClockConfig *>();
        auto *box = setup->findChild<QGroupBox *>();
        QVERIFY(box && !box->isEnabled());
        auto *sound = setup->findChild<QToolButton *>();
        QVERIFY(sound->iconSize().width() >= 48);

        sound->click();
        QVERIFY(clock.soundOn());
        QVERIFY(box->isEnabled());
        // Each switch is stored at once, not when the dialog closes.
        QCOMPARE(storedInt(LumoPropKeys::ClockSoundOn), 1);

        const auto radios = box->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 2);
        QCOMPARE(radios.at(0)->text(), QString("Minutenton"));
        QCOMPARE(radios.at(1)->text(), QString("nur Ende"));
        QVERIFY(radios.at(1)->isChecked());
        radios.at(0)->click();
        QVERIFY(!clock.endSoundOnly());
        QCOMPARE(storedInt(LumoPropKeys::ClockSoundAtEnd), 0);

        // A clock made now reads the choices stored just before. Its own set-up shows
        // "Minutenton", the first radio button, as checked.
        SoundClock next(nullptr, true, 0);
        QVERIFY(next.soundOn());
        QVERIFY(!next.endSoundOnly());
        next.config();
        QVERIFY(next.findChild<QRadioButton *>()->isChecked());

        // The first clock's dialog still works after the second clock was made, and it stores the
        // opposite choices again.
        radios.at(1)->click();
        QVERIFY(clock.endSoundOnly());
        QCOMPARE(storedInt(LumoPropKeys::ClockSoundAtEnd), 1);
        sound->click();
        QVERIFY(!clock.soundOn());
        QVERIFY(!box->isEnabled());
        QCOMPARE(storedInt(LumoPropKeys::ClockSoundOn), 0);
    }

    void fullFormScreenshots_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void fullFormScreenshots()
    {
        QFETCH(QSize, window);
        QuarnClock clock(nullptr, true, 0);
        clock.setClock(&m_time);
        clock.resize(window);
        clock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
        QTRY_VERIFY_WITH_TIMEOUT(clock.isCountDown(), 5000);
        clock.start(90);
        // Half a second into a count-down from 90 seconds, the display reads 3:30, the 210 seconds
        // left.
        m_time.advanceMs(500);
        clock.updateDisplay();
        LabelButton *button = timeButton(clock);
        QCOMPARE(button->text(), QString("3:30"));

        // The time is drawn whole and inside the window.
        const QSize text = QFontMetrics(button->font()).size(0, button->text());
        // The display button must hold its whole text at either window size, and lie inside the
        // window.
        QVERIFY(button->width() >= text.width() && button->height() >= text.height());
        QVERIFY(clock.rect().contains(button->geometry()));
        WidgetTest::saveShot(clock.grab().toImage(), QString("clock-full-%1").arg(QTest::currentDataTag()));
        clock.setClock(nullptr);
    }
};

// Runs the tests with a full QApplication, which the widgets need.
QTEST_MAIN(tst_clockforms)
#include "tst_clockforms.moc"
