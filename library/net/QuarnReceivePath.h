#ifndef QUARNRECEIVEPATH_H
#define QUARNRECEIVEPATH_H

// Everything the transport receives: each socket read when it signals,
// each datagram checked, its sender looked up in the station table, DATA
// passed through the sequence and addressee tests, acknowledged and only
// then delivered; the transport's own packet types handed to the send queue
// and the station identity. Internal to QuarnNetIo, whose signals
// dataReceived, newApp, appLost and StatisticReceived it emits.

#include "NetPacket.h"
#include "QuarnStationTable.h"

class QHostAddress;
class QObject;
class QUdpSocket;
class QuarnNetIo;

class QuarnReceivePath {
public:
    QuarnReceivePath(QuarnNetIo &io, int maxStations);
    QuarnReceivePath(const QuarnReceivePath &) = delete;
    QuarnReceivePath &operator=(const QuarnReceivePath &) = delete;

    // QuarnNetIo::recvMoniPort, with the object that invoked it: a socket
    // that signalled is read, otherwise every socket.
    void recvMoniPort(QObject *sender);
    // One received datagram of `size` bytes in `buffer`, checked and handled.
    void handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from);

    QuarnStationTable &stations() { return m_stations; }
    const QuarnStationTable &stations() const { return m_stations; }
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

    QuarnNetIo &m_io;
    QuarnStationTable m_stations;
    quint32 m_lastQueueDelay = 0;
    // Set while a datagram is handled: a receiver's nested event loop that
    // handles another one marks its log line.
    bool m_busy = false;
};

#endif
