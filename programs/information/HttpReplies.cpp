#include "HttpReplies.h"

#include <QCoreApplication>

#include <cstring>

// --- InvalidReply ------------------------------------------------------------

InvalidReply::InvalidReply()
    : InvalidReply(
          UnknownNetworkError,
          QCoreApplication::translate(
              "QNetworkReply", "Internetzugriff ausgeschaltet!<br> siehe Menü - Einstellungen - Internetzugriff "))
{}

InvalidReply::InvalidReply(NetworkError code, const QString &text, const QUrl &url) : QNetworkReply(nullptr)
{
    setOperation(QNetworkAccessManager::CustomOperation);
    setUrl(url);
    // Open, so reading the (empty) body is no misuse of the device.
    setOpenMode(QIODevice::ReadOnly);
    setError(code, text);
    setFinished(true);
}

// --- statusError -------------------------------------------------------------

QString statusError(const QNetworkReply &reply, bool translated)
{
    static const char context[] = "BufferedReply";
    static const char withReason[] = QT_TRANSLATE_NOOP("BufferedReply", "Der Server antwortete auf %1 mit dem Status %2 „%3“.");
    static const char withoutReason[] = QT_TRANSLATE_NOOP("BufferedReply", "Der Server antwortete auf %1 mit dem Status %2.");
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Below 100 the network failed (refused, closed, timed out...): then the
    // status, if any came, is not what went wrong.
    if (status < 400 || int(reply.error()) < 100)
        return QString();
    // The phrase is the server's: one short line of it.
    const QString reason =
        QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()).simplified().left(80);
    const auto text = [&](const char *source) {
        return translated ? QCoreApplication::translate(context, source) : QString::fromUtf8(source);
    };
    const QString url = reply.url().toDisplayString();
    if (reason.isEmpty())
        return text(withoutReason).arg(url, QString::number(status));
    return text(withReason).arg(url, QString::number(status), reason);
}

// --- BufferedReply -----------------------------------------------------------

BufferedReply::BufferedReply(const QNetworkReply &from, const QByteArray &body) : QNetworkReply(nullptr), m_body(body)
{
    setRequest(from.request());
    setUrl(from.url());
    setOperation(from.operation());
    const auto headers = from.rawHeaderPairs();
    for (const auto &header : headers)
        setRawHeader(header.first, header.second);
    for (const QNetworkRequest::Attribute a :
         {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute,
          QNetworkRequest::RedirectionTargetAttribute, QNetworkRequest::ConnectionEncryptedAttribute}) {
        const QVariant value = from.attribute(a);
        if (value.isValid())
            setAttribute(a, value);
    }
    setOpenMode(QIODevice::ReadOnly);
    const QString status = statusError(from);
    setError(from.error(), status.isEmpty() ? from.errorString() : status);
    setFinished(true);
}

qint64 BufferedReply::bytesAvailable() const { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }

qint64 BufferedReply::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, m_body.size() - m_read);
    if (n <= 0)
        return -1; // all of it was read: the end
    std::memcpy(data, m_body.constData() + m_read, size_t(n));
    m_read += n;
    return n;
}
