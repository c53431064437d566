#pragma once

#include <QScrollArea>

class LumoTouchArea;
class QGesture;

// Sees the events of the area's viewport and scroll bars: one finger pans,
// two fingers zoom the font, a tap clicks the control under the finger, and
// mouse moves without a button are swallowed.
class TouchFilter : public QObject {
public:
    explicit TouchFilter(LumoTouchArea *area);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tap();

    LumoTouchArea *m_area;
    bool m_sliderHit = false;
    double m_scale = 1.0;
    int m_baseSize = 0;
    // Where the finger came down, while the touch can still be a tap: one
    // finger that stayed within the drag distance.
    QPointF m_tapPoint;
    bool m_tapPossible = false;
};

// A scroll area that fills its parent (usually a dialog), makes its content
// usable by touch and with large fonts (Ctrl+wheel zoom), hands arrow keys on
// when there is nothing to scroll and sizes its parent to fit the content.
class LumoTouchArea : public QScrollArea {
public:
    explicit LumoTouchArea(QWidget *parent = nullptr);
    ~LumoTouchArea() override;

    void setContentWidget(QWidget *content);
    void adjustToContent();
    bool handleEvent(QEvent *event);
    void tapAndHold(QGesture *gesture);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TouchFilter *m_touchFilter;
};
