#include "LumoTextView.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QVector>

#include <memory>

namespace {

constexpr int TickMs = 100;

int pointSizeOf(const QFont &font) { return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize(); }

} // namespace

LumoTextView::LumoTextView(QWidget *parent, double speed) : QTextEdit(parent), m_timer(this), m_sizePercent(-1, -1)
{
    setAcceptRichText(true);
    setReadOnly(true);
    connect(this, &QTextEdit::textChanged, this, &LumoTextView::textWasChanged);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &LumoTextView::timerTicks);
    setSpeed(speed);
    newText();
    m_fitMode = NoFit;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LumoTextView::setSpeed(double secondsPerLine)
{
    const double speed = secondsPerLine > 0.0 ? secondsPerLine : 0.0;
    // The same speed again leaves a running page where it is.
    if (speed == m_speed && (m_timer.isActive() || !isVisible()))
        return;
    m_speed = speed;
    if (isVisible())
        updateTimer();
}

void LumoTextView::setFitMode(int mode)
{
    if (mode == m_fitMode)
        return;
    m_fitMode = mode;
    fitFont();
}

void LumoTextView::setSizePercent(const QSize &percent) { m_sizePercent = percent; }

void LumoTextView::setFitText(const QString &html)
{
    if (html != m_fitText)
        m_pageValid = false; // the same page again is fitted anew
    m_fitText = html;
}

void LumoTextView::setTextFont(const QFont &font)
{
    setCurrentFont(font);
    verticalScrollBar()->setSingleStep(QFontMetrics(document()->defaultFont()).height());
}

QSize LumoTextView::sizeHint() const
{
    const QWidget *parent = parentWidget();
    if (parent && m_sizePercent.width() >= 0 && m_sizePercent.height() >= 0)
        return QSize(parent->width() * m_sizePercent.width() / 100, parent->height() * m_sizePercent.height() / 100);
    return QTextEdit::sizeHint();
}

void LumoTextView::newText(const QString &html)
{
    if (html.isNull()) {
        newText();
        return;
    }
    // The page shown already is only started again: laid out, fitted and
    // painted once is enough, also when its owner hands it over anew at the
    // end of every pass.
    if (m_pageValid && html == m_page) {
        newText();
        return;
    }
    m_settingPage = true;
    setText(html); // resets the scrolling through textChanged()
    m_settingPage = false;
    m_page = html;
    m_pageValid = true;
    fitFont();
}

void LumoTextView::newText()
{
    if (m_speed <= 0.0)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(0);
    m_atEnd = false;
    m_endPause = 0;
    m_startPause = -2;
    bar->setEnabled(false);
    // The coming ticks belong to the new pass.
    if (m_timer.isActive())
        restartTicks();
}

void LumoTextView::textWasChanged()
{
    // A text set by other means than newText(const QString &) is no longer
    // the page remembered there (the view's own fitting changes no text).
    if (!m_settingPage)
        m_pageValid = false;
    newText();
}

// Ticks that only count a pause down show nothing; the timer takes them
// together, so that a page waiting at its top or end wakes the program once
// rather than ten times a second. Each scrolling step and the end of the
// page still come on their own 100 ms tick.
int LumoTextView::pauseTicks() const
{
    if (m_startPause == -2)
        return 0;
    if (m_startPause > 0)
        return m_startPause;
    if (m_atEnd && m_endPause >= 0)
        return m_endPause + 1;
    return 0;
}

void LumoTextView::restartTicks()
{
    m_pendingPauseTicks = 0;
    m_timer.start(TickMs);
}

void LumoTextView::timerTicks()
{
    for (int i = 0; i < m_pendingPauseTicks; ++i)
        timeout();
    timeout();
    if (!m_timer.isActive())
        return; // the tick stopped the page (hidden, refitted, new speed)
    m_pendingPauseTicks = pauseTicks();
    m_timer.start(TickMs * (1 + m_pendingPauseTicks));
}

// One 100 ms step of a page: start pause, scrolling, end pause, endPage().
void LumoTextView::timeout()
{
    QScrollBar *bar = verticalScrollBar();
    const int lineHeight = QFontMetrics(document()->defaultFont()).height();

    if (m_startPause == -2) {
        // Speed seconds for each line visible at the start.
        const int visible = bar->maximum() != 0 ? bar->pageStep() : int(document()->size().height());
        const int lines = lineHeight != 0 ? visible / lineHeight : 0;
        m_startPause = int(lines * m_speed * 1000 / TickMs);
        if (m_startPause > 0) {
            --m_startPause;
            return;
        }
    } else if (m_startPause > 0) {
        --m_startPause;
        return;
    }

    if (m_atEnd) {
        const int left = m_endPause;
        m_endPause = left - 1;
        if (left >= 0)
            return;
        emit endPage();
        newText(QString()); // same page again unless the receiver gave a new one
        return;
    }

    int step = int(bar->singleStep() * TickMs / 1000.0);
    if (m_speed > 0.0)
        step = int(step / m_speed);
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + qMax(step, 1));
    if (bar->value() >= bar->maximum()) {
        // Half a page of lines at the end, at least two, speed seconds each.
        m_atEnd = true;
        const int shown = qMin(int(document()->size().height()), bar->pageStep());
        const int single = bar->singleStep();
        const int lines = qMax(single != 0 ? shown / (2 * single) : 0, 2);
        m_endPause = int(lines * m_speed * 1000 / TickMs);
    }
}

bool LumoTextView::isUserInput(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

bool LumoTextView::event(QEvent *e)
{
    if (isUserInput(e)) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::Move)
        fitFont();
    else if (e->type() == QEvent::FontChange)
        m_pageValid = false; // the same page again is fitted anew
    return QTextEdit::event(e);
}

// Mouse and wheel events arrive at the viewport, not at the view itself.
bool LumoTextView::viewportEvent(QEvent *e)
{
    if (isUserInput(e)) {
        e->accept();
        return true;
    }
    return QTextEdit::viewportEvent(e);
}

void LumoTextView::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
    fitFont();
}

void LumoTextView::contextMenuEvent(QContextMenuEvent *e)
{
    e->ignore(); // the parent's menu
}

void LumoTextView::showEvent(QShowEvent *e)
{
    QTextEdit::showEvent(e);
    updateTimer();
}

void LumoTextView::hideEvent(QHideEvent *e)
{
    QTextEdit::hideEvent(e);
    m_timer.stop();
}

void LumoTextView::updateTimer()
{
    if (m_fitMode == FitWidth && m_speed > 0.0)
        restartTicks();
    else
        m_timer.stop();
}

void LumoTextView::fitFont()
{
    if (m_fitMode == NoFit || document()->isEmpty())
        return;
    m_timer.stop();

    std::unique_ptr<QTextDocument> measure;
    if (!m_fitText.isEmpty()) {
        measure.reset(new QTextDocument);
        // Measure in the view's font, not the application's.
        measure->setDefaultFont(document()->defaultFont());
        measure->setHtml(m_fitText);
    } else {
        measure.reset(document()->clone());
    }
    measure->setUndoRedoEnabled(false);

    // The search starts from the view's own font size, not from the size
    // the page before was given: its result depends on where it starts, and
    // the same text in the same room must come out at the same size.
    QFont font = measure->defaultFont();
    int size = pointSizeOf(this->font());
    if (size <= 0)
        size = 12;
    font.setPointSize(size);
    measure->setDefaultFont(font);

    if (m_fitMode == FitWidth || m_fitMode == FitBoth) {
        measure->setPageSize(QSizeF(-1, -1));
        measure->setTextWidth(-1);
    }
    scaleImages(measure.get());
    double previousWidth = measure->size().width();

    int best = -1;
    int result = 0;
    bool ended = false;
    for (int pass = 0; pass < 8; ++pass) {
        const QSizeF m = measure->size();
        const double rx = m.width() != 0 ? width() / m.width() : 1.0;
        const double ry = m.height() != 0 ? height() / m.height() : 1.0;
        double ratio;
        if (m_fitMode == FitWidth)
            ratio = rx;
        else
            ratio = m.width() == previousWidth ? ry : qMin(rx, ry);
        previousWidth = m.width();

        int next = int(size * ratio);
        bool growing;
        if (next == size) {
            growing = ratio >= 1.0;
            next = growing ? size + 2 : size - 1;
        } else {
            growing = next > size;
        }
        if (growing)
            best = qMax(best, size);

        size = next;
        if (size <= 2) {
            result = 1;
            ended = true;
            break;
        }
        if (size > 500) {
            result = 425;
            ended = true;
            break;
        }
        font.setPointSize(size);
        measure->setDefaultFont(font);
        scaleImages(measure.get());
    }
    if (!ended)
        result = best * 85 / 100;
    measure.reset();

    // No pass grew: the size of the last pass is the best there is.
    if (result <= 0)
        result = size;
    if (result != document()->defaultFont().pointSize()) {
        font.setPointSize(result);
        // The page stays the one given: a new font is no new text.
        const bool setting = m_settingPage;
        m_settingPage = true;
        document()->setDefaultFont(font);
        scaleImages(document());
        m_settingPage = setting;
    }

    if (isVisible())
        updateTimer();
}

// Pictures with an explicit size follow the line height, so flags and logos
// keep their proportion to the fitted text.
bool LumoTextView::scaleImages(QTextDocument *doc) const
{
    if (!doc)
        return false;
    const qreal lineHeight = QFontMetricsF(doc->defaultFont()).height();

    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QVector<Change> changes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const qreal h = image.height();
            const qreal w = image.width();
            if (h <= 0 || w <= 0 || qAbs(h - lineHeight) < 0.01)
                continue;
            image.setWidth(w * lineHeight / h);
            image.setHeight(lineHeight);
            changes.append({fragment.position(), fragment.length(), image});
        }
    }
    for (const Change &c : qAsConst(changes)) {
        QTextCursor cursor(doc);
        cursor.setPosition(c.position);
        cursor.setPosition(c.position + c.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
    return !changes.isEmpty();
}
