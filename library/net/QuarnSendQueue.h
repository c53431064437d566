#pragma once

// The transport's send queue: DATA packets in order of queueing, one in
// flight at a time, sent again every 200 ms until every station it was
// meant for has acknowledged it or the eleventh transmission is past.

#include "NetPacket.h"
#include "QuarnAddress.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QTimer>

class QuarnNetStatistic;
class QuarnStationIdentity;
class QuarnStationTable;

class QuarnSendQueue {
public:
    // What the queue needs of the transport that carries its packets.
    class Transport {
    public:
        virtual qint64 nowMs() const = 0;
        // Sends one packet (header in host order, payload behind it) to the
        // whole group; the header is back in host order afterwards.
        virtual void transmit(NetPacketHeader *header) = 0;
        // Every addressee acknowledged the packet.
        virtual void delivered(int sequence) = 0;
        // The packet was dropped.
        virtual void failed(int sequence, const QString &reason) = 0;

    protected:
        ~Transport() = default;
    };

    // The station table gives the addressees of each packet; `identity` the
    // sender and its student mode. None of them is owned.
    QuarnSendQueue(Transport &transport, const QuarnStationIdentity &identity, const QuarnStationTable &stations,
                   QuarnNetStatistic &statistics, int maxQueue, int resendMs = 200);
    ~QuarnSendQueue();
    QuarnSendQueue(const QuarnSendQueue &) = delete;
    QuarnSendQueue &operator=(const QuarnSendQueue &) = delete;

    // Queues one application message: its sequence number, or -1.
    int queue(const void *data, ulong len, const QuarnAddress *to);
    // Appends a built packet (taking it over) and drives the queue.
    void send(QueuePacket *packet);
    // Sends the head when nothing is in flight.
    void drive();
    // What the resend timer does when it fires.
    void resendTimeout();
    // Books an ACK of a DATA packet this station sent.
    void handleAck(const NetPacketHeader *ack);
    // The consistency lines of a DATA transmission (main thread).
    void checkCurrent(const NetPacketHeader *header) const;

    // Packets waiting, the one in flight included.
    int length() const { return m_queue.size(); }
    bool isEmpty() const { return m_queue.isEmpty(); }
    // The addressee when the caller gives none: the Chief of the own area.
    void setDefaultArea(quint8 area) { m_defaultTo.Flaeche = area; }
    // Whether the packet in flight waits for the resend timer, and its period.
    bool waitingForAcks() const { return m_resendTimer.isActive(); }
    int resendInterval() const { return m_resendTimer.interval(); }

private:
    void append(QueuePacket *packet);
    void lock(int line);
    void unlock(int line);

    Transport &m_transport;
    const QuarnStationIdentity &m_identity;
    const QuarnStationTable &m_stations;
    QuarnNetStatistic &m_statistics;
    QuarnAddress m_defaultTo{Chief, 0, 0}; // its area comes with setDefaultArea()
    quint32 m_sequence = 0;                // the last number used; the first one comes from the clock
    QueuePacket *m_current = nullptr;
    QList<QueuePacket *> m_queue; // owns its packets
    QTimer m_resendTimer;
    int m_resendCounter = 0;
    QList<QuarnAddress> m_pending;
    // Taken on the main thread only; the count and the owner make a
    // recursive or second-thread use visible in the log.
    QMutex m_mutex;
    int m_lockCount = 0;
    Qt::HANDLE m_lockOwner = nullptr;
    int m_maxQueue;
};
