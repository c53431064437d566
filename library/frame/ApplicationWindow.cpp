/*
 * Builds the main window shared by the applications: a menu bar with file, settings, tools,
 * application and help menus, a language button, a rule-book check and an application-wide tooltip
 * filter. Every menu entry carries its MenuText id as action data, and languageChanged() retitles
 * entries from that id. These ids tie together construction, init() and later language switches.
 * Settings are read back in init() and written as the user picks them, through LumoProps and
 * QSettings. Modal boxes run through LumoPrompt, a termination signal arrives through SignalPipe
 * and a socket notifier, and closing asks every open LumoDialog first.
 */
#include "ApplicationWindow.h"

#include "BackupCopy.h"
#include "HelpViewer.h"
#include "LanguageDialog.h"
#include "LanguageManager.h"
#include "LumoClock.h"
#include "LumoAction.h"
#include "LumoDialog.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "LumoProps.h"
#include "LumoTools.h"
#include "MenuText.h"
#include "SignalPipe.h"
#include "WindowStyle.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace {

// Read by the rule-book date check; null: the real clock.
const LumoClock *windowClock = nullptr;

const char organisationDomain[] = "fenko-quarn.org";
const char contactMail[] = "bugs@fenko-quarn.org";
const char homePage[] = "https://www.fenko-quarn.org/";
const char homeHost[] = "www.fenko-quarn.org";
const char tutorialsPage[] = "https://www.fenko-quarn.org/tutorials/";

// Separators get an id like every other entry; languageChanged() skips them when it retitles.
QAction *addSeparatorWithId(QMenu *menu, int id)
{
    QAction *separator = menu->addSeparator();
    separator->setData(id);
    return separator;
}

// The id goes on the menu's own action, so languageChanged() retitles the menu like any entry.
QMenu *addMenuWithId(QMenu *parent, int id)
{
    QMenu *menu = parent->addMenu(ApplicationWindow::menuText(id));
    menu->menuAction()->setData(id);
    return menu;
}

QMenu *addMenuWithId(QMenuBar *bar, int id)
{
    QMenu *menu = bar->addMenu(ApplicationWindow::menuText(id));
    menu->menuAction()->setData(id);
    return menu;
}

// Checkable entries of the ids in the menu, one exclusive choice.
QActionGroup *addChoices(QObject *owner, QMenu *menu, std::initializer_list<int> ids)
{
    // The group belongs to owner and the actions to the menu. Exclusivity means checking one entry
    // unchecks the other.
    auto *group = new QActionGroup(owner);
    group->setExclusive(true);
    for (int id : ids) {
        QAction *action = new QAction(ApplicationWindow::menuText(id), menu);
        action->setCheckable(true);
        action->setData(id);
        group->addAction(action);
        menu->addAction(action);
    }
    return group;
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Yes is the default here, unlike in the similar-record question. A box closed without a
    // button counts as No.
    box.setDefaultButton(QMessageBox::Yes);
    QAbstractButton *answer = LumoPrompt::ask(&box);
    return answer && answer == box.button(QMessageBox::Yes);
}

} // namespace

// The pointer is kept as given. The clock must stay alive as long as a language change can still
// run the rule-book check.
void ApplicationWindow::setClock(const LumoClock *clock) { windowClock = clock; }

bool isTouchPlatform() { return false; }

// --- TooltipEater ----------------------------------------------------------

TooltipEater::TooltipEater(QObject *parent) : QObject(parent) {}

bool TooltipEater::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application object, so while tooltips are off, each tooltip event is
    // accepted and stopped before it reaches any widget.
    if (event->type() == QEvent::ToolTip && !tooltipsEnabled) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TooltipEater::setTooltip(bool enabled)
{
    tooltipsEnabled = enabled;
    // Stored as 1 or 0 under the Tooltip key, which init() reads back with 1 as the default.
    LumoProps::instance()->setInt(LumoPropKeys::Tooltip, enabled ? 1 : 0);
}

// --- construction ----------------------------------------------------------

ApplicationWindow::ApplicationWindow(const QString &appName, const QString &version, const char *helpFileName,
                                     bool withReglement)
    : QMainWindow(nullptr, Qt::WindowFlags()), m_withReglement(withReglement)
{
    if (isTouchPlatform()) {
        setAttribute(Qt::WA_AcceptTouchEvents);
        applyTouchStyle();
    }
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);

    // The name "<appName> - Qt" doubles as the window title, the help anchor and the about box
    // title.
    setObjectName(QStringLiteral("%1 - Qt").arg(appName));
    // Without a given help file, the name is derived: appName "X" gives "XHelp.html".
    m_helpFile = helpFileName ? QString::fromUtf8(helpFileName) : appName + QStringLiteral("Help.html");

    // These names decide where the argument-less QSettings() calls in this file store the font and
    // the virtual-store switch.
    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(organisationDomain));
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setApplicationVersion(version);
    setWindowTitle(objectName());

    setMenuBar(new QMenuBar(this));
    QMenuBar *bar = menuBar();

    m_fileMenu = addMenuWithId(bar, MenuText::File);
    addSeparatorWithId(m_fileMenu, MenuText::QuitSeparator);
    // Quit closes all windows, which runs each window's closeEvent and so the open dialogs'
    // checks.
    new LumoAction(m_fileMenu, getIcon(LumoIcon::Close, false), menuText(MenuText::Quit), qApp,
                   &QApplication::closeAllWindows, QKeySequence(QKeySequence::Quit), MenuText::Quit);

    m_settingsMenu = addMenuWithId(bar, MenuText::Settings);
    if (!isTouchPlatform()) {
        new LumoAction(m_settingsMenu, menuText(MenuText::Font), this, &ApplicationWindow::chooseFont, QKeySequence(),
                       MenuText::Font);
        QMenu *styleMenu = addMenuWithId(m_settingsMenu, MenuText::Style);
        const QStringList styles = QStyleFactory::keys();
        // Each style becomes an action titled with its key; styleSelected() passes that title to
        // QStyleFactory::create().
        for (const QString &style : styles)
            styleMenu->addAction(style);
        connect(styleMenu, &QMenu::triggered, this, &ApplicationWindow::styleSelected);
    }

    // The language dialog must exist before chooseLang() can run, whether from the button or the
    // Language entry.
    createLanguageButton();
    new LumoAction(m_settingsMenu, menuText(MenuText::Language), this, &ApplicationWindow::chooseLang, QKeySequence(),
                   MenuText::Language);

    m_nameFormatMenu = addMenuWithId(m_settingsMenu, MenuText::NameFormat);
    // Only the entries' ids matter: init() checks the stored choice by id, and the handlers map
    // the id back to a setting.
    m_nameFormatGroup = addChoices(this, m_nameFormatMenu, {MenuText::FirstNameFirst, MenuText::SurnameFirst});
    connect(m_nameFormatGroup, &QActionGroup::triggered, this, &ApplicationWindow::nameFormatSelected);

    m_decimalMenu = addMenuWithId(m_settingsMenu, MenuText::DecimalSeparator);
    m_decimalGroup = addChoices(this, m_decimalMenu, {MenuText::DecimalComma, MenuText::DecimalPoint});
    connect(m_decimalGroup, &QActionGroup::triggered, this, &ApplicationWindow::dezimalTrennerSelected);

    addSeparatorWithId(m_settingsMenu, MenuText::SettingsSeparator);

    m_toolsMenu = addMenuWithId(bar, MenuText::Tools);
    m_applicationMenu = addMenuWithId(bar, MenuText::Application);

    m_helpMenu = addMenuWithId(bar, MenuText::HelpMenu);
    new LumoAction(m_helpMenu, getIcon(LumoIcon::Help, false), menuText(MenuText::Help), this, &ApplicationWindow::help,
                   QKeySequence(QKeySequence::HelpContents), MenuText::Help);
    m_aboutAction =
        new LumoAction(m_helpMenu, getIcon(LumoIcon::Program, false), menuText(MenuText::AboutQuarn), this,
                       &ApplicationWindow::about, QKeySequence(Qt::CTRL + Qt::Key_F1), MenuText::AboutQuarn);
    new LumoAction(m_helpMenu, getIcon(LumoIcon::Video, false), menuText(MenuText::Tutorials), this,
                   &ApplicationWindow::tutorials, QKeySequence(), MenuText::Tutorials);
    new LumoAction(m_helpMenu, getIcon(LumoIcon::LetterQ, false), menuText(MenuText::AboutQt), this,
                   &ApplicationWindow::aboutQt, QKeySequence(), MenuText::AboutQt);

    // The filter has no parent; the destructor removes it from the application and deletes it.
    m_tooltipEater = new TooltipEater();
    qApp->installEventFilter(m_tooltipEater);
    m_tooltipAction = m_helpMenu->addAction(menuText(MenuText::Tooltips));
    m_tooltipAction->setCheckable(true);
    m_tooltipAction->setData(MenuText::Tooltips);
    // Connected to toggled rather than triggered, so init()'s setChecked(true) also switches
    // tooltips on and stores the choice.
    connect(m_tooltipAction, &QAction::toggled, m_tooltipEater, &TooltipEater::setTooltip);

    if (m_languageButton)
        bar->setCornerWidget(m_languageButton, Qt::TopRightCorner);

    setupSignalPipe();
}

ApplicationWindow::~ApplicationWindow()
{
    m_reglement.close();
    // The filter is the window's: left behind it would keep swallowing
    // tooltips for whatever window comes next in the same process.
    if (m_tooltipEater) {
        qApp->removeEventFilter(m_tooltipEater);
        delete m_tooltipEater;
    }
}

void ApplicationWindow::createLanguageButton()
{
    // The button has no parent until the constructor hands it to the menu bar as corner widget.
    m_languageButton = new QPushButton();
    m_languageDialog = new LanguageDialog(m_withReglement, this);
    // Through chooseLang(), so the dialog runs where modal prompts are run.
    connect(m_languageButton, &QPushButton::clicked, this, &ApplicationWindow::chooseLang);
}

// --- menu texts ------------------------------------------------------------

QString ApplicationWindow::menuText(int id) { return MenuText::of(id); }

// --- settings --------------------------------------------------------------

void ApplicationWindow::init()
{
    // Runs the rule-book check and sets all titles once the window is built; later language
    // switches repeat this through changeEvent().
    languageChanged();

    // Tooltips default to on, because an unset key reads as 1.
    if (isTouchPlatform()) {
        m_tooltipAction->setChecked(false);
        m_tooltipAction->setVisible(false);
    } else if (LumoProps::instance()->getInt(LumoPropKeys::Tooltip, 1) != 0) {
        m_tooltipAction->setChecked(true);
    }

    const bool surnameFirst = LumoProps::getNameFormat();
    qDebug("NameFormat=%d", surnameFirst ? 1 : 0);
    const int nameId = surnameFirst ? MenuText::SurnameFirst : MenuText::FirstNameFirst;
    const int decimalId = LumoProps::getDezimalSeparator() == '.' ? MenuText::DecimalPoint : MenuText::DecimalComma;
    const QList<QAction *> checkable = m_nameFormatGroup->actions() + m_decimalGroup->actions();
    // Both groups are walked together. Each holds exactly one matching id, so one entry per group
    // ends up checked.
    for (QAction *action : checkable) {
        const int id = action->data().toInt();
        if (id == nameId || id == decimalId)
            action->setChecked(true);
    }

    // The stored style name goes through a throw-away action so that styleSelected() does the
    // work. An empty or unknown name creates no style and leaves the current one.
    QAction stored(LumoProps::instance()->getString(LumoPropKeys::Style, ""), nullptr);
    styleSelected(&stored);

    const QFont globalFont = QSettings().value(QStringLiteral("GlobalFont")).value<QFont>();
    // Only a font that differs from a default QFont is applied, so an unset key changes nothing.
    if (globalFont != QFont())
        QApplication::setFont(globalFont);

    const QScreen *scr = screen();
    // Without a screen, a 1024 x 768 area is assumed.
    const QRect available = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    adjustSize();
    updateGeometry();
    const QSize hint = sizeHint();
    qDebug("height: hint=%d / %d   maxScreen=%d / %d", hint.width(), hint.height(), available.width(),
           available.height() - 100);
    // The hint is clamped to the available area, with 100 pixels of height held back. A hint of
    // 1300 x 900 on a 1280 x 800 area gives 1280 x 700.
    resize(qMin(hint.width(), available.width()), qMin(hint.height(), available.height() - 100));
}

bool ApplicationWindow::isFullScreen() const { return windowState() & Qt::WindowFullScreen; }

// XOR flips only the full-screen bit and keeps the maximized or minimized bits.
void ApplicationWindow::toggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void ApplicationWindow::chooseFont()
{
    QFontDialog dialog(font(), this);
    if (LumoPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // The font applies at once for this run; only a Yes stores it for init() to load at the next
    // start.
    QApplication::setFont(chosen);
    if (askYesNo(this, windowTitle(), tr("Möchten Sie diese Einstellung in Zukunft immer verwenden?"),
                 QMessageBox::Question))
        QSettings().setValue(QStringLiteral("GlobalFont"), chosen);
}

void ApplicationWindow::styleSelected(QAction *action)
{
    if (isTouchPlatform() || !action)
        return;
    QStyle *style = QStyleFactory::create(action->text());
    if (!style)
        return;
    // The name is stored only after Qt created the style, so an unknown name is never written.
    LumoProps::instance()->setString(LumoPropKeys::Style, action->text());
    QApplication::setStyle(style);
}

void ApplicationWindow::nameFormatSelected(QAction *action)
{
    const int id = action ? action->data().toInt() : 0;
    qDebug("nameFormatSelected: %d", id);
    // Any id other than SurnameFirst, including that of a null action, selects first name first.
    LumoProps::setNameFormat(id == MenuText::SurnameFirst ? 1 : 0);
}

void ApplicationWindow::dezimalTrennerSelected(QAction *action)
{
    const int id = action ? action->data().toInt() : 0;
    // Likewise, any id other than DecimalPoint selects the comma.
    LumoProps::setDezimalSeparator(id == MenuText::DecimalPoint ? '.' : ',');
}

void ApplicationWindow::toggleVirtualStore()
{
    // Without the action there is nowhere to show the state, so the question is not asked.
    if (!m_virtualStoreAction)
        return;
    QSettings settings;
    bool on = settings.value(QStringLiteral("EMULATE_VIRTUAL_STORE"), false).toBool();
    QString text = on ? tr("Zur Zeit ist die Windows <b>Problemlösung</b> aktive.<br>Wollen Sie "
                           "diese nun wieder <b>deaktivieren</b>?")
                      : tr("Unter Windows gibt es gelegentlich Probleme mit dem Dateizugriff."
                           "<br>Wollen Sie die Windows <b>Problemlösung aktivieren</b>?");
    text += tr("<br><br>Sie müssen das <b>Programm neu starten</b>, damit die Änderung aktiv "
               "wird.");
    // The setting flips only on Yes and takes effect at the next start.
    if (askYesNo(this, windowTitle(), text, QMessageBox::Information)) {
        on = !on;
        settings.setValue(QStringLiteral("EMULATE_VIRTUAL_STORE"), on);
    }
    // The check mark is synced with signals blocked, so setChecked() emits no toggled signal.
    const bool blocked = m_virtualStoreAction->blockSignals(true);
    m_virtualStoreAction->setChecked(on);
    m_virtualStoreAction->blockSignals(blocked);
}

bool ApplicationWindow::saveAs() { return saveDataFileAs(this, m_dataFile); }

void ApplicationWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // Once the application menu has entries, it doubles as the window's context menu.
    if (m_applicationMenu && !m_applicationMenu->actions().isEmpty())
        m_applicationMenu->exec(event->globalPos());
    else
        QMainWindow::contextMenuEvent(event);
}

// --- language, rule book, help and about -------------------------------------

void ApplicationWindow::setLanguage()
{
    HelpViewer::setSource(m_helpFile);
    const LanguageInfo *language = LanguageManager::setLanguage(QString(), QString());
    // A null result or an empty code means no language was settled, and the user is asked.
    if (!language || language->code.isEmpty())
        chooseLang();
    // Left without a choice (Escape), the program runs in German, its source
    // language, rather than half translated; nothing is stored, so the next
    // start asks again.
    if (LanguageManager::current()->code.isEmpty())
        LanguageManager::setSourceLanguage();
}

void ApplicationWindow::chooseLang()
{
    if (m_languageDialog)
        LumoPrompt::exec(m_languageDialog);
}

void ApplicationWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "languageChanged: "
                 << "ApplicationWindow";
        languageChanged();
        qDebug() << "languageChanged: "
                 << "ApplicationWindow DONE";
    }
    QMainWindow::changeEvent(event);
}

void ApplicationWindow::languageChanged()
{
    const LanguageInfo *language = LanguageManager::current();
    // The rule book is looked up as Reglement.ldb in a directory named after the language code,
    // relative to the working directory.
    const QFileInfo book(QDir(language->code), QStringLiteral("Reglement.ldb"));

    if (m_withReglement) {
        if (!m_reglement.open(book.filePath(), true)) {
            warnRuleBook(tr("<b>Das Reglement kann nicht geöffnet werden!</b><br><br>Wahrscheinlich: "
                            "<ul><li>ist Ihr Installation fehlerhaft!!</li><li>wird die ausgewählte "
                            "Sprache nicht mehr unterstützt</li></ul><br><b>Wählen Sie unbedingt "
                            "eine andere Sprache!</b>"));
        } else {
            // The first 63 bytes of the book's version text are parsed for its issue date. An
            // unparsable date gives year 0.
            const QByteArray version = m_reglement.getVersion().toUtf8().left(63);
            const QDate issued = parseDate(version.constData());
            const int bookYear = issued.isValid() ? issued.year() : 0;
            const int validYears = m_reglement.getValidYears();
            const QDate today = LumoClock::orSystem(windowClock)->today();
            // With issue year Y and 3 valid years, the warning starts in year Y + 3. Year 0 warns
            // as soon as today's year reaches the valid-years count.
            if (today.year() >= bookYear + validYears) {
                warnRuleBook(tr("<b><font color=#FF0000>Das Reglement ist wahrscheinlich nicht mehr "
                                "gültig!</font><br><br>Bitte aktualisieren Sie die Software!</b>"));
            } else if (bookYear - today.year() > 1) {
                warnRuleBook(tr("Das Datum ihres Rechner ist wesentlich älter als das Reglement!"
                                "<br><br>Ist <b>heute</b> wirklich der <b><font color=#FF0000>%1"
                                "</font></b>?")
                                 .arg(QLocale::system().toString(today, QLocale::ShortFormat)));
            }
        }
    }

    if (m_languageButton) {
        m_languageButton->setText(language->name);
        // A language without a flag clears the icon instead of keeping the previous language's
        // flag.
        if (language->flag.isNull())
            m_languageButton->setIcon(QIcon());
        else
            m_languageButton->setIcon(
                QIcon(language->flag.scaledToHeight(fontMetrics().height(), Qt::FastTransformation)));
    }

    // Collects the bar's own actions, each top menu's entries, both choice groups and the action
    // widget's actions. An action found twice just gets the same text twice.
    QList<QAction *> actions = menuBar()->actions();
    for (QMenu *menu : {m_fileMenu, m_settingsMenu, m_helpMenu, m_toolsMenu, m_applicationMenu}) {
        if (menu)
            actions += menu->actions();
    }
    for (QActionGroup *group : {m_nameFormatGroup, m_decimalGroup}) {
        if (group)
            actions += group->actions();
    }
    if (m_actionWidget)
        actions += m_actionWidget->actions();
    for (QAction *action : qAsConst(actions)) {
        // Separators carry ids too but are left without text.
        if (action->data().isValid() && !action->isSeparator())
            action->setText(menuText(action->data().toInt()));
    }

    if (m_aboutAction)
        m_aboutAction->setIcon(windowIcon());

    // Tools and Application menus that are still empty leave the bar; nothing in this method puts
    // them back.
    for (QMenu *menu : {m_toolsMenu, m_applicationMenu}) {
        if (menu && menu->actions().isEmpty()) {
            menu->setTitle(QString());
            menuBar()->removeAction(menu->menuAction());
        }
    }
}

void ApplicationWindow::warnRuleBook(const QString &text)
{
    // The flag keeps a second rule-book warning from stacking on an open one. That warning is
    // dropped, not queued.
    if (m_ruleBookWarningOpen)
        return;
    m_ruleBookWarningOpen = true;
    messageBox(text, QMessageBox::Critical);
    m_ruleBookWarningOpen = false;
}

void ApplicationWindow::showWarning(const QString &text)
{
    // A text that arrives while a warning is open is queued once; the loop below shows it after
    // the current box.
    if (m_warningOpen) {
        if (!m_pendingWarnings.contains(text))
            m_pendingWarnings << text;
        return;
    }
    m_warningOpen = true;
    QString next = text;
    for (;;) {
        QMessageBox box(QMessageBox::Warning, QString(), next, QMessageBox::Ok, this);
        LumoPrompt::ask(&box);
        // What came while the box was open, except the text just read.
        m_pendingWarnings.removeAll(next);
        if (m_pendingWarnings.isEmpty())
            break;
        // Queued texts are shown in arrival order. While "A" is open, "B" and then "A" arrive;
        // closing A leaves ["B"], and B is shown next.
        next = m_pendingWarnings.takeFirst();
    }
    m_warningOpen = false;
}

void ApplicationWindow::help()
{
    // The help page opens at the anchor named after objectName().
    HelpViewer::showAnchor(objectName());
    if (HelpViewer *viewer = HelpViewer::viewer())
        viewer->setWindowIcon(windowIcon());
}

void ApplicationWindow::showAbout(const QString &text)
{
    QString html;
    // Built as HTML: application name, version with kernel type and CPU architecture, the caller's
    // text, then the bug-report and homepage links.
    html += QStringLiteral("<b>") + QCoreApplication::applicationName() + QStringLiteral("</b><br><br>");
    html += tr("Programm Version") + QStringLiteral(": <b>") + QCoreApplication::applicationVersion() +
            QStringLiteral("</b> ");
    html += QStringLiteral("&nbsp;&nbsp;(") + QSysInfo::kernelType() + QLatin1Char(' ') +
            QSysInfo::buildCpuArchitecture() + QStringLiteral(")<br>");
    html += text;
    html += QStringLiteral("<br><br>");
    html += tr("Bug-Reports bitte an") +
            QStringLiteral(": <a href=\"mailto:%1\">%1</a><br>").arg(QLatin1String(contactMail));
    html += tr("Homepage") +
            QStringLiteral(" : <a href=\"%1\">%2</a>").arg(QLatin1String(homePage), QLatin1String(homeHost));

    // What QMessageBox::about() shows, built here so that it runs through
    // the prompt seam like every other modal box of the window.
    QMessageBox box(QMessageBox::Information, objectName(), html, QMessageBox::Ok, this);
    // A window icon, when set, replaces the information icon at 64 x 64.
    if (!windowIcon().isNull())
        box.setIconPixmap(windowIcon().pixmap(64, 64));
    LumoPrompt::exec(&box);
}

void ApplicationWindow::about() { showAbout(QString()); }

void ApplicationWindow::aboutQt() { QMessageBox::aboutQt(this, objectName()); }

void ApplicationWindow::tutorials()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(tutorialsPage), QUrl::TolerantMode));
}

// --- appearance ----------------------------------------------------------------

void ApplicationWindow::setupColors() { QApplication::setPalette(WindowStyle::lightScheme(palette())); }

void ApplicationWindow::applyTouchStyle() { WindowStyle::applyTouchStyle(font()); }

// --- signals and closing ------------------------------------------------------

void ApplicationWindow::setupSignalPipe()
{
    // A negative descriptor means the pipe could not be made, and qFatal stops the program.
    const int fd = SignalPipe::install();
    if (fd < 0)
        qFatal("Couldn't create HUP socketpair");
    m_signalNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &ApplicationWindow::signal_handler);
}

void ApplicationWindow::signal_handler(int fd)
{
    // Disabled while the pipe is drained, so the handler is not re-entered for the same bytes.
    m_signalNotifier->setEnabled(false);
    SignalPipe::drain(fd);
    // Before the window is up, the only thing to close is a start-up box; the
    // constructor would then carry on and the program would run. Remember the
    // request and finish it once the window is shown.
    const bool running = isVisible();
    QApplication::closeAllWindows();
    // If the window was not shown before and still is not, the timer keeps trying every 20 ms
    // until it is.
    if (!running && !isVisible()) {
        if (!m_signalQuitTimer) {
            m_signalQuitTimer = new QTimer(this);
            m_signalQuitTimer->setInterval(20);
            connect(m_signalQuitTimer, &QTimer::timeout, this, &ApplicationWindow::finishQuitAfterSignal);
        }
        m_signalQuitTimer->start();
    }
    m_signalNotifier->setEnabled(true);
}

void ApplicationWindow::finishQuitAfterSignal()
{
    // One modal box is closed per tick; the timer keeps going until no box is left and the window
    // is visible.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // A box without an escape button refuses close(); reject() ends its
        // modal loop all the same.
        if (!modal->close()) {
            if (QDialog *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
        return;
    }
    // Once the window is visible, the timer stops and the quit is repeated, this time reaching the
    // real window.
    if (isVisible()) {
        m_signalQuitTimer->stop();
        QApplication::closeAllWindows();
    }
}

void ApplicationWindow::closeEvent(QCloseEvent *event)
{
    // Collected first: closing one dialog may delete others.
    QList<QPointer<LumoDialog>> dialogs;
    // allWidgets() also lists hidden dialogs, so they are asked too.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->inherits("LumoDialog"))
            dialogs.append(static_cast<LumoDialog *>(widget));
    }

    bool refused = false;
    for (const QPointer<LumoDialog> &dialog : qAsConst(dialogs)) {
        if (!dialog)
            continue;
        // A dialog that refuses stays open, but the loop goes on so the other dialogs still get
        // closed.
        if (dialog->refusesClose()) {
            refused = true;
            continue;
        }
        if (!dialog->close())
            refused = true;
    }

    if (refused) {
        event->ignore();
        // A refused close is followed up by tellCloseFailed() after 500 ms, which gives dialogs
        // time to close or be deleted.
        QTimer::singleShot(500, this, &ApplicationWindow::tellCloseFailed);
    } else {
        event->accept();
        // After 100 ms the remaining windows are closed as well.
        QTimer::singleShot(100, qApp, &QApplication::closeAllWindows);
    }
}

void ApplicationWindow::tellCloseFailed()
{
    qDebug() << "tellCloseFailed()";
    bool dialogLeft = false;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->inherits("LumoDialog")) {
            dialogLeft = true;
            break;
        }
    }
    // With no dialog left, the window tries to close again. Otherwise the user is asked to close
    // the windows with edited data, and the close stays cancelled.
    if (!dialogLeft) {
        close();
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Fenko-Qt"),
                    tr("<b>Bitte schliessen Sie die Fenster</b> mit bearbeiteten Daten."), QMessageBox::NoButton, this);
    // The single OK button is added by hand and made the default.
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    LumoPrompt::exec(&box);
}
