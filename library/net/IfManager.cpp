/*
 * Tracks the computer's network interfaces and reports whether the Internet can be reached.
 * IfPlatform wraps the system queries: the interface list, the default route read from the ip
 * command, and the wireless ioctl. A process-wide instance is used unless a caller passes another.
 * ExtendedNetworkInterface adds to a QNetworkInterface snapshot a medium taken from the wireless
 * probe, a cached type and a "gone" mark. IfManager owns these objects; rescan, run by its timer
 * or by the owner, matches the fresh list by index, emits newIface for new interfaces and ifUp or
 * ifDown for changes, then rescaned. checkInternet runs a name lookup and two TCP probes while
 * events keep flowing, and writes an HTML report that includes the default route.
 */
#include "IfManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/wireless.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// ---------------------------------------------------------------- platform

IfPlatform::~IfPlatform() = default;

QString IfPlatform::defaultRouteLine()
{
    // Started with an argument list: no shell ever sees the command.
    QProcess ip;
    // At most 3 s to start and 3 s to finish; a command that hangs is killed and given another
    // second, and whatever output it produced is still read.
    ip.start(QStringLiteral("ip"),
             {QStringLiteral("route"), QStringLiteral("show"), QStringLiteral("to"), QStringLiteral("0.0.0.0/0")},
             QIODevice::ReadOnly);
    if (!ip.waitForStarted(3000))
        return QString();
    if (!ip.waitForFinished(3000)) {
        ip.kill();
        ip.waitForFinished(1000);
    }
    // readLine with a limit of 1025 reads at most 1024 bytes, ending at the first line break, so
    // only the first route counts.
    const QByteArray line = ip.readLine(1025);
    return QString::fromLocal8Bit(line).trimmed();
}

int IfPlatform::wirelessProbe(const QString &name, QString *protocol)
{
    // The socket serves only as a handle for the ioctl; failing to create it is the -1 case.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        std::perror("socket");
        return -1;
    }
    struct iwreq req;
    std::memset(&req, 0, sizeof req);
    // At most IFNAMSIZ-1 bytes are copied into the zeroed request, so the name always ends in a
    // NUL.
    const QByteArray n = name.toLatin1().left(IFNAMSIZ - 1);
    std::memcpy(req.ifr_name, n.constData(), size_t(n.size()));
    int result = 0;
    // Any ioctl failure counts as "not wireless" (0), whatever errno says.
    if (::ioctl(fd, SIOCGIWNAME, &req) == 0) {
        // Terminates the protocol name in case the kernel filled the whole field.
        req.u.name[IFNAMSIZ - 1] = 0;
        if (protocol)
            *protocol = QString::fromLatin1(req.u.name);
        result = 1;
    }
    ::close(fd);
    return result;
}

QList<QNetworkInterface> IfPlatform::allInterfaces() { return QNetworkInterface::allInterfaces(); }

IfPlatform *IfPlatform::system()
{
    // A function-local static, built on the first call and shared by every caller for the rest of
    // the process.
    static IfPlatform platform;
    return &platform;
}

// ------------------------------------------------- ExtendedNetworkInterface

ExtendedNetworkInterface::ExtendedNetworkInterface(const QNetworkInterface &iface, IfPlatform *p)
    : QNetworkInterface(iface), m_platform(p ? p : IfPlatform::system())
{
    // Probed at once, so type() already sees the right medium on first use.
    probeWireless();
}

void ExtendedNetworkInterface::probeWireless()
{
    // Starts as wired; a result of 0 or -1 from the probe keeps it wired. The cached type is
    // cleared so type() classifies again.
    medium = 1;
    cachedType = 0;
    QString protocol;
    const int r = m_platform->wirelessProbe(name(), &protocol);
    if (r == 1) {
        qDebug() << name() << " wireless: " << protocol;
        medium = 2;
    } else if (r == 0) {
        qDebug() << name() << " no wireless extensions...";
    }
}

void ExtendedNetworkInterface::assign(const QNetworkInterface &other)
{
    // The index is compared before operator= overwrites it.
    const bool otherIndex = index() != other.index();
    QNetworkInterface::operator=(other);
    // rescan only assigns snapshots with the same index, so this branch runs only for other
    // callers. probeWireless clears the cached type and it is put back, so type() keeps its
    // earlier result.
    if (otherIndex) {
        const int keep = cachedType;
        probeWireless();
        cachedType = keep;
    }
}

bool ExtendedNetworkInterface::sameIndex(const QNetworkInterface &other) const { return index() == other.index(); }

// Computed once and cached. Tunnel, point-to-point and loopback take precedence over the medium,
// so a loopback interface gives 1 even with medium 2. A result of 0 is stored but reads as unset,
// so it is worked out again on the next call.
int ExtendedNetworkInterface::type() const
{
    if (cachedType)
        return cachedType;
    int t;
    if (tunnel)
        t = 6;
    else if (flags() & QNetworkInterface::IsPointToPoint)
        t = 5;
    else if (flags() & QNetworkInterface::IsLoopBack)
        t = 1;
    else if (medium == 1)
        t = 2;
    else if (medium == 2)
        t = 3;
    else if (medium == 0)
        t = 0;
    else
        t = 4;
    cachedType = t;
    return t;
}

QString ExtendedNetworkInterface::typeName(int type)
{
    // Codes as type() produces them; 0 and every unknown code give "UNKNOWN".
    switch (type) {
    case 1: return QStringLiteral("Loopback");
    case 2: return QStringLiteral("LAN");
    case 3: return QStringLiteral("WLAN");
    case 4: return QStringLiteral("Mobile");
    case 5: return QStringLiteral("point-to-point");
    case 6: return QStringLiteral("Tunnel");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString ExtendedNetworkInterface::typeName() const { return typeName(type()); }

bool ExtendedNetworkInterface::hasIPv4() const { return !ipv4Address().isNull(); }

// The first IPv4 entry in the interface's list; a null address when there is none, which hasIPv4
// relies on.
QHostAddress ExtendedNetworkInterface::ipv4Address() const
{
    const auto entries = addressEntries();
    for (const QNetworkAddressEntry &e : entries)
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return e.ip();
    return QHostAddress();
}

// Static, so rescan can judge a fresh snapshot before assigning it. Up, running and at least one
// IPv4 address are all required.
bool ExtendedNetworkInterface::isConnected(const QNetworkInterface &iface)
{
    const auto f = iface.flags();
    if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning))
        return false;
    const auto entries = iface.addressEntries();
    for (const QNetworkAddressEntry &e : entries)
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return true;
    return false;
}

// A gone interface reads as not connected even though its last snapshot still shows it up.
bool ExtendedNetworkInterface::isConnected() const { return !m_gone && isConnected(*this); }

bool ExtendedNetworkInterface::isLoopback() const { return flags() & QNetworkInterface::IsLoopBack; }

// Loopback passes without a multicast check; mobile, point-to-point and tunnel interfaces are
// rejected; LAN, WLAN and unknown types need CanMulticast.
bool ExtendedNetworkInterface::isSuitable() const
{
    if (!isConnected())
        return false;
    const int t = type();
    if (t == 1)
        return true;
    if (t == 4 || t == 5 || t == 6)
        return false;
    return flags() & QNetworkInterface::CanMulticast;
}

// ---------------------------------------------------------------- IfManager

IfManager::IfManager(QObject *parent, IfPlatform *platform, int rescanMs)
    : QObject(parent), m_platform(platform ? platform : IfPlatform::system())
{
    // The registered pointer type lets the signals below also pass through queued connections.
    qRegisterMetaType<const ExtendedNetworkInterface *>("const ExtendedNetworkInterface*");
    connect(&m_timer, &QTimer::timeout, this, &IfManager::rescan);
    // The timer's first scan comes after one period; until then, or until the owner calls rescan,
    // the interface list is empty.
    if (rescanMs > 0)
        m_timer.start(rescanMs);
}

// The manager owns every entry it created in rescan.
IfManager::~IfManager() { qDeleteAll(m_interfaces); }

void IfManager::rescan()
{
    const QList<QNetworkInterface> all = m_platform->allInterfaces();
    QList<ExtendedNetworkInterface *> changed;
    QList<ExtendedNetworkInterface *> seen;
    for (const QNetworkInterface &ni : all) {
        ExtendedNetworkInterface *entry = nullptr;
        // Entries are matched to the fresh list by interface index, not by name.
        for (ExtendedNetworkInterface *e : qAsConst(m_interfaces))
            if (e->sameIndex(ni)) {
                entry = e;
                break;
            }
        if (entry) {
            seen.append(entry);
            const bool wasGone = entry->isGone();
            entry->setGone(false);
            const bool nowConnected = ExtendedNetworkInterface::isConnected(ni);
            // A change is either a different connection state of a present entry, or a gone entry
            // coming back connected. A gone entry that returns unconnected is only updated, since
            // it already reads as down.
            if ((!wasGone && entry->isConnected() != nowConnected) || (wasGone && nowConnected)) {
                entry->assign(ni);
                changed.append(entry);
            } else if (entry->hasIPv4()) {
                const QHostAddress before = entry->ipv4Address();
                entry->assign(ni);
                if (before != entry->ipv4Address()) {
                    qDebug("IfManager:: rescan:  IPv4 changed during rescan!!");
                    changed.append(entry);
                }
            } else {
                entry->assign(ni);
            }
        } else {
            // Each new interface gets newIface at once; ifUp, if it is connected, follows only
            // after the whole list has been processed.
            entry = new ExtendedNetworkInterface(ni, m_platform);
            m_interfaces.append(entry);
            seen.append(entry);
            if (entry->isConnected())
                changed.append(entry);
            qDebug() << "append new interface " << entry->name() << entry->index();
            emit newIface(entry);
        }
    }
    // An interface that left the system is down for the transport, which
    // must stop sending on it.
    for (ExtendedNetworkInterface *e : qAsConst(m_interfaces)) {
        // Only entries missing from the fresh list and not yet gone are handled, so a vanished
        // interface is reported once.
        if (seen.contains(e) || e->isGone())
            continue;
        const bool wasConnected = e->isConnected();
        e->setGone(true);
        // Only a vanished interface that was connected gets ifDown; after setGone it reads as not
        // connected.
        if (wasConnected) {
            qDebug() << "interface vanished " << e->name();
            changed.append(e);
        }
    }
    // Up and down are signalled after the whole list is updated, so handlers see the complete
    // current state.
    for (ExtendedNetworkInterface *e : qAsConst(changed)) {
        const bool up = e->isConnected();
        qDebug() << "interface state changed " << e->name() << (up ? "true" : "false");
        if (up)
            emit ifUp(e);
        else
            emit ifDown(e);
    }
    // Emitted after every scan, even one that found no changes.
    emit rescaned();
}

// checkInternet polls the lookup id stored here to see that its own lookup has finished.
void IfManager::lookedUp(QHostInfo info) { m_hostInfo = info; }

QString IfManager::webHost()
{
    // Read on each call, so a changed setting applies to the next check; the literal is used while
    // the key is unset.
    return QSettings().value(QLatin1String(WebHostKey), QStringLiteral("example.com")).toString();
}

QString IfManager::dnsServer()
{
    return QSettings().value(QLatin1String(DnsServerKey), QStringLiteral("9.9.9.9")).toString();
}

bool IfManager::waitConnected(QTcpSocket &socket, int timeoutMs)
{
    // A nested loop instead of waitForConnected(): the LAN keeps being
    // served (senders give up after about two seconds without an ACK).
    if (socket.state() == QAbstractSocket::ConnectedState)
        return true;
    // The timer bounds the wait; the first of timeout, connected or error ends the loop.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A connection attempt that has already failed is back in UnconnectedState and returns false
    // without waiting. User input is held back while waiting, but network and timer events are
    // still processed.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return socket.state() == QAbstractSocket::ConnectedState;
}

bool IfManager::checkInternet(QString &text, int timeoutMs)
{
    const QString yes = QStringLiteral("<font color=\"green\"><b>") + tr("JA") + QStringLiteral("</b></font>");
    const QString no = QStringLiteral("<font color=\"red\"><b>") + tr("NEIN") + QStringLiteral("</b></font>");
    const QString host = webHost();
    int flags = 0;

    text = QStringLiteral("<html><b>") + tr("Internet Verbindungsübersicht") + QStringLiteral("</b><br><br>");

    // An id of -1 marks "no answer yet"; only lookedUp replaces it with the result for id.
    m_hostInfo = QHostInfo(-1);
    const int id = QHostInfo::lookupHost(host, this, &IfManager::lookedUp);
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of a hundredth of the timeout, at least 1 ms; a 3000 ms
    // timeout gives 30 ms slices.
    const int round = qMax(1, timeoutMs / 100);
    while (clock.elapsed() < timeoutMs && m_hostInfo.lookupId() != id)
        QCoreApplication::processEvents(QEventLoop::AllEvents, round);
    // Aborted on timeout, so lookedUp is not called later with a stale answer.
    if (m_hostInfo.lookupId() != id)
        QHostInfo::abortHostLookup(id);

    text += tr("Namensauflösung: ");
    if (m_hostInfo.lookupId() != -1 && m_hostInfo.error() == QHostInfo::NoError) {
        text += yes;
        flags |= 1;
    } else {
        text += no;
    }

    text += QStringLiteral("<br>") + tr("Internet erreichbar: ");
    {
        QTcpSocket dns;
        // A TCP connection to port 53 of the configured DNS server tests reachability by address,
        // without name resolution; success sets bit 2.
        dns.connectToHost(QHostAddress(dnsServer()), 53);
        if (waitConnected(dns, timeoutMs)) {
            text += yes;
            dns.disconnectFromHost();
            flags |= 2;
        } else {
            text += no;
        }
        dns.close();
    }

    text += QStringLiteral("<br>") + tr("voll funktionsfähig: ");
    {
        QTcpSocket web;
        web.connectToHost(host, 80);
        // The connection attempt to the web host starts in any case but is only waited on when the
        // DNS server answered; success sets bit 4.
        if ((flags & 2) && waitConnected(web, timeoutMs)) {
            text += yes;
            web.disconnectFromHost();
            flags |= 4;
        } else {
            text += no;
        }
        web.close();
    }

    text += QStringLiteral("<br><br>") + tr("Verbindungsdetails:") + QStringLiteral("<br>");
    defaultRoute(text);

    // Bit 1 means name resolution works, bit 2 means the DNS server was reached, bit 4 means the
    // web host was reached. Only name resolution (1) suggests a firewall or proxy, and only the
    // address reachable (2) suggests a wrong name server; every other combination gets no hint.
    if (flags == 1)
        text += QStringLiteral("<br><br>") +
                tr("Es scheint, der Internetzugang ist durch <b>firewall und proxy</b> geschützt.");
    else if (flags == 2)
        text += QStringLiteral("<br><br>") +
                tr("Es scheint, der <b>Nameserver (DNS)</b> ist nicht oder falsch konfiguriert.");
    // True exactly when the web host accepted the connection on port 80.
    return flags & 4;
}

// Every path sets m_defaultInterface again, so a stale value from an earlier check never remains.
void IfManager::defaultRoute(QString &text)
{
    const QString line = m_platform->defaultRouteLine();
    if (line.isEmpty()) {
        m_defaultInterface = nullptr;
        text += tr("Die Verbindungstabelle wurde nicht gefunden!");
        return;
    }
    // For a line of the form "default via ROUTER dev NAME ...", the third word is the router and
    // the fifth is the interface name; fewer than five words means there is no usable entry.
    const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.size() > 4) {
        // Escaped because the report is HTML and the words come from command output.
        text += QStringLiteral("router: ") + parts.at(2).toHtmlEscaped() + QStringLiteral("<br>");
        m_defaultInterface = nullptr;
        // The name is looked up only among the interfaces already managed, so before the first
        // rescan it is reported as unknown.
        for (const ExtendedNetworkInterface *e : qAsConst(m_interfaces))
            if (e->name() == parts.at(4)) {
                m_defaultInterface = e;
                break;
            }
        text += QStringLiteral("interface: ") +
                (m_defaultInterface ? m_defaultInterface->humanReadableName().toHtmlEscaped() : tr("unbekannt")) +
                QStringLiteral("<br>");
    } else {
        m_defaultInterface = nullptr;
        text += tr("Es wurde kein 'default' Eintrag gefunden!");
    }
}
