/*
 * Incoming schedules pass through setData, which first takes a clock sample and then stores the
 * area's record and emits dataChanged; isTrainingTime reads the records in the sender's time,
 * using the offset that those samples produce.
 */
#include "TrainingsZeitenStore.h"

#include "LumoClock.h"

#include <cstdlib>

namespace {

constexpr int Areas = 4;
// Clock samples remembered behind the estimate.
constexpr int MaxSamples = 10;
// A period counts as running from this long before its start.
constexpr time_t LeadSeconds = 120;

} // namespace

TrainingsZeitenStore::TrainingsZeitenStore(const LumoClock *clock) : m_clock(LumoClock::orSystem(clock))
{
    registerTrainingsDataMetaType();
    // Emits dataChanged with the empty schedule for each of the four areas.
    clear();
}

const TrainingsData &TrainingsZeitenStore::emptySchedule()
{
    static const TrainingsData empty;
    return empty;
}

void TrainingsZeitenStore::setClock(const LumoClock *clock) { m_clock = LumoClock::orSystem(clock); }

const TrainingsData *TrainingsZeitenStore::getData(int area) const
{
    if (area < 1 || area > Areas)
        return &emptySchedule();
    return &m_data[area - 1];
}

bool TrainingsZeitenStore::isTrainingTime(int area) const
{
    if (area < 1 || area > Areas)
        return false;
    const TrainingsData &d = m_data[area - 1];
    const time_t t = m_clock->now() + m_offset;
    // For example, start 1000, end 2000, offset 5 and local time 880 give 885, which is inside
    // because the period counts from 880.
    return d.start - LeadSeconds <= t && t <= d.end;
}

void TrainingsZeitenStore::setData(time_t senderTime, int area, const TrainingsData &data)
{
    addClockSample(senderTime);
    if (area < 1 || area > Areas)
        return;
    TrainingsData stored = data;
    // The receivers count down in steps of the interval; a sender's 0 or a
    // value that arrived negative means it gave none.
    if (stored.interval < 0)
        stored.interval = 0;
    store(area, stored);
}

void TrainingsZeitenStore::clear(int area)
{
    if (area > 0) {
        if (area <= Areas)
            store(area, emptySchedule());
        return;
    }
    for (int i = 1; i <= Areas; ++i)
        store(i, emptySchedule());
}

void TrainingsZeitenStore::store(int area, const TrainingsData &data)
{
    m_data[area - 1] = data;
    emit dataChanged(area, m_data[area - 1]);
}

void TrainingsZeitenStore::addClockSample(time_t senderTime)
{
    const qint32 diff = qint32(senderTime - m_clock->now());
    // Integer division truncates towards zero: a sum of 57 over ten samples and a new diff of 3
    // give 60 / 11 = 5.
    m_offset = int((m_sum + diff) / (m_count + 1));
    if (m_count < MaxSamples) {
        m_sum += diff;
        ++m_count;
        return;
    }
    const qint64 mean = m_sum / m_count;
    const qint64 rest = std::llabs(m_sum) % m_count;
    qint64 removed = mean;
    // With a sum of 57 and ten samples, the mean is 5 and the rest 7, which is at least half of
    // 10, so a diff of 3 removes 6 and the sum becomes 54.
    if (rest >= m_count / 2) {
        if (diff < mean)
            removed = mean + 1;
        else if (diff > mean)
            removed = mean - 1;
        else
            removed = mean >= 0 ? mean + 1 : mean - 1;
    }
    m_sum = m_sum - removed + diff;
}
