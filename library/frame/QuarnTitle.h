#pragma once

#include <QLabel>

// Title bar at the head of dialogs: large white bold text centred on dark
// green.
class QuarnTitle : public QLabel {
    Q_OBJECT

public:
    explicit QuarnTitle(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit QuarnTitle(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

public slots:
    // The text goes inside the bold title markup; HTML in it is kept.
    virtual void setText(const QString &text);

private:
    void applyStyle();
};
