#pragma once

// A debug line written for every message, built without a format parser:
// the same text and the same handler call qDebug() makes for the printf
// form noted at each use, at a fraction of its cost.

#include <QLatin1String>
#include <QLoggingCategory>
#include <QString>

class NetDebugLine {
public:
    // A line of the category (qCDebug(category, ...)).
    NetDebugLine(const QLoggingCategory &category, int expected) : m_category(category) { m_text.reserve(expected); }

    NetDebugLine &operator<<(QLatin1String ascii)
    {
        m_text.append(ascii);
        return *this;
    }
    // "%d" of a value that is never negative.
    NetDebugLine &operator<<(uint n)
    {
        char digits[10];
        int i = int(sizeof digits);
        do {
            digits[--i] = char('0' + n % 10);
            n /= 10;
        } while (n != 0);
        m_text.append(QLatin1String(digits + i, int(sizeof digits) - i));
        return *this;
    }
    // "%s" of qUtf8Printable(text): the text itself (it holds no NUL).
    NetDebugLine &operator<<(const QString &text)
    {
        m_text.append(text);
        return *this;
    }

    void write() const
    {
#ifndef QT_NO_DEBUG_OUTPUT
        const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC,
                                         m_category.categoryName());
        qt_message_output(QtDebugMsg, context, m_text);
#endif
    }

    // Whether qCDebug(category, ...) would pass a line on at all.
    static bool wanted(const QLoggingCategory &category)
    {
#ifdef QT_NO_DEBUG_OUTPUT
        Q_UNUSED(category);
        return false;
#else
        return category.isDebugEnabled();
#endif
    }

private:
    const QLoggingCategory &m_category;
    QString m_text;
};
