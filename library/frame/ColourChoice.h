#pragma once

#include <QColor>
#include <QIcon>

class QWidget;

// A square of one colour, the icon of a colour entry in a menu.
QIcon colourSquare(const QColor &colour);

// A colour the user picks in the colour dialog, starting at `initial`;
// invalid when the dialog is cancelled.
QColor askColour(QWidget *parent, const QColor &initial);
