#include "AnzeigeWindow.h"

#include "ACStartResult.h"
#include "ColourChoice.h"
#include "ConnectDialog.h"
#include "FontMenu.h"
#include "LumoAction.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "LumoVersion.h"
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

namespace {

// Characters a ranking page line is fitted to; the nation column wants more.
constexpr int FitChars = 30;
constexpr int NationFitChars = 34;

} // namespace

AnzeigeWindow::AnzeigeWindow(const AnzeigeOptions &options)
    : ApplicationWindow(QStringLiteral("Tafelwerk"), QString::fromLatin1(Quarn::tafelwerkVersion), "QuarnHelp.html",
                        true),
      station(Spaeher, 0, 0, options.net), displaySettings(false), card(), process(this), trainingStore(options.clock),
      modes(*this, options.clock), arguments(options.arguments ? *options.arguments : QCoreApplication::arguments())
{
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    setLanguage();
    setWindowIcon(getIcon(LumoIcon::Program, false));

    station.build(this, options.clock, &m_reglement);
    QuarnProtocol *protocol = station.protocol();

    viewer = new WertungViewer(central, options.clock);
    displaySettings.addViewer(viewer);
    layout->addWidget(viewer);
    clock = viewer->uhr;
    connect(protocol, &QuarnProtocol::stopClockReceived, clock, &QuarnClock::stop);
    connect(protocol, &QuarnProtocol::resetClockReceived, clock, &QuarnClock::resetClock);
    connect(clock, &QuarnClock::stopped, this, &AnzeigeWindow::UhrStopped);
    connect(protocol, &QuarnProtocol::startClockReceived, this, &AnzeigeWindow::startDelay);

    connect(protocol, &QuarnProtocol::NextStarterReceived, viewer, &WertungViewer::NextStarter);
    connect(protocol, &QuarnProtocol::AnzeigeWertungReceived, viewer, &WertungViewer::AnzeigeWertung);
    connect(protocol, &QuarnProtocol::AmpelReceived, viewer, &WertungViewer::Ampel);
    connect(protocol, &QuarnProtocol::PlatzReceived, viewer, &WertungViewer::Platz);
    connect(protocol, &QuarnProtocol::RecordReceived, viewer, &WertungViewer::displayRecord);
    connect(protocol, &QuarnProtocol::PauseReceived, this, &AnzeigeWindow::Pause);
    connect(protocol, &QuarnProtocol::SiegerehrungReceived, this, &AnzeigeWindow::SiegerehrungReceived);
    viewer->setNetStore(station.store());

    ranking = new Rangliste(central);
    ranking->hide();
    ranking->setFitChars(FitChars);
    layout->addWidget(ranking);
    connect(ranking, &Rangliste::endPage, this, &AnzeigeWindow::endUebersichtPage);

    connect(protocol, &QuarnProtocol::TrainingsZeitenReceived, &trainingStore, &TrainingsZeitenStore::setData);

    training = new UebungsuhrWidget(&trainingStore, central, 1);
    training->hide();
    layout->addWidget(training);
    setCentralWidget(central);

    buildPopup();
    menuBar()->hide();

    connect(&process, &LumoProcess::finished, this, &AnzeigeWindow::processFinished);

    move(50, 50);
    resize(640, 480);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, true);

    languageChanged();
    QTimer::singleShot(qMax(0, options.startupDelayMs), this, &AnzeigeWindow::startup);
    appConnectionChanged();
    secondTimer.setSingleShot(false);
    connect(&secondTimer, &QTimer::timeout, this, &AnzeigeWindow::trainingsTimer);
    secondTimer.start(100);
    viewer->installEventFilter(this);
}

bool AnzeigeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The check does nothing while the live view shows, and ten wake-ups a
    // second for nothing cost a hall computer more than all the rest of an
    // idle display: the timer rests while the viewer is visible and runs
    // again from the moment it is hidden (pause, ceremony).
    if (watched == viewer) {
        if (event->type() == QEvent::Show)
            secondTimer.stop();
        else if (event->type() == QEvent::Hide && !secondTimer.isActive())
            secondTimer.start(100);
    }
    return ApplicationWindow::eventFilter(watched, event);
}

AnzeigeWindow::~AnzeigeWindow()
{
    // The menu has no parent; its entries point at this window.
    delete popup;
    popup = nullptr;
    // The members go in reverse order: the pause program, the relays (all
    // off), then the LAN stack: the store and the protocol, which live on
    // the heap for the whole run, and the transport (SHUTDOWN, heartbeat
    // stopped).
}

QAction *AnzeigeWindow::addCheckable(const QString &text, bool checked, void (AnzeigeWindow::*slot)(bool))
{
    QAction *action = popup->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    connect(action, &QAction::toggled, this, slot);
    return action;
}

void AnzeigeWindow::buildPopup()
{
    popup = new QMenu();

    LumoAction *fullScreen =
        new LumoAction(popup, getIcon(LumoIcon::FullScreen, false), menuText(MenuText::FullScreen), this,
                       &ApplicationWindow::toggleFullScreen, QKeySequence(Qt::CTRL + Qt::Key_F), MenuText::AtFront);
    addAction(fullScreen);
    new LumoAction(popup, menuText(MenuText::Connect), this, &AnzeigeWindow::Verbinden, QKeySequence(),
                   MenuText::Connect);

    styleMenu = popup->addMenu(menuText(MenuText::Style));
    QMenu *fontMenu = styleMenu->addMenu(menuText(MenuText::Font));
    fillFontMenu(fontMenu);
    connect(fontMenu, &QMenu::triggered, this, &AnzeigeWindow::selectFont);
    new LumoAction(styleMenu, menuText(MenuText::Foreground), this, &AnzeigeWindow::selectForeground, QKeySequence(),
                   MenuText::Foreground);
    new LumoAction(styleMenu, menuText(MenuText::Background), this, &AnzeigeWindow::selectBackground, QKeySequence(),
                   MenuText::Background);

    auto *ampelGroup = new QActionGroup(this);
    QAction *green = new QAction(colourSquare(viewer->ampelGruenFgColor), tr("Schriftfarbe Ampel grün"), ampelGroup);
    green->setData(0);
    QAction *red = new QAction(colourSquare(viewer->ampelRotFgColor), tr("Schriftfarbe Ampel rot"), ampelGroup);
    red->setData(1);
    styleMenu->addAction(green);
    styleMenu->addAction(red);
    connect(ampelGroup, &QActionGroup::triggered, this, &AnzeigeWindow::changeAmpelFgColor);
    QAction *transparent = styleMenu->addAction(tr("Transparenz"));
    transparent->setCheckable(true);
    connect(transparent, &QAction::toggled, this, &AnzeigeWindow::transparency);

    logoMenu = popup->addMenu(tr("Logo"));
    auto *logoGroup = new QActionGroup(this);
    logoGroup->setExclusive(true);
    const QStringList logoNames{tr("ohne"), tr("Nation"), tr("Verband"), tr("Verein")};
    for (int type = 0; type < logoNames.size(); ++type) {
        QAction *action = logoMenu->addAction(logoNames.at(type));
        action->setCheckable(true);
        action->setData(type);
        action->setChecked(type == 0);
        logoGroup->addAction(action);
    }
    connect(logoGroup, &QActionGroup::triggered, this, &AnzeigeWindow::selectLogo);

    popup->addSeparator();
    countDownAction = addCheckable(tr("Uhr absteigend"), false, &AnzeigeWindow::setCountDown);
    QAction *wertung = popup->addAction(tr("Wertung"));
    wertung->setCheckable(true);
    wertung->setChecked(true);
    connect(wertung, &QAction::toggled, viewer, &WertungViewer::allowWertung);
    incEvaluationAction = addCheckable(tr("aufsteigende Wertung"), false, &AnzeigeWindow::useErwirtschaftet);
    factorsAction = addCheckable(tr("mit Faktoren"), displaySettings.useFactors(), &AnzeigeWindow::useFactors);
    deltaAction = addCheckable(tr("mit Differenz"), true, &AnzeigeWindow::showDelta);
    progressAction = addCheckable(tr("Fortschrittsanzeige"), false, &AnzeigeWindow::setShowProgress);
    graphicalAction = addCheckable(tr("grafische Rangliste"), false, &AnzeigeWindow::useGraphicalRanglist);

    popup->addSeparator();
    addCheckable(tr("Rangliste nur gewertet"), false, &AnzeigeWindow::toggleJudgedOnly);
    pauseProgramAction = addCheckable(tr("Pausen Programm"), false, &AnzeigeWindow::pauseProgramm);
    relaisAction = addCheckable(tr("Relaiskarte"), false, &AnzeigeWindow::relaisCard);
    // Cards unplugged while in use: the entry shows they are off, and
    // choosing it again looks for them anew.
    connect(&card, &RelaisCard::portLost, this, [this]() { relaisAction->setChecked(false); });

    popup->addSeparator();
    QAction *language = popup->addAction(menuText(MenuText::Language), this, &ApplicationWindow::chooseLang);
    addAction(language);
    QAction *helpEntry =
        popup->addAction(getIcon(LumoIcon::Help, false), menuText(MenuText::Help), this, &ApplicationWindow::help);
    helpEntry->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(helpEntry);
    QAction *aboutEntry =
        popup->addAction(getIcon(LumoIcon::Program, false), tr("über Anzeige"), this, &AnzeigeWindow::about);
    aboutEntry->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F1));
    addAction(aboutEntry);

    popup->addSeparator();
    QAction *quit = popup->addAction(getIcon(LumoIcon::Close, false), menuText(MenuText::Quit), qApp,
                                     &QApplication::closeAllWindows);
    quit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    addAction(quit);
}

void AnzeigeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    popup->popup(QCursor::pos());
    event->accept();
}

// --- start-up ----------------------------------------------------------------

void AnzeigeWindow::startup()
{
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_TranslucentBackground, false);

    if (const std::optional<QString> family = DisplaySettings::fontFamily())
        QApplication::setFont(QFont(*family));
    applyForeground(DisplaySettings::foreground());
    applyBackground(DisplaySettings::background());
    const bool firstStart =
        displaySettings.restore({incEvaluationAction, progressAction, deltaAction, graphicalAction, countDownAction});

    if (arguments.contains(QStringLiteral("--fullscreen")))
        toggleFullScreen();

    applyFontArgument(arguments);
    calibration.readArguments(arguments);
    const QString argument = singleArgument(arguments, QStringLiteral("--id="));
    if (!argument.isNull()) {
        bool ok = false;
        const int area = singleArgumentValue(arguments, QStringLiteral("--id=")).toInt(&ok);
        if (!ok || area < 1 || area > MaxArea) {
            qWarning().noquote() << "ignoring" << argument << "- the riding area is 1 to" << MaxArea;
        } else if (station.io().setOwnAddress(Anzeige, area, 0)) {
            training->setFlaeche(area);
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
    ConnectDialog *dialog = new ConnectDialog(this, Anzeige, &station.io());
    if (LumoPrompt::exec(dialog) == QDialog::Accepted) {
        qDebug("connection changed!!!!!!!!");
        training->setFlaeche(station.io().ownAddress().Flaeche);
    }
    delete dialog;
}

void AnzeigeWindow::appConnectionChanged()
{
    QuarnAddress chief = station.io().ownAddress();
    chief.kind = Chief;
    viewer->setConnected(station.io().hasApp(chief));
}

void AnzeigeWindow::selectFont(QAction *action)
{
    if (!action)
        return;
    const QFont font(action->text());
    QApplication::setFont(font);
    DisplaySettings::storeFont(font);
}

void AnzeigeWindow::applyForeground(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette p = palette();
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
    p.setColor(backgroundRole(), color);
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void AnzeigeWindow::selectForeground() { applyForeground(DisplaySettings::chooseForeground(this)); }

void AnzeigeWindow::selectBackground() { applyBackground(DisplaySettings::chooseBackground(this)); }

void AnzeigeWindow::changeAmpelFgColor(QAction *action) { displaySettings.changeLightColour(this, action); }

void AnzeigeWindow::selectLogo(QAction *action)
{
    if (displaySettings.selectLogo(action, station.store()))
        ranking->setFitChars(displaySettings.logoType() == 1 ? NationFitChars : FitChars);
}

void AnzeigeWindow::transparency(bool on)
{
    setAttribute(Qt::WA_NoSystemBackground, on);
    setAttribute(Qt::WA_TranslucentBackground, on);
    setWindowFlags(on ? Qt::WindowFlags(Qt::FramelessWindowHint) : (windowFlags() & ~Qt::FramelessWindowHint));
    show();
}

void AnzeigeWindow::setCountDown(bool on) { displaySettings.setCountDown(on); }

void AnzeigeWindow::setShowProgress(bool on) { displaySettings.setShowProgress(on); }

void AnzeigeWindow::useErwirtschaftet(bool on) { displaySettings.setIncEvaluation(on); }

void AnzeigeWindow::showDelta(bool on) { displaySettings.setShowDelta(on); }

void AnzeigeWindow::useGraphicalRanglist(bool on) { displaySettings.setGraphicalRanking(on); }

void AnzeigeWindow::toggleJudgedOnly(bool on) { displaySettings.setJudgedOnly(on); }

void AnzeigeWindow::useFactors(bool on) { displaySettings.setUseFactors(on); }

// --- display states ---------------------------------------------------------------

void AnzeigeWindow::Pause(bool on) { modes.pause(on); }

void AnzeigeWindow::startPauseProgram() { modes.startPauseProgram(); }

void AnzeigeWindow::processFinished() { modes.programFinished(); }

void AnzeigeWindow::pauseProgramm(bool on)
{
    if (!on)
        return;
    modes.rememberFullScreen();
    const bool accepted = process.configure();
    const bool blocked = pauseProgramAction->blockSignals(true);
    pauseProgramAction->setChecked(accepted);
    pauseProgramAction->blockSignals(blocked);
}

void AnzeigeWindow::endUebersichtPage() { modes.pageEnded(); }

void AnzeigeWindow::SiegerehrungReceived(int code, int limit) { modes.ceremony(code, limit); }

void AnzeigeWindow::trainingsTimer() { modes.tick(); }

void AnzeigeWindow::showView(DisplayModes::View view)
{
    QWidget *const shown = view == DisplayModes::Live    ? static_cast<QWidget *>(viewer)
                           : view == DisplayModes::Pages ? static_cast<QWidget *>(ranking)
                                                         : static_cast<QWidget *>(training);
    for (QWidget *w :
         {static_cast<QWidget *>(viewer), static_cast<QWidget *>(ranking), static_cast<QWidget *>(training)}) {
        if (w != shown)
            w->hide();
    }
    shown->show();
    // At once the size the layout gives it on its next pass.
    shown->resize(size());
}

void AnzeigeWindow::updateTraining(time_t now, bool firstHalf) { training->updateTime(now, firstHalf); }

bool AnzeigeWindow::trainingTime() const { return trainingStore.isTrainingTime(station.io().ownAddress().Flaeche); }

void AnzeigeWindow::nextPage()
{
    const int area = station.io().ownAddress().Flaeche;
    NetStore *store = station.store();
    QString title;
    ACStartResultlist list;
    const bool finished = displaySettings.useFactors()
                              ? store->getFactorList(title, list, displaySettings.judgedOnly())
                              : store->nextDiszi(title, list, unsigned(area), displaySettings.judgedOnly());
    if (list.rows.isEmpty()) {
        store->getStarters(list, area);
        title = tr("Fläche %1").arg(area);
        if (list.rows.isEmpty()) {
            ranking->showPage(tr("Mitteilung"), tr("Zur Zeit stehen noch keine Daten zur Verfügung"));
            return;
        }
    }
    QString html;
    list.toHtml(html, finished ? ACStartResultlist::ResultList : ACStartResultlist::CombinedList,
                displaySettings.pageMask());
    ranking->showPage(title, html);
}

void AnzeigeWindow::restartPage() { ranking->moveToTop(); }

void AnzeigeWindow::ceremonyPage(int code, int limit)
{
    QString title;
    ACStartResultlist all;
    station.store()->getDisziList(title, all, code, 0, true);
    ACStartResultlist list = all.judgedOnly();
    list.sortAndRank();
    if (limit > 0 && list.rows.size() > limit) {
        // Nobody tied with the last place shown is left out.
        const int cutPlace = list.rows.at(limit - 1).place;
        int keep = limit;
        while (keep < list.rows.size() && list.rows.at(keep).place == cutPlace)
            ++keep;
        list.rows.resize(keep);
    }
    QString html;
    list.toHtml(html, ACStartResultlist::ResultList, displaySettings.pageMask());
    ranking->showPage(title, html);
}

bool AnzeigeWindow::startProgram() { return pauseProgramAction->isChecked() && process.start(); }

void AnzeigeWindow::stopProgram() { process.stop(); }

bool AnzeigeWindow::programRunning() const { return process.isRunning(); }

void AnzeigeWindow::hideWindow() { hide(); }

void AnzeigeWindow::showWindow(bool fullScreen)
{
    show();
    if (fullScreen && !isFullScreen())
        toggleFullScreen();
}

bool AnzeigeWindow::fullScreen() const { return isFullScreen(); }

// --- clock starts ------------------------------------------------------------------

void AnzeigeWindow::startDelay(int sec, const QuarnAddress &from)
{
    if (const std::optional<int> at = calibration.clockStart(sec, from.kind, clock->lastSeconds()))
        clock->start(*at);
}

void AnzeigeWindow::UhrStopped()
{
    qDebug("AnzeigeWindow::UhrStopped()");
    calibration.clockStopped();
}

void AnzeigeWindow::relaisCard(bool on)
{
    auto disconnectAll = [this]() {
        for (const QMetaObject::Connection &c : qAsConst(relayConnections))
            disconnect(c);
        relayConnections.clear();
    };
    if (!on) {
        relayCardsFound = false;
        card.resetPort();
        disconnectAll();
        return;
    }
    relayCardsFound = card.detect();
    disconnectAll();
    if (relayCardsFound) {
        relayConnections << connect(clock, &QuarnClock::started, &card, &RelaisCard::start)
                         << connect(clock, &QuarnClock::minute, &card, &RelaisCard::minute)
                         << connect(clock, &QuarnClock::Achtung, &card, &RelaisCard::Achtung)
                         << connect(station.protocol(), &QuarnProtocol::resetClockReceived, &card,
                                    &RelaisCard::resetPort);
    }
    // Unchecking after a failed detection runs the off branch above.
    relaisAction->setChecked(relayCardsFound);
}
