#pragma once

#include <QPalette>
#include <QSize>
#include <QString>

class QFont;

// The two application-wide looks of the main window: the fixed light colour
// scheme and the style for finger-operated screens.
namespace WindowStyle {

// The palette with the light scheme's roles set in all three colour groups;
// every other role keeps its value from the given palette.
QPalette lightScheme(const QPalette &from);

// Minimum size of interactive elements for touch use: 5 mm of the primary
// screen in pixels, or the font's line height + 4 without a screen.
QSize touchSize(const QFont &font);

// The style sheet that enlarges indicators, menu items, combo-box buttons
// and scroll bars to the given touch size.
QString touchStyleSheet(int w, int h);

// Applies the touch style to the whole application, starting from the given
// (window) font. Writes "arrowDown.png" into the working directory.
void applyTouchStyle(const QFont &font);

} // namespace WindowStyle
