#include "ResizeLabel.h"

#include <QDebug>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QtMath>

#include <cmath>

namespace {

// Largest and smallest point sizes the font search hands out.
constexpr int MinPointSize = 2;
constexpr int MaxPointSize = 800;

int pointSizeOf(const QFont &font)
{
    // A font given in pixels has no point size of its own; take the one it
    // resolves to so the search has a starting point.
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

} // namespace

ResizeLabel::ResizeLabel(QWidget *parent, Qt::WindowFlags f) : QLabel(parent, f), m_sizePercent(-1, -1)
{
    setScaledContents(false);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
}

ResizeLabel::ResizeLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : QLabel(text, parent, f), m_sizePercent(-1, -1)
{
    setScaledContents(false);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
}

void ResizeLabel::setSizePercent(const QSize &percent)
{
    if (percent.width() < 0 || percent.height() < 0) {
        setScaledContents(false);
    } else {
        setScaledContents(true);
        m_sizePercent = percent;
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    refit();
}

void ResizeLabel::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    refit();
}

void ResizeLabel::showFrame(bool on)
{
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : int(QFrame::NoFrame));
    refit();
}

void ResizeLabel::setText(const QString &text)
{
    // The same text again changes nothing: no fit, no new layout, no
    // repaint. Hall displays set their texts on every tick of a timer.
    // A font given from outside since the last fit is fitted again, though.
    if (text == QLabel::text() && !m_fontChanged && m_source.isNull() && !m_framePalette &&
        frameStyle() == QFrame::NoFrame && lineWidth() == 0 &&
        sizePolicy() == QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred))
        return;
    // A picture shown before must not come back on the next resize, so the
    // label stops being an image label here.
    m_source = QImage();
    m_scaled = QImage();
    if (m_framePalette) {
        // Back to the parent's colours: the text must not come out in the
        // frame's grey.
        setPalette(QPalette());
        m_framePalette = false;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
    QLabel::setText(text);
    refit();
}

void ResizeLabel::setPixmap(const QPixmap &pixmap)
{
    m_source = pixmap.toImage();
    fitImage();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ResizeLabel::setImage(const QImage &image)
{
    m_source = image;
    fitImage();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ResizeLabel::setImage(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    m_source = reader.read(); // null when the file cannot be read
    fitImage();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ResizeLabel::minimumSizeHint() const
{
    // A fitted label takes whatever room the layout gives it.
    return hasScaledContents() ? QSize(0, 0) : QLabel::minimumSizeHint();
}

void ResizeLabel::resizeEvent(QResizeEvent *e)
{
    if (!e)
        return;
    refit(RefitReason::Event);
    QLabel::resizeEvent(e);
}

bool ResizeLabel::event(QEvent *e)
{
    if (e->type() == QEvent::Move)
        refit(RefitReason::Event);
    else if (e->type() == QEvent::FontChange && !m_applyingFit)
        m_fontChanged = true;
    return QLabel::event(e);
}

QSize ResizeLabel::targetSize() const
{
    const QWidget *parent = parentWidget();
    if (!hasScaledContents() || !parent)
        return QLabel::sizeHint();
    if (m_source.isNull() && sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        return QSize(0, 0);

    int w = parent->contentsRect().width();
    int h = parent->contentsRect().height();
    if (const QLayout *layout = parent->layout()) {
        const QMargins m = layout->contentsMargins();
        const int spacing = qMax(0, layout->spacing());
        w -= spacing + m.left() + m.right();
        h -= spacing + m.top() + m.bottom();
    }
    if (m_sizePercent.width() > 0)
        w = w * m_sizePercent.width() / 100;
    if (m_sizePercent.height() > 0)
        h = h * m_sizePercent.height() / 100;
    w = qMax(0, w);
    h = qMax(0, h);

    if (m_source.isNull() || m_source.width() <= 0 || m_source.height() <= 0)
        return QSize(w, h);
    const int imageHeight = w * m_source.height() / m_source.width();
    if (h > imageHeight)
        return QSize(w, imageHeight);
    return QSize(h * m_source.width() / m_source.height(), h);
}

// Resize and move events come in bursts (a window being shown or dragged);
// within 1 ms of a fit they are only fitted again when the label has become
// too small for its content. A skipped burst still ends with one fit, so the
// label never stays at the size of an earlier event. Setters always fit.
void ResizeLabel::refit(RefitReason reason)
{
    const QSize hint = sizeHint();
    const bool recent = m_lastFit.isValid() && m_lastFit.elapsed() <= 1;
    if (reason == RefitReason::Event && recent && width() >= hint.width() && height() >= hint.height()) {
        if (!m_refitPending) {
            m_refitPending = true;
            QTimer::singleShot(2, this, [this] {
                m_refitPending = false;
                refit(RefitReason::Change);
            });
        }
    } else if (!m_source.isNull()) {
        fitImage();
    } else if (!text().isEmpty()) {
        fitFont();
        m_fontChanged = false;
    }
    m_lastFit.start();
}

void ResizeLabel::fitImage()
{
    if (!parentWidget() || m_source.isNull() || !hasScaledContents()) {
        // Nothing to fit into: show the picture as it is, like a plain label.
        m_scaled = m_source;
        QLabel::setPixmap(QPixmap::fromImage(m_source));
        setLineWidth(0);
        return;
    }

    QSize target = targetSize();
    if (frameStyle() != QFrame::NoFrame) {
        const int line = qMax(1, (target.width() + target.height()) / 80);
        setLineWidth(line);
        target -= QSize(2 * line, 2 * line);
        // A plain box is drawn in the foreground colour, so that one turns
        // grey as well; the label shows no text meanwhile.
        const QColor grey(160, 160, 160);
        QPalette pal = parentWidget()->palette();
        pal.setBrush(QPalette::Active, QPalette::Mid, QBrush(grey));
        pal.setColor(QPalette::WindowText, grey);
        setPalette(pal);
        m_framePalette = true;
    }

    if (target.width() > 0 && target.height() > 0)
        m_scaled = m_source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        m_scaled = QImage();
    QLabel::setPixmap(QPixmap::fromImage(m_scaled));
}

bool ResizeLabel::isRichText() const
{
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

// Size the label's text takes with the font, unwrapped (wrapWidth <= 0) or
// wrapped at wrapWidth. Measured the way QLabel lays it out, so a size that
// fits here does not spill over the label when drawn.
QSize ResizeLabel::textSize(const QFont &font, int wrapWidth) const
{
    if (isRichText()) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        if (wrapWidth > 0) {
            QTextOption option = doc.defaultTextOption();
            option.setWrapMode(QTextOption::WordWrap);
            doc.setDefaultTextOption(option);
        }
        doc.setHtml(text());
        doc.setTextWidth(wrapWidth > 0 ? wrapWidth : -1);
        return QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    }
    const QFontMetrics fm(font);
    if (wrapWidth > 0)
        return fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 24), Qt::TextWordWrap, text()).size();
    return fm.size(0, text());
}

bool ResizeLabel::fitsAt(QFont font, int pointSize, int w, int h) const
{
    font.setPointSize(pointSize);
    const QSize size = textSize(font, wordWrap() ? w : -1);
    return size.width() <= w && size.height() <= h;
}

// One line: scale by the ratio of room to measured size, narrowing in on the
// largest size that fits between the best fitting and the smallest failing one.
int ResizeLabel::searchOneLine(QFont font, int startSize, int w, int h) const
{
    int size = startSize;
    int fitting = 0; // largest size seen to fit, 0 = none
    int failing = 0; // smallest size seen to fail, 0 = none
    double ratio = 1.0;
    int next = startSize;

    for (int pass = 0; pass < 9; ++pass) {
        const QSize measured = textSize(font, -1);
        if (measured.height() <= h && measured.width() <= w)
            fitting = qMax(fitting, size);
        else if (failing == 0 || failing > size)
            failing = size;

        if (measured.width() != 0)
            ratio = double(w) / measured.width();
        if (measured.height() != 0 && double(h) / measured.height() < ratio)
            ratio = double(h) / measured.height();

        next = int(size * ratio);
        if (failing != 0 && next >= failing)
            next = failing - 1;

        if (fitting != 0 && next < fitting)
            return fitting;
        if (next <= MinPointSize)
            return MinPointSize;
        if (next > MaxPointSize) {
            qDebug("font limited to max.");
            return MaxPointSize;
        }
        if (next == font.pointSize())
            return next;

        font.setPointSize(next);
        size = next;
    }
    return next;
}

// Several lines: lay the text out on a page of the room's size and bisect
// between fitting and failing sizes; the result keeps a small margin.
int ResizeLabel::searchWrapped(QFont font, int startSize, int w, int h) const
{
    qDebug("multiline  inital size=%d", startSize);

    QTextDocument doc;
    doc.setDefaultFont(font);
    if (isRichText())
        doc.setHtml(text());
    else
        doc.setPlainText(text());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setPageSize(QSizeF(w, h));

    int size = startSize;
    int fitting = MinPointSize;
    int failing = 500;
    int next = startSize;
    int result = -1;

    for (int pass = 0; pass < 9; ++pass) {
        doc.setPageSize(QSizeF(w, h));
        const QSizeF docSize = doc.size();
        double ratio = docSize.height() > 0 ? h / docSize.height() : 1.0;
        if (docSize.width() > w)
            ratio = qMin(ratio, w / docSize.width());

        if (ratio >= 1.0)
            fitting = qMax(fitting, size);
        else
            failing = qMin(failing, size);

        next = int(std::nearbyint(size * ratio));
        if (next >= failing || (failing < 500 && next <= fitting))
            next = (fitting + failing) / 2;
        if (failing - fitting == 1 || next == font.pointSize()) {
            result = fitting;
            break;
        }
        font.setPointSize(next);
        doc.setDefaultFont(font);
        size = next;
    }
    if (result < 0)
        result = next;

    qDebug("multiline  final size=%d", result);
    return result * 95 / 100;
}

void ResizeLabel::fitFont()
{
    if (!hasScaledContents() || !parentWidget() || text().isEmpty())
        return;
    const QSize target = targetSize();
    const int w = target.width();
    const int h = target.height();
    if (w <= 0 || h <= 0)
        return; // no room yet: keep the font until the parent has a size

    QFont f = font();
    const int start = pointSizeOf(f);
    if (start <= 0)
        return;
    f.setPointSize(start);

    int size = wordWrap() ? searchWrapped(f, start, w, h) : searchOneLine(f, start, w, h);

    // The search may end on a size it estimated but never measured; the text
    // must not spill over its room, so step down until it really fits.
    const int first = size;
    while (size > MinPointSize && !fitsAt(f, size, w, h)) {
        --size;
        if (wordWrap())
            qDebug("multiline  final size=%d i=%d", size, first - size);
    }

    // Changes of one point are not worth the flicker, as long as the text
    // still fits at its present size.
    if (qAbs(size - start) <= 1 && fitsAt(f, start, w, h))
        size = start;

    if (size != font().pointSize()) {
        f.setPointSize(size);
        m_applyingFit = true;
        setFont(f);
        m_applyingFit = false;
    }
}
