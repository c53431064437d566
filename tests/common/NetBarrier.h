#pragma once

// The marker barrier of the tests on the scoring network: proof that
// nothing more arrives without waiting a fixed time. A marker station PINGs
// a transport and waits for the PONG that echoes this very PING. A socket
// hands its datagrams on in the order they came, so once the echo is back
// the transport has handled everything that reached that socket before the
// PING, and whatever it sent before its answer has reached every socket that
// hears it (loopback delivers a datagram before the sending call returns).
// Needs the LAN library (quarn_net).

#include "NetPacket.h"
#include "QuarnAddress.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTest>
#include <QUdpSocket>

#include <cstring>

namespace NetMarker {

// A datagram of the marker station: its PING with the stamp in the time
// fields, or its SHUTDOWN.
inline QByteArray datagram(quint8 type, qint64 stamp, const QuarnAddress &marker, const char *host)
{
    NetPacketBuffer b;
    std::memset(&b, 0, sizeof b);
    NetPacketHeader &h = b.header;
    h.length = type == NetPing ? sizeof(PingPayload) : 0;
    h.version = QuarnNet::ProtocolVersion;
    h.senderLocation = marker.location();
    h.senderNumber = marker.number;
    h.type = type;
    std::strncpy(h.host, host, sizeof h.host - 1);
    if (type == NetPing)
        netFillPing(reinterpret_cast<PingPayload *>(b.bytes + QuarnNet::HeaderSize), stamp, host);
    const int size = QuarnNet::HeaderSize + h.length;
    netSealHeader(&h);
    return QByteArray(b.bytes, size);
}
inline QByteArray ping(qint64 stamp, const QuarnAddress &marker, const char *host)
{
    return datagram(NetPing, stamp, marker, host);
}

// Whether a checked datagram (header in host order) is `station`'s answer
// to the marker PING with this stamp.
inline bool isEcho(const NetPacketHeader &h, const char *payload, qint64 stamp, const QuarnAddress &station)
{
    if (h.type != NetPong || h.length < sizeof(PongPayload) || h.senderLocation != station.location() ||
        h.senderNumber != station.number)
        return false;
    const PongPayload *pong = reinterpret_cast<const PongPayload *>(payload);
    return netPingTimeMs(&pong->ping) == stamp && netPongPinger(pong) != 0;
}

// A stamp no other marker PING of the process has had.
inline qint64 nextStamp()
{
    static qint64 last = 0;
    return ++last * 1000 + 7;
}

} // namespace NetMarker

// A marker station with a socket of its own on the loopback address, for
// tests that do not read the datagrams themselves. The marker enters the
// station tables of the transports it PINGs (a kind-0 station by default:
// no DATA is ever addressed to it) and leaves them again with a SHUTDOWN
// once its PING is answered.
class NetBarrier {
public:
    explicit NetBarrier(const QuarnAddress &marker = QuarnAddress(Spaeher, 0, 0), const char *host = "marker-host")
        : m_marker(marker), m_host(host)
    {
        m_socket.bind(QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port,
                      QAbstractSocket::ShareAddress);
    }

    // Everything that reached `station`'s loopback socket before this call
    // has been handled once it returns true.
    bool pass(const QuarnAddress &station, int timeoutMs = 5000)
    {
        const qint64 stamp = NetMarker::nextStamp();
        m_socket.writeDatagram(NetMarker::ping(stamp, m_marker, m_host),
                               QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port);
        return waitForEcho(station, stamp, timeoutMs);
    }

    // The same through the multicast group on one interface: for the
    // transport's socket of that interface.
    bool passMulticast(const QuarnAddress &station, const QNetworkInterface &iface, int timeoutMs = 5000)
    {
        const qint64 stamp = NetMarker::nextStamp();
        QUdpSocket out;
        out.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
        out.setMulticastInterface(iface);
        out.writeDatagram(NetMarker::ping(stamp, m_marker, m_host),
                          QHostAddress(QLatin1String(QuarnNet::MulticastGroup)), QuarnNet::Port);
        return waitForEcho(station, stamp, timeoutMs);
    }

    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }

private:
    bool waitForEcho(const QuarnAddress &station, qint64 stamp, int timeoutMs)
    {
        struct Leave {
            NetBarrier &barrier;
            ~Leave()
            {
                barrier.m_socket.writeDatagram(NetMarker::datagram(NetShutdown, 0, barrier.m_marker, barrier.m_host),
                                               QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port);
            }
        } leave{*this};
        const bool echoed = QTest::qWaitFor(
            [&]() {
                while (m_socket.hasPendingDatagrams()) {
                    NetPacketBuffer b;
                    const qint64 n = m_socket.readDatagram(b.bytes, sizeof b.bytes);
                    if (netCheckDatagram(&b, n) == DatagramCheck::Ok &&
                        NetMarker::isEcho(b.header, b.bytes + QuarnNet::HeaderSize, stamp, station))
                        return true;
                }
                return false;
            },
            timeoutMs);
        // What the transport posted while handling the datagrams before the
        // PING (its queued warnings) is delivered too.
        QCoreApplication::sendPostedEvents();
        return echoed;
    }

    QUdpSocket m_socket;
    QuarnAddress m_marker;
    const char *m_host;
};
