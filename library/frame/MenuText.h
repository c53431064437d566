#pragma once

// The texts of the menu ids, shared by the main window, the file dialog and
// whoever else names a menu entry by its id. Apart from the main window so
// that the dialogs the main window uses need not include it.

#include <QCoreApplication>
#include <QString>

class MenuText {
    // Translated where they always were: in the main window's context.
    Q_DECLARE_TR_FUNCTIONS(ApplicationWindow)

public:
    // The translated text of a menu id; "unknown id" for ids not in the table.
    static QString of(int id);
};
