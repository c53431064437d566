// The Tafelwerk program as a user starts it: it claims the area of "--id=",
// and on SIGTERM it tells the LAN twice that it goes (once when the event
// loop ends, once when the window goes) and switches the relay lamps off
// before it ends with status 0. The relay cards are switched on as a user
// does it, through the popup menu, in a real window under Xvfb.

#include "CardEmulator.h"
#include "ProcessTestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

using CardTest::CardEmulator;
using CardTest::frame;
using CardTest::PtyPair;

namespace {

const QuarnAddress kDisplay(Anzeige, 1, 0);

int count(const NetProbe &probe, quint8 type) { return probe.from(type, kDisplay).size(); }

// Runs a helper program to its end; its standard output. Events go on
// meanwhile: the card emulator answers while the helper waits.
QByteArray run(const QString &program, const QStringList &args, const QProcessEnvironment &env, int timeoutMs = 20000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!QTest::qWaitFor([&]() { return p.state() == QProcess::NotRunning; }, timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

} // namespace

class TestTafelwerkProcess : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    static bool startTafelwerk(QProcess &tafelwerk, const QProcessEnvironment &env)
    {
        return ProcessTest::start(tafelwerk, QStringLiteral("Tafelwerk"), {QStringLiteral("--id=1")}, env);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // A user who chose German and saw the news before.
        ProcessTest::chooseGerman(QStringLiteral("Tafelwerk"));
        QSettings s;
        s.setValue(QStringLiteral("CountDown"), false);
        s.sync();
    }

    void terminatesCleanly()
    {
        NetProbe listener;
        QVERIFY(listener.isBound());
        QProcess tafelwerk;
        QVERIFY2(startTafelwerk(tafelwerk, QProcessEnvironment::systemEnvironment()),
                 qPrintable(tafelwerk.errorString()));

        // Its PING as the display of area 1: start-up has claimed the area.
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing) > 0, 20000);
        QCOMPARE(count(listener, NetShutdown), 0);
        if (!ProcessTest::terminate(tafelwerk))
            return;
        QTRY_COMPARE_WITH_TIMEOUT(count(listener, NetShutdown), 2, 10000);

        QByteArray lines;
        if (!ProcessTest::debugLog(QStringLiteral("Tafelwerk"), lines))
            return;
        QVERIFY(lines.contains("window shown"));
        QVERIFY(lines.contains("using RelaisCard with QSerialPort()"));
    }

    // A refused option is told on standard error, where a user who started
    // the program from a terminal reads it, as well as in the debug log, as
    // it was typed: a placeholder in it steers nothing.
    void refusedOptionOnStandardError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("delay") << QStringList{QStringLiteral("--id=1"), QStringLiteral("--onlineDelay=121")}
                               << QByteArray("ignoring --onlineDelay=121 - the display delay is 0 to 120 seconds");
        QTest::newRow("delay with a placeholder")
            << QStringList{QStringLiteral("--id=1"), QStringLiteral("--onlineDelay=%1")}
            << QByteArray("ignoring --onlineDelay=%1 - the display delay is 0 to 120 seconds");
        QTest::newRow("id with a placeholder")
            << QStringList{QStringLiteral("--id=%1")} << QByteArray("ignoring --id=%1 - the riding area is 1 to 15");
    }
    void refusedOptionOnStandardError()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, line);
        QVERIFY(ProcessTest::refusedOptionTold(QStringLiteral("Tafelwerk"), arguments, line));
    }

    void relaysOffOnSigterm()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("needs Xvfb and xdotool (./run --test installs them)");

        PtyPair pair(m_tmp.path(), QStringLiteral("cards"));
        QVERIFY(pair.ready());
        CardEmulator emulator(frame(254, 0, 2) + frame(1, 1, 0));
        QVERIFY(emulator.open(pair.cardSide));
        QSettings().setValue(QStringLiteral("RelaisPorts"), QStringList{pair.portName});
        QSettings().sync();

        // A display server of its own; it names its display when ready.
        QProcess server;
        QProcess tafelwerk;
        // A failed check leaves nothing running.
        struct Reaper {
            QList<QProcess *> processes;
            ~Reaper()
            {
                for (QProcess *p : processes) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
        } reaper{{&tafelwerk, &server}};
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(server.waitForStarted(10000));
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += server.readAllStandardOutput()).contains('\n'), 20000);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

        NetProbe listener;
        QVERIFY2(startTafelwerk(tafelwerk, env), qPrintable(tafelwerk.errorString()));
        const QByteArray window =
            run(xdotool,
                {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("Tafelwerk - Qt")},
                env)
                .split('\n')
                .first();
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(count(listener, NetPing) > 0, 20000);

        // The popup menu at the mouse; "Relaiskarte" is the fifth entry from
        // the end (Up from no selection starts at the last).
        const QStringList visible{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("Tafelwerk")};
        const int windows = run(xdotool, visible, env).trimmed().split('\n').size();
        run(xdotool,
            {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
             QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("click"), QStringLiteral("3")},
            env);
        QTRY_VERIFY_WITH_TIMEOUT(run(xdotool, visible, env).trimmed().split('\n').size() > windows, 20000);
        run(xdotool,
            {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Up"),
             QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"),
             QStringLiteral("Return")},
            env);

        // Detected: the box that tells so is answered, and the lamp test
        // switches everything on.
        const QStringList box{QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral("Fenko - Qt")};
        const QByteArray boxWindow = run(xdotool, box, env).split('\n').first();
        QVERIFY(!boxWindow.isEmpty());
        // The box has the focus.
        const QStringList enter{QStringLiteral("key"), QStringLiteral("Return")};
        QTRY_VERIFY_WITH_TIMEOUT((run(xdotool, enter, env), emulator.has(frame(3, 0, 0xFF))), 20000);
        const int offBefore = emulator.count(frame(3, 0, 0));
        if (!ProcessTest::terminate(tafelwerk))
            return;
        QTRY_VERIFY_WITH_TIMEOUT(emulator.count(frame(3, 0, 0)) > offBefore, 10000);
        QCOMPARE(emulator.frames.last(), frame(3, 0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(count(listener, NetShutdown), 2, 10000);

        server.terminate();
        QVERIFY(server.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestTafelwerkProcess)
#include "tst_tafelwerkprocess.moc"
