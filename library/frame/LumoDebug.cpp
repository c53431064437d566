#include "LumoDebug.h"
#include "LumoClock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTime>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debug lines are collected here and written out at most once a second;
// a burst larger than this goes out at once so memory stays bounded.
constexpr int maxBuffered = 16 * 1024;
constexpr qint64 flushInterval = 1000;

// Heap-allocated and never deleted: messages can still arrive while static
// objects are being destroyed at exit.
struct LogState {
    QMutex mutex;
    int fd = -1;
    bool installed = false;
    bool exiting = false;
    QByteArray buffer;
    qint64 lastFlush = 0;
    QString fileName;
    const LumoClock *clock = LumoClock::system();
};

LogState &state()
{
    static LogState *s = new LogState;
    return *s;
}

void writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // write errors are not reported: there is nowhere to report them
        }
        data += n;
        size -= n;
    }
}

// Caller holds the mutex.
void flushLocked(LogState &s)
{
    if (s.fd >= 0 && !s.buffer.isEmpty())
        writeAll(s.fd, s.buffer.constData(), s.buffer.size());
    s.buffer.clear();
}

void flushAtExit()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    flushLocked(s);
    // Whatever is logged from here on (destructors of static objects) is
    // written at once, there is no later chance to flush it.
    s.exiting = true;
}

// The log lives at a fixed name in a directory every user can write to, so
// the name may already be taken by someone else's file or a planted link.
// Only a regular file of our own, reached without following a link, is used.
int openOwnFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        // A hard link would make the truncation below hit another file.
        ::close(fd);
        return -1;
    }
    if ((st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

namespace LumoDebug {

QString logFileName()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.fileName;
}

void setClock(const LumoClock *clock)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.clock = LumoClock::orSystem(clock);
}

} // namespace LumoDebug

void installDebugLog()
{
    const QString wanted =
        QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".log");
    QString name = wanted;
    const QByteArray wantedBytes = QFile::encodeName(wanted);
    struct stat st;
    if (::lstat(wantedBytes.constData(), &st) == 0 && st.st_uid != ::geteuid())
        name = wanted + QLatin1Char('.') + QString::number(::geteuid());

    std::printf("open debugfile: %s\n", name.toLatin1().constData());
    std::fflush(stdout);

    const int fd = openOwnFile(QFile::encodeName(name));

    LogState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.fd >= 0) {
            flushLocked(s);
            ::close(s.fd);
        }
        s.buffer.clear();
        s.fd = fd;
        s.fileName = fd >= 0 ? name : QString();
        s.lastFlush = s.clock->monotonicMs();
        if (!s.installed) {
            s.installed = true;
            std::atexit(flushAtExit);
        }
    }
    if (fd < 0)
        std::fprintf(stderr, "debug log %s cannot be opened, logging to standard error\n", name.toLatin1().constData());
    qInstallMessageHandler(debugLogHandler);
}

void debugLogHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    const char *word;
    switch (type) {
    case QtDebugMsg: word = "Debug"; break;
    case QtWarningMsg: word = "Warning"; break;
    case QtCriticalMsg: word = "Critical"; break;
    case QtFatalMsg: word = "Fatal"; break;
    default: word = "Assert"; break;
    }
    // Filled one after the other so that "%1" inside the text stays as it is.
    QByteArray line = QStringLiteral("%1 %2 %3")
                          .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")))
                          .arg(QLatin1String(word))
                          .arg(msg)
                          .toLocal8Bit();
    line.append('\n');

    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.fd < 0) {
        writeAll(STDERR_FILENO, line.constData(), line.size());
        return;
    }
    s.buffer.append(line);
    const qint64 now = s.clock->monotonicMs();
    if (type != QtDebugMsg || now - s.lastFlush > flushInterval || s.exiting || s.buffer.size() > maxBuffered) {
        flushLocked(s);
        s.lastFlush = now;
    }
}
