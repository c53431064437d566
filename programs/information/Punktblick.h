#pragma once

// Skorbild's main window, the information station of the scoring network:
// four panes in a 2x2 split, each showing the live state of one riding area
// (score viewer with clock, traffic light and place), the rotating result
// pages of one area or of all areas, or the training times of its area
// while that area pauses in a training slot. The window owns the station's
// LAN stack and the two outgoing feeds (live ticker, JSON feed). It has no
// menu bar: everything sits in the context menu of the panes.

#include "ApplicationWindow.h"
#include "DisplaySettings.h"
#include "FlaecheState.h"
#include "NetMessages.h"
#include "QuarnAddress.h"
#include "QuarnNetIo.h"
#include "QuarnStack.h"
#include "TrainingsZeitenStore.h"

#include <QStringList>
#include <QTimer>

#include <ctime>
#include <optional>

class JsonSender;
class LiveTicker;
class LumoClock;
class NetStore;
class QAction;
class QColor;
class QMenu;
class QSplitter;
class QuarnProtocol;
class Rangliste;
class UebungsuhrWidget;
class WertungViewer;

// What the window takes from outside; the defaults are the program's.
struct PunktblickOptions {
    // The command line; unset: the application's arguments.
    std::optional<QStringList> arguments;
    // The LAN transport's options.
    QuarnNetOptions net;
    // The time of the areas' clocks, the training display, the result
    // gaps and the live ticker's pacing (not owned; null: the real clock).
    const LumoClock *clock = nullptr;
    // Milliseconds until startup() runs.
    int startupDelayMs = 1000;
};

class Punktblick : public ApplicationWindow {
    Q_OBJECT

public:
    static constexpr int PaneCount = 4;
    static constexpr int AreaCount = 3;

    explicit Punktblick(const PunktblickOptions &options = PunktblickOptions());
    ~Punktblick() override;

    // --- what the window is made of ------------------------------------
    QuarnNetIo *netIo() { return &m_station.io(); }
    QuarnProtocol *protocol() const { return m_station.protocol(); }
    NetStore *netStore() const { return m_station.store(); }
    TrainingsZeitenStore *trainingsStore() { return &m_trainings; }
    LiveTicker *liveTicker() const { return m_ticker; }
    JsonSender *jsonSender() const { return m_json; }
    QMenu *contextMenu() const { return m_contextMenu; }
    QSplitter *mainSplitter() const { return m_mainSplitter; }

    // Panes 0 top left, 1 bottom left, 2 top right, 3 bottom right.
    QWidget *pane(int p) const { return validPane(p) ? m_pane[p] : nullptr; }
    WertungViewer *viewer(int p) const { return validPane(p) ? m_viewer[p] : nullptr; }
    Rangliste *rangliste(int p) const { return validPane(p) ? m_rangliste[p] : nullptr; }
    UebungsuhrWidget *uebungsuhr(int p) const { return validPane(p) ? m_uebungsuhr[p] : nullptr; }
    // The riding area 1..3 a pane shows; 0 while it shows a result list.
    int paneArea(int p) const { return validPane(p) ? m_paneArea[p] : 0; }
    // The result list of a pane: 0 all areas, 1..3 one area.
    int paneList(int p) const { return validPane(p) ? m_paneList[p] : 0; }
    int menuPane() const { return m_menuPane; }
    // The live record of area 1..3.
    const FlaecheState &flaeche(int area) const { return m_flaeche[qBound(1, area, AreaCount) - 1]; }
    const FlaecheState *flaechen() const { return m_flaeche; }
    bool judgedOnly() const { return m_settings.judgedOnly(); }
    bool withFactors() const { return m_settings.useFactors(); }
    int logoType() const { return m_settings.logoType(); }

    // The text of the about box.
    static QString aboutText();

public slots:
    void about() override;
    void init() override;
    // Also the placeholders of the areas no starter has reached yet and the
    // entries of the context menu.
    void languageChanged() override;

    // --- start-up and the window's own commands -------------------------
    void startup();
    void Verbinden();
    void Warning(const QString &text);
    void checkInternet();
    void mainSplit(int pos, int index);
    void leftSplit(int pos, int index);
    void rightSplit(int pos, int index);

    // --- pane contents (on pane menuPane) -------------------------------
    // Area index 0..2 (areas 1..3).
    void showFlaeche(int areaIndex);
    // Result list 0 (all areas) or 1..3.
    void showErgebnis(int list);
    void AuswahlAnzeige(QAction *action);
    void AuswahlErgebnis(QAction *action);

    // --- area events, each after the store and the JSON feed ------------
    void Ampel(bool red, const QuarnAddress &from);
    void start(int seconds, const QuarnAddress &from);
    void stop(const QuarnAddress &from);
    void resetClock(const QuarnAddress &from);
    void NextStarter(const NetStarterLong *starter, const QuarnAddress &from);
    void AnzeigeWertung(const NetStarter *score, const QuarnAddress &from);
    void PlatzReceived(int place, const QuarnAddress &from);
    void Pause(bool on, const QuarnAddress &from);
    void RecordReceived(int number, const QString &text);
    void appConnectionChanged();
    void tickerConnected();
    void trainingsTimer();
    void endUebersichtPage();

    // --- display options of the context menu ----------------------------
    void setCountDown(bool on);
    void setShowProgress(bool on);
    void showDelta(bool on);
    void useErwirtschaftet(bool on);
    void useGraphicalRanglist(bool on);
    void useFactors(bool on);
    void toggleJudgedOnly(bool on);
    void setTickerState(bool on);
    void setJsonState(bool on);
    void selectFont(QAction *action);
    void selectForeground();
    void selectBackground();
    void applyForegroundColor(const QColor &color);
    void applyBackgroundColor(const QColor &color);
    void changeAmpelFgColor(QAction *action);
    void transparency(int value);
    void selectLogo(QAction *action);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static bool validPane(int p) { return p >= 0 && p < PaneCount; }
    void buildPane(QSplitter *splitter, int n);
    void buildContextMenu();
    // The record of a sender's area; null for an area outside 1..3.
    FlaecheState *record(const QuarnAddress &from);
    // Runs f on the viewer of every pane that shows the area.
    template <class F>
    void forPanesOf(int area, F f);
    qint64 nowSeconds() const;

    // The context menu and the pane it acts on.
    QMenu *m_contextMenu = nullptr;
    QMenu *m_styleMenu = nullptr;
    QMenu *m_logoMenu = nullptr;
    int m_menuPane = -1;

    const LumoClock *m_clock;
    QStringList m_arguments;

    QuarnStack m_station;
    WertungViewer *m_viewer[PaneCount] = {};
    Rangliste *m_rangliste[PaneCount] = {};
    QWidget *m_pane[PaneCount] = {};
    FlaecheState m_flaeche[AreaCount];
    quint8 m_paneArea[PaneCount] = {};
    quint8 m_paneList[PaneCount] = {};
    DisplaySettings m_settings;
    TrainingsZeitenStore m_trainings;
    UebungsuhrWidget *m_uebungsuhr[PaneCount] = {};
    QTimer m_trainingsTimer;
    time_t m_lastSecond = 0;
    bool m_lastHalf = true;
    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_leftSplitter = nullptr;
    QSplitter *m_rightSplitter = nullptr;

    QAction *m_erwirtschaftetAction = nullptr;
    QAction *m_progressAction = nullptr;
    QAction *m_countDownAction = nullptr;
    QAction *m_graphicalAction = nullptr;
    QAction *m_deltaAction = nullptr;
    QAction *m_tickerAction = nullptr;
    QAction *m_jsonAction = nullptr;

    LiveTicker *m_ticker = nullptr;
    JsonSender *m_json = nullptr;
};
