#pragma once

#include <QString>

// Points are kept everywhere as an int in hundredths of a point (1234 is
// 12.34 points). These turn them into the text every display, list and sheet
// shows, and read a typed points text back.

// The text of a points value, with the decimal separator of the properties
// asked at every call. The result lives in a shared static buffer that the
// next call overwrites: copy it before asking for a second text. At most
// eight characters are kept.
const char *punkteToText(int hundredths);

// The same for points given as a double, rounded to hundredths (ties to even).
const char *punkteToText(double points);

// The text of punkteToText(int) with the given decimal separator, written
// into text (at most eight characters and a NUL); its length. For callers
// that write many texts and ask for the separator once.
int punkteToText(char (&text)[9], int hundredths, char separator);

// punkteToText(int) as a QString.
QString punkteToString(int hundredths);

// Hundredths from a typed text with "," or "." as decimal mark; a leading
// "-" gives the negative of the unsigned text's value. Values of 1000 points
// or more (in either direction) are refused with a debug line and give 0.
int textToPunkte(const char *text);
// The same for the first 15 UTF-8 bytes of the text.
int textToPunkte(const QString &text);
