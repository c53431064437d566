#pragma once

#include "TrainingsData.h"

#include <QList>
#include <QWidget>

#include <ctime>

class LumoTextView;
class QSplitter;
class ResizeLabel;
class TrainingsZeitenStore;

// The training schedule of one training area for the hall: the group whose
// slot runs now, the next group, the area number, a countdown to the next
// change, the sending station's time of day and a table of the slots still
// to come.
//
// Schedule times are the sending station's clock; "now" for the widget is
// the local time plus the store's estimate of that clock's offset. The
// widget follows the store's changes by itself; time only moves through
// updateTime(), which its owner calls on a timer.
class UebungsuhrWidget : public QWidget {
    Q_OBJECT

public:
    UebungsuhrWidget(TrainingsZeitenStore *store, QWidget *parent, int area);
    ~UebungsuhrWidget() override;

    // now: local time; colon: the blink phase of the countdown's colon.
    void updateTime(time_t now, bool colon);
    // The local second from which on updateTime() can show something other
    // than it shows at `now`; `now` itself while a countdown runs, which
    // changes every half second. Its owner's timer need not call before.
    time_t nextChange(time_t now) const;
    // Shows another area (1..4; other values are ignored).
    void setFlaeche(int area);
    int flaeche() const { return m_area; }

public slots:
    // A still page for a screen that nobody should have to follow scrolling:
    // no next label, no scrolling, larger title and time row.
    void dontScroll(bool on);
    void updateListe();
    void updateData(int area, const TrainingsData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A change of language writes the title anew at once ("KEIN Training",
    // "FREI"), not at the schedule's next moment.
    void changeEvent(QEvent *event) override;

private:
    enum class Alert { None, Soon, Now };

    void updateCurrent();
    void updateCurrent(time_t localNow);
    void buildListe(time_t senderNow);
    // title: what the title shows unless the period's slots say otherwise.
    void buildListe(time_t senderNow, QString title);
    // Text and colour of the countdown; returns the seconds left.
    time_t showCountdown(time_t senderNow, bool colon);
    void setAlert(Alert alert);
    void fitTimeRow();
    // The text the time row's font is fitted to: "00:00", or a longer
    // countdown while it shows.
    QString timeReference() const;
    time_t localNow() const;
    int offset() const;
    static void setLabelText(ResizeLabel *label, const QString &text);

    QWidget *m_upper;
    QWidget *m_lower;
    ResizeLabel *m_title;
    ResizeLabel *m_next;
    ResizeLabel *m_areaLabel;
    ResizeLabel *m_countdown;
    QWidget *m_countdownBox; // holds the countdown's place in the row
    ResizeLabel *m_clock;
    LumoTextView *m_table;
    int m_area;
    time_t m_nextUpdate = 0; // local time
    time_t m_target = 0;     // sender's clock
    TrainingsZeitenStore *m_store;
    TrainingsData m_data;
    QString m_page; // the slot table's HTML
    Alert m_alert = Alert::None;
    int m_rowHeight;      // percent of the upper part for the time row
    QSize m_titlePercent; // share of the upper part for the title
    bool m_refitQueued = false;
    bool m_still = false;       // don't scroll
    double m_tableSpeed = -1.0; // what the slot table was last given, none yet
    time_t m_clockMinute = -1;  // the sender's minute the clock label shows
    int m_fittedReference = 0;  // length of the text the row was fitted to
};

// Keeps a splitter's parts at fixed shares (percent) of its length until
// someone moves a handle or release() is called; from then on the splitter's
// own rule holds. Owned by the splitter.
class SplitterShares : public QObject {
    Q_OBJECT

public:
    SplitterShares(QSplitter *splitter, const QList<int> &percent);

    void release();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSplitter *m_splitter;
    QList<int> m_percent;
};
