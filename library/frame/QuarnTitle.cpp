#include "QuarnTitle.h"

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QTextDocument>
#include <QtMath>

QuarnTitle::QuarnTitle(QWidget *parent, Qt::WindowFlags f) : QLabel(parent, f) { applyStyle(); }

QuarnTitle::QuarnTitle(const QString &text, QWidget *parent, Qt::WindowFlags f) : QLabel(text, parent, f)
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

namespace {

QString titleMarkup(const QString &text)
{
    return QLatin1String("<HTML><font size=\"+2\" color=\"#FFFFFF\"><b>") + text + QLatin1String("</b></font></html>");
}

} // namespace

void QuarnTitle::setText(const QString &text)
{
    QLabel::setText(titleMarkup(text));

    // An empty title would shrink to a line of the plain font; keep the bar
    // as high as a title line so dialogs do not jump when it is filled.
    QTextDocument line;
    line.setDocumentMargin(0);
    line.setDefaultFont(font());
    line.setHtml(titleMarkup(QStringLiteral("X")));
    setMinimumHeight(qCeil(line.size().height()) + 2 * (margin() + frameWidth()));
}
