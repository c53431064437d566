#include "BackupCopy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QWidget>

#include "DateiDialog.h"
#include "FileKinds.h"
#include "LumoPrompt.h"

namespace {

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool copyFileSafely(const QString &from, const QString &to, QString *error)
{
    if (sameFile(from, to))
        return true;

    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, source.errorString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return fail(error, target.errorString());

    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof(buffer));
        if (n < 0) {
            target.cancelWriting();
            return fail(error, source.errorString());
        }
        if (n == 0)
            break;
        if (target.write(buffer, n) != n) {
            const QString why = target.errorString();
            target.cancelWriting();
            return fail(error, why);
        }
    }
    if (!target.commit())
        return fail(error, target.errorString());
    return true;
}

bool saveDataFileAs(QWidget *window, const QString &dataFile)
{
    if (dataFile.isEmpty())
        return false;

    static const DateiFormat_t databaseOnly[] = {{"Quarn-Qt Datenbank", FILE_KIND_DATABASE}, {nullptr, 0}};
    QString name;
    {
        DateiDialog dialog(window, false, databaseOnly, FILE_KIND_FENKO, nullptr);
        if (LumoPrompt::exec(&dialog) != QDialog::Accepted)
            return true;
        name = dialog.getFilename();
    }
    qDebug() << "copy file to " + name + " ...";

    QString error;
    if (copyFileSafely(dataFile, name, &error))
        return true;

    QMessageBox box(QMessageBox::Critical, window ? window->windowTitle() : QString(),
                    QCoreApplication::translate("ApplicationWindow", "Die Sicherung ist fehlgeschlagen!<br><br><b>") +
                        error.toHtmlEscaped(),
                    QMessageBox::Ok, window, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setDefaultButton(QMessageBox::Ok);
    LumoPrompt::ask(&box);
    return false;
}
