/*
 * Configures the external program that the LumoProcess runner starts in pauses, and lets the user
 * try it before using it. Typing or browsing a data file starts an asynchronous desktop lookup,
 * and its answer fills the program box. Each change of the selected program resets the test state
 * and refills the parameters from the known-program table. test() applies the settings and starts
 * the runner, poll() counts the seconds down and stops it, and finished() settles the result in
 * m_testState, either by asking the user or by reporting the early exit with the program's output.
 * ok() asks for confirmation unless the last test passed, then applies and accepts.
 */
#include "LumoProcessConfig.h"

#include "ApplicationWindow.h"
#include "HelpViewer.h"
#include "LanguageManager.h"
#include "LumoIcons.h"
#include "LumoProcess.h"
#include "LumoPrompt.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Every parameter string in the table below spells out this same token, so the two must be changed
// together.
const char *const LumoProcessConfig::Placeholder = "%DATEN%";

namespace {

// part is matched case-insensitively anywhere in the program path, so "/usr/bin/VLC" hits "vlc".
// parameters is the whole parameter text offered for that program.
struct KnownProgram {
    const char *part;
    const char *parameters;
};

// Searched in this order; the first program path that contains the text wins.
const KnownProgram knownPrograms[] = {
    {"totem", "--fullscreen --mute --play %DATEN%"},
    {"parole", "--new-instance --fullscreen --mute --play %DATEN%"},
    {"vlc", "--fullscreen --no-audio --loop %DATEN%"},
    {"gthumb", "--slideshow --disable-sound %DATEN%"},
    {"eog", "--slide-show --disable-image-collection %DATEN%"},
    {"ristretto", "--fullscreen --slideshow %DATEN%"},
    {"xnview", "-full -slide %DATEN%"},
    {"office", "-norestore -view -show %DATEN%"},
};

} // namespace

LumoProcessConfig::LumoProcessConfig(LumoProcess *runner, QWidget *parent) : QDialog(parent), m_runner(runner)
{
    setWindowTitle(processTitle());

    auto *vbox = new QVBoxLayout(this);
    vbox->setSpacing(10);
    vbox->addWidget(new QLabel(tr("Geben Sie hier die Daten des zu startenden Programms ein."), this));
    vbox->addSpacing(20);

    auto *grid = new QGridLayout();
    vbox->addLayout(grid);
    m_fileEdit = new QLineEdit(this);
    m_programBox = new QComboBox(this);
    m_paramEdit = new QLineEdit(this);
    grid->addWidget(new QLabel(ApplicationWindow::menuText(MenuText::File) + QLatin1Char(':'), this), 0, 0,
                    Qt::AlignRight);
    grid->addWidget(m_fileEdit, 0, 1);
    auto *browseFile = new QPushButton(baseText(81), this);
    grid->addWidget(browseFile, 0, 2);
    grid->addWidget(new QLabel(tr("Progam:"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(m_programBox, 1, 1);
    auto *browseProgram = new QPushButton(baseText(81), this);
    grid->addWidget(browseProgram, 1, 2);
    grid->addWidget(new QLabel(tr("Parameter:"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(m_paramEdit, 2, 1, 1, 2);
    connect(browseFile, &QPushButton::clicked, this, &LumoProcessConfig::BrowseFile);
    connect(browseProgram, &QPushButton::clicked, this, &LumoProcessConfig::BrowseProgram);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    vbox->addLayout(buttons);
    m_testButton = new QPushButton(getIcon(LumoIcon::PreviewPage), tr("Test"), this);
    auto *helpButton = new QPushButton(getIcon(LumoIcon::Help), baseText(76), this);
    m_testButton->setDefault(true);
    helpButton->setDefault(true);
    auto *cancelButton = new QPushButton(baseText(68), this);
    auto *useButton = new QPushButton(tr("Benutzen"), this);
    buttons->addWidget(m_testButton);
    buttons->addWidget(helpButton);
    buttons->addStretch(10);
    buttons->addWidget(cancelButton);
    buttons->addWidget(useButton);
    connect(m_testButton, &QPushButton::clicked, this, &LumoProcessConfig::test);
    connect(helpButton, &QPushButton::clicked, this, &LumoProcessConfig::help);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(useButton, &QPushButton::clicked, this, &LumoProcessConfig::ok);

    // The connection order matters. untested() sets the state to Untested first, so the
    // paramChanged() that setParameter()'s setText can fire afterwards leaves it Untested instead
    // of turning it into ChangedAfterTest.
    connect(m_programBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LumoProcessConfig::untested);
    connect(m_programBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LumoProcessConfig::setParameter);
    connect(m_paramEdit, &QLineEdit::textChanged, this, &LumoProcessConfig::paramChanged);
    connect(m_fileEdit, &QLineEdit::textChanged, this, &LumoProcessConfig::fileChanged);
    // Repeating timer. test() starts it with a one-second interval, and poll() or ok() stops it.
    m_pollTimer.setSingleShot(false);
    connect(&m_pollTimer, &QTimer::timeout, this, &LumoProcessConfig::poll);
    // Lookups answer later through this signal; fileChanged() only starts them.
    connect(&m_lookup, &DesktopLookup::found, this, &LumoProcessConfig::offerPrograms);
}

LumoProcessConfig::~LumoProcessConfig() = default;

QString LumoProcessConfig::processTitle() const { return tr("Quarn Qt - PocessSetup"); }

// Walks the table in its order and returns the first hit, so a path matching two parts gets the
// earlier entry's parameters. With no hit, the placeholder alone makes the data file the only
// argument.
QString LumoProcessConfig::knownParameters(const QString &program)
{
    for (const KnownProgram &known : knownPrograms) {
        if (program.contains(QLatin1String(known.part), Qt::CaseInsensitive))
            return QLatin1String(known.parameters);
    }
    return QLatin1String(Placeholder);
}

// The text is split before the file is put in, so a data file with blanks stays one argument.
// Example: "--play %DATEN%" with "/m/a b.mp4" gives ["--play", "/m/a b.mp4"]; "-full" with
// "/m/x.jpg" gives ["-full", "/m/x.jpg"]; "--play %DATEN%" with an empty file gives ["--play"].
QStringList LumoProcessConfig::buildArguments(const QString &parameters, const QString &dataFile)
{
    const QString placeholder = QLatin1String(Placeholder);
    // SkipEmptyParts keeps doubled blanks from turning into empty arguments.
    const QStringList parts = parameters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool hasPlaceholder = false;
    for (const QString &part : parts)
        hasPlaceholder = hasPlaceholder || part.contains(placeholder);
    if (!hasPlaceholder)
        return dataFile.isEmpty() ? parts : parts + QStringList(dataFile);

    QStringList arguments;
    for (QString part : parts) {
        // A part like "--in=%DATEN%" with no file becomes "--in=" and is kept; only a part that
        // was the placeholder alone disappears.
        part.replace(placeholder, dataFile);
        // A placeholder alone stands for the file: no file, no argument.
        if (!part.isEmpty())
            arguments << part;
    }
    return arguments;
}

void LumoProcessConfig::apply()
{
    // The file is made absolute here because the working directory set below may move to the
    // program's directory, where a relative path would point somewhere else.
    QString dataFile = m_fileEdit->text();
    if (!dataFile.isEmpty())
        dataFile = QFileInfo(dataFile).absoluteFilePath();
    const QStringList arguments = buildArguments(m_paramEdit->text(), dataFile);
    // The item data holds the program path; the visible text is only a title. With no selected
    // entry the program is empty.
    const QString program = m_programBox->currentIndex() >= 0 ? m_programBox->currentData().toString() : QString();

    qDebug().noquote() << program;
    for (const QString &argument : arguments)
        qDebug().noquote() << argument;
    m_runner->setCommand(program, arguments);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A bare name gets no working directory and no PATH change. A path with a slash gives its
    // directory, ending in '/', as the working directory and appends it to PATH. For example,
    // "bin/tool" run from "/home/u" gives "/home/u/bin/", placed after every directory already in
    // PATH.
    if (!program.contains(QLatin1Char('/'))) {
        m_runner->setWorkingDirectory(QString());
    } else {
        const QString absolute = QFileInfo(program).absoluteFilePath();
        const QString dir = absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1);
        m_runner->setWorkingDirectory(dir);
        qDebug().noquote() << " PATH=" + dir;
        const QString path = environment.value(QStringLiteral("PATH")) + QLatin1Char(':') + dir;
        qDebug().noquote() << "setting PATH to: '" + path + "'";
        environment.insert(QStringLiteral("PATH"), path);
    }
    m_runner->setEnvironment(environment);
}

void LumoProcessConfig::BrowseFile()
{
    // The dialog opens at the current file text. A chosen file set into the edit goes on through
    // fileChanged() to the lookup.
    QFileDialog browser(this, tr("Auswahl der Daten"), m_fileEdit->text());
    browser.setFileMode(QFileDialog::ExistingFile);
    browser.setOption(QFileDialog::DontUseNativeDialog);
    if (LumoPrompt::exec(&browser) != QDialog::Accepted)
        return;
    const QString chosen = browser.selectedFiles().value(0);
    if (!chosen.isEmpty())
        m_fileEdit->setText(chosen);
}

void LumoProcessConfig::BrowseProgram()
{
    QFileDialog browser(this, tr("direkte Auswahl des Programms"));
    browser.setFileMode(QFileDialog::ExistingFile);
    browser.setOption(QFileDialog::DontUseNativeDialog);
    if (LumoPrompt::exec(&browser) != QDialog::Accepted)
        return;
    const QString chosen = browser.selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    // The chosen path serves as both title and data and goes to the top. Selecting it runs
    // untested() and setParameter() through the connections made in the constructor.
    m_programBox->insertItem(0, chosen, chosen);
    m_programBox->setCurrentIndex(0);
}

void LumoProcessConfig::fileChanged(const QString &text)
{
    // The desktop's tools may take seconds; the offers arrive later through
    // offerPrograms() while the event loop goes on.
    const QFileInfo info(text);
    // Only existing entries that are not directories start a lookup. paramChanged() still marks a
    // passed test as changed even when no lookup starts.
    if (info.exists() && !info.isDir())
        m_lookup.lookup(text);
    paramChanged();
}

void LumoProcessConfig::offerPrograms(const QString &, const QList<DesktopEntry> &entries)
{
    // Clearing drops every entry, including a program picked with BrowseProgram(). The first added
    // entry then becomes current and refills the parameters.
    m_programBox->clear();
    for (const DesktopEntry &entry : entries) {
        // Example: name "Videos" with program "/usr/bin/totem" is listed as "Videos (totem)".
        const QString title =
            entry.name + QStringLiteral(" (") + QFileInfo(entry.program).fileName() + QLatin1Char(')');
        m_programBox->addItem(title, entry.program);
    }
}

void LumoProcessConfig::setParameter()
{
    // Reached when clear() leaves no selection; the parameters then go empty too.
    if (m_programBox->currentIndex() < 0) {
        m_paramEdit->clear();
        return;
    }
    m_paramEdit->setText(QLatin1String(Placeholder));
    m_paramEdit->setText(knownParameters(m_programBox->currentData().toString()));
}

void LumoProcessConfig::untested() { m_testState = Untested; }

void LumoProcessConfig::paramChanged()
{
    // Only a passed test is downgraded; Untested and TestFailed stay as they are.
    if (m_testState == TestPassed)
        m_testState = ChangedAfterTest;
}

void LumoProcessConfig::help()
{
    HelpViewer::showAnchor("LumoProcessConfig");
    // The icon is copied only when a viewer is there.
    if (HelpViewer::viewer())
        HelpViewer::viewer()->setWindowIcon(windowIcon());
}

void LumoProcessConfig::test()
{
    // apply() runs first so the runner starts with what the fields show now.
    apply();
    if (m_runner->start()) {
        // UniqueConnection keeps repeated tests from connecting the slot twice; finished()
        // disconnects it again.
        connect(m_runner, &LumoProcess::finished, this, &LumoProcessConfig::finished, Qt::UniqueConnection);
        m_countdown = TestSeconds;
        m_pollTimer.start(1000);
        // Disabled so that no second start happens while the countdown runs; finished() enables it
        // again.
        m_testButton->setEnabled(false);
        return;
    }
    QMessageBox box(QMessageBox::Critical, processTitle(),
                    tr("konnte das Program: <b>'%1'</b> nicht starten!").arg(m_programBox->currentText()),
                    QMessageBox::Ok, this);
    LumoPrompt::ask(&box);
    m_testState = TestFailed;
}

void LumoProcessConfig::poll()
{
    // Counting from TestSeconds = 20, the first tick shows "19 sec". The twentieth tick reaches 0,
    // stops the timer and the program, and calls finished() itself.
    --m_countdown;
    m_testButton->setText(tr("%1 sec").arg(m_countdown));
    if (m_countdown > 0)
        return;
    m_pollTimer.stop();
    m_runner->stop();
    finished();
}

void LumoProcessConfig::finished()
{
    m_testButton->setEnabled(true);
    m_testButton->setText(tr("Test"));
    // Disconnected so that a later exit of the runner, outside a test, does not bring up these
    // questions.
    disconnect(m_runner, &LumoProcess::finished, this, &LumoProcessConfig::finished);
    qDebug("Das Programm hat sich beendet");

    // An inactive timer means poll() ran out the countdown and stopped it, so the program ran for
    // the whole test and the user judges whether it closed properly. An active timer means the
    // program ended by itself before the countdown finished, which counts as a failure.
    if (!m_pollTimer.isActive()) {
        QMessageBox question(QMessageBox::Question, windowTitle(), tr("Wurde das Program jetzt erfolgreich beendet?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setDefaultButton(QMessageBox::Yes);
        if (LumoPrompt::ask(&question) == question.button(QMessageBox::Yes)) {
            m_testState = TestPassed;
        } else {
            QMessageBox manual(QMessageBox::Critical, processTitle(),
                               tr("<b>Beenden Sie das Program bitte manuell!</b>"), QMessageBox::Ok, this);
            LumoPrompt::ask(&manual);
            m_testState = TestFailed;
        }
        return;
    }

    m_pollTimer.stop();
    QString text = tr("Das Program: <b>'%1'</b> hat sich unerwartet beendet!<br>").arg(m_programBox->currentText());
    // What the program wrote is shown as text, not read as markup.
    auto report = [&text](const QString &heading, const QStringList &chunks) {
        // A list without chunks adds no heading, and empty chunks add no line.
        if (chunks.isEmpty())
            return;
        text += QStringLiteral("<br><b>") + heading + QStringLiteral("<b><br>");
        for (const QString &chunk : chunks) {
            if (!chunk.isEmpty())
                text += chunk.toHtmlEscaped() + QStringLiteral("<br>");
        }
    };
    report(tr("Meldungen:"), m_runner->outputChunks());
    report(tr("Fehlermeldungen:"), m_runner->errorChunks());
    QMessageBox box(QMessageBox::Critical, processTitle(), text, QMessageBox::Ok, this);
    LumoPrompt::ask(&box);
    m_testState = TestFailed;
}

void LumoProcessConfig::ok()
{
    // Stopped first so the countdown does not keep ticking behind the questions or after the
    // dialog closes.
    m_pollTimer.stop();
    if (m_testState != TestPassed) {
        QString reason;
        // ChangedAfterTest falls to the default reason.
        switch (m_testState) {
        case Untested: reason = tr("Sie es nicht getestet haben"); break;
        case TestFailed: reason = tr("der Test nicht erfolgreich war"); break;
        default: reason = tr("Sie Parameter ge&auml;ndert haben"); break;
        }
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             tr("Wollen Sie das Program wirklich in der Pause starten, obwohl <b>") + reason +
                                 QStringLiteral("</b>?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        // No is the default, so going on without a passed test needs a deliberate Yes; that Yes
        // then counts as passed.
        question.setDefaultButton(QMessageBox::No);
        if (LumoPrompt::ask(&question) != question.button(QMessageBox::Yes))
            return;
        m_testState = TestPassed;
    }
    // apply() runs again because the fields may have changed since the last test.
    apply();
    accept();
}
