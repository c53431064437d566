#include "Wertung.h"
#include "LumoPunkte.h"

int MarkRecord::get(int index) const
{
    switch (index) {
    case FieldX: return X;
    case FieldW: return W;
    case FieldS: return S;
    case FieldO: return O;
    case FieldP: return P;
    case FieldCount: return count;
    case FieldPoints: return points;
    default: return 0;
    }
}

QString MarkRecord::text(int index, bool suppressZero) const
{
    const int value = get(index);
    if (value == 0 && suppressZero)
        return QString();
    if (index == FieldCount)
        return QLatin1Char('+') + QString::number(value);
    if (index == FieldPoints)
        return QString::fromLatin1(punkteToText(value));
    return QString::number(value);
}
