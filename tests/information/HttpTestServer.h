#pragma once

// A small HTTP/1.1 server on loopback for the tests: it records every request
// with its arrival time and answers as the test's handler says (at once,
// later on the test's call, with the body trickled in pieces, or never after
// the headers). With a certificate and key it speaks TLS.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpSocket;

struct HttpTestRequest {
    QByteArray method;
    QByteArray target;                     // path and query as sent
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    qint64 arrivedMs = 0;

    QString path() const { return QUrl(QString::fromLatin1(target)).path(); }
    QUrlQuery query() const { return QUrlQuery(QUrl(QString::fromLatin1(target))); }
    using Fields = QList<QPair<QString, QString>>;
    // The body decoded as a form, field by field in their order ("+" is a
    // space, then percent-decoding): an unencoded "+" reads as a space, so a
    // value that was not fully encoded shows.
    Fields fields() const;
    // The first field of that name, null when there is none.
    QString formValue(const QString &key) const;
};

struct HttpTestResponse {
    enum Mode {
        Now,     // the whole answer at once
        Hold,    // nothing until respond() is called for the request
        Stall,   // headers, then silence
        Trickle, // headers, then the body in `pieces` parts every `pieceMs`
    };
    int status = 200;
    // The status line's phrase as its bytes go out; empty: "OK" below 400,
    // "Error" from there.
    QByteArray reason;
    QByteArray body = "ok";
    QByteArray contentType = "text/plain";
    Mode mode = Now;
    int pieces = 1;
    int pieceMs = 0;
    // Without it the body ends when the server closes the connection.
    bool announceLength = true;
    // Further header lines, each "Name: value" without line end.
    QList<QByteArray> headers;
};

class HttpTestServer : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest &)>;

    explicit HttpTestServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port.
    bool start();
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    // Answers every request; default: 200 "ok" at once.
    Handler handler;
    QList<HttpTestRequest> requests;
    // Per request, the server's time when its answer was complete (-1 open).
    QList<qint64> answeredMs;
    int tlsSessions = 0;      // TLS handshakes that succeeded
    int failedHandshakes = 0; // connections closed before TLS was up
    // Per request, the server's time when the connection it came on closed
    // (-1 open).
    QList<qint64> closedMs;

    // The requests to the path, in their order.
    QList<HttpTestRequest> requestsTo(const QString &path) const;
    // The requests to the path after the first `seen` ones, up to the first
    // whose form field `key` holds `marker`, which the test posts last: so
    // exactly what came in between. Waits for the marker up to `timeoutMs`;
    // `complete` tells whether it came.
    QList<HttpTestRequest> requestsBefore(const QString &path, int seen, const QString &key, const QString &marker,
                                          int timeoutMs, bool *complete) const;

    // Answers a held request.
    void respond(int index, const HttpTestResponse &response);
    qint64 nowMs() const { return m_clock.elapsed(); }

signals:
    void requestArrived(int index);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int index, const HttpTestResponse &response);

    QElapsedTimer m_clock;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<int, QPointer<QTcpSocket>> m_held;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
