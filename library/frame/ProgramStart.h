#pragma once

// The start of every program: the same steps in all four main functions.

#include <functional>

class QWidget;

// What becomes of the main window when the event loop has ended.
enum class WindowAtExit {
    Kept,    // left to the end of the process, reachable to the very end
    Deleted, // deleted while the application object and the log still exist
};

// Builds the application, lets the last closed window end the event loop,
// installs the debug log, makes the main window with createWindow, shows it
// and runs the event loop. The window's first frame on the screen is noted
// in the debug log as "window shown" and, while QUARN_REPORT_SHOWN is set,
// on standard output as "shown " with the monotonic clock in nanoseconds,
// for start-up measurements. A loop that ends with a status other than 0
// is noted in the log; the program's status is 0 either way.
int runProgram(int &argc, char **argv, const std::function<QWidget *()> &createWindow, WindowAtExit atExit);
