#pragma once

// The information program's one HTTP client: a first-in-first-out queue of
// requests sent one at a time, each try an HttpAttempt held to its limits,
// a failed one retried a fixed number of times, each followed by a pause
// before the next. Replies go to the receiver's slot named in the request,
// or out through finished() for requests without receiver. It also keeps
// the user's permission for internet access ("HTTP_enabled"): while access
// is off every request is answered by an InvalidReply, in its turn, without
// going on the network.

#include "HttpReplies.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class HttpAttempt;
class QNetworkAccessManager;
class QUrlQuery;

// One queue entry, held by value.
struct HttpRequest {
    QByteArray body; // empty for GET
    QNetworkRequest request;
    int operation = 0;           // HttpEngine::Get, Post or Put
    QObject *receiver = nullptr; // null: the reply goes out through finished()
    QByteArray slot;             // normalized signature without code digit; empty without receiver
    QString fileName;            // target of a download; empty: the body stays in the reply
    quint64 serial = 0;          // ties the reply to this entry
};

class HttpEngine : public QObject {
    Q_OBJECT
public:
    enum Operation { Get = 1, Post = 2, Put = 3 };

    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr int DefaultMaxAttempts = 3;
    static constexpr int PauseAfterSuccessMs = 100;
    static constexpr int PauseAfterFailureMs = 1000;
    // The addresses come from outside (the calendar service's answers, the
    // command line), so no reply may hold the engine or the memory for
    // ever: a reply kept in memory and a download to a file each have a
    // size limit, and every attempt a time limit that data trickling in
    // does not extend. A request that reaches either limit fails at once,
    // without further attempts, and the queue moves on; silence for the
    // time-out is a failed attempt, as a network error is.
    static constexpr qint64 MaxReplyBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxDownloadBytes = 64 * 1024 * 1024;
    static constexpr int DefaultDeadlineMs = 30000;

    // The process-wide engine, created on first use.
    static HttpEngine *instance();
    ~HttpEngine() override;

    // Form posts; the reply goes out through finished(). QUrlQuery reads
    // "%xx" in a value as an encoded character, so a literal "%" is added to
    // the form as "%25"; every value is then sent fully percent-encoded.
    void post(const QUrl &url, const QByteArray &body);
    void post(const QUrl &url, const QUrlQuery &form);
    // The slot must take exactly one QNetworkReply* (SLOT() form). Without
    // receiver or slot the reply goes out through finished(). False when the
    // request was not queued (incompatible slot, download file in the way).
    bool get(const QUrl &url, const QString &fileName, QObject *receiver, const char *slot);
    bool get(const QUrl &url, QObject *receiver, const char *slot);
    bool put(const QNetworkRequest &request, const QByteArray &body, QObject *receiver, const char *slot);

    // Silence allowed per request; counts from the last progress.
    void setTimeout(int ms);
    // The most an attempt may take in all, from sending to the last byte.
    void setDeadline(int ms);
    // The size limits of replies kept in memory and of downloads to a file.
    void setSizeLimits(qint64 replyBytes, qint64 downloadBytes);
    void setMaxAttempts(int attempts);
    // The pause before the next request after a delivered success, and after
    // a failed attempt or a delivered failure.
    void setPauses(int afterSuccessMs, int afterFailureMs);

    // Takes back the receiver's requests: those waiting leave the queue, and
    // the one in flight is aborted (its connection closed, nothing of it
    // reaches anybody); the next request follows after the pause after a
    // failure.
    void withdraw(const QObject *receiver);
    // Empties the queue. A reply still in flight for a removed entry reaches
    // nobody.
    void clearQueue();
    int queueLength() const;

    // The stored permission; false when the user was never asked.
    static bool httpEnabled();
    // Whether the engine sends a request to the address at all: a valid
    // http or https address with a host.
    static bool isFetchable(const QUrl &url);

    // The body as the debug log shows it: values of secret form fields
    // (the live ticker's password "Benutzer") replaced by "*****".
    static QByteArray maskedBody(const QByteArray &body);
    // Form encoding of the fields: every byte outside the unreserved set is
    // percent-encoded, so "+", "%" and "&" in a value reach the server as
    // typed.
    static QByteArray formBody(const QUrlQuery &form);

public slots:
    // Asks the user whether internet access is allowed and stores the answer.
    void enableHttp();
    void sendFromQueue();
    void objectDeleted(QObject *object);
    void quit();

signals:
    void finished(QNetworkReply *reply);
    void downloadProgress(QString fileName, qlonglong size);

private:
    HttpEngine();

    // The attempt in flight has reported its outcome.
    void attemptFinished(HttpAttempt *attempt);
    // A request is over: its reply goes to its receiver (or out through
    // finished()), the entry leaves the queue and the next is paced.
    void deliver(quint64 serial, QNetworkReply *reply);
    // The first request's reply is handled: the permission is written back.
    void releaseGuard();

    bool acceptReceiver(HttpRequest &entry, const char *what);
    void enqueue(HttpRequest entry);
    void removeHead(quint64 serial);
    void schedule(int ms);
    void traceRequest(const HttpRequest &entry, const QNetworkRequest &sent, QNetworkReply *reply) const;
    static bool prepareDownload(const QString &fileName);

    QList<HttpRequest> m_queue;
    mutable QMutex m_lock;
    QNetworkAccessManager *m_manager = nullptr;
    HttpAttempt *m_attempt = nullptr; // of the request in flight
    quint64 m_currentSerial = 0;
    quint64 m_nextSerial = 1;
    int m_maxAttempts = DefaultMaxAttempts;
    int m_timeout = DefaultTimeoutMs;
    int m_pauseSuccess = PauseAfterSuccessMs;
    int m_pauseFailure = PauseAfterFailureMs;
    int m_attempts = 0;
    int m_deadline = DefaultDeadlineMs;
    qint64 m_replyLimit = MaxReplyBytes;
    qint64 m_downloadLimit = MaxDownloadBytes;
    QTimer m_sendTimer; // the pause before the next request
    bool m_busy = false;
    bool m_enabled = true;
    bool m_checkPending = true; // the first-request guard still has to run
    bool m_guardArmed = false;  // the guard switched access off for the request in flight
};
