#pragma once

#include <QDate>
#include <QtGlobal>
#include <ctime>

// The one source of time for the library: the transport's liveness and
// resends, the log's flush rule, the rule-book date check and the clock
// widgets read time through it, so tests can move time by hand instead of
// waiting. Implementations must be thread-safe: the LAN heartbeat thread and
// the log handler read it off the main thread.
class LumoClock {
public:
    virtual ~LumoClock();

    // Wall clock: milliseconds since the epoch.
    virtual qint64 nowMs() const;
    // Monotonic milliseconds from an arbitrary start; never jumps with the
    // time of day. Elapsed times are measured with this.
    virtual qint64 monotonicMs() const;

    time_t now() const { return time_t(nowMs() / 1000); }
    // Today's local date from the wall clock.
    QDate today() const;

    // The real clock; lives for the whole process.
    static LumoClock *system();
    // `clock` when set, else the real clock.
    static LumoClock *orSystem(LumoClock *clock) { return clock ? clock : system(); }
    static const LumoClock *orSystem(const LumoClock *clock) { return clock ? clock : system(); }
};
