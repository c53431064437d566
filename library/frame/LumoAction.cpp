/*
 * Places menu actions by an integer id kept in data(). Each constructor stores the id, optionally
 * connects the triggered signal and then calls place(), which uses entryBefore to find the
 * insertion point. insertMenu does the same for submenus.
 */
#include "LumoAction.h"

#include <QMenu>

namespace {

// The first entry of the menu whose id is not smaller than id; null when
// every id-carrying entry is smaller (or there is none).
QAction *entryBefore(const QMenu *menu, int id)
{
    // Walks the entries in their current menu order, which is already sorted by id, so the first
    // id not smaller is the place to insert.
    const QList<QAction *> entries = menu->actions();
    for (QAction *a : entries) {
        if (!a->data().isValid())
            continue;
        // Example: with ids 10 and 30 in the menu, id 20 goes before 30 and id 40 is appended. A
        // second 30 goes in front of the existing 30.
        if (a->data().toInt() >= id)
            return a;
    }
    return nullptr;
}

} // namespace

LumoAction::LumoAction(QMenu *menu, int id) : QAction(menu) { init(menu, nullptr, nullptr, QKeySequence(), id); }

LumoAction::LumoAction(QMenu *menu, const QString &text, int id) : QAction(text, menu)
{
    init(menu, nullptr, nullptr, QKeySequence(), id);
}

LumoAction::LumoAction(QMenu *menu, const QString &text, QObject *receiver, const char *slot,
                       const QKeySequence &shortcut, int id)
    : QAction(text, menu)
{
    init(menu, receiver, slot, shortcut, id);
}

LumoAction::LumoAction(QMenu *menu, const QIcon &icon, const QString &text, QObject *receiver, const char *slot,
                       const QKeySequence &shortcut, int id)
    : QAction(icon, text, menu)
{
    init(menu, receiver, slot, shortcut, id);
}

LumoAction::LumoAction(Unplaced, QMenu *menu, const QIcon &icon, const QString &text) : QAction(icon, text, menu) {}

void LumoAction::init(QMenu *menu, QObject *receiver, const char *slot, const QKeySequence &shortcut, int id)
{
    // The id is stored before placing, so entries added later sort against this one.
    setData(id);
    // The slot comes as signature text from the callers of this form.
    if (receiver && slot)
        connect(this, SIGNAL(triggered(bool)), receiver, slot);
    place(menu, shortcut, id);
}

void LumoAction::place(QMenu *menu, const QKeySequence &shortcut, int id)
{
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    if (!menu)
        return;
    if (QAction *before = entryBefore(menu, id))
        menu->insertAction(before, this);
    else
        menu->addAction(this);
}

QAction *LumoAction::insertMenu(QMenu *parent, QMenu *menu, int id)
{
    QAction *action;
    if (QAction *before = entryBefore(parent, id))
        action = parent->insertMenu(before, menu);
    else
        action = parent->addMenu(menu);
    // The id is set on the submenu's action after insertion, so later entries can be placed
    // relative to the submenu.
    action->setData(id);
    return action;
}
