#pragma once

#include <QList>
#include <QMetaType>
#include <QtGlobal>

// Traffic counters of one station key; the same layout, big-endian, is one
// 32-byte record of a STATISTIC packet.
struct NetStatistic {
    quint32 key = 0;
    quint32 txDelaySum = 0;
    quint32 rxTimeSum = 0;
    quint16 txDelayMax = 0;
    quint16 rxTimeMax = 0;
    quint16 txCount = 0;
    quint16 resendCount = 0;
    quint16 dropCount = 0;
    quint16 reserved = 0;
    quint16 rxCount = 0;
    quint16 rxTwice = 0;
    quint16 aliveCount = 0;
    quint16 pad = 0;

    // HTML texts of the network monitor; each returns a buffer of its own
    // (per thread) that the next call overwrites.
    const char *txCountText() const;
    const char *rxCountText() const;
    const char *txTimeText() const;
    const char *rxTimeText() const;

    // 32 bytes big-endian (the pad field is written as 0).
    void toWire(uchar *out) const;
    static NetStatistic fromWire(const uchar *in);
};
static_assert(sizeof(NetStatistic) == 32, "statistic record is 32 bytes");

typedef QList<NetStatistic> NetStatisticList;

// Records of a STATISTIC payload of `length` bytes (length / 32 records).
NetStatisticList netDecodeStatistics(const uchar *payload, int length);

Q_DECLARE_METATYPE(NetStatistic)
Q_DECLARE_METATYPE(NetStatisticList)
