/*
 * Runs a station's UDP traffic. It keeps one socket per usable network interface, sending to the
 * multicast group or, on loopback, to the loopback address, and a heartbeat thread sends PONGs at
 * a period set by the station's kind and area. Every send goes through sendLocked under m_txMutex,
 * which also guards the target list, socket closing, the identity's address and the shared packet
 * buffer. Queued DATA, received datagrams, station identity and the station table are handed to
 * helper objects built in the constructor, which hold references to each other. A periodic
 * liveness tick rescans interfaces, drops silent stations and reports stuck queues, silence and
 * version conflicts. Teardown first stops the heartbeat and sends SHUTDOWN, and only then frees
 * what the heartbeat used.
 */
#include "QuarnNetIo.h"

#include "LumoPrompt.h"
#include "LumoTools.h"
#include "QuarnNetLog.h"
#include "QuarnStationIdentity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QtEndian>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>

// -------------------------------------------------------------- heartbeat

// Runs the heartbeat timer on a thread of its own, so the PONG leaves on
// time even while the main thread is busy.
class QuarnHeartbeat : public QThread {
public:
    // `interval` gives the period in ms, read at every beat; `beat` sends
    // the PONG. Both run on the heartbeat thread.
    QuarnHeartbeat(std::function<int()> interval, std::function<void()> beat)
        : m_interval(std::move(interval)), m_beat(std::move(beat))
    {}

    // True once run() has returned; read after wait(), it orders the end of
    // the thread's last PONG before whatever the destructor frees next.
    bool hasEnded() const { return m_ended.load(std::memory_order_acquire); }

protected:
    // The timer is created inside run(), so its timeout fires on the heartbeat thread's own event
    // loop and not on the main thread.
    void run() override
    {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        int current = m_interval();
        QElapsedTimer clock;
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            // The first beat has no previous beat to measure from; after that, a period off by
            // more than 10 ms is logged. For example, 5013 ms against 5000 ms is logged.
            if (clock.isValid()) {
                const qint64 elapsed = clock.elapsed();
                if (qAbs(elapsed - current) > 10)
                    qDebug("QuarnNetIo::sendPong: timeout was %d instead of %d", int(elapsed), current);
            }
            clock.restart();
            // The interval is re-read at every beat, so a new address changes the period without
            // restarting the thread; the new period applies from the next beat.
            const int wanted = m_interval();
            if (wanted != current) {
                qDebug("heartbeat interval changed: %d --> %d", current, wanted);
                current = wanted;
                timer.setInterval(current);
            }
            m_beat();
        });
        timer.start(current);
        // The event loop runs until leaveNetwork calls quit().
        exec();
        timer.stop();
        // This release store pairs with the acquire in hasEnded.
        m_ended.store(true, std::memory_order_release);
    }

private:
    std::function<int()> m_interval;
    std::function<void()> m_beat;
    std::atomic<bool> m_ended{false};
};

// -------------------------------------------------------------- construction

QuarnNetIo::QuarnNetIo(int kind, int flaeche, int number) : QuarnNetIo(kind, flaeche, number, QuarnNetOptions()) {}

// The time divisor is at least 1, so scaled() never divides by zero.
QuarnNetIo::QuarnNetIo(int kind, int flaeche, int number, const QuarnNetOptions &options)
    : QObject(nullptr), m_clock(LumoClock::orSystem(options.clock)), m_timeDivisor(qMax(1, options.timeDivisor)),
      m_stations(options.maxStations)
{
    // Both buffers start zeroed. m_packetBuffer serves main-thread sends and m_heartbeatBuffer
    // serves the heartbeat's PONGs.
    std::memset(&m_packetBuffer, 0, sizeof m_packetBuffer);
    std::memset(&m_heartbeatBuffer, 0, sizeof m_heartbeatBuffer);

    // The liveness tick carries the 5 s rescan as every fifth tick: an idle
    // program then wakes once where it woke twice. Without the liveness
    // timer the manager keeps a timer of its own.
    const int rescanMs = scaled(5000);
    const int livenessMs = scaled(1000);
    // With the defaults this is (5000 + 500) / 1000 = 5 ticks per rescan. With divisor 3 it is
    // (1666 + 166) / 333 = 5. It is 0 when there is no liveness timer.
    m_ticksPerRescan = options.livenessTimer ? qMax(1, (rescanMs + livenessMs / 2) / livenessMs) : 0;
    // The manager is given a rescan period of 0 when liveness ticks drive the rescans, and 5 s of
    // its own otherwise.
    m_ifManager = new IfManager(nullptr, options.platform, m_ticksPerRescan ? 0 : rescanMs);
    // These types cross threads or queued connections, so they are registered for Qt's queued
    // calls.
    qRegisterMetaType<QUdpSocket *>("QUdpSocket*");
    qRegisterMetaType<AppLocation>("AppLocation");
    qRegisterMetaType<QuarnAddress>("QuarnAddress");
    qRegisterMetaType<NetStatisticList>("NetStatisticList");

    m_statistics = new QuarnNetStatistic(scaled(60000));
    connect(m_statistics, &QuarnNetStatistic::sendStatistic, this, &QuarnNetIo::sendStatistic);

    // The location byte has the same kind-high, area-low layout as QuarnAddress::location().
    m_identity.reset(new QuarnStationIdentity(options.hostName, quint8((kind << 4) | flaeche), quint8(number), *m_clock,
                                              *m_statistics));
    // The identity and statistics are built first because the receive path and the send queue keep
    // references to them and to the station table.
    m_receive.reset(new QuarnReceivePath(*this, *m_identity, m_stations, *m_statistics));

    // The send queue's single-shot resend timer drives it.
    m_queue.reset(new QuarnSendQueue(*this, *m_identity, m_stations, *m_statistics, options.maxQueue, scaled(200)));
    m_queue->setDefaultArea(quint8(flaeche));

    connect(m_ifManager, &IfManager::ifUp, this, &QuarnNetIo::ifUp);
    connect(m_ifManager, &IfManager::ifDown, this, &QuarnNetIo::ifDown);
    connect(m_ifManager, &IfManager::rescaned, this, &QuarnNetIo::rebuildTargets);

    // The period is kept unscaled in an atomic; the heartbeat thread reads it at each beat and
    // scales it there.
    m_heartbeatInterval.store(heartbeatInterval(m_identity->location()));

    connect(&m_livenessTimer, &QTimer::timeout, this, &QuarnNetIo::livenessTick);
    if (options.livenessTimer)
        m_livenessTimer.start(livenessMs);

    // Leaving on aboutToQuit sends the SHUTDOWN while the application and its event loop still
    // exist.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QuarnNetIo::leaveNetwork);

    // Both callbacks run on the heartbeat thread; sendPong takes m_txMutex for everything it
    // shares.
    m_heartbeat = new QuarnHeartbeat([this]() { return scaled(m_heartbeatInterval.load()); }, [this]() { sendPong(); });
    m_heartbeat->start(QThread::InheritPriority);

    // The rescan comes before the first PING, because a PING only reaches the sockets already in
    // m_targets.
    m_ifManager->rescan();
    sendPing();
}

QuarnNetIo::~QuarnNetIo()
{
    // The heartbeat uses the sockets, the statistics and the buffers: it
    // ends before any of them goes. After aboutToQuit it has ended already.
    leaveNetwork();

    {
        // Targets are cleared and sockets deleted under the lock, so no send can reach a
        // descriptor whose socket is gone.
        std::lock_guard<std::mutex> g(m_txMutex);
        m_targets.clear();
        for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
            it.key()->close();
            delete it.key();
        }
        m_sockets.clear();
    }
    // The queue and the receive path go before the station table, identity and statistics they
    // hold references to.
    m_queue.reset();
    m_receive.reset();
    m_stations.clear();
    m_identity.reset();
    delete m_statistics;
    m_statistics = nullptr;
    // The manager goes last, after every socket entry that pointed at its interfaces has been
    // cleared.
    delete m_ifManager;
}

void QuarnNetIo::leaveNetwork()
{
    // A heartbeat after the SHUTDOWN would announce the station again, and
    // the others would keep it in their tables until it fell silent. The
    // heartbeat takes the transmission lock only while it sends, and this
    // thread holds no lock while it waits: a beat under way goes out before
    // the SHUTDOWN.
    if (m_heartbeat) {
        // quit() ends the heartbeat's event loop, and wait() blocks until run() has returned. This
        // thread holds no lock meanwhile, so a beat already in progress can finish.
        m_heartbeat->quit();
        m_heartbeat->wait();
        if (!static_cast<QuarnHeartbeat *>(m_heartbeat)->hasEnded())
            qWarning("QuarnNetIo: the heartbeat thread never ran");
        // On a second call, for example aboutToQuit followed by the destructor, m_heartbeat is
        // already null and only the SHUTDOWN is sent again.
        delete m_heartbeat;
        m_heartbeat = nullptr;
    }
    sendShutdown();
}

// Dividing by the time divisor never yields less than 1 ms. With divisor 10, 5000 becomes 500 and
// 5 becomes 1.
int QuarnNetIo::scaled(int ms) const { return qMax(1, ms / m_timeDivisor); }

// The kind adds 500 ms per step and the area 100 ms per step. For example, kind 2 in area 1 gives
// 5000 + 1000 + 100 = 6100 ms, so different kinds and areas beat at different periods.
int QuarnNetIo::heartbeatInterval(quint8 location) { return 5000 + 500 * (location >> 4) + 100 * (location & 15); }

void QuarnNetIo::ownAddress(QuarnAddress &out) const { out = m_identity->address(); }

QuarnAddress QuarnNetIo::ownAddress() const { return m_identity->address(); }

QString QuarnNetIo::hostName() const { return m_identity->hostName(); }

bool QuarnNetIo::startNetIo()
{
    // Always returns true; the sockets themselves come from the interface manager's reports.
    sendPing();
    return true;
}

int QuarnNetIo::activeSocketCount() const
{
    std::lock_guard<std::mutex> g(m_txMutex);
    // This counts bound sockets on connected interfaces, not every socket held.
    return m_targets.size();
}

int QuarnNetIo::receiveBufferSize() const
{
    // The smallest buffer over the bound sockets, or -1 when none is bound.
    int smallest = -1;
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        if (it.key()->state() != QAbstractSocket::BoundState)
            continue;
        const int size = it.key()->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
        if (smallest < 0 || size < smallest)
            smallest = size;
    }
    return smallest;
}

void QuarnNetIo::postWarning(const QString &text)
{
    // The signal is emitted later from this object's event loop, so any thread may post a warning,
    // and the text is captured by value.
    QMetaObject::invokeMethod(
        this, [this, text]() { emit Warning(text); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ sockets

bool QuarnNetIo::hasExternalInterface(const ExtendedNetworkInterface *except) const
{
    // Leaving out `except` lets ifUp and ifDown ask whether any other external interface exists.
    for (const ExtendedNetworkInterface *e : m_ifManager->interfaces())
        if (e != except && e->isSuitable() && !e->isLoopback())
            return true;
    return false;
}

void QuarnNetIo::rebuildTargets()
{
    // After every rescan. Sockets and interfaces change rarely, and the list
    // is only ever written on this thread: while it stays the same, the
    // heartbeat is not made to wait for the lock.
    QVector<SendTarget> targets = currentTargets();
    // The comparison runs without the lock, because only this thread writes m_targets; the lock is
    // needed only for the swap the heartbeat could race with.
    if (targets == m_targets)
        return;
    std::lock_guard<std::mutex> g(m_txMutex);
    m_targets.swap(targets);
}

// The caller must already hold m_txMutex.
void QuarnNetIo::rebuildTargetsLocked()
{
    // The heartbeat thread never touches a QUdpSocket: it writes to these
    // descriptors, and only while holding the lock under which sockets are
    // closed and this list is rebuilt.
    m_targets = currentTargets();
}

QVector<QuarnNetIo::SendTarget> QuarnNetIo::currentTargets() const
{
    QVector<SendTarget> targets;
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        QUdpSocket *s = it.key();
        const ExtendedNetworkInterface *iface = it.value();
        // Unbound sockets and disconnected interfaces get no target, so sends skip them.
        if (s->state() != QAbstractSocket::BoundState || !iface->isConnected())
            continue;
        SendTarget t;
        // Only the raw descriptor is kept, and sendLocked writes to it with sendto.
        t.fd = int(s->socketDescriptor());
        t.destination = iface->isLoopback() ? QuarnNet::LoopbackIPv4 : QuarnNet::MulticastGroupIPv4;
        t.local = iface->name() + QLatin1Char('/') + iface->ipv4Address().toString();
        targets.append(t);
    }
    return targets;
}

void QuarnNetIo::newIface(const ExtendedNetworkInterface *iface)
{
    if (!iface || !iface->isSuitable())
        return;
    qDebug() << " QuarnNetIo::newIface: " << iface->name() << iface->ipv4Address().toString();
    // The identity is told of every socket set-up before the socket is built.
    m_identity->socketSetUp();

    std::lock_guard<std::mutex> g(m_txMutex);
    // The socket is looked up by its interface value. An interface that comes back gets its old
    // socket closed and rebound, and readyRead is connected only when a socket is created, so it
    // is never connected twice.
    QUdpSocket *socket = m_sockets.key(iface, nullptr);
    if (socket) {
        qDebug() << "Interface come up again: " << iface->name();
        socket->close();
    } else {
        socket = new QUdpSocket;
        connect(socket, &QUdpSocket::readyRead, this, &QuarnNetIo::recvMoniPort);
        m_sockets.insert(socket, iface);
    }
    const bool loopback = iface->isLoopback();
    const QHostAddress bindTo(loopback ? QLatin1String(QuarnNet::LoopbackAddress)
                                       : QLatin1String(QuarnNet::MulticastGroup));
    // ShareAddress lets several programs on one computer bind the same port.
    socket->bind(bindTo, QuarnNet::Port, QAbstractSocket::ShareAddress);
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QuarnNet::MulticastTtl);
    // A hall's stations send in bursts, and a busy computer may not read for
    // a moment: the kernel's default buffer loses datagrams then. The kernel
    // caps the size at its own limit (net.core.rmem_max).
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QuarnNet::ReceiveBuffer);
    qDebug() << "socket descriptor" << socket->socketDescriptor() << "  ifaceptr" << iface << " receive buffer"
             << socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    if (!loopback) {
        qDebug("setting up for Multicast ...");
        // The socket joins the group on this interface and sends its multicast through the same
        // one.
        socket->joinMulticastGroup(QHostAddress(QLatin1String(QuarnNet::MulticastGroup)), *iface);
        socket->setMulticastInterface(*iface);
    }
    // The lock taken above is still held here.
    rebuildTargetsLocked();
}

void QuarnNetIo::ifUp(const ExtendedNetworkInterface *iface)
{
    // The "available" alert appears only when this is the first suitable external interface,
    // before it is set up.
    if (iface && iface->isSuitable() && !iface->isLoopback() && !hasExternalInterface(iface))
        emit networkAlert(false, tr("Netzwerkverbindung verfügbar"));
    newIface(iface);
}

void QuarnNetIo::ifDown(const ExtendedNetworkInterface *iface)
{
    {
        std::lock_guard<std::mutex> g(m_txMutex);
        QUdpSocket *socket = m_sockets.key(iface, nullptr);
        if (socket) {
            qDebug() << "QuarnNetIo::ifDown went down: " << iface->name();
            // The socket is closed but kept in m_sockets, so a later ifUp for the same interface
            // reuses it.
            socket->close();
        }
        rebuildTargetsLocked();
    }
    // When no other external interface remains, the identity is told and the user gets the
    // interruption alert.
    if (!hasExternalInterface(iface)) {
        m_identity->externalDown();
        qWarning("no more external interfaces!");
        emit networkAlert(true, tr("Wahrscheinlich ist die Netzwerkverbindung unterbrochen"));
    }
}

void QuarnNetIo::closeSocket(QUdpSocket *socket)
{
    if (!socket)
        return;
    qDebug() << "QuarnNetIo::closeSocket" << socket->localAddress().toString();
    std::lock_guard<std::mutex> g(m_txMutex);
    // The socket is closed and the targets rebuilt under one lock, so the heartbeat never sends on
    // a closed descriptor.
    socket->close();
    rebuildTargetsLocked();
}

// ------------------------------------------------------------- transmission

bool QuarnNetIo::sendPacket(NetPacketHeader *header)
{
    std::lock_guard<std::mutex> g(m_txMutex);
    return sendLocked(header);
}

bool QuarnNetIo::sendLocked(NetPacketHeader *header)
{
    if (!header)
        return false;
    // DATA packets pass through the send queue's check before they are stamped.
    if (header->type == NetData)
        m_queue->checkCurrent(header);
    std::memcpy(header->host, m_identity->host(), sizeof header->host);
    // Every packet sent from this station takes the next counter value, truncated to 16 bits.
    header->txCounter = quint16(m_txCounter++);
    // The payload part is capped at MaxPayload, whatever the header's length says.
    const int size = QuarnNet::HeaderSize + qMin<int>(header->length, QuarnNet::MaxPayload);
    // The header is sealed before the sends and passed through netSwapHeader after them, once per
    // call whether or not any send succeeded.
    netSealHeader(header);

    bool sent = false;
    for (const SendTarget &t : qAsConst(m_targets)) {
        sockaddr_in to;
        std::memset(&to, 0, sizeof to);
        to.sin_family = AF_INET;
        to.sin_port = htons(QuarnNet::Port);
        to.sin_addr.s_addr = htonl(t.destination);
        // MSG_DONTWAIT keeps a full socket buffer from blocking while m_txMutex is held; the send
        // simply fails instead.
        const ssize_t n =
            ::sendto(t.fd, header, size_t(size), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        // The packet counts as sent when at least one target took it whole.
        if (n == size) {
            sent = true;
            continue;
        }
        const int err = errno;
        qDebug() << "sendPacket failed:" << t.local << "size=" << size << std::strerror(err);
        // Every failed target queues a rescan. The counter reaches 11 over eleven failures, and
        // the twelfth resets it and queues reconnect, which acts only in rejoin mode.
        QMetaObject::invokeMethod(m_ifManager, "rescan", Qt::QueuedConnection);
        if (m_failCount > 10) {
            m_failCount = 0;
            QMetaObject::invokeMethod(this, "reconnect", Qt::QueuedConnection);
        } else {
            ++m_failCount;
        }
    }
    netSwapHeader(header);
    return sent;
}

void QuarnNetIo::fillOwnHeaderLocked(NetPacketHeader *h, quint8 type, quint16 length)
{
    // Fields not set below stay zero. The type is written after stampSender, so the stamp cannot
    // change it.
    std::memset(h, 0, sizeof *h);
    h->sequence = 0;
    h->length = length;
    h->version = QuarnNet::ProtocolVersion;
    m_identity->stampSender(h);
    h->type = type;
}

void QuarnNetIo::sendPing()
{
    // The time is read before the lock is taken.
    const qint64 ms = nowMs();
    std::lock_guard<std::mutex> g(m_txMutex);
    NetPacketHeader *h = &m_packetBuffer.header;
    fillOwnHeaderLocked(h, NetPing, sizeof(PingPayload));
    // The payload sits directly after the header in the same buffer.
    netFillPing(reinterpret_cast<PingPayload *>(m_packetBuffer.bytes + QuarnNet::HeaderSize), ms, m_identity->host());
    // Logs the seconds in hex and the sub-second part in microseconds.
    qDebug("PING: time: 0x%08lX %06ld", long(ms / 1000), long((ms % 1000) * 1000));
    sendLocked(h);
}

void QuarnNetIo::buildPongLocked(NetPacketBuffer *buffer, const PingPayload &ping, quint32 pinger)
{
    NetPacketHeader *h = &buffer->header;
    fillOwnHeaderLocked(h, NetPong, sizeof(PongPayload));
    PongPayload *p = reinterpret_cast<PongPayload *>(buffer->bytes + QuarnNet::HeaderSize);
    // The PONG echoes the ping payload it answers, together with the pinger's IPv4 address in
    // little-endian order.
    p->ping = ping;
    p->pinger = qToLittleEndian(pinger);
    sendLocked(h);
}

void QuarnNetIo::answerPing(const NetPacketHeader *ping, const QHostAddress *from)
{
    const PingPayload *payload =
        reinterpret_cast<const PingPayload *>(reinterpret_cast<const char *>(ping) + QuarnNet::HeaderSize);
    // Without a sender address the pinger field is 0, as in heartbeat PONGs.
    const quint32 pinger = from ? from->toIPv4Address() : 0;
    {
        std::lock_guard<std::mutex> g(m_txMutex);
        // Uses the shared m_packetBuffer, which is why the lock covers both building and sending.
        buildPongLocked(&m_packetBuffer, *payload, pinger);
    }
    m_statistics->countPongSent();
}

void QuarnNetIo::sendPong()
{
    // Runs on the heartbeat thread: everything shared is read under the
    // transmission lock, and the PONG is built in a buffer of its own.
    PingPayload ping;
    const qint64 ms = nowMs();
    {
        // The heartbeat's PONG answers no PING: it carries a fresh payload with this station's own
        // time and host.
        std::lock_guard<std::mutex> g(m_txMutex);
        netFillPing(&ping, ms, m_identity->host());
        buildPongLocked(&m_heartbeatBuffer, ping, 0);
    }
    m_statistics->countPongSent();
}

void QuarnNetIo::sendShutdown()
{
    // A local zeroed buffer with payload length 0, so m_packetBuffer is left as it is.
    NetPacketBuffer buffer;
    std::memset(&buffer, 0, sizeof buffer);
    {
        std::lock_guard<std::mutex> g(m_txMutex);
        fillOwnHeaderLocked(&buffer.header, NetShutdown, 0);
        sendLocked(&buffer.header);
    }
    qDebug("SHUZTDOWN send");
}

void QuarnNetIo::sendStatistic(NetStatisticList list)
{
    // One packet holds 32 records; a longer list goes out in several.
    const int perPacket = QuarnNet::MaxPayload / 32;
    int first = 0;
    // Because this is a do-while loop, an empty list still sends one STATISTIC packet of length 0.
    do {
        const int n = qMin(perPacket, list.size() - first);
        std::lock_guard<std::mutex> g(m_txMutex);
        NetPacketHeader *h = &m_packetBuffer.header;
        fillOwnHeaderLocked(h, NetStatisticPacket, quint16(32 * n));
        uchar *out = reinterpret_cast<uchar *>(m_packetBuffer.bytes + QuarnNet::HeaderSize);
        for (int i = 0; i < n; ++i)
            list.at(first + i).toWire(out + 32 * i);
        sendLocked(h);
        first += n;
    } while (first < list.size());
}

// ------------------------------------------------------------ send queue

int QuarnNetIo::sendUserData(const void *data, ulong len, const QuarnAddress *to)
{
    // The returned value comes straight from the send queue.
    return m_queue->queue(data, len, to);
}

void QuarnNetIo::sendPacketFromQueue(QueuePacket *packet) { m_queue->send(packet); }

void QuarnNetIo::sendPacketFromQueue() { m_queue->drive(); }

void QuarnNetIo::resendTimeout() { m_queue->resendTimeout(); }

int QuarnNetIo::queueLength() const { return m_queue->length(); }

void QuarnNetIo::handleAck(const NetPacketHeader *ack) { m_queue->handleAck(ack); }

void QuarnNetIo::sendAck(const NetPacketHeader *data)
{
    NetPacketBuffer buffer;
    std::memset(&buffer, 0, sizeof buffer);
    std::lock_guard<std::mutex> g(m_txMutex);
    fillOwnHeaderLocked(&buffer.header, NetAck, 0);
    // The ACK repeats the DATA's sequence and is addressed back to its sender's location and
    // number.
    buffer.header.sequence = data->sequence;
    buffer.header.receiverLocation = data->senderLocation;
    buffer.header.receiverNumber = data->senderNumber;
    sendLocked(&buffer.header);
}

// ------------------------------------------------------------- receive path

void QuarnNetIo::recvMoniPort()
{
    // Connected to every socket's readyRead: that socket is read. Invoked
    // otherwise (the liveness check), every socket is.
    m_receive->recvMoniPort(qobject_cast<QUdpSocket *>(sender()));
}

void QuarnNetIo::handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from)
{
    m_receive->handleDatagram(buffer, size, from);
}

QList<AppLocation> QuarnNetIo::apps() const { return m_stations.list(); }

bool QuarnNetIo::hasApp(const QuarnAddress &address) const { return m_stations.hasAddress(address); }

quint32 QuarnNetIo::lastQueueDelay() const { return m_receive->lastQueueDelay(); }

// ------------------------------------------------------- station identity

bool QuarnNetIo::setOwnAddress(int kind, int flaeche, int number)
{
    // For example, kind 2 in area 1 gives location (2 << 4) | 1 = 33.
    const quint8 location = quint8(((kind & 15) << 4) | flaeche);
    if (location != m_identity->location() || quint8(number) != m_identity->number()) {
        // Spaeher stations skip the duplicate check. Any other kind is refused when a known
        // station already has the same location and number; its host is named in the warning and
        // the address stays as it was.
        if (kind != Spaeher) {
            for (const AppLocation *e : m_stations.entries()) {
                if (e->address.location() == location && e->address.number == quint8(number)) {
                    QString host;
                    warnDuplicate(fromCString(host, e->host, QuarnNet::HostSize));
                    return false;
                }
            }
        }
        // SHUTDOWN goes out under the old address, the address changes under the lock the
        // heartbeat reads it under, and then a PING goes out under the new one.
        sendShutdown();
        {
            std::lock_guard<std::mutex> g(m_txMutex);
            m_identity->setAddress(location, quint8(number));
        }
        // The heartbeat picks up the new period at its next beat.
        m_heartbeatInterval.store(heartbeatInterval(location));
        sendPing();
    }
    // The default area is set and ownAddrChanged emitted even when the address did not change.
    m_queue->setDefaultArea(quint8(flaeche));
    const QuarnAddress own = ownAddress();
    emit ownAddrChanged(own);
    return true;
}

void QuarnNetIo::setStudentMode(bool on) { m_identity->setStudentMode(on); }

bool QuarnNetIo::studentMode() const { return m_identity->studentMode(); }

void QuarnNetIo::warnDuplicate(const QString &host)
{
    postWarning(tr("<b>duplicated Application</b><br><br>Das gleiche Programm läuft auch auf dem Rechner Namens "
                   "'<b>%1</b>'!")
                    .arg(host.toHtmlEscaped()));
}

void QuarnNetIo::handlePong(const NetPacketHeader *pong, const QHostAddress &from)
{
    QString duplicateHost;
    // The identity decides whether the PONG shows a duplicate station and gives back its host
    // name.
    if (m_identity->handlePong(pong, from, &duplicateHost))
        warnDuplicate(duplicateHost);
}

void QuarnNetIo::otherVersion(const NetPacketHeader *header) { m_identity->noteVersionConflict(header); }

namespace {
// A queue still full at the 20th check in a row is reported; counting then
// starts again, so a queue that stays full is reported every 20 checks.
bool fullTooLong(bool full, int &ticks)
{
    if (!full) {
        ticks = 0;
        return false;
    }
    // Full checks 1 to 19 return false; the 20th returns true and starts the count again.
    if (++ticks <= 19)
        return false;
    ticks = 0;
    return true;
}
} // namespace

void QuarnNetIo::livenessTick()
{
    // The rescan first: the check below then sees the interfaces as they are.
    if (++m_ticksSinceRescan >= m_ticksPerRescan) {
        m_ticksSinceRescan = 0;
        m_ifManager->rescan();
    }
    checkAlive();
}

void QuarnNetIo::checkAlive()
{
    // Rejoining acts only in rejoin mode, and at most once per 180 s.
    rejoin();

    const time_t t = now();
    QList<AppLocation> lost;
    m_stations.removeIf(
        [t](const AppLocation &e) {
            constexpr time_t silent = QuarnStationIdentity::SilentSeconds;
            // A station is dropped only when both its last DATA and its last other packet are more
            // than SilentSeconds old. The appLost signals are emitted after the removal.
            return t - e.dataHeard > silent && t - e.heard > silent;
        },
        &lost);
    for (const AppLocation &gone : qAsConst(lost))
        emit appLost(gone);

    // The silence check runs only while an external interface exists; the reconnect that follows
    // does nothing unless rejoin mode is on.
    if (hasExternalInterface(nullptr) && m_identity->externalSilent(t)) {
        postWarning(
            tr("Keine Daten über das externe Netzwerk!<br> Entweder ist ein <b>FIREWALL AKTIV</b> oder die "
               "<b>Netzwerkverbindung ist unterbrochen</b>! <br><br>Bitte deaktivieren sie den Firewall bzw. "
               "prüfen das Netzwerk!<br><br>Die Netzwerkverbindung wird jetzt neu initialisiert...<br><b>Sollte "
               "das Problem bestehen bleiben, starten Sie dieses Program neu!</b>"));
        reconnect();
    }

    const QString conflicts = m_identity->versionConflictsDue();
    if (!conflicts.isEmpty())
        postWarning(tr("<b>Versions Konflikt!</b><br><br>Folgende Rechner verwenden eine andere, inkompatible "
                       "Softwareversion:<br><br>") +
                    conflicts);

    bool pending = false;
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        QUdpSocket *s = it.key();
        // Datagrams still pending at a tick mean readyRead went unserved. The queued recvMoniPort
        // has no sender, so it reads every socket; one such call is enough, hence the break.
        if (s->state() == QAbstractSocket::BoundState && s->hasPendingDatagrams()) {
            qWarning("checkMoniSocket: %s %p  State=%d bytes pending: %d / %d, forceing readyRead()",
                     qPrintable(s->localAddress().toString()), reinterpret_cast<void *>(s->socketDescriptor()),
                     int(s->state()), int(s->hasPendingDatagrams()), int(s->bytesAvailable()));
            QMetaObject::invokeMethod(this, "recvMoniPort", Qt::QueuedConnection);
            pending = true;
            break;
        }
    }
    // A tick with pending datagrams counts toward the receive-queue report, and a non-empty send
    // queue counts toward the send-queue report.
    if (fullTooLong(pending, m_rxFullTicks)) {
        qDebug("receive queue permanently full");
        emit sendTextMessage(
            tr("Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Empfangsqueue ist permanent voll!</b>"));
    }
    if (fullTooLong(!m_queue->isEmpty(), m_txFullTicks)) {
        qDebug("send queue permanently full");
        emit sendTextMessage(
            tr("Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Sendequeue ist permanent voll!</b>"));
    }
}

// -------------------------------------------------------- rejoin mode

void QuarnNetIo::enableRejoin(bool on)
{
    m_rejoinEnabled = on;
    if (!on)
        return;
    // The explanation is shown only when the mode is turned on.
    QMessageBox box(QMessageBox::Information, tr("Netzwerk Bugfix"),
                    tr("Unter <b>Windows 10 und neuer</b> gibt es Probleme mit einigen <b>WLAN Karten</b>. "
                       "Dabei kommt es nach ca. 4-5 Minuten zur Verbindungsunterbrechung.<p>Verwenden Sie "
                       "diese Möglichkeit nur, wenn das genannte Problem auftritt. Es kommt sonst zu "
                       "unnötiger Netzwerkbelastung!<p>Sollte nicht <b>innerhalb der nächsten Minute</b> die "
                       "Verbindung wieder hergestellt sein, liegt wahrscheinlich ein anderes Problem vor."),
                    QMessageBox::Ok);
    LumoPrompt::ask(&box);
}

void QuarnNetIo::rejoin()
{
    if (!m_rejoinEnabled)
        return;
    const time_t t = now();
    // The first call runs at once because m_lastRejoin starts at 0; later calls wait 180 s between
    // rejoins.
    if (m_lastRejoin && t - m_lastRejoin < 180)
        return;
    m_lastRejoin = t;
    qWarning("QuarnNetIo::rejoin()");
    const QHostAddress group{QLatin1String(QuarnNet::MulticastGroup)};
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        const ExtendedNetworkInterface *iface = it.value();
        if (iface->isLoopback())
            continue;
        QUdpSocket *s = it.key();
        qDebug() << iface->name() << " rejoin Multicast ...";
        // Loopback sockets are skipped. Each other socket leaves the group and joins it again on
        // its own interface.
        s->leaveMulticastGroup(group, *iface);
        if (!s->joinMulticastGroup(group, *iface))
            qDebug() << iface->name() << "rejoin failed." << s->socketDescriptor() << s->errorString();
    }
}

void QuarnNetIo::reconnect()
{
    if (!m_rejoinEnabled)
        return;
    qWarning("QuarnNetIo::reconnect()");
    // The loop walks a copy of the map, so newIface may change m_sockets without disturbing it.
    const auto sockets = m_sockets;
    for (auto it = sockets.cbegin(); it != sockets.cend(); ++it) {
        {
            // The socket is closed and the targets rebuilt under the lock before it is bound
            // again, so the heartbeat stops using its descriptor.
            std::lock_guard<std::mutex> g(m_txMutex);
            it.key()->close();
            rebuildTargetsLocked();
        }
        // newIface rebinds and rejoins the socket. If the interface is no longer suitable, it
        // returns early and the socket stays closed.
        newIface(it.value());
    }
}

void QuarnNetIo::slotReconnect(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, tr("Netzwerk rücksetzen"),
                    tr("Wollen Sie die Netzwerkverbidung wirklich neu initialisieren?"),
                    QMessageBox::No | QMessageBox::Yes, parent);
    // The default button is No, and even a Yes reconnects only in rejoin mode.
    box.setDefaultButton(QMessageBox::No);
    if (LumoPrompt::ask(&box) == box.button(QMessageBox::Yes))
        reconnect();
}

void QuarnNetIo::slotReconnect() { slotReconnect(nullptr); }
