#include "HttpEngine.h"

#include "LumoPrompt.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QUrlQuery>

#include <cstring>
#include <limits>

namespace {

const char enabledKey[] = "HTTP_enabled";
const char fileNameProperty[] = "FILENAME";

// Form fields whose values never reach the log.
const char *const secretFields[] = {"Benutzer"};

HttpEngine *s_instance = nullptr;

// What the network may hold of a reply that the engine has not taken yet:
// beyond it the network waits for the engine.
constexpr qint64 ReadChunkBytes = 256 * 1024;

// A download is written to its file in pieces of at least this size; the
// rest is appended when the reply is complete.
constexpr qint64 MinWriteBytes = 4096;

QString &agentText()
{
    static QString agent = QStringLiteral("Fenko-HttpEngine");
    return agent;
}

const char *operationName(QNetworkAccessManager::Operation op)
{
    switch (op) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::GetOperation: return "GET";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DEL";
    case QNetworkAccessManager::CustomOperation: return "CUSTOM";
    default: return "???";
    }
}

} // namespace

bool HttpEngine::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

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

// --- HttpEngine --------------------------------------------------------------

HttpEngine *HttpEngine::instance()
{
    if (!s_instance)
        new HttpEngine();
    return s_instance;
}

HttpEngine::HttpEngine() : QObject(nullptr)
{
    s_instance = this;
    // Every network access manager brings Qt's bearer management along,
    // whose thread reads all interfaces every 10 s and wakes the main thread
    // with what it found, for the whole run. The engine never asks it
    // anything (its requests need no network session), so its period is
    // made as long as Qt takes, unless the user set one. Read once, when the
    // first manager of the process is made.
    if (!qEnvironmentVariableIsSet("QT_BEARER_POLL_TIMEOUT"))
        qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max()));
    m_manager = new QNetworkAccessManager();
    connect(m_manager, &QNetworkAccessManager::finished, this, &HttpEngine::httpResponse);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpEngine::timeout);
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &HttpEngine::deadlinePassed);
    // The pauses are part of what the services are promised.
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sendTimer, &QTimer::timeout, this, &HttpEngine::sendFromQueue);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &HttpEngine::quit);

    // A later engine (after quit) must not repeat the platform part.
    static bool agentDone = false;
    if (!agentDone) {
        agentDone = true;
        agentText() += QStringLiteral(" (") + QSysInfo::prettyProductName() + QLatin1Char(' ') +
                       QSysInfo::currentCpuArchitecture() + QStringLiteral(") ") + QHostInfo::localHostName();
    }
}

HttpEngine::~HttpEngine() { quit(); }

bool HttpEngine::httpEnabled() { return QSettings().value(QLatin1String(enabledKey), false).toBool(); }

void HttpEngine::setTimeout(int ms) { m_timeout = ms; }

void HttpEngine::setMaxAttempts(int attempts) { m_maxAttempts = attempts; }

void HttpEngine::setDeadline(int ms) { m_deadline = ms; }

void HttpEngine::setSizeLimits(qint64 replyBytes, qint64 downloadBytes)
{
    m_replyLimit = replyBytes;
    m_downloadLimit = downloadBytes;
}

void HttpEngine::setPauses(int afterSuccessMs, int afterFailureMs)
{
    m_pauseSuccess = afterSuccessMs;
    m_pauseFailure = afterFailureMs;
}

int HttpEngine::queueLength() const
{
    QMutexLocker lock(&m_lock);
    return m_queue.size();
}

void HttpEngine::clearQueue()
{
    QMutexLocker lock(&m_lock);
    m_queue.clear();
}

// --- requests ----------------------------------------------------------------

QByteArray HttpEngine::formBody(const QUrlQuery &form)
{
    QByteArray body;
    const auto items = form.queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}

void HttpEngine::post(const QUrl &url, const QByteArray &body)
{
    HttpRequest entry;
    entry.request = QNetworkRequest(url);
    entry.request.setRawHeader("User-Agent", agentText().toUtf8());
    entry.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    entry.body = body;
    entry.operation = Post;
    enqueue(entry);
}

void HttpEngine::post(const QUrl &url, const QUrlQuery &form) { post(url, formBody(form)); }

bool HttpEngine::get(const QUrl &url, const QString &fileName, QObject *receiver, const char *slot)
{
    if (!prepareDownload(fileName))
        return false;
    HttpRequest entry;
    entry.request = QNetworkRequest(url);
    entry.request.setRawHeader("User-Agent", agentText().toUtf8());
    entry.operation = Get;
    entry.fileName = fileName;
    entry.receiver = receiver;
    entry.slot = slot;
    if (!acceptReceiver(entry, "get"))
        return false;
    qDebug() << "HttpEngine::get" << url;
    enqueue(entry);
    return true;
}

bool HttpEngine::get(const QUrl &url, QObject *receiver, const char *slot)
{
    return get(url, QString(), receiver, slot);
}

bool HttpEngine::put(const QNetworkRequest &request, const QByteArray &body, QObject *receiver, const char *slot)
{
    HttpRequest entry;
    entry.request = request;
    entry.body = body;
    entry.operation = Put;
    entry.receiver = receiver;
    entry.slot = slot;
    if (!acceptReceiver(entry, "put"))
        return false;
    qDebug() << "HttpEngine::put" << request.url();
    enqueue(entry);
    return true;
}

bool HttpEngine::acceptReceiver(HttpRequest &entry, const char *what)
{
    if (!entry.receiver || entry.slot.isEmpty()) {
        entry.receiver = nullptr;
        entry.slot.clear();
        return true;
    }
    // SLOT() and SIGNAL() put a code digit before the name.
    QByteArray signature = entry.slot;
    if (!signature.isEmpty() && signature.at(0) >= '0' && signature.at(0) <= '9')
        signature.remove(0, 1);
    signature = QMetaObject::normalizedSignature(signature.constData());
    // The reply is handed over as the one argument, so the method must take
    // exactly that; one without arguments would be called with nothing.
    const int index = entry.receiver->metaObject()->indexOfMethod(signature.constData());
    const QMetaMethod method = index >= 0 ? entry.receiver->metaObject()->method(index) : QMetaMethod();
    if (!method.isValid() || method.parameterCount() != 1 ||
        method.parameterTypes().value(0) != QByteArrayLiteral("QNetworkReply*")) {
        qDebug("HttpEngine::%s: receiver method is not compatible, ignoring request", what);
        entry.receiver = nullptr;
        entry.slot.clear();
        return false;
    }
    entry.slot = signature;
    connect(entry.receiver, &QObject::destroyed, this, &HttpEngine::objectDeleted, Qt::UniqueConnection);
    return true;
}

void HttpEngine::enqueue(HttpRequest entry)
{
    bool wasEmpty;
    {
        QMutexLocker lock(&m_lock);
        entry.serial = m_nextSerial++;
        wasEmpty = m_queue.isEmpty();
        m_queue.append(entry);
    }
    if (wasEmpty) {
        m_attempts = 0;
        sendFromQueue();
    }
}

void HttpEngine::removeHead(quint64 serial)
{
    {
        QMutexLocker lock(&m_lock);
        if (!m_queue.isEmpty() && m_queue.first().serial == serial)
            m_queue.removeFirst();
    }
    m_attempts = 0;
}

void HttpEngine::schedule(int ms)
{
    if (m_manager)
        m_sendTimer.start(ms);
}

bool HttpEngine::prepareDownload(const QString &fileName)
{
    if (fileName.isEmpty())
        return true;
    QString message;
    const QString paths[] = {fileName, fileName + QStringLiteral(".part")};
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (info.isFile() || info.isSymLink()) {
            if (!QFile::remove(path))
                message += QStringLiteral("<br>") +
                           tr("%1 existiert, kann aber nicht überschrieben werden!").arg(path.toHtmlEscaped());
        } else {
            message += QStringLiteral("<br>") + tr("%1 existiert, ist aber keine Datei!").arg(path.toHtmlEscaped());
        }
    }
    if (message.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Download"),
                    message + QStringLiteral("<br><br>") + tr("Die Datei kann nicht heruntergeladen werden!"),
                    QMessageBox::Ok);
    LumoPrompt::exec(&box);
    return false;
}

// --- sending -----------------------------------------------------------------

void HttpEngine::sendFromQueue()
{
    if (!m_manager)
        return; // quit: nothing goes out any more
    HttpRequest entry;
    {
        QMutexLocker lock(&m_lock);
        if (m_busy) {
            lock.unlock();
            qDebug(">>>>>>>>>>>  HttpEngine::sendFromQueue  called, while active <<<<<<<<<<<<<<<<<<");
            return;
        }
        if (m_queue.isEmpty())
            return;
        entry = m_queue.first();
        m_busy = true;
    }

    if (!prepareDownload(entry.fileName)) {
        removeHead(entry.serial);
        m_busy = false;
        schedule(m_pauseSuccess);
        return;
    }

    // First request after start-up: the stored permission is off while it
    // is in flight, so a crash in the network start leaves access off.
    if (m_checkPending) {
        m_enabled = QSettings().value(QLatin1String(enabledKey), false).toBool();
        if (!m_enabled && !QSettings().contains(QLatin1String(enabledKey))) {
            enableHttp();
            m_enabled = QSettings().value(QLatin1String(enabledKey), false).toBool();
        }
        QSettings settings;
        settings.setValue(QLatin1String(enabledKey), false);
        settings.sync(); // on disk before the network starts
        m_checkPending = false;
        m_guardArmed = true;
    }
    if (!m_manager)
        return; // quit while the question was open

    m_currentSerial = entry.serial;
    if (!m_enabled || !isFetchable(entry.request.url())) {
        // Never retried, never on the network.
        if (!m_enabled)
            m_current = new InvalidReply();
        else
            m_current = new InvalidReply(
                QNetworkReply::ProtocolUnknownError,
                tr("Nur http- und https-Adressen werden abgerufen: %1").arg(entry.request.url().toDisplayString()),
                entry.request.url());
        m_current->setProperty(fileNameProperty, entry.fileName);
        m_attempts = m_maxAttempts;
        httpResponse(m_current);
        return;
    }

    QNetworkRequest request = entry.request;
    if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // The server must prove who it is against the system's authorities.
        QSslConfiguration ssl = request.sslConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        request.setSslConfiguration(ssl);
    }
    // Without a wish of its own Qt asks for compressed replies and inflates
    // them before anyone can count them: a small body could grow without
    // bound. The replies are short texts; they come as they are.
    request.setRawHeader("Accept-Encoding", "identity");
    switch (entry.operation) {
    case Post: m_current = m_manager->post(request, entry.body); break;
    case Put: m_current = m_manager->put(request, entry.body); break;
    default: m_current = m_manager->get(request); break;
    }
    qDebug("HttpEngine::sendFromQueue  m_reply = %p", static_cast<void *>(m_current));
    traceRequest(entry, request, m_current);
    if (!m_current) {
        removeHead(entry.serial);
        m_busy = false;
        schedule(m_pauseFailure);
        return;
    }
    // A bounded buffer makes the network wait for the engine instead of
    // piling the reply up in memory; the engine takes what comes as it
    // comes, counts it and keeps it (or writes it to the download's file).
    // Qt hands the size to its network thread only once the request has
    // started there, which for a POST or PUT is a turn of the event loop
    // later: so it is handed over again then, and once more when the
    // headers are in.
    m_current->setReadBufferSize(ReadChunkBytes);
    QPointer<QNetworkReply> started(m_current);
    QMetaObject::invokeMethod(
        this,
        [started] {
            if (started && !started->isFinished())
                started->setReadBufferSize(ReadChunkBytes);
        },
        Qt::QueuedConnection);
    m_current->setProperty(fileNameProperty, entry.fileName);
    m_received = 0;
    m_body.clear();
    m_cutoff = Cutoff::None;
    connect(m_current, &QNetworkReply::metaDataChanged, this, &HttpEngine::headersArrived);
    connect(m_current, &QNetworkReply::downloadProgress, this, &HttpEngine::progress);
    connect(m_current, &QNetworkReply::uploadProgress, this, &HttpEngine::progress);
    // The progress signals come at most every 100 ms; every piece of data
    // is taken when it arrives.
    connect(m_current, &QIODevice::readyRead, this, &HttpEngine::progress);
    m_timer.start(m_timeout);
    m_deadlineTimer.start(m_deadline);
}

QByteArray HttpEngine::maskedBody(const QByteArray &body)
{
    QList<QByteArray> fields = body.split('&');
    for (QByteArray &field : fields) {
        const int eq = field.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray key = field.left(eq);
        key.replace('+', ' ');
        key = QByteArray::fromPercentEncoding(key);
        for (const char *secret : secretFields)
            if (key == secret)
                field = field.left(eq + 1) + "*****";
    }
    return fields.join('&');
}

void HttpEngine::traceRequest(const HttpRequest &entry, const QNetworkRequest &sent, QNetworkReply *reply) const
{
    if (!reply) {
        qDebug() << sent.url() << "FAILED";
        return;
    }
    qDebug() << operationName(reply->operation()) << sent.url();
    const auto headers = sent.rawHeaderList();
    for (const QByteArray &name : headers)
        qDebug().noquote() << QString::fromUtf8(name + '=' + sent.rawHeader(name));
    const QByteArray contentType = sent.header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (!entry.body.isEmpty() || !contentType.isEmpty()) {
        qDebug("-----  content ---------");
        // Only form bodies carry named fields; the ticker's password is one.
        const bool form = contentType.startsWith("application/x-www-form-urlencoded");
        qDebug().noquote() << QString::fromUtf8(form ? maskedBody(entry.body) : entry.body);
        qDebug(" ");
    }
}

// --- replies -----------------------------------------------------------------

void HttpEngine::httpResponse(QNetworkReply *reply)
{
    qDebug("HttpEngine::httpResponse(%p) %p", static_cast<void *>(reply), static_cast<void *>(m_current));
    if (!m_current) {
        qDebug(">>>>>>>>>>>>>><< void HttpEngine::httpResponse  called twice !!! <<<<<<<<<<<<<<<<<<< ");
        return;
    }
    if (reply && reply != m_current) {
        // Not the reply of the request in flight: it belongs to no one.
        qDebug("HttpEngine::httpResponse: reply of no request in flight, dropped");
        reply->deleteLater();
        return;
    }
    if (m_aborting) {
        const QPointer<QNetworkReply> aborted(m_current);
        QMetaObject::invokeMethod(
            this,
            [this, aborted] {
                if (aborted && aborted == m_current)
                    httpResponse(aborted);
            },
            Qt::QueuedConnection);
        return;
    }
    m_timer.stop();
    m_deadlineTimer.stop();
    if (m_guardArmed) {
        QSettings settings;
        settings.setValue(QLatin1String(enabledKey), m_enabled);
        settings.sync();
        m_guardArmed = false;
    }
    QNetworkReply *current = m_current;
    m_current = nullptr;
    const quint64 serial = m_currentSerial;
    Cutoff cutoff = m_cutoff;
    m_cutoff = Cutoff::None;

    const bool fromNetwork = !qobject_cast<InvalidReply *>(current);
    const QString fileName = current->property(fileNameProperty).toString();
    // What is left of a complete reply counts against its limit too.
    if (cutoff == Cutoff::None && fromNetwork && current->error() == QNetworkReply::NoError &&
        m_received + current->bytesAvailable() > (fileName.isEmpty() ? m_replyLimit : m_downloadLimit))
        cutoff = Cutoff::TooLarge;
    if (cutoff == Cutoff::None && fromNetwork && fileName.isEmpty()) {
        // An error reply's body is read too (it may still say something).
        m_body += current->readAll();
    }
    int e = current->error();
    if (cutoff != Cutoff::None && !fileName.isEmpty())
        QFile::remove(fileName + QStringLiteral(".part"));

    if (e == QNetworkReply::NoError && cutoff == Cutoff::None && !fileName.isEmpty()) {
        qDebug() << "FINALE saveAs" << fileName << current->bytesAvailable();
        const QString part = fileName + QStringLiteral(".part");
        QFile file(part);
        const QByteArray rest = current->readAll();
        if (!file.open(QIODevice::Append) || file.write(rest) != rest.size()) {
            file.close();
            QFile::remove(part);
            e = QNetworkReply::OperationCanceledError;
        } else {
            file.close();
            if (!QFile::rename(part, fileName))
                e = QNetworkReply::OperationCanceledError;
        }
    }
    if (cutoff != Cutoff::None)
        e = current->error() != QNetworkReply::NoError ? current->error() : QNetworkReply::OperationCanceledError;

    // The head may have been cleared away while its reply was on the way; a
    // later entry must not take that reply for its own.
    HttpRequest head;
    bool matched = false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_queue.isEmpty() && m_queue.first().serial == serial) {
            head = m_queue.first();
            matched = true;
        }
    }
    if (!matched) {
        qDebug("HttpEngine::httpResponse: its request was removed, reply dropped");
        m_attempts = 0;
        m_busy = false;
        schedule(e == 0 ? m_pauseSuccess : m_pauseFailure);
        current->deleteLater();
        return;
    }

    // The same request would meet the same limit again.
    if (cutoff != Cutoff::None)
        m_attempts = m_maxAttempts;
    if (e != 0) {
        ++m_attempts;
        if (m_attempts < m_maxAttempts) {
            m_busy = false;
            schedule(m_pauseFailure);
            current->deleteLater();
            return;
        }
    }

    // The receiver gets what the engine took of the reply, or why it was
    // cut off; a download that could not be stored must not look like a
    // success.
    QNetworkReply *delivered = current;
    const QString from = current->url().toDisplayString();
    if (cutoff == Cutoff::TooLarge) {
        const qint64 limit = fileName.isEmpty() ? m_replyLimit : m_downloadLimit;
        delivered = new InvalidReply(QNetworkReply::UnknownContentError,
                                     tr("Die Antwort von %1 ist größer als %2 kB und wurde abgebrochen.")
                                         .arg(from, QString::number(limit / 1024)),
                                     current->url());
    } else if (cutoff == Cutoff::Deadline) {
        delivered = new InvalidReply(QNetworkReply::TimeoutError,
                                     tr("Die Antwort von %1 war nach %2 Sekunden nicht vollständig und wurde "
                                        "abgebrochen.")
                                         .arg(from)
                                         .arg((m_deadline + 999) / 1000),
                                     current->url());
    } else if (cutoff == Cutoff::Encoded) {
        delivered = new InvalidReply(QNetworkReply::UnknownContentError,
                                     // The name comes from the server; the text is shown as rich text.
                                     tr("Die Antwort von %1 ist mit „%2“ kodiert und wurde abgebrochen.")
                                         .arg(from, m_refusedEncoding.toHtmlEscaped()),
                                     current->url());
    } else if (e != 0 && current->error() == QNetworkReply::NoError) {
        delivered = new InvalidReply(QNetworkReply::OperationCanceledError,
                                     tr("Die Datei %1 konnte nicht gespeichert werden.").arg(fileName), current->url());
    } else if (fromNetwork) {
        delivered = new BufferedReply(*current, m_body);
    }
    m_body.clear();
    if (delivered != current)
        current->deleteLater();

    qDebug("HttpEngine::httpResponse finished error=%d", e);
    if (head.slot.isEmpty()) {
        emit finished(delivered);
    } else {
        qDebug("special processing required");
        if (!head.receiver) {
            qDebug("receiver was deleted, ignoring data ...");
        } else {
            const QByteArray name = head.slot.left(head.slot.indexOf('('));
            QMetaObject::invokeMethod(head.receiver, name.constData(), Qt::AutoConnection,
                                      Q_ARG(QNetworkReply *, delivered));
        }
    }

    removeHead(serial);
    m_busy = false;
    schedule(e == 0 ? m_pauseSuccess : m_pauseFailure);
    delivered->deleteLater();
}

void HttpEngine::progress()
{
    m_timer.start(m_timeout);
    takeData();
}

void HttpEngine::headersArrived()
{
    if (!m_current || m_cutoff != Cutoff::None)
        return;
    m_timer.start(m_timeout);
    // The network thread of a POST or PUT may not have had the size yet.
    m_current->setReadBufferSize(ReadChunkBytes);
    const QByteArray encoding = m_current->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
        // Asked for as it is and sent packed all the same: its real size
        // is unknown until it is unpacked, which the engine does not do.
        m_refusedEncoding = QString::fromLatin1(encoding.left(40));
        cutOff(Cutoff::Encoded);
        return;
    }
    takeData();
}

void HttpEngine::takeData()
{
    if (!m_current || m_current->error() != QNetworkReply::NoError || m_cutoff != Cutoff::None)
        return;
    const QString fileName = m_current->property(fileNameProperty).toString();
    // Refused as soon as the size is announced or the data has grown past it.
    const qint64 limit = fileName.isEmpty() ? m_replyLimit : m_downloadLimit;
    const qint64 announced = m_current->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > limit || m_received + m_current->bytesAvailable() > limit) {
        cutOff(Cutoff::TooLarge);
        return;
    }
    if (fileName.isEmpty()) {
        // Taken as it comes, so the network never waits on a full buffer
        // that nobody reads.
        const QByteArray data = m_current->readAll();
        m_received += data.size();
        m_body += data;
        return;
    }
    const qint64 n = m_current->bytesAvailable();
    qDebug() << "saveAs" << fileName << n;
    if (n < MinWriteBytes)
        return;
    QFile file(fileName + QStringLiteral(".part"));
    if (!file.open(QIODevice::Append) || file.write(m_current->read(n)) < n) {
        qDebug("writing part. failed ");
        timeout();
        return;
    }
    file.close();
    m_received += n;
    emit downloadProgress(fileName, file.size());
}

void HttpEngine::timeout()
{
    qDebug("HttpEngine::timeout() m_reply=%p", static_cast<void *>(m_current));
    if (m_current && !m_current->isFinished() && !qobject_cast<InvalidReply *>(m_current))
        abortCurrent();
}

void HttpEngine::abortCurrent()
{
    m_timer.stop();
    m_deadlineTimer.stop();
    // Aborting closes the connection: nothing more of it is read. Qt reports
    // the reply finished from inside abort(), before it tells its network
    // thread to close; a receiver asking the user something right there
    // would hold the connection open. So the reply is handled a turn later.
    m_aborting = true;
    m_current->abort(); // finished() follows with OperationCanceledError
    m_aborting = false;
}

void HttpEngine::deadlinePassed() { cutOff(Cutoff::Deadline); }

void HttpEngine::cutOff(Cutoff why)
{
    if (!m_current || m_current->isFinished() || qobject_cast<InvalidReply *>(m_current))
        return;
    static const char *const reasons[] = {"", "reply too large", "deadline passed", "reply encoded"};
    qDebug("HttpEngine: %s, m_reply=%p aborted", reasons[int(why)], static_cast<void *>(m_current));
    m_cutoff = why;
    abortCurrent();
}

void HttpEngine::objectDeleted(QObject *object)
{
    qDebug("object %p will be deleted now", static_cast<void *>(object));
    QMutexLocker lock(&m_lock);
    if (!m_queue.isEmpty() && m_queue.first().receiver == object) {
        if (m_busy && m_queue.first().serial == m_currentSerial) {
            // In flight: its reply goes to nobody and is not retried.
            qDebug("resetting receiver for current request ...");
            m_queue.first().receiver = nullptr;
            m_attempts = m_maxAttempts;
        }
    }
    for (int i = m_queue.size() - 1; i >= 0; --i) {
        const HttpRequest &entry = m_queue.at(i);
        if (entry.receiver == object) {
            qDebug("removing request (%d) ...", i);
            if (i == 0)
                m_attempts = 0;
            m_queue.removeAt(i);
        }
    }
}

void HttpEngine::quit()
{
    qDebug("HttpEngine::quit()");
    if (s_instance == this)
        s_instance = nullptr;
    clearQueue();
    m_current = nullptr;
    m_timer.stop();
    m_deadlineTimer.stop();
    m_sendTimer.stop();
    delete m_manager; // with it every reply still open
    m_manager = nullptr;
    // An orderly end while the first request was in flight is no crash:
    // the permission stays as it was.
    if (m_guardArmed) {
        QSettings settings;
        settings.setValue(QLatin1String(enabledKey), m_enabled);
        settings.sync();
        m_guardArmed = false;
    }
    m_busy = false;
}

void HttpEngine::enableHttp()
{
    // No advice here to change the system's TLS set-up: access is switched
    // off by itself after a crash, which is all the user needs to know.
    QMessageBox box(QMessageBox::Critical, tr("Internetzugriff"),
                    tr("Bei <b>neueren Linuxversionen</b> kann es bei der Initialisierung der Internetverbindung "
                       "zum <b>Programmabsturz</b> kommen.<p>Sollte es zum Programmabsturz kommen, wird der "
                       "Internetzugriff automatisch deaktiviert.<p>Wollen Sie den <b>Internetzugriff</b> erlauben?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    const bool yes = LumoPrompt::ask(&box) == box.button(QMessageBox::Yes);
    QSettings settings;
    settings.setValue(QLatin1String(enabledKey), yes);
    settings.sync();
    // The answer stands: a reply still in flight must not write the old
    // permission back over it. The next request reads it through the guard.
    m_guardArmed = false;
    m_checkPending = true;
}
