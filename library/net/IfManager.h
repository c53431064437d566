#pragma once

#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <QString>
#include <QTimer>

// What the interface code asks the operating system beyond Qt. Tests give
// fixed answers through a subclass.
class IfPlatform {
public:
    virtual ~IfPlatform();
    // First line of "ip route show to 0.0.0.0/0" (without the line end);
    // empty when there is none or the command cannot run.
    virtual QString defaultRouteLine();
    // Wireless extensions of an interface: 1 wireless (protocol name in
    // *protocol), 0 not wireless, -1 when the test itself failed.
    virtual int wirelessProbe(const QString &name, QString *protocol);
    // The computer's interfaces (QNetworkInterface::allInterfaces()).
    virtual QList<QNetworkInterface> allInterfaces();

    // The process-wide platform of the real system.
    static IfPlatform *system();
};

class ExtendedNetworkInterface : public QNetworkInterface {
public:
    explicit ExtendedNetworkInterface(const QNetworkInterface &iface, IfPlatform *platform = nullptr);

    void assign(const QNetworkInterface &other);
    bool sameIndex(const QNetworkInterface &other) const;

    int type() const;
    QString typeName() const;
    static QString typeName(int type);

    bool hasIPv4() const;
    bool isConnected() const;
    bool isSuitable() const;
    bool isLoopback() const;
    QHostAddress ipv4Address() const;

    // The interface vanished from the system; it counts as not connected
    // until it shows up again.
    bool isGone() const { return m_gone; }
    void setGone(bool g) { m_gone = g; }

    static bool isConnected(const QNetworkInterface &iface);

    int medium = 0; // 1 wired, 2 wireless
    bool tunnel = false;
    mutable int cachedType = 0;

private:
    void probeWireless();

    IfPlatform *m_platform;
    bool m_gone = false;
};

class IfManager : public QObject {
    Q_OBJECT
public:
    // `rescanMs` is the period of the manager's own rescan timer; 0 leaves
    // it without one, for an owner that calls rescan() at that pace itself.
    explicit IfManager(QObject *parent = nullptr, IfPlatform *platform = nullptr, int rescanMs = 5000);
    ~IfManager() override;

    const QList<ExtendedNetworkInterface *> &interfaces() const { return m_interfaces; }
    const ExtendedNetworkInterface *defaultInterface() const { return m_defaultInterface; }

    // HTML report of the Internet connection; true when the web host
    // answered on port 80. LAN traffic keeps flowing while it waits.
    bool checkInternet(QString &text, int timeoutMs);
    void defaultRoute(QString &text);

    // Settings of the Internet check (QSettings keys and their defaults).
    static constexpr const char *WebHostKey = "InternetCheckHost";
    static constexpr const char *DnsServerKey = "InternetCheckDnsServer";
    static QString webHost();
    static QString dnsServer();

signals:
    void ifUp(const ExtendedNetworkInterface *);
    void ifDown(const ExtendedNetworkInterface *);
    void newIface(const ExtendedNetworkInterface *);
    void rescaned();

public slots:
    void rescan();
    void lookedUp(QHostInfo info);

private:
    bool waitConnected(class QTcpSocket &socket, int timeoutMs);

    IfPlatform *m_platform;
    QTimer m_timer;
    QList<ExtendedNetworkInterface *> m_interfaces;
    QHostInfo m_hostInfo;
    const ExtendedNetworkInterface *m_defaultInterface = nullptr;
};

Q_DECLARE_METATYPE(const ExtendedNetworkInterface *)
