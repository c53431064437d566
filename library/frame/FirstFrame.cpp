#include "FirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Sees every event of the application until the window paints: its central
// widget covers it, so the window itself may never get a paint event.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> done)
        : QObject(qApp), m_window(window), m_done(std::move(done))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_window &&
            (watched == m_window || m_window->isAncestorOf(static_cast<QWidget *>(watched)))) {
            qApp->removeEventFilter(this);
            // Timers run only after the whole frame is painted and flushed.
            QTimer::singleShot(0, qApp, m_done);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_done;
};

} // namespace

void onFirstFrame(QWidget *window, std::function<void()> done) { new FirstFrameWatch(window, std::move(done)); }
