// Tafelwerk, the audience display of one riding area: live score and
// competition clock, ranking pages in pauses, award ceremonies, training
// times, relay lamps beside the area and a pause program on the hall screen.

#include "AnzeigeWindow.h"
#include "ProgramStart.h"

int main(int argc, char *argv[])
{
    // Deleted at the end: the relays go off, the pause program ends and the
    // LAN hears a second SHUTDOWN (the first came with aboutToQuit, after
    // the heartbeat thread had stopped); all of it needs the application
    // object.
    return runProgram(
        argc, argv, [] { return new AnzeigeWindow(); }, WindowAtExit::Deleted);
}
