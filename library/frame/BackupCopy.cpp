/*
 * Copies a main window's data file to a target the user chooses in the export dialog, which offers
 * only the database format, and reports a failed copy in a critical box that shows the error text.
 */
#include "BackupCopy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QWidget>

#include "DateiDialog.h"
#include "FileKinds.h"
#include "LumoPrompt.h"
#include "LumoTools.h"

bool saveDataFileAs(QWidget *window, const QString &dataFile)
{
    if (dataFile.isEmpty())
        return false;

    static const DateiFormat_t databaseOnly[] = {{"Quarn-Qt Datenbank", FILE_KIND_DATABASE}, {nullptr, 0}};
    QString name;
    {
        // The block destroys the dialog before the copy starts.
        DateiDialog dialog(window, false, databaseOnly, FILE_KIND_FENKO, nullptr);
        if (LumoPrompt::exec(&dialog) != QDialog::Accepted)
            return true;
        name = dialog.getFilename();
    }
    qDebug() << "copy file to " + name + " ...";

    QString error;
    if (copyFile(dataFile, name, &error))
        return true;

    // The error is HTML-escaped because the box renders its text as rich text.
    QMessageBox box(QMessageBox::Critical, window ? window->windowTitle() : QString(),
                    QCoreApplication::translate("ApplicationWindow", "Die Sicherung ist fehlgeschlagen!<br><br><b>") +
                        error.toHtmlEscaped(),
                    QMessageBox::Ok, window, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setDefaultButton(QMessageBox::Ok);
    LumoPrompt::ask(&box);
    return false;
}
