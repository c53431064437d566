/*
 * Keeps the own address packed in one atomic 16-bit word, with location in the high byte and
 * number in the low byte, next to a normalized 60-byte host name; the two together decide whether
 * a PONG is the station's own or comes from another computer. handlePong sorts each PONG into the
 * external or loopback liveness time and spots a second program on the own address. socketSetUp
 * starts a ten-tick countdown, which versionConflictsDue runs down while noteVersionConflict
 * collects lines.
 */
#include "QuarnStationIdentity.h"

#include "LumoClock.h"
#include "LumoTools.h"
#include "QuarnNetLog.h"
#include "QuarnNetStatistic.h"

#include <QHostAddress>
#include <QHostInfo>

#include <cstring>

namespace {
constexpr int kMaxVersionLines = 32;
constexpr int kMaxDuplicateWarnings = 64;

// The address kept as one atomic word: the station key of the wire bytes.
quint16 packAddress(quint8 location, quint8 number) { return QuarnAddress::fromWire(location, number).key(); }
} // namespace

QuarnStationIdentity::QuarnStationIdentity(const QString &hostName, quint8 location, quint8 number,
                                           const LumoClock &clock, QuarnNetStatistic &statistics)
    : m_clock(clock), m_statistics(statistics), m_address(packAddress(location, number))
{
    // An empty name falls back to the computer's own; it is normalized once here, as the payload
    // host is in handlePong, so both sides of a comparison have the same form.
    toCString(m_host, hostName.isEmpty() ? QHostInfo::localHostName() : hostName, QuarnNet::HostSize);
    netNormalizeHost(m_host);
}

QuarnAddress QuarnStationIdentity::address() const
{
    const quint16 a = m_address.load();
    return QuarnAddress::fromWire(quint8(a >> 8), quint8(a & 0xFF));
}

void QuarnStationIdentity::setAddress(quint8 location, quint8 number)
{
    m_address.store(packAddress(location, number));
}

void QuarnStationIdentity::stampSender(NetPacketHeader *header) const
{
    const quint16 a = m_address.load();
    header->senderLocation = quint8(a >> 8);
    header->senderNumber = quint8(a & 0xFF);
}

QString QuarnStationIdentity::hostName() const
{
    QString s;
    return fromCString(s, m_host, QuarnNet::HostSize);
}

// Only a station whose location has the Jury kind in its upper four bits can turn it on; any other
// keeps it off whatever is asked.
void QuarnStationIdentity::setStudentMode(bool on) { m_studentMode = on && (location() >> 4) == Jury; }

void QuarnStationIdentity::socketSetUp()
{
    m_lastLoopback = 0;
    m_lastExternal = m_clock.now();
    // The versionConflictsDue call that brings this to zero, the tenth from now, is the only one
    // that can return the collected lines.
    m_versionCountdown = 10;
}

void QuarnStationIdentity::noteVersionConflict(const NetPacketHeader *header)
{
    // Only PONGs count, and only before the countdown ends; at most 32 lines are kept, and an
    // identical line from a repeated PONG is added once.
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

bool QuarnStationIdentity::handlePong(const NetPacketHeader *pong, const QHostAddress &from, QString *duplicateHost)
{
    const PongPayload *p =
        reinterpret_cast<const PongPayload *>(reinterpret_cast<const char *>(pong) + QuarnNet::HeaderSize);
    const uint key = QuarnAddress::fromWire(pong->senderLocation, pong->senderNumber).key();
    const qint64 ms = m_clock.nowMs();
    char payloadHost[QuarnNet::HostSize];
    // The name is copied so that the received datagram stays as it was while the copy is
    // normalized for comparing.
    std::memcpy(payloadHost, p->ping.host, sizeof payloadHost);
    netNormalizeHost(payloadHost);

    // Another host's PONG marks the external network as heard, and the own host's PONG over
    // loopback sets only the loopback time; the own host's PONG over an external interface sets
    // the external time and, when netPongPinger gives 0, records a heartbeat round trip clamped at
    // 0 ms.
    if (!netSameHost(payloadHost, m_host)) {
        m_lastExternal = time_t(ms / 1000);
        m_statistics.alive(key);
    } else if (from.isLoopback()) {
        m_lastLoopback = time_t(ms / 1000);
    } else {
        m_lastExternal = time_t(ms / 1000);
        m_statistics.alive(key);
        if (netPongPinger(p) == 0)
            m_statistics.countHeartbeat(uint(qMax<qint64>(0, ms - netPingTimeMs(&p->ping))));
    }

    const quint8 ownLocation = location();
    const quint8 ownNumber = number();
    const int ownKind = ownLocation >> 4;
    // No warning for the Spaeher and Punktblick kinds, for PONGs of another address, or when the
    // header's host is the own one.
    if (ownKind == Spaeher || ownKind == Punktblick || pong->senderLocation != ownLocation ||
        pong->senderNumber != ownNumber || netSameHost(pong->host, m_host))
        return false;
    qCDebug(lcNetDuplicate, "duplicated Application at host '%s'", netLogText(pong->host).constData());
    QString host;
    fromCString(host, pong->host, QuarnNet::HostSize);
    // Once per address and host: the other program beats every few seconds,
    // and a box each time would bury the user.
    const QString id =
        QString::number(ownLocation) + QLatin1Char('/') + QString::number(ownNumber) + QLatin1Char('/') + host;
    if (m_duplicateWarned.contains(id) || m_duplicateWarned.size() >= kMaxDuplicateWarnings)
        return false;
    m_duplicateWarned.insert(id);
    *duplicateHost = host;
    return true;
}

bool QuarnStationIdentity::externalSilent(time_t now)
{
    // Silent when the external network was last heard more than 25 s before the last own loopback
    // PONG (external 100 and loopback 130 give 30), or when loopback itself has been quiet over 25
    // s; both times are then cleared.
    const bool silent = (m_lastExternal && m_lastLoopback - m_lastExternal > SilentSeconds) ||
                        (m_lastLoopback && now - m_lastLoopback > SilentSeconds);
    if (silent) {
        m_lastExternal = 0;
        m_lastLoopback = 0;
    }
    return silent;
}

QString QuarnStationIdentity::versionConflictsDue()
{
    if (m_versionCountdown <= 0)
        return QString();
    --m_versionCountdown;
    // Only when stations were added since the last time it was shown.
    if (m_versionCountdown != 0 || m_versionConflicts.isEmpty() || m_versionLines <= m_versionShown)
        return QString();
    m_versionShown = m_versionLines;
    return m_versionConflicts;
}
