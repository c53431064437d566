// Uebungsuhr, the training-times station: shows the training schedules of
// four training areas as the scoring network sends them.

#include "ProgramStart.h"
#include "Zeitpult.h"

int main(int argc, char *argv[])
{
    // The window lives as long as the process, and with it the transport:
    // its SHUTDOWN went out with aboutToQuit.
    return runProgram(
        argc, argv, [] { return new Zeitpult(); }, WindowAtExit::Kept);
}
