/*
 * Small colour helpers: an icon made from a 64×64 pixmap filled with one colour, and an untitled
 * colour dialog shown through LumoPrompt.
 */
#include "ColourChoice.h"

#include "LumoPrompt.h"

#include <QColorDialog>
#include <QPixmap>

QIcon colourSquare(const QColor &colour)
{
    QPixmap square(64, 64);
    square.fill(colour);
    return QIcon(square);
}

QColor askColour(QWidget *parent, const QColor &initial)
{
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(QString());
    if (LumoPrompt::exec(&dialog) != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}
