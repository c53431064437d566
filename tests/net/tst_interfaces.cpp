// Interface manager, Internet check and the transport's sockets per
// interface. Runs in a network namespace of its own (tests/isolate.sh); the
// tests that need a second interface make a veth pair inside it.

#include "IfManager.h"
#include "ManualClock.h"
#include "NetTestProbe.h"
#include "QuarnNetIo.h"

#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>
#include <atomic>

namespace {
class FakePlatform : public IfPlatform {
public:
    QString route;
    QStringList wireless;
    QString defaultRouteLine() override { return route; }
    int wirelessProbe(const QString &name, QString *protocol) override
    {
        if (!wireless.contains(name))
            return 0;
        if (protocol)
            *protocol = QStringLiteral("IEEE 802.11");
        return 1;
    }
};

bool ip(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ip"), args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Waits (bounded) until the kernel reports the interface up and running
// and, when asked, with an IPv4 address.
bool waitRunning(const QString &name, bool withIPv4)
{
    return QTest::qWaitFor(
        [&]() {
            const QNetworkInterface i = QNetworkInterface::interfaceFromName(name);
            const auto running = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
            return i.isValid() && (i.flags() & running) == running &&
                   (!withIPv4 || ExtendedNetworkInterface::isConnected(i));
        },
        10000);
}

const ExtendedNetworkInterface *byName(const IfManager &m, const QString &name)
{
    for (const ExtendedNetworkInterface *e : m.interfaces())
        if (e->name() == name)
            return e;
    return nullptr;
}

struct Delivery {
    QByteArray payload;
};
} // namespace

class TestInterfaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void defaultRoute_data();
    void defaultRoute();
    void loopbackClassified();
    void rescanReportsChanges();
    void vanishedInterfaceReportedDown();
    void transportRescansByItself_data();
    void transportRescansByItself();
    void socketPerInterfaceAndDoublePath();
    void networkAlerts();
    void silentExternalNetwork();
    void internetCheckKeepsLanServed();
    void internetCheck_data();
    void internetCheck();

private:
    bool makeVeth();
    bool m_veth = false;
};

void TestInterfaces::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("QuarnTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_interfaces"));
}

bool TestInterfaces::makeVeth()
{
    // Only inside the test's own namespace: the harness never runs us
    // on the real network.
    ip({"link", "del", "qv0"});
    if (!ip({"link", "add", "qv0", "type", "veth", "peer", "name", "qv1"}))
        return false;
    if (!(ip({"addr", "add", "10.77.0.1/24", "dev", "qv0"}) && ip({"link", "set", "qv0", "up"}) &&
          ip({"link", "set", "qv1", "up"})))
        return false;
    // "ip link set up" returns before the pair has its carrier: the tests
    // rely on both ends running and qv0 holding its address.
    return waitRunning(QStringLiteral("qv0"), true) && waitRunning(QStringLiteral("qv1"), false);
}

void TestInterfaces::cleanup() { ip({"link", "del", "qv0"}); }

void TestInterfaces::defaultRoute_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("interface");
    QTest::newRow("route over lo") << "default via 10.0.0.1 dev lo proto static"
                                   << "router: 10.0.0.1<br>interface: lo<br>" << true;
    QTest::newRow("unknown device") << "default via 192.168.1.1 dev eth7 proto dhcp metric 100"
                                    << "router: 192.168.1.1<br>interface: unbekannt<br>" << false;
    QTest::newRow("no default entry") << "unreachable default"
                                      << "Es wurde kein 'default' Eintrag gefunden!" << false;
    QTest::newRow("no routing table") << ""
                                      << "Die Verbindungstabelle wurde nicht gefunden!" << false;
    QTest::newRow("markup in the output") << "default via <b>x</b> dev eth7 onlink"
                                          << "router: &lt;b&gt;x&lt;/b&gt;<br>interface: unbekannt<br>" << false;
}

void TestInterfaces::defaultRoute()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(bool, interface);
    FakePlatform platform;
    platform.route = line;
    IfManager m(nullptr, &platform);
    m.rescan();
    QString out = QStringLiteral("start:");
    m.defaultRoute(out);
    QCOMPARE(out, QStringLiteral("start:") + text);
    QCOMPARE(m.defaultInterface() != nullptr, interface);
    if (interface)
        QCOMPARE(m.defaultInterface()->name(), QStringLiteral("lo"));
}

void TestInterfaces::loopbackClassified()
{
    FakePlatform platform;
    platform.wireless << QStringLiteral("lo"); // the loopback rule comes first
    IfManager m(nullptr, &platform);
    QSignalSpy up(&m, &IfManager::ifUp);
    m.rescan();
    const ExtendedNetworkInterface *lo = byName(m, QStringLiteral("lo"));
    QVERIFY(lo);
    QCOMPARE(lo->typeName(), QStringLiteral("Loopback"));
    QVERIFY(lo->isConnected());
    QVERIFY(lo->isSuitable());
    QCOMPARE(lo->ipv4Address(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(up.count(), 1);
    // A second scan without change reports nothing.
    m.rescan();
    QCOMPARE(up.count(), 1);
}

void TestInterfaces::rescanReportsChanges()
{
    FakePlatform platform;
    platform.wireless << QStringLiteral("qv0");
    IfManager m(nullptr, &platform);
    m.rescan();
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");

    QStringList events;
    connect(&m, &IfManager::newIface, this, [&](const ExtendedNetworkInterface *e) { events << "new " + e->name(); });
    connect(&m, &IfManager::ifUp, this, [&](const ExtendedNetworkInterface *e) { events << "up " + e->name(); });
    connect(&m, &IfManager::ifDown, this, [&](const ExtendedNetworkInterface *e) { events << "down " + e->name(); });

    m.rescan();
    QVERIFY2(events.indexOf("new qv0") >= 0 && events.indexOf("new qv0") < events.indexOf("up qv0"),
             qPrintable(events.join(", ")));
    QVERIFY(events.contains("new qv1"));
    QVERIFY(!events.contains("up qv1")); // up but without IPv4: not connected
    const ExtendedNetworkInterface *v0 = byName(m, "qv0");
    const ExtendedNetworkInterface *v1 = byName(m, "qv1");
    QCOMPARE(v0->typeName(), QStringLiteral("WLAN"));
    QCOMPARE(v1->typeName(), QStringLiteral("LAN"));
    QVERIFY(v0->isSuitable());
    QVERIFY(!v1->isSuitable());

    events.clear();
    QVERIFY(ip({"addr", "flush", "dev", "qv0"}));
    QVERIFY(ip({"addr", "add", "10.78.0.1/24", "dev", "qv0"}));
    m.rescan();
    QCOMPARE(events, QStringList{"up qv0"}); // a new IPv4 address sets the socket up again
    QCOMPARE(v0->ipv4Address(), QHostAddress(QStringLiteral("10.78.0.1")));

    events.clear();
    QVERIFY(ip({"link", "set", "qv0", "down"}));
    m.rescan();
    QCOMPARE(events, QStringList{"down qv0"});
}

void TestInterfaces::vanishedInterfaceReportedDown()
{
    FakePlatform platform;
    IfManager m(nullptr, &platform);
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");
    m.rescan();
    const ExtendedNetworkInterface *v0 = byName(m, "qv0");
    QVERIFY(v0 && v0->isConnected());
    QSignalSpy down(&m, &IfManager::ifDown);
    QVERIFY(ip({"link", "del", "qv0"}));
    m.rescan();
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().value<const ExtendedNetworkInterface *>(), v0);
    QVERIFY(!v0->isConnected());
    QCOMPARE(m.interfaces().count(const_cast<ExtendedNetworkInterface *>(v0)), 1); // kept in the list
    m.rescan();
    QCOMPARE(down.count(), 1);
}

void TestInterfaces::socketPerInterfaceAndDoublePath()
{
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");
    FakePlatform platform;
    QuarnNetOptions oa;
    oa.hostName = QStringLiteral("hostA");
    oa.platform = &platform;
    QuarnNetOptions ob = oa;
    ob.hostName = QStringLiteral("hostB");
    QuarnNetIo a(0, 0, 0, oa);
    QuarnNetIo b(0, 0, 0, ob);
    // Loopback and qv0; qv1 has no IPv4 address.
    QCOMPARE(a.activeSocketCount(), 2);

    QVERIFY(a.setOwnAddress(Chief, 1, 0));
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    QTRY_VERIFY(a.hasApp(QuarnAddress(Anzeige, 1, 0)));

    // A listener on the multicast group of qv0 proves the second path.
    QUdpSocket group;
    QVERIFY(group.bind(QHostAddress(QLatin1String(QuarnNet::MulticastGroup)), QuarnNet::Port,
                       QAbstractSocket::ShareAddress));
    QVERIFY(group.joinMulticastGroup(QHostAddress(QLatin1String(QuarnNet::MulticastGroup)),
                                     QNetworkInterface::interfaceFromName("qv0")));
    int groupData = 0;
    connect(&group, &QUdpSocket::readyRead, this, [&]() {
        while (group.hasPendingDatagrams()) {
            NetPacketBuffer buf;
            const qint64 n = group.readDatagram(buf.bytes, sizeof buf.bytes);
            if (netCheckDatagram(&buf, n) == DatagramCheck::Ok && buf.header.type == NetData)
                ++groupData;
        }
    });

    // Every datagram arrives twice (loopback and multicast): delivered once.
    QList<QByteArray> got;
    connect(&b, &QuarnNetIo::dataReceived, this,
            [&](const void *d, int n, const QuarnAddress &) { got << QByteArray(static_cast<const char *>(d), n); });
    QSignalSpy success(&a, &QuarnNetIo::TxSuccess);
    const QuarnAddress to(Anzeige, 1, 0);
    a.sendUserData("twice", 5, &to);
    QTRY_COMPARE(success.count(), 1);
    QTRY_COMPARE(groupData, 1);
    // The second copy must not come: once b has answered a marker over
    // either path, it has handled what came before on that path.
    NetBarrier barrier;
    QVERIFY(barrier.pass(QuarnAddress(Anzeige, 1, 0)));
    QVERIFY(barrier.passMulticast(QuarnAddress(Anzeige, 1, 0), QNetworkInterface::interfaceFromName("qv0")));
    QCOMPARE(got, QList<QByteArray>{"twice"});
    QCOMPARE(groupData, 1);
    QCOMPARE(int(b.statistics()->record(QuarnAddress(Chief, 1, 0).key()).rxTwice), 0);
}

void TestInterfaces::transportRescansByItself_data()
{
    QTest::addColumn<bool>("livenessTimer");
    QTest::newRow("on the liveness tick") << true;
    QTest::newRow("without the liveness timer") << false;
}

void TestInterfaces::transportRescansByItself()
{
    // Nobody calls rescan(): the transport must notice interface changes on
    // its own, whether its liveness tick carries the rescan or not.
    QFETCH(bool, livenessTimer);
    FakePlatform platform;
    QuarnNetOptions o;
    o.hostName = QStringLiteral("hostA");
    o.platform = &platform;
    o.timeDivisor = 50; // rescan every 100 ms
    o.livenessTimer = livenessTimer;
    QuarnNetIo a(0, 0, 0, o);
    QSignalSpy rescans(a.interfaceManager(), &IfManager::rescaned);
    QTRY_VERIFY_WITH_TIMEOUT(rescans.count() >= 3, 10000);
}

void TestInterfaces::networkAlerts()
{
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");
    FakePlatform platform;
    QuarnNetOptions o;
    o.hostName = QStringLiteral("hostA");
    o.platform = &platform;
    QuarnNetIo a(0, 0, 0, o);
    QCOMPARE(a.activeSocketCount(), 2);
    QSignalSpy alert(&a, &QuarnNetIo::networkAlert);

    QVERIFY(ip({"link", "set", "qv0", "down"}));
    a.interfaceManager()->rescan();
    QCOMPARE(alert.count(), 1);
    QCOMPARE(alert.first().at(0).toBool(), true);
    QCOMPARE(a.activeSocketCount(), 1);

    QVERIFY(ip({"link", "set", "qv0", "up"}));
    QTRY_VERIFY_WITH_TIMEOUT((a.interfaceManager()->rescan(), alert.count() == 2), 5000);
    QCOMPARE(alert.at(1).at(0).toBool(), false);
    QCOMPARE(alert.at(1).at(1).toString(), QStringLiteral("Netzwerkverbindung verfügbar"));
    QCOMPARE(a.activeSocketCount(), 2); // the same socket bound again
}

void TestInterfaces::silentExternalNetwork()
{
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");
    ManualClock clock;
    FakePlatform platform;
    QuarnNetOptions o;
    o.hostName = QStringLiteral("hostA");
    o.platform = &platform;
    o.clock = &clock;
    NetProbe probe("hostA"); // plays the own PONG that comes back over loopback
    QuarnNetIo a(0, 0, 0, o);
    QCOMPARE(a.activeSocketCount(), 2);
    QSignalSpy warnings(&a, &QuarnNetIo::Warning);
    // The answers to the start-up PING are in before the clock moves on: the
    // PONGs that came back over qv0 are counted as heard from the station.
    QTRY_VERIFY(a.statistics()->record(0).aliveCount >= 2);
    // The probe's PONG over loopback has been read once the own station
    // entry was heard at the clock's time.
    auto heardNow = [&]() { return heardAt(a, QuarnAddress(0, 0, 0), "hostA") == clock.now(); };

    // 26 s on, the own heartbeat still returns over loopback, but nothing
    // came over qv0 since its socket was set up.
    clock.advanceMs(26000);
    probe.send(probe.pong(QuarnAddress(0, 0, 0), "hostA"));
    QTRY_VERIFY(heardNow());
    a.checkAlive();
    QTRY_COMPARE(warnings.count(), 1);
    QVERIFY(warnings.first().first().toString().startsWith(QStringLiteral("Keine Daten über das externe Netzwerk!")));
    // Once: it needs the network path heard again before it comes back.
    clock.advanceMs(30000);
    probe.send(probe.pong(QuarnAddress(0, 0, 0), "hostA"));
    QTRY_VERIFY(heardNow());
    a.checkAlive();
    QCoreApplication::sendPostedEvents(); // a warning would be on its way
    QCOMPARE(warnings.count(), 1);
}

void TestInterfaces::internetCheckKeepsLanServed()
{
    if (!makeVeth())
        QSKIP("cannot create a veth pair in this namespace");
    // Nobody answers ARP for 10.77.0.2: the connection attempt hangs until
    // the check gives up.
    QSettings().setValue(QLatin1String(IfManager::WebHostKey), QStringLiteral("localhost"));
    QSettings().setValue(QLatin1String(IfManager::DnsServerKey), QStringLiteral("10.77.0.2"));
    FakePlatform platform;
    QuarnNetOptions o;
    o.hostName = QStringLiteral("hostB");
    o.platform = &platform;
    QuarnNetIo b(0, 0, 0, o);
    QVERIFY(b.setOwnAddress(Anzeige, 1, 0));
    NetProbe probe;
    bool checking = false;
    bool deliveredDuringCheck = false;
    connect(&b, &QuarnNetIo::dataReceived, this,
            [&](const void *, int, const QuarnAddress &) { deliveredDuringCheck = checking; });
    // Sent while the check waits for the DNS server.
    QTimer::singleShot(600, this, [&]() {
        probe.send(probe.data(QuarnAddress(Chief, 1, 0), QuarnAddress(Anzeige, 1, 0), 1, "during"));
    });
    IfManager m(nullptr, &platform);
    m.rescan();
    QString text;
    QElapsedTimer t;
    t.start();
    checking = true;
    QVERIFY(!m.checkInternet(text, 1500));
    checking = false;
    QVERIFY2(t.elapsed() >= 1000, "the DNS server did not keep the check waiting");
    QVERIFY(text.contains(QStringLiteral("Internet erreichbar: <font color=\"red\"><b>NEIN</b></font>")));
    QVERIFY(deliveredDuringCheck);
    QTRY_COMPARE(probe.acks(QuarnAddress(Anzeige, 1, 0), 1), 1);
}

void TestInterfaces::internetCheck_data()
{
    QTest::addColumn<bool>("servers");
    QTest::newRow("reachable") << true;
    QTest::newRow("nothing listens") << false;
}

void TestInterfaces::internetCheck()
{
    QFETCH(bool, servers);
    QSettings().setValue(QLatin1String(IfManager::WebHostKey), QStringLiteral("localhost"));
    QSettings().setValue(QLatin1String(IfManager::DnsServerKey), QStringLiteral("127.0.0.1"));
    QTcpServer dns;
    QTcpServer web;
    if (servers) {
        if (!dns.listen(QHostAddress::LocalHost, 53) || !web.listen(QHostAddress::LocalHost, 80))
            QSKIP("cannot listen on ports 53 and 80 here");
    }
    FakePlatform platform;
    platform.route = QStringLiteral("default via 10.0.0.1 dev lo");
    IfManager m(nullptr, &platform);
    m.rescan();
    QString text;
    QElapsedTimer t;
    t.start();
    const bool ok = m.checkInternet(text, 1000);
    QCOMPARE(ok, servers);
    QVERIFY(t.elapsed() < 3500);
    QVERIFY(text.startsWith(QStringLiteral(
        "<html><b>Internet Verbindungsübersicht</b><br><br>Namensauflösung: <font color=\"green\"><b>JA</b></font>")));
    const QString yes = QStringLiteral("<font color=\"green\"><b>JA</b></font>");
    const QString no = QStringLiteral("<font color=\"red\"><b>NEIN</b></font>");
    QVERIFY(text.contains(QStringLiteral("Internet erreichbar: ") + (servers ? yes : no)));
    QVERIFY(text.contains(QStringLiteral("voll funktionsfähig: ") + (servers ? yes : no)));
    QVERIFY(text.contains(QStringLiteral("Verbindungsdetails:<br>router: 10.0.0.1<br>interface: lo<br>")));
    // Names resolve but nothing answers: the firewall hint.
    QCOMPARE(
        text.endsWith(QStringLiteral("Es scheint, der Internetzugang ist durch <b>firewall und proxy</b> geschützt.")),
        !servers);
}

QTEST_MAIN(TestInterfaces)
#include "tst_interfaces.moc"
