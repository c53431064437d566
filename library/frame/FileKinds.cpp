/*
 * Maps the numbered file kinds to their display names and suffixes, and guesses the kind of an
 * existing file. The name and suffix lookups index one table by kind number. fileKind decides by
 * suffix first, and reads the start of the file only for XML and CSV files, where the suffix alone
 * leaves the kind open.
 */
#include "FileKinds.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct KindInfo {
    const char *name;
    const char *suffix;
};

// Indexed by kind number, so the position of each entry is its kind. Kinds 2, 3 and 4 share one
// name but differ in suffix, and so do 7 and 8, and 13 and 14.
const KindInfo kinds[] = {
    {"unknown", ""},                      // 0
    {"BDR/Kuras  (XML)", "xml"},          // 1
    {"Fenko  (XML,XQZ)", "xml"},          // 2
    {"Fenko  (XML,XQZ)", "xqz"},          // 3
    {"Fenko  (XML,XQZ)", "xml"},          // 4
    {"unknown", ""},                      // 5
    {"PDF", "pdf"},                       // 6
    {"Fenko judgement (CSV,XLS)", "csv"}, // 7
    {"Fenko judgement (CSV,XLS)", "xls"}, // 8
    {"Datenbank (LDB)", "ldb"},           // 9
    {"HKG (XLS,XLSX)", "xls"},            // 10
    {"unknown", ""},                      // 11
    {"Trainingszeiten (CSV)", "csv"},     // 12
    {"Torvel (XML,CSV)", "csv"},          // 13
    {"Torvel (XML,CSV)", "xml"},          // 14
};
const int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));

// The head of a file as text, cut at the first NUL byte; empty when the file
// cannot be read.
QString fileHead(const QString &path, qint64 bytes)
{
    // Gives an empty string both for an unreadable file and for an empty one, and callers treat
    // the two alike.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray head = file.read(bytes);
    const int nul = head.indexOf('\0');
    if (nul >= 0)
        head.truncate(nul);
    return QString::fromUtf8(head);
}

bool has(const QString &text, const char *word) { return text.contains(QLatin1String(word), Qt::CaseInsensitive); }

} // namespace

QString fileKindName(int kind)
{
    // Any number outside 0..14 (kindCount is 15) is reported as "unknown" instead of being read
    // past the table.
    if (kind < 0 || kind >= kindCount)
        return QStringLiteral("unknown");
    return QString::fromUtf8(kinds[kind].name);
}

const char *fileKindSuffix(int kind)
{
    if (kind < 0 || kind >= kindCount)
        return "";
    return kinds[kind].suffix;
}

int fileKind(const QFileInfo &info)
{
    const QString suffix = info.suffix();
    auto is = [&suffix](const char *s) { return suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };

    // A compressed file is reported as the general office kind 4, not as kind 3. Suffixes compare
    // case-insensitively, so "LISTE.XLSX" gives kind 10.
    if (is("xqz"))
        return FILE_KIND_FENKO;
    if (is("ldb"))
        return FILE_KIND_DATABASE;
    if (is("xml")) {
        const QString head = fileHead(info.filePath(), 10000);
        // The order matters because matching ignores case and looks for substrings:
        // "Kunstradmeldung" and "Teammeldung" both contain "meldung", so the more specific words
        // must be tested before "Meldung".
        if (has(head, "cycleball_notification"))
            return FILE_KIND_TORVEL_XML;
        if (has(head, "Kunstradmeldung"))
            return FILE_KIND_KURAS;
        if (has(head, "Teammeldung"))
            return FILE_KIND_TEAM;
        if (has(head, "Meldung"))
            return has(head, "Wertungsblatt") ? FILE_KIND_JUDGEMENT_CSV : FILE_KIND_FENKO;
        // An XML file with none of these words, including one that cannot be read, is unknown.
        return FILE_KIND_UNKNOWN;
    }
    if (is("pdf"))
        return FILE_KIND_PDF;
    if (is("xls") || is("xlsx"))
        return FILE_KIND_HKG;
    if (is("csv"))
        return has(fileHead(info.filePath(), 100), "TRAINING") ? FILE_KIND_TRAINING : FILE_KIND_TORVEL_CSV;
    return FILE_KIND_UNKNOWN;
}
