#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

#include "LumoTools.h"

#include "LumoComboBox.h"
class QIcon;
class QPushButton;

// Follows the selector's sort button: checked = reverse order.
enum sortOrder_t { SORT_NORMAL = 0, SORT_REVERSE = 1 };
Q_DECLARE_METATYPE(sortOrder_t)

// Chooses, renames, saves and deletes one record of a table: a combo box over
// a list of LumoDBString (text and record id) with up to four small buttons.
// The selector never touches a database itself: it asks its owner through the
// signals with a QString& argument, which start empty; a receiver that writes
// a text into one reports an error (or, for checkEntryChanged, what changed).
// Those receivers must be connected directly.
class LumoDBSelector : public QWidget {
    Q_OBJECT
public:
    // Button flags for the constructor.
    enum Buttons { EditButton = 1, SaveButton = 2, RemoveButton = 4, SortButton = 8 };

    // width < 1: the combo box is at least 200 pixels wide; otherwise the
    // combo box takes the width minus the save and remove buttons (at least 50).
    LumoDBSelector(QWidget *parent = nullptr, int buttons = 0, int width = -1);

    // Binds a list owned by someone else (not copied) and shows it.
    void setList(const QList<LumoDBString> *list);
    void updateList();
    void setEntries(const QList<LumoDBString> &list);

    int currentId() const;
    QString currentText() const;
    const LumoDBString *currentEntry() const;
    QString currentEntryText() const;
    QString editText() const;

    void setCurrent(const QString &text, bool edit);
    void setCurrentId(int id);
    void setItemIcon(int index, const QIcon &icon);
    void setMaxLength(int length);
    void setEditEnabled(bool enabled);
    void setSortOrder(sortOrder_t order);
    sortOrder_t sortOrder() const { return m_order; }

    LumoComboBox *comboBox() const { return m_combo; }

signals:
    void sortOrderChanged(sortOrder_t order);
    void entrySelected(const LumoDBString *entry);
    void idSelected(int id);
    void removeCurrentEntry(QString &error);
    void updateCurrentEntry(QString &error);
    void insertCurrentEntry(QString &error);
    void checkEntryValid(QString &error);
    void checkEntryChanged(QString &report);

public slots:
    void remove();
    void save();
    void selected(int index);
    void toggleEdit();
    void editTextChanged(const QString &text);
    void reversOrder(bool reverse);

private:
    void warn(const QString &text, int icon);
    bool insertsNewEntries() const;

    const QList<LumoDBString> *m_boundList = nullptr;
    QList<LumoDBString> m_entries;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_sortButton = nullptr;
    LumoComboBox *m_combo = nullptr;
    QString m_currentEditText;
    sortOrder_t m_order = SORT_NORMAL;
    // entries starts with the empty place for a new name, put there by
    // setEntries; a refill from the own list must not add a second one.
    bool m_hasNewEntryPlace = false;
};
