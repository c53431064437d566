#pragma once

#include <QString>
#include <QStringList>

// The programs' command-line options have the form "--name=value". An option
// counts only when exactly one argument contains it, so a doubled option is
// ignored rather than one of its values picked.

// The one argument containing the option; null when none or several do.
QString singleArgument(const QStringList &arguments, const QString &option);
// The text after the first "=" of that argument (empty, not null, after a
// bare "--name="); null when none or several arguments contain the option.
QString singleArgumentValue(const QStringList &arguments, const QString &option);

// "--font=<family>": the family, percent-decoded as UTF-8 so that a name
// beyond ASCII survives the shell whether it is encoded or not, becomes the
// family of the application font. False (and no change) when none or several
// arguments name a font.
bool applyFontArgument(const QStringList &arguments);
