// Skorbild, the information module: four panes of live scores, result lists
// and training times of the riding areas, the live-ticker upload, the JSON
// feed and the competition calendar.

#include "HttpEngine.h"
#include "LumoDebug.h"
#include "Punktblick.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    installDebugLog();

    // "class": the station kind of the same name hides the window's name.
    class Punktblick *window = new class Punktblick();
    // The process-wide HTTP engine the window's live ticker made; it stops
    // working when the application quits and goes with the window.
    HttpEngine *engine = HttpEngine::instance();
    window->show();
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");

    // The transport's heartbeat thread must be stopped before the
    // application object and the log go away; deleting the window ends it.
    delete window;
    delete engine;
    return result;
}
