/*
 * Exercises database file selection and checking against a temporary working folder. Each test
 * arranges files and the stored ALTERNATIVE_DB setting, scripts the expected dialog answers
 * through PromptScript, and calls getFullDBName, chooseDatabase, switchDB or checkDBUsable. It
 * then checks the dialogs seen, the setting, the files on disk and which file the handle has open.
 * initTestCase makes the scratch folder the current directory, so relative names resolve inside
 * it, and collects the library's own message boxes in m_libraryMessages. init runs before every
 * test: it empties the folder, clears the setting and restores the application name, so no test
 * sees another's files.
 */
#include <QtTest>
#include <QSettings>
#include <QTemporaryDir>

#include "LumoDB.h"
#include "LumoDBFile.h"
#include "LumoDialog.h"
#include "LumoTools.h"
#include "promptscript.h"
#include "FrameTestSupport.h"

using FrameTest::readFile;
using FrameTest::writeFile;

namespace {

// An address-type database: a new file gets its type, a file of another
// type is refused, as the real database classes do.
class AddressFile : public LumoDB {
public:
    // The expected type is set at construction, so the checks during open() compare against the
    // address type.
    AddressFile() { m_expectedMagic = AddressType; }

protected:
    bool checkDatabase() override
    {
        // An untyped, writable file is stamped as an address database. A write-protected one
        // cannot be stamped and falls through to the refusal below.
        if (getMagic() == NoDescriptor && !isWriteProtected())
            setMagic(AddressType);
        if (getMagic() != AddressType) {
            m_lastErrorText = errorText(8);
            return false;
        }
        return true;
    }
};

// Reads the alternative path as persisted in QSettings; an empty string means no alternative is
// set.
QString stored() { return QSettings().value("ALTERNATIVE_DB").toString(); }

// A valid database file holding one marker row.
void makeDatabase(const QString &path, const QString &marker)
{
    // Opening writable creates the file if it is missing, and AddressFile's check stamps it with
    // the address type before the marker table is added.
    AddressFile db;
    QVERIFY(db.open(path, false));
    QVERIFY(db.exec("CREATE TABLE marker (text TEXT);"));
    QVERIFY(db.exec("INSERT INTO marker VALUES (?);", QVariantList{marker}));
}

// Returns an empty string when the query fails or finds no row, so a marker comparison also fails
// when no file or the wrong file is open.
QString markerOf(LumoDB &db)
{
    LumoDBResult r;
    if (!db.query("SELECT text FROM marker;", r) || r.rows.isEmpty())
        return QString();
    return r.rows.first().value(0);
}

} // namespace

class tst_dbfile : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    // Parent of the dialogs; readOnlyDatabaseIsReported expects the warning to carry this window's
    // title.
    QWidget m_parent;
    QStringList m_libraryMessages;

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Relative database names such as the standard file resolve in the scratch folder because
        // it is the current directory.
        QVERIFY(QDir::setCurrent(m_work.path()));
        QCoreApplication::setOrganizationName("Fenko_Quarn");
        // The application name decides the standard file name (the name plus .ldb, as
        // standardNames shows) and which QSettings store is read.
        QCoreApplication::setApplicationName("Skorbild");
        m_parent.setWindowTitle("Skorbild - Qt");
        // The database's own failure messages are collected, not shown.
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_libraryMessages << text; });
    }

    void init()
    {
        QCoreApplication::setApplicationName("Skorbild");
        // Every test starts without an alternative database setting.
        QSettings().remove("ALTERNATIVE_DB");
        m_libraryMessages.clear();
        // Folders are removed as well as files, since failedCopyKeepsEverything leaves a folder
        // under the standard file's name.
        const QStringList files = QDir(m_work.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &f : files) {
            QFileInfo info(m_work.filePath(f));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

    void standardNames()
    {
        PromptScript script;
        // With no setting there is no alternative, the default and explicit names pass through
        // unchanged, and no dialog appears.
        QVERIFY(!hasAlternativeDB());
        QCOMPARE(getFullDBName(), QStringLiteral("Skorbild.ldb"));
        QCOMPARE(getFullDBName("eigene.ldb"), QStringLiteral("eigene.ldb"));
        QCOMPARE(script.seen.size(), 0);
    }

    void alternativeIsAnnounced()
    {
        QSettings().setValue("ALTERNATIVE_DB", "/daten/anders.ldb");
        PromptScript script;
        // One OK answers the notice that getFullDBName shows while an alternative is set; the
        // stored path then replaces the name passed in.
        script.then(PromptScript::ok());
        QVERIFY(hasAlternativeDB());
        QCOMPARE(getFullDBName("eigene.ldb"), QStringLiteral("/daten/anders.ldb"));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].title, QStringLiteral("Skorbild"));
        QCOMPARE(script.seen[0].text,
                 QStringLiteral("Hinweis:<p>Sie verwenden die <b>alternative Datenbank</b><br>'/daten/anders.ldb'"));
    }

    void unknownProgramGetsDummy()
    {
        // For an application name other than the known one the setting is ignored and a fixed
        // dummy name comes back without a notice.
        QCoreApplication::setApplicationName("Fremd");
        QSettings().setValue("ALTERNATIVE_DB", "/daten/anders.ldb");
        PromptScript script;
        QCOMPARE(getFullDBName(), QStringLiteral("dummy.ldb"));
        QCOMPARE(script.seen.size(), 0);
    }

    void openDialogBlocksSwitch()
    {
        // While a LumoDialog exists, chooseDatabase refuses with one critical message before any
        // file dialog.
        LumoDialog editing;
        PromptScript script;
        script.then(PromptScript::ok());
        AddressFile db;
        QVERIFY(!chooseDatabase(&m_parent, &db));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].icon, QMessageBox::Critical);
        QVERIFY(script.seen[0].text.startsWith("Wechsel der Datenbank nicht möglich!"));
    }

    void cancelWithStandardDatabase()
    {
        PromptScript script;
        // An empty file choice counts as cancel; with no alternative set nothing more is asked and
        // the call returns false.
        script.then(PromptScript::chooseFile(QString()));
        AddressFile db;
        QVERIFY(!chooseDatabase(&m_parent, &db));
        QCOMPARE(script.seen.size(), 1); // only the file dialog, no question
        QCOMPARE(script.seen[0].title, QStringLiteral("Datenbank öffnen"));
    }

    void cancelWithAlternativeReturnsToStandard()
    {
        makeDatabase(m_work.filePath("anders.ldb"), "anders");
        QSettings().setValue("ALTERNATIVE_DB", m_work.filePath("anders.ldb"));
        AddressFile db;
        QVERIFY(db.open(m_work.filePath("anders.ldb"), false));
        PromptScript script;
        // Cancelling while an alternative is open brings a question. Yes drops the setting and
        // reopens the standard file, which counts as success.
        script.then(PromptScript::chooseFile(QString())).then(PromptScript::click(QMessageBox::Yes));
        QVERIFY(chooseDatabase(&m_parent, &db));
        QCOMPARE(stored(), QString());
        QCOMPARE(QFileInfo(db.fileName()).fileName(), QStringLiteral("Skorbild.ldb"));
        QVERIFY(db.isOpen());
    }

    void missingFileIsCreated()
    {
        // Chosen without an extension; the expected texts and paths below show .ldb being
        // appended.
        const QString chosen = m_work.filePath("Daten");
        PromptScript script;
        // Answers in order: the file dialog, Yes to creating the missing file, and OK to the
        // notice for the new alternative.
        script.then(PromptScript::chooseFile(chosen))
            .then(PromptScript::click(QMessageBox::Yes))
            .then(PromptScript::ok()); // the notice of the alternative database
        AddressFile db;
        QVERIFY(chooseDatabase(&m_parent, &db));
        QCOMPARE(script.seen[1].text,
                 QStringLiteral("Die Datei '%1' existiert nicht.<p><b>Soll sie neu angelegt und verwendet werden?</b>")
                     .arg(chosen + ".ldb"));
        QVERIFY(QFileInfo::exists(chosen + ".ldb"));
        QCOMPARE(stored(), chosen + ".ldb");
        QCOMPARE(db.fileName(), chosen + ".ldb");
        QVERIFY(db.isOpen());
    }

    void missingFileRefused()
    {
        PromptScript script;
        // Answering No to creating the file leaves no file and no setting.
        script.then(PromptScript::chooseFile(m_work.filePath("Daten"))).then(PromptScript::click(QMessageBox::No));
        AddressFile db;
        QVERIFY(!chooseDatabase(&m_parent, &db));
        QVERIFY(!QFileInfo::exists(m_work.filePath("Daten.ldb")));
        QCOMPARE(stored(), QString());
    }

    void existingFileAsAlternative()
    {
        makeDatabase(m_work.filePath("Skorbild.ldb"), "standard");
        makeDatabase(m_work.filePath("verein.ldb"), "verein");
        AddressFile db;
        QVERIFY(db.open("Skorbild.ldb", false));
        PromptScript script;
        // The second dialog offers using the file as alternative or as standard; clickText picks a
        // button by its label, and the notice follows.
        script.then(PromptScript::chooseFile(m_work.filePath("verein.ldb")))
            .then(PromptScript::clickText("alternativ"))
            .then(PromptScript::ok());
        QVERIFY(chooseDatabase(&m_parent, &db));
        // Cancel is the default button of that question, so Enter picks neither use.
        QCOMPARE(script.seen[1].defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(stored(), m_work.filePath("verein.ldb"));
        QCOMPARE(markerOf(db), QStringLiteral("verein"));
        // the standard file was not touched
        AddressFile standard;
        // Opened read-only, so checking the standard file's marker writes nothing to it.
        QVERIFY(standard.open(m_work.filePath("Skorbild.ldb"), true));
        QCOMPARE(markerOf(standard), QStringLiteral("standard"));
    }

    void cancelledTrialLeavesNoFileOpen()
    {
        makeDatabase(m_work.filePath("verein.ldb"), "verein");
        // The trial opening done for the question must not leave this never-opened handle open
        // after Cancel.
        AddressFile db; // the program has not opened any file yet
        PromptScript script;
        script.then(PromptScript::chooseFile(m_work.filePath("verein.ldb")))
            .then(PromptScript::click(QMessageBox::Cancel));
        QVERIFY(!chooseDatabase(&m_parent, &db));
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(!db.isOpen());
        QCOMPARE(stored(), QString());
    }

    void existingFileReplacesStandard()
    {
        makeDatabase(m_work.filePath("Skorbild.ldb"), "standard");
        makeDatabase(m_work.filePath("export.ldb"), "export");
        AddressFile db;
        QVERIFY(db.open("Skorbild.ldb", false));
        PromptScript script;
        // Standard copies the chosen file over the standard one: the setting stays empty, and the
        // handle keeps the standard name but reads the copied marker.
        script.then(PromptScript::chooseFile(m_work.filePath("export.ldb"))).then(PromptScript::clickText("Standard"));
        QVERIFY(chooseDatabase(&m_parent, &db));
        QCOMPARE(stored(), QString());
        QCOMPARE(db.fileName(), QStringLiteral("Skorbild.ldb"));
        QCOMPARE(markerOf(db), QStringLiteral("export"));
    }

    void failedCopyKeepsEverything()
    {
        makeDatabase(m_work.filePath("anders.ldb"), "anders");
        makeDatabase(m_work.filePath("export.ldb"), "export");
        QSettings().setValue("ALTERNATIVE_DB", m_work.filePath("anders.ldb"));
        // the standard file's place is taken by a folder: the copy must fail
        QVERIFY(QDir().mkpath(m_work.filePath("Skorbild.ldb/inhalt")));
        AddressFile db;
        QVERIFY(db.open(m_work.filePath("anders.ldb"), false));
        PromptScript script;
        script.then(PromptScript::chooseFile(m_work.filePath("export.ldb")))
            .then(PromptScript::clickText("Standard"))
            .then(PromptScript::ok());
        QVERIFY(!chooseDatabase(&m_parent, &db));
        // Three dialogs: the file, the choice, then a critical error naming the source. The
        // setting, the open handle and the blocking folder all stay as they were.
        QCOMPARE(script.seen.size(), 3);
        QCOMPARE(script.seen[2].icon, QMessageBox::Critical);
        QVERIFY(script.seen[2].text.contains("export.ldb"));
        QCOMPARE(stored(), m_work.filePath("anders.ldb"));
        QVERIFY(db.isOpen());
        QCOMPARE(markerOf(db), QStringLiteral("anders"));
        QVERIFY(QFileInfo::exists(m_work.filePath("Skorbild.ldb/inhalt")));
    }

    void unusableTrialFileIsRefused()
    {
        makeDatabase(m_work.filePath("Skorbild.ldb"), "standard");
        // 4096 bytes of one letter make no database, so the trial open fails and its error is
        // shown.
        writeFile(m_work.filePath("kaputt.ldb"), QByteArray(4096, 'x'));
        AddressFile db;
        QVERIFY(db.open("Skorbild.ldb", false));
        PromptScript script;
        script.then(PromptScript::chooseFile(m_work.filePath("kaputt.ldb"))).then(PromptScript::ok());
        QVERIFY(!chooseDatabase(&m_parent, &db));
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(script.seen[1].text.startsWith("Die angegebenen Datei kann nicht verwendet werden!<br><b>"));
        QVERIFY(db.isOpen());
        QCOMPARE(markerOf(db), QStringLiteral("standard"));
        // The refused file is left byte for byte unchanged.
        QCOMPARE(readFile(m_work.filePath("kaputt.ldb")), QByteArray(4096, 'x'));
    }

    void switchThatCannotOpenKeepsSetting()
    {
        makeDatabase(m_work.filePath("Skorbild.ldb"), "standard");
        AddressFile db;
        QVERIFY(db.open("Skorbild.ldb", false));
        // A file inside a missing folder cannot be created.
        const QString unreachable = m_work.filePath("fehlt/neu.ldb");
        PromptScript script;
        // Abort on the second, critical dialog ends the switch with false; the setting and the
        // handle on the standard file are kept.
        script.then(PromptScript::ok()).then(PromptScript::click(QMessageBox::Abort));
        QVERIFY(!switchDB(&db, unreachable, false));
        QCOMPARE(script.seen.size(), 2);
        QCOMPARE(script.seen[1].icon, QMessageBox::Critical);
        QVERIFY(!script.seen[1].text.isEmpty());
        QCOMPARE(stored(), QString());
        QVERIFY(db.isOpen());
        QCOMPARE(markerOf(db), QStringLiteral("standard"));
    }

    void usableDatabase()
    {
        AddressFile db;
        // A new writable file of the right type passes the check with no dialog.
        QVERIFY(db.open(m_work.filePath("gut.ldb"), false));
        PromptScript script;
        QVERIFY(checkDBUsable(&m_parent, &db));
        QCOMPARE(script.seen.size(), 0);
    }

    void readOnlyDatabaseIsReported()
    {
        makeDatabase(m_work.filePath("gut.ldb"), "gut");
        AddressFile db;
        QVERIFY(db.open(m_work.filePath("gut.ldb"), true));
        PromptScript script;
        script.then(PromptScript::ok());
        QVERIFY(!checkDBUsable(&m_parent, &db));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(script.seen[0].title, QStringLiteral("Skorbild - Qt"));
        QVERIFY(script.seen[0].text.contains("<b>schreibgeschützt"));
        QVERIFY(script.seen[0].text.contains(m_work.filePath("gut.ldb")));
    }

    void passwordDatabaseIsReported()
    {
        {
            AddressFile db;
            QVERIFY(db.open(m_work.filePath("geschuetzt.ldb"), false));
            QVERIFY(db.setWritePassword("geheim"));
        }
        AddressFile db;
        // The return value of open is left unchecked; only checkDBUsable's report is tested.
        db.open(m_work.filePath("geschuetzt.ldb"), false);
        PromptScript script;
        script.then(PromptScript::ok());
        QVERIFY(!checkDBUsable(&m_parent, &db));
        // value(0) yields an empty entry if no dialog was seen, so the check fails instead of
        // indexing past the list.
        QVERIFY(script.seen.value(0).text.contains("<b>Passwort geschützt"));
    }

    void unusableFileIsKeptAside_data()
    {
        // Two ways to make the standard file unusable: bytes that are no database, and a real
        // database of another type.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("foreignDatabase");
        QTest::newRow("not a database") << QByteArray(4096, 'x') << false;
        QTest::newRow("database of another type") << QByteArray() << true;
    }
    void unusableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, foreignDatabase);
        const QString file = m_work.filePath("Skorbild.ldb");
        if (foreignDatabase) {
            LumoDB other;
            // A plain LumoDB sets no address type, so setMagic can stamp the file with the other
            // type.
            QVERIFY(other.open(file, false));
            QVERIFY(other.setMagic(LumoDB::ReglementType));
        } else {
            writeFile(file, content);
        }
        const QByteArray original = readFile(file);
        // an earlier one already sits aside: it must not be overwritten
        writeFile(m_work.filePath("Skorbild_defekt.ldb"), "frueher");

        AddressFile db;
        // Opening fails first; checkDBUsable then moves the file aside, creates a new one and
        // returns true after one dialog.
        QVERIFY(!db.open(file, false));
        QVERIFY(!db.isOpen());
        PromptScript script;
        script.then(PromptScript::ok());
        QVERIFY(checkDBUsable(&m_parent, &db));

        // The plain _defekt name is taken, so the aside copy gets _2; it keeps the original bytes.
        const QString aside = m_work.filePath("Skorbild_defekt_2.ldb");
        QCOMPARE(readFile(aside), original);
        QCOMPARE(readFile(m_work.filePath("Skorbild_defekt.ldb")), QByteArray("frueher"));
        QCOMPARE(script.seen.size(), 1);
        QVERIFY(script.seen[0].text.contains(file));
        QVERIFY(script.seen[0].text.contains(aside));
        QVERIFY(db.isOpen());
        // The new file was stamped by AddressFile's check.
        QCOMPARE(db.getMagic(), int(LumoDB::AddressType));
    }

    void failureToCreateIsReported()
    {
        AddressFile db;
        const QString file = m_work.filePath("fehlt/Skorbild.ldb");
        // The folder does not exist, so the file cannot be created; checkDBUsable reports that as
        // critical with the path in the text.
        QVERIFY(!db.open(file, false));
        PromptScript script;
        script.then(PromptScript::ok());
        QVERIFY(!checkDBUsable(&m_parent, &db));
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].icon, QMessageBox::Critical);
        QVERIFY(script.seen[0].text.startsWith(
            QStringLiteral("Die Datenbank '<b>%1</b>' kann nicht angelegt werden!").arg(file)));
    }
};

QTEST_MAIN(tst_dbfile)
#include "tst_dbfile.moc"
