#ifndef BACKUPCOPY_H
#define BACKUPCOPY_H

#include <QString>

class QWidget;

// Copies from onto to through a temporary file beside the target that is
// renamed into place only when the copy is complete, so a failure never
// destroys an existing target. A copy of a file onto itself does nothing and
// succeeds. On failure error (when given) receives the text of the operation
// that failed.
bool copyFileSafely(const QString &from, const QString &to, QString *error = nullptr);

// The backup copy of a main window's data file: asks for the target in the
// export dialog and copies the file there. True when the copy was made, the
// target was the data file itself or the user cancelled; false without a
// data file or when the copy failed (after telling the user why).
bool saveDataFileAs(QWidget *window, const QString &dataFile);

#endif // BACKUPCOPY_H
