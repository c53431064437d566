/*
 * Reads command-line options by finding the single argument that contains an option's text
 * anywhere in it and taking what follows its first "="; the font option puts that value into the
 * application font.
 */
#include "ProgramArguments.h"

#include <QApplication>
#include <QFont>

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
    // With no "=" in the argument, indexOf gives -1 and the whole argument comes back.
    return found.mid(found.indexOf(QLatin1Char('=')) + 1);
}

bool applyFontArgument(const QStringList &arguments)
{
    const QString argument = singleArgument(arguments, QStringLiteral("--font="));
    if (argument.isNull())
        return false;
    const QByteArray decoded = QByteArray::fromPercentEncoding(argument.toUtf8());
    QFont font = QApplication::font();
    font.setFamily(QString::fromUtf8(decoded.mid(decoded.indexOf('=') + 1)));
    QApplication::setFont(font);
    return true;
}
