#pragma once

// AnzeigeWindow: Tafelwerk's main window, the audience display of one riding
// area. It carries the LAN stack, one live-score viewer, one ranking page and
// one training-times widget (only one of the three visible at a time), the
// relay-card driver and the pause-program runner, and offers every setting
// through a popup menu: the window is meant to run full screen on a hall
// screen, so the menu bar stays hidden.
//
// What the window shows when: a pause of the area turns to ranking pages (and
// starts the pause program), an award ceremony shows its page until the
// competition office ends it, the area's training slot shows the training
// schedule, and the end of a pause brings the live score back. Clock starts
// are delayed by the display delay, which the hall's timekeeper station lets
// the window measure.

#include "ApplicationWindow.h"
#include "DelayCalibration.h"
#include "DisplayModes.h"
#include "DisplaySettings.h"
#include "LumoProcess.h"
#include "LumoProcessConfig.h"
#include "QuarnAddress.h"
#include "QuarnNetIo.h"
#include "QuarnStack.h"
#include "RelaisCard.h"
#include "TrainingsZeitenStore.h"

#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>

#include <ctime>
#include <optional>

class NetStore;
class QAction;
class QContextMenuEvent;
class QMenu;
class QuarnClock;
class QuarnProtocol;
class Rangliste;
class UebungsuhrWidget;
class WertungViewer;

// What the program takes from its surroundings; the defaults are what the
// program uses, tests replace them.
struct AnzeigeOptions {
    // The command line startup() reads; unset: the application's arguments.
    std::optional<QStringList> arguments;
    // The transport's host name, clock and prompts.
    QuarnNetOptions net;
    // The clock of the stores, of the competition clock and of the
    // half-second check of the training times (not owned; null: the real
    // clock).
    const LumoClock *clock = nullptr;
    // From construction to startup().
    int startupDelayMs = 1000;
};

class AnzeigeWindow : public ApplicationWindow, private DisplayModes::Screen {
    Q_OBJECT

public:
    // Display delays that startup() takes from "--onlineDelay=", in seconds:
    // a clock started later than it ran in the hall by more than an exercise
    // is long, or started before it ran, is a mistyped value.
    static constexpr int MaxDisplayDelay = DelayCalibration::MaxDelay;
    // Measured delays kept for the mean.
    static constexpr int DelaySamples = DelayCalibration::Samples;
    // Riding areas that "--id=" may claim: the area is four bits on the wire.
    static constexpr int MaxArea = 15;

    explicit AnzeigeWindow(const AnzeigeOptions &options = AnzeigeOptions());
    ~AnzeigeWindow() override;

    // Pause on: hides the window while the chosen pause program runs.
    void startPauseProgram();

    // For tests and the benchmark: the parts the window wires together.
    QuarnNetIo &netIo() { return m_station.io(); }
    QuarnProtocol *netProtocol() const { return m_station.protocol(); }
    NetStore *netStore() const { return m_station.store(); }
    TrainingsZeitenStore &trainingsStore() { return m_trainingStore; }
    WertungViewer *scoreViewer() const { return m_viewer; }
    Rangliste *rankingPage() const { return m_ranking; }
    UebungsuhrWidget *trainingWidget() const { return m_training; }
    QuarnClock *competitionClock() const { return m_clock; }
    RelaisCard &relayCard() { return m_card; }
    LumoProcess &pauseProcess() { return m_process; }
    QMenu *popupMenu() const { return m_popup; }
    int displayDelay() const { return m_calibration.delay(); }
    QList<int> delaySamples() const { return m_calibration.samples(); }
    bool isCalibrating() const { return m_calibration.isCalibrating(); }
    bool ceremonyRunning() const { return m_modes.ceremonyRunning(); }
    bool cardsFound() const { return m_relayCardsFound; }
    int logo() const { return m_displaySettings.logoType(); }

public slots:
    void about() override;
    // Also the entries of the popup menu.
    void languageChanged() override;
    void Warning(const QString &text);
    void Verbinden();
    void selectFont(QAction *action);
    void selectBackground();
    void selectForeground();
    void changeAmpelFgColor(QAction *action);
    void selectLogo(QAction *action);
    void Pause(bool on);
    void endUebersichtPage();
    void relaisCard(bool on);
    void appConnectionChanged();
    void SiegerehrungReceived(int code, int limit);
    void transparency(bool on);
    void processFinished();
    void pauseProgramm(bool on);
    void trainingsTimer();
    void startup();
    void useErwirtschaftet(bool on);
    void setCountDown(bool on);
    void setShowProgress(bool on);
    void showDelta(bool on);
    void useGraphicalRanglist(bool on);
    void toggleJudgedOnly(bool on);
    void useFactors(bool on);
    void startDelay(int sec, const QuarnAddress &from);
    void UhrStopped();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Runs the training check only while the live view is away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPopup();
    // A checkable entry of the popup showing the translation of source.
    QAction *addCheckable(const char *source, bool checked, void (AnzeigeWindow::*slot)(bool));
    void applyForeground(const QColor &color);
    void applyBackground(const QColor &color);

    // What the display modes act on.
    void showView(DisplayModes::View view) override;
    void updateTraining(time_t now, bool firstHalf) override;
    bool trainingTime() const override;
    void nextPage() override;
    void restartPage() override;
    // The ceremony page of a category: the finished starters in competition,
    // ranked; with a limit, the first `limit` places and everybody tied with
    // the last of them.
    void ceremonyPage(int code, int limit) override;
    bool startProgram() override;
    void stopProgram() override;
    bool programRunning() const override;
    void hideWindow() override;
    void showWindow(bool fullScreen) override;
    bool fullScreen() const override;

    QuarnStack m_station;
    WertungViewer *m_viewer = nullptr;
    Rangliste *m_ranking = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_styleMenu = nullptr;
    QMenu *m_logoMenu = nullptr;
    DisplaySettings m_displaySettings;
    QAction *m_countDownAction = nullptr;
    QAction *m_incEvaluationAction = nullptr;
    QAction *m_factorsAction = nullptr;
    QAction *m_deltaAction = nullptr;
    QAction *m_progressAction = nullptr;
    QAction *m_graphicalAction = nullptr;
    QAction *m_relaisAction = nullptr;
    QAction *m_pauseProgramAction = nullptr;
    RelaisCard m_card;
    bool m_relayCardsFound = false;
    QuarnClock *m_clock = nullptr;
    LumoProcess m_process;
    TrainingsZeitenStore m_trainingStore;
    UebungsuhrWidget *m_training = nullptr;
    QTimer m_secondTimer;
    DisplayModes m_modes;
    DelayCalibration m_calibration;

    // The four connections of the clock and the LAN reset to the cards.
    QList<QMetaObject::Connection> m_relayConnections;
    QStringList m_arguments;
};
