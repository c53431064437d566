// Uebungsuhr, the training-times station: shows the training schedules of
// four training areas as the scoring network sends them.

#include "FirstFrame.h"
#include "LumoDebug.h"
#include "Zeitpult.h"

#include <QApplication>
#include <QDebug>

#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    installDebugLog();

    // The window lives as long as the process, and with it the transport:
    // its SHUTDOWN went out with aboutToQuit. Held in a static, it stays
    // reachable to the very end.
    static Zeitpult *window = new Zeitpult();
    // For start-up measurements: the moment the first frame is painted, on
    // the monotonic clock that the measuring process reads as well.
    if (qEnvironmentVariableIsSet("QUARN_REPORT_SHOWN")) {
        onFirstFrame(window, [] {
            timespec t;
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::printf("shown %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
        });
    }
    window->show();
    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");
    return 0;
}
