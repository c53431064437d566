/*
 * Reads a MarkRecord field by its Field index, marks through markOf, and formats it as the judging
 * sheet prints it.
 */
#include "Wertung.h"
#include "LumoPunkte.h"

int MarkRecord::get(int index) const
{
    switch (index) {
    case FieldCount: return count;
    case FieldPoints: return points;
    default: return markOf(*this, index);
    }
}

QString MarkRecord::text(int index, bool suppressZero) const
{
    const int value = get(index);
    if (value == 0 && suppressZero)
        return QString();
    // A count of 3 prints as "+3"; points go to punkteToString as hundredths.
    if (index == FieldCount)
        return QLatin1Char('+') + QString::number(value);
    if (index == FieldPoints)
        return punkteToString(value);
    return QString::number(value);
}
