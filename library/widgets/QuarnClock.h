#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class LabelButton;
class LumoClock;
class QPushButton;
class QToolButton;
class QuarnClockConfig;
class ResizeLabel;

// The competition clock of a riding area: minutes and seconds since the
// start, counting up or down from the maximum, with a colon that blinks while
// it runs. It signals every new minute and a warning 15 s before the maximum
// (the display program switches relay lamps from them) and stops itself one
// second past the maximum.
//
// Two forms share the logic: the display-only form writes its text into a
// label of its owner (the score viewer); the full form shows the time on a
// button of its own, optionally with start/stop, reset and direction
// controls, a set-up dialog and a sound file per minute.
//
// Elapsed time is read from the monotonic time of a LumoClock, so a clock
// runs across midnight or a change of the time of day. A late tick raises the
// events of every second it skipped, because relay lamps must see each
// minute. updateDisplay() is one tick; tests call it directly after moving a
// hand-set clock.
class QuarnClock : public QWidget {
    Q_OBJECT

public:
    // Display-only form: no parent, no buttons; the texts go to `label`,
    // which stays its owner's.
    explicit QuarnClock(ResizeLabel *label);
    // Full form. mode 1 with buttons: the time button itself starts and stops,
    // its right click opens the set-up; other modes with buttons: separate
    // start/stop, reset, direction and set-up buttons, and sounds.
    QuarnClock(QWidget *parent, bool withButtons, int mode);
    ~QuarnClock() override;

    // Not owned; null restores the real clock. Set it before starting.
    void setClock(const LumoClock *clock);

    bool isRunning() const { return m_timerId != -1; }
    // Elapsed seconds at the last display update.
    int lastSeconds() const { return m_lastSeconds; }
    uint maximum() const { return m_maximum; }
    bool isCountDown() const { return m_countDown; }
    bool stopsAtMaximum() const { return m_stopAtMaximum; }
    bool soundsPossible() const { return m_soundsPossible; }
    bool soundOn() const { return m_soundOn; }
    bool endSoundOnly() const { return m_endSoundOnly; }
    QString endSound() const { return m_endSound; }

    // Taken only when the file exists (relative to the working directory).
    void setEndSound(const QString &fileName);

    // One tick: recomputes the elapsed time, draws it and raises the events
    // of every second passed since the last tick.
    void updateDisplay();

signals:
    void started(int seconds);
    void stopped();
    void reseted();
    void minute(int minute);
    void countDown(bool down);
    void maxTime(uint seconds);
    void Achtung();

public slots:
    void languageChanged();
    // Runs as if started `sec` seconds ago.
    void start(int sec);
    void start() { start(0); }
    void stop();
    void startStop();
    // Acts only while the clock stands.
    void resetClock();
    void config();
    void setCountDown(bool down);
    void setCountDown() { setCountDown(true); }
    void hideToggle(bool hide);
    void hideToggle() { hideToggle(true); }
    // Below 60 the value is minutes, else seconds.
    void setMaxTime(uint t, bool stop);
    void setMaxTime(uint t) { setMaxTime(t, true); }
    void goOn();
    // Back to zero; a running clock is halted without stopped().
    void reset();

protected:
    void timerEvent(QTimerEvent *e) override;
    // Plays a per-minute or end sound; tests replace it.
    virtual void playSound(const QString &fileName);

private:
    friend class QuarnClockConfig;

    void halt();
    int currentSeconds() const;
    void showTime(int s, bool steadyColon);
    // The events of elapsed second k; false when the clock stopped there.
    bool secondPassed(int k);
    void playMinuteSound(int k, int displayMinute);

    bool m_soundOn = false;
    bool m_endSoundOnly = true;
    bool m_stopAtMaximum = true;
    bool m_withButtons = false;
    bool m_singleButton = false;
    qint64 m_startMs = 0;          // monotonic time at which the clock (virtually) started
    QPointer<ResizeLabel> m_label; // the owner's; may go before the clock
    LabelButton *m_timeButton = nullptr;
    int m_timerId = -1;
    int m_lastSeconds = 0;
    bool m_countDown = false;
    bool m_soundsPossible = false;
    QPushButton *m_startStopButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QToolButton *m_toggle = nullptr;
    QPointer<QuarnClockConfig> m_config;
    uint m_maximum = 300;
    QString m_endSound;

    const LumoClock *m_clock;
    bool m_freshStart = false;       // the next update is the first after start()
    bool m_holdLast = false;         // stopping past the maximum: keep showing that second
    bool m_halting = false;          // halt() is updating the display
    bool m_stoppedAtMaximum = false; // stopped() already sent while halting
    QString m_fittedReference;       // the text the label's font was last fitted to
};
