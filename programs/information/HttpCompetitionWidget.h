#pragma once

// The dialog "Wettbewerbe": the competitions of five days around a chosen
// date from the web calendar, one tab per group the readers deliver (one per
// nation), each competition with an "OK" button that picks it.

#include "Competition.h"
#include "HttpCompetitionReader.h"

#include <QDialog>
#include <QList>
#include <QToolButton>

class LumoClock;
class QDateEdit;
class QLabel;
class QTabWidget;

// The "OK" button of one calendar entry.
class CompetitionButton : public QToolButton {
    Q_OBJECT
public:
    CompetitionButton(const HttpCompetition &competition, QWidget *parent = nullptr);
    const HttpCompetition &competition() const { return m_competition; }

private:
    HttpCompetition m_competition;
};

class HttpCompetitionWidget : public QDialog {
    Q_OBJECT
public:
    // The clock gives the date field's first day and the readers' today
    // (null: the real clock); not owned.
    explicit HttpCompetitionWidget(QWidget *parent = nullptr, const LumoClock *clock = nullptr);
    ~HttpCompetitionWidget() override;

    // Removes every tab, shows the dialog and asks every reader for the
    // range; the tabs come as the answers arrive.
    void search(const QDate &from, const QDate &until);

    // Picture of a nation code on its tab; null for codes without one.
    static QPixmap nationFlag(const QString &code);
    // Text of an entry's label: bold name (a link only to an http(s) page),
    // place and date, all escaped.
    static QString entryText(const HttpCompetition &competition);

    // Each tab holds a scroll area with the page of one group.
    QTabWidget *tabs() const { return m_tabs; }
    QDateEdit *dateField() const { return m_date; }
    QLabel *rangeLabel() const { return m_range; }
    // Tells why a query brought nothing; hidden while there is nothing to tell.
    QLabel *failureLabel() const { return m_failure; }

public slots:
    // Searches the five days around the date field's day.
    void go();
    void updateFromHttp(QList<HttpCompetition> &list);
    void queryFailed(const QString &text);
    void clicked();

signals:
    // The picked entry as a competition: date, place and name from the
    // calendar, nothing else set (ID 0).
    void WettkampfSelected(const Competition &competition);

private:
    // Scrolls the competition that has got the focus into its page's view.
    void showFocused(QWidget *old, QWidget *now);
    // The size the dialog may take on its screen: the available area less
    // its window frame; unbounded without a screen.
    QSize roomOnScreen() const;
    // Fits the dialog to what it shows, once the call that changed it is
    // done; the size before is kept to tell whether it grew.
    void queueFit();
    // Makes the dialog large enough to show the whole failure text and the
    // pages, within the screen.
    void fitToScreen();
    // Gives every page's view the room its page needs, as far as the screen
    // has it; a page with less scrolls.
    void fitPages(const QSize &room);

    QList<HttpCompetitionReader *> m_readers;
    QLabel *m_range;
    QLabel *m_failure;
    QTabWidget *m_tabs;
    QDateEdit *m_date;
    // A failure or page told since the dialog was last fitted, and the size
    // it had before.
    bool m_fitPending = false;
    QSize m_sizeBeforeFit;
};
