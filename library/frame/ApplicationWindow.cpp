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

QAction *addSeparatorWithId(QMenu *menu, int id)
{
    QAction *separator = menu->addSeparator();
    separator->setData(id);
    return separator;
}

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
    box.setDefaultButton(QMessageBox::Yes);
    QAbstractButton *answer = LumoPrompt::ask(&box);
    return answer && answer == box.button(QMessageBox::Yes);
}

} // namespace

void ApplicationWindow::setClock(const LumoClock *clock) { windowClock = clock; }

bool isTouchPlatform() { return false; }

// --- TooltipEater ----------------------------------------------------------

TooltipEater::TooltipEater(QObject *parent) : QObject(parent) {}

bool TooltipEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !tooltipsEnabled) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TooltipEater::setTooltip(bool enabled)
{
    tooltipsEnabled = enabled;
    LumoProps::instance()->setInt(LumoPropKeys::Tooltip, enabled ? 1 : 0);
}

// --- construction ----------------------------------------------------------

ApplicationWindow::ApplicationWindow(const QString &appName, const QString &version, const char *helpFileName,
                                     bool withReglement)
    : QMainWindow(nullptr, Qt::WindowFlags()), withReglement(withReglement)
{
    if (isTouchPlatform()) {
        setAttribute(Qt::WA_AcceptTouchEvents);
        applyTouchStyle();
    }
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);

    setObjectName(QStringLiteral("%1 - Qt").arg(appName));
    helpFile = helpFileName ? QString::fromUtf8(helpFileName) : appName + QStringLiteral("Help.html");

    QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(organisationDomain));
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setApplicationVersion(version);
    setWindowTitle(objectName());

    setMenuBar(new QMenuBar(this));
    QMenuBar *bar = menuBar();

    fileMenu = addMenuWithId(bar, MenuText::File);
    addSeparatorWithId(fileMenu, MenuText::QuitSeparator);
    new LumoAction(fileMenu, getIcon(LumoIcon::Close, false), menuText(MenuText::Quit), qApp,
                   &QApplication::closeAllWindows, QKeySequence(QKeySequence::Quit), MenuText::Quit);

    settingsMenu = addMenuWithId(bar, MenuText::Settings);
    if (!isTouchPlatform()) {
        new LumoAction(settingsMenu, menuText(MenuText::Font), this, &ApplicationWindow::chooseFont, QKeySequence(),
                       MenuText::Font);
        QMenu *styleMenu = addMenuWithId(settingsMenu, MenuText::Style);
        const QStringList styles = QStyleFactory::keys();
        for (const QString &style : styles)
            styleMenu->addAction(style);
        connect(styleMenu, &QMenu::triggered, this, &ApplicationWindow::styleSelected);
    }

    createLanguageButton();
    new LumoAction(settingsMenu, menuText(MenuText::Language), this, &ApplicationWindow::chooseLang, QKeySequence(),
                   MenuText::Language);

    nameFormatMenu = addMenuWithId(settingsMenu, MenuText::NameFormat);
    nameFormatGroup = addChoices(this, nameFormatMenu, {MenuText::FirstNameFirst, MenuText::SurnameFirst});
    connect(nameFormatGroup, &QActionGroup::triggered, this, &ApplicationWindow::nameFormatSelected);

    decimalMenu = addMenuWithId(settingsMenu, MenuText::DecimalSeparator);
    decimalGroup = addChoices(this, decimalMenu, {MenuText::DecimalComma, MenuText::DecimalPoint});
    connect(decimalGroup, &QActionGroup::triggered, this, &ApplicationWindow::dezimalTrennerSelected);

    addSeparatorWithId(settingsMenu, MenuText::SettingsSeparator);

    toolsMenu = addMenuWithId(bar, MenuText::Tools);
    applicationMenu = addMenuWithId(bar, MenuText::Application);

    helpMenu = addMenuWithId(bar, MenuText::HelpMenu);
    new LumoAction(helpMenu, getIcon(LumoIcon::Help, false), menuText(MenuText::Help), this, &ApplicationWindow::help,
                   QKeySequence(QKeySequence::HelpContents), MenuText::Help);
    aboutAction = new LumoAction(helpMenu, getIcon(LumoIcon::Program, false), menuText(MenuText::AboutQuarn), this,
                                 &ApplicationWindow::about, QKeySequence(Qt::CTRL + Qt::Key_F1), MenuText::AboutQuarn);
    new LumoAction(helpMenu, getIcon(LumoIcon::Video, false), menuText(MenuText::Tutorials), this,
                   &ApplicationWindow::tutorials, QKeySequence(), MenuText::Tutorials);
    new LumoAction(helpMenu, getIcon(LumoIcon::LetterQ, false), menuText(MenuText::AboutQt), this,
                   &ApplicationWindow::aboutQt, QKeySequence(), MenuText::AboutQt);

    tooltipEater = new TooltipEater();
    qApp->installEventFilter(tooltipEater);
    tooltipAction = helpMenu->addAction(menuText(MenuText::Tooltips));
    tooltipAction->setCheckable(true);
    tooltipAction->setData(MenuText::Tooltips);
    connect(tooltipAction, &QAction::toggled, tooltipEater, &TooltipEater::setTooltip);

    if (languageButton)
        bar->setCornerWidget(languageButton, Qt::TopRightCorner);

    setupSignalPipe();
}

ApplicationWindow::~ApplicationWindow()
{
    reglement.close();
    // The filter is the window's: left behind it would keep swallowing
    // tooltips for whatever window comes next in the same process.
    if (tooltipEater) {
        qApp->removeEventFilter(tooltipEater);
        delete tooltipEater;
    }
}

void ApplicationWindow::createLanguageButton()
{
    languageButton = new QPushButton();
    languageDialog = new LanguageDialog(withReglement, this);
    // Through chooseLang(), so the dialog runs where modal prompts are run.
    connect(languageButton, &QPushButton::clicked, this, &ApplicationWindow::chooseLang);
}

// --- menu texts ------------------------------------------------------------

QString ApplicationWindow::menuText(int id) { return MenuText::of(id); }

// --- settings --------------------------------------------------------------

void ApplicationWindow::init()
{
    languageChanged();

    if (isTouchPlatform()) {
        tooltipAction->setChecked(false);
        tooltipAction->setVisible(false);
    } else if (LumoProps::instance()->getInt(LumoPropKeys::Tooltip, 1) != 0) {
        tooltipAction->setChecked(true);
    }

    const bool surnameFirst = LumoProps::getNameFormat();
    qDebug("NameFormat=%d", surnameFirst ? 1 : 0);
    const int nameId = surnameFirst ? MenuText::SurnameFirst : MenuText::FirstNameFirst;
    const int decimalId = LumoProps::getDezimalSeparator() == '.' ? MenuText::DecimalPoint : MenuText::DecimalComma;
    const QList<QAction *> checkable = nameFormatGroup->actions() + decimalGroup->actions();
    for (QAction *action : checkable) {
        const int id = action->data().toInt();
        if (id == nameId || id == decimalId)
            action->setChecked(true);
    }

    QAction stored(LumoProps::instance()->getString(LumoPropKeys::Style, ""), nullptr);
    styleSelected(&stored);

    const QFont globalFont = QSettings().value(QStringLiteral("GlobalFont")).value<QFont>();
    if (globalFont != QFont())
        QApplication::setFont(globalFont);

    const QScreen *scr = screen();
    const QRect available = scr ? scr->availableGeometry() : QRect(0, 0, 1024, 768);
    adjustSize();
    updateGeometry();
    const QSize hint = sizeHint();
    qDebug("height: hint=%d / %d   maxScreen=%d / %d", hint.width(), hint.height(), available.width(),
           available.height() - 100);
    resize(qMin(hint.width(), available.width()), qMin(hint.height(), available.height() - 100));
}

bool ApplicationWindow::isFullScreen() const { return windowState() & Qt::WindowFullScreen; }

void ApplicationWindow::toggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void ApplicationWindow::chooseFont()
{
    QFontDialog dialog(font(), this);
    if (LumoPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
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
    LumoProps::instance()->setString(LumoPropKeys::Style, action->text());
    QApplication::setStyle(style);
}

void ApplicationWindow::nameFormatSelected(QAction *action)
{
    const int id = action ? action->data().toInt() : 0;
    qDebug("nameFormatSelected: %d", id);
    LumoProps::setNameFormat(id == MenuText::SurnameFirst ? 1 : 0);
}

void ApplicationWindow::dezimalTrennerSelected(QAction *action)
{
    const int id = action ? action->data().toInt() : 0;
    LumoProps::setDezimalSeparator(id == MenuText::DecimalPoint ? '.' : ',');
}

void ApplicationWindow::toggleVirtualStore()
{
    if (!virtualStoreAction)
        return;
    QSettings settings;
    bool on = settings.value(QStringLiteral("EMULATE_VIRTUAL_STORE"), false).toBool();
    QString text = on ? tr("Zur Zeit ist die Windows <b>Problemlösung</b> aktive.<br>Wollen Sie "
                           "diese nun wieder <b>deaktivieren</b>?")
                      : tr("Unter Windows gibt es gelegentlich Probleme mit dem Dateizugriff."
                           "<br>Wollen Sie die Windows <b>Problemlösung aktivieren</b>?");
    text += tr("<br><br>Sie müssen das <b>Programm neu starten</b>, damit die Änderung aktiv "
               "wird.");
    if (askYesNo(this, windowTitle(), text, QMessageBox::Information)) {
        on = !on;
        settings.setValue(QStringLiteral("EMULATE_VIRTUAL_STORE"), on);
    }
    const bool blocked = virtualStoreAction->blockSignals(true);
    virtualStoreAction->setChecked(on);
    virtualStoreAction->blockSignals(blocked);
}

bool ApplicationWindow::saveAs() { return saveDataFileAs(this, dataFile); }

void ApplicationWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (applicationMenu && !applicationMenu->actions().isEmpty())
        applicationMenu->exec(event->globalPos());
    else
        QMainWindow::contextMenuEvent(event);
}

// --- language, rule book, help and about -------------------------------------

void ApplicationWindow::setLanguage()
{
    HelpViewer::setSource(helpFile);
    const LanguageInfo *language = LanguageManager::setLanguage(QString(), QString());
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
    if (languageDialog)
        LumoPrompt::exec(languageDialog);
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
    const QFileInfo book(QDir(language->code), QStringLiteral("Reglement.ldb"));

    if (withReglement) {
        if (!reglement.open(book.filePath(), true)) {
            warnRuleBook(tr("<b>Das Reglement kann nicht geöffnet werden!</b><br><br>Wahrscheinlich: "
                            "<ul><li>ist Ihr Installation fehlerhaft!!</li><li>wird die ausgewählte "
                            "Sprache nicht mehr unterstützt</li></ul><br><b>Wählen Sie unbedingt "
                            "eine andere Sprache!</b>"));
        } else {
            const QByteArray version = reglement.getVersion().toUtf8().left(63);
            const QDate issued = parseDate(version.constData());
            const int bookYear = issued.isValid() ? issued.year() : 0;
            const int validYears = reglement.getValidYears();
            const QDate today = LumoClock::orSystem(windowClock)->today();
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

    if (languageButton) {
        languageButton->setText(language->name);
        if (language->flag.isNull())
            languageButton->setIcon(QIcon());
        else
            languageButton->setIcon(
                QIcon(language->flag.scaledToHeight(fontMetrics().height(), Qt::FastTransformation)));
    }

    QList<QAction *> actions = menuBar()->actions();
    for (QMenu *menu : {fileMenu, settingsMenu, helpMenu, toolsMenu, applicationMenu}) {
        if (menu)
            actions += menu->actions();
    }
    for (QActionGroup *group : {nameFormatGroup, decimalGroup}) {
        if (group)
            actions += group->actions();
    }
    if (actionWidget)
        actions += actionWidget->actions();
    for (QAction *action : qAsConst(actions)) {
        if (action->data().isValid() && !action->isSeparator())
            action->setText(menuText(action->data().toInt()));
    }

    if (aboutAction)
        aboutAction->setIcon(windowIcon());

    for (QMenu *menu : {toolsMenu, applicationMenu}) {
        if (menu && menu->actions().isEmpty()) {
            menu->setTitle(QString());
            menuBar()->removeAction(menu->menuAction());
        }
    }
}

void ApplicationWindow::warnRuleBook(const QString &text)
{
    if (ruleBookWarningOpen)
        return;
    ruleBookWarningOpen = true;
    messageBox(text, QMessageBox::Critical);
    ruleBookWarningOpen = false;
}

void ApplicationWindow::showWarning(const QString &text)
{
    if (warningOpen) {
        if (!pendingWarnings.contains(text))
            pendingWarnings << text;
        return;
    }
    warningOpen = true;
    QString next = text;
    for (;;) {
        QMessageBox box(QMessageBox::Warning, QString(), next, QMessageBox::Ok, this);
        LumoPrompt::ask(&box);
        // What came while the box was open, except the text just read.
        pendingWarnings.removeAll(next);
        if (pendingWarnings.isEmpty())
            break;
        next = pendingWarnings.takeFirst();
    }
    warningOpen = false;
}

void ApplicationWindow::help()
{
    HelpViewer::showAnchor(objectName());
    if (HelpViewer *viewer = HelpViewer::viewer())
        viewer->setWindowIcon(windowIcon());
}

void ApplicationWindow::showAbout(const QString &text)
{
    QString html;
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
    const int fd = SignalPipe::install();
    if (fd < 0)
        qFatal("Couldn't create HUP socketpair");
    signalNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(signalNotifier, &QSocketNotifier::activated, this, &ApplicationWindow::signal_handler);
}

void ApplicationWindow::signal_handler(int fd)
{
    signalNotifier->setEnabled(false);
    SignalPipe::drain(fd);
    // Before the window is up, the only thing to close is a start-up box; the
    // constructor would then carry on and the program would run. Remember the
    // request and finish it once the window is shown.
    const bool running = isVisible();
    QApplication::closeAllWindows();
    if (!running && !isVisible()) {
        if (!signalQuitTimer) {
            signalQuitTimer = new QTimer(this);
            signalQuitTimer->setInterval(20);
            connect(signalQuitTimer, &QTimer::timeout, this, &ApplicationWindow::finishQuitAfterSignal);
        }
        signalQuitTimer->start();
    }
    signalNotifier->setEnabled(true);
}

void ApplicationWindow::finishQuitAfterSignal()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // A box without an escape button refuses close(); reject() ends its
        // modal loop all the same.
        if (!modal->close()) {
            if (QDialog *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
        return;
    }
    if (isVisible()) {
        signalQuitTimer->stop();
        QApplication::closeAllWindows();
    }
}

void ApplicationWindow::closeEvent(QCloseEvent *event)
{
    // Collected first: closing one dialog may delete others.
    QList<QPointer<LumoDialog>> dialogs;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->inherits("LumoDialog"))
            dialogs.append(static_cast<LumoDialog *>(widget));
    }

    bool refused = false;
    for (const QPointer<LumoDialog> &dialog : qAsConst(dialogs)) {
        if (!dialog)
            continue;
        if (dialog->refusesClose()) {
            refused = true;
            continue;
        }
        if (!dialog->close())
            refused = true;
    }

    if (refused) {
        event->ignore();
        QTimer::singleShot(500, this, &ApplicationWindow::tellCloseFailed);
    } else {
        event->accept();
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
    if (!dialogLeft) {
        close();
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Fenko-Qt"),
                    tr("<b>Bitte schliessen Sie die Fenster</b> mit bearbeiteten Daten."), QMessageBox::NoButton, this);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    LumoPrompt::exec(&box);
}
