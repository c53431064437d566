/*
 * Builds the Uebungsuhr main window around the training-times display. The constructor sets the
 * language and icon, puts the display in the centre and hides the menu bar. It extends the
 * display's context menu with connect, language, about and quit entries, also added to the window
 * itself. Training times the protocol receives go into the store handed to the display, and
 * transport warnings go to showWarning. After the configured delay, startup() restores the
 * display's settings and applies the fullscreen and font arguments. It then claims the station
 * number from "--id=", or opens the connect dialog instead.
 */
#include "Zeitpult.h"

#include "ConnectDialog.h"
#include "LumoDebug.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "LumoVersion.h"
#include "MenuLanguage.h"
#include "ProgramArguments.h"
#include "Uebungsuhr.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

Zeitpult::Zeitpult(const ZeitpultOptions &options)
    : ApplicationWindow(QStringLiteral("Uebungsuhr"), QString::fromLatin1(Quarn::uebungsuhrVersion), "QuarnHelp.html",
                        true),
      m_io(0, 0, 0, options.net), m_protocol(&m_io), m_arguments(options.arguments)
{
    setLanguage();
    const QIcon icon = getIcon(LumoIcon::EmblemBlue);
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);

    m_display = new Uebungsuhr(&m_trainingStore, this);
    setCentralWidget(m_display);
    menuBar()->hide();

    // Like the display's own entries, these keep how their texts are made,
    // for languageChanged().
    QMenu *menu = m_display->contextMenu();
    menu->addSeparator();
    QAction *connectAction =
        MenuLanguage::byId(menu->addAction(QString(), this, &Zeitpult::Verbinden), MenuText::Connect);
    QAction *languageAction =
        MenuLanguage::byId(menu->addAction(QString(), this, &ApplicationWindow::chooseLang), MenuText::Language);
    QAction *aboutEntry = MenuLanguage::bySource(menu->addAction(getIcon(LumoIcon::EmblemBlue), QString(), this,
                                                                 &Zeitpult::about, QKeySequence(Qt::CTRL + Qt::Key_F1)),
                                                 staticMetaObject.className(), QT_TR_NOOP("über Zeitpult"));
    menu->addSeparator();
    QAction *quitAction =
        MenuLanguage::byId(menu->addAction(getIcon(LumoIcon::Close), QString(), qApp, &QApplication::closeAllWindows,
                                           QKeySequence(Qt::CTRL + Qt::Key_Q)),
                           MenuText::Quit);
    // On the window as well, so the shortcuts work while the menu is closed.
    addActions({connectAction, languageAction, aboutEntry, quitAction});

    connect(&m_protocol, &QuarnProtocol::TrainingsZeitenReceived, &m_trainingStore, &TrainingsZeitenStore::setData);
    connect(&m_io, &QuarnNetIo::Warning, this, &Zeitpult::Warning);

    move(50, 50);
    resize(640, 480);
    // A negative delay schedules nothing, so tests can call startup() themselves at a moment of
    // their choosing.
    if (options.startupDelayMs >= 0)
        QTimer::singleShot(options.startupDelayMs, this, &Zeitpult::startup);
}

Zeitpult::~Zeitpult() = default;

QString Zeitpult::aboutText()
{
    return tr("Netzwerk Version:<b> %1</b> <br><br>Dieses Programm ist das <b>Informations-Modul</b> für die "
              "Trainingszeiten im Kunstradsport.")
        .arg(QuarnNetIo::protocolVersion());
}

void Zeitpult::about() { showAbout(aboutText()); }

int Zeitpult::stationNumber(const QString &argument)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    if (equals < 0)
        return 0;
    bool ok = false;
    // Example: "--id=42" gives 42. "--id=0x1F" fails base-10 parsing and gives 0. "a=b=3" parses
    // "b=3" after the first '=' and gives 0.
    const int n = argument.mid(equals + 1).toInt(&ok, 10);
    return ok && n >= 1 && n <= 255 ? n : 0;
}

void Zeitpult::languageChanged()
{
    // The display's menu stands in for the hidden menu bar, whose rewrite
    // does not reach it.
    if (m_display)
        MenuLanguage::retranslate(m_display->contextMenu());
    // The display's menu is retranslated first, then the base class handles the rest of the
    // window.
    ApplicationWindow::languageChanged();
}

void Zeitpult::Warning(const QString &text) { showWarning(text); }

void Zeitpult::Verbinden()
{
    auto *dialog = new ConnectDialog(this, TrainingsZeiten, &m_io);
    if (LumoPrompt::exec(dialog) == QDialog::Accepted)
        qDebug("connection changed!!!!!!!!");
    // A new dialog is built on each call and deleted whichever way it closed.
    delete dialog;
}

void Zeitpult::startup()
{
    m_display->restoreSettings();

    // An empty m_arguments means the options gave no command line, so the application's own is
    // used.
    const QStringList arguments = m_arguments.isEmpty() ? QCoreApplication::arguments() : m_arguments;
    // The search starts at index 1 so the program name never matches, and any hit is therefore
    // above 0.
    if (arguments.indexOf(QStringLiteral("--fullscreen"), 1) > 0)
        toggleFullScreen();

    // The options are read after the program name.
    const QStringList options = arguments.mid(1);
    applyFontArgument(options);

    const QString id = singleArgument(options, QStringLiteral("--id="));
    if (!id.isNull()) {
        // A number the wire cannot carry would claim another station's
        // address (256 is 0, "any") or wrap around; the user chooses instead.
        const int number = stationNumber(id);
        if (number == 0)
            LumoDebug::warnUser(QStringLiteral("'%1' names no station number (1 to 255) - ignored").arg(id));
        else if (m_io.setOwnAddress(TrainingsZeiten, 0, number))
            return;
    }
    // Reached with no "--id=", with a number outside 1 to 255, or when the transport refused the
    // address.
    Verbinden();
}
