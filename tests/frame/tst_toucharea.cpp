/*
 * Tests for LumoTouchArea, a scroll area that puts itself into a dialog and handles touch, wheel
 * and key input. Some cases send hand-built touch and wheel events straight to the viewport
 * through touch() and wheel(). The others go through Qt's own delivery with QTest::touchEvent,
 * using a virtual touch device created once in initTestCase. The application font is set to 9
 * points for the whole run and restored afterwards, so the zoom limit of 18 points in the data
 * rows is twice that font. ControlDialog builds a dialog full of real controls, and PressCounter
 * checks that panning and pinching never turn into mouse presses.
 */
#include <QtTest>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTouchDevice>
#include <QVBoxLayout>

#include "LumoTouchArea.h"

namespace {

// A content widget that wants, and needs, a fixed size.
class Block : public QWidget {
public:
    // The minimum size equals the hint, so a layout cannot shrink the block and the scroll range
    // stays predictable.
    explicit Block(QSize s) : hint(s) { setMinimumSize(s); }
    QSize sizeHint() const override { return hint; }
    QSize hint;
};

// A dialog as the programs build theirs: a touch area full of controls,
// taller than the dialog, with the keyboard focus in a line edit (so the area
// itself has neither the focus nor, on a touch screen, the mouse).
struct ControlDialog {
    QDialog dialog;
    // Owned by the dialog; the controls below are owned by the content widget inside the area.
    LumoTouchArea *area;
    QLineEdit *edit;
    QCheckBox *check;
    QList<QPushButton *> buttons;

    ControlDialog()
    {
        area = new LumoTouchArea(&dialog);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        edit = new QLineEdit;
        check = new QCheckBox(QStringLiteral("Startnummer anzeigen"));
        layout->addWidget(edit);
        layout->addWidget(check);
        // Forty buttons make the content far taller than the 240-pixel dialog, so a vertical
        // scroll bar appears.
        for (int i = 0; i < 40; ++i) {
            buttons << new QPushButton(QStringLiteral("Wertung %1").arg(i));
            layout->addWidget(buttons.last());
        }
        area->setContentWidget(content);
        dialog.resize(240, 240);
    }

    // Where a finger on the control touches the viewport.
    QPoint on(QWidget *control) const { return control->mapTo(area->viewport(), control->rect().center()); }
};

// Counts the mouse presses any control receives.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    // Returning false lets every event go on to its target; the filter only counts presses. When
    // installed on qApp it sees the events of all objects.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// Builds a moving touch point whose screen and local positions both start out viewport-relative;
// touch() later shifts only the screen positions by the viewport's global corner.
QTouchEvent::TouchPoint point(int id, QPointF last, QPointF now)
{
    QTouchEvent::TouchPoint p(id);
    p.setState(Qt::TouchPointMoved);
    p.setLastScreenPos(last);
    p.setScreenPos(now);
    p.setLastPos(last);
    p.setPos(now);
    return p;
}

} // namespace

class tst_toucharea : public QObject {
    Q_OBJECT

    QTouchDevice *m_device = nullptr;
    // Keeps the application font so that cleanupTestCase can restore it after the 9-point
    // override.
    QFont m_appFont;

    // Sends a touch event to the viewport, where the filter watches.
    bool touch(LumoTouchArea *area, QEvent::Type type, QList<QTouchEvent::TouchPoint> points)
    {
        // Positions are given relative to the viewport's corner.
        const QPointF origin = area->viewport()->mapToGlobal(QPoint(0, 0));
        for (QTouchEvent::TouchPoint &p : points) {
            p.setScreenPos(p.screenPos() + origin);
            p.setLastScreenPos(p.lastScreenPos() + origin);
        }
        // Qt hands the updates of a touch only to the widget that took its
        // begin; on a screen that is whoever accepted it under the finger.
        area->viewport()->setAttribute(Qt::WA_WState_AcceptedTouchBeginEvent);
        // Sent synchronously, so the event's accepted flag afterwards shows whether the area's
        // handling took it.
        QTouchEvent ev(type, m_device, Qt::NoModifier, Qt::TouchPointMoved, points);
        // Starting unaccepted means a true result can only come from the receiver accepting the
        // event.
        ev.setAccepted(false);
        QCoreApplication::sendEvent(area->viewport(), &ev);
        return ev.isAccepted();
    }

    void wheel(QWidget *target, int delta, Qt::KeyboardModifiers mods)
    {
        // A vertical angle delta of 120 is one wheel notch; the event is placed at (5, 5) inside
        // the target.
        QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                       false);
        QCoreApplication::sendEvent(target, &ev);
    }

private slots:
    void initTestCase()
    {
        m_device = QTest::createTouchDevice();
        m_appFont = QApplication::font();
        QFont f = m_appFont;
        f.setPointSize(9);
        QApplication::setFont(f);
    }
    void cleanupTestCase() { QApplication::setFont(m_appFont); }

    // The constructor puts the area first in a vertical layout on the parent, with no margins.
    // Before content is set, its size hint is the plain QScrollArea one. With a 200×100 block the
    // hint and the dialog both become 230×130, which is 30 pixels more in each direction.
    void construction()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
        QVERIFY(layout);
        QCOMPARE(layout->indexOf(area), 0);
        QCOMPARE(layout->contentsMargins(), QMargins());
        QVERIFY(area->widgetResizable());
        QCOMPARE(area->frameShape(), QFrame::NoFrame);
        QVERIFY(area->testAttribute(Qt::WA_AcceptTouchEvents));
        QCOMPARE(area->sizeHint(), area->QScrollArea::sizeHint());

        auto *content = new Block(QSize(200, 100));
        area->setContentWidget(content);
        QCOMPARE(area->widget(), content);
        QVERIFY(area->viewport()->testAttribute(Qt::WA_AcceptTouchEvents));
        QCOMPARE(area->sizeHint(), QSize(230, 130));
        QCOMPARE(dialog.size(), QSize(230, 130));
    }

    void parentLimitedToScreen()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        // Content far larger than any screen leaves the dialog exactly at the primary screen's
        // available size.
        area->setContentWidget(new Block(QSize(20000, 20000)));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(dialog.size(), screen.size());
    }

    void ctrlWheelZooms_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        // One notch changes the size by one point. The limit is 18, twice the 9-point application
        // font. Twenty notches from 10 would give 30, which is cut to 18, and nothing goes below
        // 1.
        QTest::newRow("one notch up") << 10 << 120 << 11;
        QTest::newRow("one notch down") << 10 << -120 << 9;
        QTest::newRow("stops at twice the application font") << 18 << 120 << 18;
        QTest::newRow("large step limited") << 10 << 2400 << 18;
        QTest::newRow("not below 1") << 1 << -120 << 1;
    }
    void ctrlWheelZooms()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        QFont f = area->font();
        f.setPointSize(start);
        area->setFont(f);
        area->setContentWidget(new QLabel("Kunstradsport"));
        const QSize before = dialog.size();
        wheel(area->viewport(), delta, Qt::ControlModifier);
        QCOMPARE(area->font().pointSize(), expected);
        // A larger font makes the label wider, and the dialog grows to keep it visible.
        if (expected > start)
            QVERIFY(dialog.size().width() > before.width());
    }

    void wheelWithoutCtrlScrolls()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        area->setContentWidget(new Block(QSize(100, 5000)));
        dialog.resize(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int size = area->font().pointSize();
        QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        // handleEvent refuses a wheel without Ctrl, so the same event then reaches QScrollArea's
        // own scrolling. A negative delta moves down, and the font is left alone.
        QVERIFY(!area->handleEvent(&ev));
        QCoreApplication::sendEvent(area->viewport(), &ev);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QCOMPARE(area->font().pointSize(), size);
    }

    void arrowKeysGoToParentWithoutScrollBar()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        area->setContentWidget(new Block(QSize(100, 100)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // With no scroll bar shown, the key stays unaccepted, so Qt passes it on to the parent.
        QCoreApplication::sendEvent(area, &down);
        QVERIFY(!down.isAccepted());
    }

    void arrowKeysScrollWithScrollBar()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        area->setContentWidget(new Block(QSize(100, 5000)));
        dialog.resize(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(area->verticalScrollBar()->isVisible());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &down);
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }

    void oneFingerPans_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("expected"); // -1: the maximum
        // A finger moving up by 50 pulls the content up, so the value rises from 0 to 50; moving
        // down 30 from 100 gives 70. An expected value of -1 stands for the bar's maximum.
        QTest::newRow("drag up 50") << 0 << -50 << 50;
        QTest::newRow("drag down 30") << 100 << 30 << 70;
        QTest::newRow("clamped at maximum") << 0 << -100000 << -1;
        QTest::newRow("clamped at minimum") << 10 << 500 << 0;
    }
    void oneFingerPans()
    {
        QFETCH(int, start);
        QFETCH(int, dy);
        QFETCH(int, expected);
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        area->setContentWidget(new Block(QSize(100, 3000)));
        dialog.resize(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Marks the area as under the mouse, as a pointer resting over it would.
        area->setAttribute(Qt::WA_UnderMouse, true);
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(start);
        // The begin carries no movement; only the update's dy should move the bar.
        touch(area, QEvent::TouchBegin, {point(0, QPointF(100, 300), QPointF(100, 300))});
        const bool accepted = touch(area, QEvent::TouchUpdate, {point(0, QPointF(100, 300), QPointF(100, 300 + dy))});
        QVERIFY(accepted);
        QCOMPARE(bar->value(), expected < 0 ? bar->maximum() : expected);
    }

    void pinchZooms_data()
    {
        QTest::addColumn<double>("lastDistance");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("afterDoubling"); // a second step doubling the distance
        // The expectations follow the start size 8 times the product of distance ratios since the
        // touch began, capped at 18. Halving gives 0.5 and 4 points, then doubling brings it back
        // to 1.0 and 8. When the fingers meet, the factor drops to 0; size 0 is refused both
        // times, so the font stays 8. When the fingers start on one spot, the step is skipped and
        // the factor stays 1.
        QTest::newRow("doubling") << 50.0 << 100.0 << 16 << 18;
        QTest::newRow("doubling limited") << 50.0 << 200.0 << 18 << 18;
        QTest::newRow("halving") << 100.0 << 50.0 << 4 << 8;
        QTest::newRow("fingers on one spot") << 0.0 << 100.0 << 8 << 16;
        QTest::newRow("fingers meet") << 100.0 << 0.0 << 8 << 8; // size 0 is refused
    }
    void pinchZooms()
    {
        QFETCH(double, lastDistance);
        QFETCH(double, distance);
        QFETCH(int, expected);
        QFETCH(int, afterDoubling);
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        QFont f = area->font();
        f.setPointSize(8);
        area->setFont(f);
        area->setContentWidget(new QLabel("Wertung"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        area->setAttribute(Qt::WA_UnderMouse, true);
        touch(area, QEvent::TouchBegin, {point(0, QPointF(10, 10), QPointF(10, 10))});
        const bool accepted = touch(area, QEvent::TouchUpdate,
                                    {point(0, QPointF(10, 10), QPointF(10, 10)),
                                     point(1, QPointF(10 + lastDistance, 10), QPointF(10 + distance, 10))});
        QVERIFY(accepted);
        QCOMPARE(area->font().pointSize(), expected);
        // The factor accumulates from the touch's begin; a step without a
        // distance must not have spoilt it.
        touch(area, QEvent::TouchUpdate,
              {point(0, QPointF(10, 10), QPointF(10, 10)), point(1, QPointF(10 + 50, 10), QPointF(10 + 100, 10))});
        QCOMPARE(area->font().pointSize(), afterDoubling);

        // A new touch starts from the size it finds.
        touch(area, QEvent::TouchEnd, {});
        touch(area, QEvent::TouchBegin, {point(0, QPointF(10, 10), QPointF(10, 10))});
        // The distance falls from 80 to 40, so the font halves from whatever size the previous
        // touch left.
        touch(area, QEvent::TouchUpdate,
              {point(0, QPointF(10, 10), QPointF(10, 10)), point(1, QPointF(10 + 80, 10), QPointF(10 + 40, 10))});
        QCOMPARE(area->font().pointSize(), afterDoubling / 2);
    }

    // A finger on a touch screen, through Qt's own touch delivery: it lands
    // on a control, drags upwards and lifts. The area pans and the control
    // is not clicked.
    void fingerPansFromAControl()
    {
        ControlDialog d;
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        d.edit->setFocus();
        // Focus can arrive only after the window is activated, so it is polled for up to five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(d.edit->hasFocus(), 5000);
        QVERIFY(!d.area->hasFocus() && !d.area->underMouse());
        QPushButton *button = d.buttons.at(2);
        QSignalSpy clicked(button, &QPushButton::clicked);
        PressCounter presses;
        // On qApp the filter counts presses reaching any widget, including the button under the
        // finger.
        qApp->installEventFilter(&presses);

        QWidget *vp = d.area->viewport();
        const QPoint start = d.on(button);
        QTest::touchEvent(vp, m_device).press(0, start, vp);
        // Five steps of 10 pixels each; their sum of 50 must become the scroll value.
        for (int dy = 10; dy <= 50; dy += 10)
            QTest::touchEvent(vp, m_device).move(0, start - QPoint(0, dy), vp);
        QTest::touchEvent(vp, m_device).release(0, start - QPoint(0, 50), vp);
        qApp->removeEventFilter(&presses);

        QCOMPARE(d.area->verticalScrollBar()->value(), 50);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(presses.presses, 0);
        QVERIFY(d.edit->hasFocus());
    }

    void tapReachesTheControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("jitter"); // how far the finger slides before it lifts
        QTest::addColumn<bool>("tap");
        QTest::newRow("button") << "button" << 0 << true;
        // A slide of 3 pixels still counts as a tap, while 30 pixels makes it a pan and nothing is
        // clicked.
        QTest::newRow("button, finger slides a little") << "button" << 3 << true;
        QTest::newRow("button, finger slides too far") << "button" << 30 << false;
        QTest::newRow("check box") << "check" << 0 << true;
        QTest::newRow("line edit") << "edit" << 0 << true;
    }
    void tapReachesTheControl()
    {
        QFETCH(QString, control);
        QFETCH(int, jitter);
        QFETCH(bool, tap);
        ControlDialog d;
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        QPushButton *button = d.buttons.at(1);
        // Focus is put on a button first, so that focus in the line edit afterwards can only come
        // from the tap.
        button->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(button->hasFocus(), 5000);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QWidget *target = control == "check"  ? static_cast<QWidget *>(d.check)
                          : control == "edit" ? static_cast<QWidget *>(d.edit)
                                              : button;

        QWidget *vp = d.area->viewport();
        const QPoint at = d.on(target);
        QTest::touchEvent(vp, m_device).press(0, at, vp);
        if (jitter)
            QTest::touchEvent(vp, m_device).move(0, at + QPoint(jitter, 0), vp);
        QTest::touchEvent(vp, m_device).release(0, at + QPoint(jitter, 0), vp);

        if (control == "button")
            QCOMPARE(clicked.count(), tap ? 1 : 0);
        if (control == "check")
            QCOMPARE(d.check->isChecked(), tap);
        if (control == "edit")
            QCOMPARE(d.edit->hasFocus(), tap);
    }

    // Two fingers through Qt's touch delivery: the area zooms its font and
    // nothing under the fingers is clicked.
    void twoFingersPinch()
    {
        ControlDialog d;
        QFont f = d.area->font();
        f.setPointSize(8);
        d.area->setFont(f);
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        QSignalSpy clicked(d.buttons.at(1), &QPushButton::clicked);
        QWidget *vp = d.area->viewport();
        const QPoint a = d.on(d.buttons.at(1));
        // The fingers start 40 pixels apart; each moves 20 pixels outward, making 80 pixels, a
        // ratio of 2, so the font goes from 8 to 16.
        const QPoint b = a + QPoint(0, 40);
        QTest::touchEvent(vp, m_device).press(0, a, vp).press(1, b, vp);
        // Apart to twice the distance: twice the font.
        QTest::touchEvent(vp, m_device).move(0, a - QPoint(0, 20), vp).move(1, b + QPoint(0, 20), vp);
        QCOMPARE(d.area->font().pointSize(), 16);
        // Lifting one finger while the other is still held must not change the size reached.
        QTest::touchEvent(vp, m_device).release(0, a - QPoint(0, 20), vp).move(1, b + QPoint(0, 20), vp);
        QTest::touchEvent(vp, m_device).release(1, b + QPoint(0, 20), vp);
        QCOMPARE(d.area->font().pointSize(), 16);
        QCOMPARE(clicked.count(), 0);
    }

    // A finger drags the scroll bar as it would drag it with the mouse;
    // afterwards a finger on the content pans again.
    void scrollBarByFingerThenPan()
    {
        ControlDialog d;
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        QScrollBar *bar = d.area->verticalScrollBar();
        QVERIFY(bar->isVisible());
        const QPoint handle(bar->width() / 2, 20);
        // These touches go to the scroll bar itself, not to the viewport's filter; the point 20
        // pixels from the top lies on the handle while the value is 0.
        QTest::touchEvent(bar, m_device).press(0, handle, bar);
        QTest::touchEvent(bar, m_device).move(0, handle + QPoint(0, 30), bar);
        QTest::touchEvent(bar, m_device).release(0, handle + QPoint(0, 30), bar);
        const int dragged = bar->value();
        QVERIFY2(dragged > 0, "the scroll bar did not follow the finger");

        QWidget *vp = d.area->viewport();
        const QPoint start = d.on(d.buttons.at(10));
        QTest::touchEvent(vp, m_device).press(0, start, vp);
        QTest::touchEvent(vp, m_device).move(0, start + QPoint(0, 25), vp);
        QTest::touchEvent(vp, m_device).release(0, start + QPoint(0, 25), vp);
        // Moving the finger down 25 pixels on the content scrolls back by exactly 25 from where
        // the bar was dragged.
        QCOMPARE(bar->value(), dragged - 25);
    }

    void mouseMoveWithoutButtonIsSwallowed()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        auto *content = new Block(QSize(100, 100));
        area->setContentWidget(content);
        // A move with no button held, as a hovering pointer produces it.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        move.setAccepted(false);
        // The viewport itself would ignore it; the filter takes it first.
        QCoreApplication::sendEvent(area->viewport(), &move);
        QVERIFY(move.isAccepted());
    }
};

QTEST_MAIN(tst_toucharea)
#include "tst_toucharea.moc"
