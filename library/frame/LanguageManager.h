#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QTranslator>

// One installed language: a directory of the working directory.
struct LanguageInfo {
    QString name;                // first line of "lang.txt", else the directory name
    QString code;                // the directory name (DE, GB, ...)
    QString secondCode;          // language for texts the translation lacks (de, gb); set by setLanguage
    QPixmap flag;                // "flag.png"; null when missing or unreadable
    bool hasReglement = false;   // the directory holds "Reglement.ldb"
    bool hasTranslation = false; // the code is "DE" or the directory holds "Fenko.qm"
};

// The process-wide registry of the language directories. Created and scanned
// on first use of any operation; keeps the current language and installs its
// translators (Qt's own "qtbase.qm" and the program's "Fenko.qm" or
// "Fenko_<second code>.qm").
class LanguageManager {
public:
    static LanguageManager *instance();

    // Fills the list from the working directory (sorted by name). Runs once
    // with the first use; calling it again reads the directory afresh.
    static void scanLanguages();

    // The entry whose code equals text in upper case; the empty default
    // entry when text is empty or nothing matches.
    static const LanguageInfo *find(const QString &text);
    // The language of an IOC nation code (GER -> DE, GBR -> GB, ...).
    static const LanguageInfo *languageOfNation(const QString &nation);
    // The installed languages; with onlyWithReglement only those holding a
    // rule book.
    static QList<LanguageInfo> languages(bool onlyWithReglement);
    static const LanguageInfo *current();
    // Makes code current (with second as the stand-in language), stores the
    // choice and swaps the translators when code or second code changed. An
    // empty or unknown code takes the stored choice.
    static const LanguageInfo *setLanguage(const QString &code, const QString &second);
    // Makes the source language (DE) current for this run without storing
    // it, for a start at which the user chose no language; stays without a
    // language when DE is not installed.
    static const LanguageInfo *setSourceLanguage();

private:
    LanguageManager();
    // Makes the entry current and swaps the translators when code or second
    // code changed.
    static const LanguageInfo *makeCurrent(const LanguageInfo &chosen);
    Q_DISABLE_COPY(LanguageManager)

    QList<LanguageInfo> m_languageList;
    LanguageInfo m_defaultEntry;
    LanguageInfo m_currentEntry;
    QTranslator *m_qtTranslator;
    QTranslator *m_appTranslator;
};

// The shared text of index 0..87 (judging sheet, address labels, standard
// buttons), translated; "MSG_WB_????" for any other index.
QString baseText(int index);
