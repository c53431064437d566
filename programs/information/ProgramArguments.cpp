/*
 * Finds a command-line option by substring. It counts only when exactly one argument contains it,
 * and its value is the text after that argument's first '='.
 */
#include "ProgramArguments.h"

QString singleArgument(const QStringList &arguments, const QString &option)
{
    QString found;
    int count = 0;
    for (const QString &argument : arguments) {
        if (argument.contains(option)) {
            found = argument;
            ++count;
        }
    }
    return count == 1 ? found : QString();
}

QString singleArgumentValue(const QStringList &arguments, const QString &option)
{
    const QString found = singleArgument(arguments, option);
    if (found.isNull())
        return QString();
    return found.mid(found.indexOf(QLatin1Char('=')) + 1);
}
