#pragma once

// The form of one competition: date, name, place and organiser, optionally
// backed by the competitions of an address database (choice list, save,
// remove), with a web search of the competition calendar that fills it.

#include "Competition.h"
#include "LumoTools.h"

#include <QDate>
#include <QGroupBox>
#include <QList>

class AddressDB;
class HttpCompetitionWidget;
class LumoClock;
class LumoDBSelector;
class QDateEdit;
class QLineEdit;
class QToolButton;

// The save and remove buttons the form can show under its rows.
class mysave : public QWidget {
    Q_OBJECT
public:
    explicit mysave(QWidget *parent = nullptr);

signals:
    void save();
    void remove();
};

class WettkampfEdit : public QGroupBox {
    Q_OBJECT
public:
    // db may be null: the form is then filled by hand or from the calendar
    // and nothing is stored. In fixed mode the list holds only the
    // competition given to setCompetitionId() and takes no new names. The
    // clock gives today (null: the real clock); neither is owned.
    WettkampfEdit(QWidget *parent, AddressDB *db, bool withButtons, bool fixed, const LumoClock *clock = nullptr);

    // The edited competition. Its date, place, organiser and name follow the
    // widgets; the other fields are the caller's to set.
    const Competition &competition() const { return m_competition; }
    Competition &competition() { return m_competition; }

    // Shows the competition (null: empties place and organiser, today).
    void setCompetition(const Competition *competition);
    // Runs the selector's save dialogue.
    void save();
    int currentId() const;
    void setCompetitionId(int id);

    LumoDBSelector *selector() const { return m_selector; }
    QDateEdit *dateEdit() const { return m_date; }
    QLineEdit *placeEdit() const { return m_place; }
    QLineEdit *organiserEdit() const { return m_organiser; }
    QToolButton *searchButton() const { return m_search; }
    // Null until the first web search.
    HttpCompetitionWidget *calendar() const { return m_calendar; }

public slots:
    void slotWettkampfInput(const QString &text);
    void slotOrtInput(const QString &text);
    void slotVeranstalterInput(const QString &text);
    void slotDatumInput(const QDate &date);
    // Rebuilds the choice list from the database.
    void update();
    void selected(const LumoDBString *entry);
    // A competition picked in the calendar.
    void WettkampfSelected(const Competition &competition);
    void searchHttp();
    // Stores the edited competition: a new row for an ID below 1, else the
    // row of the ID.
    void slotSave(int id = 0);
    void slotUpdate();
    void slotRemove();
    void checkEntryChanged(QString &report);

private:
    Competition m_competition;
    bool m_fixed;
    int m_fixedId = 0;
    AddressDB *m_db;
    const LumoClock *m_clock;
    // The earliest day offered for a date typed by hand: the day the form
    // was built.
    QDate m_firstDay;
    QDateEdit *m_date = nullptr;
    QToolButton *m_search = nullptr;
    QLineEdit *m_place = nullptr;
    QLineEdit *m_organiser = nullptr;
    LumoDBSelector *m_selector = nullptr;
    QList<LumoDBString> m_entries;
    HttpCompetitionWidget *m_calendar = nullptr;
};
