/*
 * Keeps a process-wide list of language directories found in the working directory and the current
 * language, and looks up the shared texts by index. instance() creates the registry on first use
 * and scans once. find, languageOfNation and languages read the scanned list. setLanguage resolves
 * a code, or else the stored choice, and hands the entry to makeCurrent, which replaces the two
 * installed QTranslators. baseText goes through QCoreApplication::translate, so its result follows
 * whichever translators makeCurrent last installed.
 */
#include "LanguageManager.h"

#include "LumoProps.h"
#include "LumoTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Pairs a nation code with the code of a language directory.
struct NationLanguage {
    const char *nation;
    const char *language;
};

// Searched front to back, and the first case-insensitive match wins. Several nations map to the
// same language, e.g. SUI, AUT and LIE all give DE.
const NationLanguage nationLanguages[] = {
    {"GER", "DE"}, {"SUI", "DE"}, {"AUT", "DE"},  {"ITA", "DE"}, {"LIE", "DE"}, {"LUX", "DE"}, {"FRA", "FR"},
    {"HUN", "HU"}, {"SVK", "HU"}, {"UKR", "HU"},  {"CZE", "CZ"}, {"CAN", "GB"}, {"GBR", "GB"}, {"JPN", "GB"},
    {"MAC", "GB"}, {"MAS", "GB"}, {"HKG", "HKG"}, {"ESP", "ES"}, {"PER", "ES"},
};

// A text and the translation context it is looked up in.
struct BaseText {
    const char *context;
    const char *text;
};

// The position in this table is the index baseText takes, so inserting or removing an entry shifts
// every later index callers use. QT_TRANSLATE_NOOP only marks a text for extraction and yields it
// unchanged. The plain entries use Qt's own contexts, so Qt's translation file supplies their
// translations.
const BaseText baseTexts[] = {
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Wertungsbogen")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Trainingsbogen")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Wertungsblatt")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "für Kunstradsport-Wettbewerbe")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "UCI-ID")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Wettbewerber")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Pers. Bestl:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Pkt.")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "am:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "in")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Verband:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Verein:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Wettbewerb:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Datum/Ort:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Veranstalter:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Disziplin:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Startnummer")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Lfd.\nNr.")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Übungs\nNr.")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Übungstext")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Punkt-\nWert")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Takt-\nPunkte")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Schwierigkeit")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Ausführung\nZeichen")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Ausführung")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Wertungsbogen geprüft von:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Unterschrift")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Ansager:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Schreiber:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Chief:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "SCHWIERIGKEITS-PUNKTE:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "+ Taktische Punkte:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "GESAMTPUNKTE:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "ERGEBNIS:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "+ Ergebnis Jury 2")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "+ Ergebnis Jury 3")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Jury 1 + 2 (+ 3)")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Abzug Ausführung:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Abzug Schwierigkeit:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "ausgefahren:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Gesamtabzug:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", ": 2 oder 3 =")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Punkte")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "aufgestellt:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "WB Name:")},
    {"Wertungsbogen", QT_TRANSLATE_NOOP("Wertungsbogen", "Prüfsumme:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Anprechpartner:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Fachwart:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Str.:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "PLZ:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Ort:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Tel.:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Fax.:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Email:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Starter")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Nachname:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Vorname:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "geboren:")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "m")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "w")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Sportler")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Jahrgang")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Name")},
    {"AddressDB", QT_TRANSLATE_NOOP("AddressDB", "Nation")},
    // From here on mostly Qt's own words, translated by Qt's translation.
    {"QPlatformTheme", "Save"},
    {"QPlatformTheme", "Open"},
    {"QPlatformTheme", "Close"},
    {"QLineEdit", "Delete"},
    {"QPlatformTheme", "Cancel"},
    {"QLineEdit", "&Copy"},
    {"QLineEdit", "Cu&t"},
    {"QLineEdit", "&Paste"},
    {"QPlatformTheme", "Discard"},
    {"QPlatformTheme", "Ok"},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Duplizieren")},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Bearbeiten")},
    {"QPlatformTheme", "Help"},
    {"QPrintPreviewDialog", "Print"},
    {"QPrintWidget", "Printer"},
    {"QPrintPreviewDialog", "Print Preview"},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Reglement")},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Browse...")},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Prüfen")},
    {"QPlatformTheme", "Abort"},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "Tauschen")},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
    {"QFileDialog", "Are sure you want to delete '%1'?"},
    {"LumoBaseText", QT_TRANSLATE_NOOP("LumoBaseText", "DE")},
};
// Pins the count at 88, so adding or removing a text fails to compile until the count and the
// documented index range are changed with it.
static_assert(sizeof(baseTexts) / sizeof(baseTexts[0]) == 88, "the shared text table has 88 texts");

} // namespace

// Both translators are created once and reused: makeCurrent reloads and reinstalls them rather
// than creating new ones.
LanguageManager::LanguageManager() : m_qtTranslator(new QTranslator), m_appTranslator(new QTranslator) {}

LanguageManager *LanguageManager::instance()
{
    // The pointer is assigned before scanLanguages runs because scanLanguages calls instance()
    // itself. In the other order, that call would find the pointer still null and recurse without
    // end.
    static LanguageManager *registry = nullptr;
    if (!registry) {
        registry = new LanguageManager;
        scanLanguages();
    }
    return registry;
}

void LanguageManager::scanLanguages()
{
    LanguageManager *m = instance();
    // Clearing destroys the entries that pointers returned by find point into, so a rescan ends
    // their validity.
    m->m_languageList.clear();
    // The parent directory is not part of the installation: listing it would
    // offer whatever lies next to the working directory as a language.
    const QStringList dirs = QDir(QStringLiteral(".")).entryList(QDir::Dirs | QDir::NoDotDot, QDir::Name);
    // A directory is offered only when it holds a rule book, a lang.txt or a loadable flag.
    // Directories with none of these are skipped.
    for (const QString &d : dirs) {
        // The name, flag and both flags are filled in below. secondCode stays empty until
        // setLanguage.
        LanguageInfo info;
        info.code = d;
        info.hasReglement = QFileInfo::exists(d + QStringLiteral("/Reglement.ldb"));
        bool counts = info.hasReglement;

        QFile langFile(d + QStringLiteral("/lang.txt"));
        if (langFile.exists()) {
            // At most 15 bytes of the first line; UTF-8, or Latin-1 when the
            // cut (or the file) is not valid UTF-8.
            char buf[16] = {0};
            if (langFile.open(QIODevice::ReadOnly)) {
                // readLine returns -1 on failure, and the buffer is then reset to an empty text.
                // If the open fails, the zeroed buffer also gives an empty name, but the directory
                // still counts.
                if (langFile.readLine(buf, sizeof buf) < 0)
                    buf[0] = 0;
                langFile.close();
            }
            fromCString(info.name, buf);
            // Removes the line break readLine keeps, and any surrounding spaces.
            info.name = info.name.simplified();
            counts = true;
        } else {
            info.name = d;
        }

        const QString flagFile = d + QStringLiteral("/flag.png");
        if (QFileInfo::exists(flagFile) && info.flag.load(flagFile))
            counts = true;

        // DE counts as translated without a translation file because it is the source language of
        // the texts.
        info.hasTranslation = d == QLatin1String("DE") || QFileInfo::exists(d + QStringLiteral("/Fenko.qm"));
        if (counts)
            m->m_languageList.append(info);
    }
}

const LanguageInfo *LanguageManager::find(const QString &text)
{
    LanguageManager *m = instance();
    if (!text.isEmpty()) {
        // Upper-casing lets "de" find "DE". Codes are stored as the directory names stand, so a
        // directory named in lower case is never found.
        const QString code = text.toUpper();
        for (const LanguageInfo &info : qAsConst(m->m_languageList)) {
            if (info.code == code)
                return &info;
        }
    }
    // The default entry has an empty code, which callers take as "no language".
    return &m->m_defaultEntry;
}

const LanguageInfo *LanguageManager::languageOfNation(const QString &nation)
{
    for (const NationLanguage &n : nationLanguages) {
        // For example "gbr" matches GBR case-insensitively and leads to find("GB"). A nation whose
        // language directory is not installed also ends at the default entry.
        if (nation.compare(QLatin1String(n.nation), Qt::CaseInsensitive) == 0)
            return find(QLatin1String(n.language));
    }
    // An unlisted nation gets the same empty default entry as an unknown code.
    return find(QString());
}

QList<LanguageInfo> LanguageManager::languages(bool onlyWithReglement)
{
    LanguageManager *m = instance();
    // Returns a copy, so callers cannot change the registry's list.
    if (!onlyWithReglement)
        return m->m_languageList;
    QList<LanguageInfo> result;
    for (const LanguageInfo &info : qAsConst(m->m_languageList)) {
        if (info.hasReglement)
            result.append(info);
    }
    return result;
}

// Points at the registry's own entry, which the next makeCurrent overwrites.
const LanguageInfo *LanguageManager::current() { return &instance()->m_currentEntry; }

const LanguageInfo *LanguageManager::setLanguage(const QString &code, const QString &second)
{
    LanguageManager *m = instance();
    LumoProps *props = LumoProps::instance();

    // A copy, so setting secondCode below leaves the list entry untouched.
    LanguageInfo chosen = *find(code);
    chosen.secondCode = second;
    // A known code is stored in two places: the user settings and the program properties. The
    // second code is stored in the properties only.
    if (!chosen.code.isEmpty()) {
        QSettings().setValue(QStringLiteral("LANGUAGE"), code);
        props->setString("LANGUAGE", code);
        props->setString("ZEL_LANGUAGE", second);
    } else {
        bool found = false;
        // The stored choice is looked for in the properties first, then in the user settings. When
        // neither holds one, the empty default entry is used, so the "DE" fallback given here is
        // never reached.
        QString stored = props->getString("LANGUAGE", "DE", &found);
        if (!found) {
            const QVariant value = QSettings().value(QStringLiteral("LANGUAGE"));
            if (value.isValid() && !value.toString().isEmpty()) {
                stored = value.toString();
                found = true;
            }
        }
        if (found) {
            // A stored code that is no longer installed makes find return the empty default entry.
            chosen = *find(stored);
            // A second code missing from the properties becomes "de".
            chosen.secondCode = props->getString("ZEL_LANGUAGE", "de", nullptr);
        } else {
            chosen = m->m_defaultEntry;
        }
    }

    return makeCurrent(chosen);
}

const LanguageInfo *LanguageManager::setSourceLanguage()
{
    // Deliberately not stored: the next start asks for the language again.
    return makeCurrent(*find(QStringLiteral("DE")));
}

const LanguageInfo *LanguageManager::makeCurrent(const LanguageInfo &chosen)
{
    LanguageManager *m = instance();
    // Only the code pair decides whether the translators are swapped. The entry itself is always
    // replaced, so a new name or flag takes effect even when the pair is unchanged.
    const bool same = chosen.code == m->m_currentEntry.code && chosen.secondCode == m->m_currentEntry.secondCode;
    m->m_currentEntry = chosen;
    if (!same) {
        // Both translators are removed first, so the previous language never stays installed next
        // to the new one.
        QCoreApplication::removeTranslator(m->m_qtTranslator);
        QCoreApplication::removeTranslator(m->m_appTranslator);
        const LanguageInfo &cur = m->m_currentEntry;
        // With an empty code nothing is installed again, and every text appears in its source
        // form.
        if (!cur.code.isEmpty()) {
            // Qt's translator is installed only when its file loaded.
            if (m->m_qtTranslator->load(cur.code + QStringLiteral("/qtbase.qm")))
                QCoreApplication::installTranslator(m->m_qtTranslator);
            // DE is the source language, so it gets Qt's translator but no program translator.
            if (cur.code != QLatin1String("DE")) {
                // Chooses the directory's own translation file, or the one suffixed with the
                // lower-case second code. For example, HU without a full translation and second
                // code DE loads the file ending in _de.qm in HU.
                const QString file = cur.hasTranslation
                                         ? cur.code + QStringLiteral("/Fenko.qm")
                                         : cur.code + QStringLiteral("/Fenko_%1.qm").arg(cur.secondCode.toLower());
                // A translator that failed to load translates nothing, so
                // installing it anyway is harmless.
                m->m_appTranslator->load(file);
                QCoreApplication::installTranslator(m->m_appTranslator);
            }
        }
    }
    return &m->m_currentEntry;
}

QString baseText(int index)
{
    // Any index outside 0..87 returns the fixed marker text instead of reading past the table.
    if (index < 0 || index >= int(sizeof(baseTexts) / sizeof(baseTexts[0])))
        return QStringLiteral("MSG_WB_????");
    return QCoreApplication::translate(baseTexts[index].context, baseTexts[index].text);
}
