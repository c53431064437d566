#pragma once

// LumoProcess: runs the pause program, an outside program the user chose (a
// media player or picture viewer), while the riding area pauses. It starts
// the program with its arguments, asks it to end (TERM) and kills it when it
// is still there ten seconds later, and keeps what it wrote for the set-up
// dialog's report.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

class LumoProcessConfig;
class QWidget;

class LumoProcess : public QObject {
    Q_OBJECT

public:
    static constexpr int KillDelayMs = 10000;
    // What is kept of each output channel; older output goes first.
    static constexpr int MaxOutput = 16 * 1024;

    // owner: the display window, parent of the set-up dialog.
    explicit LumoProcess(QWidget *owner);
    // A still running program ends with the runner.
    ~LumoProcess() override;

    // Starts the program; true when it is starting or running. A program that
    // still runs keeps running and a pending kill is cancelled.
    bool start();
    // Runs the set-up dialog (created on first use); true when accepted.
    bool configure();

    // What the set-up dialog fills in.
    void setCommand(const QString &program, const QStringList &arguments);
    void setWorkingDirectory(const QString &dir);
    void setEnvironment(const QProcessEnvironment &environment);

    QString program() const { return m_program; }
    QStringList arguments() const { return m_arguments; }
    QString workingDirectory() const { return m_process.workingDirectory(); }
    QProcessEnvironment environment() const { return m_process.processEnvironment(); }
    QStringList outputChunks() const { return m_outputChunks; }
    QStringList errorChunks() const { return m_errorChunks; }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    LumoProcessConfig *config() const { return m_config; }

    // Tests shorten the wait between the request to end and the kill.
    void setKillDelay(int ms) { m_killDelay = ms; }
    // Milliseconds until the pending kill; -1 when none is pending.
    int killRemainingMs() const { return m_killTimer.isActive() ? m_killTimer.remainingTime() : -1; }

signals:
    // Once per run: the program ended, or it could not be started.
    void finished();

public slots:
    // Asks the program to end; it is killed when still there after the delay.
    void stop();
    void processStarted();
    void processFinished();
    void readFromStdout();
    void readFromStderr();

private:
    void processError(QProcess::ProcessError error);
    static void keep(QStringList &chunks, int &size, const QByteArray &bytes);

    QProcess m_process;
    QString m_program;
    QStringList m_arguments;
    QWidget *m_owner;
    QTimer m_killTimer;
    QPointer<LumoProcessConfig> m_config;
    QStringList m_outputChunks;
    QStringList m_errorChunks;
    int m_outputSize = 0;
    int m_errorSize = 0;
    // Set by start(), cleared by the one finished() of that run.
    bool m_runPending = false;
    int m_killDelay = KillDelayMs;
};
