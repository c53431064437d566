/*
 * Keeps a queue of outgoing DATA packets and sends only its head. queue() builds a packet and
 * hands it to send(), which appends it and calls drive(). drive() transmits the head, lists the
 * table stations that must acknowledge it and arms the single-shot resend timer; each timeout
 * calls drive() again to resend the same head. handleAck() strikes acknowledging stations off that
 * list, and when the list is empty it removes the packet, reports delivered() and drives the next
 * one. drive(), append() and handleAck() change the queue state between lock() and unlock() and
 * release the lock before calling failed() or delivered().
 */
#include "QuarnSendQueue.h"

#include "QuarnNetStatistic.h"
#include "QuarnStationIdentity.h"
#include "QuarnStationTable.h"

#include <QDebug>
#include <QThread>

#include <cerrno>
#include <cstring>

QuarnSendQueue::QuarnSendQueue(Transport &transport, const QuarnStationIdentity &identity,
                               const QuarnStationTable &stations, QuarnNetStatistic &statistics, int maxQueue,
                               int resendMs)
    : m_transport(transport), m_identity(identity), m_stations(stations), m_statistics(statistics),
      m_maxQueue(qMax(1, maxQueue))
{
    // m_sequence holds the last number used, so it starts one below the first number the clock
    // gives.
    m_sequence = netFirstSequence(transport.nowMs()) - 1;
    m_resendTimer.setSingleShot(true);
    m_resendTimer.setTimerType(Qt::PreciseTimer);
    m_resendTimer.setInterval(resendMs);
    // The timeout calls drive() directly: a single-shot timer is no longer active once it has
    // fired, so drive() passes its isActive() test and resends the head.
    QObject::connect(&m_resendTimer, &QTimer::timeout, [this]() { drive(); });
}

QuarnSendQueue::~QuarnSendQueue()
{
    // m_current points into m_queue, so it is cleared before the packets it could point at are
    // deleted.
    m_current = nullptr;
    qDeleteAll(m_queue);
    m_queue.clear();
}

void QuarnSendQueue::lock(int line)
{
    const Qt::HANDLE self = QThread::currentThreadId();
    // Only logs: a lock taken while the count is above zero, by the same thread or another, is
    // reported before m_mutex.lock() is tried.
    if (m_lockCount > 0)
        qWarning("!!!!  %s %d LOCK_MUTEX: thread %p %s lock  !!!!!!", "QuarnNetIo", line, m_lockOwner,
                 m_lockOwner == self ? "RECURSIVE" : "");
    const int before = m_lockCount;
    m_mutex.lock();
    if (self != m_lockOwner) {
        m_lockOwner = self;
        qWarning("%s %d LOCK_MUTEX: new thread is: %p", "QuarnNetIo", line, self);
        if (before > 0)
            qWarning("%s %d LOCK_MUTEX: thread %p maybe blocked", "QuarnNetIo", line, self);
    }
    ++m_lockCount;
}

void QuarnSendQueue::unlock(int line)
{
    if (m_lockCount < 1)
        qWarning("%s %d: !!!!FATAL   UNLOCK_MUTEX: try to unlock a none locked mutex  FATAL!!!!!", "QuarnNetIo", line);
    --m_lockCount;
    m_mutex.unlock();
}

int QuarnSendQueue::queue(const void *data, ulong len, const QuarnAddress *to)
{
    if ((m_identity.location() >> 4) == Spaeher) {
        qDebug("=============== user data via MoniPort suppressed ===================");
        return -1;
    }
    if (len > ulong(QuarnNet::MaxPayload) || !data) {
        qDebug("%d bytes - unable to send!", int(len));
        errno = EINVAL;
        return -1;
    }
    if (m_queue.size() >= m_maxQueue) {
        qWarning("send queue full (%d packets) - message not queued", int(m_queue.size()));
        errno = ENOBUFS;
        return -1;
    }
    const QuarnAddress a = to ? *to : m_defaultTo;
    quint8 location;
    quint8 number;
    // These two addressees get a fixed location with number 0. drive() reads number 0 as every
    // station of that location; other addressees keep their own location and number.
    if (m_identity.studentMode() && a.kind == Chief) {
        location = 0x60;
        number = 0;
    } else if (a.kind == Buero) {
        location = 0x30;
        number = 0;
    } else {
        location = a.location();
        number = a.number;
    }
    QueuePacket *p = new QueuePacket();
    p->queuedAtMs = m_transport.nowMs();
    NetPacketHeader &h = p->header;
    h.sequence = netNextSequence(&m_sequence, true);
    h.length = quint16(len);
    h.version = QuarnNet::ProtocolVersion;
    m_identity.stampSender(&h);
    h.receiverLocation = location;
    h.receiverNumber = number;
    h.type = NetData;
    std::memcpy(p->payload, data, len);
    const int sequence = int(h.sequence);
    // The packet may be gone when this returns.
    send(p);
    return sequence;
}

void QuarnSendQueue::send(QueuePacket *packet)
{
    append(packet);
    drive();
}

void QuarnSendQueue::append(QueuePacket *packet)
{
    if (!packet)
        return;
    lock(__LINE__);
    if (m_queue.size() >= m_maxQueue) {
        const int sequence = int(packet->header.sequence);
        // The lock is released before delete and failed(), so a failed() handler can call queue()
        // again without locking twice.
        unlock(__LINE__);
        delete packet;
        qWarning("send queue full - packet %d dropped", sequence);
        m_transport.failed(sequence, QStringLiteral("send queue full"));
    } else {
        m_queue.append(packet);
        unlock(__LINE__);
    }
}

void QuarnSendQueue::drive()
{
    // A loop, not recursion: a long run of failing packets must not grow
    // the stack.
    for (;;) {
        lock(__LINE__);
        // An active timer means the head is in flight and waiting for ACKs; the timeout or the
        // last ACK drives it on.
        if (m_resendTimer.isActive()) {
            unlock(__LINE__);
            return;
        }
        if (m_queue.isEmpty()) {
            m_current = nullptr;
            unlock(__LINE__);
            return;
        }
        QueuePacket *head = m_queue.first();
        NetPacketHeader &h = head->header;
        const quint8 rKind = h.receiverLocation >> 4;
        const quint8 rArea = h.receiverLocation & 15;
        const uint rKey = QuarnAddress::fromWire(h.receiverLocation, h.receiverNumber).key();
        // A head not seen before is a first transmission, so the counter is reset and the
        // addressee list rebuilt from the station table; the same head again is a resend.
        if (head != m_current) {
            m_current = head;
            qDebug("sending packet %d from queue", int(h.sequence));
            m_resendCounter = 10;
            m_pending.clear();
            for (const AppLocation *e : m_stations.entries()) {
                const QuarnAddress &a = e->address;
                // A station must ACK when its kind and area match the two nibbles of the receiver
                // location and the number is 0 or its own; every Punktblick station must ACK when
                // the receiver is an Anzeige.
                const bool match = (a.kind == rKind && a.Flaeche == rArea &&
                                    (h.receiverNumber == 0 || h.receiverNumber == a.number)) ||
                                   (a.kind == Punktblick && rKind == Anzeige);
                if (match)
                    m_pending.append(a);
            }
            m_statistics.countTx(rKey);
        } else {
            qDebug("resending Packet %d", int(h.sequence));
            m_statistics.countResend(rKey);
        }
        // Milliseconds since queueing, kept in 16 bits, so a wait of 70000 ms goes out as 4464.
        h.queueDelay = quint16((m_transport.nowMs() - head->queuedAtMs) & 0xFFFF);
        m_transport.transmit(&h);
        // The counter starts at 10 and is tested before it is decremented, so transmissions run at
        // 10, 9, ... 0. The eleventh one, at 0, is still sent, and then the packet is dropped
        // without waiting.
        const bool lastTransmission = m_resendCounter == 0;
        --m_resendCounter;

        QString reason;
        if (lastTransmission) {
            reason = QStringLiteral("too many resends");
            qDebug("too many resends, packet dropped");
            m_statistics.countDropped(rKey);
        } else if (m_pending.isEmpty()) {
            reason = QString::asprintf("no such app: %d fl: %d sub:%d ", rKind, rArea, int(h.receiverNumber));
        }
        if (reason.isEmpty()) {
            m_resendTimer.start();
            unlock(__LINE__);
            return;
        }
        const int sequence = int(h.sequence);
        qDebug() << reason;
        qDebug("removing packet %d from queue", sequence);
        m_queue.removeFirst();
        delete head;
        m_current = nullptr;
        unlock(__LINE__);
        m_transport.failed(sequence, reason);
    }
}

void QuarnSendQueue::resendTimeout()
{
    // Stopped first, so that drive() gets past its isActive() test.
    m_resendTimer.stop();
    drive();
}

void QuarnSendQueue::checkCurrent(const NetPacketHeader *header) const
{
    // Only logs; nothing is terminated here.
    if (!m_current)
        qDebug("no current packet to transmit >>> Terminating!");
    else if (m_current->header.sequence != header->sequence)
        qDebug("different userdata to send >>> Terminating!");
}

void QuarnSendQueue::handleAck(const NetPacketHeader *ack)
{
    // ACKs meant for other stations are ignored before locking, and ACKs for anything but the
    // packet in flight are ignored under the lock.
    if (ack->receiverLocation != m_identity.location() || ack->receiverNumber != m_identity.number())
        return;
    lock(__LINE__);
    if (!m_current || m_current->header.sequence != ack->sequence) {
        unlock(__LINE__);
        return;
    }
    const QuarnAddress from = QuarnAddress::fromWire(ack->senderLocation, ack->senderNumber);
    bool removed = false;
    // Only the first matching entry is removed, so a second ACK from the same station finds
    // nothing and returns early.
    for (int i = 0; i < m_pending.size(); ++i)
        if (m_pending.at(i) == from) {
            m_pending.removeAt(i);
            removed = true;
            break;
        }
    qDebug("got Ack for packet #%d %x/%d => ACK=%d", int(ack->sequence), ack->senderLocation, ack->senderNumber,
           int(m_pending.size()));
    if (!removed || !m_pending.isEmpty()) {
        unlock(__LINE__);
        return;
    }
    QueuePacket *head = m_current;
    const int sequence = int(head->header.sequence);
    const uint rKey = QuarnAddress::fromWire(head->header.receiverLocation, head->header.receiverNumber).key();
    // Time from queueing to the last ACK, clamped at zero.
    m_statistics.countTxDelay(rKey, uint(qMax<qint64>(0, m_transport.nowMs() - head->queuedAtMs)));
    m_queue.removeOne(head);
    delete head;
    m_current = nullptr;
    // Stopped so the following drive() sends the next head at once instead of returning at the
    // active timer.
    m_resendTimer.stop();
    unlock(__LINE__);
    m_transport.delivered(sequence);
    drive();
}
