#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QTimeEdit;
class QToolButton;
class QuarnClock;

// The set-up of a full-form competition clock: set its time (standing or
// running) and switch the minute sounds. The sound choices are kept in the
// library settings (LumoProps "ClockSoundOn", "ClockSoundAtEnd").
class QuarnClockConfig : public QDialog {
    Q_OBJECT

public:
    explicit QuarnClockConfig(QuarnClock *clock);

public slots:
    void soundToggled(bool on);
    // Sets the edited time and leaves the clock standing.
    void setClock();
    // Starts the clock at the edited time.
    void startClock();
    // 0: a sound every minute; otherwise only at the maximum.
    void setMode(int mode);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QuarnClock *m_clock;
    QToolButton *m_sound;
    QTimeEdit *m_time;
    QGroupBox *m_soundBox = nullptr;
};
