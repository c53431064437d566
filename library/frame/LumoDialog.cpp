/*
 * Gives the dialog base its defaults: nothing unsaved, and closing is never refused.
 */
#include "LumoDialog.h"

LumoDialog::LumoDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

LumoDialog::~LumoDialog() = default;

bool LumoDialog::hasUnsavedData() const { return false; }

bool LumoDialog::refusesClose() const { return false; }
