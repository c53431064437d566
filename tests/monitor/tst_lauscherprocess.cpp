// The Lauscher program as a user starts it: it joins the network as a
// station of kind 0, answers a PING, and on SIGTERM sends SHUTDOWN and ends
// with status 0.

#include "../net/NetTestProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cstring>

namespace {

// Packets of a type from a station of kind 0 other than the probe itself;
// with `answering`, only PONGs that echo the PING of that host.
int count(const NetProbe &probe, quint8 type, const char *answering = nullptr)
{
    int n = 0;
    for (const ProbeDatagram &d : probe.received) {
        if (d.header.type != type || (d.header.senderLocation >> 4) != Spaeher ||
            std::strcmp(d.header.host, "probe") == 0)
            continue;
        if (answering) {
            if (d.payload.size() < int(sizeof(PongPayload)))
                continue;
            const PongPayload *pong = reinterpret_cast<const PongPayload *>(d.payload.constData());
            if (std::strncmp(pong->ping.host, answering, sizeof pong->ping.host) != 0)
                continue;
        }
        ++n;
    }
    return n;
}

} // namespace

class TestLauscherProcess : public QObject {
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
        // A bare listener on the stations' loopback address that sees every
        // packet the program sends without being a station itself.
        NetProbe listener;
        QVERIFY(listener.isBound());

        QProcess lauscher;
        lauscher.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
        lauscher.setProcessChannelMode(QProcess::MergedChannels);
        lauscher.start(QStringLiteral(QUARN_BIN_DIR "/Lauscher"), QStringList());
        QVERIFY2(lauscher.waitForStarted(10000), qPrintable(lauscher.errorString()));

        // Its first PING tells that the transport is up; its answer to ours
        // that the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing) > 0, 20000);
        const QByteArray ping = listener.ping(QuarnAddress(Buero, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT((listener.send(ping), count(listener, NetPong, "probe") > 0), 20000);
        QCOMPARE(count(listener, NetShutdown), 0);
        QCOMPARE(lauscher.state(), QProcess::Running);

        lauscher.terminate(); // SIGTERM
        QVERIFY(lauscher.waitForFinished(20000));
        const QByteArray output = lauscher.readAll();
        QCOMPARE(lauscher.exitStatus(), QProcess::NormalExit);
        QVERIFY2(lauscher.exitCode() == 0, output.constData());
        QTRY_VERIFY(count(listener, NetShutdown) >= 1);

        // The debug log of the run, named after the program, in the
        // temporary directory.
        QFile log(QDir(QDir::tempPath()).filePath(QStringLiteral("Lauscher.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("SHUZTDOWN send"));
    }
};

QTEST_GUILESS_MAIN(TestLauscherProcess)
#include "tst_lauscherprocess.moc"
