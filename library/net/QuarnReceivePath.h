#pragma once

// Everything the transport receives: each socket read when it signals,
// each datagram checked, its sender looked up in the station table, DATA
// passed through the sequence and addressee tests, acknowledged and only
// then delivered; the transport's own packet types handed back to it.

#include "NetPacket.h"
#include "NetStatistic.h"

#include <QList>

#include <ctime>

class QHostAddress;
class QUdpSocket;
class QuarnNetStatistic;
class QuarnStationIdentity;
class QuarnStationTable;

class QuarnReceivePath {
public:
    // What the receive path needs of the transport it reads for.
    class Transport {
    public:
        virtual time_t now() const = 0;
        // Whether the socket is one of the transport's.
        virtual bool ownsSocket(QUdpSocket *socket) const = 0;
        virtual QList<QUdpSocket *> sockets() const = 0;
        // A new DATA packet for this station; data and from are valid
        // during the call only.
        virtual void deliver(const void *data, int len, const QuarnAddress &from) = 0;
        virtual void answerPing(const NetPacketHeader *ping, const QHostAddress *from) = 0;
        virtual void sendAck(const NetPacketHeader *data) = 0;
        // The transport's own packets: an ACK of a DATA packet this station
        // sent, a PONG, a datagram of another protocol version (header in
        // wire order).
        virtual void handleAck(const NetPacketHeader *ack) = 0;
        virtual void handlePong(const NetPacketHeader *pong, const QHostAddress &from) = 0;
        virtual void otherVersion(const NetPacketHeader *header) = 0;
        // A station entered the table, left it with its SHUTDOWN, or sent
        // its statistics.
        virtual void stationAdded(const AppLocation &station) = 0;
        virtual void stationLost(const AppLocation &station) = 0;
        virtual void statisticReceived(const NetStatisticList &list, const QuarnAddress &from) = 0;

    protected:
        ~Transport() = default;
    };

    // The table is the one this path fills; `identity` gives the addressee
    // tests the own address and student mode. None of them is owned.
    QuarnReceivePath(Transport &transport, const QuarnStationIdentity &identity, QuarnStationTable &stations,
                     QuarnNetStatistic &statistics);
    QuarnReceivePath(const QuarnReceivePath &) = delete;
    QuarnReceivePath &operator=(const QuarnReceivePath &) = delete;

    // The socket that signalled is read; with none (the liveness check),
    // every socket is.
    void recvMoniPort(QUdpSocket *signalled);
    // One received datagram of `size` bytes in `buffer`, checked and handled.
    void handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from);

    // Queue delay of the DATA packet being delivered.
    quint32 lastQueueDelay() const { return m_lastQueueDelay; }

private:
    enum class ReadResult { Nothing, Dropped, Valid };

    int drainSocket(QUdpSocket *socket);
    ReadResult readPacket(QUdpSocket *socket, NetPacketBuffer *buffer, QHostAddress *from);
    bool checkPacket(NetPacketBuffer *buffer, qint64 size);
    // Reads and handles one datagram; false when the socket had none.
    bool recvMsg(QUdpSocket *socket);
    void handlePacket(NetPacketBuffer &buffer, const QHostAddress &from);
    AppLocation *findApp(const AppLocation &record, bool insert);

    Transport &m_transport;
    const QuarnStationIdentity &m_identity;
    QuarnStationTable &m_stations;
    QuarnNetStatistic &m_statistics;
    quint32 m_lastQueueDelay = 0;
    // Set while a datagram is handled: a receiver's nested event loop that
    // handles another one marks its log line.
    bool m_busy = false;
};
