#pragma once

#include <QWidgetAction>

class QCheckBox;
class QSlider;

// Menu entry with a check box and a slider for a value that can be switched
// off: while the box is unchecked the slider is disabled and the value
// reported is -1.
class SliderAction : public QWidgetAction {
    Q_OBJECT

public:
    // Check box without text beside the slider.
    explicit SliderAction(QObject *parent = nullptr);
    // Check box with the text above the slider; the box shows the entry's
    // text, also when it is set anew.
    explicit SliderAction(const QString &text, QObject *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setSingleStep(int step);

signals:
    void valueChanged(int value);

public slots:
    void checked(int state);

private:
    void setup();

    QCheckBox *m_box = nullptr;
    QSlider *m_slider = nullptr;
    int m_offValue = -1;
};
