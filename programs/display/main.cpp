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
    // The display draws with widgets only. Without this the X11 platform
    // loads an OpenGL driver at start (tens of megabytes of resident memory,
    // a software renderer on a machine without a graphics driver) that the
    // program never uses. The platform reads it when the first window gets
    // its native window; after that the variable goes again, so that the
    // pause program inherits the environment as the user had it.
    const bool glChosen = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (!glChosen)
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    installDebugLog();

    AnzeigeWindow *window = new AnzeigeWindow();
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    if (!glChosen)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");

    // The relays go off, the pause program ends and the LAN hears a second
    // SHUTDOWN (the first came with aboutToQuit) before the heartbeat thread
    // stops; all of it needs the application object still there.
    delete window;
    return 0;
}
