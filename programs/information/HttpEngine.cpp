#include "HttpEngine.h"

#include "HttpAttempt.h"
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
#include <QSettings>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QUrlQuery>

#include <limits>

namespace {

const char enabledKey[] = "HTTP_enabled";

// Form fields whose values never reach the log.
const char *const secretFields[] = {"Benutzer"};

HttpEngine *s_instance = nullptr;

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
        // During the pause after the last request (its entry may have been
        // withdrawn since) the new one waits for the pause to end.
        if (!m_sendTimer.isActive())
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
        // Never retried, never on the network; answered inside the call.
        QNetworkReply *refused = m_enabled
                                     ? new InvalidReply(QNetworkReply::ProtocolUnknownError,
                                                        tr("Nur http- und https-Adressen werden abgerufen: %1")
                                                            .arg(entry.request.url().toDisplayString().toHtmlEscaped()),
                                                        entry.request.url())
                                     : new InvalidReply();
        releaseGuard();
        deliver(entry.serial, refused);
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
    QNetworkReply *reply = nullptr;
    switch (entry.operation) {
    case Post: reply = m_manager->post(request, entry.body); break;
    case Put: reply = m_manager->put(request, entry.body); break;
    default: reply = m_manager->get(request); break;
    }
    // The attempt hands the reply its read buffer's size. Qt's network
    // thread starts a GET inside get() and takes what comes without bound
    // until it has that size; what it passes on meanwhile is never counted
    // against it. So the attempt is made at once, before anything that may
    // hold this thread up (a log line waits while its pipe is full).
    if (reply) {
        HttpAttempt::Limits limits;
        limits.bytes = entry.fileName.isEmpty() ? m_replyLimit : m_downloadLimit;
        limits.silenceMs = m_timeout;
        limits.deadlineMs = m_deadline;
        m_attempt = new HttpAttempt(reply, entry.fileName, limits, this);
        connect(m_attempt, &HttpAttempt::finished, this, &HttpEngine::attemptFinished);
        connect(m_attempt, &HttpAttempt::downloadProgress, this, &HttpEngine::downloadProgress);
    }
    qDebug("HttpEngine::sendFromQueue  m_reply = %p", static_cast<void *>(reply));
    traceRequest(entry, request, reply);
    if (!reply) {
        releaseGuard();
        removeHead(entry.serial);
        m_busy = false;
        schedule(m_pauseFailure);
    }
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

void HttpEngine::releaseGuard()
{
    if (!m_guardArmed)
        return;
    QSettings settings;
    settings.setValue(QLatin1String(enabledKey), m_enabled);
    settings.sync();
    m_guardArmed = false;
}

void HttpEngine::attemptFinished(HttpAttempt *attempt)
{
    // Only the attempt in flight can report: quit() deletes it unreported.
    Q_ASSERT(attempt == m_attempt);
    m_attempt = nullptr;
    attempt->deleteLater();
    releaseGuard();
    const HttpAttempt::Outcome outcome = attempt->outcome();
    const HttpAttempt::Cause cause = attempt->cause();
    qDebug("HttpEngine: attempt %d of %d ended: %s", m_attempts + 1, m_maxAttempts, HttpAttempt::causeName(cause));

    // A failure may pass with the next attempt; a reply cut off for its
    // size, its encoding or its whole time would meet the same limit again,
    // and a download that could not be stored would fill the same full disk.
    const bool retryable = (outcome == HttpAttempt::Outcome::Failed && cause != HttpAttempt::Cause::NotStored) ||
                           cause == HttpAttempt::Cause::Silence;
    bool headStillOurs;
    {
        QMutexLocker lock(&m_lock);
        headStillOurs = !m_queue.isEmpty() && m_queue.first().serial == m_currentSerial;
    }
    if (retryable && headStillOurs && ++m_attempts < m_maxAttempts) {
        m_busy = false;
        schedule(m_pauseFailure);
        return;
    }
    deliver(m_currentSerial, attempt->takeResult());
}

void HttpEngine::deliver(quint64 serial, QNetworkReply *reply)
{
    const int e = reply->error();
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
    qDebug("HttpEngine::httpResponse finished error=%d", e);
    if (!matched) {
        qDebug("HttpEngine::httpResponse: its request was removed, reply dropped");
    } else if (head.slot.isEmpty()) {
        emit finished(reply);
    } else {
        qDebug("special processing required");
        if (!head.receiver) {
            qDebug("receiver was deleted, ignoring data ...");
        } else {
            const QByteArray name = head.slot.left(head.slot.indexOf('('));
            QMetaObject::invokeMethod(head.receiver, name.constData(), Qt::AutoConnection,
                                      Q_ARG(QNetworkReply *, reply));
        }
    }
    if (matched)
        removeHead(serial);
    m_attempts = 0;
    m_busy = false;
    schedule(e == 0 ? m_pauseSuccess : m_pauseFailure);
    reply->deleteLater();
}

void HttpEngine::objectDeleted(QObject *object)
{
    qDebug("object %p will be deleted now", static_cast<void *>(object));
    withdraw(object);
}

void HttpEngine::withdraw(const QObject *object)
{
    bool inFlight = false;
    {
        QMutexLocker lock(&m_lock);
        for (int i = m_queue.size() - 1; i >= 0; --i) {
            const HttpRequest &entry = m_queue.at(i);
            if (entry.receiver != object)
                continue;
            if (i == 0 && m_attempt && entry.serial == m_currentSerial) {
                qDebug("aborting current request ...");
                inFlight = true;
            } else {
                qDebug("removing request (%d) ...", i);
            }
            if (i == 0)
                m_attempts = 0;
            m_queue.removeAt(i);
        }
    }
    if (!inFlight)
        return;
    // Nobody waits for its reply any more, and the next request must not
    // wait for it either: it is aborted, its connection closed and its
    // buffer freed. Later, not here: this may run inside one of its signals.
    HttpAttempt *attempt = m_attempt;
    m_attempt = nullptr;
    attempt->disconnect(this);
    attempt->deleteLater();
    // An orderly end of the first request: the permission stands.
    releaseGuard();
    m_busy = false;
    schedule(m_pauseFailure);
}

void HttpEngine::quit()
{
    qDebug("HttpEngine::quit()");
    if (s_instance == this)
        s_instance = nullptr;
    clearQueue();
    m_sendTimer.stop();
    // The attempt first: it holds a reply of the manager.
    delete m_attempt;
    m_attempt = nullptr;
    delete m_manager; // with it every reply still open
    m_manager = nullptr;
    // An orderly end while the first request was in flight is no crash:
    // the permission stays as it was.
    releaseGuard();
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
