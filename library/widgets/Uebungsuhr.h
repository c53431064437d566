#pragma once

#include <QPalette>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <ctime>
#include <memory>

class QAction;
class QMenu;
class QSplitter;
class TrainingsZeitenStore;
class UebungsuhrWidget;

// The training-times display: four areas side by side in two columns of
// splitters, with a context menu for each pane's area, the font, the
// colours, full screen and a still table. A 100 ms timer moves the panes'
// clocks and countdowns on each new second and half second (the countdown's
// colon blinks with the half second); while no pane counts down it rests
// until the next moment at which a pane can change.
//
// The area of each pane, the splitter positions and the font are kept in the
// program's settings; colours and the still table last for the run.
class Uebungsuhr : public QWidget {
    Q_OBJECT

public:
    Uebungsuhr(TrainingsZeitenStore *store, QWidget *parent);
    ~Uebungsuhr() override;

    // The pane menu; the program appends its own entries. Its entries
    // follow a change of language through MenuLanguage::retranslate().
    QMenu *contextMenu() const { return m_menu.get(); }
    UebungsuhrWidget *pane(int index) const;

    // Splitter positions, font and the pane areas as stored; only splitter
    // moves after this are stored again.
    void restoreSettings();

public slots:
    // One tick of the timer (this is not a repaint request).
    void update();
    // The next tick within 100 ms, for a change of the schedules.
    void tickSoon();
    void selectFont(QAction *action);
    void selectBackground();
    void selectForeground();
    void toggleFullScreen();
    void AuswahlFlaeche(QAction *action);
    void mainSplit(int pos, int index);
    void leftSplit(int pos, int index);
    void rightSplit(int pos, int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildMenu();
    // Asks for a colour (starting at `start`) and gives it to the panes'
    // roles; nothing changes when the user cancels.
    void choosePaneColour(const QColor &start, const QVector<QPalette::ColorRole> &roles);
    QWidget *fullScreenWidget();

    QTimer m_timer;
    time_t m_lastSecond = 0;
    bool m_lastPhase = true;
    std::unique_ptr<QMenu> m_menu;
    UebungsuhrWidget *m_panes[4];
    int m_target = -1;
    QSplitter *m_main;
    QSplitter *m_left;
    QSplitter *m_right;
    TrainingsZeitenStore *m_store;
};
