#pragma once

#include <QString>

// Texts in fixed-size record fields (Starter_t and the records built on
// it): NUL-terminated UTF-8. A record from outside (the LAN, a hook) may
// lack the NUL, so a field is never read past its end; a text that does not
// fit is cut before the first character that would not fit whole, so the
// receiver still reads valid UTF-8 and does not fall back to Latin-1 for the
// whole field.

// Writes text into field (size bytes): at most size - 1 bytes of UTF-8, cut
// at a character boundary, then NUL up to the end of the field.
void putFixedText(char *field, int size, const QString &text);
// The text of field up to its first NUL or its end, whichever comes first;
// UTF-8, or ISO-8859-1 when the bytes are not valid UTF-8. A text that
// fills the field (up to a NUL in its last byte, or without a NUL) and ends
// inside a character (a sender cut its bytes to the field) loses that
// character and stays UTF-8.
QString fixedText(const char *field, int size);

template <int N>
void putFixedText(char (&field)[N], const QString &text)
{
    putFixedText(field, N, text);
}

template <int N>
QString fixedText(const char (&field)[N])
{
    return fixedText(field, N);
}
