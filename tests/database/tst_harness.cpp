#include <QtTest>
#include <QNetworkInterface>
#include <QStandardPaths>
#include "LumoVersion.h"

// Guards the promise every other test relies on: nothing here can reach the
// user's files or a real network.
class tst_harness : public QObject {
    Q_OBJECT
private slots:
    void isolatedEnvironment()
    {
        const QString home = qEnvironmentVariable("HOME");
        QVERIFY(home.contains("quarn-test."));
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(home.left(home.lastIndexOf('/'))));
        QVERIFY(QDir::tempPath().contains("quarn-test."));
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QCOMPARE(QString(Quarn::versionText), QStringLiteral("1.0.0"));
    }
    void onlyLoopback()
    {
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
            QVERIFY2(i.flags().testFlag(QNetworkInterface::IsLoopBack), qPrintable(i.name()));
    }
};

QTEST_GUILESS_MAIN(tst_harness)
#include "tst_harness.moc"
