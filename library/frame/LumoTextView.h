#pragma once

#include <QSize>
#include <QString>
#include <QTextEdit>
#include <QTimer>

class QTextDocument;

// Read-only HTML view for the hall displays. It can fit its font to its own
// size and, in fit mode 1, scrolls a page upwards by itself: a pause at the
// top, line by line scrolling, a pause at the end, then endPage(), on which
// the owner shows the next page (or the same page starts over).
//
// Nobody in the hall scrolls or edits it: clicks, mouse moves, keys and the
// wheel are swallowed, context menu requests go to the parent.
//
// The scrolling runs on a 100 ms tick; timeout() is one tick and may be
// called directly (the timer only runs while the view is visible). The ticks
// of a pause, which only count down, come together in one timer interval.
class LumoTextView : public QTextEdit {
    Q_OBJECT

public:
    enum FitMode {
        NoFit = 0,
        FitWidth = 1,        // fit the unwrapped text to the width, scroll the rest
        FitBoth = 2,         // fit the unwrapped text into width and height
        FitWrappedHeight = 3 // fit the height of the text wrapped at the view's width
    };

    explicit LumoTextView(QWidget *parent = nullptr, double speed = 0.0);

    // Seconds per text line; negative counts as 0 (no scrolling).
    void setSpeed(double secondsPerLine);

    void setFitMode(int mode);

    // Size hint as percentages of the parent's size; -1/-1 = none.
    void setSizePercent(const QSize &percent);
    // A reference HTML text whose size decides the font instead of the
    // view's own text (for instance a line of n "X" for a fixed line width).
    void setFitText(const QString &html);

    virtual void setTextFont(const QFont &font);

    QSize sizeHint() const override;

signals:
    void endPage();

public slots:
    // A null string only restarts the page; any other text (an empty one
    // too) replaces the page and refits the font.
    void newText(const QString &html);
    void newText();
    void timeout();

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private slots:
    void timerTicks();
    void textWasChanged();

private:
    int pauseTicks() const;
    void restartTicks();
    void updateTimer();
    void fitFont();
    bool scaleImages(QTextDocument *doc) const;
    static bool isUserInput(const QEvent *e);

    QTimer m_timer;
    double m_speed = 0.0;
    bool m_atEnd = false;
    int m_endPause = 0;
    int m_startPause = -2;
    int m_fitMode = NoFit;
    QSize m_sizePercent;
    QString m_fitText;
    int m_pendingPauseTicks = 0; // pause ticks the running timer interval stands for
    QString m_page;              // the last page given to newText(const QString &)
    bool m_pageValid = false;    // ... and still the one shown
    bool m_settingPage = false;
};
