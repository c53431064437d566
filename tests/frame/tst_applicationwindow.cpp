/*
 * Tests the shared program window: its menu-text table and menu tree, language choice and
 * rule-book date warnings, font, style, palette and touch settings, the close guard against
 * dialogs with edits, and the handling of Unix signals through a socket pair and a child program.
 * The test routes dialogs given to LumoPrompt into answer() and texts given to the message-box
 * handler into m_messages. answer() replies by dialog type, using fields that each test sets and
 * that init() resets before each test function and data row. initTestCase copies the sample
 * language directories, builds one directory per rule-book case and fixes the clock, all inside a
 * temporary working directory. Tests share application-wide state (QSettings, font, palette,
 * style, current language), so a test that changes it restores it, and a test whose close is
 * accepted calls settle() before the next test runs.
 */
#include <QtTest>

#include "ApplicationWindow.h"
#include "LanguageDialog.h"
#include "LanguageManager.h"
#include "LumoDB.h"
#include "LumoDialog.h"
#include "LumoPrompt.h"
#include "LumoProps.h"
#include "LumoTools.h"
#include "LumoVersion.h"
#include "ManualClock.h"
#include "SignalPipe.h"
#include "WindowStyle.h"

#include <QFontDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The application name given to every test window; settingsIdentity expects it as the application
// name, as the start of the title "Testfenster - Qt" and as the base of the help file name when no
// help file is passed.
const char appName[] = "Testfenster";

// A program window as the four programs build theirs.
class TestWindow : public ApplicationWindow {
public:
    // The defaults build a window with a rule book and the help file "QuarnHelp.html"; passing
    // nullptr as help makes the base form the name from the application name. The using
    // declarations below make the base's protected menus and actions public, so tests can read
    // them and swap in their own actions.
    explicit TestWindow(bool withReglement = true, const char *help = "QuarnHelp.html")
        : ApplicationWindow(QString::fromLatin1(appName), QString::fromLatin1(Quarn::versionText), help, withReglement)
    {}

    using ApplicationWindow::m_actionWidget;
    using ApplicationWindow::m_applicationMenu;
    using ApplicationWindow::m_decimalMenu;
    using ApplicationWindow::m_fileMenu;
    using ApplicationWindow::m_helpFile;
    using ApplicationWindow::m_helpMenu;
    using ApplicationWindow::m_languageButton;
    using ApplicationWindow::m_nameFormatMenu;
    using ApplicationWindow::m_reglement;
    using ApplicationWindow::m_settingsMenu;
    using ApplicationWindow::m_toolsMenu;
    using ApplicationWindow::m_tooltipAction;
    using ApplicationWindow::m_virtualStoreAction;
};

// A dialog with edited data whose close query the test sets.
class EditDialog : public LumoDialog {
public:
    // When true, refusesClose() reports the dialog as holding edits, and the window's close guard
    // then keeps both the dialog and the window open.
    bool refuse = false;
    bool refusesClose() const override { return refuse; }
};

// A content that would like more room than any screen has.
class BigHint : public QWidget {
public:
    // 5000 by 5000 pixels is larger than the available area of a usual screen, so
    // sizeFitsTheScreen sees the size init() picks after clamping.
    QSize sizeHint() const override { return QSize(5000, 5000); }
};

// Counts the tooltip events that reach it.
class TipTarget : public QWidget {
public:
    // Number of ToolTip events that reached event(); it stays unchanged while tooltips are
    // switched off.
    int tips = 0;

protected:
    // Counts before handing the event on, so the widget still handles it normally and the return
    // value is the base's.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip)
            ++tips;
        return QWidget::event(e);
    }
};

// Gathers the int ids stored as action data, in action order. Actions without data, such as the
// entries of the style submenu, are left out, so the lists compared in menuTree hold only entries
// that carry an id.
QList<int> ids(const QList<QAction *> &actions)
{
    QList<int> result;
    for (QAction *a : actions) {
        if (a->data().isValid())
            result << a->data().toInt();
    }
    return result;
}

// The three rule-book warnings, matched as substrings because a shown text may carry more than the
// warning itself.
const char cannotOpen[] = "Das Reglement kann nicht geöffnet werden!";
const char outdated[] = "Das Reglement ist wahrscheinlich nicht mehr gültig!";
const char clockBehind[] = "Das Datum ihres Rechner ist wesentlich älter als das Reglement!";

// The rule-book warnings among the shown messages (opening the file may add
// the database's own message about the failure).
QStringList shownRuleBookWarnings(const QStringList &messages)
{
    // A warning is added once for each message that contains it, so a box shown twice yields the
    // warning twice; ruleBookWarningNotStacked depends on that to see a second copy.
    QStringList found;
    for (const QString &m : messages) {
        for (const char *w : {cannotOpen, outdated, clockBehind}) {
            if (m.contains(QString::fromUtf8(w)))
                found << QString::fromUtf8(w);
        }
    }
    return found;
}

} // namespace

// Test case for ApplicationWindow; its slots run in declaration order against one application, one
// working directory and one settings store.
class tst_applicationwindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_workDir;
    // Starts at the current time and is installed as the window's clock in initTestCase; all
    // rule-book dates are made relative to its today(), so expectations hold however long the run
    // takes.
    ManualClock m_clock{QDateTime::currentMSecsSinceEpoch()};
    // Working directory at start, restored in cleanupTestCase after the tests ran in the temporary
    // directory.
    QString m_startDir;

    // What the prompts were asked, and how the test answers them.
    QStringList m_boxTexts;
    // Window titles of the message boxes that answer() received, in the same order as m_boxTexts.
    QStringList m_boxTitles;
    // Texts passed to the message-box handler; these are separate from the message boxes that go
    // through LumoPrompt.
    QStringList m_messages;
    // Class name of every dialog answer() received, in order; tests use it to see whether the
    // language dialog was offered.
    QStringList m_dialogs;
    // Whether answer() clicks Yes or No on a message box.
    bool m_answerYes = true;
    // Language code whose button answer() clicks in the language dialog; an empty value makes it
    // leave the dialog with Escape.
    QString m_languageAnswer;
    QFont m_fontAnswer;
    // Whether answer() accepts the font dialog with m_fontAnswer or rejects it.
    bool m_fontAccepted = false;

    // Handles each dialog passed to the LumoPrompt handler: records its class name, then replies
    // by type, so no prompt waits for a user. Types other than message box, font dialog and
    // language dialog are only recorded.
    void answer(QDialog *dialog)
    {
        m_dialogs << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_boxTexts << box->text();
            m_boxTitles << box->windowTitle();
            // A box without the wanted Yes or No button, such as a plain notice, gets its first
            // button clicked instead; only a box with no buttons at all stays unanswered.
            QAbstractButton *button = box->button(m_answerYes ? QMessageBox::Yes : QMessageBox::No);
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
        } else if (auto *fonts = qobject_cast<QFontDialog *>(dialog)) {
            if (m_fontAccepted) {
                // The font is set before accepting, so the code that opened the dialog reads
                // m_fontAnswer as the chosen font.
                fonts->setCurrentFont(m_fontAnswer);
                fonts->accept();
            } else {
                fonts->reject();
            }
        } else if (auto *languages = qobject_cast<LanguageDialog *>(dialog)) {
            // Each language button carries its code in the "LANG" property; the first button with
            // a matching code is clicked.
            const QList<QAbstractButton *> buttons = languages->findChildren<QAbstractButton *>();
            for (QAbstractButton *b : buttons) {
                if (b->property("LANG").toString() == m_languageAnswer) {
                    b->click();
                    return;
                }
            }
            // No language wanted: the user leaves the dialog with Escape.
            QTest::keyClick(languages, Qt::Key_Escape);
        }
    }

    // Creates a language directory whose lang.txt holds the display name. Unless version is null
    // it also creates Reglement.ldb with the given file type as its magic and the given version
    // text, reading both back to make sure. A null version leaves the directory without a rule
    // book. QVERIFY here returns only from this helper, so the caller must check for failure
    // itself.
    static void makeRuleBook(const QString &dir, const QString &name, const QByteArray &version,
                             int fileType = LumoDB::ReglementType)
    {
        QVERIFY(QDir().mkpath(dir));
        QFile lang(dir + QStringLiteral("/lang.txt"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write(name.toUtf8() + '\n');
        lang.close();
        // Only a null array skips the database; a non-empty text that is not a date, such as
        // "Entwurf", is still written as the version.
        if (version.isNull())
            return;
        LumoDB db;
        QVERIFY(db.open(dir + QStringLiteral("/Reglement.ldb"), false));
        QVERIFY(db.setMagic(fileType));
        QCOMPARE(db.getMagic(), fileType);
        QVERIFY(db.setVersion(version.constData()));
        QCOMPARE(db.getVersion(), QString::fromUtf8(version));
        db.close();
    }

    // Copies only the plain files of one directory level; subdirectories are not copied, and a
    // failed copy goes unnoticed until a test needs the file.
    static void copyDir(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files);
        for (const QFileInfo &f : entries)
            QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
    }

    // An accepted close closes all other windows 100 ms later; that must not
    // hit the next test's windows. A window shown right after the close,
    // before the event loop runs again, is closed by exactly that delayed
    // close, so its going tells that the delayed close is done, however
    // late a busy machine gets to it.
    static void settle()
    {
        // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it polls, which lets the delayed
        // close run; it fails only after 10 seconds.
        QWidget witness;
        witness.show();
        QTRY_VERIFY_WITH_TIMEOUT(!witness.isVisible(), 10000);
    }

    // The texts of every menu and entry of the window, in menu order.
    static QStringList menuTexts(TestWindow &w)
    {
        // Lists each menu-bar entry followed by the entries of its menu, one level deep; entries
        // of nested submenus, such as the style names, are not included.
        QStringList texts;
        for (QAction *menu : w.menuBar()->actions()) {
            texts << menu->text();
            if (menu->menu()) {
                for (QAction *a : menu->menu()->actions())
                    texts << a->text();
            }
        }
        return texts;
    }

    // Zero-padded day and month with a four-digit year, separated by dots, in the form the version
    // check is given in the rule-book files.
    static QByteArray dateText(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")).toLatin1(); }

private slots:
    void initTestCase()
    {
        // A temporary directory that could not be created would make every path below invalid.
        QVERIFY(m_workDir.isValid());
        m_startDir = QDir::currentPath();
        // The language registry reads the working directory once, so the
        // language directories must stand there before the first window.
        copyDir(QStringLiteral(QUARN_SAMPLE_DIR "/DE"), m_workDir.filePath(QStringLiteral("DE")));
        copyDir(QStringLiteral(QUARN_SAMPLE_DIR "/GB"), m_workDir.filePath(QStringLiteral("GB")));
        // The date check reads a clock that stands still for the whole run,
        // so a run across midnight cannot change the expected warnings.
        ApplicationWindow::setClock(&m_clock);
        // Rule books relative to the frozen today: XA is five years old, XC is from today, XF is
        // three years ahead, XN has no database, XT has a version that is not a date, XW is an
        // address file instead of a rule book, and XY is one year ahead. ruleBookWarnings maps
        // each one to its expected warning.
        const QDate today = m_clock.today();
        const QString w = m_workDir.path();
        makeRuleBook(w + "/XA", "Alt", dateText(today.addYears(-5)));
        makeRuleBook(w + "/XC", "Aktuell", dateText(today));
        makeRuleBook(w + "/XF", "Zukunft", dateText(today.addYears(3)));
        makeRuleBook(w + "/XN", "Ohne", QByteArray());
        makeRuleBook(w + "/XT", "Entwurf", QByteArray("Entwurf"));
        makeRuleBook(w + "/XW", "Adressen", dateText(today), LumoDB::AddressType);
        makeRuleBook(w + "/XY", "Naechstes", dateText(today.addYears(1)));
        // Catches any QVERIFY or QCOMPARE failure inside makeRuleBook, which only left the helper.
        QVERIFY(!QTest::currentTestFailed());
        // From here on, relative paths such as "DE/qtbase.qm", the language directories and
        // "arrowDown.png" resolve inside the temporary directory.
        QVERIFY(QDir::setCurrent(w));

        // Every prompt through LumoPrompt and every message through the message-box handler
        // reaches this object from now on, so the tests never block on a dialog.
        LumoPrompt::setHandler([this](QDialog *d) { answer(d); });
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) { m_messages << text; });
    }

    void cleanupTestCase()
    {
        // Empty handlers are set so that no callback into this test object remains after the run.
        LumoPrompt::setHandler(LumoPrompt::Handler());
        setMessageBoxHandler(MessageBoxHandler());
        QDir::setCurrent(m_startDir);
    }

    void init()
    {
        // Runs before each test function and before each data row, so one row's answers and
        // recorded texts never leak into the next.
        m_boxTexts.clear();
        m_boxTitles.clear();
        m_messages.clear();
        m_dialogs.clear();
        m_answerYes = true;
        m_languageAnswer.clear();
        m_fontAccepted = false;
    }

    // Runs before any language is chosen, so nothing is translated yet.
    void menuTextUntranslated_data()
    {
        // Ids with no entry in the table, such as -1 and 902, map to "unknown id". The expected
        // texts are the table's own source texts, some German and some English; id 302 shares its
        // text with id 3.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("-1") << -1 << "unknown id";
        QTest::newRow("902") << 902 << "unknown id";
        QTest::newRow("file") << 0 << "Datei";
        QTest::newRow("club") << 2 << "Verein";
        QTest::newRow("athlete") << 3 << "Sportler";
        QTest::newRow("athlete application") << 302 << "Sportler";
        QTest::newRow("open") << 12 << "Open...";
        QTest::newRow("print") << 90 << "Print...";
        QTest::newRow("language") << 110 << "Sprache...";
        QTest::newRow("first name first") << 141 << "Vorname Nachname";
        QTest::newRow("surname first") << 142 << "Nachname, Vorname";
        QTest::newRow("comma") << 146 << ",  (Komma)";
        QTest::newRow("exercise no") << 156 << QString::fromUtf8("ÜbungsNr.");
        QTest::newRow("competition") << 170 << "Wettbewerb...";
        QTest::newRow("rule book") << 201 << "Reglement";
        QTest::newRow("chief") << 301 << "Chief:";
        QTest::newRow("help menu") << 900 << "Help";
        QTest::newRow("help") << 901 << "Help";
        QTest::newRow("about quarn") << 912 << QString::fromUtf8("über Quarn");
        QTest::newRow("about qt") << 990 << "About Qt";
        QTest::newRow("tooltips") << 991 << "Tooltipps";
        // The rest of the table's own texts, each under its number.
        const struct {
            int id;
            const char *text;
        } literal[] = {
            {1, "Neu"},
            {4, "Wertungsbogen"},
            {10, "Import..."},
            {11, "Verbinden..."},
            {13, "Save..."},
            {14, "Vergleichen..."},
            {15, "Schützen..."},
            {16, "Export..."},
            {99, "Quit"},
            {100, "Einstellungen"},
            {101, "Schrift"},
            {103, "Style"},
            {104, "Vordergrund"},
            {105, "Hintergrund"},
            {120, "Tastenbelegung"},
            {130, "Fullscreen"},
            {140, "Namen Format"},
            {145, "Dezimal Trennzeichen"},
            {147, ".  (Punkt)"},
            {148, "Email Einstellungen"},
            {150, "Startgemeinschaften ..."},
            {151, "Mannschaften U13/U11"},
            {155, "Layout"},
            {157, "Punkte"},
            {160, "Printer..."},
            {171, "Jury"},
            {172, "aktuelle Übung"},
            {173, "alternierende Zeilenfarbe"},
            {180, "Ende Signal"},
            {181, "Netzwerkwarnungen"},
            {182, "Aktualisierung"},
            {183, "Stammverein"},
            {197, "Internetzugriff"},
            {198, "Netzwerk Bugfix"},
            {199, "Windows Bugfix"},
            {200, "Werkzeuge"},
            {202, "Formulare"},
            {203, "alle WB prüfen"},
            {204, "Teams melden"},
            {205, "Netzwerk rücksetzen"},
            {206, "Aktualisierung"},
            {207, "InternetAdapter"},
            {300, "Application"},
            {303, "Korrigieren"},
            {304, "WB Senden"},
            {305, "Sync Dialog"},
            {910, "über Fenko"},
            {913, "überTorvel"},
            {980, "Tutorials"},
        };
        for (const auto &row : literal)
            QTest::addRow("%d", row.id) << row.id << QString::fromUtf8(row.text);
    }
    void menuTextUntranslated()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        // menuText is a static lookup and needs no window; with no language chosen yet it returns
        // the untranslated text.
        QCOMPARE(ApplicationWindow::menuText(id), text);
    }

    void settingsIdentity()
    {
        // Building the window sets the organization name, application name and version for the
        // whole application; the object name and title become the application name followed by " -
        // Qt".
        TestWindow w;
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Fenko_Quarn"));
        QCOMPARE(QCoreApplication::applicationName(), QString::fromLatin1(appName));
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromLatin1(Quarn::versionText));
        QCOMPARE(w.objectName(), QStringLiteral("Testfenster - Qt"));
        QCOMPARE(w.windowTitle(), w.objectName());
        QCOMPARE(w.m_helpFile, QStringLiteral("QuarnHelp.html"));
        // A default QSettings lands in this program's own store.
        QVERIFY2(QSettings().fileName().endsWith(QStringLiteral("Fenko_Quarn/Testfenster.conf")),
                 qPrintable(QSettings().fileName()));

        TestWindow noHelp(false, nullptr);
        // Without a help file the name is the application name followed by "Help.html".
        QCOMPARE(noHelp.m_helpFile, QStringLiteral("TestfensterHelp.html"));
    }

    void menuTree()
    {
        TestWindow w;
        // Before init() the bar holds file 0, settings 100, tools 200, application 300 and help
        // 900; emptyMenusLeaveTheBar shows that init() drops the empty ones.
        QCOMPARE(ids(w.menuBar()->actions()), QList<int>({0, 100, 200, 300, 900}));
        QCOMPARE(ids(w.m_fileMenu->actions()), QList<int>({98, 99}));
        QCOMPARE(ids(w.m_settingsMenu->actions()), QList<int>({101, 103, 110, 140, 145, 179}));
        QCOMPARE(ids(w.m_nameFormatMenu->actions()), QList<int>({141, 142}));
        QCOMPARE(ids(w.m_decimalMenu->actions()), QList<int>({146, 147}));
        QCOMPARE(ids(w.m_helpMenu->actions()), QList<int>({901, 912, 980, 990, 991}));

        const QList<QAction *> file = w.m_fileMenu->actions();
        QVERIFY(file.at(0)->isSeparator());
        // Quit uses the platform's standard quit shortcut instead of a fixed key.
        QCOMPARE(file.at(1)->shortcut(), QKeySequence(QKeySequence::Quit));
        QVERIFY(w.m_tooltipAction->isCheckable());

        QStringList styles;
        const QList<QAction *> settings = w.m_settingsMenu->actions();
        // The second settings entry is the style submenu. Its entries carry no id, so translation
        // never touches them and they keep the names from QStyleFactory::keys().
        QMenu *styleMenu = settings.at(1)->menu();
        QVERIFY(styleMenu);
        for (QAction *a : styleMenu->actions()) {
            QVERIFY(!a->data().isValid());
            styles << a->text();
        }
        QCOMPARE(styles, QStyleFactory::keys());

        QStringList texts;
        for (QAction *a : w.m_settingsMenu->actions())
            texts << a->text();
        // The sixth entry, id 179, has an empty text.
        QCOMPARE(texts, QStringList({"Schrift", "Style", "Sprache...", "Namen Format", "Dezimal Trennzeichen", ""}));
        // The language button sits in the top-right corner of the menu bar.
        QCOMPARE(w.menuBar()->cornerWidget(Qt::TopRightCorner), w.m_languageButton);

        // Quit closes the window like every other way of closing.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Triggering Quit closes the window right away; settle() then waits for the delayed close
        // of the other windows.
        file.at(1)->trigger();
        QVERIFY(!w.isVisible());
        settle();
    }

    void emptyMenusLeaveTheBar()
    {
        TestWindow w(false);
        // init() drops menus that are still empty, so with no rule book only file, settings and
        // help remain.
        w.init();
        QCOMPARE(ids(w.menuBar()->actions()), QList<int>({0, 100, 900}));
        // Filled after the first language change, the tools menu stays away.
        w.m_toolsMenu->addAction(QStringLiteral("Werkzeug"));
        // A later language change does not put the tools menu back, even though it now holds an
        // entry.
        w.languageChanged();
        QCOMPARE(ids(w.menuBar()->actions()), QList<int>({0, 100, 900}));
    }

    void retranslation()
    {
        // English texts can only be checked if the sample GB directory holds a translation.
        if (!LanguageManager::find(QStringLiteral("GB"))->hasTranslation)
            QSKIP("sample GB language directory without translation");
        TestWindow w(false);
        // The derived window's own entries follow the language too.
        QWidget extra;
        // The action lives on a separate widget; pointing m_actionWidget at it lets the base
        // retranslate the derived window's own entries by their ids.
        QAction *own = new QAction(QStringLiteral("?"), &extra);
        own->setData(MenuText::FullScreen);
        extra.addAction(own);
        w.m_actionWidget = &extra;

        m_languageAnswer = QStringLiteral("GB");
        // chooseLang opens the language dialog, and answer() clicks the GB button.
        w.chooseLang();
        // Delivers the queued language change, which retranslates the menus and updates the
        // language button.
        QCoreApplication::processEvents();
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("GB"));
        // The chosen language is stored under "LANGUAGE" so the next start can use it.
        QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("GB"));
        QCOMPARE(w.m_languageButton->text(), LanguageManager::current()->name);
        QVERIFY(!w.m_languageButton->icon().isNull());

        // Every entry carrying an id shows the text of that id in English.
        QList<QAction *> actions = w.menuBar()->actions() + w.m_fileMenu->actions() + w.m_settingsMenu->actions() +
                                   w.m_helpMenu->actions() + w.m_nameFormatMenu->actions() +
                                   w.m_decimalMenu->actions() + extra.actions();
        for (QAction *a : actions) {
            // Separators carry ids but no text, so only real entries are compared with the table.
            if (a->data().isValid() && !a->isSeparator())
                QCOMPARE(a->text(), ApplicationWindow::menuText(a->data().toInt()));
        }
        QCOMPARE(w.m_fileMenu->title(), QStringLiteral("File"));
        QStringList settings;
        for (QAction *a : w.m_settingsMenu->actions())
            settings << a->text();
        QCOMPARE(settings, QStringList({"Font", "Style", "Language...", "Name format", "Decimal separator", ""}));
        // The style entries keep the style names.
        QStringList styles;
        for (QAction *a : w.m_settingsMenu->actions().at(1)->menu()->actions())
            styles << a->text();
        QCOMPARE(styles, QStyleFactory::keys());
        QCOMPARE(w.m_nameFormatMenu->actions().at(0)->text(), QStringLiteral("First name Surname"));
        QCOMPARE(w.m_nameFormatMenu->actions().at(1)->text(), QStringLiteral("Surname, First name"));
        QCOMPARE(w.m_fileMenu->title(), ApplicationWindow::menuText(MenuText::File));
        QCOMPARE(own->text(), ApplicationWindow::menuText(MenuText::FullScreen));

        // And back to German.
        LanguageManager::setLanguage(QStringLiteral("DE"), QString());
        QCoreApplication::processEvents();
        QCOMPARE(w.m_fileMenu->title(), QStringLiteral("Datei"));
        QCOMPARE(w.m_nameFormatMenu->actions().at(0)->text(), QStringLiteral("Vorname Nachname"));
    }

    void ruleBookWarnings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("open");
        // Five years old and a non-date version both count as outdated; today and one year ahead
        // give no warning; three years ahead means the computer's clock is behind. A missing rule
        // book or an address file cannot be opened and leaves the rule book closed.
        QTest::newRow("five years old") << "XA" << outdated << true;
        QTest::newRow("not a date") << "XT" << outdated << true;
        QTest::newRow("issued today") << "XC" << QString() << true;
        QTest::newRow("issued next year") << "XY" << QString() << true;
        QTest::newRow("three years ahead of the clock") << "XF" << clockBehind << true;
        QTest::newRow("no rule book") << "XN" << cannotOpen << false;
        QTest::newRow("not a rule book") << "XW" << cannotOpen << false;
    }
    void ruleBookWarnings()
    {
        QFETCH(QString, code);
        QFETCH(QString, warning);
        QFETCH(bool, open);

        TestWindow w;
        // Switching the language may already warn through queued events, so those are delivered
        // and cleared first; only the explicit languageChanged() below is judged.
        LanguageManager::setLanguage(code, QStringLiteral("de"));
        QCoreApplication::processEvents();
        m_messages.clear();

        w.languageChanged();
        const QStringList shown = shownRuleBookWarnings(m_messages);
        QCOMPARE(shown, warning.isEmpty() ? QStringList() : QStringList(warning));
        QCOMPARE(w.m_reglement.isOpen(), open);
        if (open)
            QVERIFY(w.m_reglement.fileName().endsWith(code + QStringLiteral("/Reglement.ldb")));
        // The clock warning names today's date in the system's short date format.
        if (warning == QLatin1String(clockBehind)) {
            const QString today = QLocale::system().toString(m_clock.today(), QLocale::ShortFormat);
            QVERIFY2(m_messages.last().contains(today), qPrintable(m_messages.last()));
        }
        // Button and menus follow the language in every case.
        QCOMPARE(w.m_languageButton->text(), LanguageManager::find(code)->name);
    }

    // At start-up the queued language change reaches the window while the
    // first rule-book warning is still open; the user must not get a second
    // copy of the same box.
    void ruleBookWarningNotStacked()
    {
        // With a rule book, an outdated rule book (XA) warns once for each change.
        TestWindow w;
        LanguageManager::setLanguage(QStringLiteral("XA"), QStringLiteral("de"));
        QCoreApplication::processEvents();
        m_messages.clear();
        int depth = 0;
        // The previous handler is saved so it can be restored, keeping later recording into
        // m_messages intact.
        const MessageBoxHandler previous = setMessageBoxHandler([&](const QString &text, QMessageBox::Icon) {
            m_messages << text;
            // Only the first message calls languageChanged() again from inside the handler, as a
            // nested event loop would; the expected single warning shows that the repeat shows no
            // box while the first is still open.
            if (++depth == 1)
                w.languageChanged(); // what the nested event loop of the box delivers
        });
        w.languageChanged();
        QCOMPARE(shownRuleBookWarnings(m_messages), QStringList(QString(outdated)));
        m_messages.clear();
        w.languageChanged(); // once closed, a later change warns again
        setMessageBoxHandler(previous);
        QCOMPARE(shownRuleBookWarnings(m_messages), QStringList(QString(outdated)));
    }

    void withoutRuleBookNoWarning()
    {
        // A window built without a rule book never opens one and never warns, even for the
        // outdated XA directory, but its button still follows the language.
        TestWindow w(false);
        LanguageManager::setLanguage(QStringLiteral("XA"), QStringLiteral("de"));
        QCoreApplication::processEvents();
        m_messages.clear();
        w.languageChanged();
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!w.m_reglement.isOpen());
        QCOMPARE(w.m_languageButton->text(), QStringLiteral("Alt"));
    }

    void startupWithoutLanguageAsks()
    {
        // Start-up with no stored language must offer the language dialog.
        TestWindow w(false);
        // Nothing stored: the start-up offers the language dialog.
        QSettings().remove(QStringLiteral("LANGUAGE"));
        m_languageAnswer = QStringLiteral("XC");
        w.setLanguage();
        // (XC has no complete translation, so the stand-in language is asked too.)
        QCOMPARE(m_dialogs.value(0), QStringLiteral("LanguageDialog"));
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("XC"));
        QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("XC"));

        // The next start takes the stored choice without asking.
        m_dialogs.clear();
        // A new window reads the stored "LANGUAGE" value, so no dialog is recorded.
        TestWindow next(false);
        next.setLanguage();
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("XC"));
    }

    // Escape at the first start: German throughout for this run, as if
    // Deutsch had been chosen, and the next start asks again.
    void startupEscapeRunsInGerman()
    {
        // The German words of Qt's own entries come from this file in the copied DE directory; the
        // message names what to install when it is missing.
        QVERIFY2(QFile::exists(QStringLiteral("DE/qtbase.qm")), "Qt's German translation (qttranslations5-l10n)");
        QSettings().remove(QStringLiteral("LANGUAGE"));
        TestWindow w(false);
        m_languageAnswer.clear();
        w.setLanguage();
        QCOMPARE(m_dialogs, QStringList(QStringLiteral("LanguageDialog")));
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("DE"));
        // Escape picks German for this run only; nothing is stored, so the next start asks again.
        QVERIFY(!QSettings().contains(QStringLiteral("LANGUAGE")));
        // init() builds the menus; the event loop then delivers the queued language change.
        w.init();
        QCoreApplication::processEvents();

        QCOMPARE(w.m_languageButton->text(), QStringLiteral("Deutsch"));
        QVERIFY(!w.m_languageButton->icon().isNull());
        // Qt's own words in the menus are German too (without a translation
        // they would show their English source texts) ...
        QCOMPARE(w.m_fileMenu->title(), QStringLiteral("Datei"));
        QCOMPARE(w.m_helpMenu->title(), QStringLiteral("Hilfe"));
        QVERIFY(menuTexts(w).contains(QString::fromUtf8("Über Qt")));
        // ... and every entry reads as when Deutsch is chosen.
        const QStringList afterEscape = menuTexts(w);
        // Choosing Deutsch explicitly stores "LANGUAGE"; the key is removed again so the closing
        // check still finds no stored language.
        LanguageManager::setLanguage(QStringLiteral("DE"), QString());
        QCoreApplication::processEvents();
        QSettings().remove(QStringLiteral("LANGUAGE"));
        QCOMPARE(afterEscape, menuTexts(w));
        // Only when this environment variable names a directory is a picture of the window saved
        // there.
        const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            w.resize(480, 200); // the bare base has no content to size itself by
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.grab().save(dir + QStringLiteral("/startup-escape.png")));
            w.close();
            settle();
        }

        // The next start asks again.
        m_dialogs.clear();
        TestWindow next(false);
        next.setLanguage();
        QCOMPARE(m_dialogs, QStringList(QStringLiteral("LanguageDialog")));
    }

    void fontIsAskedAndStored_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("keep") << true;
        QTest::newRow("only this run") << false;
    }
    // A font accepted in the dialog is applied at once; a second question, beginning "Möchten
    // Sie", decides through m_answerYes whether it is stored as "GlobalFont". Font and key are
    // restored at the end because both are shared with later tests.
    void fontIsAskedAndStored()
    {
        QFETCH(bool, keep);
        const QFont before = QApplication::font();
        TestWindow w(false);
        QSettings().remove(QStringLiteral("GlobalFont"));

        m_fontAnswer = QFont(QStringLiteral("DejaVu Sans"), 18);
        m_fontAccepted = true;
        m_answerYes = keep;
        w.chooseFont();
        QCOMPARE(QApplication::font().pointSize(), 18);
        QCOMPARE(m_boxTexts.size(), 1);
        QVERIFY(m_boxTexts.first().startsWith(QString::fromUtf8("Möchten Sie")));
        QCOMPARE(QSettings().contains(QStringLiteral("GlobalFont")), keep);
        if (keep) {
            QCOMPARE(QSettings().value(QStringLiteral("GlobalFont")).value<QFont>().pointSize(), 18);
            // The next start takes it over.
            QApplication::setFont(before);
            // A new window's init() applies the stored font, so 18 point returns after the font
            // was reset.
            TestWindow next(false);
            next.init();
            QCOMPARE(QApplication::font().pointSize(), 18);
        }
        QApplication::setFont(before);
        QSettings().remove(QStringLiteral("GlobalFont"));
    }

    // A cancelled font dialog changes nothing, asks no follow-up question and stores nothing.
    void fontDialogCancelled()
    {
        const QFont before = QApplication::font();
        TestWindow w(false);
        m_fontAccepted = false;
        w.chooseFont();
        QCOMPARE(QApplication::font(), before);
        QVERIFY(m_boxTexts.isEmpty());
        QVERIFY(!QSettings().contains(QStringLiteral("GlobalFont")));
        // Without a stored font init() leaves the application font alone.
        w.init();
        QCOMPARE(QApplication::font(), before);
    }

    void virtualStore_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void virtualStore()
    {
        QFETCH(bool, yes);
        TestWindow w(false);
        // With no action set the toggle returns without a question.
        w.toggleVirtualStore(); // no entry set: nothing happens
        QVERIFY(m_boxTexts.isEmpty());

        // The stored value starts false, so the question offers to switch it on and contains
        // "aktivieren".
        QSettings().setValue(QStringLiteral("EMULATE_VIRTUAL_STORE"), false);
        QAction entry(QStringLiteral("Windows Bugfix"), nullptr);
        entry.setCheckable(true);
        int toggles = 0;
        connect(&entry, &QAction::toggled, [&toggles] { ++toggles; });
        w.m_virtualStoreAction = &entry;

        m_answerYes = yes;
        w.toggleVirtualStore();
        QCOMPARE(m_boxTexts.size(), 1);
        QVERIFY(m_boxTexts.first().contains(QStringLiteral("aktivieren")));
        QCOMPARE(QSettings().value(QStringLiteral("EMULATE_VIRTUAL_STORE")).toBool(), yes);
        QCOMPARE(entry.isChecked(), yes);
        // The action's check state follows the answer without emitting toggled, so slots connected
        // to toggled are not run by this change.
        QCOMPARE(toggles, 0);
        // The action is a local; the window must not keep a pointer to it after the test.
        w.m_virtualStoreAction = nullptr;
        QSettings().remove(QStringLiteral("EMULATE_VIRTUAL_STORE"));
    }

    void tooltips()
    {
        TestWindow w(false);
        TipTarget target;
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));

        // Off until init(): nothing gets through.
        QApplication::sendEvent(&target, &tip);
        QCOMPARE(target.tips, 0);

        // Without stored preference init() switches them on.
        w.init();
        // With no stored preference, init() checks the tooltip entry and tooltips get through.
        QVERIFY(w.m_tooltipAction->isChecked());
        QApplication::sendEvent(&target, &tip);
        QCOMPARE(target.tips, 1);

        // Unchecking the entry takes effect at once, without another init().
        w.m_tooltipAction->setChecked(false);
        QApplication::sendEvent(&target, &tip);
        QCOMPARE(target.tips, 1);
        // Other events are not touched.
        QEvent other(QEvent::StatusTip);
        // The filter returns false for events other than tooltips, so they pass on unchanged.
        QVERIFY(!TooltipEater().eventFilter(&target, &other));
    }

    void nameFormatAndSeparator()
    {
        TestWindow w(false);
        w.init();
        QAction *first = w.m_nameFormatMenu->actions().at(0);
        QAction *surname = w.m_nameFormatMenu->actions().at(1);
        // After init() the first name format and the first decimal separator are the checked
        // defaults.
        QVERIFY(first->isChecked());
        QVERIFY(w.m_decimalMenu->actions().at(0)->isChecked());

        surname->trigger();
        // Selecting the second format stores 1, selecting the first stores 0.
        QCOMPARE(LumoProps::nameFormat(), 1);
        first->trigger();
        QCOMPARE(LumoProps::nameFormat(), 0);
    }

    void styleSelection()
    {
        TestWindow w(false);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QAction unknown(QStringLiteral("KeinStil"), nullptr);
        // A name that QStyleFactory does not know leaves the current style in place; QCOMPARE
        // compares the class names as strings.
        w.styleSelected(&unknown);
        QCOMPARE(QApplication::style()->metaObject()->className(), "QWindowsStyle");

        QAction fusion(QStringLiteral("Fusion"), nullptr);
        w.styleSelected(&fusion);
        QCOMPARE(QApplication::style()->metaObject()->className(), "QFusionStyle");
    }

    void fullScreen()
    {
        TestWindow w(false);
        QVERIFY(!w.isFullScreen());
        // Toggling works on a window that was never shown and returns to normal on the second
        // call.
        w.toggleFullScreen();
        QVERIFY(w.isFullScreen());
        w.toggleFullScreen();
        QVERIFY(!w.isFullScreen());
    }

    void sizeFitsTheScreen()
    {
        TestWindow w(false);
        w.setCentralWidget(new BigHint);
        w.init();
        // Width up to the screen, height up to 100 pixels less.
        const QRect available = w.screen()->availableGeometry();
        // With a content wider and taller than the screen, the window gets the full available
        // width and the available height minus 100 pixels.
        QCOMPARE(w.size(), QSize(available.width(), available.height() - 100));
    }

    void aboutBox()
    {
        TestWindow w(false);
        w.about();
        // The box title is the window's object name.
        QCOMPARE(m_boxTitles, QStringList(w.objectName()));
        const QString text = m_boxTexts.value(0);
        // The text begins with the bold application name, the version, and the kernel type and CPU
        // architecture of the build in brackets.
        const QString head =
            QStringLiteral("<b>Testfenster</b><br><br>Programm Version: <b>%1</b> "
                           "&nbsp;&nbsp;(%2 %3)<br>")
                .arg(QString::fromLatin1(Quarn::versionText), QSysInfo::kernelType(), QSysInfo::buildCpuArchitecture());
        QVERIFY2(text.startsWith(head), qPrintable(text));
        // The base has no text of its own: the contact lines follow directly.
        QVERIFY2(text.mid(head.size()).startsWith(QStringLiteral("<br><br>Bug-Reports bitte an: <a href=\"mailto:")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Homepage : <a href=")));

        m_boxTexts.clear();
        // Text passed to showAbout goes right after the bracketed line and before the contact
        // lines.
        w.showAbout(QStringLiteral("Protokoll 12"));
        QVERIFY(m_boxTexts.value(0).contains(QStringLiteral(")<br>Protokoll 12<br><br>Bug-Reports")));
    }

    void closeWithoutDialog()
    {
        TestWindow w(false);
        QWidget other;
        w.show();
        other.show();
        // With no dialog refusing, close() succeeds at once and no prompt is shown.
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        // The other windows follow shortly after.
        QTRY_VERIFY_WITH_TIMEOUT(!other.isVisible(), 10000);
        QVERIFY(m_boxTexts.isEmpty());
    }

    // A dialog that refuses makes close() fail, and the window shows its warning only later,
    // through the event loop, which is why the count is polled.
    void closeGuardRefuses()
    {
        TestWindow w(false);
        w.show();
        auto *dialog = new EditDialog;
        dialog->refuse = true;
        dialog->show();

        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_boxTexts.size(), 1, 10000);
        QVERIFY(m_boxTexts.first().contains(QStringLiteral("Bitte schliessen Sie die Fenster")));
        QCOMPARE(m_boxTitles.first(), QStringLiteral("Fenko-Qt"));
        QVERIFY(w.isVisible());

        // Once the user is done with the dialog the window closes.
        dialog->refuse = false;
        // Deleting the dialog removes the refusal, so the second close succeeds and settle() waits
        // for its delayed close.
        delete dialog;
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        settle();
    }

    void closeGuardClosesTheOthers()
    {
        TestWindow w(false);
        w.show();
        EditDialog keeps;
        keeps.refuse = true;
        keeps.show();
        EditDialog goes;
        goes.show();

        QVERIFY(!w.close());
        // Dialogs that do not refuse are closed during the refused close; only the refusing one
        // stays open.
        QVERIFY(!goes.isVisible());
        QVERIFY(keeps.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_boxTexts.size(), 1, 10000);
    }

    void closeGuardDialogGoneBeforeTheWarning()
    {
        TestWindow w(false);
        w.show();
        auto *dialog = new EditDialog;
        dialog->refuse = true;
        dialog->show();
        QVERIFY(!w.close());
        // The dialog is gone before the delayed warning runs, so the warning is dropped and the
        // window retries the close on its own.
        delete dialog;
        QWidget other;
        other.show();
        // No warning: the window closes on the second try by itself, and the
        // other windows follow it (which is also the last of this close).
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!other.isVisible(), 10000);
        QVERIFY(m_boxTexts.isEmpty());
    }

    void closeGuardCountsHiddenDialogs()
    {
        TestWindow w(false);
        w.show();
        EditDialog hidden;
        hidden.refuse = true;
        // A refusing dialog that was never shown still blocks the close and still leads to the
        // warning.
        QVERIFY(!w.close());
        QTRY_COMPARE_WITH_TIMEOUT(m_boxTexts.size(), 1, 10000);
        QVERIFY(w.isVisible());
    }

    void colourScheme()
    {
        const QPalette before = QApplication::palette();
        TestWindow w(false);
        // The window's own link and tooltip colours must be carried over into the application
        // palette by setupColors.
        QPalette own = w.palette();
        own.setColor(QPalette::Link, QColor(1, 2, 3));
        own.setColor(QPalette::ToolTipBase, QColor(4, 5, 6));
        w.setPalette(own);
        w.setupColors();

        const QPalette p = QApplication::palette();
        // Window light grey, orange highlights for inactive and disabled groups, red alternate
        // base for disabled.
        QCOMPARE(p.color(QPalette::Active, QPalette::Window), QColor(Qt::lightGray));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), QColor(0xff, 0x9e, 0x39));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Highlight), QColor(0xef, 0xa5, 0x10));
        // Disabled texts: halfway between black text and the light grey
        // window (#c0c0c0).
        QCOMPARE(p.color(QPalette::Disabled, QPalette::WindowText), QColor(96, 96, 96));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(96, 96, 96));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::AlternateBase), QColor(Qt::red));
        // Link and tooltip base come from the window's palette, not from the fixed scheme.
        QCOMPARE(p.color(QPalette::Active, QPalette::Link), QColor(1, 2, 3));
        QCOMPARE(p.color(QPalette::Active, QPalette::ToolTipBase), QColor(4, 5, 6));
        // The application palette is shared with later tests, so it is put back.
        QApplication::setPalette(before);
    }

    void touchStyleSheet()
    {
        // 96 dpi: 5 mm are 18 pixels.
        const QString sheet = WindowStyle::touchStyleSheet(18, 18);
        // With 18 by 18 the menu icon box is 13 pixels wide and high, and the horizontal scroll
        // bar gets a 6-pixel border (a third of 18) and an 18-pixel height.
        QVERIFY(sheet.contains(
            QStringLiteral("QMenu::icon { position: absolute; top: 0px; left: 5px; width: 13px; height: 13px; }")));
        QVERIFY(sheet.contains(
            QStringLiteral("QScrollBar:horizontal { border: 6px solid #eeeeee; background: #cccccc; height: 18px; }")));
        QVERIFY(sheet.contains(QStringLiteral("QMenuBar::item:selected { background: #308cc6; }")));
        // No "%" left means every placeholder of the sheet was filled.
        QVERIFY(!sheet.contains(QLatin1Char('%')));
        // The sixth value fills %7 and the seventh %8.
        const QString uneven = WindowStyle::touchStyleSheet(30, 12);
        // The first value sets the horizontal bar: 30 gives a 10-pixel border; the second value
        // sets the vertical bar: 12 gives a 4-pixel border and a 12-pixel width.
        QVERIFY(uneven.contains(QStringLiteral("QScrollBar:horizontal { border: 10px")));
        QVERIFY(uneven.contains(
            QStringLiteral("QScrollBar:vertical { border: 4px solid #eeeeee; background: #cccccc; width: 12px; }")));
    }

    void touchStyle()
    {
        const QFont before = QApplication::font();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        TestWindow w(false);
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPointSize(2);
        w.setFont(small);
        // applyTouchStyle derives a touch size from the window's font, sets it as the global
        // strut, installs the matching style sheet, enlarges the application font, writes
        // "arrowDown.png" into the working directory and switches the style to Fusion.
        w.applyTouchStyle();

        const QSize size = WindowStyle::touchSize(small);
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QCOMPARE(QApplication::globalStrut(), size);
        // The global strut is deprecated in Qt, so warnings are suppressed around it; it is reset
        // because it affects every later widget.
        QApplication::setGlobalStrut(QSize());
        QT_WARNING_POP
        QCOMPARE(qApp->styleSheet(), WindowStyle::touchStyleSheet(size.width(), size.height()));
        const QFont grown = QApplication::font();
        // A 2-point font grows to at most 12 points, stopping earlier once line spacing plus 3
        // reaches the touch height.
        QVERIFY(grown.pointSize() > 2 && grown.pointSize() <= 12);
        QVERIFY(grown.pointSize() == 12 || QFontMetrics(grown).lineSpacing() + 3 >= size.height());
        const QImage arrow(QStringLiteral("arrowDown.png"));
        QVERIFY(!arrow.isNull());
        // The arrow picture fits into three quarters of the touch size in both directions.
        QVERIFY(arrow.width() <= size.width() * 3 / 4 && arrow.height() <= size.height() * 3 / 4);

        // Style sheet, font and the written picture are removed so later tests start from plain
        // settings.
        qApp->setStyleSheet(QString());
        QCOMPARE(QApplication::style()->metaObject()->className(), "QFusionStyle");
        QApplication::setFont(before);
        QFile::remove(QStringLiteral("arrowDown.png"));
    }

    void signalPipeIsSafe()
    {
        // No window lives now, so the bytes written here are read by nobody
        // but this test.
        const int readEnd = SignalPipe::install();
        QVERIFY(readEnd >= 0);
        QCOMPARE(SignalPipe::install(), readEnd); // one pair per process

        // Both ends are closed in programs started from here.
        int sockets = 0;
        const QStringList fds =
            QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            // readlink does not end the text with a zero byte; the zero-filled buffer and the size
            // minus one keep it terminated for the comparisons.
            char link[256] = {0};
            const QByteArray path = QByteArray("/proc/self/fd/") + fd.toLatin1();
            const ssize_t n = ::readlink(path.constData(), link, sizeof link - 1);
            // Only descriptors that are sockets are checked; all of them must be close-on-exec,
            // and at least the two ends of the pair must be among them.
            if (n <= 0 || qstrncmp(link, "socket:", 7) != 0)
                continue;
            const int flags = ::fcntl(fd.toInt(), F_GETFD);
            QVERIFY(flags >= 0);
            QVERIFY2(flags & FD_CLOEXEC, link);
            ++sockets;
        }
        QVERIFY(sockets >= 2);

        // A flood of signals with nobody reading neither blocks the handler
        // (the test would hang) nor changes errno.
        for (int i = 0; i < 20000; ++i) {
            // Each handler call must leave errno as it found it, since a signal can interrupt code
            // that is about to read errno.
            errno = 4242;
            unixSignalHandler(SIGTERM);
            QCOMPARE(errno, 4242);
        }
        char buffer[4096];
        // Drains the read end; reading stops once nothing is left, and errno EAGAIN then shows the
        // read end does not block.
        while (::read(readEnd, buffer, sizeof buffer) > 0) {
        }
        QCOMPARE(errno, EAGAIN);
    }

    void signalsEndTheProgram_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("waitFor");
        // Each of the four signals ends a running child, with the signal's description as row
        // name; two more rows send a signal while a modal dialog or rule-book warning is open in
        // the child.
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            const QByteArray name = QByteArray(strsignal(sig));
            QTest::newRow(("running, " + name).constData()) << "plain" << sig << "ready";
        }
        QTest::newRow("language dialog open") << "language" << int(SIGTERM) << "modal";
        QTest::newRow("rule-book warning open") << "rulebook" << int(SIGINT) << "modal";
    }
    void signalsEndTheProgram()
    {
        QFETCH(QString, mode);
        QFETCH(int, sig);
        QFETCH(QString, waitFor);

        // An empty directory: no languages, no rule book.
        QTemporaryDir empty;
        // The child program runs in an empty directory, so it has no languages and no rule book;
        // its error output is passed through to this test's output.
        QProcess child;
        child.setWorkingDirectory(empty.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(QUARN_SIGNAL_CHILD), {mode});
        QVERIFY(child.waitForStarted(5000));
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        // Reads output every 100 ms until the full line with its newline arrives or 30 seconds
        // pass, so a partly written word does not count.
        while (!out.contains(waitFor.toLatin1() + '\n') && waited.elapsed() < 30000) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains(waitFor.toLatin1()), out.constData());

        // The signal is sent only after the child reported that it is ready or that the dialog is
        // open.
        QCOMPARE(::kill(child.processId(), sig), 0);
        QVERIFY2(child.waitForFinished(20000), "still running 20 s after the signal");
        out += child.readAllStandardOutput();
        // A normal exit with code 0 and the "closed" line show that the signal led to an orderly
        // close instead of killing the process.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("closed\n"), out.constData());
    }

    void sigpipeIsIgnored()
    {
        QTemporaryDir empty;
        QProcess child;
        child.setWorkingDirectory(empty.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(QUARN_SIGNAL_CHILD), {QStringLiteral("plain")});
        QVERIFY(child.waitForStarted(5000));
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("ready\n") && waited.elapsed() < 30000) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        QVERIFY(out.contains("ready\n"));

        // A SIGPIPE that is not ignored ends the program at once, before the
        // SIGTERM behind it, and without the orderly close.
        QCOMPARE(::kill(child.processId(), SIGPIPE), 0);
        QCOMPARE(::kill(child.processId(), SIGTERM), 0);
        QVERIFY2(child.waitForFinished(20000), "still running 20 s after the signals");
        out += child.readAllStandardOutput();
        // Only if SIGPIPE is ignored does the SIGTERM behind it reach the orderly close, with exit
        // code 0 and the "closed" line.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("closed\n"), out.constData());
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order; the moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_applicationwindow)
#include "tst_applicationwindow.moc"
