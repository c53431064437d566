#pragma once

#include <QPushButton>

// A push button that carries a large bold text, such as the time of the
// competition clock, and takes no keyboard focus so that pressing it never
// steals the focus of the operator's other controls. A right click asks for
// the set-up (doubleClicked()) instead of a context menu.
class LabelButton : public QPushButton {
    Q_OBJECT

public:
    explicit LabelButton(QWidget *parent = nullptr);
    explicit LabelButton(const QString &text, QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void enlargeFont();
};
