#ifndef QUARNSENDQUEUE_H
#define QUARNSENDQUEUE_H

// The transport's send queue: DATA packets in order of queueing, one in
// flight at a time, sent again every 200 ms until every station it was
// meant for has acknowledged it or the eleventh transmission is past.
// Internal to QuarnNetIo, whose signals TxSuccess and TxFailure it emits.

#include "NetPacket.h"
#include "QuarnAddress.h"

#include <QList>
#include <QMutex>
#include <QTimer>

class QuarnNetIo;

class QuarnSendQueue {
public:
    QuarnSendQueue(QuarnNetIo &io, int maxQueue);
    ~QuarnSendQueue();
    QuarnSendQueue(const QuarnSendQueue &) = delete;
    QuarnSendQueue &operator=(const QuarnSendQueue &) = delete;

    // QuarnNetIo::sendUserData: the sequence number, or -1.
    int queue(const void *data, ulong len, const QuarnAddress *to);
    // The two halves of QuarnNetIo::sendPacketFromQueue(packet).
    void append(QueuePacket *packet);
    void drive();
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

private:
    void lock(int line);
    void unlock(int line);

    QuarnNetIo &m_io;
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

#endif
