#include "LabelButton.h"

#include <QContextMenuEvent>
#include <QFont>

LabelButton::LabelButton(QWidget *parent) : QPushButton(parent) { enlargeFont(); }

LabelButton::LabelButton(const QString &text, QWidget *parent) : QPushButton(text, parent) { enlargeFont(); }

void LabelButton::enlargeFont()
{
    QFont f = font();
    if (f.pointSize() > 0)
        f.setPointSize(f.pointSize() + 12);
    else
        f.setPixelSize(f.pixelSize() + 18); // 12 points at the usual 1.5 pixels per point
    f.setWeight(QFont::Bold);
    setFont(f);
    setFocusPolicy(Qt::NoFocus);
}

// A double click counts as a second press, as on any widget; the set-up is
// reached by the right button.
void LabelButton::mouseDoubleClickEvent(QMouseEvent *e) { QWidget::mouseDoubleClickEvent(e); }

void LabelButton::contextMenuEvent(QContextMenuEvent *e)
{
    emit doubleClicked();
    e->accept();
}
