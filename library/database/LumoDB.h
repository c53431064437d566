#pragma once

// LumoDB: one SQLite connection to one ".ldb" file, guarded by the file type
// and the passwords kept in its Descriptor table, with a last-error text and
// a mutex around the connection. Every database class of the library derives
// from it and sets the file type it expects (expectedMagic) in its
// constructor.
//
// Statements built from values go through the bound forms of exec, insert,
// query and getCount ("?" placeholders, one QVariant per placeholder), so no
// value can change what a statement does.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// What a query gives: column names, their declared types (empty for a
// computed column) and one list of cell texts per row (NULL as empty text).
class LumoDBResult {
public:
    QStringList names;
    QStringList types;
    QList<QStringList> rows;

    void clear()
    {
        names.clear();
        types.clear();
        rows.clear();
    }
};

// A list of records read from a database; it holds them by value.
template <class T>
class LumoDBList : public QList<T> {
public:
    virtual ~LumoDBList() {}
};

class LumoDB : public QObject {
    Q_OBJECT

public:
    // File types kept in the Descriptor column magic.
    enum FileType {
        NoDescriptor = -1,
        ReglementType = 640925,
        AddressType = 940829,
        MeldeListeType = 640111,
        WertungListeType = 640112
    };

    LumoDB();
    ~LumoDB() override;

    // Opens the file (read-write creates a missing one), reads its
    // Descriptor, sets the protection and runs checkDatabase(). False with
    // the reason in lastError() when the file cannot be used. A file opened
    // read-only is left as it is, side files included: one in WAL mode is
    // read as unchanging when it has no "-wal" beside it, and from a private
    // copy of the two when it has.
    //
    // The copy lives in a folder "quarn-ldb-XXXXXX" of the temporary
    // directory, the user's alone (0700) from its making. It goes with
    // close(), and at the latest when the process ends normally (the
    // application object is destroyed, or exit() is called), whoever holds
    // the database: the database is closed then. The folders left by runs
    // that were killed are removed when the next copy is made.
    bool open(const QString &path, bool readOnly = false);
    void close();

    // One or more statements separated by ";"; rowId receives the low 32 bits
    // of the last inserted row id.
    bool exec(const char *sql, int *rowId = nullptr);
    bool exec(const QString &sql, int *rowId = nullptr);
    // The same with bound values: every "?" of the statements takes the next
    // value of binds, in order across the statements (an invalid QVariant
    // binds NULL, a QString always text, a QByteArray a blob). The number of
    // values must match the placeholders.
    bool exec(const QString &sql, const QVariantList &binds, qint64 *rowId = nullptr);

    // An INSERT; the new row id (low 32 bits), -1 on failure.
    int insert(const char *sql);
    int insert(const QString &sql);
    int insert(const QString &sql, const QVariantList &binds);

    // One SELECT; true when it ran, result filled.
    bool query(const char *sql, LumoDBResult &result);
    bool query(const QString &sql, LumoDBResult &result);
    bool query(const QString &sql, const QVariantList &binds, LumoDBResult &result);

    QStringList getTables();
    bool hasTable(const QString &name);
    // Column names and declared types of a table, no rows.
    bool getColumns(const char *table, LumoDBResult &result);
    // Row count of a table, optionally with a clause ("WHERE ...") whose "?"
    // take binds; 0 when the query fails.
    int getCount(const char *table, const char *clause = nullptr, const QVariantList &binds = QVariantList());
    bool vacuum();

    // A named transaction: runs "BEGIN TRANSACTION <name>;" followed by sql
    // (with binds), then "COMMIT TRANSACTION <name>;" and afterCommit (for
    // example " VACUUM;"), or "ROLLBACK TRANSACTION <name>;" when anything
    // failed. True when the change is committed.
    bool execTransaction(const QString &name, const QString &sql, const QVariantList &binds = QVariantList(),
                         const QString &afterCommit = QString());

    // Descriptor: file type, version and passwords.
    int getMagic();
    QString getVersion();
    bool setMagic(int magic);
    bool setVersion(const char *version);
    bool setReadPassword(const char *password);
    bool setWritePassword(const char *password);
    bool unlockRead(const char *password);
    bool unlockWrite(const char *password);

    bool isOpen() const { return m_handle != nullptr; }
    QString lastError() const { return m_lastErrorText; }
    QString fileName() const { return m_dbFileName; }
    bool isReadProtected() const { return m_readProtected; }
    bool isWriteProtected() const { return m_writeProtected; }
    bool hasPassword() const { return !m_rdPasswd.isEmpty() || !m_wrPasswd.isEmpty(); }

    static QString errorText(int code);
    static QString engineVersion();

    // The traditional DES crypt(3) text of a password with its first two
    // characters as salt; empty when crypt(3) cannot hash it.
    static QString passwordHash(const char *password);

signals:
    void newDB();

protected:
    // The file-type check run by open(); the base accepts every file.
    virtual bool checkDatabase();

    void readDescriptor();
    bool ensureDescriptor();

    qint32 m_expectedMagic = NoDescriptor;
    QString m_lastErrorText; // last error: an errorText() or SQLite's message
    sqlite3 *m_handle = nullptr;
    QString m_dbFileName; // path of the last open, also when it failed
    bool m_readProtected = false;
    bool m_writeProtected = false;
    bool m_descriptorValid = false;
    qint32 m_magic = NoDescriptor;
    QString m_version;
    QString m_rdPasswd; // crypt text of the read password, empty = none
    QString m_wrPasswd; // crypt text of the write password, empty = none

private:
    bool mayWrite();
    bool execLocked(const char *sql, qint64 *rowId);
    bool execBound(const QString &sql, const QVariantList &binds, qint64 *rowId);
    bool queryLocked(const QByteArray &sql, const QVariantList *binds, LumoDBResult &result);
    void logFailure(const QString &sql);
    bool setPassword(const char *password, const char *column);
    bool unlock(const char *password, bool write);

    class PrivateCopy;
    // Closes the connection and removes the private copy; close() without
    // leaving the list of open copies.
    void closeConnection();
    // Closes every database still reading a private copy: the process ends.
    static void closeCopiesAtExit();

    QMutex m_mutex;
    // A WAL file with its log that is only read is read from a copy of the
    // two in a directory of its own, removed again when the file closes.
    std::unique_ptr<PrivateCopy> m_privateCopy;
    int m_queryCode = 0; // SQLite's primary result code of the last failed query
    // SQLite's message when the last Descriptor read found the file damaged
    // (or no SQLite file at all); empty otherwise.
    QString m_damage;

    Q_DISABLE_COPY(LumoDB)
};
