#pragma once

// Popup menus that follow a change of language. The main window writes the
// entries of its menu bar anew from their menu ids; the programs that hide
// the menu bar have popups of their own, whose entries use data() for other
// things (areas, logo kinds, colours). Such an entry keeps here how its text
// is made, and retranslate() writes every kept entry of a popup anew.

#include <QString>

class QAction;
class QMenu;

namespace MenuLanguage {

// The entry shows the text of the menu id (MenuText::of), now and after
// every retranslate(). Returns the entry.
QAction *byId(QAction *entry, int id);
QMenu *byId(QMenu *submenu, int id);

// The entry shows the translation of `source` in `context`, followed by
// `suffix` as it is (an area number, say), now and after every
// retranslate(). The source is marked with QT_TR_NOOP or QT_TRANSLATE_NOOP
// so that lupdate finds it in the context tr() would use. Returns the entry.
QAction *bySource(QAction *entry, const char *context, const char *source, const QString &suffix = QString());
QMenu *bySource(QMenu *submenu, const char *context, const char *source, const QString &suffix = QString());

// Writes the text of every entry of the menu and of its submenus, their
// titles included, that byId() or bySource() set; the others keep theirs.
void retranslate(QMenu *menu);

} // namespace MenuLanguage
