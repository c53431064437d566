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
#include <QSettings>

namespace {

const char *const KeyFont = "Font";
const char *const KeyFgColor = "FgColor";
const char *const KeyBgColor = "BgColor";
const char *const KeyIncEvaluation = "IncEvaluation";
const char *const KeyProgressBar = "ProgressBar";
const char *const KeyShowDelta = "showDelta";
const char *const KeyGraphical = "GraphicalRanglist";
const char *const KeyCountDown = "CountDown";

// Column masks of the ranking pages: without widths and with the header
// row, plus the nation column while nation logos show.
constexpr int PageMask = 0x8002;
constexpr int NationPageMask = 0x8802;
constexpr int FitChars = 30;
constexpr int NationFitChars = 34;

} // namespace

AnzeigeWindow::AnzeigeWindow(const AnzeigeOptions &options)
    : ApplicationWindow(QStringLiteral("Tafelwerk"), QString::fromLatin1(Quarn::tafelwerkVersion), "QuarnHelp.html",
                        true),
      io(Spaeher, 0, 0, options.net), card(), process(this), trainingStore(options.clock),
      arguments(options.arguments ? *options.arguments : QCoreApplication::arguments()),
      timeSource(LumoClock::orSystem(options.clock))
{
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    setLanguage();
    setWindowIcon(getIcon(LumoIcon::Program, false));

    connect(&io, &QuarnNetIo::Warning, this, &AnzeigeWindow::Warning);
    connect(&io, &QuarnNetIo::appLost, this, &AnzeigeWindow::appConnectionChanged);
    connect(&io, &QuarnNetIo::newApp, this, &AnzeigeWindow::appConnectionChanged);

    protocol = new QuarnProtocol(&io);
    if (options.clock)
        protocol->setClock(options.clock);
    store = new NetStore(protocol, options.clock);
    store->reglement = &reglement;

    viewer = new WertungViewer(central, options.clock);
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
    viewer->setNetStore(store);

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
    // The store and the protocol live on the heap for the whole run; they go
    // before the transport they listen to, so nothing is left behind at
    // exit. Then the members go in reverse order: the pause program, the
    // relays (all off), the transport (SHUTDOWN, heartbeat stopped).
    delete store;
    store = nullptr;
    delete protocol;
    protocol = nullptr;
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
    factorsAction = addCheckable(tr("mit Faktoren"), useFactorList, &AnzeigeWindow::useFactors);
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

    QSettings settings;
    const QString font = settings.value(QLatin1String(KeyFont)).toString();
    if (!font.isEmpty()) {
        // A stored font reads as its text form; its first part is the family.
        QApplication::setFont(QFont(font.section(QLatin1Char(','), 0, 0)));
    }
    applyForeground(settings.value(QLatin1String(KeyFgColor)).value<QColor>());
    applyBackground(settings.value(QLatin1String(KeyBgColor)).value<QColor>());
    incEvaluationAction->setChecked(settings.value(QLatin1String(KeyIncEvaluation), false).toBool());
    progressAction->setChecked(settings.value(QLatin1String(KeyProgressBar), true).toBool());
    deltaAction->setChecked(settings.value(QLatin1String(KeyShowDelta), true).toBool());
    graphicalAction->setChecked(settings.value(QLatin1String(KeyGraphical), true).toBool());
    const bool firstStart = !settings.contains(QLatin1String(KeyCountDown));
    if (firstStart) {
        setCountDown(false);
        countDownAction->setChecked(false);
    } else {
        countDownAction->setChecked(settings.value(QLatin1String(KeyCountDown)).toBool());
    }

    if (arguments.contains(QStringLiteral("--fullscreen")))
        toggleFullScreen();

    applyFontArgument(arguments);
    QString argument = singleArgument(arguments, QStringLiteral("--onlineDelay="));
    if (!argument.isNull()) {
        bool ok = false;
        const int delay = singleArgumentValue(arguments, QStringLiteral("--onlineDelay=")).toInt(&ok);
        if (ok && delay >= 0 && delay <= MaxDisplayDelay)
            m_displayDelay = delay;
        else
            qWarning().noquote() << "ignoring" << argument << "- the display delay is 0 to" << MaxDisplayDelay
                                 << "seconds";
    }
    argument = singleArgument(arguments, QStringLiteral("--id="));
    if (!argument.isNull()) {
        bool ok = false;
        const int area = singleArgumentValue(arguments, QStringLiteral("--id=")).toInt(&ok);
        if (!ok || area < 1 || area > MaxArea) {
            qWarning().noquote() << "ignoring" << argument << "- the riding area is 1 to" << MaxArea;
        } else if (io.setOwnAddress(Anzeige, area, 0)) {
            training->setFlaeche(area);
            return;
        }
    }

    if (firstStart) {
        QMessageBox news(QMessageBox::Information, tr("Neuigkeiten"),
                         tr("<html>Diese Version beinhaltet folgende neue Darstellugsmöglichkeiten:<ul><li>Uhr "
                            "herunterzählend</li><li>Fortschrittsanzeige rechts</li><li>Punktedifferenz</li><li>"
                            "grafische Rangliste</li></ul>Bis auf die Uhr wurde alle neuen Darstellungen aktiviert"),
                         QMessageBox::Ok, this);
        LumoPrompt::ask(&news);
    }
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
    ConnectDialog *dialog = new ConnectDialog(this, Anzeige, &io);
    if (LumoPrompt::exec(dialog) == QDialog::Accepted) {
        qDebug("connection changed!!!!!!!!");
        training->setFlaeche(io.ownAddress().Flaeche);
    }
    delete dialog;
}

void AnzeigeWindow::appConnectionChanged()
{
    QuarnAddress chief = io.ownAddress();
    chief.kind = Chief;
    viewer->setConnected(io.hasApp(chief));
}

void AnzeigeWindow::selectFont(QAction *action)
{
    if (!action)
        return;
    const QFont font(action->text());
    QApplication::setFont(font);
    QSettings().setValue(QLatin1String(KeyFont), font);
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

void AnzeigeWindow::selectForeground()
{
    const QColor colour = askColour(this, QColor(QStringLiteral("black")));
    if (!colour.isValid())
        return;
    applyForeground(colour);
    QSettings().setValue(QLatin1String(KeyFgColor), colour);
}

void AnzeigeWindow::selectBackground()
{
    const QColor colour = askColour(this, QColor(QStringLiteral("white")));
    if (!colour.isValid())
        return;
    applyBackground(colour);
    QSettings().setValue(QLatin1String(KeyBgColor), colour);
}

void AnzeigeWindow::changeAmpelFgColor(QAction *action)
{
    if (!action)
        return;
    QColor &colour = action->data().toInt() == 0 ? viewer->ampelGruenFgColor : viewer->ampelRotFgColor;
    const QColor chosen = askColour(this, colour);
    if (!chosen.isValid())
        return;
    action->setIcon(colourSquare(chosen));
    colour = chosen;
    viewer->updateAmpelColor();
}

void AnzeigeWindow::selectLogo(QAction *action)
{
    if (!action)
        return;
    ACStartResultlist starters;
    if (store)
        store->getStarters(starters, 0);
    const int type = action->data().toInt();
    viewer->setLogoType(WertungViewer::LogoType(type), starters);
    logoType = type;
    ranking->setFitChars(type == 1 ? NationFitChars : FitChars);
}

void AnzeigeWindow::transparency(bool on)
{
    setAttribute(Qt::WA_NoSystemBackground, on);
    setAttribute(Qt::WA_TranslucentBackground, on);
    setWindowFlags(on ? Qt::WindowFlags(Qt::FramelessWindowHint) : (windowFlags() & ~Qt::FramelessWindowHint));
    show();
}

void AnzeigeWindow::setCountDown(bool on)
{
    QSettings().setValue(QLatin1String(KeyCountDown), on);
    viewer->setCountDown(on);
}

void AnzeigeWindow::setShowProgress(bool on)
{
    QSettings().setValue(QLatin1String(KeyProgressBar), on);
    viewer->showProgress(on);
}

void AnzeigeWindow::useErwirtschaftet(bool on)
{
    QSettings().setValue(QLatin1String(KeyIncEvaluation), on);
    viewer->useErwirtschaftet(on);
}

void AnzeigeWindow::showDelta(bool on)
{
    QSettings().setValue(QLatin1String(KeyShowDelta), on);
    viewer->showDelta(on);
}

void AnzeigeWindow::useGraphicalRanglist(bool on)
{
    QSettings().setValue(QLatin1String(KeyGraphical), on);
    viewer->useGraphicalRanglist(on);
}

void AnzeigeWindow::toggleJudgedOnly(bool on) { judgedOnly = on; }

void AnzeigeWindow::useFactors(bool on)
{
    useFactorList = on;
    viewer->useFaktoren(on);
}

// --- display states ---------------------------------------------------------------

int AnzeigeWindow::pageMask() const { return logoType == 1 ? NationPageMask : PageMask; }

time_t AnzeigeWindow::nowSeconds(bool *firstHalf) const
{
    const qint64 ms = timeSource->nowMs();
    if (firstHalf)
        *firstHalf = ms % 1000 < 500;
    return time_t(ms / 1000);
}

void AnzeigeWindow::Pause(bool on)
{
    const QSize size = this->size();
    if (on) {
        viewer->hide();
        training->hide();
        ranking->show();
        ranking->resize(size);
        startPauseProgram();
        endUebersichtPage();
    } else {
        process.stop();
        ranking->hide();
        training->hide();
        viewer->show();
        viewer->resize(size);
    }
}

void AnzeigeWindow::startPauseProgram()
{
    wasFullScreen = isFullScreen();
    // An award ceremony is for the hall to see: no pause program covers it.
    if (ceremony)
        return;
    if (pauseProgramAction->isChecked() && process.start())
        hide();
}

void AnzeigeWindow::processFinished()
{
    show();
    if (wasFullScreen && !isFullScreen())
        toggleFullScreen();
}

void AnzeigeWindow::pauseProgramm(bool on)
{
    if (!on)
        return;
    wasFullScreen = isFullScreen();
    const bool accepted = process.configure();
    const bool blocked = pauseProgramAction->blockSignals(true);
    pauseProgramAction->setChecked(accepted);
    pauseProgramAction->blockSignals(blocked);
}

void AnzeigeWindow::showTraining(time_t now, bool colon)
{
    ranking->hide();
    training->show();
    training->updateTime(now, colon);
}

void AnzeigeWindow::endUebersichtPage()
{
    if (viewer->isVisible())
        return;
    if (ceremony) {
        ranking->moveToTop();
        return;
    }
    const int area = io.ownAddress().Flaeche;
    if (trainingStore.isTrainingTime(area)) {
        if (!training->isVisible())
            showTraining(nowSeconds(), true);
        return;
    }

    training->hide();
    ranking->show();
    QString title;
    ACStartResultlist list;
    const bool finished = useFactorList ? store->getFactorList(title, list, judgedOnly)
                                        : store->nextDiszi(title, list, unsigned(area), judgedOnly);
    if (list.rows.isEmpty()) {
        store->getStarters(list, area);
        title = tr("Fläche %1").arg(area);
        if (list.rows.isEmpty()) {
            ranking->showPage(tr("Mitteilung"), tr("Zur Zeit stehen noch keine Daten zur Verfügung"));
            return;
        }
    }
    QString html;
    list.toHtml(html, finished ? ACStartResultlist::ResultList : ACStartResultlist::CombinedList, pageMask());
    ranking->showPage(title, html);
}

void AnzeigeWindow::SiegerehrungReceived(int code, int limit)
{
    qDebug("SiegerehrungReceived: 0x%02X limit=%d", code, limit);
    if (code == 0) {
        ceremony = false;
        return;
    }
    if (!ceremony) {
        // Set first, so that the pause it opens starts no pause program.
        ceremony = true;
        Pause(true);
    }
    if (process.isRunning()) {
        // The pause program took the screen: the ceremony wins.
        process.stop();
        processFinished();
    }
    showCeremony(code, limit);
}

void AnzeigeWindow::showCeremony(int code, int limit)
{
    QString title;
    ACStartResultlist all;
    store->getDisziList(title, all, code, 0, true);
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
    list.toHtml(html, ACStartResultlist::ResultList, pageMask());
    ranking->showPage(title, html);
}

void AnzeigeWindow::trainingsTimer()
{
    if (viewer->isVisible())
        return;
    bool firstHalf = true;
    const time_t t = nowSeconds(&firstHalf);
    if (t == lastSecond && firstHalf == lastFirstHalf)
        return;
    lastSecond = t;
    lastFirstHalf = firstHalf;

    if (trainingStore.isTrainingTime(io.ownAddress().Flaeche)) {
        if (!training->isVisible()) {
            ranking->hide();
            training->show();
            process.stop();
        }
        training->updateTime(t, firstHalf);
    } else if (training->isVisible()) {
        Pause(true);
        qDebug("Pause activated");
    }
}

void AnzeigeWindow::startDelay(int sec, const QuarnAddress &from)
{
    const int d = m_displayDelay;
    if (from.kind == Timekeeper) {
        if (d == 0)
            return;
        calibrating = sec == 0;
        clock->start(sec);
        return;
    }
    if (d == 0) {
        clock->start(sec);
        return;
    }
    if (sec != 0 || !calibrating) {
        calibrating = false;
        clock->start(sec + d);
        return;
    }
    // The timekeeper started the clock at 0 s: this start of the same run
    // shows how late the other station's messages are.
    const int sample = clock->lastSeconds() + 1;
    qDebug("elapsed: %d", sample);
    m_average.append(sample);
    while (m_average.size() > DelaySamples)
        m_average.removeFirst();
    int sum = d;
    for (int i = 0; i < m_average.size(); ++i) {
        qDebug("m_average[%d] = %d", i, m_average.at(i));
        sum += m_average.at(i);
    }
    const int n = m_average.size();
    m_displayDelay = (sum + (n + 1) / 2) / (n + 1);
    qDebug("m_displayDelay: %d --> %d", d, m_displayDelay);
}

void AnzeigeWindow::UhrStopped()
{
    qDebug("AnzeigeWindow::UhrStopped()");
    calibrating = false;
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
                         << connect(protocol, &QuarnProtocol::resetClockReceived, &card, &RelaisCard::resetPort);
    }
    // Unchecking after a failed detection runs the off branch above.
    relaisAction->setChecked(relayCardsFound);
}
