#include "LumoPunkte.h"
#include "LumoProps.h"

#include <QByteArray>
#include <QtDebug>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Shared by every caller on the main thread; the displays call this for each
// shown score, so no allocation per text.
char punkteBuffer[9];
// What the buffer holds the text of (no separator: nothing yet). The same
// value is asked for again and again (a sheet's header per LAN message, a
// score per display refresh); only this function writes the buffer, so
// its text stands while value and separator are the same.
int bufferValue = 0;
char bufferSeparator = '\0';
} // namespace

const char *punkteToText(int hundredths)
{
    const char sep = LumoProps::getDezimalSeparator();
    if (sep == bufferSeparator && hundredths == bufferValue)
        return punkteBuffer;
    punkteToText(punkteBuffer, hundredths, sep);
    bufferValue = hundredths;
    bufferSeparator = sep;
    return punkteBuffer;
}

int punkteToText(char (&text)[9], int hundredths, char separator)
{
    // At most eight characters are kept (snprintf cuts the rest): the
    // displays have room for no more.
    int length;
    if (hundredths >= -99 && hundredths <= -1)
        length = std::snprintf(text, sizeof text, "-0%c%02d", separator, -hundredths);
    else
        length = std::snprintf(text, sizeof text, "%d%c%02d", hundredths / 100, separator, std::abs(hundredths % 100));
    return std::min(length, int(sizeof text) - 1);
}

QString punkteToString(int hundredths) { return QString::fromLatin1(punkteToText(hundredths)); }

const char *punkteToText(double points)
{
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double scaled = std::nearbyint(points * 100.0);
    int hundredths = 0;
    if (scaled >= double(INT_MAX))
        hundredths = INT_MAX;
    else if (scaled <= double(INT_MIN))
        hundredths = INT_MIN;
    else if (scaled == scaled) // NaN stays 0
        hundredths = int(scaled);
    return punkteToText(hundredths);
}

int textToPunkte(const char *text)
{
    if (!text)
        return 0;

    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The sign is taken apart from the digits, so "-0,05" keeps its sign
    // although its whole part is 0, and the fraction is subtracted, not added.
    const bool negative = (*p == '-');

    const long whole = std::strtol(text, nullptr, 10);
    if (whole >= 1000 || whole <= -1000) {
        qDebug("invalid Punkte: %s -> %ld", text, whole);
        return 0;
    }
    const int magnitude = int(whole < 0 ? -whole : whole) * 100;

    const char *sep = std::strchr(text, ',');
    if (!sep)
        sep = std::strchr(text, '.');
    int fraction = 0;
    if (sep) {
        const char *d = sep + 1;
        if (*d) {
            if (std::isdigit(static_cast<unsigned char>(d[0])))
                fraction += 10 * (d[0] - '0');
            if (std::isdigit(static_cast<unsigned char>(d[1])))
                fraction += d[1] - '0';
        }
    }
    const int value = magnitude + fraction;
    return negative ? -value : value;
}

int textToPunkte(const QString &text)
{
    const QByteArray bytes = text.toUtf8().left(15);
    return textToPunkte(bytes.constData());
}
