/*
 * Tests the ordering rules of LumoAction by building menus from short scripts and reading them
 * back as text with layout(). Each LumoAction and each submenu added through
 * LumoAction::insertMenu is expected to land in front of the first entry whose id is greater than
 * or equal to its own. Entries without an id, such as plain actions and separators without data,
 * are passed over, and if no entry qualifies the new one is appended. Further cases check the
 * constructor variants: an empty text and shortcut, a string SLOT connection, the checked-slot
 * forms and an icon.
 */
#include <QtTest>

#include "LumoAction.h"

#include <QMenu>

namespace {

// The menu as text: an entry's id, "-" for an entry without id, with "|"
// marking separators (a separator with id 98 reads "|98").
QString layout(const QMenu &menu)
{
    QStringList parts;
    for (QAction *a : menu.actions()) {
        QString part = a->isSeparator() ? QStringLiteral("|") : QString();
        // An entry without data reads "-", so a separator with id 98 becomes "|" followed by "98".
        part += a->data().isValid() ? QString::number(a->data().toInt()) : QStringLiteral("-");
        if (a->isSeparator() && !a->data().isValid())
            part = QStringLiteral("|");
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Builds the menu from a script: numbers make LumoActions, "-" a plain
// action, "|" a separator without id and "|98" a separator with id 98.
void build(QMenu &menu, const QString &script)
{
    // SkipEmptyParts lets an empty script build an empty menu, which the "empty parent" row relies
    // on.
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("-"))
            menu.addAction(QStringLiteral("plain"));
        else if (step == QLatin1String("|"))
            menu.addSeparator();
        else if (step.startsWith(QLatin1Char('|')))
            menu.addSeparator()->setData(step.mid(1).toInt());
        else
            new LumoAction(&menu, step, step.toInt());
    }
}

} // namespace

class tst_lumoaction : public QObject {
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any order") << "99 1 16"
                                   << "1 16 99";
        QTest::newRow("ascending stays") << "1 2 3"
                                         << "1 2 3";
        QTest::newRow("minus one first") << "5 7 -1"
                                         << "-1 5 7";
        // No entry here has an id, so -1 finds nothing to stand in front of and is appended after
        // both plain actions.
        QTest::newRow("minus one without ids goes last") << "- - -1"
                                                         << "- - -1";
        // The 10 skips the plain entry at index 0 and goes in front of 20; the separator without
        // id stays at the end.
        QTest::newRow("plain entries are skipped") << "- 20 | 10"
                                                   << "- 10 20 |";
        QTest::newRow("separator without id stops nothing") << "20 | 30 25"
                                                            << "20 | 25 30";
        // The id 98 on the separator counts: 99 goes behind it, and 50 goes in front of it.
        QTest::newRow("separator with id takes part") << "|98 99 50"
                                                      << "50 |98 99";
        QTest::newRow("negative ids") << "3 -5 -2"
                                      << "-5 -2 3";
    }

    void order()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QMenu menu;
        build(menu, script);
        QCOMPARE(layout(menu), expected);
    }

    // With equal ids, the entry added later lands before the earlier one, because the search stops
    // at the first id that is greater than or equal.
    void equalIdGoesInFront()
    {
        QMenu menu;
        new LumoAction(&menu, QStringLiteral("first"), 5);
        new LumoAction(&menu, QStringLiteral("second"), 5);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("second"));
        QCOMPARE(menu.actions().at(1)->text(), QStringLiteral("first"));
    }

    // The constructor taking only the menu and an id still parents the action to the menu and
    // stores the id in data().
    void actionBelongsToMenu()
    {
        QMenu menu;
        auto *a = new LumoAction(&menu, 7);
        QCOMPARE(a->parent(), &menu);
        QCOMPARE(a->data(), QVariant(7));
        QVERIFY(a->text().isEmpty());
        QVERIFY(a->shortcut().isEmpty());
    }

    void connectionAndShortcut_data()
    {
        QTest::addColumn<bool>("withReceiver");
        QTest::addColumn<bool>("withSlot");
        QTest::addColumn<QString>("keys");
        QTest::newRow("receiver and slot") << true << true << "Ctrl+Q";
        QTest::newRow("receiver without slot") << true << false << "";
        QTest::newRow("slot without receiver") << false << true << "";
    }

    // The string-SLOT form connects only when both a receiver and a slot are given; otherwise
    // triggering leaves the target unchecked.
    void connectionAndShortcut()
    {
        QFETCH(bool, withReceiver);
        QFETCH(bool, withSlot);
        QFETCH(QString, keys);
        QMenu menu;
        QAction target(nullptr);
        target.setCheckable(true);
        auto *a = new LumoAction(&menu, QStringLiteral("Beenden"), withReceiver ? &target : nullptr,
                                 withSlot ? SLOT(toggle()) : nullptr, QKeySequence(keys), 3);
        a->trigger();
        QCOMPARE(target.isChecked(), withReceiver && withSlot);
        // An empty keys string gives an empty QKeySequence, which is what the rows without a
        // connection expect.
        QCOMPARE(a->shortcut(), QKeySequence(keys));
        QCOMPARE(a->text(), QStringLiteral("Beenden"));
        QCOMPARE(menu.actions(), QList<QAction *>{a});
    }

    // The compiler-checked slot forms: the same place, shortcut and
    // connection as the text form, and the slot has run when the menu
    // reports the entry triggered.
    void checkedSlot_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("member function") << 0;
        QTest::newRow("member function, with icon") << 1;
        QTest::newRow("function in the receiver's context") << 2;
    }

    // Ids 10 and 30 are already in the menu, so the new id 20 has to go between them in every
    // form.
    void checkedSlot()
    {
        QFETCH(int, form);
        QMenu menu;
        build(menu, QStringLiteral("10 30"));
        QAction target(nullptr);
        target.setCheckable(true);
        const QKeySequence keys(QStringLiteral("Ctrl+B"));
        const QString text = QStringLiteral("Schalter");
        LumoAction *a = nullptr;
        switch (form) {
        case 0: a = new LumoAction(&menu, text, &target, &QAction::toggle, keys, 20); break;
        case 1: a = new LumoAction(&menu, QIcon(QPixmap(8, 8)), text, &target, &QAction::toggle, keys, 20); break;
        default:
            a = new LumoAction(
                &menu, text, &target, [&target]() { target.toggle(); }, keys, 20);
            break;
        }
        bool toggledFirst = false;
        // This records the target's state when the menu reports the trigger, so toggledFirst is
        // true only if the slot had already run by then.
        connect(&menu, &QMenu::triggered, this, [&](QAction *) { toggledFirst = target.isChecked(); });

        a->trigger();
        QVERIFY(target.isChecked());
        QVERIFY(toggledFirst);
        QCOMPARE(layout(menu), QStringLiteral("10 20 30"));
        QCOMPARE(a->shortcut(), keys);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->parent(), &menu);
        QCOMPARE(a->icon().isNull(), form != 1);
    }

    void iconConstructor()
    {
        QMenu menu;
        new LumoAction(&menu, QStringLiteral("b"), 20);
        QPixmap pm(16, 16);
        pm.fill(Qt::red);
        // A null receiver and slot are passed; the id 10 puts this entry in front of the existing
        // 20.
        auto *a = new LumoAction(&menu, QIcon(pm), QStringLiteral("a"), nullptr, nullptr, QKeySequence(), 10);
        QVERIFY(!a->icon().isNull());
        QCOMPARE(menu.actions().first(), a);
    }

    void insertMenu_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("between") << "10 30" << 20 << "10 20 30";
        QTest::newRow("in front of equal") << "10 20" << 10 << "10 10 20";
        // Since 40 is larger than every id, the submenu entry is appended after 20.
        QTest::newRow("at the end") << "10 - 20" << 40 << "10 - 20 40";
        QTest::newRow("empty parent") << "" << 5 << "5";
    }

    void insertMenu()
    {
        QFETCH(QString, script);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QMenu parent;
        build(parent, script);
        QMenu sub(QStringLiteral("Untermenü"));
        // The returned action must carry the submenu and the id, and sit in the parent menu.
        QAction *action = LumoAction::insertMenu(&parent, &sub, id);
        QCOMPARE(action->menu(), &sub);
        QCOMPARE(action->data(), QVariant(id));
        QCOMPARE(layout(parent), expected);
        QVERIFY(parent.actions().contains(action));
    }

    void entriesOfSubmenuAndActionsMix()
    {
        // A menu bar built by several hands: menus and entries interleave by id.
        QMenu bar;
        QMenu help, file;
        // Submenus and actions share one id order, whatever the order they are added in.
        LumoAction::insertMenu(&bar, &help, 900);
        new LumoAction(&bar, QStringLiteral("x"), 500);
        LumoAction::insertMenu(&bar, &file, 100);
        QCOMPARE(layout(bar), QStringLiteral("100 500 900"));
        QCOMPARE(bar.actions().first()->menu(), &file);
        QCOMPARE(bar.actions().last()->menu(), &help);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class lives in
// this .cpp file.
QTEST_MAIN(tst_lumoaction)
#include "tst_lumoaction.moc"
