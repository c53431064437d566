#pragma once

// The print dialog answered as a user does who chooses file output: what the
// printing tests install as the prompt handler when no printer is active.

#include "LumoPrompt.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QTest>

// Accepts every print dialog with PDF output to the path and counts the
// dialogs in `dialogs`, which must outlive the handler. Another dialog than
// the print dialog fails the test.
inline LumoPrompt::Handler printToFile(const QString &path, int &dialogs)
{
    return [path, &dialogs](QDialog *dialog) {
        ++dialogs;
        QPrintDialog *print = qobject_cast<QPrintDialog *>(dialog);
        QVERIFY(print);
        // What choosing file output does.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        dialog->done(QDialog::Accepted);
    };
}
