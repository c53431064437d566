/*
 * A combo box with predictive input off, which only ever grows its minimum width to fit the widest
 * text handed to addItems.
 */
#include "LumoComboBox.h"

#include <QFontMetrics>

LumoComboBox::LumoComboBox(QWidget *parent, const char *name) : QComboBox(parent)
{
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setInputMethodHints(Qt::ImhNoPredictiveText);
}

LumoComboBox::LumoComboBox(bool editable, QWidget *parent, const char *name) : LumoComboBox(parent, name)
{
    setEditable(editable);
}

void LumoComboBox::setMinimumChars(int count)
{
    // 18 pixels leave room for the drop-down arrow.
    const int w = count * fontMetrics().horizontalAdvance(QLatin1Char('x')) + 18;
    // Example: 10 characters with an 'x' 7 pixels wide give 88 pixels. A smaller result never
    // shrinks the box.
    if (minimumWidth() < w)
        setMinimumWidth(w);
}

void LumoComboBox::addItems(const QStringList &texts)
{
    // This hides QComboBox::addItems rather than overriding it. A call through a QComboBox pointer
    // appends the texts without widening the box.
    QComboBox::addItems(texts);
    int longest = 0;
    for (const QString &t : texts)
        longest = qMax(longest, t.length());
    setMinimumChars(longest);
}
