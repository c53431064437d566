#pragma once

#include "NetStatistic.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <mutex>

// Per-station traffic counters, reported and zeroed once a minute. The
// heartbeat thread counts its PONGs here too, so every access holds a lock.
class QuarnNetStatistic : public QObject {
    Q_OBJECT
public:
    explicit QuarnNetStatistic(int periodMs = 60000);
    ~QuarnNetStatistic() override;

    void countTx(uint key);
    void countResend(uint key);
    void countDropped(uint key);
    void countTxDelay(uint key, uint ms);
    void countRx(uint key, uint ms);
    void countRxTwice(uint key);
    void countHeartbeat(uint ms);
    void countPongSent();
    void alive(uint key);

    // Current counters of a key (zeroed record when unknown).
    NetStatistic record(uint key) const;
    bool hasKey(uint key) const;

    // "Alive" for key 0; null for kind 2 with number 0; else the station's
    // name with "_<area>" (not for Buero). Per-thread buffer.
    static const char *typeName(uint key);

signals:
    void sendStatistic(NetStatisticList);

public slots:
    void printStatistic(NetStatisticList);
    void timeout();

private:
    NetStatistic &at(uint key);

    mutable std::mutex m_lock;
    QHash<uint, NetStatistic> m_table;
    QTimer m_timer;
};
