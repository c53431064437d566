#include "LumoDebug.h"
#include "LumoClock.h"
#include "LumoTools.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debug lines are collected here and written out at most once a second;
// a burst larger than this goes out at once so memory stays bounded.
constexpr int maxBuffered = 16 * 1024;
constexpr qint64 flushInterval = 1000;

// Lines of one reason within the current second.
struct ReasonWindow {
    qint64 start = 0;
    int written = 0;
    int suppressed = 0;
};

// Heap-allocated and never deleted: messages can still arrive while static
// objects are being destroyed at exit.
struct LogState {
    QMutex mutex;
    int fd = -1;
    bool installed = false;
    bool exiting = false;
    QByteArray buffer;
    qint64 lastFlush = 0;
    qint64 fileSize = 0; // bytes written to the file since it (re)started
    qint64 maxFileSize = LumoDebug::DefaultMaxFileSize;
    QString fileName;
    const LumoClock *clock = LumoClock::system();
    QHash<QByteArray, ReasonWindow> reasons;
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

// "hh:mm:ss:zzz " of the local time. The hours, minutes and seconds are
// worked out once a second (per thread): a busy network writes thousands of
// lines a second, and the conversion to local time is what costs.
void timePrefix(char out[13])
{
    thread_local time_t cachedSecond = -1;
    thread_local char cached[16];
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != cachedSecond) {
        struct tm local;
        ::localtime_r(&now.tv_sec, &local);
        std::snprintf(cached, sizeof cached, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        cachedSecond = now.tv_sec;
    }
    std::memcpy(out, cached, 8);
    const int ms = int(now.tv_nsec / 1000000);
    out[8] = ':';
    out[9] = char('0' + ms / 100);
    out[10] = char('0' + ms / 10 % 10);
    out[11] = char('0' + ms % 10);
    out[12] = ' ';
}

// Writes the text to dst as one byte per character and tells whether it
// was all printable ASCII (when not, dst holds nothing useful). This runs
// for every line of the log: one pass without an early exit, sixteen
// characters at a time where the processor has SSE2.
bool copyPlainAscii(char *dst, const QChar *text, int length)
{
    const ushort *src = reinterpret_cast<const ushort *>(text);
    int i = 0;
    uint bits = 0;
    uint control = 0;
#ifdef __SSE2__
    __m128i seen = _mm_setzero_si128();
    __m128i controls = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i del = _mm_set1_epi16(0x7F);
    for (; i + 16 <= length; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + 8));
        seen = _mm_or_si128(seen, _mm_or_si128(low, high));
        // Signed: a character from 0x8000 up counts as a control here, and
        // it is not ASCII anyway.
        controls = _mm_or_si128(controls, _mm_or_si128(_mm_cmplt_epi16(low, space), _mm_cmplt_epi16(high, space)));
        controls = _mm_or_si128(controls, _mm_or_si128(_mm_cmpeq_epi16(low, del), _mm_cmpeq_epi16(high, del)));
        // Above 0xFF saturates; such a text is encoded again anyway.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(low, high));
    }
    const __m128i notAscii = _mm_and_si128(seen, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(notAscii, _mm_setzero_si128())) != 0xFFFF)
        bits = 0x80;
    if (_mm_movemask_epi8(controls) != 0)
        control = 1;
#endif
    for (; i + 4 <= length; i += 4) {
        const uint a = src[i], b = src[i + 1], c = src[i + 2], d = src[i + 3];
        bits |= a | b | c | d;
        control |= uint(a < 0x20 || a == 0x7F) | uint(b < 0x20 || b == 0x7F) | uint(c < 0x20 || c == 0x7F) |
                   uint(d < 0x20 || d == 0x7F);
        dst[i] = char(a);
        dst[i + 1] = char(b);
        dst[i + 2] = char(c);
        dst[i + 3] = char(d);
    }
    for (; i < length; ++i) {
        bits |= src[i];
        control |= uint(src[i] < 0x20 || src[i] == 0x7F);
        dst[i] = char(src[i]);
    }
    return bits < 0x80 && control == 0;
}

// The text with every character that could end the line or steer a
// terminal written as an escape: "\n", "\r", "\xNN" for the other
// controls (C0, DEL, C1), "\uNNNN" for the Unicode line and paragraph
// separators. A tab stays. Texts from the network (a record text, a judge's
// name) reach the log this way and can forge no line of their own.
QString escapeControls(const QString &msg)
{
    QString out;
    out.reserve(msg.size() + 16);
    for (const QChar ch : msg) {
        const ushort c = ch.unicode();
        if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\r')
            out += QLatin1String("\\r");
        else if ((c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F)) {
            static const char hex[] = "0123456789ABCDEF";
            const char escape[] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
            out += QLatin1String(escape, 4);
        } else if (c == 0x2028)
            out += QLatin1String("\\u2028");
        else if (c == 0x2029)
            out += QLatin1String("\\u2029");
        else
            out += ch;
    }
    return out;
}

// Appends "%1 %2 %3\n" with the time, the type word and the text in the
// locale's encoding, one after the other, so that "%1" inside the text stays
// as it is. Written straight into `out`: a busy network logs thousands of
// lines a second, and a line of plain ASCII (nearly all of them) needs no
// codec and no allocation of its own. Whatever the text holds, the line
// ends only with the one newline written here.
void appendLine(QByteArray &out, const char *word, const QString &msg)
{
    const int wordLength = int(std::strlen(word));
    const int length = msg.size();
    const int start = out.size();
    const int head = 13 + wordLength + 1;
    out.resize(start + head + length + 1);
    char *p = out.data() + start;
    timePrefix(p);
    std::memcpy(p + 13, word, size_t(wordLength));
    p[head - 1] = ' ';
    int textLength = length;
    if (!copyPlainAscii(p + head, msg.constData(), length)) {
        // Every locale encoding writes ASCII as ASCII; anything else goes
        // through the locale's codec.
        const QByteArray encoded = escapeControls(msg).toLocal8Bit();
        textLength = encoded.size();
        out.resize(start + head + textLength + 1);
        p = out.data() + start;
        std::memcpy(p + head, encoded.constData(), size_t(textLength));
    }
    p[head + textLength] = '\n';
}

QByteArray formatLine(const char *word, const QString &msg)
{
    QByteArray line;
    appendLine(line, word, msg);
    return line;
}

// Empties the buffer but keeps its memory for the next lines, unless one
// huge burst made it large.
void resetBuffer(QByteArray &buffer)
{
    if (buffer.capacity() > 2 * maxBuffered)
        buffer = QByteArray();
    else
        buffer.resize(0);
}

// Caller holds the mutex.
void flushLocked(LogState &s)
{
    if (s.fd >= 0 && !s.buffer.isEmpty()) {
        if (s.fileSize + s.buffer.size() > s.maxFileSize) {
            // Start over rather than grow without end; the note says why
            // the earlier lines are missing.
            const QByteArray note = formatLine(
                "Warning", QStringLiteral("debug log started over: it had reached %1 bytes").arg(s.fileSize));
            if (::ftruncate(s.fd, 0) == 0 && ::lseek(s.fd, 0, SEEK_SET) == 0) {
                writeAll(s.fd, note.constData(), note.size());
                s.fileSize = note.size();
            }
        }
        writeAll(s.fd, s.buffer.constData(), s.buffer.size());
        s.fileSize += s.buffer.size();
    }
    resetBuffer(s.buffer);
}

// The count of a reason's lines that were not written, once its second is
// over. Caller holds the mutex.
void summarizeLocked(LogState &s, qint64 now, bool all)
{
    for (auto it = s.reasons.begin(); it != s.reasons.end(); ++it) {
        ReasonWindow &w = it.value();
        if (w.suppressed == 0 || (!all && now - w.start < 1000))
            continue;
        appendLine(s.buffer, "Debug",
                   QStringLiteral("%1 more lines of %2 in one second not written")
                       .arg(w.suppressed)
                       .arg(QString::fromLatin1(it.key())));
        w.suppressed = 0;
    }
}

void flushAtExit()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    summarizeLocked(s, s.clock->monotonicMs(), true);
    flushLocked(s);
    // Whatever is logged from here on (destructors of static objects) is
    // written at once, there is no later chance to flush it.
    s.exiting = true;
}

// The log lives at a fixed name in a directory every user can write to, so
// the name may already be taken by someone else's file or a planted link.
// Only a regular file of our own, reached without following a link, is used,
// and only one that no running program holds.
int openOwnFile(const QByteArray &path, bool *held)
{
    *held = false;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        // A hard link would make the truncation below hit another file.
        ::close(fd);
        return -1;
    }
    // Held for the life of the process: a second program started meanwhile
    // leaves this log alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *held = errno == EWOULDBLOCK;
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

// Never the root of the file system ("/Skorbild.log", created there when
// run as root), whatever TMPDIR says.
QString logFolder() { return tempFolder(); }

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

void setMaxFileSize(qint64 bytes)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.maxFileSize = bytes > 0 ? bytes : DefaultMaxFileSize;
}

void warnUser(const QString &line)
{
    qWarning().noquote() << line;
    LogState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (!s.installed || s.fd < 0)
            return;
    }
    QString text = escapeControls(line);
    const QString program = QCoreApplication::applicationName();
    if (!program.isEmpty())
        text.prepend(program + QStringLiteral(": "));
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fflush(stderr);
    writeAll(STDERR_FILENO, bytes.constData(), bytes.size());
}

} // namespace LumoDebug

void installDebugLog()
{
    const QString wanted =
        LumoDebug::logFolder() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".log");
    const QString own = wanted + QLatin1Char('.') + QString::number(::geteuid());
    // The fixed name unless another user's file has it; then, or when a
    // running program holds it, the name with the user id, and when that is
    // held too, one with the process id.
    QStringList names;
    struct stat st;
    if (!(::lstat(QFile::encodeName(wanted).constData(), &st) == 0 && st.st_uid != ::geteuid()))
        names << wanted;
    names << own << own + QLatin1Char('.') + QString::number(::getpid());

    LogState &s = state();
    {
        // A program that installs the log again gives up its own file
        // first, so its lock does not keep it from the same name.
        QMutexLocker lock(&s.mutex);
        if (s.fd >= 0) {
            flushLocked(s);
            ::close(s.fd);
            s.fd = -1;
        }
    }

    int fd = -1;
    QString name = names.first();
    for (const QString &candidate : qAsConst(names)) {
        name = candidate;
        bool held = false;
        fd = openOwnFile(QFile::encodeName(candidate), &held);
        // Only a name held by a running program leads on to the next one;
        // a name that is refused otherwise (a link, someone else's file)
        // sends the lines to standard error.
        if (fd >= 0 || !held)
            break;
    }

    // The path in the locale's encoding, as the file system names it: a
    // temporary folder named with letters beyond Latin-1 reads right on the
    // terminal.
    const QByteArray path = QFile::encodeName(name);
    std::printf("open debugfile: %s\n", path.constData());
    std::fflush(stdout);

    {
        QMutexLocker lock(&s.mutex);
        resetBuffer(s.buffer);
        s.reasons.clear();
        s.fd = fd;
        s.fileSize = 0;
        s.fileName = fd >= 0 ? name : QString();
        s.lastFlush = s.clock->monotonicMs();
        if (!s.installed) {
            s.installed = true;
            std::atexit(flushAtExit);
        }
    }
    if (fd < 0)
        std::fprintf(stderr, "debug log %s cannot be opened, logging to standard error\n", path.constData());
    qInstallMessageHandler(debugLogHandler);
}

void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const char *word;
    switch (type) {
    case QtDebugMsg: word = "Debug"; break;
    case QtWarningMsg: word = "Warning"; break;
    case QtCriticalMsg: word = "Critical"; break;
    case QtFatalMsg: word = "Fatal"; break;
    default: word = "Assert"; break;
    }
    // A reason of its own: any category but the default one.
    const char *reason = context.category && std::strcmp(context.category, "default") != 0 ? context.category : nullptr;

    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    const qint64 now = s.clock->monotonicMs();
    if (!s.reasons.isEmpty())
        summarizeLocked(s, now, false);
    if (reason && type != QtFatalMsg) {
        auto it = s.reasons.find(QByteArray::fromRawData(reason, int(std::strlen(reason))));
        if (it == s.reasons.end())
            it = s.reasons.insert(QByteArray(reason), ReasonWindow{now, 0, 0});
        if (now - it->start >= 1000) {
            it->start = now;
            it->written = 0;
        }
        if (it->written >= LumoDebug::LinesPerReason) {
            ++it->suppressed;
            return;
        }
        ++it->written;
    }
    if (s.fd < 0) {
        const QByteArray line = formatLine(word, msg);
        writeAll(STDERR_FILENO, line.constData(), line.size());
        return;
    }
    appendLine(s.buffer, word, msg);
    if (type != QtDebugMsg || now - s.lastFlush > flushInterval || s.exiting || s.buffer.size() > maxBuffered) {
        flushLocked(s);
        s.lastFlush = now;
    }
}
