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
const Qt::WindowFlags boxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
}

LumoDBSelector::LumoDBSelector(QWidget *parent, int buttons, int width) : QWidget(parent)
{
    qRegisterMetaType<sortOrder_t>("sortOrder_t");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    combo = new LumoComboBox(this, nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditable(false);
    combo->setDuplicatesEnabled(true);
    combo->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(combo);
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &LumoDBSelector::selected);
    connect(combo, &QComboBox::textActivated, this, &LumoDBSelector::editTextChanged);
    connect(combo, &QComboBox::editTextChanged, this, &LumoDBSelector::editTextChanged);

    if (buttons & EditButton) {
        editButton = new QPushButton(getIcon(LumoIcon::Edit, false), QString(), this);
        editButton->setCheckable(true);
        editButton->setChecked(false);
        editButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        editButton->setToolTip(tr("ermöglicht die Bearbeitung des ausgewählten Eintrags"));
        layout->addWidget(editButton);
        connect(editButton, &QPushButton::toggled, this, &LumoDBSelector::toggleEdit);
        setEditEnabled(false);
    }
    if (buttons & SaveButton) {
        saveButton = new QPushButton(getIcon(LumoIcon::Save, false), QString(), this);
        saveButton->setFocusPolicy(Qt::NoFocus);
        saveButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        saveButton->setToolTip(tr("speichert den ausgewählten Eintrag in der Datenbank"));
        layout->addWidget(saveButton);
        connect(saveButton, &QPushButton::clicked, this, &LumoDBSelector::save);
    }
    if (buttons & RemoveButton) {
        removeButton = new QPushButton(getIcon(LumoIcon::Delete, false), QString(), this);
        removeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        removeButton->setFocusPolicy(Qt::NoFocus);
        removeButton->setToolTip(tr("löscht den ausgewählten Eintrag aus der Datenbank"));
        layout->addWidget(removeButton);
        connect(removeButton, &QPushButton::clicked, this, &LumoDBSelector::remove);
    }
    if (buttons & SortButton) {
        sortButton = new QPushButton(this);
        sortButton->setCheckable(true);
        sortButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        sortButton->setFocusPolicy(Qt::NoFocus);
        sortButton->setToolTip(tr("Sortierung auf-/absteigend"));
        QIcon icon;
        icon.addPixmap(getIcon(LumoIcon::Down, false).pixmap(32, 32), QIcon::Normal, QIcon::On);
        icon.addPixmap(getIcon(LumoIcon::Up, false).pixmap(32, 32), QIcon::Normal, QIcon::Off);
        sortButton->setIcon(icon);
        layout->addWidget(sortButton);
        connect(sortButton, &QPushButton::toggled, this, &LumoDBSelector::reversOrder);
    }

    if (width < 1) {
        combo->setMinimumWidth(200);
    } else {
        int w = width;
        if (removeButton)
            w -= removeButton->width();
        if (saveButton)
            w -= saveButton->width();
        combo->setFixedWidth(qMax(w, 50));
    }
}

bool LumoDBSelector::insertsNewEntries() const { return combo->insertPolicy() != QComboBox::NoInsert; }

void LumoDBSelector::setList(const QList<LumoDBString> *list)
{
    boundList = list;
    updateList();
}

void LumoDBSelector::updateList()
{
    if (boundList) {
        const QList<LumoDBString> copy = *boundList;
        setEntries(copy);
    } else {
        setEntries(entries);
    }
}

void LumoDBSelector::setEntries(const QList<LumoDBString> &list)
{
    const QString remembered = combo->currentText();
    if (&list != &entries) {
        entries = list;
        hasNewEntryPlace = false;
    }
    if (hasNewEntryPlace) {
        entries.removeFirst();
        hasNewEntryPlace = false;
    }
    if (insertsNewEntries()) {
        entries.prepend(LumoDBString(QString(), 0));
        hasNewEntryPlace = true;
    }

    const bool wasBlocked = combo->blockSignals(true);
    combo->clear();
    for (const LumoDBString &e : qAsConst(entries))
        combo->addItem(e.text, e.id);
    setCurrent(remembered, false);
    if (removeButton)
        removeButton->setEnabled(!entries.isEmpty());
    combo->blockSignals(wasBlocked);
}

int LumoDBSelector::currentId() const { return combo->currentData(Qt::UserRole).toInt(); }

QString LumoDBSelector::currentText() const { return combo->currentText(); }

const LumoDBString *LumoDBSelector::currentEntry() const
{
    const int i = combo->currentIndex();
    if (i < 0 || i >= entries.size())
        return nullptr;
    return &entries.at(i);
}

QString LumoDBSelector::currentEntryText() const
{
    const LumoDBString *e = currentEntry();
    return e ? e->text : QString();
}

QString LumoDBSelector::editText() const { return currentEditText; }

void LumoDBSelector::setCurrent(const QString &text, bool edit)
{
    if (!entries.isEmpty() && !text.isEmpty()) {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).text == text) {
                combo->setCurrentIndex(i);
                selected(i);
                return;
            }
        }
    }
    if (edit && insertsNewEntries()) {
        combo->setCurrentIndex(0);
        combo->setItemText(0, text);
        combo->setEditText(text);
        return;
    }
    selected(0);
}

void LumoDBSelector::setCurrentId(int id)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).id == id) {
            combo->setCurrentIndex(i);
            selected(i);
            return;
        }
    }
}

void LumoDBSelector::setItemIcon(int index, const QIcon &icon) { combo->setItemIcon(index, icon); }

void LumoDBSelector::setMaxLength(int length)
{
    if (length != 0 && combo->lineEdit())
        combo->lineEdit()->setMaxLength(length);
    combo->setMinimumContentsLength(length * 8 / 10);
}

void LumoDBSelector::setEditEnabled(bool enabled)
{
    if (enabled && combo->count() > 0) {
        if (editButton)
            editButton->setEnabled(true);
        else
            combo->setEditable(true);
    } else {
        if (editButton)
            editButton->setEnabled(false);
        combo->setEditable(false);
    }
}

void LumoDBSelector::setSortOrder(sortOrder_t requested)
{
    order = requested;
    if (!sortButton)
        return;
    sortButton->setChecked(requested == SORT_REVERSE);
    if (order != requested) {
        order = requested;
        emit sortOrderChanged(order);
    }
}

void LumoDBSelector::selected(int index)
{
    if (index >= 0 && index < entries.size()) {
        const LumoDBString &e = entries.at(index);
        if (removeButton)
            removeButton->setEnabled(e.id != 0);
        currentEditText = e.text;
        emit entrySelected(&e);
        emit idSelected(e.id);
    } else {
        currentEditText = QString();
        emit entrySelected(nullptr);
        emit idSelected(0);
    }
}

void LumoDBSelector::editTextChanged(const QString &text) { currentEditText = text; }

void LumoDBSelector::toggleEdit()
{
    if (!editButton)
        return;
    const bool editing = editButton->isChecked();
    // Leaving the editable state must not lose what was typed: save() works
    // on the remembered text, not on the line edit that goes away here.
    const QString typed = currentEditText;
    combo->setEditable(editing);
    if (editing) {
        currentEditText = currentEntryText();
    } else {
        currentEditText = typed;
        save();
    }
}

void LumoDBSelector::reversOrder(bool reverse)
{
    qDebug("LumoDBSelector::setReverseOrder %d", int(reverse));
    order = reverse ? SORT_REVERSE : SORT_NORMAL;
    emit sortOrderChanged(order);
}

void LumoDBSelector::warn(const QString &text, int icon)
{
    QMessageBox box(QMessageBox::Icon(icon), window()->windowTitle(), text, QMessageBox::Ok, this, boxFlags);
    box.setDefaultButton(QMessageBox::Ok);
    LumoPrompt::ask(&box);
}

void LumoDBSelector::save()
{
    const QString name = currentEditText;
    QString error;
    QString report;
    const int index = combo->currentIndex();

    if (name.isEmpty())
        error = tr("Ein leerer Eintrag kann nicht gespeichert werden!");
    else if (index < 0 || index >= entries.size())
        error = tr("Der Eintrag ist unbekannt!");
    else
        emit checkEntryValid(error);

    if (error.isEmpty()) {
        const QString oldText = entries.at(index).text;
        if (name == oldText) {
            emit checkEntryChanged(report);
            if (report.isEmpty())
                return;
        } else if (insertsNewEntries()) {
            report = tr("<html>Sie haben den Eintrag<br><b>%1</b> geändert in <b>%2</b>.").arg(oldText, name);
        } else {
            emit updateCurrentEntry(report);
            if (report.isEmpty()) {
                combo->setItemText(index, name);
                entries[index].text = name;
                return;
            }
        }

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
            if (answer && answer == overwrite) {
                emit updateCurrentEntry(error);
                if (error.isEmpty()) {
                    combo->setItemText(index, name);
                    entries[index].text = name;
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
    if (currentId() != 0) {
        QMessageBox box(QMessageBox::Question, window()->windowTitle(), baseText(86).arg(currentEntryText()),
                        QMessageBox::Yes | QMessageBox::No, this, boxFlags);
        box.setDefaultButton(QMessageBox::No);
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
