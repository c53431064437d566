#pragma once

// The competition form in a modal dialog with Ok and Cancel. After Ok the
// owner reads the edited competition from editor().

#include <QDialog>

class AddressDB;
class LumoClock;
class WettkampfEdit;

class WettkampfDialog : public QDialog {
    Q_OBJECT
public:
    // db may be null; the clock gives today (null: the real clock). Neither
    // is owned.
    explicit WettkampfDialog(AddressDB *db, const LumoClock *clock = nullptr);

    WettkampfEdit *editor() const { return m_edit; }
    // The ID of the stored competition after Ok with a database; 0 before
    // and without one.
    int resultId() const { return m_resultId; }

public slots:
    void OK();

private:
    AddressDB *m_db;
    WettkampfEdit *m_edit;
    int m_resultId = 0;
};
