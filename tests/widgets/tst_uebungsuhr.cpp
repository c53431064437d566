#include <QtTest>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTextTable>
#include <QTranslator>
#include <QVBoxLayout>

#include "LumoPrompt.h"
#include "LumoTextView.h"
#include "ManualClock.h"
#include "ResizeLabel.h"
#include "TrainingsZeitenStore.h"
#include "Uebungsuhr.h"
#include "UebungsuhrWidget.h"
#include "WidgetTestSupport.h"

// The training-times pane and the four-pane display, on a hand-set clock:
// time moves only through updateTime() (or the display's update()), so every
// text and colour is checked at an exact second of the sender's clock.
namespace {

using WidgetTest::at;
using WidgetTest::countdownOf;

void setTime(ManualClock &clock, time_t t) { clock.jumpWallMs(qint64(t) * 1000 - clock.nowMs()); }

// One slot per group, `interval` apart from `start`; the period ends one
// interval after the last slot.
TrainingsData schedule(time_t start, const QStringList &groups, int interval = 600)
{
    TrainingsData d;
    d.start = start;
    d.end = start + time_t(groups.size()) * interval;
    d.interval = interval;
    for (int i = 0; i < groups.size(); ++i) {
        TrainingsSlot s;
        s.time = start + time_t(i) * interval;
        s.setText(groups.at(i));
        d.slotList << s;
    }
    return d;
}

// 10:00 to 11:00, six slots of ten minutes, the third without a group.
TrainingsData morning()
{
    return schedule(at(10, 0), {"Gruppe A", "Gruppe B", "", "Gruppe D", "Gruppe E", "Gruppe F"});
}

ResizeLabel *labelOf(QWidget &w, const char *name) { return w.findChild<ResizeLabel *>(QLatin1String(name)); }
LumoTextView *tableOf(QWidget &w) { return w.findChild<LumoTextView *>(QStringLiteral("slots")); }

using WidgetTest::cellText;

// The rows of the slot table as "hh:mm group".
QStringList rowsOf(QWidget &w)
{
    QStringList rows;
    const auto frames = tableOf(w)->document()->rootFrame()->childFrames();
    for (QTextFrame *f : frames) {
        if (auto *table = qobject_cast<QTextTable *>(f))
            for (int r = 0; r < table->rows(); ++r)
                rows << cellText(table, r, 0) + ' ' + cellText(table, r, 1);
    }
    return rows;
}

// Background of the countdown: empty without a fill of its own.
QString alertOf(QWidget &w)
{
    ResizeLabel *l = labelOf(w, "countdown");
    if (!l->autoFillBackground())
        return QString();
    return l->palette().color(QPalette::Window).name();
}

// A store and a pane of area 1 on a hand-set clock.
struct Rig {
    ManualClock clock;
    TrainingsZeitenStore store{&clock};
    QScopedPointer<UebungsuhrWidget> pane;

    // The sender's clock is `offset` seconds ahead when the schedule arrives.
    Rig(const TrainingsData &d, int offset = 0, time_t local = at(9, 0))
    {
        setTime(clock, local);
        store.setData(local + offset, 1, d);
        pane.reset(new UebungsuhrWidget(&store, nullptr, 1));
    }
    // One tick of the display's timer at local time t.
    void tick(time_t t, bool colon = true)
    {
        setTime(clock, t);
        pane->updateTime(t, colon);
    }
};

QMenu *submenu(QMenu *menu, const QString &title)
{
    const auto actions = menu->actions();
    for (QAction *a : actions)
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

// Right-clicks the display; the menu that opens is closed at once.
void rightClick(Uebungsuhr &display)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    QApplication::sendEvent(&display, &event);
    QVERIFY(event.isAccepted());
}

// What keeps the display from being read across the hall: a text cut or
// outside its pane, time digits too small for the screen or of two sizes, a
// table row wider than its view. Empty when there is nothing.
QString legibilityProblem(Uebungsuhr &display, const QSize &screen)
{
    for (int i = 0; i < 4; ++i) {
        UebungsuhrWidget &pane = *display.pane(i);
        const QString misfit = WidgetTest::labelMisfit(pane);
        if (!misfit.isEmpty())
            return QString("pane %1: %2").arg(i).arg(misfit);
        // The time row at least a twentieth of the screen's height.
        const int digits = QFontInfo(labelOf(pane, "clock")->font()).pixelSize();
        if (digits < screen.height() / 20)
            return QString("pane %1: time digits %2 px").arg(i).arg(digits);
        if (!labelOf(pane, "countdown")->isHidden() &&
            labelOf(pane, "countdown")->font().pixelSize() != labelOf(pane, "clock")->font().pixelSize())
            return QString("pane %1: countdown and clock in two sizes").arg(i);
        LumoTextView *table = tableOf(pane);
        if (table->document()->size().width() > table->viewport()->width() + 1)
            return QString("pane %1: table rows wider than the view").arg(i);
    }
    return QString();
}

} // namespace

class tst_uebungsuhr : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WidgetTest::useFixedFont();
        QCoreApplication::setOrganizationName("Fenko_Quarn");
        QCoreApplication::setApplicationName("tst_uebungsuhr");
    }
    void init() { QSettings().clear(); }
    void cleanup()
    {
        LumoPrompt::setHandler({});
        QApplication::setFont(QFont(WidgetTest::Family, 12));
    }

    // Offset: sender minus local time; local: seconds from 10:00 of the
    // local clock. The morning schedule runs 10:00 to 11:00 sender time.
    void showsTheSchedule_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("local");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QStringList>("rows");

        const QStringList all = {"10:00 Gruppe A", "10:10 Gruppe B", "10:20 ",
                                 "10:30 Gruppe D", "10:40 Gruppe E", "10:50 Gruppe F"};
        // title / next / countdown (empty: hidden) / clock
        auto row = [](const char *tag, int offset, int local, const char *shown, const QStringList &rows) {
            const QStringList s = QString::fromUtf8(shown).split('/');
            QTest::newRow(tag) << offset << local << s.at(0) << s.at(1) << s.at(2) << s.at(3) << rows;
        };
        row("200 s before", 0, -200, "KEIN Training///09:56", all);
        row("100 s before", 0, -100, "KEIN Training/Gruppe A/1:40/09:58", all);
        row("slot A", 0, 300, "Gruppe A/Gruppe B/5:00/10:05", all.mid(1));
        row("slot without group", 0, 1500, "FREI/Gruppe D/5:00/10:25", all.mid(3));
        row("last slot", 0, 3300, "Gruppe F//5:00/10:55", {});
        row("last second", 0, 3600, "Gruppe F///11:00", {});
        row("over", 0, 3601, "KEIN Training///11:00", {});
        row("sender 45 s ahead", 45, 255, "Gruppe A/Gruppe B/5:00/10:05", all.mid(1));
        row("sender 45 s behind", -45, 345, "Gruppe A/Gruppe B/5:00/10:05", all.mid(1));
    }
    void showsTheSchedule()
    {
        QFETCH(int, offset);
        QFETCH(int, local);
        QFETCH(QString, title);
        QFETCH(QString, next);
        QFETCH(QString, countdown);
        QFETCH(QString, clock);
        QFETCH(QStringList, rows);
        Rig rig(morning(), offset, at(10, 0) + local);
        QCOMPARE(rig.store.clockOffset(), offset);
        rig.tick(at(10, 0) + local);

        QCOMPARE(labelOf(*rig.pane, "title")->text(), title);
        QCOMPARE(labelOf(*rig.pane, "next")->text(), next);
        QCOMPARE(countdownOf(*rig.pane), countdown);
        QCOMPARE(labelOf(*rig.pane, "clock")->text(), clock);
        QCOMPARE(labelOf(*rig.pane, "area")->text(), QString("1"));
        QCOMPARE(rowsOf(*rig.pane), rows);
    }

    // A change of language writes the title anew at once, not at the
    // schedule's next moment, there and back; the rest stays.
    void titleFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("english");
        QTest::newRow("200 s before") << -200 << "KEIN Training"
                                      << "NO training";
        QTest::newRow("slot without group") << 1500 << "FREI"
                                            << "FREE";
        QTest::newRow("slot A") << 300 << "Gruppe A"
                                << "Gruppe A";
        QTest::newRow("over") << 3601 << "KEIN Training"
                              << "NO training";
    }
    void titleFollowsTheLanguage()
    {
        QFETCH(int, local);
        QFETCH(QString, title);
        Rig rig(morning(), 0, at(10, 0) + local);
        rig.tick(at(10, 0) + local);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), title);
        const QString next = labelOf(*rig.pane, "next")->text();
        const QString countdown = countdownOf(*rig.pane);
        const QStringList rows = rowsOf(*rig.pane);
        {
            QTranslator english;
            QVERIFY(english.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));
            QVERIFY(QCoreApplication::installTranslator(&english));
            auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            QTEST(labelOf(*rig.pane, "title")->text(), "english");
            QCOMPARE(labelOf(*rig.pane, "next")->text(), next);
            QCOMPARE(countdownOf(*rig.pane), countdown);
            QCOMPARE(rowsOf(*rig.pane), rows);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), title);
        QCOMPARE(countdownOf(*rig.pane), countdown);
    }

    // Nothing for the area: no training, no countdown, no rows.
    void noSchedule()
    {
        Rig rig(TrainingsData(), 0, at(10, 0));
        rig.tick(at(10, 0, 30));
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("KEIN Training"));
        QCOMPARE(countdownOf(*rig.pane), QString());
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString());
        QVERIFY(rowsOf(*rig.pane).isEmpty());
    }

    // The period's last second still shows its last group; the second
    // after it nothing.
    void lastSecondBelongsToThePeriod()
    {
        Rig rig(morning(), 0, at(10, 59, 58));
        QStringList seen;
        for (time_t t = at(10, 59, 58); t <= at(11, 0, 2); ++t) {
            for (bool colon : {true, false}) {
                rig.tick(t, colon);
                seen << QDateTime::fromSecsSinceEpoch(t).toString("ss") + (colon ? ":" : " ") +
                            labelOf(*rig.pane, "title")->text() + '/' + countdownOf(*rig.pane);
            }
        }
        QCOMPARE(seen, QStringList({"58:Gruppe F/0:02", "58 Gruppe F/0 02", "59:Gruppe F/0:01", "59 Gruppe F/0 01",
                                    "00:Gruppe F/", "00 Gruppe F/", "01:KEIN Training/", "01 KEIN Training/",
                                    "02:KEIN Training/", "02 KEIN Training/"}));
    }

    // The office clears the area's schedule (no period, no slots): nothing
    // announces a group any more, neither before the period nor in it.
    void clearedScheduleAnnouncesNothing_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<QString>("next");
        QTest::newRow("100 s before") << -100 << "Gruppe A";
        QTest::newRow("slot A") << 300 << "Gruppe B";
    }
    void clearedScheduleAnnouncesNothing()
    {
        QFETCH(int, local);
        QFETCH(QString, next);
        const time_t now = at(10, 0) + local;
        Rig rig(morning(), 0, now);
        rig.tick(now);
        QCOMPARE(labelOf(*rig.pane, "next")->text(), next);

        rig.store.setData(now, 1, TrainingsData());
        for (time_t t = now; t < now + 130; ++t)
            rig.tick(t);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("KEIN Training"));
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString());
        QCOMPARE(countdownOf(*rig.pane), QString());
        QVERIFY(rowsOf(*rig.pane).isEmpty());
    }

    // A start less than two minutes away is announced with its countdown
    // and first group from the next tick on.
    void announcesTheStart()
    {
        Rig rig(schedule(at(10, 2, 30), {"Gruppe A", "Gruppe B"}), 20, at(9, 59, 40)); // sender 10:00:00
        rig.tick(at(9, 59, 40));
        QCOMPARE(countdownOf(*rig.pane), QString());
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString());
        rig.tick(at(10, 0, 11)); // sender 10:00:31
        QCOMPARE(countdownOf(*rig.pane), QString("1:59"));
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString("Gruppe A"));
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("KEIN Training"));
    }

    // Seconds left in slot A, the blink phase, and what the countdown shows.
    void countdownTextAndColour_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("colon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fill");
        QTest::newRow("1:15") << 75 << true << QString("1:15") << QString("");
        QTest::newRow("blank colon") << 75 << false << QString("1 15") << QString("");
        QTest::newRow("16 s") << 16 << true << QString("0:16") << QString("");
        QTest::newRow("15 s yellow") << 15 << true << QString("0:15") << QString("#ffff00");
        QTest::newRow("3 s yellow") << 3 << false << QString("0 03") << QString("#ffff00");
        QTest::newRow("2 s red") << 2 << true << QString("0:02") << QString("#ff4040");
        QTest::newRow("1 s red") << 1 << true << QString("0:01") << QString("#ff4040");
    }
    void countdownTextAndColour()
    {
        QFETCH(int, left);
        QFETCH(bool, colon);
        QFETCH(QString, text);
        QFETCH(QString, fill);
        Rig rig(morning(), 0, at(10, 5));
        rig.tick(at(10, 10) - left, colon);
        QCOMPARE(countdownOf(*rig.pane), text);
        QCOMPARE(alertOf(*rig.pane), fill);
        if (!fill.isEmpty())
            QCOMPARE(labelOf(*rig.pane, "countdown")->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    // At zero the next slot takes over and the countdown starts again
    // without a colour.
    void countdownAtZeroTakesTheNextSlot()
    {
        Rig rig(morning(), 0, at(10, 9, 40));
        for (time_t t = at(10, 9, 40); t < at(10, 10); ++t)
            rig.tick(t);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("Gruppe A"));
        QCOMPARE(alertOf(*rig.pane), QString("#ff4040"));
        rig.tick(at(10, 10));
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("Gruppe B"));
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString(""));
        QCOMPARE(countdownOf(*rig.pane), QString("10:00"));
        QCOMPARE(alertOf(*rig.pane), QString());
        rig.tick(at(10, 20)); // a slot without group
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("FREI"));
        QCOMPARE(labelOf(*rig.pane, "next")->text(), QString("Gruppe D"));
    }

    // A schedule without an interval (0 from the store, or a negative one
    // handed straight to the pane) counts down to the next slot and to the
    // end of the period, every second of it, without dividing by it.
    void withoutIntervalCountsToTheNextSlot_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("throughStore");
        QTest::newRow("0 from the store") << 0 << true;
        QTest::newRow("-600 to the pane") << -600 << false;
    }
    void withoutIntervalCountsToTheNextSlot()
    {
        QFETCH(int, interval);
        QFETCH(bool, throughStore);
        TrainingsData d = schedule(at(10, 5), {"Gruppe A", "Gruppe B"}, 600);
        d.start = at(10, 0);
        d.end = at(10, 30);
        d.interval = interval;
        Rig rig(TrainingsData(), 0, at(10, 1));
        if (throughStore)
            rig.store.setData(at(10, 1), 1, d);
        else
            rig.pane->updateData(1, d);

        QStringList seen;
        auto note = [&](const QString &when) {
            seen << when + ' ' + labelOf(*rig.pane, "title")->text() + '/' + labelOf(*rig.pane, "next")->text() + '/' +
                        countdownOf(*rig.pane);
        };
        for (time_t t = at(10, 1); t <= at(10, 31); ++t) {
            rig.tick(t, true);
            const QTime now = QDateTime::fromSecsSinceEpoch(t).time();
            if (now.second() == 0 && (now.minute() == 1 || now.minute() % 5 == 0 || now.minute() == 31))
                note(now.toString("hh:mm"));
            rig.pane->updateTime(t, false); // the half second
        }
        QCOMPARE(seen, QStringList({"10:01 FREI/Gruppe A/4:00", "10:05 Gruppe A/Gruppe B/10:00",
                                    "10:10 Gruppe A/Gruppe B/5:00", "10:15 Gruppe B//15:00", "10:20 Gruppe B//10:00",
                                    "10:25 Gruppe B//5:00", "10:30 Gruppe B//", "10:31 KEIN Training//"}));
    }

    // The pane follows its area in the store and nothing else; another
    // area is shown by setFlaeche (1..4 only).
    void followsItsAreaInTheStore()
    {
        Rig rig(TrainingsData(), 0, at(10, 5));
        QSignalSpy pageChanges(tableOf(*rig.pane), &QTextEdit::textChanged);
        rig.store.setData(at(10, 5), 2, morning());
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("KEIN Training"));
        QCOMPARE(pageChanges.count(), 0);

        rig.pane->setFlaeche(2);
        QCOMPARE(labelOf(*rig.pane, "area")->text(), QString("2"));
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("Gruppe A"));
        for (int ignored : {0, 5, -1}) {
            rig.pane->setFlaeche(ignored);
            QCOMPARE(rig.pane->flaeche(), 2);
            QCOMPARE(labelOf(*rig.pane, "area")->text(), QString("2"));
        }

        rig.store.clear(2);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("KEIN Training"));
        QVERIFY(rowsOf(*rig.pane).isEmpty());
    }

    // Stations resend their schedule; the same period again must not throw
    // the scrolling table back to its top, a new period starts it afresh.
    void resentScheduleKeepsThePageWhereItIs()
    {
        QStringList groups;
        for (int i = 0; i < 40; ++i)
            groups << QString("Gruppe %1").arg(i + 1);
        const TrainingsData d = schedule(at(10, 0), groups, 60);
        Rig rig(d, 0, at(10, 0, 30));
        rig.pane->resize(600, 400);
        rig.pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.pane.data()));
        QScrollBar *bar = tableOf(*rig.pane)->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        for (int i = 0; i < 2000 && bar->value() == 0; ++i)
            tableOf(*rig.pane)->timeout();
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);

        rig.store.setData(at(10, 0, 30), 1, d);
        QCOMPARE(bar->value(), scrolled);
        TrainingsData renamed = d;
        renamed.slotList[5].setText("Gruppe 6 neu");
        rig.store.setData(at(10, 0, 30), 1, renamed);
        QCOMPARE(bar->value(), scrolled);

        TrainingsData later = renamed;
        later.start += 60;
        later.end += 60;
        for (TrainingsSlot &slot : later.slotList)
            slot.time += 60;
        rig.store.setData(at(10, 0, 30), 1, later);
        QCOMPARE(bar->value(), 0);
        QVERIFY(rowsOf(*rig.pane).contains(QTime(10, 6).toString("hh:mm") + " Gruppe 6 neu"));
    }

    // Group names are text, never markup.
    void groupNamesAreShownAsText()
    {
        const TrainingsData d = schedule(at(10, 0), {"A<b>&", "U<15 <img src=\"/etc/passwd\">"});
        Rig rig(d, 0, at(10, 1));
        rig.tick(at(10, 1));
        QCOMPARE(labelOf(*rig.pane, "title")->textFormat(), Qt::PlainText);
        QCOMPARE(labelOf(*rig.pane, "title")->text(), QString("A<b>&"));
        QCOMPARE(rowsOf(*rig.pane), QStringList("10:10 U<15 <img src=\"/etc/passwd\">"));
    }

    // The still page: no next label, a larger title; and back. A scrolling
    // pane of the same size beside it is the measure.
    void dontScroll()
    {
        Rig rig(morning(), 0, at(10, 5));
        UebungsuhrWidget still(&rig.store, nullptr, 1);
        still.dontScroll(true);
        for (QWidget *w : {static_cast<QWidget *>(rig.pane.data()), static_cast<QWidget *>(&still)}) {
            w->resize(800, 600);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        auto titleSize = [](UebungsuhrWidget &w) { return labelOf(w, "title")->font().pointSize(); };
        QVERIFY(labelOf(still, "next")->isHidden());
        QTRY_VERIFY2(titleSize(*rig.pane) >= 10 && titleSize(still) > titleSize(*rig.pane) * 6 / 5,
                     qPrintable(QString("%1 %2").arg(titleSize(*rig.pane)).arg(titleSize(still))));
        still.dontScroll(false);
        QVERIFY(!labelOf(still, "next")->isHidden());
        QTRY_COMPARE(titleSize(still), titleSize(*rig.pane));
    }

    // The display: four panes for areas 1..4 until the settings say
    // otherwise; values outside 1..4 leave a pane as it is.
    void restoresPaneAreasSplittersAndFont()
    {
        ManualClock clock;
        TrainingsZeitenStore store(&clock);
        {
            Uebungsuhr first(&store, nullptr);
            first.resize(800, 600);
            first.restoreSettings();
            auto *main = first.findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
            main->setSizes({300, 500});
            emit main->splitterMoved(300, 1);
            first.selectFont(WidgetTest::entry(first.contextMenu(), "DejaVu Sans Mono"));
            QCOMPARE(QApplication::font().family(), QString("DejaVu Sans Mono"));
            // The panes' fitted texts follow the family.
            for (const char *name : {"title", "clock", "countdown"})
                QTRY_COMPARE(QFontInfo(labelOf(*first.pane(0), name)->font()).family(), QString("DejaVu Sans Mono"));
        }
        QApplication::setFont(QFont(WidgetTest::Family, 12));
        QSettings settings;
        settings.setValue("windowContent_0", 4);
        settings.setValue("windowContent_2", 7);
        settings.setValue("windowContent_3", 0);

        Uebungsuhr display(&store, nullptr);
        display.resize(800, 600);
        QCOMPARE(display.pane(0)->flaeche(), 1);
        QCOMPARE(display.pane(3)->flaeche(), 4);
        display.restoreSettings();
        QCOMPARE(display.pane(0)->flaeche(), 4);
        QCOMPARE(display.pane(1)->flaeche(), 2);
        QCOMPARE(display.pane(2)->flaeche(), 3);
        QCOMPARE(display.pane(3)->flaeche(), 4);
        QCOMPARE(QApplication::font().family(), QString("DejaVu Sans Mono"));
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        auto *main = display.findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
        QTRY_VERIFY2(qAbs(main->sizes().value(0) - 300) <= 10 && qAbs(main->sizes().value(1) - 500) <= 10,
                     qPrintable(QString("%1 %2").arg(main->sizes().value(0)).arg(main->sizes().value(1))));
    }

    // Splitter moves are stored only once the stored ones are restored, so
    // the start-up layout does not overwrite them.
    void splitterMovesStoredAfterRestore()
    {
        ManualClock clock;
        TrainingsZeitenStore store(&clock);
        Uebungsuhr display(&store, nullptr);
        const auto splitters = display.findChildren<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(splitters.size(), 1);
        const auto columns = splitters.at(0)->findChildren<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(columns.size(), 2);
        emit columns.at(0)->splitterMoved(10, 1);
        QVERIFY(!QSettings().contains("leftSplitter"));
        display.restoreSettings();
        emit columns.at(0)->splitterMoved(10, 1);
        emit columns.at(1)->splitterMoved(10, 1);
        emit splitters.at(0)->splitterMoved(10, 1);
        for (const char *key : {"mainSplitter", "leftSplitter", "rightSplitter"})
            QVERIFY2(QSettings().value(key).toByteArray().size() > 0, key);
    }

    // The area menu acts on the pane last right-clicked; before any right
    // click on a pane it changes nothing.
    void areaMenuActsOnTheRightClickedPane()
    {
        ManualClock clock;
        TrainingsZeitenStore store(&clock);
        Uebungsuhr display(&store, nullptr);
        display.resize(800, 600);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QMenu *areas = submenu(display.contextMenu(), QString::fromUtf8("Trainingsfläche"));
        QVERIFY(areas);
        QCOMPARE(areas->actions().size(), 4);
        QAction *three = areas->actions().at(2);
        QCOMPARE(three->text(), QString(" 3"));

        three->trigger();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(display.pane(i)->flaeche(), i + 1);
        QVERIFY(!QSettings().contains("windowContent_1"));

        display.pane(1)->setAttribute(Qt::WA_UnderMouse, true);
        rightClick(display);
        display.pane(1)->setAttribute(Qt::WA_UnderMouse, false);
        three->trigger();
        QCOMPARE(display.pane(1)->flaeche(), 3);
        QCOMPARE(QSettings().value("windowContent_1").toInt(), 3);

        rightClick(display); // outside every pane: the target stays
        areas->actions().at(3)->trigger();
        QCOMPARE(display.pane(1)->flaeche(), 4);
        QCOMPARE(display.pane(0)->flaeche(), 1);
        QVERIFY(areas->actions().at(3)->isChecked());
    }

    // Full screen by menu and Ctrl+F on the window around the display;
    // Escape leaves it and changes nothing in normal mode.
    void fullScreen()
    {
        ManualClock clock;
        TrainingsZeitenStore store(&clock);
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *display = new Uebungsuhr(&store, &window);
        box->addWidget(display);
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(display, Qt::Key_Escape);
        QVERIFY(!(window.windowState() & Qt::WindowFullScreen));
        QTest::keyClick(display, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(window.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(display, Qt::Key_Escape);
        QTRY_VERIFY(!(window.windowState() & Qt::WindowFullScreen));
        QAction *fullscreen = WidgetTest::entry(display->contextMenu(), "Fullscreen");
        QVERIFY2(fullscreen, "no menu entry Fullscreen");
        fullscreen->trigger();
        QTRY_VERIFY(window.windowState() & Qt::WindowFullScreen);
    }

    // The display's timer moves the panes' clocks and countdowns with the
    // clock; the colon blinks with the half second.
    void timerDrivesThePanes()
    {
        ManualClock clock(qint64(at(10, 5)) * 1000);
        TrainingsZeitenStore store(&clock);
        store.setData(at(10, 5), 3, morning());
        Uebungsuhr display(&store, nullptr);
        UebungsuhrWidget &pane = *display.pane(2);
        QTRY_COMPARE(countdownOf(pane), QString("5:00"));
        clock.advanceMs(600);
        QTRY_COMPARE(countdownOf(pane), QString("5 00"));
        clock.advanceMs(400);
        QTRY_COMPARE(countdownOf(pane), QString("4:59"));
        QCOMPARE(labelOf(pane, "clock")->text(), QString("10:05"));
        QCOMPARE(countdownOf(*display.pane(0)), QString());
    }

    // While no pane counts down the display's timer rests between the
    // moments at which something can change, and ticks in between draw
    // nothing; a new minute redraws the clocks only. A countdown brings the
    // 100 ms ticks back, and each half second redraws the countdown only.
    void ticksDrawOnlyWhatChanged()
    {
        ManualClock clock(qint64(at(10, 0, 5)) * 1000);
        TrainingsZeitenStore store(&clock);
        Uebungsuhr display(&store, nullptr);
        display.resize(800, 600);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QTimer *timer = display.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(timer);
        display.update();
        QVERIFY2(timer->interval() > 1000, qPrintable(QString::number(timer->interval())));
        WidgetTest::RedrawRecord record(&display);
        QTRY_VERIFY(record.settled());
        record.seen.clear();

        for (int i = 0; i < 540; ++i) { // to 10:00:59
            clock.advanceMs(100);
            display.update();
        }
        record.drain();
        QCOMPARE(record.seen, QStringList());

        auto drawn = [&](const QStringList &names) {
            QStringList found;
            for (const QString &name : names)
                if (record.seen.contains(name + " painted"))
                    found << name;
            return found;
        };
        const QStringList others = {"title", "next", "area", "countdown"};
        clock.advanceMs(1000); // 10:01:00
        display.update();
        record.drain();
        QVERIFY(record.seen.contains("clock painted"));
        QCOMPARE(drawn(others), QStringList());
        QCOMPARE(WidgetTest::labelText(*display.pane(3), "clock"), QString("10:01"));

        // Area 1 starts in 100 s: its countdown runs.
        store.setData(at(10, 1), 1, schedule(at(10, 2, 40), {"Gruppe A", "Gruppe B"}));
        QCOMPARE(timer->interval(), 100);
        clock.advanceMs(100);
        display.update();
        QCOMPARE(countdownOf(*display.pane(0)), QString("1:40"));
        QVERIFY(timer->interval() <= 100);
        QTRY_VERIFY(record.settled());
        record.seen.clear();
        for (const char *shown : {"1 40", "1:39", "1 39"}) {
            clock.advanceMs(500);
            display.update();
            QCOMPARE(countdownOf(*display.pane(0)), QString(shown));
        }
        record.drain();
        QVERIFY(record.seen.contains("countdown painted"));
        QCOMPARE(drawn({"title", "next", "area", "clock"}), QStringList());
    }

    // Colours chosen in the dialog go to every pane, background also to the
    // slot table; cancelling changes nothing.
    void paneColours()
    {
        ManualClock clock;
        TrainingsZeitenStore store(&clock);
        Uebungsuhr display(&store, nullptr);
        QColor offered;
        bool accept = true;
        QColor pick;
        LumoPrompt::setHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<QColorDialog *>(d);
            QVERIFY(dialog);
            offered = dialog->currentColor();
            dialog->setCurrentColor(pick);
            accept ? dialog->accept() : dialog->reject();
        });
        pick = Qt::black;
        display.selectBackground();
        QCOMPARE(offered, QColor(Qt::white));
        pick = Qt::yellow;
        display.selectForeground();
        QCOMPARE(offered, QColor(Qt::black));
        accept = false;
        pick = Qt::red;
        display.selectBackground();
        for (int i = 0; i < 4; ++i) {
            const QPalette p = display.pane(i)->palette();
            QCOMPARE(p.color(QPalette::Inactive, QPalette::Window), QColor(Qt::black));
            QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(Qt::black));
            QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), QColor(Qt::yellow));
            QCOMPARE(p.color(QPalette::Disabled, QPalette::Text), QColor(Qt::yellow));
        }
        QCOMPARE(tableOf(*display.pane(3))->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(labelOf(*display.pane(2), "title")->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    }

    // The display as the hall sees it, at two screen sizes and in both page
    // modes: every text whole inside its pane, the time row's digits of one
    // size that keeps while the minutes count down, and the table rows in
    // their whole width.
    void legibleAtEverySize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("still");
        QTest::addColumn<bool>("hallColours");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false << false;
        QTest::newRow("800x600") << QSize(800, 600) << false << false;
        QTest::newRow("1920x1080-still-dark") << QSize(1920, 1080) << true << true;
        QTest::newRow("800x600-still-dark") << QSize(800, 600) << true << true;
    }
    void legibleAtEverySize()
    {
        QFETCH(QSize, window);
        QFETCH(bool, still);
        QFETCH(bool, hallColours);
        ManualClock clock(qint64(at(10, 9, 50)) * 1000);
        TrainingsZeitenStore store(&clock);
        const QStringList groups = {"RV Musterstadt Einer",
                                    "RSV Altenberg Vierer Elite Frauen und Männer",
                                    "",
                                    "Gruppe D",
                                    "Gruppe E",
                                    "Gruppe F",
                                    "Gruppe G"};
        store.setData(at(10, 9, 50), 1, schedule(at(10, 0), groups));
        store.setData(at(10, 9, 50), 2, schedule(at(9, 40), {"Schüler U15", "Juniorinnen", "Elite"}, 600));
        store.setData(at(10, 9, 50), 3, schedule(at(10, 11, 30), groups));

        Uebungsuhr display(&store, nullptr);
        display.resize(window);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        if (still) {
            QAction *noScroll = WidgetTest::entry(display.contextMenu(), "don't scroll");
            QVERIFY2(noScroll, "no menu entry don't scroll");
            noScroll->trigger();
        }
        if (hallColours) {
            QColor pick = Qt::black;
            LumoPrompt::setHandler([&](QDialog *d) {
                static_cast<QColorDialog *>(d)->setCurrentColor(pick);
                d->accept();
            });
            display.selectBackground();
            pick = Qt::white;
            display.selectForeground();
        }
        display.update();
        QTRY_COMPARE(labelOf(*display.pane(0), "countdown")->text(), QString("0:10"));
        // Labels refit a moment after a burst of resizes; wait for that.
        QTRY_VERIFY2_WITH_TIMEOUT(legibilityProblem(display, window).isEmpty(),
                                  qPrintable(legibilityProblem(display, window)), 5000);
        WidgetTest::saveShot(display.grab().toImage(), QString("uebungsuhr-%1").arg(QTest::currentDataTag()));

        // From "0:10" over "10:00" to "9:59": the digits keep their size and
        // the countdown's box its place.
        ResizeLabel *countdown = labelOf(*display.pane(0), "countdown");
        const int size = countdown->font().pixelSize();
        const QRect box = countdown->geometry();
        QVERIFY(size > 0);
        clock.advance(10);
        QTRY_COMPARE(countdown->text(), QString("10:00"));
        QCOMPARE(countdown->font().pixelSize(), size);
        clock.advance(1);
        QTRY_COMPARE(countdown->text(), QString("9:59"));
        QCOMPARE(countdown->font().pixelSize(), size);
        QCOMPARE(countdown->geometry(), box);
    }
};

QTEST_MAIN(tst_uebungsuhr)
#include "tst_uebungsuhr.moc"
