// Skorbild, the information module: four panes of live scores, result lists
// and training times of the riding areas, the live-ticker upload, the JSON
// feed and the competition calendar.

#include "ProgramStart.h"
#include "Punktblick.h"

int main(int argc, char *argv[])
{
    // The window lives as long as the process, and with it the transport
    // and the HTTP engine: the SHUTDOWN went out and the engine's queue was
    // emptied with aboutToQuit. "class": the station kind of the same name
    // hides the window's name.
    return runProgram(
        argc, argv, [] { return new class Punktblick(); }, WindowAtExit::Kept);
}
