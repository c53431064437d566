// The Lauscher program as a user starts it: it joins the network as a
// station of kind 0, answers a PING, and on SIGTERM sends SHUTDOWN and ends
// with status 0.

#include "NetPacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>

namespace {

struct Heard {
    NetPacketHeader header;
    QByteArray payload;
};

// A bare listener on the loopback address the stations use, so the test
// sees every packet the program sends without being a station itself.
class Listener
{
public:
    Listener()
    {
        m_socket.bind(QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)), QuarnNet::Port,
                      QAbstractSocket::ShareAddress);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this]() { drain(); });
    }

    bool bound() const { return m_socket.state() == QAbstractSocket::BoundState; }

    void drain()
    {
        while (m_socket.hasPendingDatagrams()) {
            NetPacketBuffer b;
            const qint64 n = m_socket.readDatagram(b.bytes, sizeof b.bytes);
            if (netCheckDatagram(&b, n) != DatagramCheck::Ok)
                continue;
            heard.append({b.header, QByteArray(b.bytes + QuarnNet::HeaderSize, b.header.length)});
        }
    }

    // A PING from a made-up Buero station on host "probe".
    void sendPing()
    {
        NetPacketBuffer b;
        std::memset(&b, 0, sizeof b);
        PingPayload ping;
        netFillPing(&ping, QDateTime::currentMSecsSinceEpoch(), "probe");
        b.header.length = sizeof ping;
        b.header.version = QuarnNet::ProtocolVersion;
        b.header.senderLocation = QuarnAddress(Buero, 0, 0).location();
        b.header.type = NetPing;
        std::strcpy(b.header.host, "probe");
        std::memcpy(b.bytes + QuarnNet::HeaderSize, &ping, sizeof ping);
        netSealHeader(&b.header);
        m_socket.writeDatagram(b.bytes, QuarnNet::HeaderSize + qint64(sizeof ping),
                               QHostAddress(QLatin1String(QuarnNet::LoopbackAddress)),
                               QuarnNet::Port);
    }

    // Packets of a type from a station of kind 0 not on host "probe".
    int count(quint8 type, const char* answering = nullptr) const
    {
        int n = 0;
        for (const Heard& h : heard) {
            if (h.header.type != type || (h.header.senderLocation >> 4) != Spaeher
                || std::strcmp(h.header.host, "probe") == 0)
                continue;
            if (answering) {
                if (h.payload.size() < int(sizeof(PongPayload)))
                    continue;
                const PongPayload* pong = reinterpret_cast<const PongPayload*>(h.payload.constData());
                if (std::strncmp(pong->ping.host, answering, sizeof pong->ping.host) != 0)
                    continue;
            }
            ++n;
        }
        return n;
    }

    QList<Heard> heard;

private:
    QUdpSocket m_socket;
};

} // namespace

class TestLauscherProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A user who chose German before (the first start asks).
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Lauscher"));
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        QSettings().sync();
    }

    void terminatesCleanly()
    {
        Listener listener;
        QVERIFY(listener.bound());

        QProcess lauscher;
        lauscher.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
        lauscher.setProcessChannelMode(QProcess::MergedChannels);
        lauscher.start(QStringLiteral(QUARN_BIN_DIR "/Lauscher"), QStringList());
        QVERIFY2(lauscher.waitForStarted(10000), qPrintable(lauscher.errorString()));

        // Its first PING tells that the transport is up; its answer to ours
        // that the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(listener.count(NetPing) > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT((listener.sendPing(), listener.count(NetPong, "probe") > 0), 20000);
        QCOMPARE(listener.count(NetShutdown), 0);
        QCOMPARE(lauscher.state(), QProcess::Running);

        lauscher.terminate();   // SIGTERM
        QVERIFY(lauscher.waitForFinished(20000));
        const QByteArray output = lauscher.readAll();
        QCOMPARE(lauscher.exitStatus(), QProcess::NormalExit);
        QVERIFY2(lauscher.exitCode() == 0, output.constData());
        QTRY_VERIFY(listener.count(NetShutdown) >= 1);

        // The debug log of the run, named after the program, in the
        // temporary directory.
        QFile log(QDir(QDir::tempPath()).filePath(QStringLiteral("Lauscher.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("SHUZTDOWN send"));
    }
};

QTEST_GUILESS_MAIN(TestLauscherProcess)
#include "tst_lauscherprocess.moc"
