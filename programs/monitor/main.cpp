// Lauscher, the network monitor: lists the stations of the scoring network,
// this computer's interfaces and the traffic statistics of every link.

#include "ProgramStart.h"
#include "SpaeherWindow.h"

int main(int argc, char *argv[])
{
    // The window lives as long as the process, and with it the transport:
    // its SHUTDOWN went out with aboutToQuit.
    return runProgram(
        argc, argv, [] { return new SpaeherWindow(); }, WindowAtExit::Kept);
}
