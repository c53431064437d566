#pragma once

// One try of one HTTP request: the network reply it owns, the limits that
// reply is held to (its size, the silence allowed, the whole time), where
// its body goes (kept in memory or written to a download's ".part" file),
// and the abort when a limit is passed. It reports once, through
// finished(), with one outcome: the reply came whole, the attempt cut it off
// for a cause it names, or the reply failed. It never reports from inside a
// call into it or a signal of its reply, and a reply it cut off has had its
// connection closed by then: whoever is told may ask the user at leisure.
//
// The queue, retries, pauses and delivery are the engine's.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class HttpAttempt : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Pending, // not finished yet
        Done,    // the reply came whole and without error
        Cut,     // the attempt ended the reply itself, see cause()
        Failed,  // the network failed it, or its download could not be stored
    };
    enum class Cause {
        None,
        TooLarge, // more than the size limit announced or arrived
        Encoded,  // packed although asked for as it is
        Deadline, // not complete within the whole time
        Silence,  // nothing arrived for the silence allowed
        Network,  // a network or HTTP error
        NotStored // the download could not be written or moved to its name
    };
    struct Limits {
        qint64 bytes = 0;   // the most the body may hold
        int silenceMs = 0;  // counts from the last sign of progress
        int deadlineMs = 0; // the whole attempt, data trickling in or not
    };

    // What the network may hold of a reply that the attempt has not taken
    // yet: beyond it the network waits for the attempt.
    static constexpr qint64 ReadBufferBytes = 256 * 1024;
    // A download is written to its file in pieces of at least this size; the
    // rest is appended when the reply is complete.
    static constexpr qint64 MinWriteBytes = 4096;

    // Takes charge of a reply that has just been sent; an empty file name
    // keeps the body in memory. The timers run from here.
    HttpAttempt(QNetworkReply *reply, const QString &fileName, const Limits &limits, QObject *parent = nullptr);
    // An attempt ended before it finished aborts its reply.
    ~HttpAttempt() override;

    Outcome outcome() const { return m_outcome; }
    Cause cause() const { return m_cause; }
    // The error of the reply the receiver gets (NoError only for Done);
    // OperationCanceledError while the attempt is pending.
    QNetworkReply::NetworkError error() const { return m_error; }
    // The reply as its receiver gets it, finished: a copy of the network's
    // reply with the body taken (empty for a download), or for a cut and a
    // download not stored an InvalidReply whose text names the cause. The
    // caller owns it; null before finished() and after the first call.
    QNetworkReply *takeResult() { return m_result.release(); }

    static const char *causeName(Cause cause);

signals:
    void finished(HttpAttempt *attempt);
    // A download's ".part" file has grown to `size` bytes.
    void downloadProgress(const QString &fileName, qlonglong size);

private:
    void headersArrived();
    void progress();
    void replyFinished();
    // Takes what has arrived: counted against the limit, then kept or
    // written to the ".part" file. False when the attempt was cut.
    bool takeData(bool complete);
    void silencePassed();
    void cut(Cause why);
    // Stops the timers and reports one turn of the event loop later.
    void end(Outcome outcome, Cause cause);
    void report();
    QNetworkReply *makeResult() const;

    QPointer<QNetworkReply> m_reply;
    const QString m_fileName;
    const Limits m_limits;
    QTimer m_silence;
    QTimer m_deadline;
    qint64 m_received = 0;
    QByteArray m_body; // when the body is kept in memory
    QString m_refusedEncoding;
    Outcome m_outcome = Outcome::Pending;
    Cause m_cause = Cause::None;
    std::unique_ptr<QNetworkReply> m_result;
    QNetworkReply::NetworkError m_error = QNetworkReply::OperationCanceledError;
};
