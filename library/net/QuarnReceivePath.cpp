#include "QuarnReceivePath.h"

#include "QuarnNetLog.h"
#include "QuarnNetStatistic.h"
#include "QuarnStationIdentity.h"
#include "QuarnStationTable.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <cerrno>

namespace {
constexpr int kMaxDrainPerCall = 64; // datagrams per socket and call before yielding
} // namespace

QuarnReceivePath::QuarnReceivePath(Transport &transport, const QuarnStationIdentity &identity,
                                   QuarnStationTable &stations, QuarnNetStatistic &statistics)
    : m_transport(transport), m_identity(identity), m_stations(stations), m_statistics(statistics)
{}

void QuarnReceivePath::recvMoniPort(QUdpSocket *signalled)
{
    int handled = 0;
    if (signalled && m_transport.ownsSocket(signalled)) {
        handled = drainSocket(signalled);
    } else {
        const QList<QUdpSocket *> sockets = m_transport.sockets();
        for (QUdpSocket *s : sockets)
            if (m_transport.ownsSocket(s))
                handled += drainSocket(s);
    }
    if (handled == 0)
        qCDebug(lcNetBurst, "recvMoniPort: called without messages!");
    else if (handled > m_transport.sockets().size())
        qCDebug(lcNetBurst, "recvMoniPort: called with %d messages!", handled);
}

int QuarnReceivePath::drainSocket(QUdpSocket *socket)
{
    if (socket->state() != QAbstractSocket::BoundState)
        return 0;
    // Qt 5 marks a UDP socket when it emits readyRead and clears the mark
    // only in readDatagram(); a read notification that finds the mark set
    // switches the socket's notifier off for good. Something else may have
    // emptied the socket between the kernel's report and this call, so the
    // first read is made without asking whether a datagram is pending: the
    // mark is always cleared, and readyRead keeps coming.
    int handled = 0;
    while (recvMsg(socket)) {
        ++handled;
        if (!socket->hasPendingDatagrams())
            return handled;
        if (handled >= kMaxDrainPerCall) {
            // A flood must not hold the event loop: the rest is read on the
            // next round, after timers and other events had their turn. A
            // receiver's nested event loop may have marked the socket again
            // after the last read, so its next read does not wait for a
            // notification.
            QMetaObject::invokeMethod(
                socket,
                [this, socket]() {
                    if (m_transport.ownsSocket(socket))
                        drainSocket(socket);
                },
                Qt::QueuedConnection);
            return handled;
        }
    }
    return handled;
}

QuarnReceivePath::ReadResult QuarnReceivePath::readPacket(QUdpSocket *socket, NetPacketBuffer *buffer,
                                                          QHostAddress *from)
{
    const qint64 size = socket->readDatagram(buffer->bytes, QuarnNet::MaxDatagram, from);
    if (size < 0)
        return ReadResult::Nothing;
    return checkPacket(buffer, size) ? ReadResult::Valid : ReadResult::Dropped;
}

bool QuarnReceivePath::checkPacket(NetPacketBuffer *buffer, qint64 size)
{
    quint32 computed = 0;
    switch (netCheckDatagram(buffer, size, &computed)) {
    case DatagramCheck::Ok: return true;
    case DatagramCheck::TooShort:
        qCDebug(lcNetShort, "packet to short %ld", long(size));
        if (size > 0)
            errno = EINVAL;
        return false;
    case DatagramCheck::Oversize:
    case DatagramCheck::Truncated:
        qCDebug(lcNetTruncated, "packet of %ld bytes does not hold its payload of %d bytes", long(size),
                int(qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(buffer->bytes) + 8)));
        return false;
    case DatagramCheck::BadChecksum:
        qCDebug(lcNetChecksum, "checksum differ %x / %x", computed,
                qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer->bytes)));
        qCDebug(lcNetChecksum, "size=%ld  packetsize=%d", long(size),
                int(qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(buffer->bytes) + 8)));
        return false;
    case DatagramCheck::BadVersion: m_transport.otherVersion(&buffer->header); return false;
    case DatagramCheck::ShortPayload:
        qCDebug(lcNetPayload, "packet type %d with a payload of only %d bytes dropped", buffer->header.type,
                int(buffer->header.length));
        return false;
    }
    return false;
}

AppLocation *QuarnReceivePath::findApp(const AppLocation &record, bool insert)
{
    if (AppLocation *e = m_stations.find(record)) {
        if (insert && record.lastSequence != 0)
            *e = record;
        return e;
    }
    if (!insert)
        return nullptr;
    AppLocation *copy = m_stations.insert(record);
    if (!copy) {
        qCDebug(lcNetStations, "station table full (%d stations): %s at '%s' not entered", m_stations.capacity(),
                record.address.typeName(), netLogText(record.host).constData());
        return nullptr;
    }
    const AppLocation announced = *copy;
    m_transport.stationAdded(announced);
    return copy;
}

bool QuarnReceivePath::recvMsg(QUdpSocket *socket)
{
    // On the stack: a receiver's nested event loop may run this again.
    NetPacketBuffer buffer;
    QHostAddress from;
    const ReadResult read = readPacket(socket, &buffer, &from);
    if (read == ReadResult::Valid)
        handlePacket(buffer, from);
    return read != ReadResult::Nothing;
}

void QuarnReceivePath::handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from)
{
    if (checkPacket(&buffer, size))
        handlePacket(buffer, from);
}

void QuarnReceivePath::handlePacket(NetPacketBuffer &buffer, const QHostAddress &from)
{
    const NetPacketHeader &h = buffer.header;
    const time_t arrival = m_transport.now();
    const AppLocation record = netSenderRecord(&h, arrival);
    const QuarnAddress sender = record.address;
    const uint senderKey = sender.key();

    if (m_busy || h.queueDelay > 50) {
        const QuarnAddress to = QuarnAddress::fromWire(h.receiverLocation, h.receiverNumber);
        qCDebug(lcNetDelay,
                "QuarnNetIo::recvMsg %s (%d bytes) type=%d seq=%d %d.%d.%d -> %d.%d.%d  delay=%d [ms]  from=%s/%s  "
                "thread=%p",
                m_busy ? "TWICE" : "", int(h.length), h.type, int(h.sequence), sender.kind, sender.Flaeche,
                sender.number, to.kind, to.Flaeche, to.number, int(h.queueDelay), qPrintable(from.toString()),
                netLogText(record.host).constData(), static_cast<void *>(QThread::currentThreadId()));
    }
    m_busy = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clearBusy{m_busy};

    // Copies: signals emitted below may change the table.
    const AppLocation *q = findApp(record, false);
    const bool known = q != nullptr;
    const quint32 last = known ? q->lastSequence : 0;
    const quint32 lastCounter = known ? q->lastCounter : 0;
    bool repeated = false;

    if (h.type == NetData && known && q->pingSinceData) {
        // The station PINGed since its last DATA: it may have started again
        // and number from anywhere, so no sequence test. Only the very
        // transmission the entry was built from, arriving again over a
        // slower path, is known as a copy.
        repeated = h.sequence == last && record.lastCounter == lastCounter;
    } else if (h.type == NetData && known) {
        qint64 old = 0;
        qint64 ahead = 0;
        switch (netSequenceVerdict(last, h.sequence, &old, &ahead)) {
        case SequenceVerdict::Repeat: repeated = true; break;
        case SequenceVerdict::InOrder: break;
        case SequenceVerdict::Old:
            qCDebug(lcNetSequence, "old pcket: %d - %d  old=%ld wrap=%ld", int(h.sequence), int(last), long(old),
                    long(ahead));
            qCDebug(lcNetSequence, "got old packet - %ld counts.\n", long(old));
            return;
        case SequenceVerdict::Jump:
            qCDebug(lcNetSequence, "old pcket: %d - %d  old=%ld wrap=%ld", int(h.sequence), int(last), long(old),
                    long(ahead));
            qCDebug(lcNetSequence, "%ld packets lost!!!!!", long(ahead));
            break;
        }
    }

    switch (h.type) {
    case NetPing:
        if (AppLocation *e = findApp(record, false)) {
            // A restarted station numbers its packets afresh.
            e->pingSinceData = true;
        }
        m_transport.answerPing(&h, &from);
        break;
    case NetPong: m_transport.handlePong(&h, from); break;
    case NetShutdown: {
        qCDebug(lcNetShutdown, "GOT SHUTDOWN!!!");
        AppLocation *e = findApp(record, false);
        if (e) {
            const AppLocation gone = *e;
            m_stations.remove(e);
            m_transport.stationLost(gone);
        }
        return;
    }
    case NetAck: m_transport.handleAck(&h); break;
    case NetData: {
        const quint8 ownLocation = m_identity.location();
        const quint8 ownNumber = m_identity.number();
        const bool forMe =
            (h.receiverLocation == ownLocation && (h.receiverNumber == 0 || h.receiverNumber == ownNumber) &&
             ((sender.kind == Ausbilder) == m_identity.studentMode())) ||
            (h.receiverLocation != ownLocation && (ownLocation >> 4) == Punktblick &&
             (h.receiverLocation >> 4) == Anzeige);
        if (!forMe) {
            findApp(record, true);
            return;
        }
        if (repeated) {
            if (record.lastCounter == lastCounter)
                return; // the same transmission over another interface
            qCDebug(lcNetResend, "resended packet -> sending ACK (RTT: %d /%d)", int(record.lastCounter),
                    int(lastCounter));
            findApp(record, true);
            m_transport.sendAck(&h);
            m_statistics.countRxTwice(senderKey);
            return;
        }
        qCDebug(lcNetData, ">>>>>>>>>>>> data #%d received from %s <<<<<<<<<<<<<<<<", int(h.sequence),
                netLogText(record.host).constData());
        m_transport.sendAck(&h);
        findApp(record, true);
        QElapsedTimer processing;
        processing.start();
        m_lastQueueDelay = h.queueDelay;
        m_transport.deliver(buffer.bytes + QuarnNet::HeaderSize, int(h.length), sender);
        const qint64 took = processing.elapsed();
        m_statistics.countRx(senderKey, uint(took));
        if (took > 100) {
            const QuarnAddress to = QuarnAddress::fromWire(h.receiverLocation, h.receiverNumber);
            qDebug(">>>>>>>>>>> Processing for (%d bytes) type=%d seq=%d %d.%d.%d -> %d.%d.%d  delay=%d [ms]  took too "
                   "long (%d [ms]) <<<<<<<<<<<<<<<< ",
                   int(h.length), h.type, int(h.sequence), sender.kind, sender.Flaeche, sender.number, to.kind,
                   to.Flaeche, to.number, int(h.queueDelay), int(took));
        }
        return;
    }
    case NetStatisticPacket: {
        const NetStatisticList list =
            netDecodeStatistics(reinterpret_cast<const uchar *>(buffer.bytes + QuarnNet::HeaderSize), h.length);
        m_transport.statisticReceived(list, sender);
        return;
    }
    default: qCDebug(lcNetType, "QuarnNetIo::recvMsg: got INVALID/UNKNOWN message type=%d", h.type); break;
    }

    // Looked up again: the handlers above may have run receivers.
    if (AppLocation *e = findApp(record, false))
        e->heard = arrival;
    else if (h.type != NetAck)
        findApp(record, true);
}
