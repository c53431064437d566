// The Skorbild program as a user starts it with "--id=1": it claims the
// address of the information station of area 1, answers a PING, and on
// SIGTERM sends SHUTDOWN and ends with the event loop's status 0.

#include "../net/NetTestProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cstring>

namespace {

const quint8 AreaOneStation = quint8(Punktblick << 4 | 1);

// Packets of a type sent from the given location by another host than the
// probe; with `answering`, only PONGs that echo the PING of that host.
int count(const NetProbe &probe, quint8 type, quint8 location, const char *answering = nullptr)
{
    int n = 0;
    for (const ProbeDatagram &d : probe.received) {
        if (d.header.type != type || d.header.senderLocation != location || std::strcmp(d.header.host, "probe") == 0)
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

class tst_skorbildprocess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A user who chose German before (the first start asks).
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        QSettings().sync();
    }

    void terminatesWithTheLoopsStatus()
    {
        NetProbe listener;
        QVERIFY(listener.isBound());

        QProcess skorbild;
        skorbild.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
        skorbild.setProcessChannelMode(QProcess::MergedChannels);
        skorbild.start(QStringLiteral(QUARN_BIN_DIR "/Skorbild"), {QStringLiteral("--id=1")});
        QVERIFY2(skorbild.waitForStarted(10000), qPrintable(skorbild.errorString()));

        // Start-up has claimed area 1 when the station PINGs with it; the
        // answer to our PING shows that the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing, AreaOneStation) > 0, 20000);
        const QByteArray ping = listener.ping(QuarnAddress(Buero, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT((listener.send(ping), count(listener, NetPong, AreaOneStation, "probe") > 0), 20000);
        QCOMPARE(count(listener, NetShutdown, AreaOneStation), 0);
        QCOMPARE(skorbild.state(), QProcess::Running);

        skorbild.terminate(); // SIGTERM
        QVERIFY(skorbild.waitForFinished(20000));
        const QByteArray output = skorbild.readAll();
        QCOMPARE(skorbild.exitStatus(), QProcess::NormalExit);
        QVERIFY2(skorbild.exitCode() == 0, output.constData());
        QTRY_VERIFY(count(listener, NetShutdown, AreaOneStation) >= 1);

        // The debug log of the run, named after the program, in the
        // temporary directory: the window came up and the loop ended
        // without a signal's status.
        QFile log(QDir(QDir::tempPath()).filePath(QStringLiteral("Skorbild.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        QVERIFY(lines.contains("Punktblick shown"));
        QVERIFY(!lines.contains("terminated by a signal"));
    }
};

QTEST_GUILESS_MAIN(tst_skorbildprocess)
#include "tst_skorbildprocess.moc"
