#pragma once

#include <QRegExpValidator>

// Checks a UCI-ID while it is typed: eleven digits are Acceptable, a text
// that begins with digits is Intermediate, anything else Invalid. The edit
// field (the validator's parent) shows any input but an acceptable one in
// red.
class UCIValidator : public QRegExpValidator {
    Q_OBJECT

public:
    explicit UCIValidator(QObject *parent);

    State validate(QString &input, int &pos) const override;
};
