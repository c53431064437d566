#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QSize>

class QFont;

// A label for the hall displays whose content fills a share of its parent:
// a text gets the largest font that still fits into that share, an image is
// scaled into it keeping its aspect ratio (optionally inside a thin frame
// whose width grows with the picture).
//
// The share is given in percent of the parent's free contents area
// (setSizePercent); without it, or without a parent, the label behaves like a
// plain QLabel and keeps its font.
//
// A box layout hands out room by size hint. A one-line text's hint stays
// within its share, but QLabel chooses the line width of a word-wrapped text
// by its own rule, so such a label beside others in a box can take room that
// is theirs: give labels that share a box stretch factors in proportion to
// their shares.
class ResizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit ResizeLabel(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit ResizeLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Width and height percent of the parent's free area (0 counts as 100).
    // A negative component switches fitting off and keeps the stored share.
    void setSizePercent(const QSize &percent);
    // Word wrap makes the font search fit several lines into the share.
    void setWordWrap(bool on);

    QSize minimumSizeHint() const override;

public slots:
    // Shows a text; a picture shown before is dropped.
    virtual void setText(const QString &text);
    virtual void setPixmap(const QPixmap &pixmap);
    void showFrame(bool on);
    virtual void setImage(const QImage &image);
    // Loads the picture from a file (format from its contents); a file that
    // cannot be read leaves an empty label.
    virtual void setImage(const QString &fileName);

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum class RefitReason { Change, Event };
    void refit(RefitReason reason = RefitReason::Change);
    void fitFont();
    void fitImage();
    QSize targetSize() const;

    bool isRichText() const;
    QSize textSize(const QFont &font, int wrapWidth) const;
    bool fitsAt(QFont font, int pointSize, int w, int h) const;
    int searchOneLine(QFont font, int startSize, int w, int h) const;
    int searchWrapped(QFont font, int startSize, int w, int h) const;

    QSize m_sizePercent;
    QImage m_source;
    QImage m_scaled;
    QElapsedTimer m_lastFit;
    bool m_refitPending = false;
    bool m_framePalette = false;
    bool m_applyingFit = false; // the font change is the fit's own
    bool m_fontChanged = false; // a font from outside, not fitted yet
};
