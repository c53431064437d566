/*
 * Checks LumoDB against the files it opens: type stamping, refusal of foreign, damaged or wrongly
 * typed files, statements with bound values, Descriptor values, passwords, and read-only WAL files
 * read through a private copy in the temporary directory. Every result is cross-checked by reading
 * the file directly through SQLite (raw, fileBytes, listing), so a wrong answer from LumoDB cannot
 * confirm itself. ProbeDB and TypedDB subclass LumoDB to reach the Descriptor internals and to
 * stamp or refuse files by type. Message boxes go into m_boxes for the whole run and are cleared
 * before each test, so each test asserts exactly which texts were shown. The copy-folder tests
 * start the external holder process and compare quarn-ldb-* entries in the temporary directory
 * before and after.
 */
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "LumoDB.h"
#include "LumoTools.h"

#include <crypt.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exact statement a new file's Descriptor must be created with; newFileIsStamped compares it
// character for character with sqlite_master, so its spacing (two blanks after the parenthesis and
// before rdPasswd) matters.
const char *const createText = "CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  "
                               "rdPasswd VARCHAR(16), wrPasswd VARCHAR(16) )";

// Reads a file behind the back of LumoDB, so the checks do not depend on
// what is being tested.
QStringList raw(const QString &path, const char *sql)
{
    QStringList cells;
    sqlite3 *h = nullptr;
    // Opened read only, so a probe never creates a missing file or writes to it; when the open
    // fails the list stays empty.
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // All cells of all rows go into one flat list in order, so two columns over three rows
        // give six entries; an SQL NULL becomes the text <null>, so it can be told apart from an
        // empty string.
        sqlite3_exec(
            h, sql,
            [](void *out, int n, char **values, char **) {
                for (int i = 0; i < n; ++i)
                    static_cast<QStringList *>(out)->append(QString::fromUtf8(values[i] ? values[i] : "<null>"));
                // Returning 0 lets sqlite3_exec go on with the next row; any other value would
                // abort it.
                return 0;
            },
            &cells, nullptr);
    }
    // Called even when the open failed, since SQLite may return a handle then too; closing a null
    // handle does nothing.
    sqlite3_close(h);
    return cells;
}

// Runs writable SQL directly and creates the file when it is missing; true only if the open and
// every statement succeed, as sqlite3_exec stops at the first error. Builds the foreign and WAL
// files that LumoDB must not have touched before.
bool rawExec(const QString &path, const char *sql)
{
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &h) == SQLITE_OK &&
              sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable or vanished file yields an empty array, which compares unequal to any snapshot
    // that had content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything a directory holds, and when each file was last written.
QStringList listing(const QString &dir)
{
    QStringList entries;
    // Hidden and system entries are included so a stray -wal, -shm or -journal shows up; sorting
    // by name makes two listings comparable with QCOMPARE, and the time with milliseconds catches
    // a file rewritten at the same size.
    const QFileInfoList infos =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        entries << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                       info.fileTime(QFileDevice::FileModificationTime).toString(Qt::ISODateWithMs);
    return entries;
}

// How a sound file is damaged: cut off, or a stretch of it overwritten.
enum Damage { CutInHalf, CutInHeader, GarbageHeader, GarbageDescriptorPage };

// An address file in WAL mode whose writer leaves its content in the log:
// a Descriptor and the table t holding 7.
const char walContent[] = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd VARCHAR(16),"
                          " wrPasswd VARCHAR(16) );"
                          "INSERT INTO Descriptor VALUES ( 940829, 'v', '', '' );"
                          "CREATE TABLE t ( n INTEGER ); INSERT INTO t VALUES ( 7 );";

// Writes that file as a writer leaves it that ended without a checkpoint:
// the content in the "-wal" beside it, so a reader reads a private copy.
bool writeWalWithLog(const QString &path)
{
    sqlite3 *h = nullptr;
    // NO_CKPT_ON_CLOSE keeps the close from checkpointing the log into the main file and deleting
    // it, and wal_autocheckpoint=0 in walContent stops checkpoints while writing, so all content
    // stays in the -wal.
    const bool ok = sqlite3_open(path.toUtf8().constData(), &h) == SQLITE_OK &&
                    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
                    sqlite3_exec(h, walContent, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    // A non-empty -wal proves the content really stayed in the log; without it the private-copy
    // tests would only be reading an ordinary file.
    return ok && QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// Whatever bears the name of a private copy's folder in the temporary
// directory, links included.
QStringList copyFolders()
{
    // Matches by name only and includes hidden and system entries, so links and foreign folders
    // with the pattern are counted too; sorted so snapshots can be compared.
    return QDir::temp().entryList({QStringLiteral("quarn-ldb-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Starts lumodb_copyholder on the file and waits until it holds it open;
// the folder of its private copy, or empty when there is not exactly one.
QString startHolder(QProcess &holder, const QString &file, const QString &mode = QStringLiteral("return"))
{
    // The snapshot before starting lets the holder's new folder be found by difference.
    const QStringList before = copyFolders();
    // Its stderr goes to the test log, while stdout stays free for the one-line handshake read
    // below.
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper takes the file and how it should end, return or exit, as its two arguments.
    holder.start(QStringLiteral(QUARN_COPY_HOLDER), {file, mode});
    if (!holder.waitForStarted(10000))
        return QString();
    QByteArray out;
    (void)QTest::qWaitFor(
        [&] {
            out += holder.readAllStandardOutput();
            return out.contains('\n') || holder.state() != QProcess::Running;
        },
        20000);
    QStringList made = copyFolders();
    for (const QString &name : before)
        made.removeAll(name);
    // Success needs both the exact line open and exactly one new folder; other output, an early
    // end, or zero or several new folders give an empty string, which callers check with QVERIFY.
    if (out != "open\n" || made.size() != 1)
        return QString();
    return QDir::temp().filePath(made.first());
}

// The folder of the private copy of a holder that was killed.
QString killedHoldersFolder(const QString &file)
{
    QProcess holder;
    const QString folder = startHolder(holder, file);
    // On Unix QProcess::kill sends SIGKILL, so the holder cannot remove its copy; what remains is
    // the stale folder later tests expect to be swept.
    holder.kill();
    holder.waitForFinished(10000);
    // Empty unless the process really ended within ten seconds, so a caller never takes the folder
    // of a running holder for a stale one.
    return holder.state() == QProcess::NotRunning ? folder : QString();
}

} // namespace

// Opens any file, like the base class, and lets the tests reach the
// Descriptor internals.
class ProbeDB : public LumoDB {
    Q_OBJECT
public:
    using LumoDB::ensureDescriptor;
    // Marks the cached Descriptor invalid and plants the magic and version that descriptorValues
    // expects ensureDescriptor to write back whole.
    void forgetDescriptor(int m, const QString &v)
    {
        m_descriptorValid = false;
        m_magic = m;
        m_version = v;
    }
};

// A database class checking its type the way the address database does:
// a new, empty file is stamped, anything else must carry the type.
class TypedDB : public LumoDB {
    Q_OBJECT
public:
    // Defaults to AddressType; passing another type makes an address file look like the wrong type
    // to this instance.
    explicit TypedDB(int type = AddressType) { m_expectedMagic = type; }
    // Counts calls of checkDatabase, so tests can tell whether an open reached the type check: 0
    // for a missing or damaged file, 1 after a successful open.
    int checks = 0;

protected:
    bool checkDatabase() override
    {
        ++checks;
        int m = getMagic();
        // Only a file with neither a Descriptor nor any table counts as new and is stamped; a
        // foreign SQLite file also lacks a Descriptor but has tables, so it is refused untouched.
        if (m == NoDescriptor && getTables().isEmpty()) {
            setMagic(m_expectedMagic);
            // Read back rather than assumed, so a setMagic that did not take effect leads to
            // refusal instead of a wrongly typed file.
            m = getMagic();
        }
        if (m == m_expectedMagic)
            return true;
        // Before refusing, both locks are closed again: readPassword shows that unlocking with a
        // null password leaves the file protected.
        unlockRead(nullptr);
        unlockWrite(nullptr);
        // errorText(8) is the wrong-type text several tests compare against.
        m_lastErrorText = errorText(8);
        return false;
    }
};

// Each test works on its own file under m_dir, so tests share nothing but the collected message
// boxes and the temporary directory.
class tst_LumoDB : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Texts of every message box shown since the last init, in order; tests expect each as file
    // name, then <br>, then the error text.
    QStringList m_boxes;
    // The handler in force before initTestCase, put back by cleanupTestCase.
    MessageBoxHandler m_previous;

    // All test files live in this one directory, which goes away with the object, so file names
    // must differ between tests and between data rows.
    QString path(const QByteArray &name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // A stamped file with a table t(id, name) and two rows.
    QString sampleFile(const QByteArray &name)
    {
        const QString p = path(name);
        TypedDB db;
        // Created through TypedDB so the file is stamped with the address type first; the NULL
        // keys give ids 1 and 2, so the next insert gets id 3, and the second row has an SQL NULL
        // name. An empty return makes the caller's QVERIFY fail.
        if (!db.open(p, false) || !db.exec("CREATE TABLE t ( id INTEGER PRIMARY KEY, name VARCHAR(40), n INTEGER );"
                                           "INSERT INTO t VALUES ( NULL, 'eins', 1 );"
                                           "INSERT INTO t VALUES ( NULL, NULL, 2 );"))
            return QString();
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No real dialog is ever shown, so no test waits for a click; each box must be critical.
        m_previous = setMessageBoxHandler([this](const QString &text, QMessageBox::Icon icon) {
            // A failed QCOMPARE here is recorded for the running test and returns only from the
            // handler, so the text is then not collected.
            QCOMPARE(icon, QMessageBox::Critical);
            m_boxes.append(text);
        });
    }
    void cleanupTestCase() { setMessageBoxHandler(m_previous); }
    // Cleared so every test sees only the boxes it caused.
    void init() { m_boxes.clear(); }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Ok";
        QTest::newRow("1") << 1 << "Keine Datenbank geöffnet.";
        QTest::newRow("2") << 2 << "Die Datenbank ist Zugriffgeschützt.";
        QTest::newRow("3") << 3 << "Die Datenbank ist lesegeschützt.";
        QTest::newRow("4") << 4 << "Die Datenbank ist schreibgeschützt.";
        QTest::newRow("5") << 5 << "Das Layout konnte nicht gelesen werden.";
        // Code 6, as well as 42 and -1 further down, expects the same placeholder, so codes
        // without a text of their own and codes out of range share one answer.
        QTest::newRow("6") << 6 << "????";
        QTest::newRow("7") << 7 << "Die Ergebnisse konnten nicht gelesen werden.";
        QTest::newRow("8") << 8 << "Dies ist keine Datenbank vom erforderlichen Typ!";
        QTest::newRow("9") << 9 << "Der angegebene Index ist ungültig (<=0).";
        QTest::newRow("42") << 42 << "????";
        QTest::newRow("-1") << -1 << "????";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(LumoDB::errorText(code), text);
    }

    void closedDatabaseRefuses()
    {
        LumoDB db;
        LumoDBResult r;
        QVERIFY(!db.isOpen());
        QVERIFY(!db.exec("SELECT 1;"));
        QCOMPARE(db.lastError(), LumoDB::errorText(1));
        QVERIFY(!db.query("SELECT 1;", r));
        QCOMPARE(db.lastError(), LumoDB::errorText(1));
        // setMagic on a closed database reports code 4 (write protected), not code 1 like exec and
        // query, and getMagic gives -1 without a file.
        QVERIFY(!db.setMagic(5));
        QCOMPARE(db.lastError(), LumoDB::errorText(4));
        QCOMPARE(db.getMagic(), -1);
    }

    void missingFileReadOnlyFails()
    {
        TypedDB db;
        QSignalSpy spy(&db, &LumoDB::newDB);
        const QString p = path("missing.ldb");
        // A missing file opened read only must not be created: no newDB, no type check, yet
        // fileName is set and exactly one box names the file.
        QVERIFY(!db.open(p, true));
        QVERIFY(!db.isOpen());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(db.checks, 0);
        QCOMPARE(db.fileName(), p);
        QVERIFY(!db.lastError().isEmpty());
        QVERIFY(db.lastError() != QLatin1String("Ok"));
        QCOMPARE(m_boxes, QStringList(p + "<br>" + db.lastError()));
        QVERIFY(!QFile::exists(p));
    }

    void newFileIsStamped()
    {
        TypedDB db;
        QSignalSpy spy(&db, &LumoDB::newDB);
        const QString p = path("new.ldb");
        QVERIFY(db.open(p, false));
        // newDB fires once for a file that the open created, and the single checkDatabase call
        // stamps it.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(db.checks, 1);
        QVERIFY(!db.isReadProtected());
        QVERIFY(!db.isWriteProtected());
        QVERIFY(!db.hasPassword());
        QCOMPARE(db.getMagic(), 940829);
        QVERIFY(m_boxes.isEmpty());

        QCOMPARE(raw(p, "SELECT sql FROM sqlite_master WHERE name = 'Descriptor';"),
                 QStringList(QString::fromLatin1(createText)));
        // The new Descriptor holds one row: the type number and three empty strings, not NULLs,
        // which raw would show as <null>.
        QCOMPARE(raw(p, "SELECT * FROM Descriptor;"), QStringList({"940829", "", "", ""}));
        LumoDBResult r;
        QVERIFY(db.query("PRAGMA synchronous;", r));
        QCOMPARE(r.rows, QList<QStringList>{QStringList("1")}); // NORMAL, not OFF
    }

    void foreignFileIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-write") << false;
        QTest::newRow("read-only") << true;
    }
    void foreignFileIsRefusedAndLeftAlone()
    {
        QFETCH(bool, readOnly);
        const QString p = path(readOnly ? "foreign-ro.sqlite" : "foreign-rw.sqlite");
        QVERIFY(rawExec(p, "CREATE TABLE kunden ( name TEXT ); INSERT INTO kunden VALUES ('x');"));
        const QByteArray before = fileBytes(p);

        TypedDB db;
        QSignalSpy spy(&db, &LumoDB::newDB);
        QVERIFY(!db.open(p, readOnly));
        QVERIFY(!db.isOpen());
        // newDB is emitted here too, just as for a new empty file, in both modes; only TypedDB's
        // table check tells the two apart and refuses this one.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(db.lastError(), QStringLiteral("Dies ist keine Datenbank vom erforderlichen Typ!"));
        QCOMPARE(m_boxes, QStringList(p + "<br>" + db.lastError()));
        // An unchanged byte image and no journal show the refusal wrote nothing, not even a
        // Descriptor.
        QCOMPARE(fileBytes(p), before);
        QVERIFY(!QFile::exists(p + "-journal"));
    }

    void otherFileTypeIsRefused()
    {
        const QString p = sampleFile("address.ldb");
        QVERIFY(!p.isEmpty());
        // A file stamped as an address file, opened by an instance that expects WertungListeType.
        TypedDB results(LumoDB::WertungListeType);
        QVERIFY(!results.open(p, false));
        QVERIFY(!results.isOpen());
        QCOMPARE(results.lastError(), LumoDB::errorText(8));

        // A file of the expected type whose check fails stays open, read only.
        class Picky : public TypedDB {
        protected:
            bool checkDatabase() override { return false; }
        } picky;
        QVERIFY(!picky.open(p, false));
        // Unlike the wrong-type refusal above, isOpen stays true after the failed check.
        QVERIFY(picky.isOpen());
        QVERIFY(picky.isWriteProtected());
        QVERIFY(!picky.exec("DELETE FROM t;"));
        LumoDBResult r;
        QVERIFY(picky.query("SELECT n FROM t;", r));
        // Both sample rows are still there, so the refused DELETE changed nothing.
        QCOMPARE(r.rows.size(), 2);
    }

    // A damaged file says so, with SQLite's reason, instead of passing for
    // a database of another type; and opening it changes nothing in it.
    void damagedFileIsReported_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("reason");
        // Each damage is tried in both modes; reason is the SQLite result code whose
        // sqlite3_errstr text must follow the damage prefix in the error.
        for (bool readOnly : {true, false}) {
            const QByteArray mode = readOnly ? " (read-only)" : " (read-write)";
            QTest::newRow("cut in half" + mode) << int(CutInHalf) << readOnly << SQLITE_CORRUPT;
            QTest::newRow("cut inside the header" + mode) << int(CutInHeader) << readOnly << SQLITE_CORRUPT;
            // Overwriting the first 16 bytes destroys the SQLite file signature, which SQLite
            // reports as not a database; the other damages keep it and are reported as corrupt.
            QTest::newRow("garbage in the header" + mode) << int(GarbageHeader) << readOnly << SQLITE_NOTADB;
            QTest::newRow("garbage in the Descriptor page" + mode)
                << int(GarbageDescriptorPage) << readOnly << SQLITE_CORRUPT;
        }
    }
    void damagedFileIsReported()
    {
        QFETCH(int, damage);
        QFETCH(bool, readOnly);
        QFETCH(int, reason);
        // The data tag is part of the name, so each row damages a fresh copy of its own.
        const QString p = sampleFile(QByteArray("damaged-") + QTest::currentDataTag());
        QVERIFY(!p.isEmpty());
        // Page size and the Descriptor's root page are read before the damage; pages are numbered
        // from 1, so with 4096-byte pages and root page 2 the garbage covers bytes 4096 to 8191.
        const int pageSize = raw(p, "PRAGMA page_size;").value(0).toInt();
        const int descriptorPage =
            raw(p, "SELECT rootpage FROM sqlite_master WHERE name = 'Descriptor';").value(0).toInt();
        // Page 1 holds the header and schema, so a root page above 1 keeps the Descriptor damage
        // off the header.
        QVERIFY(pageSize > 0 && descriptorPage > 1);
        QByteArray bytes = fileBytes(p);
        switch (damage) {
        case CutInHalf: bytes.truncate(bytes.size() / 2); break;
        // 50 bytes end inside the 100-byte database header.
        case CutInHeader: bytes.truncate(50); break;
        case GarbageHeader: bytes.replace(0, 16, QByteArray(16, '\xa5')); break;
        case GarbageDescriptorPage:
            bytes.replace((descriptorPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\xa5'));
            break;
        }
        {
            // The scope closes the file, so the damaged bytes are on disk before LumoDB opens it.
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        // The listing taken after the damage reveals any journal or other file that the failing
        // open would create.
        const QStringList before = listing(m_dir.path());

        TypedDB db;
        QSignalSpy spy(&db, &LumoDB::newDB);
        QVERIFY(!db.open(p, readOnly));
        QVERIFY(!db.isOpen());
        // No type check and no newDB: damage is detected first, so the file is never taken for a
        // new or wrongly typed one.
        QCOMPARE(db.checks, 0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(db.lastError(),
                 QStringLiteral("Die Datenbank ist beschädigt: ") + QString::fromUtf8(sqlite3_errstr(reason)));
        QCOMPARE(m_boxes, QStringList(p + "<br>" + db.lastError()));
        QCOMPARE(fileBytes(p), bytes);
        QCOMPARE(listing(m_dir.path()), before);
    }

    // A file in WAL mode that is only read stays exactly as it was: no
    // "-wal" or "-shm" beside it, not a byte or a time stamp changed.
    void walFileReadOnlyLeftAsItWas_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("error"); // empty: the open succeeds
        QTest::newRow("expected type") << int(LumoDB::AddressType) << QString();
        QTest::newRow("another type") << int(LumoDB::WertungListeType) << LumoDB::errorText(8);
    }
    void walFileReadOnlyLeftAsItWas()
    {
        QFETCH(int, expected);
        QFETCH(QString, error);
        // Each row gets its own folder, so the one-entry listing check is not upset by other
        // files.
        const QString folder = path("wal-" + QByteArray(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QDir().mkpath(folder));
        // Characters that mean something in a file URI.
        const QString p = folder + QStringLiteral("/fremd #1 %41?.ldb");
        // When this only connection closes, SQLite checkpoints and deletes the -wal and -shm,
        // leaving the main file alone but still marked WAL, which the size-1 check relies on.
        QVERIFY(rawExec(p, "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE Descriptor ( magic INTEGER, version VARCHAR(128), rdPasswd VARCHAR(16),"
                           " wrPasswd VARCHAR(16) );"
                           "INSERT INTO Descriptor VALUES ( 940829, 'v', '', '' );"
                           "CREATE TABLE t ( n INTEGER ); INSERT INTO t VALUES ( 7 );"));
        const QStringList before = listing(folder);
        const QByteArray bytes = fileBytes(p);
        QCOMPARE(before.size(), 1);
        QCOMPARE(int(bytes.at(19)), 2); // the header says WAL

        {
            // The inner scope closes the database before the final checks, so closing must leave
            // nothing behind either.
            TypedDB db(expected);
            QCOMPARE(db.open(p, true), error.isEmpty());
            if (error.isEmpty()) {
                QCOMPARE(db.getMagic(), int(LumoDB::AddressType));
                LumoDBResult r;
                QVERIFY(db.query("SELECT n FROM t;", r));
                QCOMPARE(r.rows, QList<QStringList>{QStringList("7")});
                // Checked while the database is still open: reading must not have created a -wal
                // or -shm beside the file.
                QCOMPARE(listing(folder), before);
            } else {
                QCOMPARE(db.lastError(), error);
            }
        }
        QCOMPARE(listing(folder), before);
        QCOMPARE(fileBytes(p), bytes);
    }

    // While another program has the WAL file open, its latest rows are in
    // the "-wal" file: a reader must see them, not the older main file.
    void walFileInUseIsReadThroughItsLog()
    {
        const QString folder = path("wal-in-use");
        QVERIFY(QDir().mkpath(folder));
        const QString p = folder + QStringLiteral("/offen.ldb");
        sqlite3 *writer = nullptr;
        QCOMPARE(sqlite3_open(p.toUtf8().constData(), &writer), SQLITE_OK);
        // The writer stays open until the test ends, so its content is never checkpointed into the
        // main file while LumoDB reads.
        const auto closeWriter = qScopeGuard([writer] { sqlite3_close(writer); });
        // walContent sets WAL mode and turns off automatic checkpoints, so all rows land in the
        // -wal.
        QCOMPARE(sqlite3_exec(writer, walContent, nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(QFileInfo(p + "-wal").size() > 0);

        TypedDB db;
        QVERIFY(db.open(p, true));
        QCOMPARE(db.getMagic(), int(LumoDB::AddressType));
        LumoDBResult r;
        QVERIFY(db.query("SELECT n FROM t;", r));
        // Reading 7 proves the log was used, since the main file alone holds no table.
        QCOMPARE(r.rows, QList<QStringList>{QStringList("7")});
    }

    // A WAL file whose content is still in its "-wal" (its writer ended
    // without a checkpoint, or is still at work) is read with that content,
    // and the main file, the "-wal" and the "-shm" stay as they were: not a
    // byte or a time stamp changed, no "-shm" made where there was none.
    // Nothing is left in the temporary directory once the file is closed.
    void walFileWithLogReadOnlyLeftAsItWas_data()
    {
        QTest::addColumn<bool>("writerOpen");
        QTest::addColumn<bool>("withIndex"); // the "-shm" left beside
        QTest::addColumn<int>("expected");
        QTest::newRow("writer gone, index left") << false << true << int(LumoDB::AddressType);
        QTest::newRow("writer gone, no index") << false << false << int(LumoDB::AddressType);
        QTest::newRow("writer still open") << true << true << int(LumoDB::AddressType);
        QTest::newRow("another type") << false << false << int(LumoDB::WertungListeType);
    }
    void walFileWithLogReadOnlyLeftAsItWas()
    {
        QFETCH(bool, writerOpen);
        QFETCH(bool, withIndex);
        QFETCH(int, expected);
        // Commas removed and blanks turned into dashes, so the tag makes a plain folder name.
        const QString folder =
            path("wal-log-" + QString(QTest::currentDataTag()).remove(',').replace(' ', '-').toUtf8());
        QVERIFY(QDir().mkpath(folder));
        const QString p = folder + QStringLiteral("/Reglement.ldb");

        sqlite3 *writer = nullptr;
        // The guard captures writer by reference, so nulling it after an early close turns the
        // guard's close into a no-op.
        const auto closeWriter = qScopeGuard([&writer] { sqlite3_close(writer); });
        QCOMPARE(sqlite3_open(p.toUtf8().constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, walContent, nullptr, nullptr, nullptr), SQLITE_OK);
        if (!writerOpen) {
            QCOMPARE(sqlite3_close(writer), SQLITE_OK);
            writer = nullptr;
        }
        if (!withIndex)
            QVERIFY(QFile::remove(p + "-shm"));
        QCOMPARE(QFile::exists(p + "-shm"), withIndex);
        // All of the content is in the log: the main file alone has no table.
        sqlite3 *mainOnly = nullptr;
        // immutable=1 makes SQLite ignore the -wal and -shm and take no locks, so this check sees
        // the main file alone and changes nothing.
        const QByteArray uri = QUrl::fromLocalFile(p).toEncoded() + "?immutable=1";
        QCOMPARE(sqlite3_open_v2(uri.constData(), &mainOnly, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                 SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(mainOnly, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(mainOnly);

        const QStringList before = listing(folder);
        const QByteArray mainBytes = fileBytes(p);
        const QByteArray logBytes = fileBytes(p + "-wal");
        const QByteArray indexBytes = fileBytes(p + "-shm");
        QCOMPARE(int(mainBytes.at(19)), 2); // the header says WAL
        QVERIFY(!logBytes.isEmpty());
        // The whole temporary directory is listed, not only copy folders, so a leftover of any
        // name after closing fails the test.
        const auto temporary = [] {
            return QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList temporaryBefore = temporary();
        {
            TypedDB db(expected);
            const bool sameType = expected == LumoDB::AddressType;
            QCOMPARE(db.open(p, true), sameType);
            if (sameType) {
                QCOMPARE(db.getMagic(), int(LumoDB::AddressType));
                // Read-only open of a file whose content is in the log still reports it write
                // protected and under its own name, not the copy's.
                QVERIFY(db.isWriteProtected());
                QCOMPARE(db.fileName(), p);
                LumoDBResult r;
                QVERIFY(db.query("SELECT n FROM t;", r));
                QCOMPARE(r.rows, QList<QStringList>{QStringList("7")});
                QCOMPARE(listing(folder), before);
            } else {
                QCOMPARE(db.lastError(), LumoDB::errorText(8));
            }
        }
        QCOMPARE(listing(folder), before);
        QCOMPARE(fileBytes(p), mainBytes);
        QCOMPARE(fileBytes(p + "-wal"), logBytes);
        QCOMPARE(fileBytes(p + "-shm"), indexBytes);
        QCOMPARE(temporary(), temporaryBefore);
    }

    // Nobody needs to close a database for its private copy to go: at
    // every normal end of the process the copy is closed and its folder
    // removed, whether the application object is torn down or exit() is
    // called while it stands.
    void privateCopyGoesAtNormalExit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("application ends") << QStringLiteral("return");
        QTest::newRow("exit() called") << QStringLiteral("exit");
    }
    void privateCopyGoesAtNormalExit()
    {
        QFETCH(QString, mode);
        const QString p = path("exit-" + mode.toUtf8() + ".ldb");
        QVERIFY(writeWalWithLog(p));
        const QStringList before = copyFolders();

        QProcess holder;
        const QString folder = startHolder(holder, p, mode);
        QVERIFY(!folder.isEmpty());
        // The private copy is a regular file named db inside the new folder.
        QVERIFY(QFileInfo(folder + "/db").isFile());

        // The line tells the holder to finish, by returning from main or by calling exit(), as its
        // mode says.
        holder.write("end\n");
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
        // The exit status and code show a normal end, and the folder list equal to the one before
        // shows the copy was removed.
        QCOMPARE(copyFolders(), before);
    }

    // A run that was killed leaves its copy behind; the next private copy
    // made removes it. Left alone are the copy of a run still going and
    // everything that is not a copy of this kind: other names, a link
    // (and where it points), another user's folder, a stranger's folder
    // of the same pattern.
    void staleCopiesRemovedOthersLeft_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("run still going") << QStringLiteral("live");
        QTest::newRow("name one longer") << QStringLiteral("quarn-ldb-Abc1234");
        QTest::newRow("name one shorter") << QStringLiteral("quarn-ldb-Abc12");
        QTest::newRow("other separator") << QStringLiteral("quarn-ldb_Abc123");
        QTest::newRow("link to a stale copy") << QStringLiteral("link");
        QTest::newRow("another user's") << QStringLiteral("user");
        QTest::newRow("stranger's of the pattern") << QStringLiteral("stranger");
    }
    void staleCopiesRemovedOthersLeft()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("user") && geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        // Blanks and apostrophes become dashes, so the tag can be part of a file name.
        const QByteArray tag = QByteArray(QTest::currentDataTag()).replace(' ', '-').replace('\'', '-');
        const QString p = path("stale-" + tag + ".ldb");
        QVERIFY(writeWalWithLog(p));
        const QDir temp = QDir::temp();

        // What must stay, and where to look at it (the target of a link).
        QString stays;
        QString looked;
        QProcess live;
        // Runs however the test ends: stops a live holder, removes a kept link as a link or a kept
        // folder with its contents, then the moved target.
        const auto cleanUp = qScopeGuard([&] {
            live.kill();
            live.waitForFinished(10000);
            if (QFileInfo(stays).isSymLink())
                QFile::remove(stays);
            else if (!stays.isEmpty())
                QDir(stays).removeRecursively();
            QDir(looked).removeRecursively();
        });
        if (kind == QLatin1String("live")) {
            stays = startHolder(live, p);
            QVERIFY(!stays.isEmpty());
        } else if (kind == QLatin1String("stranger")) {
            // Same name length, owner-only mode and a file named db as a real copy, but its db
            // holds plain text; it must still be left alone.
            stays = temp.filePath(QStringLiteral("quarn-ldb-Frm001"));
            QVERIFY(temp.mkdir(QStringLiteral("quarn-ldb-Frm001")));
            QVERIFY(
                QFile::setPermissions(stays, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            QFile db(stays + "/db");
            QVERIFY(db.open(QIODevice::WriteOnly));
            db.write("not ours");
        } else {
            // Every other kind starts from a real stale copy of a killed holder, then moves, links
            // or re-owns it.
            const QString dead = killedHoldersFolder(p);
            QVERIFY(!dead.isEmpty());
            if (kind == QLatin1String("link")) {
                looked = path("moved-" + tag);
                // The stale copy is moved out of the temporary directory, so only the link carries
                // the pattern name there.
                QVERIFY(QDir().rename(dead, looked));
                stays = temp.filePath(QStringLiteral("quarn-ldb-Lnk001"));
                QVERIFY(QFile::link(looked, stays));
            } else if (kind == QLatin1String("user")) {
                stays = dead;
                for (const QString &name : QDir(dead).entryList(QDir::Files | QDir::Hidden | QDir::System))
                    QCOMPARE(::lchown(QFile::encodeName(dead + '/' + name).constData(), 65534, 65534), 0);
                QCOMPARE(::lchown(QFile::encodeName(dead).constData(), 65534, 65534), 0);
            } else {
                // Renamed to a near-miss name, so only the name tells it from a stale copy.
                stays = temp.filePath(kind);
                QVERIFY(QDir().rename(dead, stays));
            }
        }
        if (looked.isEmpty())
            looked = stays;
        // Snapshot of sizes and times to prove nothing inside was touched; it must not be empty,
        // or the comparison would prove nothing.
        const QStringList contents = listing(looked);
        QVERIFY(!contents.isEmpty());

        // A second killed holder leaves a genuine stale copy, which this test's open must remove.
        const QString killed = killedHoldersFolder(p);
        QVERIFY(!killed.isEmpty());
        QVERIFY(QFileInfo::exists(killed));

        {
            TypedDB db;
            // The read-only open makes a new private copy, and making it sweeps the stale copies.
            QVERIFY(db.open(p, true));
            LumoDBResult r;
            QVERIFY(db.query("SELECT n FROM t;", r));
            QCOMPARE(r.rows, QList<QStringList>{QStringList("7")});
            QVERIFY(!QFileInfo::exists(killed));
            QVERIFY(QFileInfo::exists(stays));
            // A link must still be a link afterwards, not replaced by a folder or followed.
            QCOMPARE(QFileInfo(stays).isSymLink(), kind == QLatin1String("link"));
            QCOMPARE(listing(looked), contents);
        }
        QVERIFY(QFileInfo::exists(stays));
        QCOMPARE(listing(looked), contents);

        if (kind == QLatin1String("live")) {
            // Its run ends normally and takes its copy along.
            live.write("end\n");
            QVERIFY(live.waitForFinished(20000));
            QCOMPARE(live.exitCode(), 0);
            // A normal end of the live holder removes its copy, which the open above left alone.
            QVERIFY(!QFileInfo::exists(stays));
        }
    }

    // The folder of a private copy is the user's alone from the moment it
    // exists, under any umask: made so, never narrowed afterwards (in
    // between, another local user could have put an index of their own
    // into it), and so is everything in it.
    void privateCopyFolderOwnerOnlyFromTheStart()
    {
        const QString p = path("umask.ldb");
        QVERIFY(writeWalWithLog(p));
        const QStringList before = copyFolders();
        // With umask 0 a folder made with default modes would be open to everyone, so the 0700
        // checked below can only come from the mode given when it was created.
        const mode_t previous = ::umask(0);
        const auto restore = qScopeGuard([previous] { ::umask(previous); });

        // Non-blocking, so the drain loop below stops once no event is left; IN_ATTRIB would
        // report any chmod of the folder after its creation.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(QDir::tempPath()).constData(), IN_CREATE | IN_ATTRIB) >= 0);

        TypedDB db;
        QVERIFY(db.open(p, true));
        QStringList made = copyFolders();
        for (const QString &name : before)
            made.removeAll(name);
        QCOMPARE(made.size(), 1);
        const QString folder = QDir::temp().filePath(made.first());

        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // Mask 07777 also takes in setuid, setgid and sticky bits, so none of them may be set.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(st.st_uid, geteuid());
        const QStringList inside =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY(inside.contains(QStringLiteral("db")));
        for (const QString &name : inside) {
            QCOMPARE(::lstat(QFile::encodeName(folder + '/' + name).constData(), &st), 0);
            // Each entry must be a plain file, not a link, with no group or other permission bits.
            QVERIFY2(S_ISREG(st.st_mode) && (st.st_mode & 077) == 0, qPrintable(name));
        }

        // What happened to it in the temporary directory: made, and its
        // attributes never changed.
        QStringList events;
        // Aligned for inotify_event; every event is followed by len bytes of name, so the next one
        // starts sizeof(inotify_event) + len further on.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        // Once the queue is empty the non-blocking read returns -1, which ends the loop.
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(at);
                // Events without a name concern the temporary directory itself, and names of other
                // entries are skipped.
                if (e->len && QFile::decodeName(e->name) == made.first())
                    events << ((e->mask & IN_CREATE) ? QStringLiteral("made") : QStringLiteral("changed"));
                at += sizeof(inotify_event) + e->len;
            }
        }
        QCOMPARE(events, QStringList(QStringLiteral("made")));
    }

    // A TMPDIR that names no folder puts the copy into the fallback
    // temporary folder, never into the root of the file system.
    void privateCopyWithoutTempFolder()
    {
        const QString p = path("notemp.ldb");
        QVERIFY(writeWalWithLog(p));
        QTemporaryDir fallback;
        QVERIFY(fallback.isValid());
        // TMPDIR and the fallback are restored however the test ends, so later tests get the usual
        // temporary directory.
        const QByteArray previous = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([previous] {
            qputenv("TMPDIR", previous);
            setTempFallback(QString());
        });
        // TMPDIR names a path under the fallback that does not exist.
        qputenv("TMPDIR", QFile::encodeName(fallback.filePath(QStringLiteral("missing"))));
        setTempFallback(fallback.path());
        // Pattern listings of the root before and after show that no copy landed in /.
        const QStringList rootBefore = QDir::root().entryList({QStringLiteral("quarn-ldb-*")}, QDir::AllEntries);

        TypedDB db;
        QVERIFY(db.open(p, true));
        const QStringList made = QDir(fallback.path()).entryList({QStringLiteral("quarn-ldb-*")}, QDir::Dirs);
        QCOMPARE(made.size(), 1);
        QCOMPARE(QDir::root().entryList({QStringLiteral("quarn-ldb-*")}, QDir::AllEntries), rootBefore);
        // Closing removes the copy folder at once, not only at the end of the process.
        db.close();
        QVERIFY(QDir(fallback.path()).entryList({QStringLiteral("quarn-ldb-*")}, QDir::Dirs).isEmpty());
    }

    void readOnlyOpenProtectsWriting()
    {
        const QString p = sampleFile("ro.ldb");
        TypedDB db;
        QVERIFY(db.open(p, true));
        QCOMPARE(db.checks, 1);
        QVERIFY(db.isWriteProtected());
        QVERIFY(!db.exec("DELETE FROM t;"));
        // On a read-only open exec reports code 2 while vacuum and setVersion report code 4, so
        // each method's own code is pinned.
        QCOMPARE(db.lastError(), LumoDB::errorText(2));
        QVERIFY(!db.vacuum());
        QCOMPARE(db.lastError(), LumoDB::errorText(4));
        QVERIFY(!db.setVersion("2"));
        QCOMPARE(db.lastError(), LumoDB::errorText(4));
        LumoDBResult r;
        QVERIFY(db.query("SELECT COUNT(*) FROM t;", r));
        // Reading still works; both sample rows are counted.
        QCOMPARE(r.rows.first().first(), QStringLiteral("2"));
    }

    void statementsAndQueries()
    {
        const QString p = sampleFile("q.ldb");
        LumoDB db;
        QVERIFY(db.open(p, false));

        LumoDBResult r;
        QVERIFY(db.query(QStringLiteral("SELECT name, n * 2 AS twice FROM t ORDER BY id;"), r));
        QCOMPARE(r.names, QStringList({"name", "twice"}));
        // A declared column type comes back as written; an expression column has an empty type.
        QCOMPARE(r.types, QStringList({"VARCHAR(40)", ""}));
        // The SQL NULL name of row 2 comes back as an empty string in query results.
        QCOMPARE(r.rows, QList<QStringList>({{"eins", "2"}, {"", "4"}}));

        // insert returns the new row id, 3 after the two sample rows, and -1 on failure, with
        // SQLite's message naming the missing table.
        QCOMPARE(db.insert("INSERT INTO t VALUES ( NULL, 'drei', 3 );"), 3);
        QCOMPARE(db.insert(QStringLiteral("INSERT INTO nirgends VALUES ( 1 );")), -1);
        const QString failure = db.lastError();
        QVERIFY(failure.contains(QLatin1String("nirgends")));
        QVERIFY(db.exec("UPDATE t SET n = 5 WHERE id = 3;"));
        QCOMPARE(db.lastError(), failure); // success keeps the old text

        QVERIFY(!db.query("SELECT * FROM nirgends;", r));
        // A failed query leaves no half result: rows and names are both empty.
        QVERIFY(r.rows.isEmpty() && r.names.isEmpty());

        QVERIFY(db.hasTable(QStringLiteral("t")));
        // hasTable compares names case sensitively, although SQLite itself matches table names
        // without regard to case.
        QVERIFY(!db.hasTable(QStringLiteral("T")));
        QVERIFY(db.getTables().contains(QStringLiteral("Descriptor")));
        // getColumns fills names and declared types but no rows.
        QVERIFY(db.getColumns("t", r));
        QCOMPARE(r.names, QStringList({"id", "name", "n"}));
        QCOMPARE(r.types, QStringList({"INTEGER", "VARCHAR(40)", "INTEGER"}));
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(db.getCount("t"), 3);
        // After the update the rows have n 1, 2 and 5, so the bound condition n > 1 counts 2.
        QCOMPARE(db.getCount("t", "WHERE n > ?", {1}), 2);
        // A missing table counts 0 rather than an error value.
        QCOMPARE(db.getCount("nirgends"), 0);
        QVERIFY(db.vacuum());
    }

    void latin1CellsReadBack()
    {
        const QString p = sampleFile("latin1.ldb");
        LumoDB db;
        QVERIFY(db.open(p, false));
        // The single byte 0xFC is not valid UTF-8, yet it must read back as the same ü as the
        // properly encoded row 10.
        QVERIFY(db.exec("INSERT INTO t VALUES ( 9, 'M\xfcller', 9 );")); // bytes of another station
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( 10, 'M\u00fcller', 10 );")));
        // A cell's length is no field its writer cut it to: a last letter
        // that looks like the start of a UTF-8 character is kept.
        QVERIFY(db.exec("INSERT INTO t VALUES ( 11, 'Wei\xdf', 11 );"));
        LumoDBResult r;
        QVERIFY(db.query("SELECT name FROM t WHERE id >= 9 ORDER BY id;", r));
        QCOMPARE(r.rows, QList<QStringList>({{"M\u00fcller"}, {"M\u00fcller"}, {"Wei\u00df"}}));
    }

    void boundValuesStayValues_data()
    {
        QTest::addColumn<QString>("value");
        // Each value holds SQL syntax that would change or end the statement if it were pasted
        // into the text instead of bound.
        QTest::newRow("quote") << "x'); DROP TABLE t; --";
        QTest::newRow("double quote") << "\"; DELETE FROM t; --";
        QTest::newRow("comment") << "-- nothing /* here";
        QTest::newRow("umlaut") << "Jörg \\ & ;";
    }
    void boundValuesStayValues()
    {
        QFETCH(QString, value);
        const QString p = sampleFile(QByteArray("bind-") + QTest::currentDataTag());
        LumoDB db;
        QVERIFY(db.open(p, false));
        const int id = db.insert(QStringLiteral("INSERT INTO t VALUES ( NULL, ?, ? );"), {value, 7});
        // Id 3 follows the two sample rows.
        QCOMPARE(id, 3);
        LumoDBResult r;
        QVERIFY(db.query(QStringLiteral("SELECT name FROM t WHERE name = ?;"), {value}, r));
        QCOMPARE(r.rows, QList<QStringList>{QStringList(value)});
        QCOMPARE(db.getCount("t"), 3);
        // Only Descriptor and t exist afterwards, so nothing in the value ran as SQL.
        QCOMPARE(db.getTables(), QStringList({"Descriptor", "t"}));
        QCOMPARE(raw(p, "SELECT name FROM t WHERE id = 3;"), QStringList(value));
    }

    void bindingRules()
    {
        const QString p = sampleFile("binds.ldb");
        LumoDB db;
        QVERIFY(db.open(p, false));
        // Values run across the statements in order; NULL and empty differ.
        qint64 rowId = 0;
        // Three values over two statements: the first two go to the INSERT and the third to the
        // UPDATE; a null QString binds as empty text, so the UPDATE finds only sample row 2, whose
        // name is SQL NULL, and sets its n to 20.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( NULL, ?, ? ); UPDATE t SET n = ? WHERE name IS NULL;"),
                        {QString(), 3, 20}, &rowId));
        // rowId receives the id of the last insert, 3.
        QCOMPARE(rowId, qint64(3));
        // A null QVariant, unlike a null QString, binds as SQL NULL.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES ( NULL, ?, 4 );"), {QVariant()}));
        QCOMPARE(raw(p, "SELECT quote(name), n FROM t WHERE id >= 2 ORDER BY id;"),
                 QStringList({"NULL", "20", "''", "3", "NULL", "4"}));

        // Too few or too many values: nothing runs.
        QVERIFY(!db.exec(QStringLiteral("DELETE FROM t WHERE id = ? OR id = ?;"), {1}));
        QVERIFY(!db.lastError().isEmpty());
        // A value given to a statement without any placeholder is refused too.
        QVERIFY(!db.exec(QStringLiteral("DELETE FROM t;"), {1}));
        LumoDBResult r;
        QVERIFY(!db.query(QStringLiteral("SELECT * FROM t WHERE id = ?;"), {}, r));
        // Four rows remain, so no part of the refused statements ran.
        QCOMPARE(db.getCount("t"), 4);
    }

    void namedTransactionRollsBack()
    {
        const QString p = sampleFile("tx.ldb");
        LumoDB db;
        QVERIFY(db.open(p, false));
        // The second statement fails, so the named transaction is rolled back and the DELETE
        // undone: two rows remain.
        QVERIFY(!db.execTransaction(QStringLiteral("delete_t"),
                                    QStringLiteral("DELETE FROM t; INSERT INTO nirgends VALUES (?);"), {1}));
        QVERIFY(db.lastError().contains(QLatin1String("nirgends")));
        QCOMPARE(db.getCount("t"), 2);
        // An extra statement, here VACUUM, is passed as the last argument, and the whole call must
        // still succeed.
        QVERIFY(db.execTransaction(QStringLiteral("delete_t"), QStringLiteral("DELETE FROM t;"), {},
                                   QStringLiteral(" VACUUM;")));
        QCOMPARE(db.getCount("t"), 0);
    }

    void descriptorValues()
    {
        const QString p = path("descriptor.ldb");
        ProbeDB db;
        QVERIFY(db.open(p, false));
        // The file has no Descriptor yet, so getMagic gives -1.
        QCOMPARE(db.getMagic(), -1);
        QVERIFY(db.setMagic(640925));
        // A second setter before any read keeps what the first one wrote.
        const QByteArray longVersion = QByteArray(121, 'v') + "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4";
        QVERIFY(db.setVersion(longVersion.constData()));
        QCOMPARE(db.getMagic(), 640925);
        // 128 bytes at most, never half a character.
        QCOMPARE(db.getVersion(), QString::fromUtf8(longVersion.left(127)));
        // Two setters leave one Descriptor row, not one row each.
        QCOMPARE(raw(p, "SELECT COUNT(*) FROM Descriptor;"), QStringList("1"));

        // A rewritten Descriptor keeps the whole version.
        const QString v128(128, QLatin1Char('x'));
        db.forgetDescriptor(640111, v128);
        QVERIFY(db.ensureDescriptor());
        QCOMPARE(db.getVersion(), v128);
        QCOMPARE(db.getMagic(), 640111);

        // A first row of five cells is no Descriptor.
        QVERIFY(db.exec("DROP TABLE Descriptor; CREATE TABLE Descriptor ( a, b, c, d, e );"
                        "INSERT INTO Descriptor VALUES ( 640925, '1', '', '', '' );"));
        QCOMPARE(db.getMagic(), -1);
        QVERIFY(db.getVersion().isEmpty());
    }

    void readPassword()
    {
        const QString p = sampleFile("rdpw.ldb");
        // The salt is the password's first two letters; traditional crypt yields 13 characters.
        const QString hash = QString::fromLatin1(crypt("geheim", "ge"));
        QCOMPARE(hash.size(), 13);
        {
            TypedDB db;
            QVERIFY(db.open(p, false));
            QVERIFY(db.setReadPassword("geheim"));
        }
        // Only the hash is stored, never the password.
        QCOMPARE(raw(p, "SELECT rdPasswd FROM Descriptor;"), QStringList(hash));

        TypedDB db;
        QVERIFY(db.open(p, false));
        QVERIFY(db.isReadProtected());
        QVERIFY(db.hasPassword());
        LumoDBResult r;
        QVERIFY(!db.query("SELECT * FROM t;", r));
        // While read protected, reads report code 3 and writes code 2.
        QCOMPARE(db.lastError(), LumoDB::errorText(3));
        QVERIFY(!db.exec("DELETE FROM t;"));
        QCOMPARE(db.lastError(), LumoDB::errorText(2));
        // The Descriptor is still read, and the lock stays.
        const QString before = db.lastError();
        QCOMPARE(db.getMagic(), 940829);
        QVERIFY(db.isReadProtected());
        // Reading the Descriptor neither unlocks the file nor changes lastError.
        QCOMPARE(db.lastError(), before);

        QVERIFY(!db.unlockRead("falsch"));
        QVERIFY(db.isReadProtected());
        QVERIFY(db.unlockRead("geheim"));
        QVERIFY(!db.isReadProtected());
        QVERIFY(db.query("SELECT * FROM t;", r));
        // A null password closes the lock again on a file that has a read password.
        QVERIFY(!db.unlockRead(nullptr));
        QVERIFY(db.isReadProtected());
        QVERIFY(db.unlockRead("geheim"));

        QVERIFY(db.setReadPassword(nullptr));
        // Removing the password stores an empty string, not NULL.
        QCOMPARE(raw(p, "SELECT quote(rdPasswd) FROM Descriptor;"), QStringList("''"));
        // A password offered to a file without one locks it.
        QVERIFY(!db.unlockRead("geheim"));
        QVERIFY(db.isReadProtected());
    }

    void writePassword()
    {
        const QString p = sampleFile("wrpw.ldb");
        {
            TypedDB db;
            QVERIFY(db.open(p, false));
            QVERIFY(db.setWritePassword("Kunstrad"));
        }
        // The expected hash again salts with the first two letters.
        QCOMPARE(raw(p, "SELECT wrPasswd FROM Descriptor;"), QStringList(QString::fromLatin1(crypt("Kunstrad", "Ku"))));
        TypedDB db;
        QVERIFY(db.open(p, false));
        QVERIFY(db.isWriteProtected());
        QVERIFY(!db.isReadProtected());
        LumoDBResult r;
        QVERIFY(db.query("SELECT * FROM t;", r));
        QVERIFY(!db.exec("DELETE FROM t;"));
        // A password differing in one letter does not unlock.
        QVERIFY(!db.unlockWrite("Kunstrat"));
        QVERIFY(db.unlockWrite("Kunstrad"));
        QVERIFY(db.exec("DELETE FROM t;"));
    }

    void unusablePasswords_data()
    {
        QTest::addColumn<QByteArray>("password");
        // Each of these must be refused: a leading blank, a non-ASCII letter, a single character,
        // and an empty password.
        QTest::newRow("leading blank") << QByteArray(" geheim");
        QTest::newRow("umlaut") << QStringLiteral("\u00fcber").toUtf8();
        QTest::newRow("one character") << QByteArray("a");
        QTest::newRow("empty") << QByteArray("");
    }
    void unusablePasswords()
    {
        QFETCH(QByteArray, password);
        const QString p = sampleFile(QByteArray("pw-") + QTest::currentDataTag());
        TypedDB db;
        QVERIFY(db.open(p, false));
        QVERIFY(!db.setReadPassword(password.constData()));
        QVERIFY(!db.setWritePassword(password.constData()));
        QVERIFY(!db.lastError().isEmpty());
        // Both refusals leave the columns empty strings, as stamped.
        QCOMPARE(raw(p, "SELECT rdPasswd, wrPasswd FROM Descriptor;"), QStringList({"", ""}));

        // Whatever a file holds, such a password never opens a lock, not even
        // a stored failure text of crypt(3).
        QVERIFY(db.exec("UPDATE Descriptor SET rdPasswd = '*0', wrPasswd = '*0';"));
        // The stored '*0' must not match any of these passwords, for reading or writing.
        QVERIFY(!db.unlockRead(password.constData()));
        QVERIFY(db.isReadProtected());
        QVERIFY(!db.unlockWrite(password.constData()));
        QVERIFY(db.isWriteProtected());
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_LumoDB)
#include "tst_lumodb.moc"
