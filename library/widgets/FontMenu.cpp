/*
 * Adds one menu action for each smoothly scalable Latin family. It then checks the application's
 * current font family and, when that family is not scalable, only logs it along with the first
 * scalable family found.
 */
#include "FontMenu.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QMenu>

void fillFontMenu(QMenu *menu)
{
    const QFontDatabase db;
    QString firstScalable;
    const QStringList families = db.families(QFontDatabase::Latin);
    for (const QString &family : families) {
        if (!db.isSmoothlyScalable(family))
            continue;
        // The first family that passes the test is kept for the log message below.
        if (firstScalable.isEmpty())
            firstScalable = family;
        menu->addAction(family);
    }
    // Only a scalable family grows with the display's labels.
    const QString current = QApplication::font().family();
    if (!db.isSmoothlyScalable(current)) {
        qDebug().noquote() << "defaultFont '" + current + "' is not scaleable!";
        if (!firstScalable.isEmpty())
            qDebug().noquote() << "default Font set to " + firstScalable;
    }
}
