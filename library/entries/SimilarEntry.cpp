/*
 * Asks the user in a modal Yes/No box whether a record about to be stored and a listed record that
 * looks alike are the same Sportler or Verein. Both names are HTML-escaped into the translated
 * text, and only an explicit Yes returns true.
 */
#include "SimilarEntry.h"

#include "LumoPrompt.h"

#include <QCoreApplication>
#include <QMessageBox>

bool confirmSimilar(const QString &word, const QString &given, const QString &listed)
{
    // One pass over the placeholders, so a name holding "%3" stays as it is.
    const QString text = QCoreApplication::translate("LumoDBList", "Die %1 <b>%2</b> und <b>%3</b> sind sehr ähnlich."
                                                                   "<p>Handelt es sich um den gleichen %1 ?")
                             .arg(word, given.toHtmlEscaped(), listed.toHtmlEscaped());
    QMessageBox box(QMessageBox::Question, QStringLiteral("findSimilar"), text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    QAbstractButton *chosen = LumoPrompt::ask(&box);
    return chosen && chosen == box.button(QMessageBox::Yes);
}
