// The rule book of the four programs, started as a user starts them, when
// it is in WAL mode with its "-wal" beside it (a writer ended without a
// checkpoint, or still writes): it is read from a private copy in the
// temporary directory. Every program removes that copy when it ends
// normally, whether it deletes its main window at exit or leaves it to the
// end of the process; the copy of a run that was killed goes with the next
// start.

#include "ProcessTestSupport.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// The private copies' folders in the temporary directory.
QStringList copies()
{
    return QDir::temp().entryList({QStringLiteral("quarn-ldb-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Turns the rule book into a WAL file whose last change (one that leaves
// its content as it was) is still in its "-wal", as a writer leaves it that
// ended without a checkpoint.
bool toWalWithLog(const QString &path)
{
    sqlite3 *h = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &h) == SQLITE_OK &&
                    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
                    sqlite3_exec(h,
                                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                 "CREATE TABLE Entwurf (n INTEGER); DROP TABLE Entwurf;",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok && QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

} // namespace

class tst_RulebookProcess : public QObject {
    Q_OBJECT

    // The sample working data with its rule books in that state.
    QTemporaryDir m_run;

    // Starts the program in that copy of the working data as a user who
    // chose German before, and waits for its first frame.
    bool startShown(QProcess &process, const QString &program, const QStringList &arguments)
    {
        ProcessTest::chooseGerman(program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUARN_REPORT_SHOWN"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_run.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QUARN_BIN_DIR "/") + program, arguments);
        if (!QTest::qVerify(process.waitForStarted(10000), "process.waitForStarted(10000)",
                            qPrintable(process.errorString()), __FILE__, __LINE__))
            return false;
        QByteArray output;
        const bool shown = QTest::qWaitFor(
            [&] {
                output += process.readAllStandardOutput();
                return output.startsWith("shown ") || output.contains("\nshown ") ||
                       process.state() != QProcess::Running;
            },
            20000);
        return QTest::qVerify(shown && process.state() == QProcess::Running, "shown", output.constData(), __FILE__,
                              __LINE__);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_run.isValid());
        QDirIterator files(QStringLiteral(QUARN_SAMPLE_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = m_run.filePath(QDir(QStringLiteral(QUARN_SAMPLE_DIR)).relativeFilePath(from));
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY(QFile::copy(from, to));
        }
        for (const char *language : {"DE", "GB"})
            QVERIFY(toWalWithLog(m_run.filePath(QLatin1String(language) + QStringLiteral("/Reglement.ldb"))));

        // Tafelwerk's user saw the news before.
        ProcessTest::chooseGerman(QStringLiteral("Tafelwerk"));
        QSettings().setValue(QStringLiteral("CountDown"), false);
        QSettings().sync();
    }

    // A copy left by a failed case would fail the next ones as well.
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            for (const QString &name : copies())
                QDir(QDir::temp().filePath(name)).removeRecursively();
        }
    }

    void copyGoesAtNormalExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("Skorbild") << "Skorbild" << QStringList{QStringLiteral("--id=1")};
        QTest::newRow("Tafelwerk") << "Tafelwerk" << QStringList{QStringLiteral("--id=1")};
        QTest::newRow("Uebungsuhr") << "Uebungsuhr" << QStringList{QStringLiteral("--id=2")};
        QTest::newRow("Lauscher") << "Lauscher" << QStringList();
    }
    void copyGoesAtNormalExit()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QCOMPARE(copies(), QStringList());

        QProcess process;
        if (!startShown(process, program, arguments))
            return;
        // The rule book is read from its copy.
        QCOMPARE(copies().size(), 1);

        // SIGTERM closes all windows, as "Quit" in the file menu does; the
        // event loop ends with the last one.
        if (!ProcessTest::terminate(process))
            return;
        QCOMPARE(copies(), QStringList());
    }

    void killedRunsCopyGoesAtNextStart()
    {
        const QString program = QStringLiteral("Lauscher");
        QCOMPARE(copies(), QStringList());

        QProcess killed;
        if (!startShown(killed, program, QStringList()))
            return;
        const QStringList left = copies();
        QCOMPARE(left.size(), 1);
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QCOMPARE(copies(), left);

        QProcess next;
        if (!startShown(next, program, QStringList()))
            return;
        const QStringList own = copies();
        QCOMPARE(own.size(), 1);
        QVERIFY(own != left);

        if (!ProcessTest::terminate(next))
            return;
        QCOMPARE(copies(), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_RulebookProcess)
#include "tst_rulebookprocess.moc"
