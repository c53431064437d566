#pragma once

class QMenu;

// Fills a font menu with one entry per smoothly scalable family that writes
// Latin script; the entry's text is the family. The caller connects the
// menu's triggered() to its own choice of font.
void fillFontMenu(QMenu *menu);
