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
    setError(from.error(), from.errorString());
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
