#pragma once

#include <QString>

class QWidget;

// The backup copy of a main window's data file: asks for the target in the
// export dialog and copies the file there. True when the copy was made, the
// target was the data file itself or the user cancelled; false without a
// data file or when the copy failed (after telling the user why).
bool saveDataFileAs(QWidget *window, const QString &dataFile);
