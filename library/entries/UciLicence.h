#pragma once

#include <QRegExp>
#include <QString>

class Athlete;

// The licence text of a person (column Lizense). Riders and commissaires
// need a UCI-ID: exactly eleven digits. The old licence form, three capital
// letters and eight digits, carries the nation code in its letters.
class UciLicence {
public:
    enum { UciIdLength = 11 };

    UciLicence() = default;

    // Takes the text unchanged, as read from the database.
    UciLicence &operator=(const QString &text);
    // Takes a typed text without any blanks: "100 123 456 78" becomes
    // "10012345678".
    void setText(const QString &text);
    const QString &text() const { return m_licence; }

    bool isValid() const { return isUciId(m_licence); }
    static bool isUciId(const QString &text);
    // The UCI-ID pattern, [0-9]{11}, to be matched against a whole text.
    static QRegExp uciIdPattern();

    // True when the person holds a valid UCI-ID; otherwise, unless quiet,
    // warns the user in a modal box first.
    static bool check(const Athlete &person, bool quiet);

    // The three letters of an old-form licence, else an empty text.
    static QString nationFromOldLicence(const QString &text);

    bool operator==(const UciLicence &other) const { return m_licence == other.m_licence; }
    bool operator!=(const UciLicence &other) const { return m_licence != other.m_licence; }

private:
    QString m_licence;
};
