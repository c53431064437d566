#pragma once

// The shared value helpers: how the suite writes and reads its recurring
// values (category codes, times, database dates, C strings in fixed records,
// SQL-safe texts, picture blobs) plus the library's message box and a safe
// file copy. Every database class, the LAN protocol and the displays rely on
// these rules, so they must stay byte-for-byte stable.

#include <QByteArray>
#include <QDate>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// An age class value: 1..7, 0 = none.
typedef qint32 AK;

// The element of database-backed choice lists: a display text and its id.
class LumoDBString {
public:
    LumoDBString(const QString &text = QString(), int id = 0) : text(text), id(id) {}

    QString text;
    int id;
};

// --- discipline, gender and age-class codes --------------------------------

char disziToChar(int diszi);
char akToChar(int ak);
int disziFromChar(char c);
int akFromChar(char c);
int disziFromString(const QString &text);
int akFromString(const QString &text);
char genderToChar(int gender);
int genderFromChar(char c);
int genderFromString(const QString &text);

// Discipline of an exercise number (its value / 1000 when that is 0..7).
int uebungDiszi(const char *nr);
int uebungDiszi(const QString &nr);

// Category code: diszi * 24 + gender * 8 + ak.
int categoryCode(int diszi, int gender, int ak);
// Splits a category code; parts out of range become 0. True only when all
// three parts are valid.
bool splitCategory(int *diszi, int *gender, int *ak, int code);

// --- times ---------------------------------------------------------------

// "m:ss", or the empty text for 0 and below. The text lives in a shared
// buffer that the next call overwrites (main thread only).
const char *secondsToText(int seconds);

// --- texts ---------------------------------------------------------------

// Copies the UTF-8 bytes of text into dst, at most size - 1 of them, and a
// terminating NUL. Returns dst; a null dst copies nothing and gives null.
char *toCString(char *dst, const QString &text, int size);

// Decodes a C string (len < 0: up to the NUL; else the field of len bytes,
// stopping at a NUL) as UTF-8, or as ISO-8859-1 when the bytes are not valid
// UTF-8. With a length, a text that fills its field (up to a NUL in the last
// byte, or without a NUL: its sender may have cut it there) loses an
// incomplete UTF-8 character at its end first. A length that is no field,
// only the text's own, would make every text look cut: pass -1 for those.
QString &fromCString(QString &dst, const char *text, int len = -1);

// How many of the n bytes of a C string to read as UTF-8, or -1 when they
// are no UTF-8 (read them as ISO-8859-1, all n). mayBeCut: the text fills
// its field, so its sender may have cut it there byte-wise; then an
// incomplete character at its end does not count, provided the bytes before
// it are UTF-8. fromCString and the copies of received texts between fields
// of different sizes share this rule.
int utf8TextLength(const char *text, int n, bool mayBeCut);

// Leading decimal number of the text's first 255 UTF-8 bytes, 0 for none.
int textToInt(const QString &text);

// The SQL-safe character mapping: " -> ', \ -> /, & -> +, ; -> ,
char *sqlSafe(char *buf);
QString sqlSafe(const char *text);
QString sqlSafe(const QString &text);

// Pictures in BLOB columns: Base64 text of qCompress output.
QString packBlob(const QByteArray &bytes);
// Refuses (gives empty bytes) a blob whose size header exceeds this.
constexpr int maxBlobSize = 8 * 1024 * 1024;
QByteArray unpackBlob(const QString &text);

// Appends "." and the suffix unless the name already ends with that suffix
// as its extension (compared case-insensitively).
QString &addSuffix(QString &name, const QString &suffix);

// n-gram similarity of two texts (see the tests for the exact counting).
bool isSimilar(const QString &text, const QString &other, int n = 3, Qt::CaseSensitivity cs = Qt::CaseInsensitive,
               double *percent = nullptr, double threshold = 75.0);
// Index of the entry most similar to text (trigrams, case-insensitive) that
// beats *percent (0 when null); -1 when none does. *percent receives the
// best percentage (0 for -1).
int bestMatch(const QStringList &list, const QString &text, double *percent = nullptr);

// --- dates ---------------------------------------------------------------

// Day, month and year separated by ".", "/" or "-" (a first number above 31
// is the year), or an integer yyyymmdd. A null date when invalid.
QDate parseDate(const char *text);
// Seconds since the epoch at 12:00 UTC of the parsed day; 0 when invalid.
qint64 dateTextToTime(const char *text);
qint64 dateTextToTime(const QString &text);
// Database dates: days since 1970-01-01 * 86400 + 43200; 0 = no date.
qint64 dateToTime(const QDate &date);
QDate timeToDate(qint64 time);

// --- others --------------------------------------------------------------

// Shows a modal box titled "Fenko - Qt" in a graphical application,
// otherwise writes the text to the debug log.
void messageBox(const QString &text, QMessageBox::Icon icon = QMessageBox::Information);

// Replaces what messageBox does (tests, batch runs). Returns the previous
// handler; an empty handler restores the default behaviour.
using MessageBoxHandler = std::function<void(const QString &, QMessageBox::Icon)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The temporary folder: the one TMPDIR names, or /tmp when TMPDIR names no
// folder (Qt's temporary path is then empty, which would put files into the
// root of the file system).
QString tempFolder();
// Tests point that fallback at a folder of their own, so as not to write to
// the machine's /tmp; an empty text restores /tmp.
void setTempFallback(const QString &folder);

// Copies from onto to through a temporary file beside the target that is
// renamed into place only when the copy is complete, so a failed copy leaves
// the target as it was. True for a file onto itself, which stays untouched.
// On failure error (when given) receives the reason.
bool copyFile(const QString &from, const QString &to, QString *error = nullptr);
