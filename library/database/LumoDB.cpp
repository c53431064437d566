#include "LumoDB.h"

#include "LumoTools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>

#include <crypt.h>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char *const okText = "Ok";

const char *const descriptorCreate = "CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  "
                                     "rdPasswd VARCHAR(16), wrPasswd VARCHAR(16) ); ";

// Row ids are handed out as int; the low 32 bits are what the callers keep.
int low32(qint64 v) { return static_cast<int>(static_cast<quint32>(static_cast<quint64>(v))); }

// SQLite ends its texts with a NUL. Their length is no field a sender cut
// them to, so a text's last character is never dropped as cut.
QString fromSqlite(const char *text)
{
    QString s;
    return fromCString(s, text);
}

bool bindValue(sqlite3_stmt *st, int index, const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return sqlite3_bind_null(st, index) == SQLITE_OK;
    case QMetaType::QString: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(st, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // A null pointer would bind NULL; an empty blob stays an empty blob.
        return sqlite3_bind_blob64(st, index, bytes.constData() ? bytes.constData() : "", sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(st, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

const char *const bindMismatch = "the bound values do not match the placeholders";

// A version text keeps at most 128 bytes, cut before a character that
// would not fit whole.
QString cutVersion(const char *text)
{
    QByteArray bytes(text ? text : "");
    if (bytes.size() > 128) {
        int n = 128;
        while (n > 0 && (uchar(bytes.at(n)) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    return fromSqlite(bytes.constData());
}

// Whether the file is an SQLite database in WAL mode: the read version in
// byte 19 of its header is 2.
bool isWalFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    return head.size() == 20 && head.startsWith(QByteArray("SQLite format 3", 16)) && head.at(19) == 2;
}

// Whether the two files hold the same bytes.
bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 64 * 1024;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(chunk);
        if (ca.isEmpty() || ca != fb.read(chunk))
            return false;
    }
    return fb.atEnd();
}

// Copies a WAL file and its "-wal" into dir as "db" and "db-wal"; the path
// of the copy, or an empty text when it could not be taken. The index in
// "-shm" is left behind: the first reader of the copy builds its own from
// the log.
//
// A writer may be at work meanwhile. The log is copied first, the main file
// next, and the log compared again: while the log stayed the same, a
// checkpoint can only have written pages into the main file that the
// copied log holds as well, in the same or a newer state, so reading the
// copy through its log gives the state of the last commit in it. A log that
// changed (new frames, a restart) is copied again, a few times.
QString copyWithLog(const QString &path, const QString &dir)
{
    const QString log = path + QStringLiteral("-wal");
    const QString copy = dir + QStringLiteral("/db");
    const QString copyLog = copy + QStringLiteral("-wal");
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile::remove(copy);
        QFile::remove(copyLog);
        if (!QFile::copy(log, copyLog) || !QFile::copy(path, copy))
            return QString();
        if (sameContents(log, copyLog)) {
            // Ours alone: the reader may build its index beside them.
            const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            QFile::setPermissions(copy, own);
            QFile::setPermissions(copyLog, own);
            return copy;
        }
    }
    return QString();
}

// --- private copies --------------------------------------------------------
//
// A copy's folder is locked (flock) by its process for as long as it lives;
// the kernel drops the lock however the process ends, so a folder whose lock
// is free has lost its owner. The owner leaves its mark in the folder once
// it holds the lock: a folder without it is still being made, or not ours.

const char copyPrefix[] = "quarn-ldb-";
const char ownerMark[] = "owner";

// A name mkdtemp(3) makes of "quarn-ldb-XXXXXX".
bool isCopyName(const char *name)
{
    const size_t prefix = sizeof copyPrefix - 1;
    if (std::strncmp(name, copyPrefix, prefix) != 0 || std::strlen(name) != prefix + 6)
        return false;
    for (const char *c = name + prefix; *c; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return true;
}

// Removes what a copy's folder holds by our making: the copy, its log, the
// index a reader built beside them, and the mark. Anything else stays, and
// with it the folder.
void removeCopyFiles(int folder)
{
    for (const char *name : {"db", "db-wal", "db-shm", "db-journal", ownerMark})
        ::unlinkat(folder, name, 0);
}

// Removes the folders of copies whose process has ended without removing
// them (it was killed, or the machine went down): only our user's, of our
// pattern, made by us, never through a link.
void removeStaleCopies(const QByteArray &temp)
{
    const int parent = ::open(temp.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    const int listed = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        ::close(parent);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent *entry = ::readdir(entries)) {
        if (!isCopyName(entry->d_name))
            continue;
        // O_NOFOLLOW: a link by that name is nobody's folder.
        const int folder = ::openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat made;
        struct stat mark;
        struct stat now;
        if (::fstat(folder, &made) == 0 && S_ISDIR(made.st_mode) && made.st_uid == me &&
            (made.st_mode & 07777) == 0700 && ::flock(folder, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, ownerMark, &mark, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(mark.st_mode) &&
            mark.st_uid == me) {
            removeCopyFiles(folder);
            // Still the folder just looked into under that name.
            if (::fstatat(parent, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == made.st_dev &&
                now.st_ino == made.st_ino)
                ::unlinkat(parent, entry->d_name, AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::closedir(entries);
    ::close(parent);
}

// The databases reading a private copy, closed when the process ends.
struct OpenCopies {
    QBasicMutex mutex;
    std::vector<LumoDB *> databases;
    bool postRoutine = false; // with the application object's end
    bool atExit = false;      // with exit()
};

OpenCopies &openCopies()
{
    // Never destroyed: exit() may still need it after the static objects.
    static OpenCopies *copies = new OpenCopies;
    return *copies;
}

} // namespace

// A folder of its own for a private copy in the temporary directory, made
// by mkdtemp(3) so that it is 0700 from the moment it exists: with a wider
// folder narrowed only afterwards, another local user could put an index of
// their own into it in between. Removed with the object.
class LumoDB::PrivateCopy {
public:
    PrivateCopy()
    {
        const QByteArray temp = QFile::encodeName(tempFolder());
        removeStaleCopies(temp);
        QByteArray name = temp + '/' + copyPrefix + "XXXXXX";
        if (!::mkdtemp(name.data()))
            return;
        m_path = name;
        m_folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_folder < 0) {
            remove();
            return;
        }
        // Waits out another process that looks whether the folder is stale:
        // without the mark it leaves it at once.
        int locked;
        while ((locked = ::flock(m_folder, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Where nothing can be locked, the folder carries no mark and is
        // never taken for stale.
        if (locked != 0)
            return;
        const int mark =
            ::openat(m_folder, ownerMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (mark < 0) {
            remove();
            return;
        }
        // For whoever looks into the temporary directory.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        const bool written = ::write(mark, pid.constData(), size_t(pid.size())) == pid.size();
        ::close(mark);
        if (!written)
            remove();
    }
    ~PrivateCopy() { remove(); }

    bool isValid() const { return m_folder >= 0; }
    QString path() const { return QFile::decodeName(m_path); }

private:
    void remove()
    {
        if (m_folder >= 0) {
            removeCopyFiles(m_folder);
            ::close(m_folder);
            m_folder = -1;
        }
        if (!m_path.isEmpty())
            ::rmdir(m_path.constData());
        m_path.clear();
    }

    QByteArray m_path;
    int m_folder = -1; // holds the lock
};

LumoDB::LumoDB() : QObject(nullptr) {}

LumoDB::~LumoDB() { close(); }

QString LumoDB::errorText(int code)
{
    static const char *const texts[] = {
        nullptr,
        QT_TRANSLATE_NOOP("LumoDB", "Keine Datenbank geöffnet."),
        QT_TRANSLATE_NOOP("LumoDB", "Die Datenbank ist Zugriffgeschützt."),
        QT_TRANSLATE_NOOP("LumoDB", "Die Datenbank ist lesegeschützt."),
        QT_TRANSLATE_NOOP("LumoDB", "Die Datenbank ist schreibgeschützt."),
        QT_TRANSLATE_NOOP("LumoDB", "Das Layout konnte nicht gelesen werden."),
        nullptr,
        QT_TRANSLATE_NOOP("LumoDB", "Die Ergebnisse konnten nicht gelesen werden."),
        QT_TRANSLATE_NOOP("LumoDB", "Dies ist keine Datenbank vom erforderlichen Typ!"),
        QT_TRANSLATE_NOOP("LumoDB", "Der angegebene Index ist ungültig (<=0)."),
    };
    if (code == 0)
        return QString::fromLatin1(okText);
    if (code < 0 || code >= int(sizeof texts / sizeof texts[0]) || !texts[code])
        return QStringLiteral("????");
    return QCoreApplication::translate("LumoDB", texts[code]);
}

QString LumoDB::engineVersion() { return QString::fromLatin1(sqlite3_libversion()); }

QString LumoDB::passwordHash(const char *password)
{
    if (!password)
        return QString();
    // Traditional DES: the salt is the password's first two characters. The
    // other stations of the suite check the stored texts the same way.
    char salt[3] = {0, 0, 0};
    for (int i = 0; i < 2 && password[i]; ++i)
        salt[i] = password[i];
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char *hash = crypt_r(password, salt, data.get());
    // libxcrypt answers an unusable salt with null or a text starting "*".
    if (!hash || hash[0] == '*' || hash[0] == '\0')
        return QString();
    return QString::fromLatin1(hash);
}

bool LumoDB::open(const QString &path, bool readOnly)
{
    const QByteArray utf8Path = path.toUtf8();
    if (m_handle)
        close();
    m_lastErrorText = QString::fromLatin1(okText);
    m_dbFileName = path;

    int flags = readOnly
                    ? (SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE)
                    : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE);
    QByteArray target = utf8Path;
    if (readOnly && isWalFile(path)) {
        // Even a read-only connection to a WAL file creates "-wal" and "-shm"
        // beside it, or builds the index in an "-shm" left there anew, and
        // cannot remove them again; a file that is only read or checked must
        // be left as it is. Without a "-wal" file nobody has the database
        // open and all of it is in the file itself, so it is read as
        // unchanging. With one, part of the content is in the log, which
        // only a reader with an index of it can read: the two are read from
        // a copy, whose index is built beside it.
        if (!QFileInfo::exists(path + QStringLiteral("-wal"))) {
            target = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        } else {
            m_privateCopy = std::make_unique<PrivateCopy>();
            const QString copy = m_privateCopy->isValid() ? copyWithLog(path, m_privateCopy->path()) : QString();
            if (!copy.isEmpty()) {
                target = copy.toUtf8();
            } else {
                // No room for a copy, or a writer busy all the while: read
                // the file where it is, sharing the writer's index.
                qWarning() << "LumoDB: no private copy of" << path << "- read in place";
                m_privateCopy.reset();
            }
        }
    }
    sqlite3 *h = nullptr;
    const int rc = sqlite3_open_v2(target.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_lastErrorText = h ? fromSqlite(sqlite3_errmsg(h)) : QString::fromLatin1(sqlite3_errstr(rc));
        if (m_lastErrorText.isEmpty() || m_lastErrorText == QLatin1String(okText))
            m_lastErrorText = QString::fromLatin1(sqlite3_errstr(rc));
        sqlite3_close(h);
        m_privateCopy.reset();
        messageBox(path.toHtmlEscaped() + QStringLiteral("<br>") + m_lastErrorText.toHtmlEscaped(),
                   QMessageBox::Critical);
        return false;
    }
    m_handle = h;
    if (m_privateCopy) {
        OpenCopies &copies = openCopies();
        QMutexLocker lock(&copies.mutex);
        copies.databases.push_back(this);
        if (!copies.postRoutine) {
            qAddPostRoutine(closeCopiesAtExit);
            copies.postRoutine = true;
        }
        if (!copies.atExit) {
            std::atexit(closeCopiesAtExit);
            copies.atExit = true;
        }
    }
    // NORMAL keeps the file consistent over a power loss at little cost.
    sqlite3_exec(m_handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    const bool locked = readOnly || !QFileInfo(path).isWritable();
    m_readProtected = false;
    m_writeProtected = false;
    readDescriptor();
    if (!m_damage.isEmpty()) {
        // Not a file of another type: the file cannot be read at all.
        m_lastErrorText = tr("Die Datenbank ist beschädigt: %1").arg(m_damage);
        close();
        messageBox(path.toHtmlEscaped() + QStringLiteral("<br>") + m_lastErrorText.toHtmlEscaped(),
                   QMessageBox::Critical);
        return false;
    }
    m_readProtected = !m_rdPasswd.isEmpty();
    m_writeProtected = !m_wrPasswd.isEmpty() || locked;

    if (!locked || m_descriptorValid) {
        if (checkDatabase()) {
            emit newDB();
            return true;
        }
    }
    if (getMagic() == m_expectedMagic)
        m_writeProtected = true;
    else
        close();
    // The only way to get here without another reason is the file type.
    if (m_lastErrorText.isEmpty() || m_lastErrorText == QLatin1String(okText))
        m_lastErrorText = errorText(8);
    messageBox(path.toHtmlEscaped() + QStringLiteral("<br>") + m_lastErrorText.toHtmlEscaped(), QMessageBox::Critical);
    emit newDB();
    return false;
}

void LumoDB::close()
{
    {
        OpenCopies &copies = openCopies();
        QMutexLocker lock(&copies.mutex);
        copies.databases.erase(std::remove(copies.databases.begin(), copies.databases.end(), this),
                               copies.databases.end());
    }
    closeConnection();
    qDebug() << "LumoDB::close()";
}

void LumoDB::closeConnection()
{
    QMutexLocker lock(&m_mutex);
    if (m_handle)
        sqlite3_close(m_handle);
    m_handle = nullptr;
    // After the connection: SQLite keeps the copy's files open until then.
    m_privateCopy.reset();
}

// The programs that leave their main window to the end of the process never
// close their rule book; its copy must not stay behind in the temporary
// directory for that. Called once the event loop is over (the application
// object goes) or from exit(), whichever comes first; nothing reads then.
void LumoDB::closeCopiesAtExit()
{
    OpenCopies &copies = openCopies();
    QMutexLocker lock(&copies.mutex);
    // Qt has dropped the routine once it ran; a later application gets it anew.
    copies.postRoutine = false;
    for (LumoDB *db : copies.databases)
        db->closeConnection();
    copies.databases.clear();
}

bool LumoDB::checkDatabase() { return true; }

void LumoDB::logFailure(const QString &sql)
{
    qDebug() << "SQL FAILED: '" << sql.toUtf8().constData() << "': " << m_lastErrorText;
}

bool LumoDB::exec(const char *sql, int *rowId)
{
    qint64 id = 0;
    const bool ok = execLocked(sql, rowId ? &id : nullptr);
    if (ok && rowId)
        *rowId = low32(id);
    return ok;
}

bool LumoDB::exec(const QString &sql, int *rowId)
{
    const QByteArray utf8 = sql.toUtf8();
    return exec(utf8.constData(), rowId);
}

bool LumoDB::exec(const QString &sql, const QVariantList &binds, qint64 *rowId) { return execBound(sql, binds, rowId); }

// Called with the mutex held: a write needs an open, unprotected file.
bool LumoDB::mayWrite()
{
    if (!m_handle) {
        m_lastErrorText = errorText(1);
        return false;
    }
    if (m_readProtected || m_writeProtected) {
        m_lastErrorText = errorText(2);
        return false;
    }
    return true;
}

bool LumoDB::execLocked(const char *sql, qint64 *rowId)
{
    QMutexLocker lock(&m_mutex);
    if (!mayWrite())
        return false;
    char *message = nullptr;
    const int rc = sqlite3_exec(m_handle, sql ? sql : "", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        m_lastErrorText = message ? fromSqlite(message) : fromSqlite(sqlite3_errmsg(m_handle));
        sqlite3_free(message);
        logFailure(QString::fromUtf8(sql ? sql : ""));
        return false;
    }
    if (rowId)
        *rowId = sqlite3_last_insert_rowid(m_handle);
    return true;
}

bool LumoDB::execBound(const QString &sql, const QVariantList &binds, qint64 *rowId)
{
    QMutexLocker lock(&m_mutex);
    if (!mayWrite())
        return false;
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = utf8.constData();
    const char *const end = tail + utf8.size();
    int used = 0;
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(m_handle, tail, int(end - tail), &st, &next) != SQLITE_OK) {
            m_lastErrorText = fromSqlite(sqlite3_errmsg(m_handle));
            logFailure(sql);
            return false;
        }
        tail = next;
        if (!st)
            continue; // only blanks or a comment left
        const int params = sqlite3_bind_parameter_count(st);
        bool bound = used + params <= binds.size();
        for (int i = 1; bound && i <= params; ++i)
            bound = bindValue(st, i, binds.at(used + i - 1));
        if (!bound) {
            m_lastErrorText = used + params <= binds.size() ? fromSqlite(sqlite3_errmsg(m_handle))
                                                            : QString::fromLatin1(bindMismatch);
            sqlite3_finalize(st);
            logFailure(sql);
            return false;
        }
        used += params;
        // The last statement must use up the values before anything of it
        // runs, so a miscounted call changes nothing there.
        const char *rest = tail;
        while (rest < end && (*rest == ';' || *rest == ' ' || *rest == '\n' || *rest == '\t' || *rest == '\r'))
            ++rest;
        if (rest == end && used != binds.size()) {
            m_lastErrorText = QString::fromLatin1(bindMismatch);
            sqlite3_finalize(st);
            logFailure(sql);
            return false;
        }
        int rc;
        do {
            rc = sqlite3_step(st);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            m_lastErrorText = fromSqlite(sqlite3_errmsg(m_handle));
            sqlite3_finalize(st);
            logFailure(sql);
            return false;
        }
        sqlite3_finalize(st);
    }
    if (used != binds.size()) {
        m_lastErrorText = QString::fromLatin1(bindMismatch);
        logFailure(sql);
        return false;
    }
    if (rowId)
        *rowId = sqlite3_last_insert_rowid(m_handle);
    return true;
}

int LumoDB::insert(const char *sql)
{
    int id = -1;
    return exec(sql, &id) ? id : -1;
}

int LumoDB::insert(const QString &sql)
{
    int id = -1;
    return exec(sql, &id) ? id : -1;
}

int LumoDB::insert(const QString &sql, const QVariantList &binds)
{
    qint64 id = -1;
    return exec(sql, binds, &id) ? low32(id) : -1;
}

bool LumoDB::execTransaction(const QString &name, const QString &sql, const QVariantList &binds,
                             const QString &afterCommit)
{
    bool ok = exec(QStringLiteral("BEGIN TRANSACTION %1;").arg(name) + sql, binds);
    if (ok)
        ok = exec(QStringLiteral("COMMIT TRANSACTION %1;").arg(name) + afterCommit, QVariantList());
    if (!ok && m_handle && !sqlite3_get_autocommit(m_handle)) {
        // Keep the reason of the failure, not that of the rollback.
        const QString reason = m_lastErrorText;
        exec(QStringLiteral("ROLLBACK TRANSACTION %1;").arg(name), QVariantList());
        m_lastErrorText = reason;
    }
    return ok;
}

bool LumoDB::query(const char *sql, LumoDBResult &result)
{
    return queryLocked(QByteArray(sql ? sql : ""), nullptr, result);
}

bool LumoDB::query(const QString &sql, LumoDBResult &result) { return queryLocked(sql.toUtf8(), nullptr, result); }

bool LumoDB::query(const QString &sql, const QVariantList &binds, LumoDBResult &result)
{
    return queryLocked(sql.toUtf8(), &binds, result);
}

bool LumoDB::queryLocked(const QByteArray &sql, const QVariantList *binds, LumoDBResult &result)
{
    QMutexLocker lock(&m_mutex);
    result.clear();
    m_queryCode = SQLITE_OK;
    if (!m_handle) {
        m_lastErrorText = errorText(1);
        return false;
    }
    if (m_readProtected) {
        m_lastErrorText = errorText(3);
        return false;
    }
    m_lastErrorText = QString::fromLatin1(okText);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.constData(), sql.size(), &st, nullptr) != SQLITE_OK) {
        m_lastErrorText = fromSqlite(sqlite3_errmsg(m_handle));
        m_queryCode = sqlite3_errcode(m_handle) & 0xff;
        return false;
    }
    if (!st)
        return true; // an empty statement gives an empty result

    const int params = sqlite3_bind_parameter_count(st);
    const int given = binds ? binds->size() : 0;
    if (params != given && binds) {
        m_lastErrorText = QString::fromLatin1(bindMismatch);
        sqlite3_finalize(st);
        return false;
    }
    for (int i = 1; binds && i <= params; ++i) {
        if (!bindValue(st, i, binds->at(i - 1))) {
            m_lastErrorText = fromSqlite(sqlite3_errmsg(m_handle));
            sqlite3_finalize(st);
            return false;
        }
    }

    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c) {
        result.names.append(fromSqlite(sqlite3_column_name(st, c)));
        result.types.append(fromSqlite(sqlite3_column_decltype(st, c)));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int cells = sqlite3_data_count(st);
        QStringList row;
        row.reserve(cells);
        for (int c = 0; c < cells; ++c) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            row.append(text ? fromSqlite(text) : QString());
        }
        result.rows.append(row);
    }
    // A read that breaks off (a damaged file, a busy lock) is no success.
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        m_lastErrorText = fromSqlite(sqlite3_errmsg(m_handle));
        m_queryCode = rc & 0xff;
    }
    sqlite3_finalize(st);
    return ok;
}

QStringList LumoDB::getTables()
{
    QStringList tables;
    LumoDBResult result;
    if (!query("SELECT name, sql FROM sqlite_master WHERE type='table';", result))
        return tables;
    for (const QStringList &row : qAsConst(result.rows))
        if (!row.isEmpty())
            tables.append(row.first());
    return tables;
}

bool LumoDB::hasTable(const QString &name) { return getTables().contains(name, Qt::CaseSensitive); }

bool LumoDB::getColumns(const char *table, LumoDBResult &result)
{
    return query(QStringLiteral("SELECT *  FROM %1  LIMIT 0;").arg(QString::fromUtf8(table ? table : "")), result);
}

int LumoDB::getCount(const char *table, const char *clause, const QVariantList &binds)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 ").arg(QString::fromUtf8(table ? table : ""));
    if (clause)
        sql += QString::fromUtf8(clause);
    sql += QLatin1Char(';');
    LumoDBResult result;
    const bool ok = binds.isEmpty() ? query(sql, result) : query(sql, binds, result);
    if (!ok || result.rows.isEmpty() || result.rows.first().isEmpty())
        return 0;
    return textToInt(result.rows.first().first());
}

bool LumoDB::vacuum()
{
    if (!m_handle || m_readProtected || m_writeProtected) {
        m_lastErrorText = errorText(4);
        return false;
    }
    return exec("VACUUM;");
}

// --- Descriptor -------------------------------------------------------------

void LumoDB::readDescriptor()
{
    const bool wasReadProtected = m_readProtected;
    const QString error = m_lastErrorText;
    m_readProtected = false;
    m_descriptorValid = false;
    LumoDBResult result;
    const bool read = query("SELECT * FROM Descriptor;", result);
    // A missing table is an answer; a file SQLite cannot make sense of is not.
    m_damage.clear();
    if (!read && (m_queryCode == SQLITE_CORRUPT || m_queryCode == SQLITE_NOTADB))
        m_damage = m_lastErrorText;
    m_readProtected = wasReadProtected;
    m_lastErrorText = error;

    if (!result.rows.isEmpty() && result.rows.first().size() == 4) {
        const QStringList &row = result.rows.first();
        m_magic = textToInt(row.at(0));
        m_version = row.at(1);
        m_rdPasswd = row.at(2);
        m_wrPasswd = row.at(3);
        m_descriptorValid = true;
    } else {
        m_magic = NoDescriptor;
        m_version.clear();
        m_rdPasswd.clear();
        m_wrPasswd.clear();
    }
}

bool LumoDB::ensureDescriptor()
{
    if (!m_handle || m_readProtected || m_writeProtected) {
        m_lastErrorText = errorText(4);
        return false;
    }
    if (m_descriptorValid)
        return true;
    // One transaction: a failure leaves the old Descriptor (if any) in place.
    const bool ok =
        execTransaction(QStringLiteral("descriptor"),
                        QStringLiteral("DROP TABLE IF EXISTS Descriptor;") + QLatin1String(descriptorCreate) +
                            QStringLiteral("INSERT INTO Descriptor VALUES (  ? , ?, ? , ? ); "),
                        {m_magic, m_version, m_rdPasswd, m_wrPasswd});
    // The row now holds the values in memory; a second setter must update
    // it instead of building it afresh from them.
    if (ok)
        m_descriptorValid = true;
    return ok;
}

int LumoDB::getMagic()
{
    readDescriptor();
    return m_magic;
}

QString LumoDB::getVersion()
{
    readDescriptor();
    return m_version;
}

bool LumoDB::setMagic(int value)
{
    if (!ensureDescriptor())
        return false;
    return exec(QStringLiteral("UPDATE Descriptor SET magic = ?;"), {value});
}

bool LumoDB::setVersion(const char *text)
{
    if (!ensureDescriptor())
        return false;
    return exec(QStringLiteral("UPDATE Descriptor SET version = ?;"), {cutVersion(text)});
}

bool LumoDB::setReadPassword(const char *password) { return setPassword(password, "rdPasswd"); }

bool LumoDB::setWritePassword(const char *password) { return setPassword(password, "wrPasswd"); }

bool LumoDB::setPassword(const char *password, const char *column)
{
    QString hash;
    if (password) {
        hash = passwordHash(password);
        if (hash.isEmpty()) {
            m_lastErrorText = tr("Dieses Passwort kann nicht verschlüsselt werden.");
            return false;
        }
    }
    if (!ensureDescriptor())
        return false;
    return exec(QStringLiteral("UPDATE Descriptor SET %1 = ?;").arg(QLatin1String(column)), {hash.left(16)});
}

bool LumoDB::unlockRead(const char *password) { return unlock(password, false); }

bool LumoDB::unlockWrite(const char *password) { return unlock(password, true); }

bool LumoDB::unlock(const char *password, bool write)
{
    bool &flag = write ? m_writeProtected : m_readProtected;
    if (!password) {
        flag = true;
        return false;
    }
    const QString hash = passwordHash(password);
    readDescriptor();
    const QString &stored = write ? m_wrPasswd : m_rdPasswd;
    // An unusable password never opens a lock, and a file without a
    // password is locked by any offered one.
    const bool match = !hash.isEmpty() && !stored.isEmpty() && stored == hash;
    flag = !match;
    return match;
}
