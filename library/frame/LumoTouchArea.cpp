#include "LumoTouchArea.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTapAndHoldGesture>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

bool isTouchPlatform();

namespace {

// Zooming stops at twice the application's font, so a pinch cannot blow the
// dialog beyond any use.
int limitFontSize(int size)
{
    const int maxSize = 2 * QApplication::font().pointSize();
    return size > maxSize ? maxSize : size;
}

void acceptTouch(QWidget *w)
{
    w->setAttribute(Qt::WA_AcceptTouchEvents);
    w->setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
}

double distance(const QPointF &a, const QPointF &b)
{
    return qSqrt((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()));
}

void panBar(QScrollBar *bar, qreal delta)
{
    bar->setValue(qBound(bar->minimum(), int(bar->value() + delta), bar->maximum()));
}

} // namespace

TouchFilter::TouchFilter(LumoTouchArea *a) : m_area(a) {}

bool TouchFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
        event->accept();
        return true;
    }
    // A touch that reaches the viewport lies on the area, and a finger on a
    // touch screen moves no mouse; the rest waits for focus or the mouse.
    const bool isTouch = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate ||
                         event->type() == QEvent::TouchEnd;
    if (!isTouch && !m_area->hasFocus() && !m_area->underMouse())
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::TouchBegin: {
        // Only the viewport takes touches: this one is not on a scroll bar,
        // whatever the last mouse press hit.
        m_sliderHit = false;
        m_scale = 1.0;
        m_baseSize = m_area->font().pointSize();
        const QList<QTouchEvent::TouchPoint> points = static_cast<QTouchEvent *>(event)->touchPoints();
        m_tapPossible = points.size() == 1;
        if (m_tapPossible)
            m_tapPoint = points.first().screenPos();
        // Taken here, the rest of the touch comes to the area; left to the
        // control under the finger, Qt would turn it into mouse events for
        // that control and the area could neither pan nor zoom.
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress: m_sliderHit = qobject_cast<QAbstractSlider *>(watched) != nullptr; break;
    case QEvent::TouchUpdate: {
        if (m_sliderHit)
            break;
        auto *touch = static_cast<QTouchEvent *>(event);
        const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
        if (points.size() != 1 || (points.first().screenPos() - m_tapPoint).manhattanLength() >
                                      QGuiApplication::styleHints()->startDragDistance())
            m_tapPossible = false;
        if (points.size() == 1) {
            const QTouchEvent::TouchPoint &p = points.first();
            panBar(m_area->horizontalScrollBar(), p.lastScreenPos().x() - p.screenPos().x());
            panBar(m_area->verticalScrollBar(), p.lastScreenPos().y() - p.screenPos().y());
            event->accept();
            return true;
        }
        if (points.size() == 2) {
            const double last = distance(points[0].lastScreenPos(), points[1].lastScreenPos());
            const double now = distance(points[0].screenPos(), points[1].screenPos());
            // Two fingers on one spot give no ratio; such a step changes nothing.
            if (last > 0.0)
                m_scale *= now / last;
            const int size = limitFontSize(int(m_baseSize * m_scale));
            if (size != m_area->font().pointSize() && size > 1) {
                QFont f = m_area->font();
                f.setPointSize(size);
                m_area->setFont(f);
                m_area->adjustToContent();
            }
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::TouchEnd: {
        m_scale = 1.0;
        const bool tapped = m_tapPossible;
        m_tapPossible = false;
        // The click may delete the area and this filter with it: nothing
        // of either is touched after it.
        if (tapped) {
            tap();
            return false;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// The area took the touch, so the control under the finger gets no mouse
// events from Qt; a tap becomes the click the finger meant.
void TouchFilter::tap()
{
    QWidget *viewport = m_area->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(m_tapPoint.toPoint());
    QWidget *target = viewport->childAt(inViewport);
    if (!target)
        return;
    // What Qt does for a real press: focus to the first widget from the
    // target up that takes focus by click.
    for (QWidget *w = target; w && w != viewport; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    const QPointF local = target->mapFromGlobal(m_tapPoint.toPoint());
    const QPointF inWindow = target->window()->mapFromGlobal(m_tapPoint.toPoint());
    QPointer<QWidget> guard(target);
    QMouseEvent press(QEvent::MouseButtonPress, local, inWindow, m_tapPoint, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed the dialog or opened a modal one that ended.
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, inWindow, m_tapPoint, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(target, &release);
}

LumoTouchArea::LumoTouchArea(QWidget *parent) : QScrollArea(parent), m_touchFilter(new TouchFilter(this))
{
    if (parent) {
        auto *layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
    acceptTouch(this);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidgetResizable(true);

    viewport()->installEventFilter(m_touchFilter);
    horizontalScrollBar()->installEventFilter(m_touchFilter);
    verticalScrollBar()->installEventFilter(m_touchFilter);
}

LumoTouchArea::~LumoTouchArea()
{
    // The viewport and the bars die after this body; they must not call a
    // filter that is gone.
    viewport()->removeEventFilter(m_touchFilter);
    horizontalScrollBar()->removeEventFilter(m_touchFilter);
    verticalScrollBar()->removeEventFilter(m_touchFilter);
    delete m_touchFilter;
}

void LumoTouchArea::setContentWidget(QWidget *content)
{
    if (!content)
        return;
    content->show();
    setWidget(content);
    acceptTouch(viewport());
    viewport()->grabGesture(Qt::PanGesture, Qt::ReceivePartialGestures);
    viewport()->grabGesture(Qt::PinchGesture, Qt::ReceivePartialGestures);
    viewport()->grabGesture(Qt::SwipeGesture, Qt::ReceivePartialGestures);
    viewport()->grabGesture(Qt::TapAndHoldGesture, Qt::ReceivePartialGestures);
    adjustToContent();
}

void LumoTouchArea::adjustToContent()
{
    updateGeometry();
    adjustSize();
    if (QWidget *p = parentWidget()) {
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                              : QRect(0, 0, 1 << 15, 1 << 15);
        const QSize hint = sizeHint();
        p->resize(qMin(hint.width(), screen.width()), qMin(hint.height(), screen.height()));
    }
}

QSize LumoTouchArea::sizeHint() const
{
    if (QWidget *content = widget())
        return content->sizeHint() + QSize(30, 30);
    return QScrollArea::sizeHint();
}

void LumoTouchArea::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!verticalScrollBar()->isVisible()) {
            event->ignore();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!horizontalScrollBar()->isVisible()) {
            event->ignore();
            return;
        }
        break;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool LumoTouchArea::event(QEvent *event)
{
    if (handleEvent(event))
        return true;
    return QScrollArea::event(event);
}

bool LumoTouchArea::viewportEvent(QEvent *event)
{
    if (handleEvent(event))
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

bool LumoTouchArea::handleEvent(QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        const int size = limitFontSize(font().pointSize() + wheel->angleDelta().y() / 120);
        if (size > 0 && size != font().pointSize()) {
            QFont f = font();
            f.setPointSize(size);
            setFont(f);
            adjustToContent();
        }
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto *gestureEvent = static_cast<QGestureEvent *>(event);
        if (QGesture *hold = gestureEvent->gesture(Qt::TapAndHoldGesture))
            tapAndHold(hold);
        event->accept();
        return true;
    }
    return false;
}

void LumoTouchArea::tapAndHold(QGesture *gesture)
{
    if (gesture->state() != Qt::GestureFinished)
        return;
    auto *hold = static_cast<QTapAndHoldGesture *>(gesture);
    const QPoint global = hold->position().toPoint();
    const QPoint local = mapFromGlobal(global);
    QWidget *child = childAt(local);
    if (child && isTouchPlatform()) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, child->mapFrom(this, local), global);
        QApplication::sendEvent(child, &menu);
    }
}
