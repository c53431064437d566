#include "QuarnTitle.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

QuarnTitle::QuarnTitle(QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
    applyStyle();
}

QuarnTitle::QuarnTitle(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : QLabel(text, parent, f)
{
    applyStyle();
    setText(text);
}

void QuarnTitle::applyStyle()
{
    QPalette pal;
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(QColor(1, 80, 5)));
    setPalette(pal);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void QuarnTitle::setText(const QString& text)
{
    QLabel::setText(QLatin1String("<HTML><font size=\"+2\" color=\"#FFFFFF\"><b>") + text
                    + QLatin1String("</b></font></html>"));
}
