#pragma once

// A raw station for the transport tests: it hears every datagram on the
// loopback broadcast address (as the transports do) and sends hand-made ones,
// so a test can play a peer that withholds ACKs or sends broken packets.
// Every test runs in a network namespace of its own holding only loopback.

#include "NetBarrier.h"
#include "NetPacket.h"
#include "QuarnNetIo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>
#include <cstring>

// The header of a hand-made datagram, host order: sender and receiver as
// their location and number bytes, the queue delay zero.
inline NetPacketHeader probeHeader(quint8 type, quint8 senderLocation, quint8 senderNumber, quint8 receiverLocation,
                                   quint8 receiverNumber, quint32 sequence, const char *host, quint16 txCounter)
{
    NetPacketHeader h;
    std::memset(&h, 0, sizeof h);
    h.sequence = sequence;
    h.senderLocation = senderLocation;
    h.senderNumber = senderNumber;
    h.receiverLocation = receiverLocation;
    h.receiverNumber = receiverNumber;
    h.type = type;
    std::strncpy(h.host, host, sizeof h.host - 1);
    h.txCounter = txCounter;
    return h;
}

// A well-formed datagram of the header and the payload: length, protocol
// version and queue delay filled in, checksum sealed.
inline QByteArray sealedDatagram(NetPacketHeader header, const void *payload, int length, quint16 queueDelay = 0)
{
    NetPacketBuffer b;
    std::memset(&b, 0, sizeof b);
    b.header = header;
    b.header.length = quint16(length);
    b.header.version = QuarnNet::ProtocolVersion;
    b.header.queueDelay = queueDelay;
    if (length > 0)
        std::memcpy(b.bytes + QuarnNet::HeaderSize, payload, size_t(length));
    netSealHeader(&b.header);
    return QByteArray(b.bytes, QuarnNet::HeaderSize + length);
}
inline QByteArray sealedDatagram(const NetPacketHeader &header, const QByteArray &payload, quint16 queueDelay = 0)
{
    return sealedDatagram(header, payload.constData(), payload.size(), queueDelay);
}

// When the transport last heard the station (of that host, when given): the
// time of its entry in the station table, -1 while it has none.
inline time_t heardAt(const QuarnNetIo &io, const QuarnAddress &address, const char *host = nullptr)
{
    for (const AppLocation &a : io.apps())
        if (a.address == address && (!host || netSameHost(a.host, host)))
            return a.heard;
    return time_t(-1);
}

struct ProbeDatagram {
    NetPacketHeader header; // host order
    QByteArray payload;
    qint64 atMs; // arrival, ms since the probe started
};

class NetProbe {
public:
    explicit NetProbe(const char *host = "probe") : m_host(host)
    {
        m_clock.start();
        m_socket.bind(QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port,
                      QAbstractSocket::ShareAddress);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this]() { drain(); });
    }

    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }

    void drain()
    {
        while (m_socket.hasPendingDatagrams()) {
            NetPacketBuffer b;
            const qint64 n = m_socket.readDatagram(b.bytes, sizeof b.bytes);
            if (netCheckDatagram(&b, n) != DatagramCheck::Ok)
                continue;
            if (NetMarker::isEcho(b.header, b.bytes + QuarnNet::HeaderSize, m_markerStamp, m_markerStation))
                m_echoed = true;
            if (b.header.type == NetPing && netSameHost(b.header.host, markerHost))
                continue; // the marker's own PINGs are no traffic of the test
            ProbeDatagram d;
            d.header = b.header;
            d.payload = QByteArray(b.bytes + QuarnNet::HeaderSize, b.header.length);
            d.atMs = m_clock.elapsed();
            received.append(d);
        }
    }

    // A well-formed datagram (header fields in host order).
    QByteArray packet(quint8 type, const QuarnAddress &from, quint8 toLocation, quint8 toNumber, quint32 sequence,
                      const QByteArray &payload, int counter = -1, const char *host = nullptr) const
    {
        const quint16 txCounter = quint16(counter < 0 ? const_cast<NetProbe *>(this)->m_counter++ : counter);
        return sealedDatagram(probeHeader(type, from.location(), from.number, toLocation, toNumber, sequence,
                                          host ? host : m_host, txCounter),
                              payload);
    }

    QByteArray data(const QuarnAddress &from, const QuarnAddress &to, quint32 sequence, const QByteArray &payload,
                    int counter = -1) const
    {
        return packet(NetData, from, to.location(), to.number, sequence, payload, counter);
    }

    // A heartbeat PONG: enters `from` into the station tables that hear it.
    QByteArray pong(const QuarnAddress &from, const char *host = nullptr) const
    {
        PongPayload p;
        std::memset(&p, 0, sizeof p);
        netFillPing(&p.ping, 0, host ? host : m_host);
        return packet(NetPong, from, 0, 0, 0, QByteArray(reinterpret_cast<const char *>(&p), sizeof p), -1, host);
    }

    QByteArray ping(const QuarnAddress &from) const
    {
        PingPayload p;
        netFillPing(&p, 1234567, m_host);
        return packet(NetPing, from, 0, 0, 0, QByteArray(reinterpret_cast<const char *>(&p), sizeof p));
    }

    void send(const QByteArray &datagram)
    {
        m_socket.writeDatagram(datagram, QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port);
    }

    // Datagrams of a type sent by a station (by location and number).
    QList<ProbeDatagram> from(quint8 type, const QuarnAddress &sender) const
    {
        QList<ProbeDatagram> list;
        for (const ProbeDatagram &d : received)
            if (d.header.type == type && d.header.senderLocation == sender.location() &&
                d.header.senderNumber == sender.number)
                list.append(d);
        return list;
    }

    // ACKs sent by `sender` for `sequence`.
    int acks(const QuarnAddress &sender, quint32 sequence) const
    {
        int n = 0;
        for (const ProbeDatagram &d : from(NetAck, sender))
            if (d.header.sequence == sequence)
                ++n;
        return n;
    }

    // The marker barrier (NetBarrier.h) through the probe's socket: once it
    // returns true, `station` has handled everything sent to it before the
    // call, and whatever it sent before its answer is in `received`.
    bool settle(const QuarnAddress &station, int timeoutMs = 5000)
    {
        m_markerStamp = NetMarker::nextStamp();
        m_markerStation = station;
        m_echoed = false;
        send(NetMarker::ping(m_markerStamp, QuarnAddress(Spaeher, 0, 0), markerHost));
        const bool echoed = QTest::qWaitFor(
            [&]() {
                drain();
                return m_echoed;
            },
            timeoutMs);
        QCoreApplication::sendPostedEvents();
        return echoed;
    }

    QList<ProbeDatagram> received;
    static constexpr const char *markerHost = "marker-host";

private:
    QUdpSocket m_socket;
    QElapsedTimer m_clock;
    const char *m_host;
    quint16 m_counter = 100;
    qint64 m_markerStamp = -1;
    QuarnAddress m_markerStation;
    bool m_echoed = false;
};
