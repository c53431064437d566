/*
 * Main window of the monitor. It builds the central SpaeherMainWindow from the given transport
 * options and sets the program icon for this window and for the whole application. Its about box
 * shows the network protocol version.
 */
#include "SpaeherWindow.h"

#include "LumoIcons.h"
#include "LumoVersion.h"
#include "SpaeherMainWindow.h"

#include <QApplication>

SpaeherWindow::SpaeherWindow(const QuarnNetOptions &options)
    : ApplicationWindow(QStringLiteral("Lauscher"), QString::fromLatin1(Quarn::lauscherVersion), "QuarnHelp.html", true)
{
    m_frame = new SpaeherMainWindow(this, options);
    setLanguage();
    m_frame->setFocus();
    setCentralWidget(m_frame);

    const QIcon icon = getIcon(LumoIcon::Program, false);
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);

    init();
}

SpaeherWindow::~SpaeherWindow() = default;

QString SpaeherWindow::aboutText()
{
    return tr("Netzwerk Version:<b> %1</b> <br><br>Dieses Programm ermöglicht die Überwachung der "
              "Quarn Netzwerkkommunikation.")
        .arg(QuarnNetIo::protocolVersion());
}

void SpaeherWindow::about() { showAbout(aboutText()); }
