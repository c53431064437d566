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

    // The window lives as long as the process, and with it the transport:
    // its SHUTDOWN went out with aboutToQuit. Held in a static, it stays
    // reachable to the very end.
    static SpaeherWindow *window = new SpaeherWindow();
    window->show();
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");
    return 0;
}
