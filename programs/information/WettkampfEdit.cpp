/*
 * Builds a form whose widgets keep m_competition current through their change slots, and ties it
 * to a LumoDBSelector that lists stored competitions and drives insert, update and remove through
 * its signals. Picking a list entry, or a competition from the web calendar, loads it into the
 * widgets through setCompetition. With a database, its change signals rebuild the list; in fixed
 * mode the list holds only the ID given to setCompetitionId. Without a database, storing and
 * reloading return at once.
 */
#include "WettkampfEdit.h"

#include "AddressDB.h"
#include "HttpCompetitionWidget.h"
#include "LumoClock.h"
#include "LumoComboBox.h"
#include "LumoDBSelector.h"
#include "LumoIcons.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

// A zero-margin row that only re-emits its clicks as save and remove; WettkampfEdit wires them to
// the selector.
mysave::mysave(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(10);
    auto *saveButton = new QPushButton(getIcon(LumoIcon::Save, false), QString(), this);
    saveButton->setToolTip(tr("Speichert den ausgewählten Wettkampf"));
    connect(saveButton, &QPushButton::clicked, this, &mysave::save);
    layout->addWidget(saveButton);
    auto *removeButton = new QPushButton(getIcon(LumoIcon::Delete, false), QString(), this);
    removeButton->setToolTip(tr("Löscht den ausgewählten Wettkampf"));
    connect(removeButton, &QPushButton::clicked, this, &mysave::remove);
    layout->addWidget(removeButton);
}

WettkampfEdit::WettkampfEdit(QWidget *parent, AddressDB *db, bool withButtons, bool fixed, const LumoClock *clock)
    : QGroupBox(tr("Wettbewerb"), parent), m_fixed(fixed), m_db(db), m_clock(clock)
{
    auto *form = new QFormLayout(this);
    m_firstDay = LumoClock::orSystem(m_clock)->today();

    auto *dayRow = new QWidget(this);
    auto *dayLayout = new QHBoxLayout(dayRow);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    m_date = new QDateEdit(m_firstDay, dayRow);
    // dateChanged is not connected yet, so the starting day is put into the record directly.
    m_competition.Datum = m_firstDay;
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    auto *calendar = new QCalendarWidget(m_date);
    calendar->setFirstDayOfWeek(Qt::Monday);
    m_date->setCalendarWidget(calendar);
    m_date->setMinimumDate(m_firstDay);
    connect(m_date, &QDateEdit::dateChanged, this, &WettkampfEdit::slotDatumInput);
    dayLayout->addWidget(m_date);
    m_search = new QToolButton(dayRow);
    m_search->setIcon(getIcon(LumoIcon::Internet, false));
    m_search->setToolTip(tr("Sucht im <b>Internet</b> nach <b>Ausschreibungen</b> <br>für das angegebenen Datum"));
    connect(m_search, &QToolButton::clicked, this, &WettkampfEdit::searchHttp);
    dayLayout->addWidget(m_search);
    form->addRow(tr("Tag:"), dayRow);

    m_selector = new LumoDBSelector(this, 0, -1);
    LumoComboBox *combo = m_selector->comboBox();
    combo->setEditable(true);
    // Fixed mode takes no typed name as a new item; otherwise a confirmed text replaces the
    // current item.
    combo->setInsertPolicy(m_fixed ? QComboBox::NoInsert : QComboBox::InsertAtCurrent);
    // The selector is given the address of m_entries, so update() refills this list in place and
    // then calls updateList.
    m_selector->setList(&m_entries);
    connect(combo, &QComboBox::editTextChanged, this, &WettkampfEdit::slotWettkampfInput);
    connect(m_selector, &LumoDBSelector::entrySelected, this, &WettkampfEdit::selected);
    form->addRow(tr("Wettbewerb") + QLatin1Char(':'), m_selector);

    m_place = new QLineEdit(this);
    m_place->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(m_place, &QLineEdit::textChanged, this, &WettkampfEdit::slotOrtInput);
    form->addRow(tr("Ort:"), m_place);

    m_organiser = new QLineEdit(this);
    m_organiser->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(m_organiser, &QLineEdit::textChanged, this, &WettkampfEdit::slotVeranstalterInput);
    form->addRow(tr("Veranstalter:"), m_organiser);

    // Without buttons, as in the dialog, storing only happens when the owner calls save().
    if (withButtons) {
        auto *buttons = new mysave(this);
        connect(buttons, &mysave::save, m_selector, &LumoDBSelector::save);
        connect(buttons, &mysave::remove, m_selector, &LumoDBSelector::remove);
        form->addRow(buttons);
    }

    // The selector reads its text arguments back right after emitting, so
    // these stay direct connections.
    connect(m_selector, &LumoDBSelector::insertCurrentEntry, this, [this](QString &) { slotSave(); });
    connect(m_selector, &LumoDBSelector::removeCurrentEntry, this, [this](QString &) { slotRemove(); });
    connect(m_selector, &LumoDBSelector::updateCurrentEntry, this, [this](QString &) { slotUpdate(); });
    connect(m_selector, &LumoDBSelector::checkEntryChanged, this, &WettkampfEdit::checkEntryChanged);

    // The first update fills the list while the form is being built.
    if (m_db) {
        connect(m_db, &AddressDB::signalWettkampfChanged, this, &WettkampfEdit::update);
        connect(m_db, &AddressDB::signalWettkampfRemoved, this, &WettkampfEdit::update);
        update();
    }
}

// Each text is stored with its ends trimmed and inner whitespace runs collapsed, so "  A   B "
// becomes "A B".
void WettkampfEdit::slotWettkampfInput(const QString &text) { m_competition.Name = text.simplified(); }

void WettkampfEdit::slotOrtInput(const QString &text) { m_competition.Ort = text.simplified(); }

void WettkampfEdit::slotVeranstalterInput(const QString &text) { m_competition.Veranstalter = text.simplified(); }

void WettkampfEdit::slotDatumInput(const QDate &date) { m_competition.Datum = date; }

void WettkampfEdit::update()
{
    if (!m_db)
        return;
    // The list is rebuilt from scratch in the order getCompetitions returns. In fixed mode before
    // any ID is set, only a competition with ID 0 would pass.
    m_entries.clear();
    LumoDBList<Competition> list;
    m_db->getCompetitions(list, nullptr);
    for (const Competition &c : qAsConst(list)) {
        if (m_fixed && c.ID != m_fixedId)
            continue;
        m_entries.append(LumoDBString(c.Name, c.ID));
    }
    m_selector->updateList();
}

void WettkampfEdit::selected(const LumoDBString *entry)
{
    // A null entry or a missing database leaves the form unchanged; an ID the database no longer
    // finds empties place and organiser and resets the date.
    if (!entry || !m_db)
        return;
    Competition stored;
    if (m_db->getCompetition(stored, entry->id))
        setCompetition(&stored);
    else
        setCompetition(nullptr);
}

// Without a database the name is pushed into the selector here; on the database path the selector
// already shows the picked entry.
void WettkampfEdit::setCompetition(const Competition *competition)
{
    if (!competition) {
        m_place->clear();
        m_organiser->clear();
        // Restoring the minimum first undoes any lowering for a past stored day; setDate emits
        // dateChanged, so the record follows.
        m_date->setMinimumDate(m_firstDay);
        m_date->setDate(LumoClock::orSystem(m_clock)->today());
        return;
    }
    if (!m_db)
        m_selector->setCurrent(competition->Name, true);
    m_place->setText(competition->Ort);
    m_organiser->setText(competition->Veranstalter);
    // An invalid stored date leaves the date widget as it is.
    if (competition->Datum.isValid()) {
        // A day typed by hand starts at the day the form was built, but a
        // stored or received competition keeps its own day: moving a past
        // one to today would write the wrong day back when it is saved.
        m_date->setMinimumDate(qMin(m_firstDay, competition->Datum));
        // Example: form built on day D, stored day D−8: the minimum becomes D−8 and D−8 is shown;
        // a stored day after D keeps the minimum at D.
        m_date->setDate(competition->Datum);
    }
}

void WettkampfEdit::WettkampfSelected(const Competition &competition)
{
    m_selector->setCurrent(competition.Name, true);
    setCompetition(&competition);
}

void WettkampfEdit::searchHttp()
{
    // The calendar is made on the first search and reused; connecting only at creation keeps one
    // connection, so each pick is applied once.
    if (!m_calendar) {
        m_calendar = new HttpCompetitionWidget(this, m_clock);
        connect(m_calendar, &HttpCompetitionWidget::WettkampfSelected, this, &WettkampfEdit::WettkampfSelected);
    }
    const QDate day = m_date->date();
    // Searches five days centred on the chosen day: day D gives D−2 through D+2.
    m_calendar->search(day.addDays(-2), day.addDays(2));
}

void WettkampfEdit::slotSave(int id)
{
    if (!m_db)
        return;
    // The ID goes into a copy, so storing never changes m_competition's own ID.
    Competition record = m_competition;
    record.ID = id;
    // insertCompetition's result is taken as the new ID, and updateCompetition's success becomes
    // the given ID or 0, so any result of 0 or below means failure.
    const int result = id < 1 ? m_db->insertCompetition(record) : (m_db->updateCompetition(record) ? id : 0);
    if (result <= 0) {
        // Choosing the entry again would read the stored row back into the
        // form and lose what the user typed.
        messageBox(m_db->lastError(), QMessageBox::Critical);
        return;
    }
    // Pointing the selector at the stored row makes a later update write over that same row.
    m_selector->setCurrentId(result);
}

// Writes over the row the selector points at; a current ID below 1 inserts a new row instead.
void WettkampfEdit::slotUpdate() { slotSave(m_selector->currentId()); }

void WettkampfEdit::slotRemove()
{
    if (!m_db)
        return;
    // The row removed is the selector's current ID, not m_competition's ID; the list is not
    // rebuilt here.
    if (!m_db->removeWettkampf(m_selector->currentId()))
        messageBox(m_db->lastError(), QMessageBox::Critical);
}

// Adds one line per field that differs from the stored row of the current ID. The name is not
// compared, and nothing is added when no row is found.
void WettkampfEdit::checkEntryChanged(QString &report)
{
    if (!m_db)
        return;
    Competition stored;
    if (!m_db->getCompetition(stored, m_selector->currentId()))
        return;
    if (stored.Ort != m_competition.Ort)
        report += tr("der <b>Ort</b> wurde geändert<br>");
    if (stored.Veranstalter != m_competition.Veranstalter)
        report += tr("der <b>Veranstalter</b> wurde geändert<br>");
    if (stored.Datum != m_competition.Datum)
        report += tr("das <b>Datum</b> wurde geändert<br>");
}

void WettkampfEdit::save() { m_selector->save(); }

// Gives 0 while there is no selector.
int WettkampfEdit::currentId() const { return m_selector ? m_selector->currentId() : 0; }

void WettkampfEdit::setCompetitionId(int id)
{
    // In fixed mode the list held only the previous ID, so it is rebuilt around the new one before
    // selecting it.
    if (m_fixed) {
        m_fixedId = id;
        update();
    }
    m_selector->setCurrentId(id);
}
