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
#include "LumoProcess.h"
#include "LumoProcessConfig.h"
#include "QuarnAddress.h"
#include "QuarnNetIo.h"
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

class AnzeigeWindow : public ApplicationWindow {
    Q_OBJECT

public:
    // Display delays that startup() takes from "--onlineDelay=", in seconds:
    // a clock started later than it ran in the hall by more than an exercise
    // is long, or started before it ran, is a mistyped value.
    static constexpr int MaxDisplayDelay = 120;
    // Measured delays kept for the mean.
    static constexpr int DelaySamples = 5;
    // Riding areas that "--id=" may claim: the area is four bits on the wire.
    static constexpr int MaxArea = 15;

    explicit AnzeigeWindow(const AnzeigeOptions &options = AnzeigeOptions());
    ~AnzeigeWindow() override;

    // Pause on: hides the window while the chosen pause program runs.
    void startPauseProgram();

    // For tests and the benchmark: the parts the window wires together.
    QuarnNetIo &netIo() { return io; }
    QuarnProtocol *netProtocol() const { return protocol; }
    NetStore *netStore() const { return store; }
    TrainingsZeitenStore &trainingsStore() { return trainingStore; }
    WertungViewer *scoreViewer() const { return viewer; }
    Rangliste *rankingPage() const { return ranking; }
    UebungsuhrWidget *trainingWidget() const { return training; }
    QuarnClock *competitionClock() const { return clock; }
    RelaisCard &relayCard() { return card; }
    LumoProcess &pauseProcess() { return process; }
    QMenu *popupMenu() const { return popup; }
    int displayDelay() const { return m_displayDelay; }
    QList<int> delaySamples() const { return m_average; }
    bool isCalibrating() const { return calibrating; }
    bool ceremonyRunning() const { return ceremony; }
    bool cardsFound() const { return relayCardsFound; }
    int logo() const { return logoType; }

public slots:
    void about() override;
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
    QAction *addCheckable(const QString &text, bool checked, void (AnzeigeWindow::*slot)(bool));
    void applyForeground(const QColor &color);
    void applyBackground(const QColor &color);
    // The ranking page's column mask: nation column while nation logos show.
    int pageMask() const;
    // The ceremony page of a category: the finished starters in competition,
    // ranked; with a limit, the first `limit` places and everybody tied with
    // the last of them.
    void showCeremony(int code, int limit);
    void showTraining(time_t now, bool colon);
    time_t nowSeconds(bool *firstHalf = nullptr) const;

    QuarnNetIo io;
    WertungViewer *viewer = nullptr;
    Rangliste *ranking = nullptr;
    QuarnProtocol *protocol = nullptr;
    QMenu *popup = nullptr;
    QMenu *styleMenu = nullptr;
    QMenu *logoMenu = nullptr;
    NetStore *store = nullptr;
    int logoType = 0;
    QAction *countDownAction = nullptr;
    QAction *incEvaluationAction = nullptr;
    QAction *factorsAction = nullptr;
    QAction *deltaAction = nullptr;
    QAction *progressAction = nullptr;
    QAction *graphicalAction = nullptr;
    QAction *relaisAction = nullptr;
    QAction *pauseProgramAction = nullptr;
    RelaisCard card;
    bool relayCardsFound = false;
    QuarnClock *clock = nullptr;
    LumoProcess process;
    bool wasFullScreen = false;
    TrainingsZeitenStore trainingStore;
    UebungsuhrWidget *training = nullptr;
    QTimer secondTimer;
    time_t lastSecond = 0;
    bool lastFirstHalf = true;
    bool ceremony = false;
    bool judgedOnly = false;
    bool useFactorList = false;
    int m_displayDelay = 0;
    bool calibrating = false;
    QList<int> m_average;

    // The four connections of the clock and the LAN reset to the cards.
    QList<QMetaObject::Connection> relayConnections;
    QStringList arguments;
    const LumoClock *timeSource;
};
