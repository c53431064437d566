#include "QuarnNetIo.h"

#include "LumoTools.h"
#include "QuarnNetLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QHostInfo>
#include <QMessageBox>
#include <QtEndian>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
constexpr int kMaxDrainPerCall = 64; // datagrams per socket and call before yielding
constexpr int kMaxVersionLines = 32;
constexpr int kMaxDuplicateWarnings = 64;
constexpr time_t kSilentSeconds = 25;
} // namespace

// ------------------------------------------------------------------ seams

QuarnNetPrompt::~QuarnNetPrompt() = default;

void QuarnNetPrompt::information(const QString &title, const QString &text)
{
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
}

bool QuarnNetPrompt::question(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::No | QMessageBox::Yes, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QuarnNetPrompt *QuarnNetPrompt::standard()
{
    static QuarnNetPrompt prompt;
    return &prompt;
}

// -------------------------------------------------------------- heartbeat

// Runs the heartbeat timer on a thread of its own, so the PONG leaves on
// time even while the main thread is busy.
class QuarnHeartbeat : public QThread {
public:
    explicit QuarnHeartbeat(QuarnNetIo *io) : m_io(io) {}

    // True once run() has returned; read after wait(), it orders the end of
    // the thread's last PONG before whatever the destructor frees next.
    bool hasEnded() const { return m_ended.load(std::memory_order_acquire); }

protected:
    void run() override
    {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        int current = m_io->scaled(m_io->m_heartbeatInterval.load());
        QElapsedTimer clock;
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            if (clock.isValid()) {
                const qint64 elapsed = clock.elapsed();
                if (qAbs(elapsed - current) > 10)
                    qDebug("QuarnNetIo::sendPong: timeout was %d instead of %d", int(elapsed), current);
            }
            clock.restart();
            const int wanted = m_io->scaled(m_io->m_heartbeatInterval.load());
            if (wanted != current) {
                qDebug("heartbeat interval changed: %d --> %d", current, wanted);
                current = wanted;
                timer.setInterval(current);
            }
            m_io->sendPong();
        });
        timer.start(current);
        exec();
        timer.stop();
        m_ended.store(true, std::memory_order_release);
    }

private:
    QuarnNetIo *m_io;
    std::atomic<bool> m_ended{false};
};

// -------------------------------------------------------------- construction

QuarnNetIo::QuarnNetIo(int kind, int flaeche, int number) : QuarnNetIo(kind, flaeche, number, QuarnNetOptions()) {}

QuarnNetIo::QuarnNetIo(int kind, int flaeche, int number, const QuarnNetOptions &options)
    : QObject(nullptr), m_stations(options.maxStations), m_clock(LumoClock::orSystem(options.clock)),
      m_prompt(options.prompt ? options.prompt : QuarnNetPrompt::standard()),
      m_timeDivisor(qMax(1, options.timeDivisor)), m_maxQueue(qMax(1, options.maxQueue))
{
    std::memset(&m_packetBuffer, 0, sizeof m_packetBuffer);
    std::memset(&m_heartbeatBuffer, 0, sizeof m_heartbeatBuffer);

    m_ifManager = new IfManager(nullptr, options.platform, scaled(5000));
    qRegisterMetaType<QUdpSocket *>("QUdpSocket*");
    qRegisterMetaType<AppLocation>("AppLocation");
    qRegisterMetaType<QuarnAddress>("QuarnAddress");
    qRegisterMetaType<NetStatisticList>("NetStatisticList");

    m_ownLocation = quint8((kind << 4) | flaeche);
    m_ownNumber = quint8(number);
    m_defaultTo = QuarnAddress(Chief, flaeche, 0);

    m_statistics = new QuarnNetStatistic(scaled(60000));
    connect(m_statistics, &QuarnNetStatistic::sendStatistic, this, &QuarnNetIo::sendStatistic);

    m_resendTimer.setSingleShot(true);
    m_resendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_resendTimer, &QTimer::timeout, this,
            static_cast<void (QuarnNetIo::*)()>(&QuarnNetIo::sendPacketFromQueue));

    connect(m_ifManager, &IfManager::ifUp, this, &QuarnNetIo::ifUp);
    connect(m_ifManager, &IfManager::ifDown, this, &QuarnNetIo::ifDown);
    connect(m_ifManager, &IfManager::rescaned, this, &QuarnNetIo::rebuildTargets);

    m_heartbeatInterval.store(heartbeatInterval(m_ownLocation));

    connect(&m_livenessTimer, &QTimer::timeout, this, &QuarnNetIo::checkAlive);
    if (options.livenessTimer)
        m_livenessTimer.start(scaled(1000));

    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QuarnNetIo::sendShutdown);

    // Written before the heartbeat thread starts and never again.
    toCString(m_host, options.hostName.isEmpty() ? QHostInfo::localHostName() : options.hostName, QuarnNet::HostSize);
    netNormalizeHost(m_host);

    m_heartbeat = new QuarnHeartbeat(this);
    m_heartbeat->start(QThread::InheritPriority);

    m_ifManager->rescan();
    sendPing();
}

QuarnNetIo::~QuarnNetIo()
{
    sendShutdown();
    // The heartbeat uses the sockets, the statistics and the buffers: it
    // ends before any of them goes.
    m_heartbeat->quit();
    m_heartbeat->wait();
    if (!static_cast<QuarnHeartbeat *>(m_heartbeat)->hasEnded())
        qWarning("QuarnNetIo: the heartbeat thread never ran");
    delete m_heartbeat;
    m_heartbeat = nullptr;

    {
        std::lock_guard<std::mutex> g(m_txMutex);
        m_targets.clear();
        for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
            it.key()->close();
            delete it.key();
        }
        m_sockets.clear();
    }
    delete m_statistics;
    m_statistics = nullptr;
    m_current = nullptr;
    qDeleteAll(m_queue);
    m_queue.clear();
    m_stations.clear();
    delete m_ifManager;
}

int QuarnNetIo::scaled(int ms) const { return qMax(1, ms / m_timeDivisor); }

int QuarnNetIo::heartbeatInterval(quint8 location) { return 5000 + 500 * (location >> 4) + 100 * (location & 15); }

void QuarnNetIo::ownAddress(QuarnAddress &out) const { out = QuarnAddress::fromWire(m_ownLocation, m_ownNumber); }

QuarnAddress QuarnNetIo::ownAddress() const { return QuarnAddress::fromWire(m_ownLocation, m_ownNumber); }

QString QuarnNetIo::hostName() const
{
    QString s;
    return fromCString(s, m_host, QuarnNet::HostSize);
}

bool QuarnNetIo::startNetIo()
{
    sendPing();
    return true;
}

QList<AppLocation> QuarnNetIo::apps() const { return m_stations.list(); }

bool QuarnNetIo::hasApp(const QuarnAddress &address) const { return m_stations.hasAddress(address); }

int QuarnNetIo::queueLength() const { return m_queue.size(); }

int QuarnNetIo::activeSocketCount() const
{
    std::lock_guard<std::mutex> g(m_txMutex);
    return m_targets.size();
}

void QuarnNetIo::postWarning(const QString &text)
{
    QMetaObject::invokeMethod(
        this, [this, text]() { emit Warning(text); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ sockets

bool QuarnNetIo::hasExternalInterface(const ExtendedNetworkInterface *except) const
{
    for (const ExtendedNetworkInterface *e : m_ifManager->interfaces())
        if (e != except && e->isSuitable() && !e->isLoopback())
            return true;
    return false;
}

void QuarnNetIo::rebuildTargets()
{
    std::lock_guard<std::mutex> g(m_txMutex);
    rebuildTargetsLocked();
}

void QuarnNetIo::rebuildTargetsLocked()
{
    // The heartbeat thread never touches a QUdpSocket: it writes to these
    // descriptors, and only while holding the lock under which sockets are
    // closed and this list is rebuilt.
    m_targets.clear();
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        QUdpSocket *s = it.key();
        const ExtendedNetworkInterface *iface = it.value();
        if (s->state() != QAbstractSocket::BoundState || !iface->isConnected())
            continue;
        SendTarget t;
        t.fd = int(s->socketDescriptor());
        t.destination = iface->isLoopback() ? QuarnNet::LoopbackIPv4 : QuarnNet::MulticastGroupIPv4;
        t.local = iface->name() + QLatin1Char('/') + iface->ipv4Address().toString();
        m_targets.append(t);
    }
}

void QuarnNetIo::newIface(const ExtendedNetworkInterface *iface)
{
    if (!iface || !iface->isSuitable())
        return;
    qDebug() << " QuarnNetIo::newIface: " << iface->name() << iface->ipv4Address().toString();
    m_lastLoopback = 0;
    m_lastExternal = now();
    m_versionCountdown = 10;

    std::lock_guard<std::mutex> g(m_txMutex);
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
    socket->bind(bindTo, QuarnNet::Port, QAbstractSocket::ShareAddress);
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QuarnNet::MulticastTtl);
    qDebug() << "socket descriptor" << socket->socketDescriptor() << "  ifaceptr" << iface;
    if (!loopback) {
        qDebug("setting up for Multicast ...");
        socket->joinMulticastGroup(QHostAddress(QLatin1String(QuarnNet::MulticastGroup)), *iface);
        socket->setMulticastInterface(*iface);
    }
    rebuildTargetsLocked();
}

void QuarnNetIo::ifUp(const ExtendedNetworkInterface *iface)
{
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
            socket->close();
        }
        rebuildTargetsLocked();
    }
    if (!hasExternalInterface(iface)) {
        m_lastExternal = 0;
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
    if (header->type == NetData) {
        if (!m_current)
            qDebug("no current packet to transmit >>> Terminating!");
        else if (m_current->header.sequence != header->sequence)
            qDebug("different userdata to send >>> Terminating!");
    }
    std::memcpy(header->host, m_host, sizeof header->host);
    header->txCounter = quint16(m_txCounter++);
    const int size = QuarnNet::HeaderSize + qMin<int>(header->length, QuarnNet::MaxPayload);
    netSealHeader(header);

    bool sent = false;
    for (const SendTarget &t : qAsConst(m_targets)) {
        sockaddr_in to;
        std::memset(&to, 0, sizeof to);
        to.sin_family = AF_INET;
        to.sin_port = htons(QuarnNet::Port);
        to.sin_addr.s_addr = htonl(t.destination);
        const ssize_t n =
            ::sendto(t.fd, header, size_t(size), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        if (n == size) {
            sent = true;
            continue;
        }
        const int err = errno;
        qDebug() << "sendPacket failed:" << t.local << "size=" << size << std::strerror(err);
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
    std::memset(h, 0, sizeof *h);
    h->sequence = 0;
    h->length = length;
    h->version = QuarnNet::ProtocolVersion;
    h->senderLocation = m_ownLocation;
    h->senderNumber = m_ownNumber;
    h->type = type;
}

void QuarnNetIo::sendPing()
{
    const qint64 ms = nowMs();
    std::lock_guard<std::mutex> g(m_txMutex);
    NetPacketHeader *h = &m_packetBuffer.header;
    fillOwnHeaderLocked(h, NetPing, sizeof(PingPayload));
    netFillPing(reinterpret_cast<PingPayload *>(m_packetBuffer.bytes + QuarnNet::HeaderSize), ms, m_host);
    qDebug("PING: time: 0x%08lX %06ld", long(ms / 1000), long((ms % 1000) * 1000));
    sendLocked(h);
}

void QuarnNetIo::buildPongLocked(NetPacketBuffer *buffer, const PingPayload &ping, quint32 pinger)
{
    NetPacketHeader *h = &buffer->header;
    fillOwnHeaderLocked(h, NetPong, sizeof(PongPayload));
    PongPayload *p = reinterpret_cast<PongPayload *>(buffer->bytes + QuarnNet::HeaderSize);
    p->ping = ping;
    p->pinger = qToLittleEndian(pinger);
    sendLocked(h);
}

void QuarnNetIo::answerPing(const NetPacketHeader *ping, const QHostAddress *from)
{
    const PingPayload *payload =
        reinterpret_cast<const PingPayload *>(reinterpret_cast<const char *>(ping) + QuarnNet::HeaderSize);
    const quint32 pinger = from ? from->toIPv4Address() : 0;
    {
        std::lock_guard<std::mutex> g(m_txMutex);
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
        std::lock_guard<std::mutex> g(m_txMutex);
        netFillPing(&ping, ms, m_host);
        buildPongLocked(&m_heartbeatBuffer, ping, 0);
    }
    m_statistics->countPongSent();
}

void QuarnNetIo::sendShutdown()
{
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

void QuarnNetIo::lockQueue(int line)
{
    const Qt::HANDLE self = QThread::currentThreadId();
    if (m_queueLockCount > 0)
        qWarning("!!!!  %s %d LOCK_MUTEX: thread %p %s lock  !!!!!!", "QuarnNetIo", line, m_queueLockOwner,
                 m_queueLockOwner == self ? "RECURSIVE" : "");
    const int before = m_queueLockCount;
    m_queueMutex.lock();
    if (self != m_queueLockOwner) {
        m_queueLockOwner = self;
        qWarning("%s %d LOCK_MUTEX: new thread is: %p", "QuarnNetIo", line, self);
        if (before > 0)
            qWarning("%s %d LOCK_MUTEX: thread %p maybe blocked", "QuarnNetIo", line, self);
    }
    ++m_queueLockCount;
}

void QuarnNetIo::unlockQueue(int line)
{
    if (m_queueLockCount < 1)
        qWarning("%s %d: !!!!FATAL   UNLOCK_MUTEX: try to unlock a none locked mutex  FATAL!!!!!", "QuarnNetIo", line);
    --m_queueLockCount;
    m_queueMutex.unlock();
}

int QuarnNetIo::sendUserData(const void *data, ulong len, const QuarnAddress *to)
{
    if ((m_ownLocation >> 4) == Spaeher) {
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
    if (m_studentMode && a.kind == Chief) {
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
    p->queuedAtMs = nowMs();
    NetPacketHeader &h = p->header;
    h.sequence = netNextSequence(&m_sequence, true);
    h.length = quint16(len);
    h.version = QuarnNet::ProtocolVersion;
    h.senderLocation = m_ownLocation;
    h.senderNumber = m_ownNumber;
    h.receiverLocation = location;
    h.receiverNumber = number;
    h.type = NetData;
    std::memcpy(p->payload, data, len);
    const int sequence = int(h.sequence);
    sendPacketFromQueue(p);
    return sequence;
}

void QuarnNetIo::sendPacketFromQueue(QueuePacket *packet)
{
    if (packet) {
        lockQueue(__LINE__);
        if (m_queue.size() >= m_maxQueue) {
            const int sequence = int(packet->header.sequence);
            unlockQueue(__LINE__);
            delete packet;
            qWarning("send queue full - packet %d dropped", sequence);
            emit TxFailure(sequence, QStringLiteral("send queue full"));
        } else {
            m_queue.append(packet);
            unlockQueue(__LINE__);
        }
    }
    sendPacketFromQueue();
}

void QuarnNetIo::sendPacketFromQueue()
{
    // A loop, not recursion: a long run of failing packets must not grow
    // the stack.
    for (;;) {
        lockQueue(__LINE__);
        if (m_resendTimer.isActive()) {
            unlockQueue(__LINE__);
            return;
        }
        if (m_queue.isEmpty()) {
            m_current = nullptr;
            unlockQueue(__LINE__);
            return;
        }
        QueuePacket *head = m_queue.first();
        NetPacketHeader &h = head->header;
        const quint8 rKind = h.receiverLocation >> 4;
        const quint8 rArea = h.receiverLocation & 15;
        const uint rKey = (uint(h.receiverLocation) << 8) | h.receiverNumber;
        if (head != m_current) {
            m_current = head;
            qDebug("sending packet %d from queue", int(h.sequence));
            m_resendCounter = 10;
            m_pending.clear();
            for (const AppLocation *e : m_stations.entries()) {
                const QuarnAddress &a = e->address;
                const bool match = (a.kind == rKind && a.Flaeche == rArea &&
                                    (h.receiverNumber == 0 || h.receiverNumber == a.number)) ||
                                   (a.kind == Punktblick && rKind == Anzeige);
                if (match)
                    m_pending.append(a);
            }
            m_statistics->countTx(rKey);
        } else {
            qDebug("resending Packet %d", int(h.sequence));
            m_statistics->countResend(rKey);
        }
        h.queueDelay = quint16((nowMs() - head->queuedAtMs) & 0xFFFF);
        sendPacket(&h);
        const bool lastTransmission = m_resendCounter == 0;
        --m_resendCounter;

        QString reason;
        if (lastTransmission) {
            reason = QStringLiteral("too many resends");
            qDebug("too many resends, packet dropped");
            m_statistics->countDropped(rKey);
        } else if (m_pending.isEmpty()) {
            reason = QString::asprintf("no such app: %d fl: %d sub:%d ", rKind, rArea, int(h.receiverNumber));
        }
        if (reason.isEmpty()) {
            m_resendTimer.start(scaled(200));
            unlockQueue(__LINE__);
            return;
        }
        const int sequence = int(h.sequence);
        qDebug() << reason;
        qDebug("removing packet %d from queue", sequence);
        m_queue.removeFirst();
        delete head;
        m_current = nullptr;
        unlockQueue(__LINE__);
        emit TxFailure(sequence, reason);
    }
}

void QuarnNetIo::sendAck(const NetPacketHeader *data)
{
    NetPacketBuffer buffer;
    std::memset(&buffer, 0, sizeof buffer);
    std::lock_guard<std::mutex> g(m_txMutex);
    fillOwnHeaderLocked(&buffer.header, NetAck, 0);
    buffer.header.sequence = data->sequence;
    buffer.header.receiverLocation = data->senderLocation;
    buffer.header.receiverNumber = data->senderNumber;
    sendLocked(&buffer.header);
}

void QuarnNetIo::handleAck(const NetPacketHeader *ack)
{
    if (ack->receiverLocation != m_ownLocation || ack->receiverNumber != m_ownNumber)
        return;
    lockQueue(__LINE__);
    if (!m_current || m_current->header.sequence != ack->sequence) {
        unlockQueue(__LINE__);
        return;
    }
    const QuarnAddress from = QuarnAddress::fromWire(ack->senderLocation, ack->senderNumber);
    bool removed = false;
    for (int i = 0; i < m_pending.size(); ++i)
        if (m_pending.at(i) == from) {
            m_pending.removeAt(i);
            removed = true;
            break;
        }
    qDebug("got Ack for packet #%d %x/%d => ACK=%d", int(ack->sequence), ack->senderLocation, ack->senderNumber,
           int(m_pending.size()));
    if (!removed || !m_pending.isEmpty()) {
        unlockQueue(__LINE__);
        return;
    }
    QueuePacket *head = m_current;
    const int sequence = int(head->header.sequence);
    const uint rKey = (uint(head->header.receiverLocation) << 8) | head->header.receiverNumber;
    m_statistics->countTxDelay(rKey, uint(qMax<qint64>(0, nowMs() - head->queuedAtMs)));
    m_queue.removeOne(head);
    delete head;
    m_current = nullptr;
    m_resendTimer.stop();
    unlockQueue(__LINE__);
    emit TxSuccess(sequence);
    sendPacketFromQueue();
}

// ------------------------------------------------------------- receive path

void QuarnNetIo::recvMoniPort()
{
    // Connected to every socket's readyRead: that socket is read. Invoked
    // otherwise (the liveness check), every socket is.
    QUdpSocket *signalled = qobject_cast<QUdpSocket *>(sender());
    int handled = 0;
    if (signalled && m_sockets.contains(signalled)) {
        handled = drainSocket(signalled);
    } else {
        const QList<QUdpSocket *> sockets = m_sockets.keys();
        for (QUdpSocket *s : sockets)
            if (m_sockets.contains(s))
                handled += drainSocket(s);
    }
    if (handled == 0)
        qCDebug(lcNetBurst, "recvMoniPort: called without messages!");
    else if (handled > m_sockets.size())
        qCDebug(lcNetBurst, "recvMoniPort: called with %d messages!", handled);
}

int QuarnNetIo::drainSocket(QUdpSocket *socket)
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
                this,
                [this, socket]() {
                    if (m_sockets.contains(socket))
                        drainSocket(socket);
                },
                Qt::QueuedConnection);
            return handled;
        }
    }
    return handled;
}

QuarnNetIo::ReadResult QuarnNetIo::readPacket(QUdpSocket *socket, NetPacketBuffer *buffer, QHostAddress *from)
{
    const qint64 size = socket->readDatagram(buffer->bytes, QuarnNet::MaxDatagram, from);
    if (size < 0)
        return ReadResult::Nothing;
    return checkPacket(buffer, size) ? ReadResult::Valid : ReadResult::Dropped;
}

bool QuarnNetIo::checkPacket(NetPacketBuffer *buffer, qint64 size)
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
    case DatagramCheck::BadVersion: noteVersionConflict(&buffer->header); return false;
    case DatagramCheck::ShortPayload:
        qCDebug(lcNetPayload, "packet type %d with a payload of only %d bytes dropped", buffer->header.type,
                int(buffer->header.length));
        return false;
    }
    return false;
}

void QuarnNetIo::noteVersionConflict(const NetPacketHeader *header)
{
    if (m_versionCountdown <= 0 || header->type != NetPong)
        return;
    if (m_versionLines >= kMaxVersionLines)
        return;
    const QuarnAddress sender = QuarnAddress::fromWire(header->senderLocation, header->senderNumber);
    QString host;
    fromCString(host, header->host, QuarnNet::HostSize);
    const QString line =
        QString::asprintf("FL=%d %s (%s)  <b>%s</b> Version<br>", sender.Flaeche, sender.typeName(),
                          host.toHtmlEscaped().toUtf8().constData(), header->version < 13 ? "&auml;ltere" : "neuere");
    if (!m_versionConflicts.contains(line)) {
        m_versionConflicts += line;
        ++m_versionLines;
    }
}

AppLocation *QuarnNetIo::findApp(const AppLocation &record, bool insert)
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
    emit newApp(announced);
    return copy;
}

bool QuarnNetIo::recvMsg(QUdpSocket *socket)
{
    // On the stack: a receiver's nested event loop may run this again.
    NetPacketBuffer buffer;
    QHostAddress from;
    const ReadResult read = readPacket(socket, &buffer, &from);
    if (read == ReadResult::Valid)
        handlePacket(buffer, from);
    return read != ReadResult::Nothing;
}

void QuarnNetIo::handleDatagram(NetPacketBuffer &buffer, qint64 size, const QHostAddress &from)
{
    if (checkPacket(&buffer, size))
        handlePacket(buffer, from);
}

void QuarnNetIo::handlePacket(NetPacketBuffer &buffer, const QHostAddress &from)
{
    const NetPacketHeader &h = buffer.header;
    const time_t arrival = now();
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

    if (h.type == NetData && known && last == 0 && record.lastCounter == lastCounter) {
        // A PING cleared the sequence memory, but this is the transmission
        // the entry was last built from, arriving again over a slower path.
        repeated = true;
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
            // A restarted station numbers its packets from 1 again. The
            // counter stays: a late copy of the last DATA is still known.
            e->lastSequence = 0;
        }
        answerPing(&h, &from);
        break;
    case NetPong: handlePong(&h, from); break;
    case NetShutdown: {
        qCDebug(lcNetShutdown, "GOT SHUTDOWN!!!");
        AppLocation *e = findApp(record, false);
        if (e) {
            const AppLocation gone = *e;
            m_stations.remove(e);
            emit appLost(gone);
        }
        return;
    }
    case NetAck: handleAck(&h); break;
    case NetData: {
        const quint8 ownLocation = m_ownLocation;
        const quint8 ownNumber = m_ownNumber;
        const bool forMe =
            (h.receiverLocation == ownLocation && (h.receiverNumber == 0 || h.receiverNumber == ownNumber) &&
             ((sender.kind == Ausbilder) == m_studentMode)) ||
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
            sendAck(&h);
            m_statistics->countRxTwice(senderKey);
            return;
        }
        qDebug(">>>>>>>>>>>> data #%d received from %s <<<<<<<<<<<<<<<<", int(h.sequence),
               netLogText(record.host).constData());
        sendAck(&h);
        findApp(record, true);
        QElapsedTimer processing;
        processing.start();
        m_lastQueueDelay = h.queueDelay;
        emit dataReceived(buffer.bytes + QuarnNet::HeaderSize, int(h.length), sender);
        const qint64 took = processing.elapsed();
        m_statistics->countRx(senderKey, uint(took));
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
        emit StatisticReceived(list, sender);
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

void QuarnNetIo::handlePong(const NetPacketHeader *pong, const QHostAddress &from)
{
    const PongPayload *p =
        reinterpret_cast<const PongPayload *>(reinterpret_cast<const char *>(pong) + QuarnNet::HeaderSize);
    const uint key = (uint(pong->senderLocation) << 8) | pong->senderNumber;
    const qint64 ms = nowMs();
    char payloadHost[QuarnNet::HostSize];
    std::memcpy(payloadHost, p->ping.host, sizeof payloadHost);
    netNormalizeHost(payloadHost);

    if (!netSameHost(payloadHost, m_host)) {
        m_lastExternal = time_t(ms / 1000);
        m_statistics->alive(key);
    } else if (from.isLoopback()) {
        m_lastLoopback = time_t(ms / 1000);
    } else {
        m_lastExternal = time_t(ms / 1000);
        m_statistics->alive(key);
        if (netPongPinger(p) == 0)
            m_statistics->countHeartbeat(uint(qMax<qint64>(0, ms - netPingTimeMs(&p->ping))));
    }

    const int ownKind = m_ownLocation >> 4;
    if (ownKind != Spaeher && ownKind != Punktblick && pong->senderLocation == m_ownLocation &&
        pong->senderNumber == m_ownNumber && !netSameHost(pong->host, m_host)) {
        qCDebug(lcNetDuplicate, "duplicated Application at host '%s'", netLogText(pong->host).constData());
        QString host;
        fromCString(host, pong->host, QuarnNet::HostSize);
        // Once per address and host: the other program beats every few
        // seconds, and a box each time would bury the user.
        const QString id =
            QString::number(m_ownLocation) + QLatin1Char('/') + QString::number(m_ownNumber) + QLatin1Char('/') + host;
        if (!m_duplicateWarned.contains(id) && m_duplicateWarned.size() < kMaxDuplicateWarnings) {
            m_duplicateWarned.insert(id);
            postWarning(tr("<b>duplicated Application</b><br><br>Das gleiche Programm läuft auch auf dem Rechner "
                           "Namens '<b>%1</b>'!")
                            .arg(host.toHtmlEscaped()));
        }
    }
}

// ------------------------------------------------------- station identity

bool QuarnNetIo::setOwnAddress(int kind, int flaeche, int number)
{
    const quint8 location = quint8(((kind & 15) << 4) | flaeche);
    if (location != m_ownLocation || quint8(number) != m_ownNumber) {
        if (kind != Spaeher) {
            for (const AppLocation *e : m_stations.entries()) {
                if (e->address.location() == location && e->address.number == quint8(number)) {
                    QString host;
                    fromCString(host, e->host, QuarnNet::HostSize);
                    postWarning(tr("<b>duplicated Application</b><br><br>Das gleiche Programm läuft auch auf dem "
                                   "Rechner Namens '<b>%1</b>'!")
                                    .arg(host.toHtmlEscaped()));
                    return false;
                }
            }
        }
        sendShutdown();
        {
            std::lock_guard<std::mutex> g(m_txMutex);
            m_ownLocation = location;
            m_ownNumber = quint8(number);
        }
        m_heartbeatInterval.store(heartbeatInterval(location));
        sendPing();
    }
    m_defaultTo.Flaeche = quint8(flaeche);
    const QuarnAddress own = ownAddress();
    emit ownAddrChanged(own);
    return true;
}

void QuarnNetIo::setStudentMode(bool on) { m_studentMode = on && (m_ownLocation >> 4) == Jury; }

void QuarnNetIo::checkAlive()
{
    rejoin();

    const time_t t = now();
    QList<AppLocation> lost;
    m_stations.removeIf(
        [t](const AppLocation &e) { return t - e.dataHeard > kSilentSeconds && t - e.heard > kSilentSeconds; }, &lost);
    for (const AppLocation &gone : qAsConst(lost))
        emit appLost(gone);

    if (hasExternalInterface(nullptr)) {
        const bool silent = (m_lastExternal && m_lastLoopback - m_lastExternal > kSilentSeconds) ||
                            (m_lastLoopback && t - m_lastLoopback > kSilentSeconds);
        if (silent) {
            m_lastExternal = 0;
            m_lastLoopback = 0;
            postWarning(
                tr("Keine Daten über das externe Netzwerk!<br> Entweder ist ein <b>FIREWALL AKTIV</b> oder die "
                   "<b>Netzwerkverbindung ist unterbrochen</b>! <br><br>Bitte deaktivieren sie den Firewall bzw. "
                   "prüfen das Netzwerk!<br><br>Die Netzwerkverbindung wird jetzt neu initialisiert...<br><b>Sollte "
                   "das Problem bestehen bleiben, starten Sie dieses Program neu!</b>"));
            reconnect();
        }
    }

    if (m_versionCountdown > 0) {
        --m_versionCountdown;
        // Only when stations were added since the last time it was shown.
        if (m_versionCountdown == 0 && !m_versionConflicts.isEmpty() && m_versionLines > m_versionShown) {
            m_versionShown = m_versionLines;
            postWarning(tr("<b>Versions Konflikt!</b><br><br>Folgende Rechner verwenden eine andere, inkompatible "
                           "Softwareversion:<br><br>") +
                        m_versionConflicts);
        }
    }

    bool pending = false;
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) {
        QUdpSocket *s = it.key();
        if (s->state() == QAbstractSocket::BoundState && s->hasPendingDatagrams()) {
            qWarning("checkMoniSocket: %s %p  State=%d bytes pending: %d / %d, forceing readyRead()",
                     qPrintable(s->localAddress().toString()), reinterpret_cast<void *>(s->socketDescriptor()),
                     int(s->state()), int(s->hasPendingDatagrams()), int(s->bytesAvailable()));
            QMetaObject::invokeMethod(this, "recvMoniPort", Qt::QueuedConnection);
            pending = true;
            break;
        }
    }
    if (pending) {
        if (++m_rxFullTicks > 19) {
            qDebug("receive queue permanently full");
            emit sendTextMessage(
                tr("Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Empfangsqueue ist permanent voll!</b>"));
            m_rxFullTicks = 0;
        }
    } else {
        m_rxFullTicks = 0;
    }

    if (!m_queue.isEmpty()) {
        if (++m_txFullTicks > 19) {
            qDebug("send queue permanently full");
            emit sendTextMessage(
                tr("Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Sendequeue ist permanent voll!</b>"));
            m_txFullTicks = 0;
        }
    } else {
        m_txFullTicks = 0;
    }
}

// -------------------------------------------------------- rejoin mode

void QuarnNetIo::enableRejoin(bool on)
{
    m_rejoinEnabled = on;
    if (on)
        m_prompt->information(tr("Netzwerk Bugfix"),
                              tr("Unter <b>Windows 10 und neuer</b> gibt es Probleme mit einigen <b>WLAN Karten</b>. "
                                 "Dabei kommt es nach ca. 4-5 Minuten zur Verbindungsunterbrechung.<p>Verwenden Sie "
                                 "diese Möglichkeit nur, wenn das genannte Problem auftritt. Es kommt sonst zu "
                                 "unnötiger Netzwerkbelastung!<p>Sollte nicht <b>innerhalb der nächsten Minute</b> die "
                                 "Verbindung wieder hergestellt sein, liegt wahrscheinlich ein anderes Problem vor."));
}

void QuarnNetIo::rejoin()
{
    if (!m_rejoinEnabled)
        return;
    const time_t t = now();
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
    const auto sockets = m_sockets;
    for (auto it = sockets.cbegin(); it != sockets.cend(); ++it) {
        {
            std::lock_guard<std::mutex> g(m_txMutex);
            it.key()->close();
            rebuildTargetsLocked();
        }
        newIface(it.value());
    }
}

void QuarnNetIo::slotReconnect(QWidget *parent)
{
    if (m_prompt->question(parent, tr("Netzwerk rücksetzen"),
                           tr("Wollen Sie die Netzwerkverbidung wirklich neu initialisieren?")))
        reconnect();
}

void QuarnNetIo::slotReconnect() { slotReconnect(nullptr); }
