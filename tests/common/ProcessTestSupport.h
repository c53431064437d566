#pragma once

// What the tests share that start a built program as a user does: the
// settings of a user who chose the language before, the start in the sample
// working data, the end by SIGTERM, the debug log of the run and the
// packets the program sends on the network.
//
// The checks of the helpers that return bool are recorded against the
// running test; on false the caller returns at once:
//     if (!ProcessTest::terminate(program))
//         return;

#include "../net/NetTestProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cstring>

namespace ProcessTest {

// The settings of a user who chose German before (the first start asks),
// stored under the program's name. More settings may follow.
inline void chooseGerman(const QString &program)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setApplicationName(program);
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    QSettings().sync();
}

// Starts the built program (by its name) in the sample working data, its
// output channels merged unless the test reads standard error on its own.
// Whether it started within 10 s; the process's error string tells why not.
inline bool start(QProcess &process, const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  QProcess::ProcessChannelMode channels = QProcess::MergedChannels)
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral(QUARN_SAMPLE_DIR));
    process.setProcessChannelMode(channels);
    process.start(QStringLiteral(QUARN_BIN_DIR "/") + program, arguments);
    return process.waitForStarted(10000);
}

// Ends the program as a closing session does, with SIGTERM, and checks that
// it ends by itself within 20 s, normally, with status 0 (its output is
// shown when not).
[[nodiscard]] inline bool terminate(QProcess &process)
{
    process.terminate(); // SIGTERM
    if (!QTest::qVerify(process.waitForFinished(20000), "process.waitForFinished(20000)", "", __FILE__, __LINE__))
        return false;
    const QByteArray output = process.readAll();
    return QTest::qCompare(process.exitStatus(), QProcess::NormalExit, "process.exitStatus()", "QProcess::NormalExit",
                           __FILE__, __LINE__) &&
           QTest::qVerify(process.exitCode() == 0, "process.exitCode() == 0", output.constData(), __FILE__, __LINE__);
}

// Waits up to 20 s for the line on the program's standard error, which is
// kept apart from its other output; what it wrote there is in `seen`.
[[nodiscard]] inline bool waitForStandardError(QProcess &process, const QByteArray &line, QByteArray &seen)
{
    const bool found = QTest::qWaitFor(
        [&]() {
            seen += process.readAllStandardError();
            return seen.contains(line);
        },
        20000);
    return QTest::qVerify(found, "seen.contains(line)", (line + " not in: " + seen).constData(), __FILE__, __LINE__);
}

// The debug log of the run, named after the program, in the temporary
// directory; checks that it can be read.
[[nodiscard]] inline bool debugLog(const QString &program, QByteArray &lines)
{
    QFile log(QDir(QDir::tempPath()).filePath(program + QStringLiteral(".log")));
    if (!QTest::qVerify(log.open(QIODevice::ReadOnly), "log.open(QIODevice::ReadOnly)", qPrintable(log.fileName()),
                        __FILE__, __LINE__))
        return false;
    lines = log.readAll();
    return true;
}

// A refused option is told on standard error, where a user who started the
// program from a terminal reads it, as well as in the debug log: starts the
// program with the arguments, waits for "<program>: <line>" there, ends it
// and finds the line among the log's warnings.
[[nodiscard]] inline bool refusedOptionTold(const QString &program, const QStringList &arguments,
                                            const QByteArray &line)
{
    QProcess process;
    if (!QTest::qVerify(
            start(process, program, arguments, QProcessEnvironment::systemEnvironment(), QProcess::SeparateChannels),
            "start", qPrintable(process.errorString()), __FILE__, __LINE__))
        return false;
    QByteArray err;
    if (!waitForStandardError(process, program.toUtf8() + ": " + line + '\n', err) || !terminate(process))
        return false;
    QByteArray lines;
    if (!debugLog(program, lines))
        return false;
    return QTest::qVerify(lines.contains(" Warning " + line + '\n'), "log", line.constData(), __FILE__, __LINE__);
}

// Packets of a type that a station other than the probe sent from a
// location byte the sender test accepts; with `answering`, only PONGs that
// echo the PING of that host.
template <class SenderTest>
int packets(const NetProbe &probe, quint8 type, SenderTest isSender, const char *answering = nullptr)
{
    int n = 0;
    for (const ProbeDatagram &d : probe.received) {
        if (d.header.type != type || !isSender(d.header.senderLocation) || std::strcmp(d.header.host, "probe") == 0)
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

} // namespace ProcessTest
