/*
 * Turns a menu id into its translated text in two steps. sharedMenuText() first builds the texts
 * that reuse entries of the shared text table through baseText(), or translations in the
 * QMessageBox context, trimming or extending them to suit a menu. Only when it reports no match
 * does of() fall back to its own tr() strings. The found flag, not an empty result, tells the two
 * apart, so a shared text that is empty is still returned as it is.
 */
#include "MenuText.h"

#include "LanguageManager.h"

namespace {

// Removes every colon, not just a trailing one: "A:B:" becomes "AB".
QString withoutColon(const QString &text)
{
    QString t(text);
    return t.remove(QLatin1Char(':'));
}

// The menu texts taken from the shared text table (or another context).
QString sharedMenuText(int id, bool *found)
{
    *found = true;
    // The flag starts as true so each matching case can return at once; only the default path
    // reaches the reset to false below.
    switch (id) {
    case MenuText::Club: return withoutColon(baseText(11));
    case MenuText::Athlete:
    case MenuText::ApplicationAthlete: return baseText(60);
    case MenuText::JudgingSheet: return baseText(0);
    // Entries that open a dialog get "..." appended, as with Open, Save, Print, Language and
    // Printer.
    case MenuText::Open: return baseText(65) + QStringLiteral("...");
    case MenuText::Save: return baseText(64) + QStringLiteral("...");
    case MenuText::Print: return baseText(77) + QStringLiteral("...");
    case MenuText::Language: return MenuText::tr("Sprache") + QStringLiteral("...");
    // Both name orders come from the same two table texts with their colons removed: if text 55 is
    // "A:" and text 56 is "B:", this gives "B A" and SurnameFirst gives "A, B".
    case MenuText::FirstNameFirst: return withoutColon(baseText(56)) + QLatin1Char(' ') + withoutColon(baseText(55));
    case MenuText::SurnameFirst: return withoutColon(baseText(55)) + QStringLiteral(", ") + withoutColon(baseText(56));
    case MenuText::ExerciseNumber: {
        // A table text spread over lines is joined without a space: "a\nb" becomes "ab".
        QString t = baseText(18);
        return t.remove(QLatin1Char('\n'));
    }
    case MenuText::Points: return baseText(42);
    case MenuText::Printer: return baseText(78) + QStringLiteral("...");
    case MenuText::Competition: {
        // Each colon becomes "...", so a text "X:" reads "X...".
        QString t = baseText(12);
        return t.replace(QLatin1Char(':'), QStringLiteral("..."));
    }
    case MenuText::RuleBook: return baseText(80);
    case MenuText::ChiefJudge: return baseText(29);
    case MenuText::HelpMenu: return baseText(76);
    // Looked up in the QMessageBox context rather than the window's, so whatever translations are
    // loaded for that context apply.
    case MenuText::Help: return QCoreApplication::translate("QMessageBox", "Help");
    case MenuText::AboutQt: return QCoreApplication::translate("QMessageBox", "About Qt");
    default: break;
    }
    *found = false;
    return QString();
}

} // namespace

QString MenuText::of(int id)
{
    bool shared = false;
    const QString text = sharedMenuText(id, &shared);
    if (shared)
        return text;

    // Reached only for ids the shared table did not handle; AtFront, QuitSeparator and
    // SettingsSeparator have no case in either switch and end at the fallback text.
    switch (id) {
    case File: return tr("Datei");
    case New: return tr("Neu");
    case Import: return tr("Import...");
    case Connect: return tr("Verbinden...");
    case Compare: return tr("Vergleichen...");
    case Protect: return tr("Schützen...");
    case Export: return tr("Export...");
    case Quit: return tr("Quit");
    case Settings: return tr("Einstellungen");
    case Font: return tr("Schrift");
    case Style: return tr("Style");
    case Foreground: return tr("Vordergrund");
    case Background: return tr("Hintergrund");
    case KeyBindings: return tr("Tastenbelegung");
    case FullScreen: return tr("Fullscreen");
    case NameFormat: return tr("Namen Format");
    case DecimalSeparator: return tr("Dezimal Trennzeichen");
    case DecimalComma: return tr(",  (Komma)");
    case DecimalPoint: return tr(".  (Punkt)");
    case EmailSettings: return tr("Email Einstellungen");
    case StartGroups: return tr("Startgemeinschaften ...");
    case TeamsU13U11: return tr("Mannschaften U13/U11");
    case Layout: return tr("Layout");
    case Jury: return tr("Jury");
    case CurrentExercise: return tr("aktuelle Übung");
    case AlternatingRows: return tr("alternierende Zeilenfarbe");
    case EndSignal: return tr("Ende Signal");
    case NetworkWarnings: return tr("Netzwerkwarnungen");
    // Refresh and Update share one source string in one context, so they always get the same
    // translation.
    case Refresh: return tr("Aktualisierung");
    case HomeClub: return tr("Stammverein");
    case InternetAccess: return tr("Internetzugriff");
    case NetworkBugfix: return tr("Netzwerk Bugfix");
    case WindowsBugfix: return tr("Windows Bugfix");
    case Tools: return tr("Werkzeuge");
    case Forms: return tr("Formulare");
    case CheckAllSheets: return tr("alle WB prüfen");
    case ReportTeams: return tr("Teams melden");
    case ResetNetwork: return tr("Netzwerk rücksetzen");
    case Update: return tr("Aktualisierung");
    case InternetAdapter: return tr("InternetAdapter");
    case Application: return tr("Application");
    case Correct: return tr("Korrigieren");
    case SendSheet: return tr("WB Senden");
    case SyncDialog: return tr("Sync Dialog");
    case AboutFenko: return tr("über Fenko");
    case AboutQuarn: return tr("über Quarn");
    case AboutTorvel: return tr("überTorvel");
    case Tutorials: return tr("Tutorials");
    case Tooltips: return tr("Tooltipps");
    // Rich text for the message after a language change, not an entry; its HTML tags are part of
    // the source string, so a translation has to carry them too.
    case LanguageNote:
        return tr("Wenn Sie die <b>online-Hilfe</b> oder die <b>Reglementtexte</b> geöffnet "
                  "haben, kann es etwas dauern, bis die Dokumente gelesen werden.<br><br>Bei "
                  "einigen wenigen Programmen z.B. <b>Fenko und QuarnTraining</b> müssen Sie das "
                  "<b>Programm neu starten</b> damit auch das <b>Hauptfenster die neue "
                  "Einstellung übernimmt</b>!");
    default: break;
    }
    return QStringLiteral("unknown id");
}
