// The HTTP engine against servers that do not play fair: a small gzip body
// that unpacks to 1 GiB, an endless chunked reply, 1 GiB without a length
// that ends only when the connection does, and a reply that trickles. For a
// GET kept in memory, a POST and a download to a file: each is cut for its
// own cause, the server has sent no more than the limit and what the buffers
// on the way may hold when it sees the connection end, the connection is
// closed while the receiver is still in its slot (as a question to the user
// would keep it there), the memory stays within what the read buffer allows,
// and the next request goes out. The program's thread is held up twice: as
// the request starts (a log line that waits on a full pipe) and while the
// reply pours in.
//
// What is checked does not depend on the machine's speed: bytes, the order
// of events, and for the trickle a deadline that may only come late. Wall
// clocks only guard against a hang.
//
// The server runs on threads of its own, so it sends as fast as loopback
// takes while the engine's thread works, as a real one would.

#include "HttpEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <linux/nsfs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

#include <chrono>
#include <memory>

namespace {

// Only against a hang: a slow machine may take long, never this long.
const int HangGuardMs = 60000;
const int BusyMs = 1000;
// Long enough for loopback to bring tens of megabytes.
const int StartHoldMs = 300;
// The wait for the cut holds the engine's whole deadline, and the
// receiver's slot waits a HangGuardMs of its own: with room beyond both, a
// cut that comes late arrives and is told as late, never as missing.
constexpr int CutGuardMs = std::max(HangGuardMs, HttpEngine::DefaultDeadlineMs + BusyMs) + 30000;
// What the network may hold of a reply the engine has not taken, as the
// design has it. The bounds are figured from this and not from the
// program's constant, so that a program that buffers more fails them.
const qint64 ReadBufferBytes = 256 * 1024;
// TCP's largest receive buffer while the test runs, so that what the
// kernel holds on the way is small against the limits; the machine's
// default (often 32 MiB) would hide a reply read far beyond its limit.
const qint64 ReceiveBufferBytes = 1024 * 1024;
// Of the server's socket: what it may hold of what was sent and not read.
const int ServerSendBuffer = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back for a while; the plain build
// measures.
constexpr bool MemoryMeasured = false;
#else
constexpr bool MemoryMeasured = true;
#endif

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A field of this process's status in bytes ("VmRSS:", "VmHWM:").
qint64 statusBytes(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Runs the event loop until `done` holds, at most `ms`. QTRY_* sleeps
// between its looks, which would slow the engine down to the test's pace.
bool runUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(2);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// Holds the program's thread up for `ms` when it writes the log line that
// starts with `text`, once, as a write to a full pipe (a loaded machine's
// test runner reading slowly) would. Lives as long as the row.
class HeldLogLine {
public:
    HeldLogLine(const QString &text, int ms) : m_text(text), m_ms(ms)
    {
        current = this;
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &line) {
            HeldLogLine *self = current;
            if (self && !self->held && line.startsWith(self->m_text)) {
                self->held = true;
                QThread::msleep(ulong(self->m_ms));
            }
            if (self && self->m_previous)
                self->m_previous(type, context, line);
        });
    }
    ~HeldLogLine()
    {
        qInstallMessageHandler(m_previous);
        current = nullptr;
    }
    HeldLogLine(const HeldLogLine &) = delete;
    HeldLogLine &operator=(const HeldLogLine &) = delete;

    bool held = false;

private:
    static inline HeldLogLine *current = nullptr;
    const QString m_text;
    const int m_ms;
    QtMessageHandler m_previous = nullptr;
};

// TCP's receive buffers in this network namespace: min, default, max.
QByteArray readTcpRmem()
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().simplified() : QByteArray();
}

// Unbuffered, so that a refused write shows here and not in a close that
// cannot report it.
bool writeTcpRmem(const QByteArray &value)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"));
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(value) == value.size() &&
           readTcpRmem() == value.simplified();
}

// The network namespace of a process ("self" or a number); 0 where it is
// out of sight.
quint64 netNamespace(const QByteArray &pid)
{
    struct stat st;
    return ::stat(QByteArray("/proc/" + pid + "/ns/net").constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// The user namespace that owns this process's network namespace; 0 where
// the kernel does not tell.
quint64 netNamespaceOwner()
{
    const int net = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (net < 0)
        return 0;
    const int owner = ::ioctl(net, NS_GET_USERNS);
    ::close(net);
    if (owner < 0)
        return 0;
    struct stat st;
    const bool known = ::fstat(owner, &st) == 0;
    ::close(owner);
    return known ? quint64(st.st_ino) : 0;
}

QByteArray parentOf(const QByteArray &pid)
{
    QFile file(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/status"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("PPid:"))
            return line.mid(5).trimmed();
    return QByteArray();
}

// Empty when this process is sure to run in a network namespace that is
// not the machine's own; else why it is not sure. TCP's buffers are set per
// namespace: in the machine's they would change the host for everybody.
QString notOwnNetNamespace()
{
    const quint64 own = netNamespace("self");
    if (own == 0)
        return QStringLiteral("its network namespace is out of sight");
    // Recent kernels give the machine's namespace this fixed number; the
    // numbers of all others are handed out from 0xF0000000 up.
    if (own == 0xEFFFFFF9u)
        return QStringLiteral("it runs in the machine's network namespace");
    // The machine's namespace belongs to the first user namespace (whose
    // number has long been fixed); one that belongs to a later user
    // namespace was made after boot (unprivileged, as tests/isolate.sh does).
    const quint64 owner = netNamespaceOwner();
    if (owner != 0 && owner != 0xEFFFFFFDu)
        return QString();
    const quint64 first = netNamespace("1");
    if (first != 0)
        return first == own ? QStringLiteral("it shares the network namespace of process 1") : QString();
    // Process 1 out of sight (a sandbox may hide it): a process that started
    // this one, in a namespace of its own, shows that this one was made or
    // entered for the test.
    for (QByteArray pid = parentOf("self"); !pid.isEmpty() && pid != "0" && pid != "1"; pid = parentOf(pid)) {
        const quint64 theirs = netNamespace(pid);
        if (theirs != 0 && theirs != own)
            return QString();
    }
    return QStringLiteral("it cannot tell its network namespace from the machine's");
}

bool onlyLoopback()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    return std::all_of(interfaces.begin(), interfaces.end(),
                       [](const QNetworkInterface &i) { return i.flags() & QNetworkInterface::IsLoopBack; });
}

// Starts the peak count anew; false where the kernel does not let us.
bool resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// 1 GiB of zeros, gzip-packed to about 1 MiB: one deflate block of 1 MiB
// made with a full flush (so the same block may follow itself), 1024 times,
// the closing block, the checksum and the size.
QByteArray gzipBomb()
{
    const QByteArray zeros(1024 * 1024, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    auto run = [&z](const QByteArray &in, int flush) {
        QByteArray out(int(deflateBound(&z, uLong(in.size()))) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.truncate(out.size() - int(z.avail_out));
        return out;
    };
    const QByteArray block = run(zeros, Z_FULL_FLUSH);
    const QByteArray end = run(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    uLong crc = crc32(0, nullptr, 0);
    for (int i = 0; i < 1024; ++i)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(zeros.size()));
    QByteArray gz = QByteArray::fromHex("1f8b0800000000000203");
    for (int i = 0; i < 1024; ++i)
        gz += block;
    gz += end;
    const quint32 trailer[2] = {qToLittleEndian(quint32(crc)), qToLittleEndian(quint32(1) << 30)};
    gz.append(reinterpret_cast<const char *>(trailer), sizeof trailer);
    return gz;
}

enum Mode { GzipBomb, EndlessChunked, PlainGiB, Trickle };

// What the server saw of one connection, in the test's clock.
struct Seen {
    QByteArray method;
    QByteArray path;
    QByteArray acceptEncoding;
    qint64 arrivedMs = -1;
    qint64 headersSentMs = -1;
    qint64 closedMs = -1; // the server saw the connection end
    qint64 sent = -1;     // bytes of the body the socket had taken by then
    int sendBuffer = 0;   // what the server's socket may hold
};

// Plain sockets, a thread per connection and blocking sends: as fast as
// loopback takes, whatever the engine's thread does.
class HostileServer {
public:
    std::atomic<int> mode{GzipBomb};

    HostileServer() : m_bomb(gzipBomb()) {}
    ~HostileServer()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread &t : m_connections)
            t.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    // Listens on 127.0.0.1; 0 when it cannot.
    quint16 start()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return 0;
        m_acceptor = std::thread([this] { acceptLoop(); });
        return ntohs(address.sin_port);
    }

    QList<Seen> seen() const
    {
        QMutexLocker lock(&m_lock);
        return m_seen;
    }
    Seen seen(const QByteArray &path) const
    {
        QMutexLocker lock(&m_lock);
        for (const Seen &s : m_seen)
            if (s.path == path)
                return s;
        return Seen();
    }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                m_connections.emplace_back([this, fd] {
                    serve(fd);
                    ::close(fd);
                });
        }
    }

    template <typename F>
    void record(int index, F change)
    {
        QMutexLocker lock(&m_lock);
        change(m_seen[index]);
    }

    // Waits up to `ms` for the peer to close; true when it did.
    bool peerClosed(int fd, int ms)
    {
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        if (p.revents & (POLLRDHUP | POLLHUP | POLLERR))
            return true;
        char byte;
        return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

    // False when the peer has gone. Counts every byte the socket took.
    bool sendAll(int fd, const char *data, qint64 size, qint64 &sent)
    {
        while (size > 0 && !m_stop) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                return false;
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n > 0) {
                data += n;
                size -= n;
                sent += n;
            }
        }
        return size == 0;
    }

    void serve(int fd)
    {
        QByteArray buffer;
        int end = -1;
        int length = 0;
        Seen s;
        while (!m_stop) {
            char piece[4096];
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
            if (n <= 0)
                return;
            buffer.append(piece, int(n));
            end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            s.method = first.value(0);
            s.path = first.value(1);
            for (const QByteArray &line : lines) {
                const int colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                if (name == "accept-encoding")
                    s.acceptEncoding = line.mid(colon + 1).trimmed();
                if (name == "content-length")
                    length = line.mid(colon + 1).trimmed().toInt();
            }
            if (buffer.size() >= end + 4 + length)
                break;
        }
        if (m_stop)
            return;
        s.arrivedMs = nowMs();
        // A small send buffer of its own, so that what the server counts as
        // sent is close to what reached the engine's side.
        int size = ServerSendBuffer;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        socklen_t sizeLength = sizeof size;
        ::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, &sizeLength);
        s.sendBuffer = size;
        int index;
        {
            QMutexLocker lock(&m_lock);
            index = m_seen.size();
            m_seen.append(s);
        }
        const int how = s.path == "/next" ? -1 : mode.load();
        qint64 sent = 0;
        auto closed = [&] {
            record(index, [sent](Seen &r) {
                r.closedMs = nowMs();
                r.sent = sent;
            });
        };
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        static const QByteArray body(64 * 1024, 'x');
        switch (how) {
        case GzipBomb:
            // One request per connection, as every answer here: a bomb that
            // arrived whole before the cut would otherwise leave its
            // connection waiting in Qt's pool for a next request.
            head += "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(m_bomb.size()) +
                    "\r\nConnection: close\r\n\r\n";
            break;
        case EndlessChunked: head += "Transfer-Encoding: chunked\r\n\r\n"; break;
        case PlainGiB: head += "Connection: close\r\n\r\n"; break; // the body ends with the connection
        case Trickle: head += "Content-Length: 100000\r\n\r\n"; break;
        // Not kept open for another request: this thread serves one.
        default: head += "Content-Length: 2\r\nConnection: close\r\n\r\nok"; break;
        }
        qint64 headSent = 0;
        const bool headOk = sendAll(fd, head.constData(), head.size(), headSent);
        record(index, [](Seen &r) { r.headersSentMs = nowMs(); });
        if (!headOk)
            return closed();
        switch (how) {
        case GzipBomb:
            if (!sendAll(fd, m_bomb.constData(), m_bomb.size(), sent))
                return closed();
            break;
        case EndlessChunked: {
            const QByteArray chunk = "10000\r\n" + body + "\r\n";
            while (!m_stop)
                if (!sendAll(fd, chunk.constData(), chunk.size(), sent))
                    return closed();
            return;
        }
        case PlainGiB:
            while (sent < (qint64(1) << 30) && !m_stop)
                if (!sendAll(fd, body.constData(), body.size(), sent))
                    return closed();
            ::shutdown(fd, SHUT_WR);
            break;
        case Trickle:
            while (!m_stop) {
                if (peerClosed(fd, 200))
                    return closed();
                if (!sendAll(fd, "y", 1, sent))
                    return closed();
            }
            return;
        default: break;
        }
        while (!m_stop)
            if (peerClosed(fd, 50))
                return closed();
    }

    const QByteArray m_bomb;
    std::atomic<bool> m_stop{false};
    int m_listener = -1;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections; // touched by the acceptor only, joined after it
    mutable QMutex m_lock;
    QList<Seen> m_seen;
};

struct Got {
    int error = -1;
    QString errorString;
    QByteArray body;
    qint64 atMs = -1;
};

} // namespace

class Receiver : public QObject {
    Q_OBJECT
public:
    QList<Got> got;
    // Runs inside the slot for the first reply, as a question to the user
    // would.
    std::function<void()> whileTold;

public slots:
    void take(QNetworkReply *reply)
    {
        Got g;
        g.atMs = nowMs();
        g.error = reply->error();
        g.errorString = reply->errorString();
        g.body = reply->readAll();
        got.append(g);
        if (got.size() == 1 && whileTold)
            whileTold();
    }
};

class tst_httpbounds : public QObject {
    Q_OBJECT

    QByteArray m_tcpRmemBefore; // set while the test has changed it

private slots:
    // The bytes a server gets out before it sees the cut depend on TCP's
    // receive buffer, so it is set; that is done only in a network namespace
    // of the test's own, holding only loopback, where nobody else shares it.
    void initTestCase()
    {
        const QString notOwn = notOwnNetNamespace();
        if (!notOwn.isEmpty())
            QSKIP(
                qPrintable(notOwn + QStringLiteral(": TCP's receive buffer is left as it is; run the test through "
                                                   "tests/isolate.sh, which gives it a network namespace of its own")));
        if (!onlyLoopback())
            QSKIP("its network namespace holds more than loopback: TCP's receive buffer is left as it is; run the "
                  "test through tests/isolate.sh");
        const QByteArray pinned = "4096 131072 " + QByteArray::number(ReceiveBufferBytes);
        const QByteArray before = readTcpRmem();
        QVERIFY2(!before.isEmpty(), "net.ipv4.tcp_rmem cannot be read");
        if (before != pinned) {
            if (!writeTcpRmem(pinned)) {
                writeTcpRmem(before);
                QFAIL(qPrintable(QStringLiteral("net.ipv4.tcp_rmem cannot be set to \"%1\" in the test's own "
                                                "network namespace (it reads \"%2\"): the bytes sent past a "
                                                "limit could not be bounded")
                                     .arg(QString::fromLatin1(pinned), QString::fromLatin1(readTcpRmem()))));
            }
            m_tcpRmemBefore = before;
        }

        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
    }

    // Even a namespace of its own gets back what it had.
    void cleanupTestCase()
    {
        if (m_tcpRmemBefore.isEmpty())
            return;
        QVERIFY2(writeTcpRmem(m_tcpRmemBefore), "net.ipv4.tcp_rmem could not be restored");
        m_tcpRmemBefore.clear();
    }

    // The bomb is what it claims to be, so that an engine which let Qt
    // unpack it would meet the full gigabyte.
    void bombUnpacksToOneGiB()
    {
        const QByteArray gz = gzipBomb();
        QVERIFY(gz.size() < 2 * 1024 * 1024);
        z_stream z{};
        QCOMPARE(inflateInit2(&z, 31), Z_OK);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.constData()));
        z.avail_in = uInt(gz.size());
        QByteArray out(1024 * 1024, '\0');
        qint64 total = 0;
        int status = Z_OK;
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            status = inflate(&z, Z_NO_FLUSH);
            total += out.size() - int(z.avail_out);
        }
        inflateEnd(&z);
        QCOMPARE(status, Z_STREAM_END); // the checksum and size matched too
        QCOMPARE(total, qint64(1) << 30);
    }

    void cutOff_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("toFile");

        const struct {
            Mode mode;
            const char *name;
        } modes[] = {{GzipBomb, "gzip bomb"},
                     {EndlessChunked, "endless chunked"},
                     {PlainGiB, "1 GiB without length"},
                     {Trickle, "trickle"}};
        for (const auto &m : modes) {
            QTest::addRow("GET, %s", m.name) << int(m.mode) << int(HttpEngine::Get) << false;
            QTest::addRow("POST, %s", m.name) << int(m.mode) << int(HttpEngine::Post) << false;
            QTest::addRow("GET to a file, %s", m.name) << int(m.mode) << int(HttpEngine::Get) << true;
        }
    }

    void cutOff()
    {
        QFETCH(int, mode);
        QFETCH(int, operation);
        QFETCH(bool, toFile);

        const int deadlineMs = 2500; // stands for the 30 s: the same watch
        HostileServer server;
        server.mode = mode;
        const qint64 limit = toFile ? HttpEngine::MaxDownloadBytes : HttpEngine::MaxReplyBytes;
        const quint16 port = server.start();
        QVERIFY(port != 0);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/hostile").arg(port));
        const QUrl next(QStringLiteral("http://127.0.0.1:%1/next").arg(port));

        delete HttpEngine::instance(); // a fresh engine, with the limits the program has
        HttpEngine *engine = HttpEngine::instance();
        // The others keep the whole 30 s: a slow machine may need some of it
        // for 64 MiB.
        if (mode == Trickle)
            engine->setDeadline(deadlineMs);
        engine->setPauses(10, 10);
        Receiver receiver;
        connect(engine, &HttpEngine::finished, &receiver, &Receiver::take);
        // The receiver asks the user about the failure (the live ticker
        // does): the connection must close without waiting for the answer.
        bool closedWhileTold = false;
        receiver.whileTold = [&server, &closedWhileTold] {
            closedWhileTold = runUntil([&] { return server.seen("/hostile").closedMs >= 0; }, HangGuardMs);
        };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = toFile ? dir.filePath(QStringLiteral("calendar.json")) : QString();

        // The idle size: the server and its bomb are made, and the engine
        // has answered a request (its network thread runs).
        Receiver warmUp;
        QVERIFY(engine->get(next, &warmUp, SLOT(take(QNetworkReply *))));
        QVERIFY(runUntil([&] { return warmUp.got.size() == 1 && engine->queueLength() == 0; }, HangGuardMs));
        QCOMPARE(warmUp.got.first().body, QByteArray("ok"));
        // What earlier rows left to the allocator is given back first: kept,
        // it would be used again unseen and hide this row's growth.
        malloc_trim(0);
        const bool peakKnown = resetPeak();
        const qint64 idle = statusBytes("VmRSS:");
        qint64 sampled = idle;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&sampled] { sampled = qMax(sampled, statusBytes("VmRSS:")); });
        sampler.start(5);

        // The network thread starts a request before the program has its
        // reply object: the line the engine logs then is where a held-up
        // thread would let it pour the reply in without bound, had the read
        // buffer's size not been handed over first.
        HeldLogLine heldAtStart(QStringLiteral("HttpEngine::sendFromQueue"), StartHoldMs);
        const qint64 requestedMs = nowMs();
        if (operation == HttpEngine::Post)
            engine->post(url, QByteArray("a=b"));
        else
            QVERIFY(engine->get(url, target, &receiver, SLOT(take(QNetworkReply *))));
        QVERIFY(engine->get(next, &receiver, SLOT(take(QNetworkReply *))));
        // The program's thread is busy for a moment (a window drawn, a
        // database read) while the reply pours in: what the network reads
        // meanwhile must stay bounded all the same.
        QVERIFY(runUntil([&] { return server.seen("/hostile").headersSentMs >= 0; }, HangGuardMs));
        QVERIFY(heldAtStart.held);
        QThread::msleep(BusyMs);
        QVERIFY2(runUntil([&] { return !receiver.got.isEmpty(); }, CutGuardMs),
                 qPrintable(QStringLiteral("no cut within %1 s").arg(CutGuardMs / 1000)));
        QVERIFY2(runUntil([&] { return receiver.got.size() == 2; }, HangGuardMs),
                 qPrintable(QStringLiteral("cut %1 ms after the request, but the next request did not come back")
                                .arg(receiver.got.first().atMs - requestedMs)));
        sampler.stop();
        const qint64 peak = qMax(sampled, peakKnown ? statusBytes("VmHWM:") : -1);

        // Refused with a clear reason, tried once only.
        const Got &cut = receiver.got.first();
        const Seen hostile = server.seen("/hostile");
        QVERIFY(hostile.arrivedMs >= 0);
        // Asked for as it is, every time.
        QCOMPARE(hostile.acceptEncoding, QByteArray("identity"));
        const char *reason = mode == GzipBomb  ? "kodiert"
                             : mode == Trickle ? "war nach 3 Sekunden nicht vollständig"
                                               : (toFile ? "ist größer als 65536 kB" : "ist größer als 4096 kB");
        QVERIFY2(
            cut.errorString.contains(QString::fromUtf8(reason)),
            qPrintable(
                QStringLiteral("cut %1 ms after the request: %2").arg(cut.atMs - requestedMs).arg(cut.errorString)));
        QCOMPARE(cut.error,
                 mode == Trickle ? int(QNetworkReply::TimeoutError) : int(QNetworkReply::UnknownContentError));
        QVERIFY(cut.body.isEmpty());
        if (toFile) {
            QVERIFY(!QFile::exists(target));
            QVERIFY(!QFile::exists(target + ".part"));
        }
        // The deadline is never early, however quick the machine.
        if (mode == Trickle)
            QVERIFY2(cut.atMs - requestedMs >= deadlineMs,
                     qPrintable(QStringLiteral("cut %1 ms after the request").arg(cut.atMs - requestedMs)));

        // The connection was closed while the receiver was still in its
        // slot, not after it had returned.
        QVERIFY2(closedWhileTold, "the connection stayed open while the receiver was told");
        QVERIFY(hostile.closedMs >= 0);

        // What the server could send before it saw the end: the limit, then
        // no more than the buffers on the way hold. Qt's own stop at its read
        // buffer and its socket's; the kernel's are the server's send buffer
        // and the engine's receive buffer, which may grow to TCP's largest
        // (set by initTestCase). That holds from the moment Qt's network
        // thread has the read buffer's size: before it, it passes on what
        // comes without counting it, and every byte of that, once read,
        // widens what it may pass on later by as much.
        const qint64 onTheWay = 4 * ReadBufferBytes + 2 * hostile.sendBuffer + ReceiveBufferBytes;
        const qint64 mostSent = mode == GzipBomb ? 0 : mode == Trickle ? 0 : limit + onTheWay;
        // The memory stayed within what the design allows: a reply kept in
        // memory may grow to the limit (its buffer to twice that while it
        // grows), a download holds a piece at a time; beside it the network's
        // few read buffers and what the allocator keeps of them, 32 read
        // buffers' worth in all. A reply piled up anywhere would pass it.
        const qint64 allowed = (toFile ? 0 : 2 * HttpEngine::MaxReplyBytes) + 32 * ReadBufferBytes;
        const QString measured =
            QStringLiteral("cut %1 ms after the request; the server sent %2 bytes, %3 beyond the limit (%4 allowed); "
                           "peak %5 kB above the idle %6 MB (%7 kB allowed)")
                .arg(cut.atMs - requestedMs)
                .arg(hostile.sent)
                .arg(mostSent ? hostile.sent - limit : 0)
                .arg(mostSent ? onTheWay : 0)
                .arg((peak - idle) >> 10)
                .arg(idle >> 20)
                .arg(allowed >> 10);
        qInfo("%s", qPrintable(measured));
        if (MemoryMeasured)
            QVERIFY2(peak - idle <= allowed, qPrintable(measured));
        if (mode == EndlessChunked || mode == PlainGiB) {
            QVERIFY2(hostile.sent > limit, qPrintable(measured));
            QVERIFY2(hostile.sent <= mostSent, qPrintable(measured));
        }

        // And the queue moved on.
        QCOMPARE(receiver.got.at(1).error, 0);
        QCOMPARE(receiver.got.at(1).body, QByteArray("ok"));
        QCOMPARE(server.seen().size(), 3); // with the warm-up
    }
};

QTEST_MAIN(tst_httpbounds)
#include "tst_httpbounds.moc"
