/*
 * Tests the import and export file dialog DateiDialog together with its helpers correctFileName,
 * userDataDir, fileKindIcon and IconProvider. A PromptScript queues answers for the message boxes
 * and file dialogs the code opens, and records each prompt so the tests can check its text, icon
 * and title. initTestCase makes the temporary folder the current directory, so names typed without
 * a folder resolve there. The test for unreadable files runs as is for an ordinary user; as root
 * it forks a child that gives up root's file rights before checking.
 */
#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCodec>
#include <cerrno>
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DateiDialog.h"
#include "FileKinds.h"
#include "LanguageManager.h"
#include "LumoDBSelector.h"
#include "LumoIcons.h"
#include "promptscript.h"
#include "FrameTestSupport.h"

using FrameTest::readFile;
using FrameTest::writeFile;

namespace {

// The first QLineEdit in the dialog is taken as its name field.
QLineEdit *nameEdit(QDialog *d) { return d->findChild<QLineEdit *>(); }

// QIcon has no equality test, so icons are compared by rendering both at 32x32 and comparing the
// images.
QImage picture(const QIcon &icon) { return icon.pixmap(32, 32).toImage(); }

// Gives up root's rights over files for those of an unprivileged user: the
// ids of "nobody", or, where a user namespace has no such user, the
// capabilities that let root read and enter what it may not.
bool becomeUnprivileged()
{
    const uid_t nobody = 65534;
    // Groups are cleared first and the gid is set before the uid, because once the uid is no
    // longer root, groups and gid can no longer be changed. The result is checked against geteuid
    // so a silent failure is caught.
    if (setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 && setresuid(nobody, nobody, nobody) == 0)
        return geteuid() == nobody;
    // As a fallback, only capabilities are changed. Pid 0 in the header means the calling process.
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    // The current sets are read first, so only the two bits below are cleared and all other
    // capabilities are kept.
    if (syscall(SYS_capget, &head, caps) != 0)
        return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // CAP_TO_INDEX picks the 32-bit word that holds the capability, and CAP_TO_MASK picks its
        // bit within that word.
        const __u32 bit = CAP_TO_MASK(cap);
        __user_cap_data_struct &c = caps[CAP_TO_INDEX(cap)];
        c.effective &= ~bit;
        c.permitted &= ~bit; // access() judges root by these
        c.inheritable &= ~bit;
    }
    // Success means only that capset accepted the reduced sets.
    return syscall(SYS_capset, &head, caps) == 0;
}

} // namespace

class tst_dateidialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;

    // Types name into the dialog and presses Ok (done(Accepted)).
    void submit(DateiDialog &d, const QString &name)
    {
        nameEdit(&d)->setText(name);
        d.done(QDialog::Accepted);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Names without a folder are looked up here first.
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    void userDataDirIsCreated()
    {
        const QString expected = QDir::homePath() + "/Kunstrad/";
        // The folder is removed first, so userDataDir has to create it again and return it with a
        // trailing slash.
        QDir(expected).removeRecursively();
        QCOMPARE(userDataDir(), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void correctFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colon, blank and slash") << "Start: Liste 1/2"
                                                << "Start_Liste_1_2";
        QTest::newRow("leading ./ and quotes") << "./'Test'"
                                               << "_Test_";
        QTest::newRow("umlauts kept in UTF-8") << "Müller"
                                               << "Müller";
        QTest::newRow("white space") << "  Kreis   Meisterschaft \t"
                                     << "Kreis_Meisterschaft";
        QTest::newRow("dropped characters") << "a?b`c´d~e"
                                            << "abcde";
        QTest::newRow("shell characters") << "a*b\"c<d>e|f"
                                          << "a_b_c_d_e_f";
        QTest::newRow("runs of _") << "a___b"
                                   << "a_b";
        QTest::newRow("backslash stays") << "c:\\x"
                                         << "c_\\x";
        QTest::newRow("unchanged") << "Ergebnis_2024.pdf"
                                   << "Ergebnis_2024.pdf";
    }
    void correctFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        PromptScript script;
        // Passing false means no question is asked, so no prompt may appear.
        QCOMPARE(DateiDialog::correctFileName(name, false), expected);
        QCOMPARE(script.seen.size(), 0);
    }

    void correctFileNameSpellsOutForLocalEncoding()
    {
        QTextCodec *before = QTextCodec::codecForLocale();
        // Latin-1 holds ü and é but not Ł, so the two names land on either side of the
        // spelling-out rule.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        // Only a name the encoding cannot hold is spelled out; then every
        // umlaut goes, and other accents are dropped.
        const QString outside = DateiDialog::correctFileName(QStringLiteral("Müller Łódź"), false);
        const QString inside = DateiDialog::correctFileName(QStringLiteral("Müller é"), false);
        // The codec is restored before the comparisons, because a failing QCOMPARE returns at once
        // and would leave the locale codec changed for later tests.
        QTextCodec::setCodecForLocale(before);
        // In the name that Latin-1 cannot hold, ü becomes "ue", Ł is dropped, ó and ź lose their
        // accents, and the blank becomes '_'.
        QCOMPARE(outside, QStringLiteral("Mueller_odz"));
        QCOMPARE(inside, QStringLiteral("Müller_é"));
    }

    void correctFileNameAsks()
    {
        {
            PromptScript script;
            script.then(PromptScript::click(QMessageBox::Yes));
            // With true, the change is offered in a box, and Yes returns the corrected name.
            QCOMPARE(DateiDialog::correctFileName("a b", true), QStringLiteral("a_b"));
            QCOMPARE(script.seen.size(), 1);
            QCOMPARE(script.seen[0].title, QStringLiteral("Dateiname"));
            QVERIFY(script.seen[0].text.contains("a b --> <br><b>a_b</b>"));
            QCOMPARE(script.seen[0].defaultButton, QStringLiteral("&Yes"));
        }
        {
            PromptScript script;
            script.then(PromptScript::click(QMessageBox::Abort));
            // Abort gives a null string, not an empty one.
            QVERIFY(DateiDialog::correctFileName("a b", true).isNull());
        }
        {
            PromptScript script;
            // A name that needs no change is returned without asking.
            QCOMPARE(DateiDialog::correctFileName("ab", true), QStringLiteral("ab"));
            QCOMPARE(script.seen.size(), 0);
        }
    }

    void constructionAndTables()
    {
        // The second argument picks export (false) or import (true), and the fourth is the file
        // kind. Kind 6 is exported with the suffix "pdf".
        DateiDialog exp(nullptr, false, nullptr, 6);
        QCOMPARE(exp.windowTitle(), QStringLiteral("Fenko2008-Qt Export Dialog"));
        QVERIFY(exp.isModal());
        QCOMPARE(exp.format(), 6);
        QCOMPARE(QString(exp.suffix()), QStringLiteral("pdf"));
        auto *selector = exp.findChild<LumoDBSelector *>();
        QVERIFY(selector);
        QCOMPARE(selector->comboBox()->count(), 4);
        QCOMPARE(selector->comboBox()->itemText(1), QStringLiteral("Fenko compressed (XQZ)"));
        QVERIFY(!selector->comboBox()->itemIcon(3).isNull());

        DateiDialog imp(nullptr, true, nullptr, 10);
        QCOMPARE(imp.windowTitle(), QStringLiteral("Fenko2008-Qt Import Dialog"));
        QCOMPARE(imp.format(), 10);
        // format(true) returns 0 while the dialog has not been accepted, whatever kind it was
        // built with.
        QCOMPARE(imp.format(true), 0); // not accepted
        const auto *impSel = imp.findChild<LumoDBSelector *>();
        QCOMPARE(impSel->comboBox()->itemText(2), QStringLiteral("HKG - CAHK (XLS,XLSX)"));
        // The combo box's icon for kind 10 must look the same as fileKindIcon(10).
        QCOMPARE(picture(impSel->comboBox()->itemIcon(2)), picture(fileKindIcon(10)));
        // No file name exists before the dialog is accepted.
        QVERIFY(imp.getFilename().isNull());
    }

    void exportCompletesName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected"); // relative to the work folder, or "~" for the data dir
        // "~/" stands for the data directory and "@" for the work folder. A bare name goes into
        // the data directory and gets the kind's suffix.
        QTest::newRow("bare name into data dir") << "Ergebnis" << 6 << "~/Ergebnis.pdf";
        QTest::newRow("suffix in any case kept") << "@/Bericht.PDF" << 6 << "@/Bericht.PDF";
        QTest::newRow("suffix of the kind") << "@/liste" << 3 << "@/liste.xqz";
        QTest::newRow("other suffix kept, kind's added") << "@/liste.txt" << 2 << "@/liste.txt.xml";
    }
    void exportCompletesName()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // "~/" is replaced together with its slash, because userDataDir already ends with '/'.
        auto place = [this](QString s) { return s.replace("~/", userDataDir()).replace("@", m_work.path()); };
        PromptScript script;
        DateiDialog d(nullptr, false, nullptr, kind);
        submit(d, place(typed));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.getFilename(), place(expected));
        QCOMPARE(d.format(true), kind);
        QCOMPARE(script.seen.size(), 0);
    }

    void exportAsksBeforeOverwrite()
    {
        const QString target = m_work.filePath("alt.pdf");
        writeFile(target, "old content");

        { // Abort: the dialog stays open, nothing chosen, file untouched
            PromptScript script;
            script.then(PromptScript::click(QMessageBox::Abort));
            DateiDialog d(nullptr, false, nullptr, 6);
            // The result is set to Rejected beforehand, so the check below shows that the aborted
            // done(Accepted) left it unaccepted.
            d.setResult(QDialog::Rejected);
            submit(d, target);
            QCOMPARE(script.seen.size(), 1);
            // The question text comes from baseText with the target path filled in.
            QCOMPARE(script.seen[0].text, baseText(85).arg(target));
            QCOMPARE(script.seen[0].icon, QMessageBox::Information);
            QCOMPARE(script.seen[0].title, d.windowTitle());
            QVERIFY(d.result() != QDialog::Accepted);
            QVERIFY(d.getFilename().isNull());
        }
        { // Yes: accepted, and the old file still there until the writer replaces it
            PromptScript script;
            script.then(PromptScript::click(QMessageBox::Yes));
            DateiDialog d(nullptr, false, nullptr, 6);
            submit(d, target);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.getFilename(), target);
        }
        // Neither answer touches the file: the dialog only picks the name, and writing is left to
        // whoever uses it.
        QCOMPARE(readFile(target), QByteArray("old content"));
    }

    void exportRefusesWhatCannotBeReplaced()
    {
        const QString target = m_work.filePath("ordner.pdf");
        // A folder carries the target's name, so the overwrite is confirmed and then reported as
        // impossible in a second box.
        QVERIFY(QDir().mkpath(target));
        PromptScript script;
        script.then(PromptScript::click(QMessageBox::Yes)).then(PromptScript::ok());
        DateiDialog d(nullptr, false, nullptr, 6);
        submit(d, target);
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(script.seen[1].text.contains("kann nicht überschrieben werden"));
        QVERIFY(script.seen[1].text.contains(target));
        QVERIFY(d.result() != QDialog::Accepted);
        QVERIFY(QFileInfo(target).isDir());
    }

    void importChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: accepted
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "keine Datei ausgewählt"
                               << "";
        QTest::newRow("missing") << "gibtsnicht"
                                 << "die angegebene Datei existiert nicht"
                                 << "";
        QTest::newRow("suffix found in data dir") << "meldung"
                                                  << ""
                                                  << "~/meldung.xml";
        QTest::newRow("exact name") << "@/liste.xqz"
                                    << ""
                                    << "@/liste.xqz";
    }
    void importChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        QFETCH(QString, expected);
        auto place = [this](QString s) { return s.replace("~/", userDataDir()).replace("@", m_work.path()); };
        // Both files are written for every row. "meldung" is then found as meldung.xml in the data
        // directory, while liste.xqz is named exactly.
        writeFile(userDataDir() + "meldung.xml", "<Meldung/>");
        writeFile(m_work.filePath("liste.xqz"), "x");

        PromptScript script;
        if (!warning.isEmpty())
            script.then(PromptScript::ok());
        DateiDialog d(nullptr, true, nullptr, 4);
        // The result starts Rejected, so a refused submit can be told apart from an accepted one.
        d.setResult(QDialog::Rejected);
        submit(d, place(typed));
        if (warning.isEmpty()) {
            QCOMPARE(script.seen.size(), 0);
            QCOMPARE(d.getFilename(), place(expected));
        } else {
            QCOMPARE(script.seen.size(), 1);
            QCOMPARE(script.seen[0].text, warning);
            QCOMPARE(script.seen[0].icon, QMessageBox::Warning);
            QVERIFY(d.result() != QDialog::Accepted);
        }
    }

    // Root reads every file, so as root the check runs in a child process
    // that has given up root's rights first.
    void importRefusesUnreadable()
    {
        const QString folder = m_work.filePath(QStringLiteral("fremd"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/geheim.xml");
        writeFile(path, "<Meldung/>");
        // With only the owner's write bit set, the file cannot be read by an ordinary user.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        DateiDialog d(nullptr, true, nullptr, 4);
        auto refused = [&d, this](const QString &name) {
            PromptScript script;
            script.then(PromptScript::ok());
            submit(d, name);
            return script.texts() == QStringList{"die Datei ist nicht lesebar"} && d.result() != QDialog::Accepted;
        };
        // Without root, access is already denied, so the check can run directly.
        if (geteuid() != 0) {
            QVERIFY(refused(path));
            return;
        }

        // The child starts in the file's folder, so it needs the right to
        // enter that folder only, not the ones above it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeOther));
        // The native path is built before fork, so the child only has to call chdir.
        const QByteArray nativeFolder = QFile::encodeName(folder);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // alarm ends the child with a signal after 60 seconds, which fails the WIFEXITED check
            // below.
            alarm(60); // a child that hangs ends itself
            int code = 2;
            // Code 2 means the rights could not be dropped, 1 that the check failed, and 0 that it
            // passed.
            if (chdir(nativeFolder.constData()) == 0 && becomeUnprivileged())
                code = refused(QStringLiteral("geheim.xml")) ? 0 : 1;
            // _exit skips atexit handlers and static destructors, so the child does not tear down
            // the state it shares with the parent's copy.
            _exit(code);
        }
        int status = 0;
        pid_t done;
        // waitpid is retried when a signal interrupts it.
        while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        QCOMPARE(done, child);
        QVERIFY2(WIFEXITED(status), "the unprivileged child did not end by itself");
        QVERIFY2(WEXITSTATUS(status) != 2, "the child could not give up its rights");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void cancelLeavesNoName()
    {
        DateiDialog d(nullptr, false, nullptr, 6);
        // Even with a name typed in, a reject leaves no file name and format(true) returns 0.
        nameEdit(&d)->setText(m_work.filePath("x.pdf"));
        d.done(QDialog::Rejected);
        QVERIFY(d.getFilename().isNull());
        QCOMPARE(d.format(true), 0);
    }

    void browseSelectsFormatOfImportFile()
    {
        const QString path = m_work.filePath("kuras.xml");
        // The dialog is built with kind 4, and after browsing, format() must be 1, so the kind
        // follows the chosen file.
        writeFile(path, "<?xml?><Kunstradmeldung/>");
        PromptScript script;
        QString caption;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        bool native = true;
        script.then([&](QDialog *dlg) {
            auto *fd = qobject_cast<QFileDialog *>(dlg);
            QVERIFY(fd);
            caption = fd->windowTitle();
            mode = fd->fileMode();
            // The captured values are checked only after BrowseFile returns, when the dialog has
            // been answered.
            native = !fd->testOption(QFileDialog::DontUseNativeDialog);
            PromptScript::chooseFile(path)(dlg);
        });
        DateiDialog d(nullptr, true, nullptr, 4);
        d.BrowseFile();
        QCOMPARE(caption, QStringLiteral("Auswahl der Importdatei"));
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QVERIFY(!native);
        QCOMPARE(nameEdit(&d)->text(), path);
        QCOMPARE(d.format(), 1);
    }

    void browseCancelKeepsName()
    {
        PromptScript script;
        // Choosing an empty path acts as a cancel, and the text typed before stays.
        script.then(PromptScript::chooseFile(QString()));
        DateiDialog d(nullptr, false, nullptr, 6);
        nameEdit(&d)->setText("vorher");
        d.BrowseFile();
        QCOMPARE(nameEdit(&d)->text(), QStringLiteral("vorher"));
    }

    void interactiveFlag()
    {
        bool flag = false;
        // Passing a flag pointer adds a check box bound to it: setInteractive(true) sets the flag,
        // and unchecking the box clears it.
        DateiDialog d(nullptr, false, nullptr, 6, &flag);
        auto *box = d.findChild<QCheckBox *>();
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        d.setInteractive(true);
        QVERIFY(flag);
        box->setChecked(false);
        QVERIFY(!flag);

        DateiDialog without(nullptr, false, nullptr, 6);
        // Without a flag pointer there is no check box, and setInteractive still may be called.
        QVERIFY(!without.findChild<QCheckBox *>());
        without.setInteractive(true); // nothing to check, no crash
    }

    void fileKindIcons()
    {
        // Kinds 0, 5, 8, 15 and -1 have no icon, while each kind in this list must have one.
        for (int kind : {1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14})
            QVERIFY2(!fileKindIcon(kind).isNull(), qPrintable(QString::number(kind)));
        for (int kind : {0, 5, 8, 15, -1})
            QVERIFY(fileKindIcon(kind).isNull());
        // Icons keep their own sizes: kind 9 is 32x32 and kind 10 is 56x70.
        QCOMPARE(fileKindIcon(9).availableSizes().value(0), QSize(32, 32));
        QCOMPARE(fileKindIcon(10).availableSizes().value(0), QSize(56, 70));
        // A stand-in picture is drawn, not empty.
        const QImage db = fileKindIcon(9).pixmap(32, 32).toImage();
        // The centre pixel must not be fully transparent.
        QVERIFY(db.pixelColor(16, 16).alpha() > 0);
    }

    void iconProvider()
    {
        IconProvider provider;
        QFileIconProvider plain;

        const QString ldb = m_work.filePath("daten.ldb");
        writeFile(ldb, "");
        // A ".ldb" file shows kind 9's icon, while other files fall back to the plain provider.
        QCOMPARE(picture(provider.icon(QFileInfo(ldb))), picture(fileKindIcon(9)));
        const QString txt = m_work.filePath("notiz.txt");
        writeFile(txt, "x");
        QCOMPARE(picture(provider.icon(QFileInfo(txt))), picture(plain.icon(QFileInfo(txt))));

        QCOMPARE(picture(provider.icon(QFileInfo(userDataDir()))), picture(getIcon(LumoIcon::DownloadToDisk, false)));
        // The data directory is recognised in any letter case.
        const QString upper = QDir::homePath() + "/KUNSTRAD";
        QVERIFY(QDir().mkpath(upper));
        QCOMPARE(picture(provider.icon(QFileInfo(upper))), picture(getIcon(LumoIcon::DownloadToDisk, false)));

        const QString other = m_work.filePath("ordner");
        QVERIFY(QDir().mkpath(other));
        QCOMPARE(picture(provider.icon(QFileInfo(other))), picture(plain.icon(QFileInfo(other))));
        // The root folder gets the plain provider's Computer icon.
        QCOMPARE(picture(provider.icon(QFileInfo("/"))), picture(plain.icon(QFileIconProvider::Computer)));
    }
};

QTEST_MAIN(tst_dateidialog)
#include "tst_dateidialog.moc"
