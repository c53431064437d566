/*
 * Formats one station's traffic counters as small HTML fragments for the network monitor, and
 * converts the 32-byte big-endian STATISTIC record to and from the struct. Each text method builds
 * its parts in stack buffers and joins them into a per-thread static buffer. The red marking
 * always comes from the shared kRedOn/kRedOff pair.
 */
#include "NetStatistic.h"

#include <QtEndian>
#include <cstdio>
#include <cstring>

namespace {
const char *const kRedOn = "<font color=\"red\"><b>";
const char *const kRedOff = "</b></font>";

// "%s%d.%03d%s": seconds and milliseconds, red from `redFrom` ms.
int appendTime(char *out, size_t size, quint32 ms, quint32 redFrom)
{
    const bool red = ms >= redFrom;
    // Whole seconds, then milliseconds padded to three digits: 1234 ms gives "1.234" and 5 ms
    // gives "0.005". With redFrom 101, a value of 150 ms is wrapped in the red tags.
    return std::snprintf(out, size, "%s%u.%03u%s", red ? kRedOn : "", ms / 1000, ms % 1000, red ? kRedOff : "");
}

// Average, "/", maximum.
const char *timePair(char *buf, size_t size, quint32 avg, quint32 avgRed, quint32 max, quint32 maxRed)
{
    char a[64];
    char m[64];
    // Each time is formatted on its own first, so the average and the maximum can have different
    // red thresholds.
    appendTime(a, sizeof a, avg, avgRed);
    appendTime(m, sizeof m, max, maxRed);
    std::snprintf(buf, size, "%s/%s", a, m);
    return buf;
}
} // namespace

const char *NetStatistic::txCountText() const
{
    static thread_local char buf[160];
    char a[16];
    char b[40];
    char c[64];
    // A zero counter shows as "-" rather than 0.
    if (txCount)
        std::snprintf(a, sizeof a, "%d/", txCount);
    else
        std::strcpy(a, "-/");
    if (resendCount)
        std::snprintf(b, sizeof b, "<b>%d</b>/", resendCount);
    else
        std::strcpy(b, "-/");
    // Dropped packets are shown in red whenever there are any.
    if (dropCount)
        std::snprintf(c, sizeof c, "%s%d%s", kRedOn, dropCount, kRedOff);
    else
        std::strcpy(c, "-");
    std::snprintf(buf, sizeof buf, "%s%s%s", a, b, c);
    return buf;
}

const char *NetStatistic::rxCountText() const
{
    static thread_local char buf[200];
    char a[16];
    char b[64];
    char c[64];
    if (rxCount)
        std::snprintf(a, sizeof a, "%d/", rxCount);
    else
        std::strcpy(a, "-/");
    if (rxTwice)
        std::snprintf(b, sizeof b, "%s%d%s", kRedOn, rxTwice, kRedOff);
    else
        std::strcpy(b, "-");
    // Unlike the other counters, a zero alive count still shows as a number, a red "0".
    if (aliveCount)
        std::snprintf(c, sizeof c, "%d", aliveCount);
    else
        std::snprintf(c, sizeof c, "%s0%s", kRedOn, kRedOff);
    std::snprintf(buf, sizeof buf, "%s%s&nbsp;&nbsp;%s", a, b, c);
    return buf;
}

const char *NetStatistic::txTimeText() const
{
    static thread_local char buf[160];
    // The key 0 row divides by the alive count, with both thresholds at 101 ms. For example, a sum
    // of 1500 over 10 gives 150, which is red. With no alive count the row reads DEAD instead.
    if (key == 0) {
        if (aliveCount == 0) {
            std::snprintf(buf, sizeof buf, "%sDEAD%s", kRedOn, kRedOff);
            return buf;
        }
        return timePair(buf, sizeof buf, txDelaySum / aliveCount, 101, txDelayMax, 101);
    }
    if (txCount == 0) {
        buf[0] = 0;
        return buf;
    }
    // Other keys average over txCount, red from 251 ms for the average and 501 ms for the maximum.
    // With no packets the text is empty, and the division is never reached.
    return timePair(buf, sizeof buf, txDelaySum / txCount, 251, txDelayMax, 501);
}

const char *NetStatistic::rxTimeText() const
{
    static thread_local char buf[160];
    if (rxCount == 0) {
        buf[0] = 0;
        return buf;
    }
    // Received times are averaged over rxCount and shown red from 151 ms average and 251 ms
    // maximum.
    return timePair(buf, sizeof buf, rxTimeSum / rxCount, 151, rxTimeMax, 251);
}

void NetStatistic::toWire(uchar *out) const
{
    qToBigEndian(key, out + 0);
    qToBigEndian(txDelaySum, out + 4);
    qToBigEndian(rxTimeSum, out + 8);
    qToBigEndian(txDelayMax, out + 12);
    qToBigEndian(rxTimeMax, out + 14);
    qToBigEndian(txCount, out + 16);
    qToBigEndian(resendCount, out + 18);
    qToBigEndian(dropCount, out + 20);
    qToBigEndian(reserved, out + 22);
    qToBigEndian(rxCount, out + 24);
    qToBigEndian(rxTwice, out + 26);
    qToBigEndian(aliveCount, out + 28);
    // Bytes 30 and 31 are always zero, whatever pad holds.
    out[30] = 0;
    out[31] = 0;
}

NetStatistic NetStatistic::fromWire(const uchar *in)
{
    NetStatistic s;
    s.key = qFromBigEndian<quint32>(in + 0);
    s.txDelaySum = qFromBigEndian<quint32>(in + 4);
    s.rxTimeSum = qFromBigEndian<quint32>(in + 8);
    s.txDelayMax = qFromBigEndian<quint16>(in + 12);
    s.rxTimeMax = qFromBigEndian<quint16>(in + 14);
    s.txCount = qFromBigEndian<quint16>(in + 16);
    s.resendCount = qFromBigEndian<quint16>(in + 18);
    s.dropCount = qFromBigEndian<quint16>(in + 20);
    s.reserved = qFromBigEndian<quint16>(in + 22);
    s.rxCount = qFromBigEndian<quint16>(in + 24);
    s.rxTwice = qFromBigEndian<quint16>(in + 26);
    s.aliveCount = qFromBigEndian<quint16>(in + 28);
    // Pad is taken as raw bytes, without the big-endian swap of the other fields.
    std::memcpy(&s.pad, in + 30, sizeof s.pad);
    return s;
}

NetStatisticList netDecodeStatistics(const uchar *payload, int length)
{
    NetStatisticList list;
    if (!payload || length <= 0)
        return list;
    // Trailing bytes short of a whole record are ignored: 70 bytes give 2 records. A null payload
    // or a length of 0 or less gives an empty list.
    const int n = length / 32;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(NetStatistic::fromWire(payload + 32 * i));
    return list;
}
