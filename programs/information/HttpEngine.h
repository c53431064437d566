#pragma once

// The information program's one HTTP client: a first-in-first-out queue of
// requests sent one at a time, each watched by a time-out, retried a fixed
// number of times and followed by a pause before the next. Replies go to the
// receiver's slot named in the request, or out through finished() for
// requests without receiver. It also keeps the user's permission for internet
// access ("HTTP_enabled"): while access is off every request is answered at
// once by an InvalidReply.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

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

// The answer to a request that never went on the network: internet access is
// switched off, or the address is not one the engine may fetch. Carries the
// error and its text and no data; it is finished from the start.
class InvalidReply : public QNetworkReply {
    Q_OBJECT
public:
    // Internet access switched off (error 99).
    InvalidReply();
    InvalidReply(NetworkError code, const QString &text, const QUrl &url = QUrl());

    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// A finished reply as the engine took it off the network: the request,
// status, headers and error of the reply it copies, and the body the engine
// collected while the reply came in (empty for a download, whose body went
// to its file).
class BufferedReply : public QNetworkReply {
    Q_OBJECT
public:
    BufferedReply(const QNetworkReply &from, const QByteArray &body);

    void abort() override {}
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_read = 0;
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
    // without further attempts, and the queue moves on.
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
    void httpResponse(QNetworkReply *reply);
    void progress();
    void timeout();
    void sendFromQueue();
    void objectDeleted(QObject *object);
    void quit();

signals:
    void finished(QNetworkReply *reply);
    void downloadProgress(QString fileName, qlonglong size);

private:
    HttpEngine();

    // Why the engine itself ended the reply in flight.
    enum class Cutoff { None, TooLarge, Deadline, Encoded };
    void cutOff(Cutoff why);
    void abortCurrent();
    void deadlinePassed();
    void headersArrived();
    // Takes what has arrived of the reply in flight: counted against its
    // limit, then kept or written to the download's file.
    void takeData();

    bool acceptReceiver(HttpRequest &entry, const char *what);
    void enqueue(HttpRequest entry);
    void removeHead(quint64 serial);
    void schedule(int ms);
    void traceRequest(const HttpRequest &entry, const QNetworkRequest &sent, QNetworkReply *reply) const;
    static bool prepareDownload(const QString &fileName);

    QList<HttpRequest> m_queue;
    mutable QMutex m_lock;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_current = nullptr;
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
    qint64 m_received = 0; // of the reply in flight, taken so far
    QByteArray m_body;     // of the reply in flight, when it is kept in memory
    Cutoff m_cutoff = Cutoff::None;
    QString m_refusedEncoding;
    QTimer m_timer;         // the time-out watch
    QTimer m_deadlineTimer; // the whole attempt
    QTimer m_sendTimer;     // the pause before the next request
    bool m_busy = false;
    bool m_aborting = false; // inside abortCurrent()
    bool m_enabled = true;
    bool m_checkPending = true; // the first-request guard still has to run
    bool m_guardArmed = false;  // the guard switched access off for the request in flight
};
