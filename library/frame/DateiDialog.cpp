/*
 * Builds the modal import/export dialog in which the user picks a file format and a file name,
 * together with its helpers: the format tables, file filters, kind icons, the user data folder and
 * file-name cleanup. The constructor fills the format selector from a DateiFormat_t table ended by
 * a null name. BrowseFile opens a non-native QFileDialog with the IconProvider and copies the
 * chosen path back. done() checks and completes the name before the dialog closes accepted. After
 * exec, callers read getFilename() and format(), which give an empty name or 0 unless the dialog
 * was accepted.
 */
#include "DateiDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCodec>
#include <QUrl>
#include <QVBoxLayout>

#include "FileKinds.h"
#include "LanguageManager.h"
#include "LumoDBSelector.h"
#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "LumoTouchArea.h"
#include "MenuText.h"

namespace {

// Fixed-size dialog flags shared by the overwrite, refusal and rename boxes.
const Qt::WindowFlags boxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

// Each table ends with a null name, where the constructor's loop stops; the numbers are file
// kinds, which also choose the filter in nameFilter and the icon in fileKindIcon.
const DateiFormat_t importFormats[] = {
    {"Fenko  (XML,XQZ)", 4}, {"BDR/Kuras  (XML)", 1}, {"HKG - CAHK (XLS,XLSX)", 10}, {nullptr, 0}};

const DateiFormat_t exportFormats[] = {
    {"Lumo/Fenko (XML)", 2}, {"Fenko compressed (XQZ)", 3}, {"BDR/Kuras  (XML)", 1}, {"PDF (PDF)", 6}, {nullptr, 0}};

// A grey stack of discs: the usual picture of a database.
QPixmap databasePicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    // Drawn from the lowest disc (i = 2, top 20) up to the highest (i = 0, top 4), so each upper
    // disc covers the one below it.
    for (int i = 2; i >= 0; --i) {
        const int top = 4 + i * 8;
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(4.5, top + 3, 23, 6));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(5, top + 3, 22, 6));
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.drawEllipse(QRectF(4.5, top + 6, 23, 6));
        p.setBrush(QColor(205, 205, 205));
        p.drawEllipse(QRectF(4.5, top, 23, 6));
    }
    return pm;
}

// A plain red shield with a white wheel, standing for the Hong Kong
// association's entry lists.
QPixmap hkgPicture()
{
    QPixmap pm(56, 70);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(4, 4);
    shield.lineTo(52, 4);
    shield.lineTo(52, 40);
    shield.quadTo(52, 58, 28, 67);
    shield.quadTo(4, 58, 4, 40);
    shield.closeSubpath();
    p.setPen(QPen(QColor(120, 0, 0), 2));
    p.setBrush(QColor(200, 16, 46));
    p.drawPath(shield);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(28, 32), 15, 15);
    p.setPen(QPen(Qt::white, 2));
    // Four lines through the centre at 0, 45, 90 and 135 degrees each reach the rim on both sides,
    // which gives eight spokes.
    for (int a = 0; a < 180; a += 45) {
        QLineF spoke(QPointF(28, 32), QPointF(28 + 15, 32));
        spoke.setAngle(a);
        QLineF other(spoke);
        other.setAngle(a + 180);
        p.drawLine(spoke.p2(), other.p2());
    }
    return pm;
}

// The file-dialog filter for a kind is its own pattern followed by the all-files filter, separated
// by ';;'; kinds without a case get only the all-files filter. The strings are marked with
// QT_TRANSLATE_NOOP and translated here at run time.
QString nameFilter(int kind)
{
    const char *filter = "";
    switch (kind) {
    case 1: filter = QT_TRANSLATE_NOOP("DateiDialog", "Kuras (*.XML *.xml);;"); break;
    case 2: filter = QT_TRANSLATE_NOOP("DateiDialog", "Lumo/Fenko (*.xml *.XML);;"); break;
    case 3: filter = QT_TRANSLATE_NOOP("DateiDialog", "Fenko compressed (*.xqz *.XQZ);;"); break;
    case 4: filter = QT_TRANSLATE_NOOP("DateiDialog", "Fenko  (*.xml *.XML *.xqz *.XQZ);;"); break;
    case 6: filter = QT_TRANSLATE_NOOP("DateiDialog", "PDF (*.pdf *.PDF);;"); break;
    case 7:
    case 13: filter = QT_TRANSLATE_NOOP("DateiDialog", "CVS-Export (*.csv *.CSV);;"); break;
    case 8: filter = QT_TRANSLATE_NOOP("DateiDialog", "Excel-Export (*.xls *.XLS);;"); break;
    case 9: filter = QT_TRANSLATE_NOOP("DateiDialog", "Fenko/Quarn-Qt Datanbank (*.ldb *.LDB);;"); break;
    case 10: filter = QT_TRANSLATE_NOOP("DateiDialog", "HKG - CAHK (*.xls *.XLS *.xlsx *.XLSX);;"); break;
    case 14: filter = QT_TRANSLATE_NOOP("DateiDialog", "Xml Meldung (*.XML *.xml);;"); break;
    default: break;
    }
    return QCoreApplication::translate("DateiDialog", filter) +
           QCoreApplication::translate("DateiDialog", "Alle Dateien (*)");
}

QString downloadDir() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

// Round-trips the text through the local 8-bit encoding, cut at the first NUL byte; a result that
// differs from the input shows characters that the encoding cannot hold.
QString toLocalAndBack(const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLocal8Bit(bytes);
}

} // namespace

// The Kunstrad folder in the home directory, returned with a trailing slash; each call tries to
// create it.
QString userDataDir()
{
    const QString dir = QDir::homePath() + QStringLiteral("/Kunstrad");
    // A failure shows later, when something is written there.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

// Kinds without a case give a null icon, which IconProvider takes as the sign to fall back to the
// system icon.
QIcon fileKindIcon(int kind)
{
    switch (kind) {
    case 1: return getIcon(LumoIcon::FederationEmblem, false);
    case 2:
    case 3:
    case 4: return getIcon(LumoIcon::EmblemYellow, false);
    case 6: return getIcon(LumoIcon::Pdf, false);
    case 7: return getIcon(LumoIcon::EmblemLightGreen, false);
    case 9: return QIcon(databasePicture());
    case 10: return QIcon(hkgPicture());
    case 11: return getIcon(LumoIcon::Group, false);
    case 12: return getIcon(LumoIcon::EmblemBlue, false);
    case 13:
    case 14: return getIcon(LumoIcon::BallWithCross, false);
    default: return QIcon();
    }
}

// interactive may be null; then no checkbox is shown and no flag is ever written.
DateiDialog::DateiDialog(QWidget *parent, bool import, const DateiFormat_t *table, int kind, bool *interactive)
    : QDialog(parent), m_importing(import), m_interactiveFlag(interactive)
{
    setWindowTitle(QString::asprintf("%s %s Dialog", "Fenko2008-Qt", import ? "Import" : "Export"));

    auto *area = new LumoTouchArea(this);
    auto *content = new QWidget;
    auto *vbox = new QVBoxLayout(content);
    vbox->setContentsMargins(10, 10, 10, 10);
    vbox->setSpacing(10);
    vbox->addWidget(new QLabel(tr("Wählen Sie bitte Format und Name der Datei aus."), content));
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setColumnStretch(1, 10);
    vbox->addLayout(grid);

    grid->addWidget(new QLabel(tr("Format:"), content), 0, 0, Qt::AlignRight);
    m_formatSelector = new LumoDBSelector(content, 0, -1);
    grid->addWidget(m_formatSelector, 0, 1, Qt::AlignLeft);
    // A null table chooses the built-in list for the dialog's direction.
    if (!table)
        table = import ? importFormats : exportFormats;
    for (const DateiFormat_t *f = table; f->name; ++f)
        m_formats.append(LumoDBString(QString::fromUtf8(f->name), f->kind));
    m_formatSelector->setList(&m_formats);
    m_formatSelector->setCurrentId(kind);
    for (int i = 0; i < m_formats.size(); ++i)
        m_formatSelector->setItemIcon(i, fileKindIcon(m_formats.at(i).id));

    grid->addWidget(new QLabel(MenuText::of(MenuText::File) + ":", content), 1, 0, Qt::AlignRight);
    m_fileName = new QLineEdit(content);
    // Keeps the name field at least as wide as the format selector.
    m_fileName->setMinimumWidth(qMax(m_formatSelector->width(), m_formatSelector->sizeHint().width()));
    m_fileName->setInputMethodHints(Qt::ImhNoPredictiveText);
    grid->addWidget(m_fileName, 1, 1);
    auto *browse = new QPushButton(baseText(81), content);
    grid->addWidget(browse, 1, 2);
    connect(browse, &QPushButton::clicked, this, &DateiDialog::BrowseFile);

    // Toggling writes through the pointer at once, so the change remains even when the dialog is
    // later cancelled.
    if (m_interactiveFlag) {
        m_interactiveBox = new QCheckBox(tr("interactive"), content);
        m_interactiveBox->setChecked(*m_interactiveFlag);
        grid->addWidget(m_interactiveBox, 2, 1);
        connect(m_interactiveBox, &QCheckBox::toggled, this, &DateiDialog::toggleInteractiv);
    }

    auto *ok = new QPushButton(baseText(73), content);
    ok->setDefault(true);
    grid->addWidget(ok, 3, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(baseText(68), content);
    grid->addWidget(cancel, 3, 2);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    area->setContentWidget(content);
    m_fileName->setFocus();
    setModal(true);
}

DateiDialog::~DateiDialog() = default;

// Empty unless the dialog ended accepted; by then done() has completed the name with a folder and
// a suffix.
QString DateiDialog::getFilename()
{
    qDebug() << "DateiDialog::getFilename" << m_fileName->text();
    if (result() != QDialog::Accepted)
        return QString();
    return m_fileName->text();
}

// With onlyAccepted set, 0 means the dialog was not accepted; without it, the selector's current
// kind is returned whatever the outcome.
int DateiDialog::format(bool onlyAccepted)
{
    if (onlyAccepted && result() != QDialog::Accepted)
        return 0;
    return m_formatSelector->currentId();
}

const char *DateiDialog::suffix() { return fileKindSuffix(m_formatSelector->currentId()); }

void DateiDialog::setDirectory(const QString &dir)
{
    // A non-empty folder gets a trailing slash, so "/tmp" becomes "/tmp/"; BrowseFile uses the
    // folder only as a sidebar entry.
    m_folder = dir;
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

void DateiDialog::setInteractive(bool on)
{
    // Does nothing without a checkbox; with one, a change of state also updates the caller's flag
    // through toggleInteractiv.
    if (m_interactiveBox)
        m_interactiveBox->setChecked(on);
}

void DateiDialog::toggleInteractiv(bool on)
{
    qDebug("DateiDialog::toggleInteractiv=%d", int(on));
    if (m_interactiveFlag)
        *m_interactiveFlag = on;
}

void DateiDialog::warning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    LumoPrompt::ask(&box);
}

void DateiDialog::BrowseFile()
{
    const int kind = m_formatSelector->currentId();
    // The typed text is resolved against the current directory, so a bare name starts the browser
    // there.
    const QString start = QDir::current().absoluteFilePath(m_fileName->text());

    // The provider must outlive the dialog that points to it.
    IconProvider icons;
    QFileDialog browser(this, m_importing ? tr("Auswahl der Importdatei") : tr("Auswahl der Exportdatei"), start,
                        nameFilter(kind));
    // The Qt dialog rather than the native one is used so that the icon provider and the sidebar
    // apply; overwriting is confirmed later, in done().
    browser.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    browser.setFileMode(m_importing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    browser.setViewMode(QFileDialog::List);
    browser.setIconProvider(&icons);

    // The sidebar lists the start folder, the set folder, the user data folder, the downloads
    // folder, the "file:" entry and the removable-media mount points, each folder only if it
    // exists.
    QList<QUrl> side;
    auto addDir = [&side](const QString &dir) {
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            side.append(QUrl::fromLocalFile(dir));
    };
    addDir(QFileInfo(start).absolutePath());
    addDir(m_folder);
    addDir(userDataDir());
    addDir(downloadDir());
    side.append(QUrl(QStringLiteral("file:")));
    addDir(QStringLiteral("/media"));
    addDir(QStringLiteral("/run/media"));
    browser.setSidebarUrls(side);

    if (LumoPrompt::exec(&browser) != QDialog::Accepted)
        return;
    const QStringList files = browser.selectedFiles();
    if (files.isEmpty())
        return;
    m_fileName->setText(files.first());
    // On import the format follows the kind that fileKind reports for the chosen file.
    if (m_importing)
        m_formatSelector->setCurrentId(fileKind(QFileInfo(files.first())));
    qDebug() << "DateiDialog::BrowseFile" << files.first();
}

void DateiDialog::done(int r)
{
    // Returning without calling QDialog::done keeps the dialog open for correction; only rejection
    // or a fully checked name closes it.
    if (r != QDialog::Accepted) {
        QDialog::done(r);
        return;
    }
    QString name = m_fileName->text();
    if (name.isEmpty()) {
        warning(tr("keine Datei ausgewählt"));
        return;
    }
    // A bare name that does not exist in the current directory goes into the user data folder:
    // "lauf.xml" becomes "<home>/Kunstrad/lauf.xml".
    if (!QFileInfo::exists(name) && QFileInfo(name).fileName() == name)
        name = userDataDir() + name;

    const QString ext = QString::fromLatin1(suffix());
    if (m_importing) {
        // On import the suffix is added only when the name as typed does not exist, so an existing
        // file without the suffix still opens.
        if (!QFileInfo::exists(name) && !ext.isEmpty())
            addSuffix(name, ext);
        const QFileInfo info(name);
        if (!info.exists()) {
            warning(tr("die angegebene Datei existiert nicht"));
            return;
        }
        if (!info.isReadable()) {
            warning(tr("die Datei ist nicht lesebar"));
            return;
        }
        m_fileName->setText(name);
        QDialog::done(QDialog::Accepted);
        return;
    }

    // On export the format's suffix is always passed to addSuffix, whether or not the file exists.
    if (!ext.isEmpty())
        addSuffix(name, ext);
    const QFileInfo info(name);
    if (info.exists()) {
        QMessageBox ask(QMessageBox::Information, windowTitle(), baseText(85).arg(name),
                        QMessageBox::Yes | QMessageBox::Abort, this, boxFlags);
        ask.setDefaultButton(QMessageBox::Yes);
        // Any answer other than Yes keeps the dialog open.
        if (LumoPrompt::ask(&ask) != ask.button(QMessageBox::Yes))
            return;
        // Only confirmed here: the old file stays until its replacement is
        // written completely. That needs the file and its folder writable.
        const bool replaceable = !info.isDir() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
        if (!replaceable) {
            QMessageBox refused(QMessageBox::Information, windowTitle(),
                                tr("Die Datei <b>%1 kann nicht überschrieben werden</b>!<br><br>Entweder es fehlen die "
                                   "benötigten <b>Rechte</b>, oder die Datei wird von einem <b>anderen Programm "
                                   "verwendet</b>.")
                                    .arg(name),
                                QMessageBox::Ok, this, boxFlags);
            LumoPrompt::ask(&refused);
            return;
        }
    }
    // Writes the completed name back so that getFilename returns it.
    m_fileName->setText(name);
    QDialog::done(QDialog::Accepted);
}

// Simplifies whitespace. When the local encoding cannot hold the name, it spells out umlauts and ß
// and decomposes the remaining accents (NFD) before another round trip. It then removes a leading
// "./" and any NUL characters, drops ?`´~, turns blanks and / : * " < > | ' into '_', and merges
// runs of '_'. Example: "x / y?.xml" becomes "x___y.xml", then "x_y.xml".
QString DateiDialog::correctFileName(const QString &name, bool ask)
{
    const QString simple = name.simplified();
    QString r = toLocalAndBack(simple);
    const bool spelledOut = r != simple;
    if (spelledOut) {
        r = simple;
        r.replace(QStringLiteral("ö"), QStringLiteral("oe"));
        r.replace(QStringLiteral("ä"), QStringLiteral("ae"));
        r.replace(QStringLiteral("ü"), QStringLiteral("ue"));
        r.replace(QStringLiteral("Ö"), QStringLiteral("Oe"));
        r.replace(QStringLiteral("Ä"), QStringLiteral("Ae"));
        r.replace(QStringLiteral("Ü"), QStringLiteral("Ue"));
        r.replace(QStringLiteral("ß"), QStringLiteral("ss"));
        r = toLocalAndBack(r.normalized(QString::NormalizationForm_D));
    }
    if (r.startsWith(QLatin1String("./")))
        r.remove(0, 2);
    r.remove(QChar(0));
    static const QRegularExpression dropped(QStringLiteral("[?`´~]"));
    static const QRegularExpression blanked(QStringLiteral("[ /:*\"<>|']"));
    static const QRegularExpression runs(QStringLiteral("[_]{2,}"));
    r.remove(dropped);
    r.replace(blanked, QStringLiteral("_"));
    r.replace(runs, QStringLiteral("_"));

    // r is compared with the simplified name, so whitespace-only changes are kept without asking;
    // a refusal returns an empty string.
    if ((spelledOut || r != simple) && ask) {
        QMessageBox box(QMessageBox::Information, tr("Dateiname"),
                        tr("Der Dateiname wurde korrigiert: <br>%1 --> <br><b>%2</b><br><br>Wollen Sie "
                           "diesen Namen verwenden?")
                            .arg(name, r),
                        QMessageBox::Yes | QMessageBox::Abort, nullptr, boxFlags);
        box.setDefaultButton(QMessageBox::Yes);
        if (LumoPrompt::ask(&box) != box.button(QMessageBox::Yes))
            return QString();
    }
    return r;
}

IconProvider::IconProvider() = default;

// Forwards to the base class so that icon(IconType) stays callable; the QFileInfo overload below
// would otherwise hide it.
QIcon IconProvider::icon(QFileIconProvider::IconType type) const { return QFileIconProvider::icon(type); }

QIcon IconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir()) {
        // cleanPath drops a trailing slash, so "/media/" also matches the drive case.
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (path == QDir::rootPath())
            return icon(QFileIconProvider::Computer);
        if (path == QLatin1String("/media"))
            return icon(QFileIconProvider::Drive);
        // userDataDir ends with '/', hence the slash added to path; the comparison ignores case,
        // and each call also runs mkpath.
        if (userDataDir().compare(path + QLatin1Char('/'), Qt::CaseInsensitive) == 0)
            return getIcon(LumoIcon::DownloadToDisk, false);
        if (path == downloadDir())
            return getIcon(LumoIcon::Internet, false);
        return QFileIconProvider::icon(info);
    }
    // Files of a known kind get that kind's icon; other files get the system icon.
    const QIcon kindIcon = fileKindIcon(fileKind(info));
    return kindIcon.isNull() ? QFileIconProvider::icon(info) : kindIcon;
}
