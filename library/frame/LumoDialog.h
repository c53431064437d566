#pragma once

#include <QDialog>

// Base of the dialogs that hold edited data. The main window's close guard
// and the switch of the database file look for live widgets of this class
// (by class name, through inherits("LumoDialog")) and ask them whether they
// may be closed.
class LumoDialog : public QDialog {
    Q_OBJECT

public:
    explicit LumoDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LumoDialog() override;

    // Whether the dialog holds edits that are not stored yet; false here.
    virtual bool hasUnsavedData() const;

    // The close query: true while the dialog must not be closed (for example
    // because its edits would be lost). False here.
    virtual bool refusesClose() const;
};
