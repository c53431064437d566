// A small program that holds a database the way the programs hold their
// rule book: opened read-only and never closed. tst_lumodb starts it on a
// WAL file with its "-wal" beside it, so the file is read from a private
// copy, and watches what becomes of the copy when the process ends.
//
//   lumodb_copyholder <file> return   waits for a line on standard input,
//                                     then returns from main
//   lumodb_copyholder <file> exit     waits for a line, then calls exit(0)
//                                     with the application object still
//                                     standing
//
// It says "open" on standard output once the file is open, "failed" when
// it cannot be opened; the test may kill it any time after.

#include "LumoDB.h"
#include "LumoTools.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Left to the end of the process, as a kept main window leaves its rule
// book, and reachable to the very end like that window.
LumoDB *held = nullptr;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    setMessageBoxHandler(
        [](const QString &text, QMessageBox::Icon) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    held = new LumoDB;
    if (!held->open(QString::fromLocal8Bit(argv[1]), true)) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);

    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    if (std::strcmp(argv[2], "exit") == 0)
        std::exit(0);
    return 0;
}
