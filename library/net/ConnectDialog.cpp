/*
 * Builds the modal dialog in which the program picks the area or number it claims on the network,
 * plus the jury number and a student-mode toggle on judge terminals. The constructor preselects
 * the boxes from the transport's current own address. updateOk keeps OK disabled until each box
 * has a choice. The transport's newApp and appLost signals drive appChange, which shows the
 * student button only while an instructor station is listed. change turns the box texts into area
 * and number, claims them unless already held, accepts, and in student mode asks for a judge name
 * and sends it to the instructor address.
 */
#include "ConnectDialog.h"

#include "LanguageManager.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "MenuText.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "QuarnTitle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int OkText = 73;
constexpr int CancelText = 68;

// Every box offers exactly the entries "1" to "3", so index k stands for number k+1; entryOf and
// change both rely on this mapping.
QComboBox *numberBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    return box;
}

// The entry of a held number 1..3; no entry for 0 or a number the box does
// not offer, so the user has to choose.
int entryOf(int number) { return number >= 1 && number <= 3 ? number - 1 : -1; }
} // namespace

ConnectDialog::ConnectDialog(QWidget *parent, int appKind, QuarnNetIo *io)
    : QDialog(parent), m_appKind(appKind), m_io(io)
{
    const bool judge = appKind == Jury;
    // For these two kinds the first box is labelled as a number rather than an area; only
    // TrainingsZeiten later stores it as the number with area 0 (see change).
    const bool numbered = appKind == Punktblick || appKind == TrainingsZeiten;
    // The address held now, read once to preselect the boxes; for example Flaeche 2 selects index
    // 1.
    const QuarnAddress own = io->ownAddress();

    setModal(true);
    setWindowTitle(QStringLiteral("Quarn-Qt Connection-Dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto *title = new QuarnTitle(this);
    // Every full stop is removed from the menu entry's text before it becomes the title.
    title->setText(MenuText::of(MenuText::Connect).remove(QLatin1Char('.')));
    layout->addWidget(title);

    QString info;
    if (judge)
        info = tr("Wählen Sie bitte Fahrfläche und Kampfgericht aus.");
    else if (numbered)
        info = tr("Wählen Sie bitte eine eindeutige Kennziffer aus.");
    else
        info = tr("Wählen Sie bitte die Fahrfläche aus.");
    layout->addWidget(new QLabel(info, this));

    auto *grid = new QGridLayout();
    grid->setColumnStretch(1, 10);
    layout->addLayout(grid);

    grid->addWidget(new QLabel(numbered ? tr("Kennziffer:") : tr("Fahrfläche:"), this), 0, 0);
    m_areaBox = numberBox(this, "areaBox");
    // An area of 0, or one outside 1..3, leaves the box without a selection (index -1), which
    // keeps OK disabled.
    m_areaBox->setCurrentIndex(entryOf(own.Flaeche));
    grid->addWidget(m_areaBox, 0, 1);
    // qOverload selects the int variant of the signal, so each change of selection re-evaluates
    // OK.
    connect(m_areaBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &ConnectDialog::updateOk);

    if (judge) {
        grid->addWidget(new QLabel(tr("Kampfgericht:"), this), 1, 0);
        m_juryBox = numberBox(this, "juryBox");
        // Keeps the jury box at least as wide as the area box's preferred width, so both boxes
        // line up in column 1.
        m_juryBox->setMinimumWidth(m_areaBox->sizeHint().width());
        m_juryBox->setCurrentIndex(entryOf(own.number));
        grid->addWidget(m_juryBox, 1, 1);
        connect(m_juryBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &ConnectDialog::updateOk);

        m_studentButton = new QToolButton(this);
        m_studentButton->setObjectName(QStringLiteral("studentButton"));
        m_studentButton->setCheckable(true);
        m_studentButton->setChecked(false);
        m_studentButton->setIcon(getIcon(LumoIcon::Audience));
        m_studentButton->setIconSize(QSize(48, 48));
        m_studentButton->setToolTip(tr("Betätigen Sie diesen Button damit der Schülermodus aktiv wird (der Button "
                                       "ist dann nicht mehr durchgestrichen)."));
        // Hidden until appChange finds an instructor station; the appChange call at the end of the
        // constructor sets its first state.
        m_studentButton->hide();
        // Spans rows 0 and 1 in column 2, beside both boxes.
        grid->addWidget(m_studentButton, 0, 2, 2, 1);
    }

    m_ok = new QPushButton(baseText(OkText), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    grid->addWidget(m_ok, 2, 2, Qt::AlignRight);
    // OK goes through change rather than accept, so the dialog stays open when the claim fails.
    connect(m_ok, &QPushButton::clicked, this, &ConnectDialog::change);

    auto *cancelButton = new QPushButton(baseText(CancelText), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    grid->addWidget(cancelButton, 2, 1, Qt::AlignLeft);
    connect(cancelButton, &QPushButton::clicked, this, &ConnectDialog::cancel);

    // Run once here because the box signals fire only on later changes; without it OK would start
    // enabled with no choice.
    updateOk();

    connect(io, &QuarnNetIo::newApp, this, &ConnectDialog::appChange);
    connect(io, &QuarnNetIo::appLost, this, &ConnectDialog::appChange);
    // Called directly so the button reflects the station table already known before any signal
    // arrives.
    appChange();
}

ConnectDialog::~ConnectDialog() = default;

void ConnectDialog::updateOk()
{
    // m_juryBox is null except on judge terminals, so elsewhere only the area box counts; on a
    // judge terminal with area index 0 and jury index -1, OK stays disabled.
    m_ok->setEnabled(m_areaBox->currentIndex() >= 0 && (!m_juryBox || m_juryBox->currentIndex() >= 0));
}

void ConnectDialog::appChange()
{
    qDebug("ConnectDialog::appChange()");
    bool instructor = false;
    // Any listed station of kind Ausbilder makes instructor true; the loop only ORs, so the order
    // of stations does not matter.
    for (const AppLocation &app : m_io->apps()) {
        qDebug(">>>>>>>>>>>> found app: %s Fl=%d @ '%s'<<<<<<<<<<<<<<<<<<<<<", app.address.typeName(),
               int(app.address.Flaeche), netLogText(app.host).constData());
        instructor = instructor || app.address.kind == Ausbilder;
    }
    if (m_studentButton) {
        // Each change of the station table resets the choice to off, so student mode has to be
        // chosen again against the current table.
        m_studentButton->setChecked(false);
        m_studentButton->setVisible(instructor);
    }
}

void ConnectDialog::change()
{
    // Reached only with a choice while OK is enabled; a direct call without
    // one must not claim area or number 0 either.
    if (!m_ok->isEnabled())
        return;
    // The entry's text as a number, e.g. "2" gives 2; the boxes hold only digits, so the
    // conversion succeeds.
    const int n = m_areaBox->currentText().toInt();
    int area = n;
    int number = 0;
    // Jury claims (Jury, area, jury number); TrainingsZeiten with "3" claims (TrainingsZeiten, 0,
    // 3); every other kind claims (kind, n, 0).
    if (m_appKind == Jury) {
        number = m_juryBox->currentText().toInt();
    } else if (m_appKind == TrainingsZeiten) {
        area = 0;
        number = n;
    }
    qDebug("try to changeAdress...");

    const QuarnAddress own = m_io->ownAddress();
    // Confirming the address already held skips setOwnAddress, so OK on an unchanged choice just
    // closes the dialog.
    const bool held = own.kind == m_appKind && own.Flaeche == area && own.number == number;
    if (!held && !m_io->setOwnAddress(m_appKind, area, number))
        return; // another station holds it; the transport's Warning says so
    // Accepted before the student-mode steps, so a cancelled name prompt does not undo the address
    // claim.
    accept();

    if (!m_studentButton)
        return;
    const bool student = m_studentButton->isChecked();
    // Called with either value, so an unchecked button switches student mode off.
    m_io->setStudentMode(student);
    if (!student)
        return;
    const QString name = askJudgeName();
    // A cancelled prompt leaves student mode on but sends no name.
    if (name.isEmpty())
        return;
    // Only the name goes out; the program speaks no other judge message.
    QuarnProtocol protocol(m_io);
    // The name goes in all three judge fields of the message, addressed to the instructor station
    // as (Ausbilder, 0, 0).
    const QuarnAddress instructor(Ausbilder, 0, 0);
    protocol.sendKampfrichter(name, name, name, &instructor);
}

QString ConnectDialog::askJudgeName()
{
    // Parented to the dialog's parent rather than to this dialog, which has already been accepted
    // at this point.
    QInputDialog ask(parentWidget());
    ask.setInputMode(QInputDialog::TextInput);
    ask.setWindowTitle(tr("Kampfrichter Name"));
    ask.setLabelText(tr("Bitte geben Sie ihren Namen ein."));
    // The field is cleared and the question repeated until a name that is not blank after trimming
    // is entered, or the prompt is cancelled.
    for (;;) {
        ask.setTextValue(QString());
        if (LumoPrompt::exec(&ask) != QDialog::Accepted)
            return QString();
        const QString name = ask.textValue().trimmed();
        if (!name.isEmpty())
            return name;
    }
}

void ConnectDialog::cancel()
{
    // Without an address of its own kind the caller gets Rejected; otherwise Accepted, and it
    // keeps the address already held.
    if (m_io->ownAddress().kind != m_appKind)
        reject();
    else
        accept();
}
