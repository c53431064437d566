/*
 * A local HTTP or HTTPS server on QTcpServer for tests. incomingConnection wraps each connection
 * in a plain or TLS socket, depending on whether useTls has set a certificate. readFrom buffers
 * bytes per socket, cuts out complete requests by their Content-Length, logs each with its arrival
 * time and passes it to the handler. answer() writes the reply all at once, in timed pieces
 * (Trickle) or as a head only (Stall), and a Hold reply waits until respond() is called with the
 * request's index. answeredMs and closedMs run parallel to requests, holding -1 until their event
 * happens.
 */
#include "HttpTestServer.h"

#include <QSslSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

// Decodes the body as a URL-encoded form. Plus signs become spaces before percent-decoding, so
// "b=x+y%2B" yields ("b", "x y+"). A part without "=" gets an empty value, and an empty body gives
// one field with an empty name.
HttpTestRequest::Fields HttpTestRequest::fields() const
{
    Fields list;
    const QList<QByteArray> parts = body.split('&');
    for (QByteArray part : parts) {
        part.replace('+', ' ');
        const int eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        list.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                     QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return list;
}

// The first field with the key wins; if there is none, the result is a null string.
QString HttpTestRequest::formValue(const QString &key) const
{
    const Fields list = fields();
    for (const auto &f : list)
        if (f.first == key)
            return f.second;
    return QString();
}

QList<HttpTestRequest> HttpTestServer::requestsTo(const QString &path) const
{
    QList<HttpTestRequest> list;
    for (const HttpTestRequest &r : requests)
        if (r.path() == path)
            list << r;
    return list;
}

// Polls the log of requests to path, starting at index seen, until one carries marker under key.
// Requests before it are collected once each by advancing the local copy of seen. For seen 1 and
// requests [A, B, C], where C holds the marker, the result is [B]. On timeout *complete is false
// and the list holds everything that arrived.
QList<HttpTestRequest> HttpTestServer::requestsBefore(const QString &path, int seen, const QString &key,
                                                      const QString &marker, int timeoutMs, bool *complete) const
{
    QList<HttpTestRequest> got;
    *complete = QTest::qWaitFor(
        [&]() {
            const QList<HttpTestRequest> list = requestsTo(path);
            for (int i = seen; i < list.size(); ++i) {
                if (list.at(i).formValue(key) == marker)
                    return true;
                got << list.at(i);
                seen = i + 1;
            }
            return false;
        },
        timeoutMs);
    return got;
}

// The clock feeds nowMs for arrival, answer and close times; the default handler answers each
// request with a default response.
HttpTestServer::HttpTestServer(QObject *parent) : QTcpServer(parent)
{
    m_clock.start();
    handler = [](const HttpTestRequest &) { return HttpTestResponse(); };
}

// Port 0 lets the system choose a free port, which url() reads back through serverPort.
bool HttpTestServer::start() { return listen(QHostAddress::LocalHost, 0); }

void HttpTestServer::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    // The scheme depends on whether a certificate has been set, so useTls has to come before
    // url().
    const QString scheme = m_certificate.isNull() ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(serverPort()).arg(pathAndQuery));
}

void HttpTestServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket;
    if (m_certificate.isNull()) {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        auto *ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        // tlsSessions counts completed handshakes. A socket that disconnects without ever having
        // been encrypted counts as a failed handshake, and the property records encryption in case
        // isEncrypted is false again by the time it disconnects.
        connect(ssl, &QSslSocket::encrypted, this, [this] { ++tlsSessions; });
        connect(ssl, &QSslSocket::disconnected, this, [this, ssl] {
            if (!ssl->isEncrypted() && ssl->property("wasEncrypted").isNull())
                ++failedHandshakes;
        });
        connect(ssl, &QSslSocket::encrypted, ssl, [ssl] { ssl->setProperty("wasEncrypted", true); });
        ssl->startServerEncryption();
        socket = ssl;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // The socket is deleted once its peer leaves, and its buffer entry is dropped when it is
    // destroyed.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
}

void HttpTestServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may carry several requests, so the loop goes on until no complete header block
    // remains.
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting on '\n' leaves a '\r' at the end of each line, which trimmed() then removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        HttpTestRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing Content-Length means 0. For a header ending at 40 with a length of 10, the
        // buffer must hold 54 bytes before the request is taken.
        const int length = request.headers.value("content-length", "0").toInt();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        request.arrivedMs = nowMs();

        const int index = requests.size();
        requests.append(request);
        answeredMs.append(-1);
        closedMs.append(-1);
        // The close time is recorded against this request's index, so every request sent over one
        // connection gets the same time.
        connect(socket, &QTcpSocket::disconnected, this, [this, index] { closedMs[index] = nowMs(); });
        emit requestArrived(index);
        // The handler runs synchronously, after requestArrived has been emitted with the same
        // index.
        const HttpTestResponse response = handler(request);
        if (response.mode == HttpTestResponse::Hold)
            m_held.insert(index, socket);
        else
            answer(socket, index, response);
    }
}

void HttpTestServer::respond(int index, const HttpTestResponse &response)
{
    // take() removes the entry, so a second respond() for the same index writes nothing. A
    // QPointer that has become null because its socket was deleted also leads to nothing being
    // written.
    QPointer<QTcpSocket> socket = m_held.take(index);
    if (socket)
        answer(socket, index, response);
}

void HttpTestServer::answer(QTcpSocket *socket, int index, const HttpTestResponse &response)
{
    // An explicit reason is used as given; otherwise statuses below 400 get "OK" and the rest
    // "Error".
    const QByteArray reason = !response.reason.isEmpty() ? response.reason
                              : response.status < 400    ? QByteArray("OK")
                                                         : QByteArray("Error");
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\nContent-Type: " + response.contentType;
    // Without a length the reply announces Connection: close, and closing the socket after the
    // body marks where it ends.
    if (response.announceLength)
        head += "\r\nContent-Length: " + QByteArray::number(response.body.size());
    else
        head += "\r\nConnection: close";
    for (const QByteArray &line : response.headers)
        head += "\r\n" + line;
    head += "\r\n\r\n";
    const bool closeAfter = !response.announceLength;
    switch (response.mode) {
    // Sends only the head; answeredMs stays -1 and the connection stays open.
    case HttpTestResponse::Stall: socket->write(head); return;
    case HttpTestResponse::Trickle: {
        socket->write(head);
        const int pieces = qMax(1, response.pieces);
        // Piece size is rounded up, so a 10-byte body in 3 pieces is sent as 4, 4 and 2 bytes; the
        // answer time is set after the last piece.
        const int size = (response.body.size() + pieces - 1) / pieces;
        QPointer<QTcpSocket> guard(socket);
        auto *timer = new QTimer(this);
        // The lambda captures by copy, so the count of sent pieces lives in a shared int that
        // every timeout sees.
        auto sent = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, this, [=] {
            // If the client has gone and the socket has been deleted, the timer removes itself
            // without writing.
            if (!guard) {
                timer->deleteLater();
                return;
            }
            guard->write(response.body.mid(*sent * size, size));
            if (++*sent >= pieces) {
                answeredMs[index] = nowMs();
                timer->deleteLater();
                if (closeAfter)
                    guard->disconnectFromHost();
            }
        });
        // Never early: a coarse timer may come 5 % before its time.
        timer->setTimerType(Qt::PreciseTimer);
        timer->start(response.pieceMs);
        return;
    }
    default:
        socket->write(head + response.body);
        answeredMs[index] = nowMs();
        if (closeAfter)
            socket->disconnectFromHost();
    }
}
