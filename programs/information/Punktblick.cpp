/*
 * Main window of the information station. Four panes sit in two vertical splitters, and each pane
 * shows one riding area's scores, a result list or a training clock. The LAN protocol delivers
 * area events to this window directly. Competitions and finished marks go to the live ticker. Pane
 * choices and splitter positions persist in QSettings, and the deferred startup restores them,
 * reads the arguments and either takes the area given by --id= or opens the connection dialog.
 */
#include "Punktblick.h"

#include "ConnectDialog.h"
#include "JsonSender.h"
#include "LiveTicker.h"
#include "LumoClock.h"
#include "LumoDebug.h"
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

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QUrl>

namespace {

// The riding time beyond which a pane shows the clock as stopped at its
// maximum (5:01): the competition clock's maximum plus one second.
constexpr int ClockMaximum = 300;

// The stored value is 10 plus the area index for an area and 20 plus the list for a result list.
// Example: pane 2 showing area 3 stores 12.
QString windowContentKey(int pane) { return QStringLiteral("windowContent_%1").arg(pane); }

} // namespace

Punktblick::Punktblick(const PunktblickOptions &options)
    : ApplicationWindow(QStringLiteral("Skorbild"), QString::fromLatin1(Quarn::skorbildVersion), "QuarnHelp.html",
                        true),
      m_clock(LumoClock::orSystem(options.clock)),
      m_arguments(options.arguments ? *options.arguments : QCoreApplication::arguments()),
      m_station(0, 0, 0, options.net), m_settings(true), m_trainings(options.clock)
{
    setLanguage();

    const QIcon icon = getIcon(LumoIcon::Program, false);
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);

    // The order of creation is the order in which every area event reaches
    // its receivers: the store first, the JSON feed second, the window last.
    m_station.build(this, options.clock, &m_reglement);
    QuarnProtocol *protocol = m_station.protocol();
    // The ticker reads --url= here. --interval= is applied later, in startup.
    m_ticker = new LiveTicker(m_station.store(), m_arguments, options.clock);
    m_json = new JsonSender(protocol);

    QPalette background = palette();
    background.setBrush(backgroundRole(), QBrush(QColor(QStringLiteral("darkgray"))));
    setPalette(background);
    setAutoFillBackground(true);

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_leftSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_rightSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    buildPane(m_leftSplitter, 0);
    buildPane(m_leftSplitter, 1);
    buildPane(m_rightSplitter, 2);
    buildPane(m_rightSplitter, 3);
    setCentralWidget(m_mainSplitter);

    init();
    menuBar()->hide();
    buildContextMenu();
    languageChanged();

    // Direct connections run each handler inside the emit, in the order the receivers were
    // connected.
    const auto direct = Qt::DirectConnection;
    connect(protocol, &QuarnProtocol::AmpelReceived, this, &Punktblick::Ampel, direct);
    connect(protocol, &QuarnProtocol::startClockReceived, this, &Punktblick::start, direct);
    connect(protocol, &QuarnProtocol::stopClockReceived, this, &Punktblick::stop, direct);
    connect(protocol, &QuarnProtocol::resetClockReceived, this, &Punktblick::resetClock, direct);
    connect(protocol, &QuarnProtocol::NextStarterReceived, this, &Punktblick::NextStarter, direct);
    connect(protocol, &QuarnProtocol::AnzeigeWertungReceived, this, &Punktblick::AnzeigeWertung, direct);
    connect(protocol, &QuarnProtocol::PlatzReceived, this, &Punktblick::PlatzReceived, direct);
    connect(protocol, &QuarnProtocol::PauseReceived, this, &Punktblick::Pause, direct);
    connect(protocol, &QuarnProtocol::RecordReceived, this, &Punktblick::RecordReceived, direct);
    // Competitions from the LAN reach the ticker without their sender address. The ticker drops
    // them once the user has confirmed one.
    connect(protocol, &QuarnProtocol::WettkampfReceived, m_ticker,
            [this](const Competition &competition, const QuarnAddress &) { m_ticker->setWettkampf(competition); });
    connect(m_ticker, &LiveTicker::sendTextMessage, protocol,
            qOverload<const NetTextMessage &, const QuarnAddress &>(&QuarnProtocol::sendTextMessage));
    connect(m_ticker, &LiveTicker::connected, this, &Punktblick::tickerConnected);
    connect(protocol, &QuarnProtocol::TrainingsZeitenReceived, &m_trainings,
            [this](time_t senderTime, int area, const TrainingsData &data, const QuarnAddress &) {
                m_trainings.setData(senderTime, area, data);
            });
    // The ticker ignores these marks until it holds a competition ID.
    connect(m_station.store(), &NetStore::disziFinished, m_ticker, &LiveTicker::disziFinished);

    move(50, 50);
    resize(800, 600);

    // Restoring panes, reading arguments and connecting wait for the given delay after
    // construction.
    QTimer::singleShot(options.startupDelayMs, this, &Punktblick::startup);
    connect(&m_trainingsTimer, &QTimer::timeout, this, &Punktblick::trainingsTimer);
    m_trainingsTimer.start(100);
}

Punktblick::~Punktblick()
{
    // The panes first: their widgets read the stores below.
    delete takeCentralWidget();
    delete m_contextMenu;
    // The feeds before the LAN stack they listen to.
    delete m_json;
    delete m_ticker;
}

void Punktblick::buildPane(QSplitter *splitter, int n)
{
    auto *container = new QWidget(splitter);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);

    // Each pane holds a viewer, a ranking list and a training clock side by side; the show
    // functions make only one of them visible.
    m_viewer[n] = new WertungViewer(container, m_clock);
    m_viewer[n]->setNetStore(m_station.store());
    m_settings.addViewer(m_viewer[n]);
    layout->addWidget(m_viewer[n]);

    m_rangliste[n] = new Rangliste(container);
    connect(m_rangliste[n], &Rangliste::endPage, this, &Punktblick::endUebersichtPage);
    layout->addWidget(m_rangliste[n]);

    m_uebungsuhr[n] = new UebungsuhrWidget(&m_trainings, container, 1);
    layout->addWidget(m_uebungsuhr[n]);

    // A new pane starts on list 0.
    m_paneList[n] = 0;
    m_pane[n] = container;

    QPalette white = container->palette();
    white.setBrush(container->backgroundRole(), QBrush(QColor(QStringLiteral("white"))));
    container->setPalette(white);
    container->setAutoFillBackground(true);
}

void Punktblick::init()
{
    for (int i = 1; i <= AreaCount; ++i) {
        m_flaeche[i - 1].init(i);
        // showFlaeche fills the pane named by m_menuPane, so area i goes into pane i-1.
        m_menuPane = i - 1;
        showFlaeche(i - 1);
    }
    // The last pane then shows area 1 until startup restores the saved choice.
    m_menuPane = 3;
    showFlaeche(0);
}

QString Punktblick::aboutText()
{
    return tr("Netzwerk Version:<b> %1</b> <br><br>Dieses Programm ist das <b>Informations-Modul</b> für die "
              "offene elektronische Wertung im Kunstradsport.")
        .arg(QuarnNetIo::protocolVersion());
}

void Punktblick::about() { showAbout(aboutText()); }

qint64 Punktblick::nowSeconds() const { return qint64(m_clock->now()); }

// --- pane contents -------------------------------------------------------------

void Punktblick::showFlaeche(int areaIndex)
{
    const int p = m_menuPane;
    // The unsigned casts reject negative values too: only panes 0..3 and area indices 0..2 pass.
    if (uint(p) > 3 || uint(areaIndex) > 2)
        return;
    qDebug("Anzeige Flache%d selected for Window %d", areaIndex + 1, p);
    // The area is stored 1-based; 0 marks a pane that shows a result list (see showErgebnis).
    m_paneArea[p] = quint8(areaIndex + 1);
    m_rangliste[p]->hide();
    m_uebungsuhr[p]->hide();
    m_uebungsuhr[p]->setFlaeche(areaIndex + 1);
    m_viewer[p]->show();

    const FlaecheState &rec = m_flaeche[areaIndex];
    WertungViewer *viewer = m_viewer[p];
    viewer->Ampel(rec.ampel);
    viewer->NextStarter(&rec.starter);

    // Showing an area only draws it: the record keeps running or stopped as
    // the LAN left it. An area that has run past the clock's maximum shows
    // the clock stopped there, as a clock that saw the whole run would.
    QuarnClock *clock = viewer->uhr;
    // Example: 320 s elapsed gives a clock stopped at 301; 45 s on a running record keeps running
    // from 45; a record whose clock is 0 is stopped and reset.
    const qint64 elapsed = rec.elapsed(nowSeconds());
    bool running = false;
    if (elapsed > ClockMaximum) {
        clock->start(ClockMaximum + 1);
    } else if (rec.clock != 0) {
        clock->start(int(elapsed));
        running = rec.running;
    }
    if (!running) {
        clock->stop();
        viewer->Ampel(rec.ampel);
        if (rec.clock == 0)
            clock->resetClock();
    }
    appConnectionChanged();
}

void Punktblick::showErgebnis(int list)
{
    const int p = m_menuPane;
    // OR-ing the unsigned values rejects the call when either one is negative or above 3, e.g.
    // list 4 gives at least 4.
    if ((uint(p) | uint(list)) > 3)
        return;
    qDebug("Anzeige Ergebnis selected for Window %d", p);
    m_paneArea[p] = 0;
    m_paneList[p] = quint8(list);
    m_viewer[p]->hide();
    m_uebungsuhr[p]->hide();
    m_rangliste[p]->show();
    m_rangliste[p]->repaint();
    m_rangliste[p]->showPage(QStringLiteral("Init"), QString());
}

void Punktblick::AuswahlAnzeige(QAction *action)
{
    if (!action)
        return;
    // The action data is the area index 0..2, saved as 10 plus that index.
    const int d = action->data().toInt();
    showFlaeche(d);
    if (validPane(m_menuPane))
        QSettings().setValue(windowContentKey(m_menuPane), d + 10);
}

void Punktblick::AuswahlErgebnis(QAction *action)
{
    if (!action)
        return;
    const int d = action->data().toInt();
    showErgebnis(d);
    if (validPane(m_menuPane))
        QSettings().setValue(windowContentKey(m_menuPane), d + 20);
}

void Punktblick::contextMenuEvent(QContextMenuEvent *event)
{
    for (int p = 0; p < PaneCount; ++p) {
        QWidget *container = m_pane[p];
        // The menu goes to the pane under the cursor. Outside every pane the previous choice of
        // pane stays.
        if (container->rect().contains(container->mapFromGlobal(event->globalPos()))) {
            m_menuPane = p;
            break;
        }
    }
    m_contextMenu->exec(event->globalPos());
}

// --- start-up ------------------------------------------------------------------

void Punktblick::startup()
{
    QSettings settings;
    const QByteArray mainState = settings.value(QStringLiteral("mainSplitter")).toByteArray();
    if (!mainState.isEmpty())
        m_mainSplitter->restoreState(mainState);
    const QByteArray leftState = settings.value(QStringLiteral("leftSplitter")).toByteArray();
    if (!leftState.isEmpty())
        m_leftSplitter->restoreState(leftState);
    const QByteArray rightState = settings.value(QStringLiteral("rightSplitter")).toByteArray();
    if (!rightState.isEmpty())
        m_rightSplitter->restoreState(rightState);

    if (const std::optional<QString> family = DisplaySettings::fontFamily()) {
        // Only the family survives a restart.
        QFont font;
        font.setFamily(*family);
        QApplication::setFont(font);
    }

    // Restore reports whether the news is due. It is shown only when startup does not end early
    // below.
    const bool newsDue = m_settings.restore(
        {m_erwirtschaftetAction, m_progressAction, m_deltaAction, m_graphicalAction, m_countDownAction});

    applyForegroundColor(DisplaySettings::foreground());
    applyBackgroundColor(DisplaySettings::background());

    for (int p = 0; p < PaneCount; ++p) {
        // By default panes 0..2 show areas 1..3 and pane 3 shows list 0. Example: 21 gives list 1,
        // and 12 gives area index 2.
        const int v = settings.value(windowContentKey(p), p < 3 ? 10 + p : 20).toInt();
        m_menuPane = p;
        if (v > 19)
            showErgebnis(v % 10);
        else
            showFlaeche(v % 10);
    }

    // From here on every drag of a splitter saves its state at once.
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, &Punktblick::mainSplit);
    connect(m_leftSplitter, &QSplitter::splitterMoved, this, &Punktblick::leftSplit);
    connect(m_rightSplitter, &QSplitter::splitterMoved, this, &Punktblick::rightSplit);

    if (m_arguments.contains(QStringLiteral("--fullscreen")))
        toggleFullScreen();

    applyFontArgument(m_arguments);
    // Read before the id, whose acceptance ends start-up.
    m_ticker->setUploadInterval(LiveTicker::intervalFromArguments(m_arguments, m_ticker->uploadInterval()));

    const QString idArgument = singleArgument(m_arguments, QStringLiteral("--id="));
    if (!idArgument.isNull()) {
        bool isNumber = false;
        const int area = singleArgumentValue(m_arguments, QStringLiteral("--id=")).toInt(&isNumber);
        // The area shares one byte with the kind on the wire: a larger value
        // would claim the address of another kind of station. No number at
        // all is no area 0 either.
        if (!isNumber || area < 0 || area > 15)
            LumoDebug::warnUser(QStringLiteral("%1 is no riding area of the network - ignored").arg(idArgument));
        else if (m_station.io().setOwnAddress(AppKind::Punktblick, area, 0))
            return;
    }

    if (newsDue)
        DisplaySettings::showNews(this);

    Verbinden();
}

void Punktblick::Verbinden()
{
    // The dialog has this window as parent but is deleted right after its question has been
    // answered.
    auto *dialog = new ConnectDialog(this, AppKind::Punktblick, &m_station.io());
    if (LumoPrompt::exec(dialog) == QDialog::Accepted)
        qDebug("connection changed!!!!!!!!");
    delete dialog;
}

void Punktblick::Warning(const QString &text) { showWarning(text); }

void Punktblick::checkInternet()
{
    QString text;
    m_station.io().interfaceManager()->checkInternet(text, 5000);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Internet"), text, QMessageBox::Ok, this);
    LumoPrompt::exec(&box);
}

void Punktblick::mainSplit(int, int)
{
    // The position and index are ignored: the splitter's whole state is saved each time.
    QSettings().setValue(QStringLiteral("mainSplitter"), m_mainSplitter->saveState());
}

void Punktblick::leftSplit(int, int)
{
    QSettings().setValue(QStringLiteral("leftSplitter"), m_leftSplitter->saveState());
}

void Punktblick::rightSplit(int, int)
{
    QSettings().setValue(QStringLiteral("rightSplitter"), m_rightSplitter->saveState());
}
