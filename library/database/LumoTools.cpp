/*
 * Implements the suite's shared value helpers: code conversions for discipline, age class and
 * gender; category-code packing; time and date texts; C string decoding (UTF-8 with an ISO-8859-1
 * fallback); the SQL-safe character mapping; n-gram name matching; the message box; the temp
 * folder; and file copying. Integer parsing goes through readLong, so uebungDiszi, textToInt and
 * parseDate all clamp huge numbers to the int range. fromCString relies on utf8TextLength, which
 * uses incompleteUtf8Tail and isUtf8. bestMatch calls isSimilar with a rising threshold. The
 * secondsToText buffer, the message handler and the temp fallback are static state shared by every
 * caller.
 */
#include "LumoTools.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// On platforms with a 64-bit long, strtol can return more than an int holds; for example,
// "3000000000" becomes INT_MAX instead of wrapping.
int clampToInt(long v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

// strtol that never overflows an int and reports where it stopped.
int readLong(const char *text, const char **end)
{
    char *stop = nullptr;
    errno = 0;
    const long v = std::strtol(text, &stop, 10);
    // When no digits are read, stop equals text, and readThree uses this to detect that a number
    // is missing.
    if (end)
        *end = stop;
    return clampToInt(v);
}

// Takes its argument by value, so the caller's text is unchanged; uses the same mapping as the
// in-place sqlSafe(char *).
QString replaceUnsafe(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case '"': c = QLatin1Char('\''); break;
        case '\\': c = QLatin1Char('/'); break;
        case '&': c = QLatin1Char('+'); break;
        case ';': c = QLatin1Char(','); break;
        default: break;
        }
    }
    return text;
}

// A function-local static, built on first use; an empty std::function selects messageBox's default
// behaviour.
MessageBoxHandler &messageHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

// --- codes -----------------------------------------------------------------

char disziToChar(int diszi) { return diszi >= 1 && diszi <= 7 ? char('0' + diszi) : '0'; }

// Values outside 1..7 become '0', which akFromChar reads back as 0, so "none" survives a round
// trip.
char akToChar(int ak) { return ak >= 1 && ak <= 7 ? char('0' + ak) : '0'; }

int disziFromChar(char c) { return c >= '1' && c <= '7' ? c - '0' : 0; }

int akFromChar(char c) { return c >= '1' && c <= '7' ? c - '0' : 0; }

int disziFromString(const QString &text)
{
    const int v = text.toInt();
    return v >= 1 && v <= 7 ? v : 0;
}

int akFromString(const QString &text)
{
    const int v = text.toInt();
    return v >= 1 && v <= 7 ? v : 0;
}

// Any other value gives '?', which genderFromChar turns back into 0.
char genderToChar(int gender) { return gender == 1 ? 'm' : gender == 2 ? 'w' : '?'; }

int genderFromChar(char c)
{
    if (c == 'm' || c == 'M')
        return 1;
    if (c == 'w' || c == 'W')
        return 2;
    return 0;
}

// simplified() strips the leading blanks, and "f" also counts as 2; for example, "  Female" gives
// 2 and "Männlich" gives 1.
int genderFromString(const QString &text)
{
    const QString t = text.simplified();
    if (t.startsWith(QLatin1Char('m'), Qt::CaseInsensitive))
        return 1;
    if (t.startsWith(QLatin1Char('w'), Qt::CaseInsensitive) || t.startsWith(QLatin1Char('f'), Qt::CaseInsensitive))
        return 2;
    return 0;
}

// readLong stops at the first non-digit and division truncates toward zero: "3012a" gives 3,
// "-500" gives 0, and "8000" and above give 0.
int uebungDiszi(const char *nr)
{
    if (!nr)
        return 0;
    const int d = readLong(nr, nullptr) / 1000;
    return d >= 0 && d <= 7 ? d : 0;
}

int uebungDiszi(const QString &nr) { return uebungDiszi(nr.toLatin1().constData()); }

// gender * 8 + ak stays below 24 for gender 0..2 and ak 0..7, so the parts can be separated again;
// for example, (2, 2, 3) gives 48 + 16 + 3 = 67.
int categoryCode(int diszi, int gender, int ak) { return diszi * 24 + gender * 8 + ak; }

bool splitCategory(int *diszi, int *gender, int *ak, int code)
{
    int d = code / 24;
    // code / 8 equals diszi * 3 + gender because gender * 8 + ak < 24. Trace for 67: d = 2, g = 8
    // - 6 = 2, a = 67 % 8 = 3.
    int g = code / 8 - 3 * (code / 24);
    int a = code % 8;
    bool valid = true;
    // A code without an age class (ak 0), or any negative code, reports false even though
    // categoryCode accepts ak 0.
    if (a <= 0) {
        a = 0;
        valid = false;
    }
    if (g != 1 && g != 2) {
        g = 0;
        valid = false;
    }
    if (d < 1 || d > 7) {
        d = 0;
        valid = false;
    }
    if (diszi)
        *diszi = d;
    if (gender)
        *gender = g;
    if (ak)
        *ak = a;
    return valid;
}

// --- times -----------------------------------------------------------------

const char *secondsToText(int seconds)
{
    // Wide enough for the minutes of INT_MAX seconds, ":" and two digits.
    static char buffer[24];
    // For example, 125 gives "2:05"; a second call overwrites the text of the first.
    if (seconds <= 0)
        buffer[0] = '\0';
    else
        std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

// --- texts -----------------------------------------------------------------

char *toCString(char *dst, const QString &text, int size)
{
    if (!dst)
        return nullptr;
    // With no room at all, dst is left untouched, without even a NUL.
    if (size < 1)
        return dst;
    const QByteArray bytes = text.toUtf8();
    // The cut is byte-wise and may split a character; fromCString's field-length rule drops such a
    // tail when the text is read back.
    const int n = qMin(bytes.size(), size - 1);
    std::memcpy(dst, bytes.constData(), size_t(n));
    dst[n] = '\0';
    return dst;
}

namespace {
// The number of bytes at the end of text[0..n) that begin a UTF-8 sequence
// without completing it (a lead byte and fewer continuation bytes than it
// announces); 0 when the text ends on a whole character or on bytes that
// are no UTF-8 at all.
int incompleteUtf8Tail(const char *text, int n)
{
    // Walks back over at most three bytes. Ending E2 82 gives 2 (the lead announces 3 bytes);
    // ending C3 gives 1; ending C3 A4 gives 0 because that character is complete.
    for (int tail = 1; tail <= 3 && tail <= n; ++tail) {
        const uchar c = uchar(text[n - tail]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const int needed = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        return needed > tail ? tail : 0;
    }
    return 0;
}

bool isUtf8(const char *text, int n)
{
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    // ASCII bytes are whole characters, so a purely ASCII text needs no codec, and decoding may
    // start right after the ASCII prefix.
    int ascii = 0;
    while (ascii < n && uchar(text[ascii]) < 0x80)
        ++ascii;
    if (ascii == n)
        return true;
    QTextCodec::ConverterState state;
    utf8->toUnicode(text + ascii, n - ascii, &state);
    // remainingChars is non-zero when the bytes end inside a sequence; invalidChars counts bytes
    // that are not UTF-8.
    return state.invalidChars == 0 && state.remainingChars == 0;
}
} // namespace

int utf8TextLength(const char *text, int n, bool mayBeCut)
{
    if (!text || n <= 0)
        return 0;
    // Dropping the incomplete end is only right for a text that is UTF-8
    // apart from it: Latin-1 letters can look like the start of a character
    // too, and such a text keeps all its bytes.
    const int whole = mayBeCut ? n - incompleteUtf8Tail(text, n) : n;
    return isUtf8(text, whole) ? whole : -1;
}

QString &fromCString(QString &dst, const char *text, int len)
{
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec *const latin1 = QTextCodec::codecForName("ISO-8859-1");

    dst.clear();
    if (!text)
        return dst;
    int n = 0;
    // With a length, reading stops at the first NUL inside the field.
    if (len < 0)
        n = int(std::strlen(text));
    else
        while (n < len && text[n])
            ++n;

    // A text that fills its field, up to the NUL in the last byte or without
    // a NUL, may have been cut there by its sender, inside a character: that
    // incomplete last character is dropped, so that the rest still reads as
    // the UTF-8 it is rather than the whole field as Latin-1. The copies of
    // received texts between fields judge a cut the same way.
    const int utf8Length = utf8TextLength(text, n, len > 0 && n >= len - 1);
    // The ISO-8859-1 fallback decodes all n bytes, including a tail that mayBeCut would have
    // dropped.
    dst = utf8Length >= 0 ? utf8->toUnicode(text, utf8Length) : latin1->toUnicode(text, n);
    return dst;
}

int textToInt(const QString &text)
{
    char buffer[256];
    // toCString keeps at most 255 bytes and readLong clamps, so "12abc" gives 12 and "abc" gives
    // 0.
    toCString(buffer, text, sizeof buffer);
    return readLong(buffer, nullptr);
}

char *sqlSafe(char *buf)
{
    if (!buf)
        return nullptr;
    // Lead and continuation bytes of UTF-8 are all 0x80 or above, so replacing these ASCII
    // characters never damages a multibyte character.
    for (char *p = buf; *p; ++p) {
        switch (*p) {
        case '"': *p = '\''; break;
        case '\\': *p = '/'; break;
        case '&': *p = '+'; break;
        case ';': *p = ','; break;
        default: break;
        }
    }
    return buf;
}

// Decodes first (UTF-8, or ISO-8859-1 when invalid), then applies the mapping.
QString sqlSafe(const char *text)
{
    QString decoded;
    return replaceUnsafe(fromCString(decoded, text));
}

QString sqlSafe(const QString &text) { return replaceUnsafe(text); }

QString &addSuffix(QString &name, const QString &suffix)
{
    // Trace "list.CSV" with "csv": dot 4, at 5 = dot + 1, and 5 + 3 = 8 = size, so the name is
    // kept. "listcsv" has no dot, so it becomes "listcsv.csv".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int at = name.lastIndexOf(suffix, -1, Qt::CaseInsensitive);
    if (at >= 0 && at == dot + 1 && at + suffix.size() == name.size())
        return name;
    name += QLatin1Char('.');
    name += suffix;
    return name;
}

bool isSimilar(const QString &text, const QString &other, int n, Qt::CaseSensitivity cs, double *percent,
               double threshold)
{
    double result = 0.0;
    bool similar = false;
    if (text.isEmpty()) {
        similar = other.isEmpty();
        result = similar ? 100.0 : 0.0;
    } else if (!other.isEmpty() && n > 0) {
        // n - 1 spaces on both sides let the edge characters take part in as many grams as the
        // middle ones. For "abc" against "abc" with n = 3, all 5 grams of "  abc  " are found, 5 /
        // 5 gives 100.
        const QString pad(n - 1, QLatin1Char(' '));
        const QString a = pad + text.simplified() + pad;
        const QString b = pad + other.simplified() + pad;
        int hits = 0;
        for (int i = 0; i + n <= a.size(); ++i) {
            if (b.contains(a.midRef(i, n), cs))
                ++hits;
        }
        // The divisor counts the grams of the shorter padded text; the result must be strictly
        // above threshold to count as similar.
        const int grams = (a.size() < b.size() ? a.size() : b.size()) - (n - 1);
        if (grams > 0) {
            result = 100.0 * hits / grams;
            similar = result > threshold;
        }
    }
    if (percent)
        *percent = result;
    return similar;
}

int bestMatch(const QStringList &list, const QString &text, double *percent)
{
    // Each hit raises the bar to its percentage, so a later entry must beat it strictly and a tie
    // keeps the earlier index.
    double bar = percent ? *percent : 0.0;
    int best = -1;
    for (int i = 0; i < list.size(); ++i) {
        double p = 0.0;
        if (isSimilar(list.at(i), text, 3, Qt::CaseInsensitive, &p, bar)) {
            best = i;
            bar = p;
        }
    }
    if (percent)
        *percent = best < 0 ? 0.0 : bar;
    return best;
}

// --- dates -----------------------------------------------------------------

namespace {

// Reads "<int><sep><int><sep><int>" like sscanf would, without its undefined
// behaviour on huge numbers. Returns how many integers were read.
int readThree(const char *text, char sep, int out[3])
{
    const char *p = text;
    for (int i = 0; i < 3; ++i) {
        const char *end = nullptr;
        const int v = readLong(p, &end);
        // The number must follow the separator directly; "12.5" returns 2, which parseDate
        // rejects.
        if (end == p)
            return i;
        out[i] = v;
        p = end;
        if (i < 2) {
            if (*p != sep)
                return i + 1;
            ++p;
        }
    }
    return 3;
}

} // namespace

QDate parseDate(const char *text)
{
    if (!text)
        return QDate();
    int v[3] = {0, 0, 0};
    int read = 0;
    // The separator is the first of ".", "/" and "-" found anywhere in the text, checked in that
    // order.
    if (std::strchr(text, '.')) {
        read = readThree(text, '.', v);
    } else if (std::strchr(text, '/')) {
        read = readThree(text, '/', v);
    } else if (std::strchr(text, '-')) {
        read = readThree(text, '-', v);
    } else {
        // For example, 20200305 splits into day 5, month 3 and year 2020.
        const int whole = readLong(text, nullptr);
        v[0] = whole % 100;
        v[1] = (whole % 10000) / 100;
        v[2] = whole / 10000;
        read = 3;
    }
    if (read != 3)
        return QDate();
    // A first number of 32 or more is taken as the year: "2020-03-05" and "05.03.2020" both give 5
    // March 2020.
    const QDate date = v[0] < 32 ? QDate(v[2], v[1], v[0]) : QDate(v[0], v[1], v[2]);
    return date.isValid() ? date : QDate();
}

qint64 dateTextToTime(const char *text)
{
    const QDate date = parseDate(text);
    if (!date.isValid())
        return 0;
    // Noon UTC gives days * 86400 + 43200, the same value dateToTime gives for every day except
    // 1970-01-01.
    return QDateTime(date, QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
}

qint64 dateTextToTime(const QString &text)
{
    char buffer[64];
    return dateTextToTime(toCString(buffer, text, sizeof buffer));
}

qint64 dateToTime(const QDate &date)
{
    if (!date.isValid())
        return 0;
    const qint64 days = QDate(1970, 1, 1).daysTo(date);
    // 1970-01-01 gives 0, the same as no date, so timeToDate returns a null date for it.
    return days == 0 ? 0 : days * 86400 + 43200;
}

QDate timeToDate(qint64 time)
{
    if (time == 0)
        return QDate();
    // Trace: 216000 gives 172800 / 86400 = 2, which is 1970-01-03; -43200 gives -1, which is
    // 1969-12-31.
    return QDate(1970, 1, 1).addDays((time - 43200) / 86400);
}

// --- others ----------------------------------------------------------------

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    // The current handler is copied before it is replaced, so the caller can restore it later.
    MessageBoxHandler previous = messageHandler();
    messageHandler() = std::move(handler);
    return previous;
}

void messageBox(const QString &text, QMessageBox::Icon icon)
{
    if (messageHandler()) {
        messageHandler()(text, icon);
        return;
    }
    // The cast yields null for a console application or when none exists; the text then goes to
    // the debug log.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox box(icon, QStringLiteral("Fenko - Qt"), text, QMessageBox::Ok, QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return;
    }
    qDebug().noquote() << text;
}

namespace {

QString &tempFallback()
{
    static QString folder;
    return folder;
}

} // namespace

QString tempFolder()
{
    // Qt gives the canonical path of TMPDIR, empty for a folder that does
    // not exist.
    const QString temp = QDir::tempPath();
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        return temp;
    return tempFallback().isEmpty() ? QStringLiteral("/tmp") : tempFallback();
}

void setTempFallback(const QString &folder) { tempFallback() = folder; }

bool copyFile(const QString &from, const QString &to, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile source(from);
    const QFileInfo target(to);
    // Matching canonical paths return early, so copying a file onto itself never opens it for
    // writing. The exists() check is needed because a missing file has an empty canonical path.
    if (target.exists() && QFileInfo(from).canonicalFilePath() == target.canonicalFilePath())
        return true;
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());

    // QSaveFile writes to a temporary file and replaces the target only in commit().
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return fail(source.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            // The reason is read first because cancelWriting sets its own error text.
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(why);
        }
    }
    if (!out.commit())
        return fail(out.errorString());
    // The result of setPermissions is ignored; the copy still counts as successful.
    QFile::setPermissions(to, source.permissions());
    return true;
}
