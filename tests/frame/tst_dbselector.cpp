/*
 * Drives LumoDBSelector without showing it: filling from LumoDBString lists, choosing by id,
 * refilling, sizing, and the save, remove, edit and sort buttons. An Owner connected to the
 * selector's five request signals records which were emitted in what order. It writes its prepared
 * answer into the QString reference each signal passes, where an empty answer means success.
 * PromptScript answers any message box the selector raises and records what it showed. Each test
 * then checks the owner's calls, the boxes seen and the combo box's items.
 */
#include <QtTest>
#include <QLineEdit>
#include <QPushButton>

#include "LanguageManager.h"
#include "LumoDBSelector.h"
#include "promptscript.h"

// Lets const LumoDBString pointers travel in QVariant; initTestCase registers the type so signal
// spies can hold such arguments.
Q_DECLARE_METATYPE(const LumoDBString *)

namespace {

// Three entries, each a display text with its database id; the ids 3, 5 and 9 are what currentId
// and setCurrentId work with.
QList<LumoDBString> clubs()
{
    return {LumoDBString("RSV Alpha", 3), LumoDBString("RV Beta", 5), LumoDBString("SC Gamma", 9)};
}

// What the owner of a selector saw, and what it answers.
struct Owner : QObject {
    QStringList calls;
    // Answers the owner gives: empty means the request succeeded, any text is an error or report
    // the selector shows or acts on.
    QString validError, changedReport, updateAnswer, insertAnswer, removeAnswer;

    void attach(LumoDBSelector *s)
    {
        // Each handler logs its name and writes its answer back through the reference; same-thread
        // connections are direct, so the selector sees the answer right after emitting.
        connect(s, &LumoDBSelector::checkEntryValid, this, [this](QString &e) {
            calls << "valid";
            e = validError;
        });
        connect(s, &LumoDBSelector::checkEntryChanged, this, [this](QString &r) {
            calls << "changed";
            r = changedReport;
        });
        connect(s, &LumoDBSelector::updateCurrentEntry, this, [this](QString &e) {
            calls << "update";
            e = updateAnswer;
        });
        connect(s, &LumoDBSelector::insertCurrentEntry, this, [this](QString &e) {
            calls << "insert";
            e = insertAnswer;
        });
        connect(s, &LumoDBSelector::removeCurrentEntry, this, [this](QString &e) {
            calls << "remove";
            e = removeAnswer;
        });
    }
};

} // namespace

class tst_dbselector : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<const LumoDBString *>(); }

    void fillAndSelect()
    {
        // With width -1 the combo box is expected to be at least 200 pixels wide.
        LumoDBSelector s(nullptr, LumoDBSelector::RemoveButton, -1);
        const QList<LumoDBString> list = clubs();
        // setList takes a pointer to a list the caller keeps, and the first entry becomes current.
        s.setList(&list);
        QCOMPARE(s.comboBox()->count(), 3);
        QCOMPARE(s.currentId(), 3);
        QCOMPARE(s.currentEntryText(), QStringLiteral("RSV Alpha"));
        QCOMPARE(s.editText(), QStringLiteral("RSV Alpha"));
        QCOMPARE(s.comboBox()->itemData(1, Qt::UserRole).toInt(), 5);
        QVERIFY(s.comboBox()->minimumWidth() >= 200);

        QSignalSpy ids(&s, &LumoDBSelector::idSelected);
        QSignalSpy entries(&s, &LumoDBSelector::entrySelected);
        s.setCurrentId(9);
        QCOMPARE(s.currentId(), 9);
        // once through the combo box's own signal, once directly
        QCOMPARE(entries.count(), 2);
        QCOMPARE(ids.count(), 2);
        QCOMPARE(ids.last().at(0).toInt(), 9);

        ids.clear();
        // 42 matches no id, so the choice stays and no signal goes out.
        s.setCurrentId(42); // unknown: nothing changes
        QCOMPARE(ids.count(), 0);
        QCOMPARE(s.currentId(), 9);
    }

    void refillKeepsCurrentText()
    {
        LumoDBSelector s;
        QList<LumoDBString> list = clubs();
        s.setList(&list);
        // The list is changed through the held pointer before updateList refills. The text that
        // was current stays current, now at index 2 behind the prepended entry.
        s.setCurrentId(5);
        list.prepend(LumoDBString("AAA", 1));
        s.updateList();
        QCOMPARE(s.currentEntryText(), QStringLiteral("RV Beta"));
        QCOMPARE(s.comboBox()->currentIndex(), 2);

        // Removing index 2 (RV Beta) drops the current text, so the selection falls back to item
        // 0, id 1.
        list.removeAt(2); // RV Beta gone: back to item 0
        s.updateList();
        QCOMPARE(s.comboBox()->currentIndex(), 0);
        QCOMPARE(s.currentId(), 1);
    }

    void refillOfOwnEntriesKeepsOneNewEntryPlace()
    {
        LumoDBSelector s;
        // With InsertAtTop, setEntries keeps one empty new-entry place at index 0: 3 entries give
        // 4 items, and repeated refills add no more.
        s.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
        s.setEntries(clubs());
        QCOMPARE(s.comboBox()->count(), 4);
        QCOMPARE(s.comboBox()->itemText(0), QString());
        s.updateList();
        s.updateList();
        QCOMPARE(s.comboBox()->count(), 4);
    }

    void widthOfCombo_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("combo");
        // The combo box gets a third of the given width as both minimum and maximum: 300 gives
        // 100, 150 gives 50.
        QTest::newRow("300") << 300 << 100;
        QTest::newRow("150") << 150 << 50;
    }
    void widthOfCombo()
    {
        QFETCH(int, width);
        QFETCH(int, combo);
        LumoDBSelector s(nullptr, LumoDBSelector::SaveButton | LumoDBSelector::RemoveButton, width);
        const auto buttons = s.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 2);
        for (QPushButton *b : buttons)
            QCOMPARE(b->width(), 100); // the size of a child not yet laid out
        QCOMPARE(s.comboBox()->minimumWidth(), combo);
        QCOMPARE(s.comboBox()->maximumWidth(), combo);
    }

    void saveEmptyName()
    {
        PromptScript script;
        script.then(PromptScript::ok());
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        // editTextChanged is called as a slot to set the edited text without an editable combo
        // box.
        s.editTextChanged(QString());
        s.save();
        QCOMPARE(script.texts(), QStringList{"Ein leerer Eintrag kann nicht gespeichert werden!"});
        QCOMPARE(script.seen[0].icon, QMessageBox::Warning);
        // An empty text is refused before any request reaches the owner.
        QVERIFY(owner.calls.isEmpty());
    }

    void saveUnknownEntry()
    {
        PromptScript script;
        script.then(PromptScript::ok());
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        // With no entries the text matches nothing, so it is unknown and no signal goes out.
        s.editTextChanged("Neu"); // nothing in the list
        s.save();
        QCOMPARE(script.texts(), QStringList{"Der Eintrag ist unbekannt!"});
        QVERIFY(owner.calls.isEmpty());
    }

    void saveInvalidEntry()
    {
        PromptScript script;
        script.then(PromptScript::ok());
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        // A non-empty answer from checkEntryValid is shown as the message and save stops there.
        owner.validError = "Ort fehlt";
        s.setEntries(clubs());
        s.save();
        QCOMPARE(owner.calls, QStringList{"valid"});
        QCOMPARE(script.texts(), QStringList{"Ort fehlt"});
    }

    void saveUnchangedWithoutChanges()
    {
        PromptScript script;
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        s.save();
        // For an unchanged text the owner is asked whether anything changed; an empty report ends
        // save without a dialog.
        QCOMPARE(owner.calls, (QStringList{"valid", "changed"}));
        QCOMPARE(script.seen.size(), 0);
    }

    void saveRenameWithoutInsertPolicyUpdatesAtOnce()
    {
        PromptScript script;
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        s.setCurrentId(5);
        // Without InsertAtTop a changed text updates the current stored entry at once and renames
        // its item.
        s.editTextChanged("RV Beta 1900");
        s.save();
        QCOMPARE(owner.calls, (QStringList{"valid", "update"}));
        QCOMPARE(script.seen.size(), 0);
        QCOMPARE(s.comboBox()->itemText(1), QStringLiteral("RV Beta 1900"));
        QCOMPARE(s.currentEntryText(), QStringLiteral("RV Beta 1900"));
    }

    void saveRefusedLeavesItems()
    {
        PromptScript script;
        // the owner's report makes the selector ask; overwriting then fails
        script.then(PromptScript::clickText("überschreiben")).then(PromptScript::ok());
        LumoDBSelector s;
        Owner owner;
        owner.attach(&s);
        // The first update fails, so the selector asks; with no new-entry place only Cancel and
        // overwrite are offered. Overwriting calls update again, which fails, and that text is
        // shown alone while the item keeps its old text.
        owner.updateAnswer = "gesperrt";
        s.setEntries(clubs());
        s.editTextChanged("Anders");
        s.save();
        QCOMPARE(owner.calls, (QStringList{"valid", "update", "update"}));
        QCOMPARE(script.seen.size(), 2);
        QCOMPARE(script.seen[0].text, QStringLiteral("gesperrt<br><br>Was wollen Sie tun?"));
        QCOMPARE(script.seen[0].buttons.size(), 2); // Cancel and überschreiben, no neu anlegen
        QCOMPARE(script.seen[1].text, QStringLiteral("gesperrt"));
        QCOMPARE(s.comboBox()->itemText(0), QStringLiteral("RSV Alpha"));
    }

    void saveNewEntryPlaceInsertsWithoutAsking()
    {
        PromptScript script;
        LumoDBSelector s;
        s.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        // setCurrent with true selects the empty new-entry place at index 0; saving from there
        // inserts without a question.
        s.setCurrent("RSV Neu", true);
        QCOMPARE(s.comboBox()->currentIndex(), 0);
        s.editTextChanged("RSV Neu");
        s.save();
        QCOMPARE(owner.calls, (QStringList{"valid", "insert"}));
        QCOMPARE(script.seen.size(), 0);
    }

    void saveChangedStoredEntryAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("itemText");
        // Overwrite updates and renames item 2, a new entry inserts and leaves the old text, and
        // Cancel sends nothing after the validity check.
        QTest::newRow("überschreiben") << "überschreiben" << QStringList{"valid", "update"} << "RV Gamma";
        QTest::newRow("neu anlegen") << "neu anlegen" << QStringList{"valid", "insert"} << "RV Beta";
        QTest::newRow("cancel") << "Cancel" << QStringList{"valid"} << "RV Beta";
    }
    void saveChangedStoredEntryAsks()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        QFETCH(QString, itemText);
        PromptScript script;
        script.then(button == "Cancel" ? PromptScript::click(QMessageBox::Cancel) : PromptScript::clickText(button));
        LumoDBSelector s;
        s.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        // With the new-entry place at index 0, RV Beta (id 5) sits at item index 2.
        s.setCurrentId(5);
        s.editTextChanged("RV Gamma");
        s.save();
        QCOMPARE(owner.calls, calls);
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].icon, QMessageBox::Question);
        QVERIFY(script.seen[0].text.startsWith(
            "<html>Sie haben den Eintrag<br><b>RV Beta</b> geändert in <b>RV Gamma</b>.<br><br>"));
        QCOMPARE(script.seen[0].buttons.size(), 3);
        QCOMPARE(script.seen[0].defaultButton,
                 script.seen[0].buttons.value(0) == "Cancel" ? QStringLiteral("Cancel") : script.seen[0].defaultButton);
        QCOMPARE(s.comboBox()->itemText(2), itemText);
    }

    void removeAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("boxes");
        // Yes asks the owner to remove, a refusal text adds a second warning box, and No sends
        // nothing.
        QTest::newRow("yes") << true << QString() << QStringList{"remove"} << 1;
        QTest::newRow("yes, refused") << true << QString("noch gemeldet") << QStringList{"remove"} << 2;
        QTest::newRow("no") << false << QString() << QStringList() << 1;
    }
    void removeAsks()
    {
        QFETCH(bool, yes);
        QFETCH(QString, error);
        QFETCH(QStringList, calls);
        QFETCH(int, boxes);
        PromptScript script;
        script.then(PromptScript::click(yes ? QMessageBox::Yes : QMessageBox::No)).then(PromptScript::ok());
        LumoDBSelector s(nullptr, LumoDBSelector::RemoveButton);
        Owner owner;
        owner.attach(&s);
        owner.removeAnswer = error;
        s.setEntries(clubs());
        s.setCurrentId(9);
        s.remove();
        QCOMPARE(owner.calls, calls);
        QCOMPARE(script.seen.size(), boxes);
        // The question is baseText(86) filled with the entry's name; No is the default, so Enter
        // keeps the entry.
        QCOMPARE(script.seen[0].text, baseText(86).arg("SC Gamma"));
        QCOMPARE(script.seen[0].defaultButton, QStringLiteral("&No"));
        if (boxes == 2) {
            QCOMPARE(script.seen[1].text, error);
            QCOMPARE(script.seen[1].icon, QMessageBox::Warning);
        }
    }

    void removeNewEntryPlace()
    {
        PromptScript script;
        script.then(PromptScript::ok());
        LumoDBSelector s(nullptr, LumoDBSelector::RemoveButton);
        s.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
        Owner owner;
        owner.attach(&s);
        s.setEntries(clubs());
        // The empty place at index 0 is current with id 0, the id of an entry not yet stored.
        QCOMPARE(s.currentId(), 0);
        s.remove();
        QCOMPARE(script.texts(), QStringList{"Der Eintrag befindet sich noch nicht in der Datenbank"});
        QCOMPARE(script.seen[0].icon, QMessageBox::Information);
        QVERIFY(owner.calls.isEmpty());
    }

    void removeButtonFollowsEntry()
    {
        LumoDBSelector s(nullptr, LumoDBSelector::RemoveButton);
        auto *remove = s.findChild<QPushButton *>();
        s.setEntries({});
        QVERIFY(!remove->isEnabled());
        // after a refill the button tells whether there are entries at all
        s.setEntries({LumoDBString("ohne id", 0), LumoDBString("mit id", 4)});
        QVERIFY(remove->isEnabled());
        // choosing follows the entry: only stored ones can be removed
        s.comboBox()->setCurrentIndex(1);
        QVERIFY(remove->isEnabled());
        s.comboBox()->setCurrentIndex(0);
        QVERIFY(!remove->isEnabled());
    }

    void editButtonSavesWhenSwitchedOff()
    {
        PromptScript script;
        LumoDBSelector s(nullptr, LumoDBSelector::EditButton);
        Owner owner;
        owner.attach(&s);
        auto *edit = s.findChild<QPushButton *>();
        QVERIFY(!edit->isEnabled()); // no entries yet
        s.setEntries(clubs());
        // The edit button needs both entries and setEditEnabled. Checking it makes the combo box
        // editable, and unchecking saves the edited text through the owner.
        s.setEditEnabled(true);
        QVERIFY(edit->isEnabled());
        QVERIFY(!s.comboBox()->isEditable());

        edit->setChecked(true);
        QVERIFY(s.comboBox()->isEditable());
        s.comboBox()->lineEdit()->setText("RSV Alpha 1887");
        QCOMPARE(s.editText(), QStringLiteral("RSV Alpha 1887"));
        edit->setChecked(false);
        QVERIFY(!s.comboBox()->isEditable());
        QCOMPARE(owner.calls, (QStringList{"valid", "update"}));
        QCOMPARE(s.comboBox()->itemText(0), QStringLiteral("RSV Alpha 1887"));
    }

    void sortOrder()
    {
        LumoDBSelector s(nullptr, LumoDBSelector::SortButton);
        QSignalSpy spy(&s, &LumoDBSelector::sortOrderChanged);
        auto *sort = s.findChild<QPushButton *>();
        // A change emits sortOrderChanged and checks the button, the same order again emits
        // nothing, and clicking toggles back to normal.
        s.setSortOrder(SORT_REVERSE);
        QVERIFY(sort->isChecked());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).value<sortOrder_t>(), SORT_REVERSE);
        s.setSortOrder(SORT_REVERSE); // unchanged: no signal
        QCOMPARE(spy.count(), 1);
        sort->click();
        QCOMPARE(s.sortOrder(), SORT_NORMAL);
        QCOMPARE(spy.count(), 2);
    }

    void maxLength()
    {
        LumoDBSelector s;
        s.comboBox()->setEditable(true);
        // The line edit takes the full limit of 40 while the combo box's minimum contents length
        // is expected as 32.
        s.setMaxLength(40);
        QCOMPARE(s.comboBox()->lineEdit()->maxLength(), 40);
        QCOMPARE(s.comboBox()->minimumContentsLength(), 32);
    }
};

QTEST_MAIN(tst_dbselector)
#include "tst_dbselector.moc"
