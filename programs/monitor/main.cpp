// Lauscher, the network monitor: lists the stations of the scoring network,
// this computer's interfaces and the traffic statistics of every link.

#include "LumoDebug.h"
#include "SpaeherWindow.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    installDebugLog();

    SpaeherWindow *window = new SpaeherWindow();
    window->show();
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");

    // The transport's heartbeat thread must be stopped before the
    // application object and the log go away; deleting the window ends it
    // (and repeats the SHUTDOWN that aboutToQuit already sent).
    delete window;
    return 0;
}
