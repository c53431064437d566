#pragma once

// The display delay of clock starts. The hall screen shows the competition
// clock some seconds behind the floor, because the stations that send the
// start are slower than the timekeeper beside the floor: a start from them
// is shown that many seconds on. With no delay the screen trusts the
// others as they are and ignores the timekeeper.
//
// The delay is measured while the timekeeper's own start at 0 s runs the
// clock: another station's start at 0 s of the same run then shows how
// far behind it is. The new delay is the rounded mean of the old one and
// the last few measurements, so one slow message cannot throw it far.

#include <QList>
#include <QStringList>

#include <optional>

class DelayCalibration {
public:
    // Delays that "--onlineDelay=" may give, in seconds: a clock started
    // later than it ran in the hall by more than an exercise is long, or
    // started before it ran, is a mistyped value.
    static constexpr int MaxDelay = 120;
    // Measured delays kept for the mean.
    static constexpr int Samples = 5;

    // The delay from the one argument "--onlineDelay=" of a command line;
    // an unreadable or impossible value is refused with a warning and the
    // delay stays as it is.
    void readArguments(const QStringList &arguments);

    // A clock start from the LAN: `sec` seconds into the run, sent by a
    // station of `kind`, while the clock last showed `shownSeconds`. Gives
    // the second the clock is to start at, or none when the clock is left
    // as it is (an ignored start, or one that was measured).
    std::optional<int> clockStart(int sec, int kind, int shownSeconds);
    // The clock stopped: the run is over, nothing more is measured in it.
    void clockStopped() { m_calibrating = false; }

    int delay() const { return m_delay; }
    bool isCalibrating() const { return m_calibrating; }
    QList<int> samples() const { return m_samples; }

private:
    int m_delay = 0;
    bool m_calibrating = false;
    QList<int> m_samples;
};
