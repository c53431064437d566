#include "MenuText.h"

#include "LanguageManager.h"

namespace {

QString withoutColon(const QString &text)
{
    QString t(text);
    return t.remove(QLatin1Char(':'));
}

// The menu texts taken from the shared text table (or another context).
QString sharedMenuText(int id, bool *found)
{
    *found = true;
    switch (id) {
    case 2: return withoutColon(baseText(11));
    case 3:
    case 302: return baseText(60);
    case 4: return baseText(0);
    case 12: return baseText(65) + QStringLiteral("...");
    case 13: return baseText(64) + QStringLiteral("...");
    case 90: return baseText(77) + QStringLiteral("...");
    case 110: return MenuText::tr("Sprache") + QStringLiteral("...");
    case 141: return withoutColon(baseText(56)) + QLatin1Char(' ') + withoutColon(baseText(55));
    case 142: return withoutColon(baseText(55)) + QStringLiteral(", ") + withoutColon(baseText(56));
    case 156: {
        QString t = baseText(18);
        return t.remove(QLatin1Char('\n'));
    }
    case 157: return baseText(42);
    case 160: return baseText(78) + QStringLiteral("...");
    case 170: {
        QString t = baseText(12);
        return t.replace(QLatin1Char(':'), QStringLiteral("..."));
    }
    case 201: return baseText(80);
    case 301: return baseText(29);
    case 900: return baseText(76);
    case 901: return QCoreApplication::translate("QMessageBox", "Help");
    case 990: return QCoreApplication::translate("QMessageBox", "About Qt");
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

    switch (id) {
    case 0: return tr("Datei");
    case 1: return tr("Neu");
    case 10: return tr("Import...");
    case 11: return tr("Verbinden...");
    case 14: return tr("Vergleichen...");
    case 15: return tr("Schützen...");
    case 16: return tr("Export...");
    case 99: return tr("Quit");
    case 100: return tr("Einstellungen");
    case 101: return tr("Schrift");
    case 103: return tr("Style");
    case 104: return tr("Vordergrund");
    case 105: return tr("Hintergrund");
    case 120: return tr("Tastenbelegung");
    case 130: return tr("Fullscreen");
    case 140: return tr("Namen Format");
    case 145: return tr("Dezimal Trennzeichen");
    case 146: return tr(",  (Komma)");
    case 147: return tr(".  (Punkt)");
    case 148: return tr("Email Einstellungen");
    case 150: return tr("Startgemeinschaften ...");
    case 151: return tr("Mannschaften U13/U11");
    case 155: return tr("Layout");
    case 171: return tr("Jury");
    case 172: return tr("aktuelle Übung");
    case 173: return tr("alternierende Zeilenfarbe");
    case 180: return tr("Ende Signal");
    case 181: return tr("Netzwerkwarnungen");
    case 182: return tr("Aktualisierung");
    case 183: return tr("Stammverein");
    case 197: return tr("Internetzugriff");
    case 198: return tr("Netzwerk Bugfix");
    case 199: return tr("Windows Bugfix");
    case 200: return tr("Werkzeuge");
    case 202: return tr("Formulare");
    case 203: return tr("alle WB prüfen");
    case 204: return tr("Teams melden");
    case 205: return tr("Netzwerk rücksetzen");
    case 206: return tr("Aktualisierung");
    case 207: return tr("InternetAdapter");
    case 300: return tr("Application");
    case 303: return tr("Korrigieren");
    case 304: return tr("WB Senden");
    case 305: return tr("Sync Dialog");
    case 910: return tr("über Fenko");
    case 912: return tr("über Quarn");
    case 913: return tr("überTorvel");
    case 980: return tr("Tutorials");
    case 991: return tr("Tooltipps");
    case 1000:
        return tr("Wenn Sie die <b>online-Hilfe</b> oder die <b>Reglementtexte</b> geöffnet "
                  "haben, kann es etwas dauern, bis die Dokumente gelesen werden.<br><br>Bei "
                  "einigen wenigen Programmen z.B. <b>Fenko und QuarnTraining</b> müssen Sie das "
                  "<b>Programm neu starten</b> damit auch das <b>Hauptfenster die neue "
                  "Einstellung übernimmt</b>!");
    default: break;
    }
    return QStringLiteral("unknown id");
}
