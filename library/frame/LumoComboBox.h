#pragma once

#include <QComboBox>
#include <QStringList>

// Combo box without predictive text that widens itself to its longest entry
// (it never shrinks).
class LumoComboBox : public QComboBox {
public:
    explicit LumoComboBox(QWidget *parent = nullptr, const char *name = nullptr);
    LumoComboBox(bool editable, QWidget *parent = nullptr, const char *name = nullptr);

    // Makes room for count characters of the widget's font.
    void setMinimumChars(int count);
    // Appends the texts and widens the box to the longest of them.
    void addItems(const QStringList &texts);
};
