#include "ProgramStart.h"

#include "FirstFrame.h"
#include "LumoDebug.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

// The moment the hall first sees the program.
void reportShown()
{
    qDebug("window shown");
    if (qEnvironmentVariableIsSet("QUARN_REPORT_SHOWN")) {
        // The monotonic clock, which the measuring process reads as well.
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("shown %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
    }
}

} // namespace

int runProgram(int &argc, char **argv, const std::function<QWidget *()> &createWindow, WindowAtExit atExit)
{
    // The programs draw with widgets only. Without this the X11 platform
    // loads an OpenGL driver at start (tens of megabytes of resident memory,
    // a software renderer on a machine without a graphics driver) that no
    // program uses. The platform reads it when the first window gets its
    // native window; after that the variable goes again, so that programs
    // started from here (the display's pause program) inherit the
    // environment as the user had it.
    const bool glChosen = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (!glChosen)
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    QApplication app(argc, argv);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    installDebugLog();

    // Held in a static while kept, so it stays reachable to the very end.
    static QWidget *window = nullptr;
    window = createWindow();
    onFirstFrame(window, reportShown);
    window->show();
    if (!glChosen)
        qunsetenv("QT_XCB_GL_INTEGRATION");

    const int result = app.exec();
    if (result != 0)
        qDebug("terminated by a signal\n");

    if (atExit == WindowAtExit::Deleted) {
        delete window;
        window = nullptr;
    }
    return 0;
}
