/*
 * Tafelwerk's audience display window: it wires the protocol of the LAN stack to the live-score
 * viewer, its competition clock, the ranking page and the training-times widget, which share one
 * layout with one of them visible at a time. The popup menu, built once with empty texts, gets its
 * texts from MenuLanguage on each language change. startup() runs after a timer delay and applies
 * the stored look, the command line and then either the area from "--id=" or the connect dialog.
 * Pause, ceremony and training changes go to m_modes, which calls back through the
 * DisplayModes::Screen overrides. Clock starts pass through m_calibration, and clock events reach
 * the relay cards only while cards were found.
 */
#include "AnzeigeWindow.h"

#include "ACStartResult.h"
#include "ColourChoice.h"
#include "ConnectDialog.h"
#include "FontMenu.h"
#include "LumoAction.h"
#include "LumoDebug.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "LumoVersion.h"
#include "MenuLanguage.h"
#include "NetStore.h"
#include "ProgramArguments.h"
#include "QuarnClock.h"
#include "QuarnProtocol.h"
#include "Rangliste.h"
#include "UebungsuhrWidget.h"
#include "WertungViewer.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <functional>

namespace {

// Characters a ranking page line is fitted to; the nation column wants more.
constexpr int FitChars = 30;
// selectLogo() switches the ranking page to this width while logo type 1 (the "Nation" entry) is
// chosen, and back to FitChars for every other type.
constexpr int NationFitChars = 34;

} // namespace

// m_modes is given *this as its Screen. When options.arguments is unset, m_arguments holds the
// application's own command line.
AnzeigeWindow::AnzeigeWindow(const AnzeigeOptions &options)
    : ApplicationWindow(QStringLiteral("Tafelwerk"), QString::fromLatin1(Quarn::tafelwerkVersion), "QuarnHelp.html",
                        true),
      m_station(Spaeher, 0, 0, options.net), m_displaySettings(false), m_card(), m_process(this),
      m_trainingStore(options.clock), m_modes(*this, options.clock),
      m_arguments(options.arguments ? *options.arguments : QCoreApplication::arguments())
{
    // All three views sit side by side in one margin-less horizontal layout. showView() hides all
    // but one and sizes that one to the window.
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    setLanguage();
    setWindowIcon(getIcon(LumoIcon::Program, false));

    // build() must come before protocol(), because every connect below takes the protocol pointer.
    m_station.build(this, options.clock, &m_reglement);
    QuarnProtocol *protocol = m_station.protocol();

    m_viewer = new WertungViewer(central, options.clock);
    m_displaySettings.addViewer(m_viewer);
    layout->addWidget(m_viewer);
    // The clock belongs to the viewer. relaisCard() also connects to it, so it must be set before
    // any card is enabled.
    m_clock = m_viewer->uhr;
    connect(protocol, &QuarnProtocol::stopClockReceived, m_clock, &QuarnClock::stop);
    connect(protocol, &QuarnProtocol::resetClockReceived, m_clock, &QuarnClock::resetClock);
    connect(m_clock, &QuarnClock::stopped, this, &AnzeigeWindow::UhrStopped);
    // Start commands do not reach the clock directly. startDelay() first lets m_calibration shift
    // or drop them.
    connect(protocol, &QuarnProtocol::startClockReceived, this, &AnzeigeWindow::startDelay);

    connect(protocol, &QuarnProtocol::NextStarterReceived, m_viewer, &WertungViewer::NextStarter);
    connect(protocol, &QuarnProtocol::AnzeigeWertungReceived, m_viewer, &WertungViewer::AnzeigeWertung);
    connect(protocol, &QuarnProtocol::AmpelReceived, m_viewer, &WertungViewer::Ampel);
    connect(protocol, &QuarnProtocol::PlatzReceived, m_viewer, &WertungViewer::Platz);
    connect(protocol, &QuarnProtocol::RecordReceived, m_viewer, &WertungViewer::displayRecord);
    connect(protocol, &QuarnProtocol::PauseReceived, this, &AnzeigeWindow::Pause);
    connect(protocol, &QuarnProtocol::SiegerehrungReceived, this, &AnzeigeWindow::SiegerehrungReceived);
    m_viewer->setNetStore(m_station.store());

    // Hidden at first, so the live viewer is the view that shows when the window opens.
    m_ranking = new Rangliste(central);
    m_ranking->hide();
    m_ranking->setFitChars(FitChars);
    layout->addWidget(m_ranking);
    connect(m_ranking, &Rangliste::endPage, this, &AnzeigeWindow::endUebersichtPage);

    // Training times from the LAN fill m_trainingStore, which both the training widget and
    // trainingTime() read.
    connect(protocol, &QuarnProtocol::TrainingsZeitenReceived, &m_trainingStore, &TrainingsZeitenStore::setData);

    m_training = new UebungsuhrWidget(&m_trainingStore, central, 1);
    m_training->hide();
    layout->addWidget(m_training);
    setCentralWidget(central);

    // Must follow the viewer's creation, because the two traffic-light entries take their icon
    // colours from m_viewer.
    buildPopup();
    menuBar()->hide();

    connect(&m_process, &LumoProcess::finished, this, &AnzeigeWindow::processFinished);

    move(50, 50);
    resize(640, 480);
    // The window starts translucent. startup() turns both attributes off again.
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, true);

    // Fills in the texts of all popup entries, which buildPopup() created with empty strings.
    languageChanged();
    // A negative startupDelayMs is clamped to 0, which still runs startup() from the event loop
    // and not inside the constructor.
    QTimer::singleShot(qMax(0, options.startupDelayMs), this, &AnzeigeWindow::startup);
    appConnectionChanged();
    m_secondTimer.setSingleShot(false);
    connect(&m_secondTimer, &QTimer::timeout, this, &AnzeigeWindow::trainingsTimer);
    // Repeats every 100 ms. Once the viewer's first Show event arrives, eventFilter() stops it
    // again.
    m_secondTimer.start(100);
    m_viewer->installEventFilter(this);
}

bool AnzeigeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The check does nothing while the live view shows, and ten wake-ups a
    // second for nothing cost a hall computer more than all the rest of an
    // idle display: the timer rests while the viewer is visible and runs
    // again from the moment it is hidden (pause, ceremony).
    if (watched == m_viewer) {
        // The filter only watches; the event still goes on to the base class, so nothing is
        // consumed here.
        if (event->type() == QEvent::Show)
            m_secondTimer.stop();
        else if (event->type() == QEvent::Hide && !m_secondTimer.isActive())
            m_secondTimer.start(100);
    }
    return ApplicationWindow::eventFilter(watched, event);
}

AnzeigeWindow::~AnzeigeWindow()
{
    // The menu has no parent; its entries point at this window.
    delete m_popup;
    // Nulling the pointer keeps any later use within the destruction from reaching freed memory.
    m_popup = nullptr;
    // The members go in reverse order: the pause program, the relays (all
    // off), then the LAN stack: the store and the protocol, which live on
    // the heap for the whole run, and the transport (SHUTDOWN, heartbeat
    // stopped).
}

QAction *AnzeigeWindow::addCheckable(const char *source, bool checked, void (AnzeigeWindow::*slot)(bool))
{
    // The entry starts with no text and is registered under the class name as translation context,
    // so languageChanged() can write its text later.
    QAction *action = MenuLanguage::bySource(m_popup->addAction(QString()), staticMetaObject.className(), source);
    action->setCheckable(true);
    // The check state is set before toggled is connected, so the initial state does not call the
    // slot.
    action->setChecked(checked);
    connect(action, &QAction::toggled, this, slot);
    return action;
}

void AnzeigeWindow::buildPopup()
{
    // With no parent, Qt will not free the menu. The destructor deletes it.
    m_popup = new QMenu();
    // The menu bar is hidden, so its rewrite on a change of language does
    // not reach the popup: each entry keeps how its text is made, for
    // languageChanged().
    const char *const context = staticMetaObject.className();
    // Binds the class-name context once, for the entries that are translated from a source string
    // and not from a MenuText id.
    const auto translated = [context](auto *entry, const char *source) {
        return MenuLanguage::bySource(entry, context, source);
    };

    LumoAction *fullScreen =
        new LumoAction(m_popup, getIcon(LumoIcon::FullScreen, false), QString(), this,
                       &ApplicationWindow::toggleFullScreen, QKeySequence(Qt::CTRL + Qt::Key_F), MenuText::AtFront);
    MenuLanguage::byId(fullScreen, MenuText::FullScreen);
    // Adding the entry to the window as well makes Ctrl+F work while the popup is closed. The
    // help, about and quit entries below do the same for their shortcuts.
    addAction(fullScreen);
    MenuLanguage::byId(
        new LumoAction(m_popup, QString(), this, &AnzeigeWindow::Verbinden, QKeySequence(), MenuText::Connect),
        MenuText::Connect);

    m_styleMenu = MenuLanguage::byId(m_popup->addMenu(QString()), MenuText::Style);
    QMenu *fontMenu = MenuLanguage::byId(m_styleMenu->addMenu(QString()), MenuText::Font);
    fillFontMenu(fontMenu);
    connect(fontMenu, &QMenu::triggered, this, &AnzeigeWindow::selectFont);
    MenuLanguage::byId(new LumoAction(m_styleMenu, QString(), this, &AnzeigeWindow::selectForeground, QKeySequence(),
                                      MenuText::Foreground),
                       MenuText::Foreground);
    MenuLanguage::byId(new LumoAction(m_styleMenu, QString(), this, &AnzeigeWindow::selectBackground, QKeySequence(),
                                      MenuText::Background),
                       MenuText::Background);

    // The entries are not checkable, so the group only bundles their triggered signals. The data,
    // 0 for green and 1 for red, tells changeAmpelFgColor() which light is meant.
    auto *ampelGroup = new QActionGroup(this);
    QAction *green = translated(new QAction(colourSquare(m_viewer->ampelGruenFgColor), QString(), ampelGroup),
                                QT_TR_NOOP("Schriftfarbe Ampel grün"));
    green->setData(0);
    QAction *red = translated(new QAction(colourSquare(m_viewer->ampelRotFgColor), QString(), ampelGroup),
                              QT_TR_NOOP("Schriftfarbe Ampel rot"));
    red->setData(1);
    m_styleMenu->addAction(green);
    m_styleMenu->addAction(red);
    connect(ampelGroup, &QActionGroup::triggered, this, &AnzeigeWindow::changeAmpelFgColor);
    // Starts unchecked, matching the translucency that startup() switches off.
    QAction *transparent = translated(m_styleMenu->addAction(QString()), QT_TR_NOOP("Transparenz"));
    transparent->setCheckable(true);
    connect(transparent, &QAction::toggled, this, &AnzeigeWindow::transparency);

    m_logoMenu = translated(m_popup->addMenu(QString()), QT_TR_NOOP("Logo"));
    auto *logoGroup = new QActionGroup(this);
    // Exclusive, so exactly one logo type stays checked. The data of each entry is its index in
    // logoNames.
    logoGroup->setExclusive(true);
    const char *const logoNames[] = {QT_TR_NOOP("ohne"), QT_TR_NOOP("Nation"), QT_TR_NOOP("Verband"),
                                     QT_TR_NOOP("Verein")};
    for (int type = 0; type < 4; ++type) {
        QAction *action = translated(m_logoMenu->addAction(QString()), logoNames[type]);
        action->setCheckable(true);
        action->setData(type);
        // Type 0 ("ohne") is the initial choice, matching the default of logo().
        action->setChecked(type == 0);
        logoGroup->addAction(action);
    }
    connect(logoGroup, &QActionGroup::triggered, this, &AnzeigeWindow::selectLogo);

    m_popup->addSeparator();
    // These entries are kept in members so that startup() can hand them to
    // m_displaySettings.restore().
    m_countDownAction = addCheckable(QT_TR_NOOP("Uhr absteigend"), false, &AnzeigeWindow::setCountDown);
    QAction *wertung = translated(m_popup->addAction(QString()), QT_TR_NOOP("Wertung"));
    wertung->setCheckable(true);
    wertung->setChecked(true);
    // This entry goes straight to the viewer and is not part of the settings that restore()
    // receives.
    connect(wertung, &QAction::toggled, m_viewer, &WertungViewer::allowWertung);
    m_incEvaluationAction = addCheckable(QT_TR_NOOP("aufsteigende Wertung"), false, &AnzeigeWindow::useErwirtschaftet);
    // Its initial check comes from the settings, unlike its neighbours, whose initial states are
    // fixed here.
    m_factorsAction =
        addCheckable(QT_TR_NOOP("mit Faktoren"), m_displaySettings.useFactors(), &AnzeigeWindow::useFactors);
    m_deltaAction = addCheckable(QT_TR_NOOP("mit Differenz"), true, &AnzeigeWindow::showDelta);
    m_progressAction = addCheckable(QT_TR_NOOP("Fortschrittsanzeige"), false, &AnzeigeWindow::setShowProgress);
    m_graphicalAction = addCheckable(QT_TR_NOOP("grafische Rangliste"), false, &AnzeigeWindow::useGraphicalRanglist);

    m_popup->addSeparator();
    addCheckable(QT_TR_NOOP("Rangliste nur gewertet"), false, &AnzeigeWindow::toggleJudgedOnly);
    m_pauseProgramAction = addCheckable(QT_TR_NOOP("Pausen Programm"), false, &AnzeigeWindow::pauseProgramm);
    m_relaisAction = addCheckable(QT_TR_NOOP("Relaiskarte"), false, &AnzeigeWindow::relaisCard);
    // Cards unplugged while in use: the entry shows they are off, and
    // choosing it again looks for them anew.
    connect(&m_card, &RelaisCard::portLost, this, [this]() { m_relaisAction->setChecked(false); });

    m_popup->addSeparator();
    QAction *language =
        MenuLanguage::byId(m_popup->addAction(QString(), this, &ApplicationWindow::chooseLang), MenuText::Language);
    addAction(language);
    QAction *helpEntry = MenuLanguage::byId(
        m_popup->addAction(getIcon(LumoIcon::Help, false), QString(), this, &ApplicationWindow::help), MenuText::Help);
    helpEntry->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(helpEntry);
    QAction *aboutEntry =
        translated(m_popup->addAction(getIcon(LumoIcon::Program, false), QString(), this, &AnzeigeWindow::about),
                   QT_TR_NOOP("über Anzeige"));
    aboutEntry->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F1));
    addAction(aboutEntry);

    m_popup->addSeparator();
    // Quitting closes every window of the application, not only this one.
    QAction *quit = MenuLanguage::byId(
        m_popup->addAction(getIcon(LumoIcon::Close, false), QString(), qApp, &QApplication::closeAllWindows),
        MenuText::Quit);
    quit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    addAction(quit);
}

void AnzeigeWindow::languageChanged()
{
    // The popup is retranslated before the base class handles the rest of the window.
    MenuLanguage::retranslate(m_popup);
    ApplicationWindow::languageChanged();
}

void AnzeigeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu opens at the global cursor position. Accepting the event keeps it from travelling
    // on to the parent widget.
    m_popup->popup(QCursor::pos());
    event->accept();
}

// --- start-up ----------------------------------------------------------------

void AnzeigeWindow::startup()
{
    // Turns off the translucency the constructor set, so the stored background below can show.
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_TranslucentBackground, false);

    if (const std::optional<QString> family = DisplaySettings::fontFamily())
        QApplication::setFont(QFont(*family));
    applyForeground(DisplaySettings::foreground());
    applyBackground(DisplaySettings::background());
    // restore() gets the five entries so it can set their checks from the stored settings. Its
    // result tells whether this is the first start, which decides whether the news are shown.
    const bool firstStart = m_displaySettings.restore(
        {m_incEvaluationAction, m_progressAction, m_deltaAction, m_graphicalAction, m_countDownAction});

    // Only this exact argument matches; "--fullscreen" with a value attached does not.
    if (m_arguments.contains(QStringLiteral("--fullscreen")))
        toggleFullScreen();

    applyFontArgument(m_arguments);
    m_calibration.readArguments(m_arguments);
    // The whole argument text is kept for the warning, and the part after "=" is parsed below. A
    // null result means the argument is absent.
    const QString argument = singleArgument(m_arguments, QStringLiteral("--id="));
    if (!argument.isNull()) {
        bool ok = false;
        const int area = singleArgumentValue(m_arguments, QStringLiteral("--id=")).toInt(&ok);
        // For example, "--id=0", "--id=16" and "--id=x" all warn and fall through to the connect
        // dialog. "--id=3" claims area 3 if setOwnAddress() accepts it.
        if (!ok || area < 1 || area > MaxArea) {
            LumoDebug::warnUser(
                QStringLiteral("ignoring %1 - the riding area is 1 to %2").arg(argument, QString::number(MaxArea)));
        } else if (m_station.io().setOwnAddress(Anzeige, area, 0)) {
            m_training->setFlaeche(area);
            // A claimed area skips both the news and the connect dialog. If setOwnAddress() fails,
            // the dialog still opens.
            return;
        }
    }

    if (firstStart)
        DisplaySettings::showNews(this);
    Verbinden();
}

// --- appearance and settings ----------------------------------------------------

void AnzeigeWindow::about()
{
    showAbout(tr("Netzwerk Version:<b> %1</b> <br><br>Dieses Programm ist das <b>Anzeige-Modul</b> für die offene "
                 "elektronische Wertung im Kunstradsport.")
                  .arg(QuarnNetIo::protocolVersion()));
}

void AnzeigeWindow::Warning(const QString &text) { showWarning(text); }

void AnzeigeWindow::Verbinden()
{
    // The dialog is shown through LumoPrompt::exec() and deleted on both outcomes.
    ConnectDialog *dialog = new ConnectDialog(this, Anzeige, &m_station.io());
    if (LumoPrompt::exec(dialog) == QDialog::Accepted) {
        qDebug("connection changed!!!!!!!!");
        // Only an accepted dialog hands the possibly new area to the training widget.
        m_training->setFlaeche(m_station.io().ownAddress().Flaeche);
    }
    delete dialog;
}

void AnzeigeWindow::appConnectionChanged()
{
    // The chief station of the same address is looked up by copying the own address and changing
    // only its kind.
    QuarnAddress chief = m_station.io().ownAddress();
    chief.kind = Chief;
    m_viewer->setConnected(m_station.io().hasApp(chief));
}

void AnzeigeWindow::selectFont(QAction *action)
{
    if (!action)
        return;
    // The font entries are taken to carry a font family as their text. The chosen font becomes the
    // application font and is stored.
    const QFont font(action->text());
    QApplication::setFont(font);
    DisplaySettings::storeFont(font);
}

void AnzeigeWindow::applyForeground(const QColor &color)
{
    // An invalid colour leaves the palette unchanged. This is the path applyForeground() takes
    // when no colour came back.
    if (!color.isValid())
        return;
    QPalette p = palette();
    // Only the Active and Inactive groups are set, so the Disabled text colour stays as it was.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, foregroundRole(), color);
        p.setColor(group, QPalette::Text, color);
    }
    setPalette(p);
}

void AnzeigeWindow::applyBackground(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette p = palette();
    // Without a colour group, the background is set for every group at once.
    p.setColor(backgroundRole(), color);
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void AnzeigeWindow::selectForeground() { applyForeground(DisplaySettings::chooseForeground(this)); }

void AnzeigeWindow::selectBackground() { applyBackground(DisplaySettings::chooseBackground(this)); }

void AnzeigeWindow::changeAmpelFgColor(QAction *action) { m_displaySettings.changeLightColour(this, action); }

void AnzeigeWindow::selectLogo(QAction *action)
{
    // The page width changes only when selectLogo() reports that the choice took effect.
    if (m_displaySettings.selectLogo(action, m_station.store()))
        m_ranking->setFitChars(m_displaySettings.logoType() == 1 ? NationFitChars : FitChars);
}

void AnzeigeWindow::transparency(bool on)
{
    setAttribute(Qt::WA_NoSystemBackground, on);
    setAttribute(Qt::WA_TranslucentBackground, on);
    // Switching transparency off clears only the frameless flag and keeps every other flag.
    setWindowFlags(on ? Qt::WindowFlags(Qt::FramelessWindowHint) : (windowFlags() & ~Qt::FramelessWindowHint));
    // setWindowFlags() hides the window, so it has to be shown again.
    show();
}

void AnzeigeWindow::setCountDown(bool on) { m_displaySettings.setCountDown(on); }

void AnzeigeWindow::setShowProgress(bool on) { m_displaySettings.setShowProgress(on); }

void AnzeigeWindow::useErwirtschaftet(bool on) { m_displaySettings.setIncEvaluation(on); }

void AnzeigeWindow::showDelta(bool on) { m_displaySettings.setShowDelta(on); }

void AnzeigeWindow::useGraphicalRanglist(bool on) { m_displaySettings.setGraphicalRanking(on); }

void AnzeigeWindow::toggleJudgedOnly(bool on) { m_displaySettings.setJudgedOnly(on); }

void AnzeigeWindow::useFactors(bool on) { m_displaySettings.setUseFactors(on); }

// --- display states ---------------------------------------------------------------

void AnzeigeWindow::Pause(bool on) { m_modes.pause(on); }

void AnzeigeWindow::startPauseProgram() { m_modes.startPauseProgram(); }

void AnzeigeWindow::processFinished() { m_modes.programFinished(); }

void AnzeigeWindow::pauseProgramm(bool on)
{
    // Unchecking only leaves the entry unchecked. startProgram() then refuses to run the program.
    if (!on)
        return;
    // The full-screen state is saved before configure() runs.
    m_modes.rememberFullScreen();
    const bool accepted = m_process.configure();
    // While signals are blocked, setting the check from configure()'s result cannot re-enter this
    // slot.
    const bool blocked = m_pauseProgramAction->blockSignals(true);
    m_pauseProgramAction->setChecked(accepted);
    m_pauseProgramAction->blockSignals(blocked);
}

void AnzeigeWindow::endUebersichtPage() { m_modes.pageEnded(); }

void AnzeigeWindow::SiegerehrungReceived(int code, int limit) { m_modes.ceremony(code, limit); }

void AnzeigeWindow::trainingsTimer() { m_modes.tick(); }

void AnzeigeWindow::showView(DisplayModes::View view)
{
    // Any view other than Live and Pages shows the training widget.
    QWidget *const shown = view == DisplayModes::Live    ? static_cast<QWidget *>(m_viewer)
                           : view == DisplayModes::Pages ? static_cast<QWidget *>(m_ranking)
                                                         : static_cast<QWidget *>(m_training);
    for (QWidget *w :
         {static_cast<QWidget *>(m_viewer), static_cast<QWidget *>(m_ranking), static_cast<QWidget *>(m_training)}) {
        if (w != shown)
            w->hide();
    }
    shown->show();
    // At once the size the layout gives it on its next pass.
    shown->resize(size());
}

void AnzeigeWindow::updateTraining(time_t now, bool firstHalf) { m_training->updateTime(now, firstHalf); }

// Training time is judged for this display's own riding area.
bool AnzeigeWindow::trainingTime() const { return m_trainingStore.isTrainingTime(m_station.io().ownAddress().Flaeche); }

void AnzeigeWindow::nextPage()
{
    const int area = m_station.io().ownAddress().Flaeche;
    NetStore *store = m_station.store();
    QString title;
    ACStartResultlist list;
    // With factors, the factor list is fetched. Otherwise the next discipline of this area is
    // fetched. The returned flag picks the ResultList layout over the CombinedList layout.
    const bool finished = m_displaySettings.useFactors()
                              ? store->getFactorList(title, list, m_displaySettings.judgedOnly())
                              : store->nextDiszi(title, list, unsigned(area), m_displaySettings.judgedOnly());
    std::function<QString()> pageTitle;
    if (!list.rows.isEmpty()) {
        const bool factors = m_displaySettings.useFactors();
        const int category = list.rows.first().category;
        // The title is passed as a function, so the ranking page builds the text itself when it
        // needs it. The category comes from the first row.
        pageTitle = [store, category, factors] { return store->listTitle(category, factors); };
    } else {
        // Without results, the page falls back to the starters of the area, titled with the area
        // number.
        store->getStarters(list, area);
        pageTitle = [area] { return tr("Fläche %1").arg(area); };
        if (list.rows.isEmpty()) {
            // Still empty: the page shows only a notice in place of a table.
            m_ranking->showPage([](QString &messageTitle, QString &html) {
                messageTitle = tr("Mitteilung");
                html = tr("Zur Zeit stehen noch keine Daten zur Verfügung");
            });
            return;
        }
    }
    m_ranking->showRows(pageTitle, list, finished ? ACStartResultlist::ResultList : ACStartResultlist::CombinedList,
                        m_displaySettings.pageMask());
}

void AnzeigeWindow::restartPage() { m_ranking->moveToTop(); }

void AnzeigeWindow::ceremonyPage(int code, int limit)
{
    QString title;
    ACStartResultlist all;
    // The ranks are computed after filtering, so only judged starters take places.
    m_station.store()->getDisziList(title, all, code, 0, true);
    ACStartResultlist list = all.judgedOnly();
    list.sortAndRank();
    // A limit of 0 or less shows all rows. For example, with limit 3 and places 1, 2, 3, 3, 5,
    // cutPlace is 3, keep grows to 4, and four rows stay.
    if (limit > 0 && list.rows.size() > limit) {
        // Nobody tied with the last place shown is left out.
        const int cutPlace = list.rows.at(limit - 1).place;
        int keep = limit;
        while (keep < list.rows.size() && list.rows.at(keep).place == cutPlace)
            ++keep;
        list.rows.resize(keep);
    }
    NetStore *store = m_station.store();
    m_ranking->showRows([store, code] { return store->disziName(code); }, list, ACStartResultlist::ResultList,
                        m_displaySettings.pageMask());
}

// Because of the short-circuit, the process is only started while the pause-program entry is
// checked.
bool AnzeigeWindow::startProgram() { return m_pauseProgramAction->isChecked() && m_process.start(); }

void AnzeigeWindow::stopProgram() { m_process.stop(); }

bool AnzeigeWindow::programRunning() const { return m_process.isRunning(); }

void AnzeigeWindow::hideWindow() { hide(); }

void AnzeigeWindow::showWindow(bool fullScreen)
{
    show();
    // The full-screen check stops toggleFullScreen() from switching an already full-screen window
    // back.
    if (fullScreen && !isFullScreen())
        toggleFullScreen();
}

bool AnzeigeWindow::fullScreen() const { return isFullScreen(); }

// --- clock starts ------------------------------------------------------------------

void AnzeigeWindow::startDelay(int sec, const QuarnAddress &from)
{
    // No value from clockStart() means the start is dropped. The clock's last seconds go along
    // into the calibration.
    if (const std::optional<int> at = m_calibration.clockStart(sec, from.kind, m_clock->lastSeconds()))
        m_clock->start(*at);
}

void AnzeigeWindow::UhrStopped()
{
    qDebug("AnzeigeWindow::UhrStopped()");
    // The calibration is told of every stop of the competition clock.
    m_calibration.clockStopped();
}

void AnzeigeWindow::relaisCard(bool on)
{
    auto disconnectAll = [this]() {
        for (const QMetaObject::Connection &c : qAsConst(m_relayConnections))
            disconnect(c);
        m_relayConnections.clear();
    };
    if (!on) {
        // Switching off clears the found flag, resets the card port and drops every relay
        // connection.
        m_relayCardsFound = false;
        m_card.resetPort();
        disconnectAll();
        return;
    }
    m_relayCardsFound = m_card.detect();
    // Old connections are dropped before new ones are made, so a repeated detection never leaves
    // the cards wired twice.
    disconnectAll();
    if (m_relayCardsFound) {
        // Start, minute and Achtung of the clock drive the cards, and a reset from the LAN resets
        // their port. These are the four entries of m_relayConnections.
        m_relayConnections << connect(m_clock, &QuarnClock::started, &m_card, &RelaisCard::start)
                           << connect(m_clock, &QuarnClock::minute, &m_card, &RelaisCard::minute)
                           << connect(m_clock, &QuarnClock::Achtung, &m_card, &RelaisCard::Achtung)
                           << connect(m_station.protocol(), &QuarnProtocol::resetClockReceived, &m_card,
                                      &RelaisCard::resetPort);
    }
    // Unchecking after a failed detection runs the off branch above.
    m_relaisAction->setChecked(m_relayCardsFound);
}
