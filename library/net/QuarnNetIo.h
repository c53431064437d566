#pragma once

// The LAN transport of every program: UDP sockets per interface, the station
// table, acknowledged delivery of DATA packets, heartbeat and liveness.

#include "IfManager.h"
#include "NetPacket.h"
#include "NetStatistic.h"
#include "QuarnAddress.h"
#include "QuarnNetStatistic.h"
#include "QuarnReceivePath.h"
#include "QuarnSendQueue.h"
#include "QuarnStationTable.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVector>

#include "LumoClock.h"

#include <atomic>
#include <memory>
#include <mutex>

class QUdpSocket;
class QWidget;

// Construction options; the defaults are what the programs use. The
// transport's two message boxes (the "Netzwerk Bugfix" notice and the
// reconnect question) run through LumoPrompt, which tests answer.
struct QuarnNetOptions {
    QString hostName;               // empty: the computer's host name
    LumoClock *clock = nullptr;     // not owned; null: system clock
    IfPlatform *platform = nullptr; // not owned; null: the real system
    // Divides every timer period (resend, liveness tick, heartbeat, rescan,
    // statistics report) so tests need not wait in real time. Time
    // comparisons (26 s liveness, queue delay) use the clock, not this.
    int timeDivisor = 1;
    // Largest number of DATA packets waiting in the send queue.
    int maxQueue = 1000;
    // Tests switch the 1000 ms liveness timer off (and call checkAlive()
    // themselves), for example to show that reception never depends on its
    // forced read of the sockets.
    bool livenessTimer = true;
    // Largest number of stations in the station table; a station heard
    // while it is full is not entered: its DATA is still taken, but without
    // the table's record of its last sequence a resend or a copy over a
    // second interface reaches the application again.
    int maxStations = 1024;
};

class QuarnStationIdentity;

// The transport is a facade: the send queue, the receive path, the station
// table and the station's identity are classes of their own
// (QuarnSendQueue, QuarnReceivePath, QuarnStationTable,
// QuarnStationIdentity) that know nothing of each other; the queue and the
// receive path reach the transport only through their Transport
// interfaces. This class holds the sockets, the transmission of packets,
// the heartbeat thread and the timers, the liveness check that brings the
// parts' findings together, and the signals and slots.
class QuarnNetIo : public QObject, private QuarnSendQueue::Transport, private QuarnReceivePath::Transport {
    Q_OBJECT
    // The fuzz target feeds datagrams to the receive path without sockets.
    friend struct QuarnNetFuzzAccess;

public:
    QuarnNetIo(int kind, int flaeche, int number);
    QuarnNetIo(int kind, int flaeche, int number, const QuarnNetOptions &options);
    ~QuarnNetIo() override;

    static int protocolVersion() { return QuarnNet::ProtocolVersion; }
    static quint32 checksum(const NetPacketHeader *header) { return netChecksum(header); }
    static void swapHeader(NetPacketHeader *header) { netSwapHeader(header); }
    static quint32 nextSequence(quint32 *counter, bool store) { return netNextSequence(counter, store); }
    // 5000 + 500 * kind + 100 * area ms, from a location byte.
    static int heartbeatInterval(quint8 location);

    void ownAddress(QuarnAddress &out) const;
    QuarnAddress ownAddress() const;
    int heartbeatInterval() const { return m_heartbeatInterval.load(); }

    // Sends a PING; always true.
    bool startNetIo();
    // Transmits one packet (header in host order, payload behind it) on
    // every usable socket; true when at least one socket took it.
    bool sendPacket(NetPacketHeader *header);
    // Queues one application message; its sequence number, or -1 when
    // nothing was queued (kind 0, bad size, full queue).
    int sendUserData(const void *data, ulong len, const QuarnAddress *to = nullptr);

    // Claims an address; false (with a Warning) when a station of the table
    // already holds it.
    bool setOwnAddress(int kind, int flaeche, int number);
    void setStudentMode(bool on);
    bool studentMode() const;
    bool rejoinEnabled() const { return m_rejoinEnabled; }
    bool hasApp(const QuarnAddress &address) const;
    // Copy of the station table in order of first contact.
    QList<AppLocation> apps() const;
    quint32 lastQueueDelay() const;
    QString hostName() const;

    QuarnNetStatistic *statistics() const { return m_statistics; }
    IfManager *interfaceManager() const { return m_ifManager; }
    // Number of DATA packets waiting, the one in flight included.
    int queueLength() const;
    // Sockets that currently transmit (bound, interface connected).
    int activeSocketCount() const;
    // The smallest receive buffer of the bound sockets as the kernel reports
    // it, -1 without one.
    int receiveBufferSize() const;

    // Sets up (again) the socket of one interface.
    void newIface(const ExtendedNetworkInterface *iface);

signals:
    // A new DATA packet for this station; data and from are valid during
    // the emission only.
    void dataReceived(const void *data, int len, const QuarnAddress &from);
    void TxSuccess(int sequence);
    void TxFailure(int sequence, QString reason);
    void newApp(const AppLocation &app);
    void appLost(const AppLocation &app);
    // Delivered queued: a receiver that opens a modal box does not run
    // inside the receive path.
    void Warning(QString text);
    void networkAlert(bool down, QString text);
    void ownAddrChanged(const QuarnAddress &own);
    void StatisticReceived(NetStatisticList list, const QuarnAddress &from);
    void sendTextMessage(QString text);

public slots:
    void slotReconnect(QWidget *parent);
    void slotReconnect();
    void enableRejoin(bool on);
    void reconnect();
    void closeSocket(QUdpSocket *socket);
    void recvMoniPort();
    void sendPacketFromQueue(QueuePacket *packet);
    void sendPacketFromQueue();
    void ifUp(const ExtendedNetworkInterface *iface);
    void ifDown(const ExtendedNetworkInterface *iface);
    void sendPing();
    void sendPong();
    void sendStatistic(NetStatisticList list);
    void checkAlive();
    void sendShutdown();

private:
    struct SendTarget {
        int fd;
        quint32 destination; // IPv4, host order
        QString local;       // for log lines
        bool operator==(const SendTarget &o) const
        {
            return fd == o.fd && destination == o.destination && local == o.local;
        }
    };

    // QuarnSendQueue::Transport
    qint64 nowMs() const override { return m_clock->nowMs(); }
    void transmit(NetPacketHeader *header) override { sendPacket(header); }
    void delivered(int sequence) override { emit TxSuccess(sequence); }
    void failed(int sequence, const QString &reason) override { emit TxFailure(sequence, reason); }

    // QuarnReceivePath::Transport
    time_t now() const override { return m_clock->now(); }
    bool ownsSocket(QUdpSocket *socket) const override { return m_sockets.contains(socket); }
    QList<QUdpSocket *> sockets() const override { return m_sockets.keys(); }
    void deliver(const void *data, int len, const QuarnAddress &from) override { emit dataReceived(data, len, from); }
    void answerPing(const NetPacketHeader *ping, const QHostAddress *from) override;
    void sendAck(const NetPacketHeader *data) override;
    void handleAck(const NetPacketHeader *ack) override;
    void handlePong(const NetPacketHeader *pong, const QHostAddress &from) override;
    void otherVersion(const NetPacketHeader *header) override;
    void stationAdded(const AppLocation &station) override { emit newApp(station); }
    void stationLost(const AppLocation &station) override { emit appLost(station); }
    void statisticReceived(const NetStatisticList &list, const QuarnAddress &from) override
    {
        emit StatisticReceived(list, from);
    }

    // At aboutToQuit and in the destructor: the heartbeat stops for good,
    // then the SHUTDOWN goes out.
    void leaveNetwork();
    // The liveness timer's slot: checkAlive(), and the rescan when it is due.
    void livenessTick();
    void rejoin();
    void warnDuplicate(const QString &host);
    // Seams of the fuzz target: one received datagram of `size` bytes in
    // `buffer`, checked and handled; what the resend timer does when it fires.
    void handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from);
    void resendTimeout();

    // Require m_txMutex.
    bool sendLocked(NetPacketHeader *header);
    void buildPongLocked(NetPacketBuffer *buffer, const PingPayload &ping, quint32 pinger);
    void fillOwnHeaderLocked(NetPacketHeader *h, quint8 type, quint16 length);
    QVector<SendTarget> currentTargets() const;
    void rebuildTargetsLocked();
    void rebuildTargets();

    void postWarning(const QString &text);
    bool hasExternalInterface(const ExtendedNetworkInterface *except) const;
    int scaled(int ms) const;

    NetPacketBuffer m_packetBuffer;    // main thread, under m_txMutex
    NetPacketBuffer m_heartbeatBuffer; // heartbeat, under m_txMutex
    QMap<QUdpSocket *, const ExtendedNetworkInterface *> m_sockets;
    QVector<SendTarget> m_targets; // under m_txMutex
    IfManager *m_ifManager = nullptr;
    std::atomic<int> m_heartbeatInterval{5000};
    QTimer m_livenessTimer;
    int m_ticksPerRescan = 0; // 0: the interface manager rescans by its own timer
    int m_ticksSinceRescan = 0;
    bool m_rejoinEnabled = false;
    time_t m_lastRejoin = 0;
    quint32 m_txCounter = 0; // under m_txMutex
    int m_failCount = 0;     // under m_txMutex
    // Liveness ticks in a row that found a datagram left unread, and a
    // send queue that was not empty.
    int m_rxFullTicks = 0;
    int m_txFullTicks = 0;
    QuarnNetStatistic *m_statistics = nullptr;
    QThread *m_heartbeat = nullptr;

    mutable std::mutex m_txMutex;
    LumoClock *m_clock;
    int m_timeDivisor;

    // Written before the heartbeat thread starts; the heartbeat reads its
    // address and host name.
    std::unique_ptr<QuarnStationIdentity> m_identity;
    QuarnStationTable m_stations;
    std::unique_ptr<QuarnReceivePath> m_receive;
    std::unique_ptr<QuarnSendQueue> m_queue;
};
