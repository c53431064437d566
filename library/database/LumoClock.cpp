#include "LumoClock.h"

#include <QDateTime>

#include <chrono>

LumoClock::~LumoClock() = default;

qint64 LumoClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

qint64 LumoClock::monotonicMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDate LumoClock::today() const { return QDateTime::fromMSecsSinceEpoch(nowMs()).date(); }

LumoClock *LumoClock::system()
{
    // Never destroyed: the log handler may ask for the time during exit.
    static LumoClock *clock = new LumoClock;
    return clock;
}
