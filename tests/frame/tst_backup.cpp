/*
 * Exercises the backup of the data file through saveDataFileAs and the lower-level copyFile. A
 * PromptScript answers each dialog and message box in the order its steps were queued with then(),
 * and records every one it saw. The tests then compare file contents, file names and the seen
 * prompts. init rewrites the data file before every test, so each test starts from the same bytes
 * whatever the previous one changed.
 */
#include <QtTest>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BackupCopy.h"
#include "DateiDialog.h"
#include "FileKinds.h"
#include "LumoDBSelector.h"
#include "LumoTools.h"
#include "promptscript.h"
#include "FrameTestSupport.h"

using FrameTest::readFile;
using FrameTest::writeFile;

namespace {

// Answers the export dialog: types the name and presses Ok.
PromptScript::Answer exportTo(const QString &name, int *kind = nullptr, QString *title = nullptr)
{
    // The lambda captures by value, so name and the two pointers stay valid after exportTo
    // returns. kind and title are written only when a pointer was passed.
    return [=](QDialog *d) {
        auto *dialog = qobject_cast<DateiDialog *>(d);
        QVERIFY2(dialog, "expected the file dialog");
        if (kind)
            *kind = dialog->format();
        if (title)
            *title = dialog->windowTitle();
        // The first QLineEdit found is used as the name field.
        dialog->findChild<QLineEdit *>()->setText(name);
        // done(Accepted) is called directly instead of pressing a button.
        dialog->done(QDialog::Accepted);
    };
}

} // namespace

class tst_backup : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QWidget m_window;
    QString m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // The failure box must carry this window's title, so failureIsReportedWithItsReason
        // compares against this exact text.
        m_window.setWindowTitle("Skorbild - Qt");
        // The path lies inside the temporary folder, so it is removed together with that folder.
        m_data = m_work.filePath("Skorbild.ldb");
    }
    // The data file holds 200000 'd' bytes plus "Ende", 200004 bytes in all, so a copy can be
    // compared byte for byte.
    void init() { writeFile(m_data, QByteArray(200000, 'd') + "Ende"); }

    void noDataFile()
    {
        PromptScript script;
        // With an empty path, saving fails before any dialog is shown, so the script sees nothing.
        QVERIFY(!saveDataFileAs(&m_window, QString()));
        QCOMPARE(script.seen.size(), 0);
    }

    void cancelIsNoError()
    {
        PromptScript script;
        // Rejecting the export dialog is a cancel, and saveDataFileAs still reports success.
        script.then([](QDialog *d) { d->reject(); });
        QVERIFY(saveDataFileAs(&m_window, m_data));
        QCOMPARE(script.seen.size(), 1);
    }

    void copiesDataFile()
    {
        const QString target = m_work.filePath("sicherung");
        int kind = -1;
        PromptScript script;
        // The typed name has no suffix, and the copy is expected under the name with ".ldb"
        // appended.
        script.then(exportTo(target, &kind));
        QVERIFY(saveDataFileAs(&m_window, m_data));
        // the database format is the only one offered
        QCOMPARE(kind, int(FILE_KIND_DATABASE));
        QCOMPARE(readFile(target + ".ldb"), readFile(m_data));
        QVERIFY(script.done());
    }

    void replacesExistingBackupAfterConfirmation()
    {
        const QString target = m_work.filePath("alt.ldb");
        writeFile(target, "alte Sicherung");
        PromptScript script;
        // Two answers are queued in the order the prompts appear: first the file dialog, then Yes
        // to the overwrite question.
        script.then(exportTo(target)).then(PromptScript::click(QMessageBox::Yes));
        QVERIFY(saveDataFileAs(&m_window, m_data));
        QCOMPARE(readFile(target), readFile(m_data));
        // nothing left over beside it
        QCOMPARE(QDir(m_work.path()).entryList({"alt*"}, QDir::Files | QDir::Hidden), QStringList{"alt.ldb"});
    }

    void dataFileItselfIsLeftAlone()
    {
        const QByteArray before = readFile(m_data);
        const QDateTime modified = QFileInfo(m_data).lastModified();
        PromptScript script;
        // The data file itself is chosen as the target, and the overwrite is confirmed.
        script.then(exportTo(m_data)).then(PromptScript::click(QMessageBox::Yes));
        QVERIFY(saveDataFileAs(&m_window, m_data));
        QCOMPARE(readFile(m_data), before);
        // An unchanged modification time shows the file was not rewritten, even with identical
        // content.
        QCOMPARE(QFileInfo(m_data).lastModified(), modified);
        QCOMPARE(script.seen.size(), 2); // the dialog and the overwrite question, no failure box
    }

    void failureIsReportedWithItsReason()
    {
        // The folder "fehlt" does not exist, so opening the target must fail.
        const QString target = m_work.filePath("fehlt/sicherung.ldb");
        PromptScript script;
        script.then(exportTo(target)).then(PromptScript::ok());
        QVERIFY(!saveDataFileAs(&m_window, m_data));
        QCOMPARE(script.seen.size(), 2);
        const PromptScript::Seen &box = script.seen[1];
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Skorbild - Qt"));
        QVERIFY(box.text.startsWith("Die Sicherung ist fehlgeschlagen!<br><br><b>"));
        // the reason of the failing open, not an empty or unrelated text
        QString expected;
        {
            // The same failing open is repeated here to get the platform's own reason text for
            // comparison.
            QSaveFile probe(target);
            QVERIFY(!probe.open(QIODevice::WriteOnly));
            expected = probe.errorString();
        }
        QVERIFY(!expected.isEmpty());
        // The box shows rich text, so the reason is expected in HTML-escaped form.
        QVERIFY2(box.text.endsWith(expected.toHtmlEscaped()), qPrintable(box.text));
    }

    void copyNeverDestroysTarget()
    {
        const QString target = m_work.filePath("bleibt.ldb");
        writeFile(target, "wertvoll");
        QString error;
        // A missing source fails with a reason and leaves the existing target untouched.
        QVERIFY(!copyFile(m_work.filePath("gibtsnicht.ldb"), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(target), QByteArray("wertvoll"));

        QVERIFY(copyFile(m_data, target, &error));
        QCOMPARE(readFile(target), readFile(m_data));
        // Copying a file onto itself succeeds and keeps its content.
        QVERIFY(copyFile(target, target, &error));
        QCOMPARE(readFile(target), readFile(m_data));
    }
};

QTEST_MAIN(tst_backup)
#include "tst_backup.moc"
