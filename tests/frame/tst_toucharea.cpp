#include <QtTest>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTouchDevice>
#include <QVBoxLayout>

#include "LumoTouchArea.h"

namespace {

// A content widget that wants, and needs, a fixed size.
class Block : public QWidget {
public:
    explicit Block(QSize s) : hint(s) { setMinimumSize(s); }
    QSize sizeHint() const override { return hint; }
    QSize hint;
};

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

    QTouchDevice *device = nullptr;
    QFont appFont;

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
        QTouchEvent ev(type, device, Qt::NoModifier, Qt::TouchPointMoved, points);
        ev.setAccepted(false);
        QCoreApplication::sendEvent(area->viewport(), &ev);
        return ev.isAccepted();
    }

    void wheel(QWidget *target, int delta, Qt::KeyboardModifiers mods)
    {
        QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                       false);
        QCoreApplication::sendEvent(target, &ev);
    }

private slots:
    void initTestCase()
    {
        device = QTest::createTouchDevice();
        appFont = QApplication::font();
        QFont f = appFont;
        f.setPointSize(9);
        QApplication::setFont(f);
    }
    void cleanupTestCase() { QApplication::setFont(appFont); }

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
        area->setContentWidget(new Block(QSize(20000, 20000)));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(dialog.size(), screen.size());
    }

    void ctrlWheelZooms_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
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
        area->setAttribute(Qt::WA_UnderMouse, true);
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(start);
        touch(area, QEvent::TouchBegin, {point(0, QPointF(100, 300), QPointF(100, 300))});
        const bool accepted = touch(area, QEvent::TouchUpdate, {point(0, QPointF(100, 300), QPointF(100, 300 + dy))});
        QVERIFY(accepted);
        QCOMPARE(bar->value(), expected < 0 ? bar->maximum() : expected);
    }

    void touchIgnoredWithoutFocusOrMouse()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        area->setContentWidget(new Block(QSize(100, 3000)));
        dialog.resize(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        area->setAttribute(Qt::WA_UnderMouse, false);
        area->clearFocus();
        QVERIFY(!area->hasFocus());
        touch(area, QEvent::TouchUpdate, {point(0, QPointF(100, 300), QPointF(100, 250))});
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    void pinchZooms_data()
    {
        QTest::addColumn<double>("lastDistance");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("afterDoubling"); // a second step doubling the distance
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
        touch(area, QEvent::TouchUpdate,
              {point(0, QPointF(10, 10), QPointF(10, 10)), point(1, QPointF(10 + 80, 10), QPointF(10 + 40, 10))});
        QCOMPARE(area->font().pointSize(), afterDoubling / 2);
    }

    void mouseMoveWithoutButtonIsSwallowed()
    {
        QDialog dialog;
        auto *area = new LumoTouchArea(&dialog);
        auto *content = new Block(QSize(100, 100));
        area->setContentWidget(content);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        move.setAccepted(false);
        // The viewport itself would ignore it; the filter takes it first.
        QCoreApplication::sendEvent(area->viewport(), &move);
        QVERIFY(move.isAccepted());
    }
};

QTEST_MAIN(tst_toucharea)
#include "tst_toucharea.moc"
