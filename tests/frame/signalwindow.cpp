// A small program on ApplicationWindow for the signal tests: the test starts
// it, waits for the line "ready" (window up, event loop running) or "modal"
// (a start-up box is open) on standard output, then sends it signals.
//
//   appwin_signalwindow plain      window without rule book
//   appwin_signalwindow language   the language dialog opens during start-up
//                                  (run it in a directory without languages)
//   appwin_signalwindow rulebook   the rule-book warning opens during start-up
//                                  (run it in a directory without rule book)

#include "ApplicationWindow.h"
#include "LumoVersion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class SignalWindow : public ApplicationWindow {
public:
    explicit SignalWindow(const QString &mode)
        : ApplicationWindow(QStringLiteral("SignalWindow"), QString::fromLatin1(Quarn::versionText), "QuarnHelp.html",
                            mode == QLatin1String("rulebook"))
    {
        if (mode == QLatin1String("language"))
            setLanguage();
        else if (mode == QLatin1String("rulebook"))
            languageChanged();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ApplicationWindow::closeEvent(event);
        if (event->isAccepted())
            say("closed");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("plain");

    // Tells the test when a start-up box is open, from inside its own loop.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        if (QApplication::activeModalWidget()) {
            say("modal");
            watch.stop();
        }
    });
    if (mode != QLatin1String("plain"))
        watch.start();

    SignalWindow window(mode);
    window.show();
    QTimer::singleShot(0, [] { say("ready"); });
    const int result = app.exec();
    say("exit");
    return result;
}
