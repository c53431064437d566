#include "LumoProcess.h"

#include "LumoProcessConfig.h"
#include "LumoPrompt.h"

#include <QDebug>

LumoProcess::LumoProcess(QWidget *owner) : m_owner(owner)
{
    m_killTimer.setSingleShot(true);
    // Exact, so that the kill never comes before the promised delay.
    m_killTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_process, &QProcess::stateChanged, this, &LumoProcess::processStarted);
    connect(&m_process, &QProcess::errorOccurred, this, &LumoProcess::processError);
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &LumoProcess::processFinished);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &LumoProcess::readFromStdout);
    connect(&m_process, &QProcess::readyReadStandardError, this, &LumoProcess::readFromStderr);
    connect(&m_killTimer, &QTimer::timeout, &m_process, &QProcess::kill);
}

LumoProcess::~LumoProcess()
{
    // Nobody is told about this end: the window that would show itself on
    // finished() is going away itself.
    m_process.disconnect(this);
    m_killTimer.stop();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    delete m_config.data();
}

void LumoProcess::setCommand(const QString &program, const QStringList &arguments)
{
    m_program = program;
    m_arguments = arguments;
}

void LumoProcess::setWorkingDirectory(const QString &dir) { m_process.setWorkingDirectory(dir); }

void LumoProcess::setEnvironment(const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
}

bool LumoProcess::start()
{
    qDebug("LumoProcess::start()");
    if (m_process.state() != QProcess::NotRunning) {
        qDebug("Process is running");
        m_killTimer.stop();
        return true;
    }
    m_outputChunks.clear();
    m_errorChunks.clear();
    m_outputSize = 0;
    m_errorSize = 0;
    m_runPending = true;
    m_process.start(m_program, m_arguments, QIODevice::ReadWrite);
    m_killTimer.stop();
    return m_process.state() != QProcess::NotRunning;
}

void LumoProcess::processStarted() { qDebug("processStarted()"); }

void LumoProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A second request while one is pending must not put the kill off.
    if (!m_killTimer.isActive())
        m_killTimer.start(m_killDelay);
}

void LumoProcess::processError(QProcess::ProcessError error)
{
    // A crash is followed by finished(); read and write errors happen while
    // the program goes on. Only a failed start ends a run without finished().
    if (error == QProcess::FailedToStart)
        processFinished();
}

void LumoProcess::processFinished()
{
    qDebug("processFinished()");
    m_killTimer.stop();
    if (!m_runPending)
        return;
    m_runPending = false;
    emit finished();
}

void LumoProcess::keep(QStringList &chunks, int &size, const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    QString text = QString::fromLatin1(zero >= 0 ? bytes.left(zero) : bytes);
    if (text.size() > MaxOutput)
        text = text.right(MaxOutput);
    chunks << text;
    size += text.size();
    while (size > MaxOutput && !chunks.isEmpty())
        size -= chunks.takeFirst().size();
}

void LumoProcess::readFromStdout() { keep(m_outputChunks, m_outputSize, m_process.readAllStandardOutput()); }

void LumoProcess::readFromStderr() { keep(m_errorChunks, m_errorSize, m_process.readAllStandardError()); }

bool LumoProcess::configure()
{
    if (!m_config)
        m_config = new LumoProcessConfig(this, m_owner);
    return LumoPrompt::exec(m_config) == QDialog::Accepted;
}
