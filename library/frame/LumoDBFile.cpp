/*
 * Decides which database file the program opens and guards the switch between files. The file is
 * either an alternative path kept in the user settings or the standard file listed for the
 * program's application name. switchDB opens the file and stores the alternative only after a
 * successful open, and it restores the previous file on failure. checkDBUsable moves an unusable
 * file aside and creates a new one. chooseDatabase runs the interactive choice and ends in
 * switchDB.
 */
#include "LumoDBFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QWidget>

#include "LumoDB.h"
#include "LumoPrompt.h"
#include "LumoTools.h"

namespace {

// Settings key holding the alternative path. An empty or missing value means the standard file is
// used.
const char alternativeKey[] = "ALTERNATIVE_DB";

// The standard data file of each program of the suite, by application name.
struct StandardFile {
    const char *application;
    const char *file;
};
// Matched against the application name. One file can belong to more than one program: the first
// two entries share a file.
const StandardFile standardFiles[] = {
    {"Fenko", "Fenko.ldb"},       {"Torvel", "Fenko.ldb"},        {"QuarnTraining", "QuarnTraining.ldb"},
    {"Jury", "Jury.ldb"},         {"Chief", "Chief.ldb"},         {"Timekeeper", "Timekeeper.ldb"},
    {"Skorbild", "Skorbild.ldb"}, {"Tafelwerk", "Tafelwerk.ldb"}, {"Uebungsuhr", "Uebungsuhr.ldb"},
};

// The texts of the database choice belong to the main window's translation
// context; a class of their own lets lupdate find them there.
class DBFileText {
    // Gives tr() the translation context "ApplicationWindow".
    Q_DECLARE_TR_FUNCTIONS(ApplicationWindow)
};

QString title(QWidget *parent) { return parent ? parent->windowTitle() : QString(); }

// Null for a program the table does not list.
const char *standardFile()
{
    // An exact, case-sensitive comparison with the application name.
    const QString app = QCoreApplication::applicationName();
    for (const StandardFile &s : standardFiles) {
        if (app == QLatin1String(s.application))
            return s.file;
    }
    return nullptr;
}

// A missing key reads as an empty string, which every caller takes as "no alternative".
QString storedAlternative() { return QSettings().value(alternativeKey, QString()).toString(); }

void logLookup() { qDebug() << "getFullDBName for package" << QCoreApplication::applicationName(); }

void informAlternative(const QString &path)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(),
                    DBFileText::tr("Hinweis:<p>Sie verwenden die <b>alternative Datenbank</b><br>'%1'").arg(path),
                    QMessageBox::Ok);
    LumoPrompt::ask(&box);
}

// The file the program uses with the given alternative (empty: none).
QString dataFileFor(const QString &alternative)
{
    // For a program not in the table this returns the placeholder file even when an alternative is
    // given, and the alternative is neither announced nor used.
    logLookup();
    const char *file = standardFile();
    if (!file)
        return QStringLiteral("dummy.ldb");
    if (!alternative.isEmpty()) {
        informAlternative(alternative);
        return alternative;
    }
    logLookup();
    return QString::fromUtf8(file);
}

QString standardFileName()
{
    const char *file = standardFile();
    // Falls back to the same placeholder name as dataFileFor for an unlisted program.
    return QString::fromUtf8(file ? file : "dummy.ldb");
}

// The standard button the user chose; NoButton when the box was closed.
QMessageBox::StandardButton ask(QMessageBox::Icon icon, QWidget *parent, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    QMessageBox box(icon, title(parent), text, buttons, parent);
    box.setDefaultButton(def);
    QAbstractButton *answer = LumoPrompt::ask(&box);
    return answer ? box.standardButton(answer) : QMessageBox::NoButton;
}

// A free name beside path for an unusable file: "<name>_defekt.<suffix>",
// then "<name>_defekt_2.<suffix>" and so on.
QString asideName(const QString &path)
{
    // Example: "/d/a.b.ldb" gives "/d/a.b_defekt.ldb", and if that is taken,
    // "/d/a.b_defekt_2.ldb". Only the last suffix is kept apart.
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_defekt");
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = stem + ext;
    // The symlink test also catches a dangling link, for which exists() is false but the name is
    // still taken.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + ext;
    return name;
}

bool cannotCreate(QWidget *parent, const QString &file)
{
    // Returns false so that callers can return its result directly.
    ask(QMessageBox::Critical, parent,
        DBFileText::tr("Die Datenbank '<b>%1</b>' kann nicht angelegt werden!<br><br>Folgende Ursachen sind möglich: "
                       "<ul><li> es existiert eine <b>fehlerhafte Datei</b> </li><li> der Name enthält <b>Umlaute "
                       "oder Sonderzeichen</b> (z.B. Benutzername)</li><li> das <b>Verzeichnis</b> ist "
                       "<b>schreibgeschützt</b>.</li></ul>Korrigieren sie die Berechtigungen im Dateisystem, oder "
                       "starten das Programm mit dem richtigen Benutzer.")
            .arg(file),
        QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

// Back to the file db had before a trial or a failed switch; a db that had
// none is left closed, not on the file that was only tried.
void reopen(LumoDB *db, const QString &previous)
{
    if (!previous.isEmpty())
        db->open(previous, false);
    else
        db->close();
}

} // namespace

// True whenever a non-empty alternative path is stored.
bool hasAlternativeDB() { return !storedAlternative().isEmpty(); }

// A stored alternative wins over defaultName and is announced to the user on every call.
QString getFullDBName(const char *defaultName)
{
    const QString alternative = storedAlternative();
    if (!alternative.isEmpty()) {
        informAlternative(alternative);
        return alternative;
    }
    logLookup();
    return QString::fromUtf8(defaultName);
}

QString getFullDBName()
{
    logLookup();
    const char *file = standardFile();
    // An unlisted program gets the placeholder without a stored alternative being consulted.
    if (!file)
        return QStringLiteral("dummy.ldb");
    return getFullDBName(file);
}

bool switchDBpossible()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        // The first open dialog found is enough: the user gets one message and the switch is
        // refused.
        if (w->inherits("LumoDialog")) {
            qDebug() << "switchDBpossible - found" << w->metaObject()->className();
            QMessageBox box(QMessageBox::Critical, QString(),
                            DBFileText::tr("Wechsel der Datenbank nicht möglich!<p>Schließen Sie alle offenen Dialoge "
                                           "und führen danach den Datenbankwechsel aus."),
                            QMessageBox::Ok);
            LumoPrompt::ask(&box);
            return false;
        }
    }
    return true;
}

bool switchDB(LumoDB *db, const QString &alternative, bool force)
{
    // force skips the check for open dialogs.
    if (!force && !switchDBpossible())
        return false;

    // Taken before the open so the file can be restored after a failure. A closed db gives an
    // empty previous, and reopen then leaves it closed.
    const QString previous = db->isOpen() ? db->fileName() : QString();
    // An empty alternative selects the standard file. On success it is stored as empty, which
    // clears an earlier alternative.
    const QString file = dataFileFor(alternative);
    if (db->open(file, false)) {
        // Remembered only now: a choice that cannot be opened must not
        // become the file of the next start.
        QSettings().setValue(alternativeKey, alternative);
        return true;
    }

    QMessageBox box(QMessageBox::Critical, QString(), db->lastError(), QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Abort);
    LumoPrompt::ask(&box);
    // Reopens only when the failed file differs from the one db had before.
    if (previous != file)
        reopen(db, previous);
    return false;
}

bool checkDBUsable(QWidget *parent, LumoDB *db)
{
    if (db->isOpen()) {
        // An open database is usable only when it is neither read- nor write-protected. A
        // protected one stays open but the function reports false.
        if (!db->isReadProtected() && !db->isWriteProtected())
            return true;
        const QString text =
            db->hasPassword()
                ? DBFileText::tr(
                      "Die Datenbank ist <b>Passwort geschützt und kann nicht bearbeitet werden!</b> Sie können "
                      "lediglich die vorliegenden Daten ausdrucken!<br><br>")
                : DBFileText::tr(
                      "Die Datenbank ist <b>schreibgeschützt und kann nicht bearbeitet werden!</b> Sie können "
                      "lediglich die vorliegenden Daten ausdrucken!<br><br>Um arbeiten zu können, müssen Sie "
                      "der Datei '<b>%1</b>' Schreibrechte geben, oder das Programm mit dem richtigen Benutzer "
                      "starten.")
                      .arg(db->fileName());
        ask(QMessageBox::Warning, parent, text, QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }

    // The name is read before close so the file can be moved aside and created again under the
    // same name.
    const QString file = db->fileName();
    qDebug() << "invalid Database: " << file;
    db->close();

    // The unusable file may still hold the user's data (a newer format, a
    // damaged page): it is kept under a new name, never deleted.
    const QFileInfo info(file);
    if (info.exists() || info.isSymLink()) {
        const QString aside = asideName(file);
        QFile old(file);
        // When the move fails, db stays closed and the user gets the cannot-create message.
        if (!old.rename(aside)) {
            qDebug() << "cannot move" << file << "aside:" << old.errorString();
            return cannotCreate(parent, file);
        }
        ask(QMessageBox::Warning, parent,
            DBFileText::tr("Die Datenbank '<b>%1</b>' kann nicht verwendet werden.<br><br>Die Datei wurde unter dem "
                           "Namen '<b>%2</b>' aufbewahrt und eine neue, leere Datenbank wird angelegt.")
                .arg(file, aside),
            QMessageBox::Ok, QMessageBox::Ok);
    }

    // Creates the database anew, either in place of the moved file or because the file did not
    // exist.
    if (db->open(file, false))
        return true;
    return cannotCreate(parent, file);
}

bool chooseDatabase(QWidget *parent, LumoDB *db)
{
    // Checked before the file dialog, so open dialogs block the switch before the user picks
    // anything.
    if (!switchDBpossible())
        return false;
    const QString previous = db->fileName();

    QString chosen;
    {
        QFileDialog dialog(parent, DBFileText::tr("Datenbank öffnen"), QString(), DBFileText::tr("Datenbank (*.ldb)"));
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (LumoPrompt::exec(&dialog) == QDialog::Accepted)
            chosen = dialog.selectedFiles().value(0);
    }

    QString target;
    if (chosen.isEmpty()) {
        // Choosing nothing only matters while an alternative is stored. A "Yes" leaves target
        // empty, so switchDB goes back to the standard file and clears the alternative.
        if (storedAlternative().isEmpty())
            return false;
        if (ask(QMessageBox::Question, parent,
                DBFileText::tr("Sie haben keine Datei ausgewählt.<p>Wollen Sie auf die <b>Standard Datenbank</b> "
                               "wechseln?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return false;
    } else if (QFileInfo::exists(chosen)) {
        // A trial open, after which db is returned to its previous file whether or not the trial
        // worked.
        const bool trial = db->open(chosen, true);
        // Read before reopen, so the message shows the trial's error rather than anything the
        // reopen leaves behind.
        const QString trialError = db->lastError();
        reopen(db, previous);
        if (!trial) {
            ask(QMessageBox::Critical, parent,
                DBFileText::tr("Die angegebenen Datei kann nicht verwendet werden!<br><b>%1</b>").arg(trialError),
                QMessageBox::Ok, QMessageBox::Ok);
            return false;
        }

        QMessageBox box(
            QMessageBox::Question, title(parent),
            DBFileText::tr("Wie wollen Sie die Datenbank verwenden?<ul><li><b>Alternative Datenbank:</b><br>Die "
                           "Datenbank wird anstelle der Standard Datenbank verwendet.<br>Die alternative "
                           "Datenbank sollte sich <b>niemals auf einem Wechseldatenträger</b> befinden!<br>"
                           "</li><li><b>Standard Datenbank:</b><br>Die Standard Datenbank wird ersetzt. Dabei "
                           "werden <b>die derzeitigen Daten überschrieben!</b><br>(z.B. Einspielen "
                           "Datensicherung oder Export)</li></ul>"),
            QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Cancel);
        QPushButton *alternative = box.addButton(DBFileText::tr("alternativ"), QMessageBox::ActionRole);
        QPushButton *standard = box.addButton(DBFileText::tr("Standard"), QMessageBox::ActionRole);
        // Cancel, or closing the box, matches neither custom button and ends in the last branch
        // without change.
        QAbstractButton *answer = LumoPrompt::ask(&box);
        if (answer && answer == alternative) {
            target = chosen;
        } else if (answer && answer == standard) {
            const QString standardName = standardFileName();
            // The database is closed before its file is overwritten. After a successful copy
            // target stays empty, so switchDB opens the standard file and clears the stored
            // alternative.
            db->close();
            QString error;
            if (!copyFile(chosen, standardName, &error)) {
                reopen(db, previous);
                ask(QMessageBox::Critical, parent,
                    DBFileText::tr(
                        "Die Datei '<b>%1</b>' konnte nicht nach '<b>%2</b>' kopiert werden!<br><br><b>%3</b>")
                        .arg(chosen, standardName, error.toHtmlEscaped()),
                    QMessageBox::Ok, QMessageBox::Ok);
                return false;
            }
        } else {
            return false;
        }
    } else {
        // A name that does not exist gets the ldb suffix through addSuffix before the user is
        // asked to create it.
        addSuffix(chosen, QStringLiteral("ldb"));
        if (ask(QMessageBox::Question, parent,
                DBFileText::tr("Die Datei '%1' existiert nicht.<p><b>Soll sie neu angelegt und verwendet werden?</b>")
                    .arg(chosen),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return false;
        target = chosen;
    }
    // switchDB checks for open dialogs once more, because the questions above may have taken time.
    return switchDB(db, target, false);
}
