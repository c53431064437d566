/*
 * Keeps a combo box of LumoDBString entries in step with m_entries, whose indices match the
 * combo's rows, and turns button clicks into signals to the owner. Lists arrive through
 * setEntries, either directly or through setList and updateList, and each refill reselects the
 * text that was current. Choosing a row goes through selected(), which sets the editable text and
 * emits the entry and its id. Typed text collects in m_currentEditText; save() checks it against
 * the stored entry and, after asking the user, hands it on as an insert or update, while remove()
 * confirms before asking the owner to delete.
 */
#include "LumoDBSelector.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "LanguageManager.h"
#include "LumoComboBox.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"

namespace {
// Shared by every message box of the selector: a dialog that Windows shows without a resize frame.
const Qt::WindowFlags boxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
}

LumoDBSelector::LumoDBSelector(QWidget *parent, int buttons, int width) : QWidget(parent)
{
    // Registered so that sortOrder_t can travel in queued connections and be named in string-based
    // connections.
    qRegisterMetaType<sortOrder_t>("sortOrder_t");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_combo = new LumoComboBox(this, nullptr);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setEditable(false);
    m_combo->setDuplicatesEnabled(true);
    m_combo->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(m_combo);
    // Every change of row, by the user or by code, reaches selected() and so the owner's
    // entrySelected and idSelected.
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &LumoDBSelector::selected);
    // Both the chosen text and each keystroke in the line edit land in m_currentEditText, the text
    // that save() works on.
    connect(m_combo, &QComboBox::textActivated, this, &LumoDBSelector::editTextChanged);
    connect(m_combo, &QComboBox::editTextChanged, this, &LumoDBSelector::editTextChanged);

    if (buttons & EditButton) {
        m_editButton = new QPushButton(getIcon(LumoIcon::Edit, false), QString(), this);
        m_editButton->setCheckable(true);
        m_editButton->setChecked(false);
        m_editButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_editButton->setToolTip(tr("ermöglicht die Bearbeitung des ausgewählten Eintrags"));
        layout->addWidget(m_editButton);
        connect(m_editButton, &QPushButton::toggled, this, &LumoDBSelector::toggleEdit);
        // Starts disabled: the combo is still empty, and setEditEnabled only enables editing once
        // it holds rows.
        setEditEnabled(false);
    }
    if (buttons & SaveButton) {
        m_saveButton = new QPushButton(getIcon(LumoIcon::Save, false), QString(), this);
        m_saveButton->setFocusPolicy(Qt::NoFocus);
        m_saveButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_saveButton->setToolTip(tr("speichert den ausgewählten Eintrag in der Datenbank"));
        layout->addWidget(m_saveButton);
        connect(m_saveButton, &QPushButton::clicked, this, &LumoDBSelector::save);
    }
    if (buttons & RemoveButton) {
        m_removeButton = new QPushButton(getIcon(LumoIcon::Delete, false), QString(), this);
        m_removeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_removeButton->setFocusPolicy(Qt::NoFocus);
        m_removeButton->setToolTip(tr("löscht den ausgewählten Eintrag aus der Datenbank"));
        layout->addWidget(m_removeButton);
        connect(m_removeButton, &QPushButton::clicked, this, &LumoDBSelector::remove);
    }
    if (buttons & SortButton) {
        m_sortButton = new QPushButton(this);
        m_sortButton->setCheckable(true);
        m_sortButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_sortButton->setFocusPolicy(Qt::NoFocus);
        m_sortButton->setToolTip(tr("Sortierung auf-/absteigend"));
        QIcon icon;
        icon.addPixmap(getIcon(LumoIcon::Down, false).pixmap(32, 32), QIcon::Normal, QIcon::On);
        icon.addPixmap(getIcon(LumoIcon::Up, false).pixmap(32, 32), QIcon::Normal, QIcon::Off);
        m_sortButton->setIcon(icon);
        layout->addWidget(m_sortButton);
        connect(m_sortButton, &QPushButton::toggled, this, &LumoDBSelector::reversOrder);
    }

    // For example, width 300 with save and remove buttons 30 pixels wide each gives a 240-pixel
    // combo box; a width of 80 gives 50, not 20. The edit and sort buttons are not subtracted.
    if (width < 1) {
        m_combo->setMinimumWidth(200);
    } else {
        int w = width;
        if (m_removeButton)
            w -= m_removeButton->width();
        if (m_saveButton)
            w -= m_saveButton->width();
        m_combo->setFixedWidth(qMax(w, 50));
    }
}

bool LumoDBSelector::insertsNewEntries() const { return m_combo->insertPolicy() != QComboBox::NoInsert; }

void LumoDBSelector::setList(const QList<LumoDBString> *list)
{
    m_boundList = list;
    updateList();
}

void LumoDBSelector::updateList()
{
    if (m_boundList) {
        // The copy is a different object from m_entries, so setEntries takes it as a new list and
        // replaces its own.
        const QList<LumoDBString> copy = *m_boundList;
        setEntries(copy);
    } else {
        setEntries(m_entries);
    }
}

void LumoDBSelector::setEntries(const QList<LumoDBString> &list)
{
    const QString remembered = m_combo->currentText();
    // A refill from m_entries itself (updateList without a bound list) keeps the list and only
    // redoes the placeholder row.
    if (&list != &m_entries) {
        m_entries = list;
        m_hasNewEntryPlace = false;
    }
    if (m_hasNewEntryPlace) {
        m_entries.removeFirst();
        m_hasNewEntryPlace = false;
    }
    if (insertsNewEntries()) {
        // Row 0 with empty text and id 0 is the place where a new name is typed; id 0 marks it as
        // not yet in the database.
        m_entries.prepend(LumoDBString(QString(), 0));
        m_hasNewEntryPlace = true;
    }

    // Only the combo's signals are blocked; setCurrent still calls selected() directly, so the
    // owner hears about the reselected entry once.
    const bool wasBlocked = m_combo->blockSignals(true);
    m_combo->clear();
    for (const LumoDBString &e : qAsConst(m_entries))
        m_combo->addItem(e.text, e.id);
    setCurrent(remembered, false);
    // Enabled for any non-empty list here; selected() then narrows this to entries with a nonzero
    // id.
    if (m_removeButton)
        m_removeButton->setEnabled(!m_entries.isEmpty());
    m_combo->blockSignals(wasBlocked);
}

int LumoDBSelector::currentId() const { return m_combo->currentData(Qt::UserRole).toInt(); }

QString LumoDBSelector::currentText() const { return m_combo->currentText(); }

const LumoDBString *LumoDBSelector::currentEntry() const
{
    const int i = m_combo->currentIndex();
    if (i < 0 || i >= m_entries.size())
        return nullptr;
    // Points into m_entries and stays valid only until the next setEntries.
    return &m_entries.at(i);
}

QString LumoDBSelector::currentEntryText() const
{
    const LumoDBString *e = currentEntry();
    return e ? e->text : QString();
}

QString LumoDBSelector::editText() const { return m_currentEditText; }

void LumoDBSelector::setCurrent(const QString &text, bool edit)
{
    // The first entry with exactly this text wins; duplicates further down are never chosen this
    // way.
    if (!m_entries.isEmpty() && !text.isEmpty()) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).text == text) {
                m_combo->setCurrentIndex(i);
                selected(i);
                return;
            }
        }
    }
    // A text not in the list goes into the placeholder row, so it can be saved as a new entry.
    if (edit && insertsNewEntries()) {
        m_combo->setCurrentIndex(0);
        m_combo->setItemText(0, text);
        m_combo->setEditText(text);
        return;
    }
    // Otherwise the first entry is reported, or a null entry and id 0 when the list is empty.
    selected(0);
}

void LumoDBSelector::setCurrentId(int id)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).id == id) {
            m_combo->setCurrentIndex(i);
            selected(i);
            return;
        }
    }
}

void LumoDBSelector::setItemIcon(int index, const QIcon &icon) { m_combo->setItemIcon(index, icon); }

void LumoDBSelector::setMaxLength(int length)
{
    if (length != 0 && m_combo->lineEdit())
        m_combo->lineEdit()->setMaxLength(length);
    // Makes room for four fifths of the allowed characters, for example 24 for a length of 30. A
    // length of 0 leaves the line edit's limit as it was.
    m_combo->setMinimumContentsLength(length * 8 / 10);
}

void LumoDBSelector::setEditEnabled(bool enabled)
{
    // Without an edit button the combo becomes editable at once; with one, editing starts only
    // when the button is checked.
    if (enabled && m_combo->count() > 0) {
        if (m_editButton)
            m_editButton->setEnabled(true);
        else
            m_combo->setEditable(true);
    } else {
        if (m_editButton)
            m_editButton->setEnabled(false);
        m_combo->setEditable(false);
    }
}

void LumoDBSelector::setSortOrder(sortOrder_t requested)
{
    m_order = requested;
    if (!m_sortButton)
        return;
    // When the checked state changes, toggled reaches reversOrder, which sets m_order and emits
    // sortOrderChanged.
    m_sortButton->setChecked(requested == SORT_REVERSE);
    if (m_order != requested) {
        m_order = requested;
        emit sortOrderChanged(m_order);
    }
}

void LumoDBSelector::selected(int index)
{
    if (index >= 0 && index < m_entries.size()) {
        const LumoDBString &e = m_entries.at(index);
        if (m_removeButton)
            m_removeButton->setEnabled(e.id != 0);
        m_currentEditText = e.text;
        emit entrySelected(&e);
        emit idSelected(e.id);
    } else {
        m_currentEditText = QString();
        emit entrySelected(nullptr);
        emit idSelected(0);
    }
}

void LumoDBSelector::editTextChanged(const QString &text) { m_currentEditText = text; }

void LumoDBSelector::toggleEdit()
{
    if (!m_editButton)
        return;
    const bool editing = m_editButton->isChecked();
    // Leaving the editable state must not lose what was typed: save() works
    // on the remembered text, not on the line edit that goes away here.
    const QString typed = m_currentEditText;
    m_combo->setEditable(editing);
    if (editing) {
        // Editing starts from the stored text of the current row, not from what was typed before.
        m_currentEditText = currentEntryText();
    } else {
        m_currentEditText = typed;
        save();
    }
}

void LumoDBSelector::reversOrder(bool reverse)
{
    qDebug("LumoDBSelector::setReverseOrder %d", int(reverse));
    m_order = reverse ? SORT_REVERSE : SORT_NORMAL;
    emit sortOrderChanged(m_order);
}

void LumoDBSelector::warn(const QString &text, int icon)
{
    QMessageBox box(QMessageBox::Icon(icon), window()->windowTitle(), text, QMessageBox::Ok, this, boxFlags);
    box.setDefaultButton(QMessageBox::Ok);
    LumoPrompt::ask(&box);
}

void LumoDBSelector::save()
{
    const QString name = m_currentEditText;
    QString error;
    QString report;
    const int index = m_combo->currentIndex();

    // The first test that fails fills error; checkEntryValid lets the owner refuse a name.
    if (name.isEmpty())
        error = tr("Ein leerer Eintrag kann nicht gespeichert werden!");
    else if (index < 0 || index >= m_entries.size())
        error = tr("Der Eintrag ist unbekannt!");
    else
        emit checkEntryValid(error);

    if (error.isEmpty()) {
        const QString oldText = m_entries.at(index).text;
        // With the name unchanged, nothing is saved unless the owner reports a change of other
        // data.
        if (name == oldText) {
            emit checkEntryChanged(report);
            if (report.isEmpty())
                return;
        } else if (insertsNewEntries()) {
            report = tr("<html>Sie haben den Eintrag<br><b>%1</b> geändert in <b>%2</b>.").arg(oldText, name);
        } else {
            // Without a placeholder row, a rename is first offered to the owner. If it writes
            // nothing, the row is renamed in place without a question: an entry "Alpha" edited to
            // "Beta" simply becomes "Beta". A text written back becomes the question below.
            emit updateCurrentEntry(report);
            if (report.isEmpty()) {
                m_combo->setItemText(index, name);
                m_entries[index].text = name;
                return;
            }
        }

        // An entry not yet in the database (id 0) is inserted without asking.
        if (currentId() == 0) {
            emit insertCurrentEntry(error);
        } else {
            QMessageBox box(QMessageBox::Question, window()->windowTitle(),
                            report + "<br><br>" + tr("Was wollen Sie tun?"), QMessageBox::Cancel, this, boxFlags);
            box.setDefaultButton(QMessageBox::Cancel);
            QPushButton *overwrite = box.addButton(tr("überschreiben"), QMessageBox::ActionRole);
            QPushButton *create = nullptr;
            if (insertsNewEntries())
                create = box.addButton(tr("neu anlegen"), QMessageBox::ActionRole);
            QAbstractButton *answer = LumoPrompt::ask(&box);
            // Cancel or closing the box leaves error empty, so the method returns without a
            // warning.
            if (answer && answer == overwrite) {
                emit updateCurrentEntry(error);
                if (error.isEmpty()) {
                    m_combo->setItemText(index, name);
                    // The combo and m_entries are renamed together so that the index-to-entry
                    // mapping still holds.
                    m_entries[index].text = name;
                }
            } else if (answer && answer == create) {
                emit insertCurrentEntry(error);
            }
        }
        if (error.isEmpty())
            return;
    }
    warn(error, QMessageBox::Warning);
}

void LumoDBSelector::remove()
{
    // The list is not changed here; the owner's receiver deletes the record and updates what the
    // selector shows.
    if (currentId() != 0) {
        QMessageBox box(QMessageBox::Question, window()->windowTitle(), baseText(86).arg(currentEntryText()),
                        QMessageBox::Yes | QMessageBox::No, this, boxFlags);
        box.setDefaultButton(QMessageBox::No);
        // No is the default, and closing the box counts as No.
        if (LumoPrompt::ask(&box) != box.button(QMessageBox::Yes))
            return;
        QString error;
        emit removeCurrentEntry(error);
        if (!error.isEmpty())
            warn(error, QMessageBox::Warning);
    } else {
        warn(tr("Der Eintrag befindet sich noch nicht in der Datenbank"), QMessageBox::Information);
    }
}
