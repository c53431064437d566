/*
 * Collects per-key traffic counters for the network layer and hands them out once per period. The
 * constructor starts a timer, and each timeout copies every record out, zeroes it in place and
 * emits the copies as one list, which printStatistic turns into log lines. Counting calls may come
 * from other threads, so each one takes the same mutex. Key 0 gathers heartbeat and PONG figures,
 * and other keys pack kind, area and number as typeName decodes them.
 */
#include "QuarnNetStatistic.h"

#include "QuarnAddress.h"

#include <QDebug>
#include <cstdio>

namespace {
// Counters, sums and maxima stop at their largest value instead of wrapping:
// a wrapped delay of 70 s would read as 4 s, a wrapped count as a quiet link.
void raise(quint16 &max, uint value)
{
    // Clamps before comparing, so a 70000 ms delay is recorded as 65535 rather than wrapping to
    // 4464.
    const quint16 v = quint16(qMin<uint>(value, 0xFFFF));
    if (v > max)
        max = v;
}

void bump(quint16 &count)
{
    // Stops at 65535; later events leave the count there.
    if (count < 0xFFFF)
        ++count;
}

// Sums in 64 bits and caps at 0xFFFFFFFF, so a sum near the limit stays pinned instead of wrapping
// to a small value.
void add(quint32 &sum, uint value) { sum = quint32(qMin<quint64>(quint64(sum) + value, 0xFFFFFFFFu)); }
} // namespace

QuarnNetStatistic::QuarnNetStatistic(int periodMs)
{
    // Registration lets the list travel through queued connections, such as a sendStatistic
    // receiver on another thread.
    qRegisterMetaType<NetStatisticList>("NetStatisticList");
    connect(&m_timer, &QTimer::timeout, this, &QuarnNetStatistic::timeout);
    m_timer.start(periodMs);
}

QuarnNetStatistic::~QuarnNetStatistic() = default;

NetStatistic &QuarnNetStatistic::at(uint key)
{
    // Callers already hold m_lock. operator[] inserts a zeroed record, so any counting call on an
    // unseen key adds that key to the table.
    return m_table[key]; // a new key gets a zeroed record
}

void QuarnNetStatistic::countTx(uint key)
{
    std::lock_guard<std::mutex> g(m_lock);
    bump(at(key).txCount);
}

void QuarnNetStatistic::countResend(uint key)
{
    std::lock_guard<std::mutex> g(m_lock);
    bump(at(key).resendCount);
}

void QuarnNetStatistic::countDropped(uint key)
{
    std::lock_guard<std::mutex> g(m_lock);
    bump(at(key).dropCount);
}

void QuarnNetStatistic::countTxDelay(uint key, uint ms)
{
    std::lock_guard<std::mutex> g(m_lock);
    NetStatistic &s = at(key);
    add(s.txDelaySum, ms);
    raise(s.txDelayMax, ms);
}

void QuarnNetStatistic::countRx(uint key, uint ms)
{
    std::lock_guard<std::mutex> g(m_lock);
    NetStatistic &s = at(key);
    bump(s.rxCount);
    add(s.rxTimeSum, ms);
    raise(s.rxTimeMax, ms);
}

void QuarnNetStatistic::countRxTwice(uint key)
{
    std::lock_guard<std::mutex> g(m_lock);
    bump(at(key).rxTwice);
}

void QuarnNetStatistic::countHeartbeat(uint ms)
{
    std::lock_guard<std::mutex> g(m_lock);
    NetStatistic &s = at(0);
    bump(s.aliveCount);
    add(s.txDelaySum, ms);
    raise(s.txDelayMax, ms);
}

void QuarnNetStatistic::countPongSent()
{
    std::lock_guard<std::mutex> g(m_lock);
    bump(at(0).txCount);
}

// Unlike the counting methods, this creates no record: an unknown key is ignored.
void QuarnNetStatistic::alive(uint key)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_table.find(key);
    if (it != m_table.end())
        bump(it->aliveCount);
}

NetStatistic QuarnNetStatistic::record(uint key) const
{
    std::lock_guard<std::mutex> g(m_lock);
    // value() returns a default record for an unknown key without inserting it.
    return m_table.value(key);
}

bool QuarnNetStatistic::hasKey(uint key) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_table.contains(key);
}

const char *QuarnNetStatistic::typeName(uint key)
{
    // The returned pointer stays valid only until the next call on the same thread.
    static thread_local char buffer[64];
    if (key == 0)
        return "Alive";
    // Key layout: bits 12 and up are the kind, bits 8 to 11 the area and the low byte the number.
    // For example, 0x1305 gives kind 1, area 3, number 5.
    const int kind = int(key >> 12);
    const int area = int((key >> 8) & 15);
    const int number = int(key & 255);
    if (kind == Jury && number == 0)
        return nullptr;
    const QuarnAddress a(kind, area, number);
    if (kind == Buero)
        std::snprintf(buffer, sizeof buffer, "%s", a.typeName());
    else
        std::snprintf(buffer, sizeof buffer, "%s_%d", a.typeName(), area);
    return buffer;
}

void QuarnNetStatistic::printStatistic(NetStatisticList list)
{
    for (const NetStatistic &s : qAsConst(list)) {
        const char *name = typeName(s.key);
        if (!name)
            continue;
        // The text functions share no buffers, so one line can use all four.
        qDebug("%s:\t %s   %s \t%s %s", name, s.txCountText(), s.txTimeText(), s.rxCountText(), s.rxTimeText());
    }
}

// Each record is reset but its key is kept, so hasKey stays true for every key once seen and the
// next list shows it again with zeros. The signal is emitted after the lock is released, so a
// directly connected receiver can call record or hasKey without deadlocking on the non-recursive
// mutex.
void QuarnNetStatistic::timeout()
{
    NetStatisticList list;
    {
        std::lock_guard<std::mutex> g(m_lock);
        list.reserve(m_table.size());
        for (auto it = m_table.begin(); it != m_table.end(); ++it) {
            NetStatistic s = it.value();
            s.key = it.key();
            list.append(s);
            it.value() = NetStatistic();
        }
    }
    emit sendStatistic(list);
}
