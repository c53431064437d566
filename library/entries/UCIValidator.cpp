/*
 * Checks a UCI-ID field against the shared eleven-digit pattern and paints the parent widget's
 * text red unless the input is acceptable.
 */
#include "UCIValidator.h"

#include "UciLicence.h"

#include <QPalette>
#include <QWidget>

UCIValidator::UCIValidator(QObject *parent) : QRegExpValidator(parent) {}

QValidator::State UCIValidator::validate(QString &input, int &) const
{
    QRegExp rx = UciLicence::uciIdPattern();
    State state;
    if (rx.exactMatch(input))
        state = Acceptable;
    else
        state = rx.matchedLength() > 0 ? Intermediate : Invalid;

    if (auto *field = qobject_cast<QWidget *>(parent())) {
        QPalette palette;
        if (state != Acceptable)
            palette.setBrush(field->foregroundRole(), QBrush(QColor(QStringLiteral("red"))));
        // A fresh default palette clears an earlier red once the input becomes acceptable.
        field->setPalette(palette);
    }
    return state;
}
