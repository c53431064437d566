#pragma once

#include "TrainingsData.h"

#include <QObject>

#include <ctime>

class LumoClock;

// The latest training schedule of each of the four training areas, and a
// running estimate of how far the sending station's clock is ahead of ours,
// so that "does a slot run now?" is answered in the sender's time.
//
// The estimate is the mean of the last up to ten clock differences and the
// newest one. Once ten are remembered, a typical old one (the mean, rounded
// towards the new sample when the sum does not divide evenly) makes room for
// each new sample, so a single late datagram moves the estimate only a little.
class TrainingsZeitenStore : public QObject {
    Q_OBJECT

public:
    // clock: not owned; null reads the real clock.
    explicit TrainingsZeitenStore(const LumoClock *clock = nullptr);

    // The record of area 1..4; the empty schedule for any other value.
    const TrainingsData *getData(int area) const;
    // Whether the area's training period runs now in the sender's time,
    // counted from two minutes before its start up to its end inclusive.
    bool isTrainingTime(int area) const;

    // Current estimate of sender time - local time, in seconds.
    int clockOffset() const { return m_offset; }
    // The remembered clock samples behind the estimate: their number (at
    // most ten) and their sum.
    int sampleCount() const { return m_count; }
    qint64 sampleSum() const { return m_sum; }
    // The clock the store and the widgets drawing from it read.
    const LumoClock *clock() const { return m_clock; }
    // Not owned; null restores the real clock.
    void setClock(const LumoClock *clock);

    // The schedule of unknown and cleared areas.
    static const TrainingsData &emptySchedule();

signals:
    void dataChanged(int area, TrainingsData data);

public slots:
    // senderTime: the sender's clock when it sent the schedule, corrected by
    // the time the datagram waited in its queue. Every call is a clock
    // sample, also for an area outside 1..4, whose schedule is dropped.
    void setData(time_t senderTime, int area, const TrainingsData &data);
    // area 1..4 empties that area; 0 or below empties all four. Neither is a
    // clock sample: nobody sent a time.
    void clear(int area = 0);

private:
    void addClockSample(time_t senderTime);
    void store(int area, const TrainingsData &data);

    TrainingsData m_data[4];
    int m_offset = 0;
    qint64 m_sum = 0;
    int m_count = 0;
    const LumoClock *m_clock;
};
