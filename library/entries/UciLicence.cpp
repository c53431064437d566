/*
 * Holds a licence text and checks it against the eleven-digit UCI-ID pattern. The static helpers
 * serve validators and callers that have only a text or an Athlete.
 */
#include "UciLicence.h"

#include "Athlete.h"
#include "LumoPrompt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegExp>

QRegExp UciLicence::uciIdPattern()
{
    // Built once from UciIdLength on first use; callers receive copies.
    static const QRegExp pattern(QString::asprintf("[0-9]{%d}", int(UciLicence::UciIdLength)));
    return pattern;
}

UciLicence &UciLicence::operator=(const QString &text)
{
    m_licence = text;
    return *this;
}

// simplified() turns tabs and line breaks into single blanks, so removing blanks afterwards strips
// every kind of white space.
void UciLicence::setText(const QString &text) { m_licence = text.simplified().remove(QLatin1Char(' ')); }

bool UciLicence::isUciId(const QString &text) { return uciIdPattern().exactMatch(text); }

bool UciLicence::check(const Athlete &person, bool quiet)
{
    const bool valid = person.Lizense.isValid();
    if (!valid && !quiet) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("UCI-Licence"),
                        QCoreApplication::translate("UciLicence",
                                                    "Für den Sportler <b>%1</b> ist nicht die <b>11-stellige "
                                                    "UCI-ID</b> als Lizenz hinterlegt!<br><br>Bitte korrigieren "
                                                    "Sie dies!")
                            .arg(person.name().toHtmlEscaped()),
                        QMessageBox::Ok);
        LumoPrompt::ask(&box);
    }
    return valid;
}

QString UciLicence::nationFromOldLicence(const QString &text)
{
    static const QRegExp oldLicence(QStringLiteral("[A-Z]{3}[0-9]{8}"));
    // Matched on a local copy, so the shared static pattern itself is never used for matching.
    QRegExp rx = oldLicence;
    return rx.exactMatch(text) ? text.left(3) : QString();
}
