#include "HttpAttempt.h"

#include "HttpReplies.h"

#include <QDebug>
#include <QFile>

namespace {

QString partName(const QString &fileName) { return fileName + QStringLiteral(".part"); }

} // namespace

HttpAttempt::HttpAttempt(QNetworkReply *reply, const QString &fileName, const Limits &limits, QObject *parent)
    : QObject(parent), m_reply(reply), m_fileName(fileName), m_limits(limits)
{
    // A bounded buffer makes the network wait for the attempt instead of
    // piling the reply up in memory; the attempt takes what comes as it
    // comes, counts it and keeps it (or writes it to the download's file).
    // Qt hands the size to its network thread only once the request has
    // started there, which for a POST or PUT is a turn of the event loop
    // later: so it is handed over again then, and once more when the
    // headers are in.
    reply->setReadBufferSize(ReadBufferBytes);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_reply && m_outcome == Outcome::Pending && !m_reply->isFinished())
                m_reply->setReadBufferSize(ReadBufferBytes);
        },
        Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpAttempt::headersArrived);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpAttempt::progress);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpAttempt::progress);
    // The progress signals come at most every 100 ms; every piece of data
    // is taken when it arrives.
    connect(reply, &QIODevice::readyRead, this, &HttpAttempt::progress);
    connect(reply, &QNetworkReply::finished, this, &HttpAttempt::replyFinished);

    // Neither limit comes early: they are what the services are promised.
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    connect(&m_silence, &QTimer::timeout, this, &HttpAttempt::silencePassed);
    m_silence.start(m_limits.silenceMs);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { cut(Cause::Deadline); });
    m_deadline.start(m_limits.deadlineMs);

    if (reply->isFinished())
        QMetaObject::invokeMethod(this, &HttpAttempt::replyFinished, Qt::QueuedConnection);
}

HttpAttempt::~HttpAttempt()
{
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
        // Possibly inside one of its own signals.
        m_reply->deleteLater();
    }
    if (m_outcome == Outcome::Pending && !m_fileName.isEmpty())
        QFile::remove(partName(m_fileName));
}

const char *HttpAttempt::causeName(Cause cause)
{
    switch (cause) {
    case Cause::None: return "none";
    case Cause::TooLarge: return "reply too large";
    case Cause::Encoded: return "reply encoded";
    case Cause::Deadline: return "deadline passed";
    case Cause::Silence: return "silence";
    case Cause::Network: return "network error";
    case Cause::NotStored: return "download not stored";
    }
    return "?";
}

// --- while the reply comes in -------------------------------------------------

void HttpAttempt::headersArrived()
{
    if (m_outcome != Outcome::Pending || !m_reply)
        return;
    m_silence.start(m_limits.silenceMs);
    // The network thread of a POST or PUT may not have had the size yet.
    m_reply->setReadBufferSize(ReadBufferBytes);
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
        // Asked for as it is and sent packed all the same: its real size
        // is unknown until it is unpacked, which nobody here does.
        m_refusedEncoding = outsideLine(encoding, 40);
        cut(Cause::Encoded);
        return;
    }
    takeData(false);
}

void HttpAttempt::progress()
{
    if (m_outcome != Outcome::Pending)
        return;
    m_silence.start(m_limits.silenceMs);
    takeData(false);
}

bool HttpAttempt::takeData(bool complete)
{
    // A reply that Qt has closed (a network failure) holds nothing more.
    if (!m_reply || !m_reply->isOpen())
        return true;
    // Refused as soon as the size is announced or the data has grown past
    // it; an error page counts like any other body.
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const qint64 available = m_reply->bytesAvailable();
    if (announced > m_limits.bytes || m_received + available > m_limits.bytes) {
        cut(Cause::TooLarge);
        return false;
    }
    if (m_fileName.isEmpty()) {
        // Taken as it comes, so the network never waits on a full buffer
        // that nobody reads.
        const QByteArray data = m_reply->readAll();
        m_received += data.size();
        m_body += data;
        return true;
    }
    if (available < MinWriteBytes && !complete)
        return true;
    qDebug() << (complete ? "FINALE saveAs" : "saveAs") << m_fileName << available;
    QFile file(partName(m_fileName));
    const QByteArray data = m_reply->read(available);
    if (!file.open(QIODevice::Append) || file.write(data) != data.size()) {
        qDebug("writing part. failed ");
        cut(Cause::NotStored);
        return false;
    }
    file.close();
    m_received += data.size();
    if (!data.isEmpty())
        emit downloadProgress(m_fileName, file.size());
    return true;
}

void HttpAttempt::replyFinished()
{
    if (m_outcome != Outcome::Pending || !m_reply)
        return;
    // What is left of a complete reply counts against its limit too, and an
    // error reply's body is kept (it may still say something).
    if (!takeData(true))
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        if (!m_fileName.isEmpty())
            QFile::remove(partName(m_fileName));
        end(Outcome::Failed, Cause::Network);
        return;
    }
    if (!m_fileName.isEmpty()) {
        const QString part = partName(m_fileName);
        if (!QFile::rename(part, m_fileName)) {
            QFile::remove(part);
            end(Outcome::Failed, Cause::NotStored);
            return;
        }
    }
    end(Outcome::Done, Cause::None);
}

void HttpAttempt::silencePassed()
{
    qDebug("HttpAttempt: nothing for %d ms, m_reply=%p", m_limits.silenceMs, static_cast<void *>(m_reply.data()));
    cut(Cause::Silence);
}

// --- the end ---------------------------------------------------------------------

void HttpAttempt::cut(Cause why)
{
    if (m_outcome != Outcome::Pending)
        return;
    qDebug("HttpAttempt: %s, m_reply=%p aborted", causeName(why), static_cast<void *>(m_reply.data()));
    if (m_reply) {
        // Nothing more of it is read. Aborting closes the connection; Qt
        // reports the reply finished from inside abort(), before its network
        // thread hears of it, which is why the outcome waits a turn.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (!m_fileName.isEmpty())
        QFile::remove(partName(m_fileName));
    end(why == Cause::NotStored ? Outcome::Failed : Outcome::Cut, why);
}

void HttpAttempt::end(Outcome outcome, Cause cause)
{
    m_silence.stop();
    m_deadline.stop();
    m_outcome = outcome;
    m_cause = cause;
    QMetaObject::invokeMethod(this, &HttpAttempt::report, Qt::QueuedConnection);
}

void HttpAttempt::report()
{
    m_result.reset(makeResult());
    m_error = m_result->error();
    m_body.clear();
    emit finished(this);
}

QNetworkReply *HttpAttempt::makeResult() const
{
    const QUrl url = m_reply ? m_reply->url() : QUrl();
    // Shown as rich text: nothing from outside may become markup.
    const QString from = url.toDisplayString().toHtmlEscaped();
    const int seconds = ((m_cause == Cause::Silence ? m_limits.silenceMs : m_limits.deadlineMs) + 999) / 1000;
    switch (m_cause) {
    case Cause::TooLarge:
        return new InvalidReply(QNetworkReply::UnknownContentError,
                                tr("Die Antwort von %1 ist größer als %2 kB und wurde abgebrochen.")
                                    .arg(from, QString::number(m_limits.bytes / 1024)),
                                url);
    case Cause::Encoded:
        return new InvalidReply(QNetworkReply::UnknownContentError,
                                tr("Die Antwort von %1 ist mit „%2“ kodiert und wurde abgebrochen.")
                                    .arg(from, m_refusedEncoding.toHtmlEscaped()),
                                url);
    case Cause::Deadline:
        return new InvalidReply(QNetworkReply::TimeoutError,
                                tr("Die Antwort von %1 war nach %2 Sekunden nicht vollständig und wurde abgebrochen.")
                                    .arg(from, QString::number(seconds)),
                                url);
    case Cause::Silence:
        return new InvalidReply(QNetworkReply::OperationCanceledError,
                                tr("Die Antwort von %1 stockte %2 Sekunden lang und wurde abgebrochen.")
                                    .arg(from, QString::number(seconds)),
                                url);
    case Cause::NotStored:
        return new InvalidReply(QNetworkReply::OperationCanceledError,
                                tr("Die Datei %1 konnte nicht gespeichert werden.").arg(m_fileName.toHtmlEscaped()),
                                url);
    case Cause::None:
    case Cause::Network: break;
    }
    if (!m_reply)
        return new InvalidReply(QNetworkReply::OperationCanceledError, QString(), url);
    return new BufferedReply(*m_reply, m_body);
}
