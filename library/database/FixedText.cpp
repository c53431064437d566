#include "FixedText.h"

#include "LumoTools.h"

#include <QByteArray>

#include <cstring>

void putFixedText(char *field, int size, const QString &text)
{
    if (!field || size < 1)
        return;
    const QByteArray bytes = text.toUtf8();
    int n = qMin(bytes.size(), size - 1);
    // Never end inside a multi-byte character: step back over continuation
    // bytes to the start of the character that did not fit.
    while (n > 0 && n < bytes.size() && (uchar(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, 0, size_t(size - n));
}

QString fixedText(const char *field, int size)
{
    QString text;
    if (size > 0)
        fromCString(text, field, size);
    return text;
}
