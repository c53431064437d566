#include "HttpReplies.h"

#include "LumoTools.h"

#include <QCoreApplication>

#include <algorithm>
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

namespace {

// Characters that would act on the text they stand in rather than show:
// controls (a terminal's escapes, a bell) and the direction embeddings,
// overrides and isolates that would turn the rest of the line around.
bool actsOnText(QChar c)
{
    const ushort u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// One line of plain text, cut to its characters.
QString plainLine(const QString &read, int maxChars)
{
    QString line;
    line.reserve(read.size());
    for (const QChar c : read) {
        if (!actsOnText(c))
            line += c;
        else if (c.isSpace())
            line += QLatin1Char(' ');
    }
    line = line.simplified();
    // Not cut inside a character of two halves, nor left with a space
    // before the quote that closes it.
    const int cut = line.size() > maxChars && line.at(maxChars - 1).isHighSurrogate() ? maxChars - 1 : maxChars;
    return line.left(cut).trimmed();
}

// The server's reason phrase as one short line of plain text. Qt 5 hands it
// over as a string it read as Latin-1, one character per byte; those bytes
// are read once, as every text from outside is.
QString reasonPhrase(const QNetworkReply &reply)
{
    const QString read = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (std::all_of(read.cbegin(), read.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return outsideLine(read.toLatin1(), 80);
    return plainLine(read, 80);
}

} // namespace

QString outsideLine(const QByteArray &bytes, int maxChars)
{
    const int utf8 = utf8TextLength(bytes.constData(), bytes.size(), false);
    return plainLine(utf8 >= 0 ? QString::fromUtf8(bytes.constData(), utf8) : QString::fromLatin1(bytes), maxChars);
}

QString statusError(const QNetworkReply &reply, bool translated)
{
    static const char context[] = "BufferedReply";
    static const char withReason[] =
        QT_TRANSLATE_NOOP("BufferedReply", "Der Server antwortete auf %1 mit dem Status %2 „%3“.");
    static const char withoutReason[] =
        QT_TRANSLATE_NOOP("BufferedReply", "Der Server antwortete auf %1 mit dem Status %2.");
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Below 100 the network failed (refused, closed, timed out...): then the
    // status, if any came, is not what went wrong.
    if (status < 400 || int(reply.error()) < 100)
        return QString();
    const QString reason = reasonPhrase(reply);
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
