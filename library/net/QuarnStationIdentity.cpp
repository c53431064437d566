#include "QuarnStationIdentity.h"

#include "LumoTools.h"
#include "QuarnNetIo.h"
#include "QuarnNetLog.h"
#include "QuarnReceivePath.h"
#include "QuarnSendQueue.h"

#include <QDebug>
#include <QHostAddress>
#include <QUdpSocket>

#include <cstring>

namespace {
constexpr int kMaxVersionLines = 32;
constexpr int kMaxDuplicateWarnings = 64;
constexpr time_t kSilentSeconds = 25;

// A queue still full at the 20th check in a row is reported; counting then
// starts again, so a queue that stays full is reported every 20 checks.
bool fullTooLong(bool full, int &ticks)
{
    if (!full) {
        ticks = 0;
        return false;
    }
    if (++ticks <= 19)
        return false;
    ticks = 0;
    return true;
}
} // namespace

QuarnStationIdentity::QuarnStationIdentity(QuarnNetIo &io) : m_io(io) {}

bool QuarnStationIdentity::setOwnAddress(int kind, int flaeche, int number)
{
    const quint8 location = quint8(((kind & 15) << 4) | flaeche);
    if (location != m_io.m_ownLocation || quint8(number) != m_io.m_ownNumber) {
        if (kind != Spaeher) {
            for (const AppLocation *e : m_io.m_receive->stations().entries()) {
                if (e->address.location() == location && e->address.number == quint8(number)) {
                    warnDuplicate(e->host);
                    return false;
                }
            }
        }
        m_io.sendShutdown();
        {
            std::lock_guard<std::mutex> g(m_io.m_txMutex);
            m_io.m_ownLocation = location;
            m_io.m_ownNumber = quint8(number);
        }
        m_io.m_heartbeatInterval.store(QuarnNetIo::heartbeatInterval(location));
        m_io.sendPing();
    }
    m_io.m_queue->setDefaultArea(quint8(flaeche));
    const QuarnAddress own = m_io.ownAddress();
    emit m_io.ownAddrChanged(own);
    return true;
}

void QuarnStationIdentity::setStudentMode(bool on) { m_studentMode = on && (m_io.m_ownLocation >> 4) == Jury; }

void QuarnStationIdentity::warnDuplicate(const char *host)
{
    QString name;
    fromCString(name, host, QuarnNet::HostSize);
    m_io.postWarning(QuarnNetIo::tr("<b>duplicated Application</b><br><br>Das gleiche Programm läuft auch auf dem "
                                    "Rechner Namens '<b>%1</b>'!")
                         .arg(name.toHtmlEscaped()));
}

void QuarnStationIdentity::socketSetUp()
{
    m_lastLoopback = 0;
    m_lastExternal = m_io.now();
    m_versionCountdown = 10;
}

void QuarnStationIdentity::noteVersionConflict(const NetPacketHeader *header)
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

void QuarnStationIdentity::handlePong(const NetPacketHeader *pong, const QHostAddress &from)
{
    const PongPayload *p =
        reinterpret_cast<const PongPayload *>(reinterpret_cast<const char *>(pong) + QuarnNet::HeaderSize);
    const uint key = QuarnAddress::fromWire(pong->senderLocation, pong->senderNumber).key();
    const qint64 ms = m_io.nowMs();
    char payloadHost[QuarnNet::HostSize];
    std::memcpy(payloadHost, p->ping.host, sizeof payloadHost);
    netNormalizeHost(payloadHost);

    if (!netSameHost(payloadHost, m_io.m_host)) {
        m_lastExternal = time_t(ms / 1000);
        m_io.m_statistics->alive(key);
    } else if (from.isLoopback()) {
        m_lastLoopback = time_t(ms / 1000);
    } else {
        m_lastExternal = time_t(ms / 1000);
        m_io.m_statistics->alive(key);
        if (netPongPinger(p) == 0)
            m_io.m_statistics->countHeartbeat(uint(qMax<qint64>(0, ms - netPingTimeMs(&p->ping))));
    }

    const int ownKind = m_io.m_ownLocation >> 4;
    if (ownKind != Spaeher && ownKind != Punktblick && pong->senderLocation == m_io.m_ownLocation &&
        pong->senderNumber == m_io.m_ownNumber && !netSameHost(pong->host, m_io.m_host)) {
        qCDebug(lcNetDuplicate, "duplicated Application at host '%s'", netLogText(pong->host).constData());
        QString host;
        fromCString(host, pong->host, QuarnNet::HostSize);
        // Once per address and host: the other program beats every few
        // seconds, and a box each time would bury the user.
        const QString id = QString::number(m_io.m_ownLocation) + QLatin1Char('/') + QString::number(m_io.m_ownNumber) +
                           QLatin1Char('/') + host;
        if (!m_duplicateWarned.contains(id) && m_duplicateWarned.size() < kMaxDuplicateWarnings) {
            m_duplicateWarned.insert(id);
            warnDuplicate(pong->host);
        }
    }
}

void QuarnStationIdentity::checkAlive()
{
    m_io.rejoin();

    const time_t t = m_io.now();
    QList<AppLocation> lost;
    m_io.m_receive->stations().removeIf(
        [t](const AppLocation &e) { return t - e.dataHeard > kSilentSeconds && t - e.heard > kSilentSeconds; }, &lost);
    for (const AppLocation &gone : qAsConst(lost))
        emit m_io.appLost(gone);

    if (m_io.hasExternalInterface(nullptr)) {
        const bool silent = (m_lastExternal && m_lastLoopback - m_lastExternal > kSilentSeconds) ||
                            (m_lastLoopback && t - m_lastLoopback > kSilentSeconds);
        if (silent) {
            m_lastExternal = 0;
            m_lastLoopback = 0;
            m_io.postWarning(QuarnNetIo::tr(
                "Keine Daten über das externe Netzwerk!<br> Entweder ist ein <b>FIREWALL AKTIV</b> oder die "
                "<b>Netzwerkverbindung ist unterbrochen</b>! <br><br>Bitte deaktivieren sie den Firewall bzw. "
                "prüfen das Netzwerk!<br><br>Die Netzwerkverbindung wird jetzt neu initialisiert...<br><b>Sollte "
                "das Problem bestehen bleiben, starten Sie dieses Program neu!</b>"));
            m_io.reconnect();
        }
    }

    if (m_versionCountdown > 0) {
        --m_versionCountdown;
        // Only when stations were added since the last time it was shown.
        if (m_versionCountdown == 0 && !m_versionConflicts.isEmpty() && m_versionLines > m_versionShown) {
            m_versionShown = m_versionLines;
            m_io.postWarning(QuarnNetIo::tr("<b>Versions Konflikt!</b><br><br>Folgende Rechner verwenden eine "
                                            "andere, inkompatible Softwareversion:<br><br>") +
                             m_versionConflicts);
        }
    }

    bool pending = false;
    for (auto it = m_io.m_sockets.cbegin(); it != m_io.m_sockets.cend(); ++it) {
        QUdpSocket *s = it.key();
        if (s->state() == QAbstractSocket::BoundState && s->hasPendingDatagrams()) {
            qWarning("checkMoniSocket: %s %p  State=%d bytes pending: %d / %d, forceing readyRead()",
                     qPrintable(s->localAddress().toString()), reinterpret_cast<void *>(s->socketDescriptor()),
                     int(s->state()), int(s->hasPendingDatagrams()), int(s->bytesAvailable()));
            QMetaObject::invokeMethod(&m_io, "recvMoniPort", Qt::QueuedConnection);
            pending = true;
            break;
        }
    }
    if (fullTooLong(pending, m_rxFullTicks)) {
        qDebug("receive queue permanently full");
        emit m_io.sendTextMessage(QuarnNetIo::tr(
            "Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Empfangsqueue ist permanent voll!</b>"));
    }
    if (fullTooLong(!m_io.m_queue->isEmpty(), m_txFullTicks)) {
        qDebug("send queue permanently full");
        emit m_io.sendTextMessage(QuarnNetIo::tr(
            "Es scheint Probleme mit dem Netzwerk zu geben.<br><b>Die Sendequeue ist permanent voll!</b>"));
    }
}
