#pragma once

#include "LumoClock.h"

#include <atomic>

// The tests' one hand-moved clock. Wall and monotonic time move together by
// advance(); jumpWallMs() moves only the time of day, as a clock set by hand
// or a midnight would.
class ManualClock : public LumoClock {
public:
    explicit ManualClock(qint64 wallMs = 1700000000000LL) : m_wall(wallMs) {}

    qint64 nowMs() const override { return m_wall.load(); }
    qint64 monotonicMs() const override { return m_mono.load(); }

    void advanceMs(qint64 ms)
    {
        m_wall += ms;
        m_mono += ms;
    }
    void advance(int seconds) { advanceMs(qint64(seconds) * 1000); }
    void jumpWallMs(qint64 ms) { m_wall += ms; }
    void setMonotonicMs(qint64 ms) { m_mono = ms; }

private:
    std::atomic<qint64> m_wall;
    std::atomic<qint64> m_mono{1000000};
};
