#pragma once

#include <QAction>
#include <QKeySequence>

#include <type_traits>

class QMenu;

// A menu entry carrying an integer menu id in data(). The id decides the
// entry's place: it goes in front of the first entry whose id is not
// smaller, so menus stand in id order whoever adds their entries and when.
// Entries without data (plain actions, separators without id) are skipped
// when the place is looked for.
class LumoAction : public QAction {
    // A slot given as member function or functor, not as signature text.
    template <typename Slot>
    using IfCallable = std::enable_if_t<!std::is_convertible<Slot, const char *>::value, int>;

public:
    LumoAction(QMenu *menu, int id);
    LumoAction(QMenu *menu, const QString &text, int id);
    // slot in signature-text form (SLOT()); a null receiver or slot leaves
    // the entry without connection.
    LumoAction(QMenu *menu, const QString &text, QObject *receiver, const char *slot, const QKeySequence &shortcut,
               int id);
    LumoAction(QMenu *menu, const QIcon &icon, const QString &text, QObject *receiver, const char *slot,
               const QKeySequence &shortcut, int id);

    // The same with the slot checked by the compiler: a member function of
    // the receiver, or a function run in the receiver's context.
    template <typename Receiver, typename Slot, IfCallable<Slot> = 0>
    LumoAction(QMenu *menu, const QString &text, const Receiver *receiver, Slot slot, const QKeySequence &shortcut,
               int id)
        : LumoAction(menu, QIcon(), text, receiver, slot, shortcut, id)
    {}
    template <typename Receiver, typename Slot, IfCallable<Slot> = 0>
    LumoAction(QMenu *menu, const QIcon &icon, const QString &text, const Receiver *receiver, Slot slot,
               const QKeySequence &shortcut, int id)
        : LumoAction(Unplaced(), menu, icon, text)
    {
        setData(id);
        connect(this, &QAction::triggered, receiver, slot);
        place(menu, shortcut, id);
    }

    // Inserts the submenu into parent at the place of id; returns the
    // submenu's menu action, whose data() is then id.
    static QAction *insertMenu(QMenu *parent, QMenu *menu, int id);

private:
    struct Unplaced {};
    // The action of the menu, not yet in it.
    LumoAction(Unplaced, QMenu *menu, const QIcon &icon, const QString &text);

    void init(QMenu *menu, QObject *receiver, const char *slot, const QKeySequence &shortcut, int id);
    // The shortcut, when there is one, and the entry's place in the menu.
    void place(QMenu *menu, const QKeySequence &shortcut, int id);
};
