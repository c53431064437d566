// Tafelwerk, the audience display of one riding area: live score and
// competition clock, ranking pages in pauses, award ceremonies, training
// times, relay lamps beside the area and a pause program on the hall screen.

#include "AnzeigeWindow.h"
#include "LumoDebug.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>

namespace {

// Notes in the log when the window's first picture is drawn: the moment the
// hall sees the program, and the mark by which its start-up time is measured.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            qDebug("window shown");
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    installDebugLog();

    AnzeigeWindow *window = new AnzeigeWindow();
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");

    // The relays go off, the pause program ends and the LAN hears a second
    // SHUTDOWN (the first came with aboutToQuit) before the heartbeat thread
    // stops; all of it needs the application object still there.
    delete window;
    return 0;
}
