// The competition form and its dialog: the widgets the edited competition
// follows, the choice list over an address file, saving, overwriting and
// removing through the selector's questions, the failures, the day of a past
// competition, and the web search that fills the form from the calendar.

#include "ShotSupport.h"
#include "AddressDB.h"
#include "HttpCompetitionWidget.h"
#include "HttpEngine.h"
#include "HttpSarnetReader.h"
#include "HttpTestServer.h"
#include "LanguageManager.h"
#include "LumoComboBox.h"
#include "LumoDBSelector.h"
#include "LumoPrompt.h"
#include "ManualClock.h"
#include "WettkampfDialog.h"
#include "WettkampfEdit.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The frame tests' scripted answers to modal questions; needs QtTest first.
#include "../frame/promptscript.h"

namespace {

// Upper bound for the QTRY waits on the calendar's tabs, which fill only after the test HTTP
// server has answered: ten seconds.
const int WaitMs = 10000;

// Reads "yyyy-MM-dd" text. A malformed text gives an invalid QDate, so a typo in a test shows up
// as a failed comparison rather than as a wrong day.
QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// Sets only day, name, place and organiser. Every other field keeps its default, so the tests take
// ids from insertCompetition or from the edit, never from this record.
Competition competition(const char *date, const QString &name, const QString &place, const QString &organiser)
{
    Competition c;
    c.Datum = day(date);
    c.Name = name;
    c.Ort = place;
    c.Veranstalter = organiser;
    return c;
}

// Answers the modal questions in order and keeps what was asked; a question
// beyond the script fails the test.
struct Prompts : PromptScript {
    // Queues a click on the button with this text as the answer to the next unanswered question.
    // Returning *this lets answers be chained, and they are used in the order they were queued.
    Prompts &answer(const QString &buttonText)
    {
        then(clickText(buttonText));
        return *this;
    }
    // A question that arrived with no queued answer fails the test here and names the last
    // question seen. When the test has already failed, it stays quiet, so the first failure is the
    // one reported.
    ~Prompts()
    {
        if (unexpected && !QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("unexpected question: ") + seen.last().text));
    }
};

// Collects what messageBox() shows.
struct Boxes {
    // Each box's text and icon, in the order the boxes were shown. refusedWrites compares the
    // first of them with the database's last error.
    QList<QPair<QString, QMessageBox::Icon>> shown;
    // The handler captures this, so a Boxes must outlive every message box raised in its scope.
    // The destructor removes the handler, so later boxes do not write into a dead object.
    Boxes()
    {
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon icon) { shown << qMakePair(text, icon); });
    }
    ~Boxes() { setMessageBoxHandler({}); }
};

// Every item of the selector's combo in order, including the empty first item that the
// database-backed list shows ahead of the stored names.
QStringList comboTexts(const WettkampfEdit &edit)
{
    QStringList texts;
    const QComboBox *combo = edit.selector()->comboBox();
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Searches all push buttons below parent and returns the first whose tool tip matches, or nullptr.
// Callers that click at once rely on the tip being present.
QPushButton *buttonWithTip(QWidget *parent, const QString &tip)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

// Same search by visible text, used to find the dialog's own buttons by their translated labels.
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Clears the field and then sends the text key by key, as a user would type it, so the form reacts
// to the same edits it gets from the keyboard rather than to a bare setText.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test function, and each row of a data-driven one, runs against its own freshly made address
// file and the fixed manual clock, whose today is 2024-03-14.
class tst_wettkampfedit : public QObject {
    Q_OBJECT

private:
    // 2024-03-14 noon, UTC.
    ManualClock m_clock{1710417600000LL};
    // Holds every address file of the run. QTemporaryDir removes it, and them, when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // The file of the test now running, set by makeFile() and opened again by each test.
    QString m_path;
    // Counts the files made so far, so that names run adressen1.ldb, adressen2.ldb and so on, and
    // no test opens a file an earlier test has changed.
    int m_files = 0;
    // Rows of the file made by init(): IDs of "Alpha", "Beta" (last year)
    // and "Gamma".
    int m_alpha = 0, m_beta = 0, m_gamma = 0;

    // A fresh address file holding three competitions.
    bool makeFile()
    {
        // Each init() call takes the next number: the third call, whether it serves a plain test
        // or a data row, writes adressen3.ldb.
        m_path = m_dir.filePath(QStringLiteral("adressen%1.ldb").arg(++m_files));
        AddressDB db;
        // A file that cannot be opened makes init()'s QVERIFY fail before the test body runs.
        if (!db.open(m_path))
            return false;
        Competition a = competition("2024-04-06", "Alpha", "Halle A", "RV Alpha");
        Competition b = competition("2023-05-20", "Beta", "Halle B", "RV Beta");
        Competition g = competition("2024-09-01", "Gamma", "Halle G", "RV Gamma");
        // Inserted in the order Alpha, Beta, Gamma, which is the order the list tests expect.
        // Tests that see an id greater than m_gamma know it belongs to a row stored after these
        // three.
        m_alpha = db.insertCompetition(a);
        m_beta = db.insertCompetition(b);
        m_gamma = db.insertCompetition(g);
        // An id of zero or less from insertCompetition counts as a failed insert.
        return m_alpha > 0 && m_beta > 0 && m_gamma > 0;
    }

    // A row that cannot be read comes back with ID -1, which is how saveAndRemoveButtons confirms
    // that a removed row is gone.
    static Competition stored(AddressDB &db, int id)
    {
        Competition c;
        if (!db.getCompetition(c, id))
            c.ID = -1;
        return c;
    }

private slots:
    void initTestCase()
    {
        // These two names choose the QSettings store, so the settings written here and in
        // webSearch land where the code under test reads them.
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("Skorbild"));
        QSettings().setValue(QStringLiteral("HTTP_enabled"), true);
        QVERIFY(m_dir.isValid());
    }

    // A fresh file for every test and every data row keeps one test's inserts, renames and
    // removals from reaching the next.
    void init() { QVERIFY(makeFile()); }

    // Clears the global prompt and message-box handlers, the test server's query address and the
    // HTTP queue, so that a failing test leaves no script, server address or pending request
    // behind for the next one.
    void cleanup()
    {
        LumoPrompt::setHandler({});
        setMessageBoxHandler({});
        QSettings().remove(HttpSarnetReader::QueryUrlKey);
        HttpEngine::instance()->clearQueue();
    }

    void formFollowsWidgets_data()
    {
        // The number picks which line edit gets the messy text and which Competition field is then
        // compared.
        QTest::addColumn<int>("field"); // 0 name, 1 place, 2 organiser
        QTest::newRow("name") << 0;
        QTest::newRow("place") << 1;
        QTest::newRow("organiser") << 2;
    }

    void formFollowsWidgets()
    {
        QFETCH(int, field);
        // No database here. The third constructor argument is true only in the tests that look for
        // the save and remove buttons, and the fourth only in fixedMode.
        WettkampfEdit edit(nullptr, nullptr, false, false, &m_clock);
        QCOMPARE(edit.title(), QStringLiteral("Wettbewerb"));
        QCOMPARE(edit.competition().Datum, m_clock.today());
        QCOMPARE(edit.dateEdit()->date(), m_clock.today());
        // The earliest day the date edit offers is the clock's today, 2024-03-14.
        QCOMPARE(edit.dateEdit()->minimumDate(), m_clock.today());

        QLineEdit *line = field == 0   ? edit.selector()->comboBox()->lineEdit()
                          : field == 1 ? edit.placeEdit()
                                       : edit.organiserEdit();
        QVERIFY(line);
        // Spaces at both ends are dropped and inner runs, the tab included, shrink to one space,
        // giving "Großer Preis von Nord" in whichever field was typed.
        typeInto(line, QStringLiteral("  Großer   Preis \t von  Nord "));
        const Competition &c = edit.competition();
        const QString got = field == 0 ? c.Name : field == 1 ? c.Ort : c.Veranstalter;
        QCOMPARE(got, QStringLiteral("Großer Preis von Nord"));

        edit.dateEdit()->setDate(day("2024-05-01"));
        QCOMPARE(edit.competition().Datum, day("2024-05-01"));
        // A day before the form was built cannot be typed.
        edit.dateEdit()->setDate(day("2024-03-01"));
        // 2024-03-01 lies before the minimum of 2024-03-14, so the competition keeps today rather
        // than the day that was set.
        QCOMPARE(edit.competition().Datum, m_clock.today());
    }

    // The combo follows inserts and removals in the database with no call on the edit in between.
    void listFollowsDatabase()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfEdit edit(nullptr, &db, false, false, &m_clock);
        // The empty first entry stands for a competition not yet stored, followed by the stored
        // names in the order they were inserted.
        QCOMPARE(comboTexts(edit), (QStringList{"", "Alpha", "Beta", "Gamma"}));
        QCOMPARE(edit.selector()->comboBox()->insertPolicy(), QComboBox::InsertAtCurrent);

        Competition d = competition("2024-10-10", "Delta", "Halle D", "");
        QVERIFY(db.insertCompetition(d) > 0);
        QCOMPARE(comboTexts(edit), (QStringList{"", "Alpha", "Beta", "Gamma", "Delta"}));
        // removeWettkampf updates the list at once. deleteCompetition below sends no signal, so
        // the list still shows the deleted entry.
        QVERIFY(db.removeWettkampf(m_alpha));
        QCOMPARE(comboTexts(edit), (QStringList{"", "Beta", "Gamma", "Delta"}));

        // Choosing an entry shows the stored competition.
        edit.setCompetitionId(m_gamma);
        QCOMPARE(edit.currentId(), m_gamma);
        QCOMPARE(edit.placeEdit()->text(), QStringLiteral("Halle G"));
        QCOMPARE(edit.organiserEdit()->text(), QStringLiteral("RV Gamma"));
        QCOMPARE(edit.dateEdit()->date(), day("2024-09-01"));
        QCOMPARE(edit.competition().Name, QStringLiteral("Gamma"));
        QCOMPARE(edit.competition().Ort, QStringLiteral("Halle G"));

        // One that has gone from the file meanwhile (no signal) resets the
        // form to today without place and organiser.
        QVERIFY(db.deleteCompetition(unsigned(d.ID)));
        // In {"", "Beta", "Gamma", "Delta"}, index 3 is Delta, whose row was just deleted, so
        // choosing it exercises the missing-row path.
        edit.selector()->comboBox()->setCurrentIndex(3);
        QCOMPARE(edit.placeEdit()->text(), QString());
        QCOMPARE(edit.organiserEdit()->text(), QString());
        QCOMPARE(edit.dateEdit()->date(), m_clock.today());
        QCOMPARE(edit.competition().Datum, m_clock.today());
    }

    // In fixed mode the list starts empty and afterwards shows only the competition set on it,
    // with NoInsert as its insert policy.
    void fixedMode()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfEdit edit(nullptr, &db, false, true, &m_clock);
        QVERIFY(comboTexts(edit).isEmpty());
        QCOMPARE(edit.selector()->comboBox()->insertPolicy(), QComboBox::NoInsert);

        edit.setCompetitionId(m_gamma);
        QCOMPARE(comboTexts(edit), QStringList{"Gamma"});
        QCOMPARE(edit.currentId(), m_gamma);
        QCOMPARE(edit.placeEdit()->text(), QStringLiteral("Halle G"));
        Competition d = competition("2024-10-10", "Delta", "Halle D", "");
        QVERIFY(db.insertCompetition(d) > 0);
        // Delta, inserted after the choice, does not join the fixed list.
        QCOMPARE(comboTexts(edit), QStringList{"Gamma"});

        // A new name renames the one competition at once, without asking.
        Prompts prompts;
        QLineEdit *name = edit.selector()->comboBox()->lineEdit();
        typeInto(name, QStringLiteral("Gamma Pokal"));
        QTest::keyClick(name, Qt::Key_Return);
        // With NoInsert, pressing Return on a new name does not add a second item.
        QCOMPARE(edit.selector()->comboBox()->count(), 1);
        edit.save();
        QVERIFY(prompts.seen.isEmpty());
        QCOMPARE(stored(db, m_gamma).Name, QStringLiteral("Gamma Pokal"));
        // Four rows: the three from init() plus Delta. The rename changed Gamma's row in place
        // instead of storing a new one.
        QCOMPARE(db.getCount("wettkampf"), 4);
    }

    // A competition before the day the form was built keeps its own day:
    // shown, reported as unchanged and stored again as it was.
    void pastDayKept()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfDialog dialog(&db, &m_clock);
        WettkampfEdit *edit = dialog.editor();
        // Beta's day, 2023-05-20, lies before the clock's today of 2024-03-14, yet it is shown
        // unchanged.
        edit->setCompetitionId(m_beta);
        QCOMPARE(edit->dateEdit()->date(), day("2023-05-20"));
        QCOMPARE(edit->competition().Datum, day("2023-05-20"));
        QString report;
        // The early day is not reported as a change, even though it lies below the earliest day a
        // user can type.
        edit->checkEntryChanged(report);
        QCOMPARE(report, QString());

        Prompts prompts;
        prompts.answer(QStringLiteral("überschreiben"));
        typeInto(edit->organiserEdit(), QStringLiteral("RSV Beta"));
        // The button with this label accepts the dialog; the answer queued above settles the
        // overwrite question it raises.
        buttonWithText(&dialog, baseText(73))->click();
        QCOMPARE(prompts.seen.size(), 1);
        // The one question lists only the organiser. The date line is missing because the kept day
        // counts as unchanged.
        QVERIFY(prompts.seen.first().text.startsWith(QStringLiteral("der <b>Veranstalter</b> wurde geändert<br>")));
        QVERIFY(!prompts.seen.first().text.contains(QStringLiteral("Datum")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Overwriting stores into Beta's own row, and the dialog reports that row's id.
        QCOMPARE(dialog.resultId(), m_beta);
        const Competition b = stored(db, m_beta);
        QCOMPARE(b.Datum, day("2023-05-20"));
        QCOMPARE(b.Veranstalter, QStringLiteral("RSV Beta"));

        // The next competition chosen brings the earliest day back to the
        // day the form was built.
        edit->setCompetitionId(m_alpha);
        // After Alpha (2024-04-06), the earliest day drops back to 2024-03-14.
        QCOMPARE(edit->dateEdit()->minimumDate(), m_clock.today());
        // Reset by a competition that is gone: today.
        edit->setCompetition(nullptr);
        QCOMPARE(edit->competition().Datum, m_clock.today());
    }

    void pastDayFromTheCaller()
    {
        // The live ticker's way: no database, the form filled with the
        // competition it holds.
        WettkampfDialog dialog(nullptr, &m_clock);
        // One day before the clock's today. Without a database, the form still keeps that day
        // rather than raising it to today.
        const Competition yesterday = competition("2024-03-13", "Landesmeisterschaft", "Halle", "RV Nord");
        dialog.editor()->setCompetition(&yesterday);
        QCOMPARE(dialog.editor()->competition().Datum, day("2024-03-13"));
        QCOMPARE(dialog.editor()->competition().Name, QStringLiteral("Landesmeisterschaft"));
        QCOMPARE(dialog.editor()->competition().Veranstalter, QStringLiteral("RV Nord"));
        // The name shows as the combo's text even though no database list backs it.
        QCOMPARE(dialog.editor()->selector()->comboBox()->currentText(), QStringLiteral("Landesmeisterschaft"));
    }

    void newCompetitionThroughOk()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        // The script is empty, so any question raised would fail the test in the Prompts
        // destructor.
        Prompts prompts; // no question: a new name is stored at once
        WettkampfDialog dialog(&db, &m_clock);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wettkampf Dialog"));
        WettkampfEdit *edit = dialog.editor();
        // An id of 0 means no stored competition is chosen yet.
        QCOMPARE(edit->currentId(), 0);
        typeInto(edit->selector()->comboBox()->lineEdit(), QStringLiteral(" Neuer   Pokal "));
        typeInto(edit->placeEdit(), QStringLiteral("Halle  N"));
        typeInto(edit->organiserEdit(), QStringLiteral("RV  Neu"));
        edit->dateEdit()->setDate(day("2024-04-20"));
        buttonWithText(&dialog, baseText(73))->click();

        QVERIFY(prompts.seen.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A row stored after the three from init() has a greater id than Gamma's.
        QVERIFY(dialog.resultId() > m_gamma);
        const Competition n = stored(db, dialog.resultId());
        QCOMPARE(n.Name, QStringLiteral("Neuer Pokal"));
        QCOMPARE(n.Ort, QStringLiteral("Halle N"));
        QCOMPARE(n.Veranstalter, QStringLiteral("RV Neu"));
        QCOMPARE(n.Datum, day("2024-04-20"));
        QCOMPARE(edit->currentId(), dialog.resultId());
        // The list now holds the stored name, and it is the current entry.
        QCOMPARE(edit->selector()->comboBox()->currentText(), QStringLiteral("Neuer Pokal"));
        QCOMPARE(edit->placeEdit()->text(), QStringLiteral("Halle N"));
    }

    // Three rows: no database with either button, and a database with Cancel. In each, resultId
    // stays 0 and nothing is written.
    void okAndCancel_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no database, Ok") << false << true;
        QTest::newRow("no database, Cancel") << false << false;
        QTest::newRow("database, Cancel") << true << false;
    }

    void okAndCancel()
    {
        QFETCH(bool, withDatabase);
        QFETCH(bool, ok);
        AddressDB db;
        QVERIFY(db.open(m_path));
        Prompts prompts;
        // The database is opened in every row but handed to the dialog only when withDatabase is
        // set, so the row count can be checked either way.
        WettkampfDialog dialog(withDatabase ? &db : nullptr, &m_clock);
        const Competition mine = competition("2024-03-20", "Pokal", "Halle", "RV");
        dialog.editor()->setCompetition(&mine);
        typeInto(dialog.editor()->placeEdit(), QStringLiteral("Andere Halle"));
        buttonWithText(&dialog, baseText(ok ? 73 : 68))->click();

        QCOMPARE(dialog.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.resultId(), 0);
        QVERIFY(prompts.seen.isEmpty());
        QCOMPARE(db.getCount("wettkampf"), 3);
        // The caller's record keeps its place while the form's copy holds the typed one.
        QCOMPARE(mine.Ort, QStringLiteral("Halle"));
        QCOMPARE(dialog.editor()->competition().Ort, QStringLiteral("Andere Halle"));
        // With a database the name is the list's; without one it comes
        // with the competition.
        if (!withDatabase)
            QCOMPARE(dialog.editor()->competition().Name, QStringLiteral("Pokal"));
    }

    // The report lists place, organiser and date in that fixed order, one line each, and compares
    // text with case.
    void changeReport_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("organiser");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("report");

        const QString p = QStringLiteral("der <b>Ort</b> wurde geändert<br>");
        const QString o = QStringLiteral("der <b>Veranstalter</b> wurde geändert<br>");
        const QString d = QStringLiteral("das <b>Datum</b> wurde geändert<br>");
        QTest::newRow("nothing") << "Halle A"
                                 << "RV Alpha" << day("2024-04-06") << "";
        // Only the case of one letter differs ("halle A" against "Halle A"), and that alone is
        // reported as a changed place.
        QTest::newRow("place, case only") << "halle A"
                                          << "RV Alpha" << day("2024-04-06") << p;
        QTest::newRow("organiser") << "Halle A"
                                   << "RV Alpha e.V." << day("2024-04-06") << o;
        QTest::newRow("date") << "Halle A"
                              << "RV Alpha" << day("2024-04-07") << d;
        // Halle B, an empty organiser and 2024-03-30 against Alpha's stored values give all three
        // lines, concatenated in order.
        QTest::newRow("all three, in order") << "Halle B"
                                             << "" << day("2024-03-30") << p + o + d;
    }

    void changeReport()
    {
        QFETCH(QString, place);
        QFETCH(QString, organiser);
        QFETCH(QDate, date);
        QFETCH(QString, report);
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfEdit edit(nullptr, &db, false, false, &m_clock);
        // Alpha is stored as Halle A, RV Alpha, 2024-04-06; each row above differs from that only
        // where its report says.
        edit.setCompetitionId(m_alpha);
        typeInto(edit.placeEdit(), place);
        typeInto(edit.organiserEdit(), organiser);
        edit.dateEdit()->setDate(date);
        QString got;
        edit.checkEntryChanged(got);
        QCOMPARE(got, report);
    }

    void saveAndRemoveButtons()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfEdit edit(nullptr, &db, true, false, &m_clock);
        // The two buttons sit inside the mysave child and are told apart by their tool tips.
        auto *buttons = edit.findChild<mysave *>();
        QVERIFY(buttons);
        QPushButton *save = buttonWithTip(buttons, QStringLiteral("Speichert den ausgewählten Wettkampf"));
        QPushButton *remove = buttonWithTip(buttons, QStringLiteral("Löscht den ausgewählten Wettkampf"));
        QVERIFY(save && remove);

        Prompts prompts;
        edit.setCompetitionId(m_gamma);
        typeInto(edit.placeEdit(), QStringLiteral("Neue Halle"));
        // Cancel keeps the stored row.
        prompts.answer(QStringLiteral("Cancel"));
        save->click();
        QCOMPARE(stored(db, m_gamma).Ort, QStringLiteral("Halle G"));
        prompts.answer(QStringLiteral("überschreiben"));
        save->click();
        // One question per click: the cancelled save and the overwrite.
        QCOMPARE(prompts.seen.size(), 2);
        QVERIFY(prompts.seen.last().text.startsWith(QStringLiteral("der <b>Ort</b> wurde geändert<br>")));
        QCOMPARE(stored(db, m_gamma).Ort, QStringLiteral("Neue Halle"));
        // Overwriting the place leaves Gamma's stored day, 2024-09-01, as it was.
        QCOMPARE(stored(db, m_gamma).Datum, day("2024-09-01"));
        QCOMPARE(edit.currentId(), m_gamma);

        // A new name for a stored competition: "neu anlegen" stores a second
        // row and leaves the first alone.
        typeInto(edit.selector()->comboBox()->lineEdit(), QStringLiteral("Gamma II"));
        // A changed name on a stored competition raises a question. "neu anlegen" stores a second
        // row and makes it the current one.
        prompts.answer(QStringLiteral("neu anlegen"));
        save->click();
        QCOMPARE(db.getCount("wettkampf"), 4);
        const int second = edit.currentId();
        QVERIFY(second > m_gamma);
        QCOMPARE(stored(db, second).Name, QStringLiteral("Gamma II"));
        QCOMPARE(stored(db, second).Ort, QStringLiteral("Neue Halle"));
        QCOMPARE(stored(db, m_gamma).Name, QStringLiteral("Gamma"));

        // Removal acts on the current entry, the second row. "No" keeps all four rows; "Yes"
        // deletes it, and the list returns to the three from init().
        prompts.answer(QStringLiteral("No"));
        remove->click();
        QCOMPARE(db.getCount("wettkampf"), 4);
        prompts.answer(QStringLiteral("Yes"));
        remove->click();
        QCOMPARE(db.getCount("wettkampf"), 3);
        QCOMPARE(stored(db, second).ID, -1);
        QCOMPARE(comboTexts(edit), (QStringList{"", "Alpha", "Beta", "Gamma"}));
        QVERIFY(prompts.done());
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("insert") << "insert";
        QTest::newRow("update") << "update";
        QTest::newRow("remove") << "remove";
    }

    void refusedWrites()
    {
        QFETCH(QString, action);
        AddressDB db;
        // Opened with the second argument true, under which every write these rows attempt fails
        // and sets the database's last error.
        QVERIFY(db.open(m_path, true));
        WettkampfEdit edit(nullptr, &db, true, false, &m_clock);
        auto *buttons = edit.findChild<mysave *>();
        Prompts prompts;
        Boxes boxes;
        if (action == QLatin1String("insert")) {
            // A new name with no chosen competition is stored without a question, as in
            // newCompetitionThroughOk, so nothing is queued.
            typeInto(edit.selector()->comboBox()->lineEdit(), QStringLiteral("Neu"));
        } else {
            edit.setCompetitionId(m_beta);
            // Update and remove first ask, and the queued answer lets the failing write go ahead.
            prompts.answer(action == QLatin1String("update") ? QStringLiteral("überschreiben") : QStringLiteral("Yes"));
        }
        typeInto(edit.placeEdit(), QStringLiteral("Halle X"));
        buttonWithTip(buttons, action == QLatin1String("remove")
                                   ? QStringLiteral("Löscht den ausgewählten Wettkampf")
                                   : QStringLiteral("Speichert den ausgewählten Wettkampf"))
            ->click();

        // Exactly one critical box appears, and its text is the database's own error.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().second, QMessageBox::Critical);
        QVERIFY(!boxes.shown.first().first.isEmpty());
        QCOMPARE(boxes.shown.first().first, db.lastError());
        QVERIFY(prompts.done());
        // Nothing changed, and the form keeps what was typed.
        QCOMPARE(db.getCount("wettkampf"), 3);
        QCOMPARE(stored(db, m_beta).Ort, QStringLiteral("Halle B"));
        QCOMPARE(edit.placeEdit()->text(), QStringLiteral("Halle X"));
        QCOMPARE(edit.competition().Ort, QStringLiteral("Halle X"));
        // A failed insert leaves no id; a failed update or remove keeps Beta chosen.
        QCOMPARE(edit.currentId(), action == QLatin1String("insert") ? 0 : m_beta);
    }

    void webSearch()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        // The first entry echoes the request's FROM as its day, so its date is always the first
        // day of the searched range; the second is fixed at 2024-03-15.
        server.handler = [](const HttpTestRequest &r) {
            HttpTestResponse response;
            const QString from = r.query().queryItemValue("FROM");
            response.body =
                QStringLiteral(
                    R"([{"date":"%1","name":"Frühjahrspokal","place":"Halle Süd","nation":"GER","url":""},)"
                    R"({"date":"2024-03-15","name":"Kunstrad-Cup","place":"Halle Ost","nation":"GER","url":""}])")
                    .arg(from)
                    .toUtf8();
            return response;
        };
        // Points the calendar reader at the test server. cleanup() removes the key again.
        QSettings().setValue(HttpSarnetReader::QueryUrlKey, server.url("/calendarquery.php").toString());

        WettkampfEdit edit(nullptr, nullptr, false, false, &m_clock);
        // The calendar widget exists only after the first search click, and it is created as a
        // child of the form.
        QVERIFY(!edit.calendar());
        QCOMPARE(edit.searchButton()->toolTip(),
                 QStringLiteral("Sucht im <b>Internet</b> nach <b>Ausschreibungen</b> <br>für das angegebenen Datum"));
        typeInto(edit.organiserEdit(), QStringLiteral("RV Nord"));
        edit.dateEdit()->setDate(day("2024-03-15"));
        edit.searchButton()->click();
        HttpCompetitionWidget *calendar = edit.calendar();
        QVERIFY(calendar);
        QCOMPARE(calendar->parent(), &edit);
        QVERIFY(calendar->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(calendar->tabs()->count(), 1, WaitMs);
        QCOMPARE(server.requests.size(), 1);
        // The search spans two days either side of the form's day: 2024-03-15 gives FROM
        // 2024-03-13 and UNTIL 2024-03-17.
        QCOMPARE(server.requests.first().query().queryItemValue("FROM"), QStringLiteral("2024-03-13"));
        QCOMPARE(server.requests.first().query().queryItemValue("UNTIL"), QStringLiteral("2024-03-17"));

        // The entry of 13 March lies before today (14 March) and keeps its
        // day in the form.
        const QList<CompetitionButton *> picks = calendar->tabs()->widget(0)->findChildren<CompetitionButton *>();
        QCOMPARE(picks.size(), 2);
        // Choosing the entry hides the calendar and fills name, place and day.
        picks.first()->click();
        QVERIFY(calendar->isHidden());
        QCOMPARE(edit.selector()->comboBox()->currentText(), QStringLiteral("Frühjahrspokal"));
        QCOMPARE(edit.placeEdit()->text(), QStringLiteral("Halle Süd"));
        // The organiser typed earlier is cleared, because the calendar entry carries none.
        QCOMPARE(edit.organiserEdit()->text(), QString());
        // 2024-03-13 lies one day before today and is kept, as in pastDayKept.
        QCOMPARE(edit.dateEdit()->date(), day("2024-03-13"));
        const Competition &c = edit.competition();
        QCOMPARE(c.Name, QStringLiteral("Frühjahrspokal"));
        QCOMPARE(c.Ort, QStringLiteral("Halle Süd"));
        QCOMPARE(c.Datum, day("2024-03-13"));

        // The next search reuses the dialog, around the form's day.
        edit.searchButton()->click();
        // The second click reuses the same widget; there is still only one child of that type.
        QCOMPARE(edit.calendar(), calendar);
        QCOMPARE(edit.findChildren<HttpCompetitionWidget *>().size(), 1);
        QVERIFY(calendar->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(calendar->tabs()->count(), 1, WaitMs);
        // The form's day is now 2024-03-13, so FROM moves two days earlier, to 2024-03-11.
        QCOMPARE(server.requests.at(1).query().queryItemValue("FROM"), QStringLiteral("2024-03-11"));
        // The second button is the fixed Kunstrad-Cup entry, dated 2024-03-15.
        calendar->tabs()->widget(0)->findChildren<CompetitionButton *>().at(1)->click();
        QCOMPARE(edit.competition().Name, QStringLiteral("Kunstrad-Cup"));
        QCOMPARE(edit.competition().Datum, day("2024-03-15"));
    }

    void screenshot()
    {
        AddressDB db;
        QVERIFY(db.open(m_path));
        WettkampfDialog dialog(&db, &m_clock);
        dialog.editor()->setCompetitionId(m_alpha);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *form = qobject_cast<QFormLayout *>(dialog.editor()->layout());
        QVERIFY(form);
        QStringList labels;
        // Collects the label of each form row, skipping rows that have no QLabel in the label
        // role.
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
            if (auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
                labels << label->text();
        }
        QCOMPARE(labels, (QStringList{"Tag:", "Wettbewerb:", "Ort:", "Veranstalter:"}));
        // The image is written next to the test binary, since the path is built from the
        // application directory.
        const QString shot = QCoreApplication::applicationDirPath() + "/competition-editor.png";
        QVERIFY(ShotTest::saveShot(&dialog, shot));

        // The form as other stations embed it, with its save and remove
        // buttons.
        WettkampfEdit withButtons(nullptr, &db, true, false, &m_clock);
        withButtons.setCompetitionId(m_gamma);
        withButtons.show();
        QVERIFY(QTest::qWaitForWindowExposed(&withButtons));
        const QString second = QCoreApplication::applicationDirPath() + "/competition-form-buttons.png";
        QVERIFY(ShotTest::saveShot(&withButtons, second));
    }
};

QTEST_MAIN(tst_wettkampfedit)
#include "tst_wettkampfedit.moc"
