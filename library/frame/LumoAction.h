#pragma once

#include <QAction>
#include <QKeySequence>

class QMenu;

// A menu entry carrying an integer menu id in data(). The id decides the
// entry's place: it goes in front of the first entry whose id is not
// smaller, so menus stand in id order whoever adds their entries and when.
// Entries without data (plain actions, separators without id) are skipped
// when the place is looked for.
class LumoAction : public QAction {
public:
    LumoAction(QMenu *menu, int id);
    LumoAction(QMenu *menu, const QString &text, int id);
    LumoAction(QMenu *menu, const QString &text, QObject *receiver, const char *slot, const QKeySequence &shortcut,
               int id);
    LumoAction(QMenu *menu, const QIcon &icon, const QString &text, QObject *receiver, const char *slot,
               const QKeySequence &shortcut, int id);

    // Inserts the submenu into parent at the place of id; returns the
    // submenu's menu action, whose data() is then id.
    static QAction *insertMenu(QMenu *parent, QMenu *menu, int id);

private:
    void init(QMenu *menu, QObject *receiver, const char *slot, const QKeySequence &shortcut, int id);
};
