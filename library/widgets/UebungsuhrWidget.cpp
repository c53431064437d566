#include "UebungsuhrWidget.h"

#include "LumoClock.h"
#include "LumoTextView.h"
#include "ResizeLabel.h"
#include "TrainingsZeitenStore.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QLayout>
#include <QSplitter>
#include <QTimer>

namespace {

// The period and its first slot are announced this long before the start.
constexpr time_t LeadSeconds = 120;
// Seconds of the countdown shown on yellow, and on red.
constexpr time_t SoonSeconds = 15;
constexpr time_t NowSeconds = 2;
// The time row: the clock, the area number and the countdown in one font,
// the largest at which the row fits its share of the pane's height (percent
// of the upper part) and its width, with "00:00" for each time and at least
// a digit's width on either side of the area number. One font, fitted to
// the widest text a time can have, keeps the row calm: the countdown's
// digits do not change size when the minutes go from two digits to one.
constexpr int RowHeight = 35;
constexpr int StillRowHeight = 47;
const char *const TimeReference = "00:00";
// Fixed space at either end of the time row, in pixels.
constexpr int RowEnds = 20;
constexpr int MinPixelSize = 4;
const QSize NextPercent(98, 25);
// Seconds per line of the scrolling slot table.
constexpr double ScrollSpeed = 3.0;

QString timeOfDay(time_t t) { return QDateTime::fromSecsSinceEpoch(qint64(t)).toString(QStringLiteral("hh:mm")); }

// Remainder in 0..d-1 also for times before 1970.
time_t floorMod(time_t v, time_t d)
{
    const time_t r = v % d;
    return r < 0 ? r + d : r;
}

ResizeLabel *label(const QString &text, const char *name, QWidget *parent, const QSize &percent)
{
    auto *l = new ResizeLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Group names come from the LAN and are shown as they are, never as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setSizePercent(percent);
    return l;
}

} // namespace

UebungsuhrWidget::UebungsuhrWidget(TrainingsZeitenStore *store, QWidget *parent, int area)
    : QWidget(parent), m_area(area), m_store(store), m_rowHeight(RowHeight), m_titlePercent(98, 33)
{
    m_data = *m_store->getData(m_area);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    box->addWidget(splitter);
    m_upper = new QWidget(splitter);
    m_lower = new QWidget(splitter);
    splitter->addWidget(m_upper);
    splitter->addWidget(m_lower);

    auto *upper = new QVBoxLayout(m_upper);
    upper->setContentsMargins(0, 0, 0, 0);
    m_title = label(tr("Training"), "title", m_upper, m_titlePercent);
    m_title->setWordWrap(true);
    // The group on the floor now stands out from the one after it.
    QFont bold; // only the weight: the family follows the application's font
    bold.setBold(true);
    m_title->setFont(bold);
    upper->addWidget(m_title);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0); // the gaps are the stretches around the area number
    row->addSpacing(RowEnds);
    m_clock = label(QStringLiteral("09:32"), "clock", m_upper, QSize(-1, -1));
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_clock);
    row->addStretch(10);
    m_areaLabel = label(QString::number(m_area), "area", m_upper, QSize(-1, -1));
    m_areaLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_areaLabel);
    row->addStretch(10);
    // The countdown's box keeps its place while the countdown is hidden, so
    // the row does not shift when it comes and goes.
    m_countdownBox = new QWidget(m_upper);
    auto *countdownBox = new QHBoxLayout(m_countdownBox);
    countdownBox->setContentsMargins(0, 0, 0, 0);
    m_countdown = label(QStringLiteral("06:00"), "countdown", m_countdownBox, QSize(-1, -1));
    m_countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countdownBox->addWidget(m_countdown);
    row->addWidget(m_countdownBox);
    row->addSpacing(RowEnds);
    upper->addLayout(row);

    m_next = label(QString(), "next", m_upper, NextPercent);
    upper->addWidget(m_next);

    auto *lower = new QVBoxLayout(m_lower);
    lower->setContentsMargins(0, 0, 0, 0);
    m_table = new LumoTextView(m_lower, ScrollSpeed);
    m_table->setObjectName(QStringLiteral("slots"));
    m_table->setFrameStyle(2);
    m_table->setLineWidth(0);
    m_table->setSizePercent(QSize(90, 25));
    m_table->setFitText(QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXX"));
    lower->addWidget(m_table);
    connect(m_table, &LumoTextView::endPage, this, &UebungsuhrWidget::updateListe);

    m_upper->installEventFilter(this);
    fitTimeRow();

    splitter->setStretchFactor(0, 100);
    // The schedule above, the coming slots below.
    new SplitterShares(splitter, {55, 45});
    connect(m_store, &TrainingsZeitenStore::dataChanged, this, &UebungsuhrWidget::updateData);
    m_data = *m_store->getData(m_area);
    updateCurrent();
}

UebungsuhrWidget::~UebungsuhrWidget() = default;

void UebungsuhrWidget::setFlaeche(int area)
{
    if (area < 1 || area > 4)
        return;
    m_area = area;
    m_data = *m_store->getData(m_area);
    setLabelText(m_areaLabel, QString::number(m_area));
    updateCurrent();
}

void UebungsuhrWidget::updateData(int area, const TrainingsData &data)
{
    if (area != m_area)
        return;
    if (data.start == m_data.start && data.end == m_data.end) {
        // The same period again: keep the page scrolling unless the rhythm
        // changed or nothing shows what comes next.
        const bool intervalChanged = data.interval != m_data.interval;
        m_data.interval = data.interval;
        m_data.slotList = data.slotList;
        if (intervalChanged || !m_next->isVisible())
            updateCurrent();
        return;
    }
    m_data = data;
    updateCurrent();
}

void UebungsuhrWidget::dontScroll(bool on)
{
    m_still = on;
    const double speed = !on && m_page.contains(QLatin1String("<tr>")) ? ScrollSpeed : 0.0;
    if (speed != m_tableSpeed) {
        m_tableSpeed = speed;
        m_table->setSpeed(speed);
    }
    if (on) {
        m_next->hide();
        m_titlePercent = QSize(98, 45);
        m_title->setSizePercent(m_titlePercent);
        m_rowHeight = StillRowHeight;
    } else {
        m_titlePercent = QSize(98, 33);
        m_title->setSizePercent(m_titlePercent);
        m_rowHeight = RowHeight;
        m_next->show();
    }
    fitTimeRow();
    // The pane's splitter or layout decides its size; it only learns that
    // the contents changed.
    updateGeometry();
}

void UebungsuhrWidget::updateTime(time_t now, bool colon)
{
    if (now >= m_nextUpdate)
        updateCurrent(now);
    const time_t sender = now + offset();
    // The time of day changes once a minute; formatting it asks the system
    // for the time zone every time.
    const time_t minute = sender - floorMod(sender, 60);
    if (minute != m_clockMinute) {
        m_clockMinute = minute;
        setLabelText(m_clock, timeOfDay(sender));
    }

    const time_t r = showCountdown(sender, colon);
    if (r <= 0) {
        updateCurrent(now);
        // The countdown shows its new target at once, not the old one's end
        // (or, when it has just appeared, a target it never had).
        showCountdown(sender, colon);
    }
}

time_t UebungsuhrWidget::nextChange(time_t now) const
{
    if (!m_countdown->isHidden())
        return now; // the countdown and its colon change every half second
    const time_t off = offset();
    const time_t c = now + off;
    // The clock's next minute.
    time_t due = c - floorMod(c, 60) + 60;
    if (m_nextUpdate > now)
        due = qMin(due, m_nextUpdate + off);
    // Without a countdown every change comes at a moment of the schedule:
    // the announcement before the start, the start, the end and the second
    // after it, a slot's beginning.
    auto consider = [&](time_t t) {
        if (t > c)
            due = qMin(due, t);
    };
    consider(m_data.start - LeadSeconds);
    consider(m_data.start);
    consider(m_data.end);
    consider(m_data.end + 1);
    for (const TrainingsSlot &slot : m_data.slotList)
        consider(slot.time);
    return due - off;
}

time_t UebungsuhrWidget::showCountdown(time_t sender, bool colon)
{
    const time_t r = m_target - sender;
    if (m_countdown->isHidden())
        return r; // nothing to count down to
    const QString text = QString::asprintf(colon ? "%ld:%02ld" : "%ld %02ld", long(r / 60), long(r % 60));
    setLabelText(m_countdown, text);
    if (timeReference().size() != m_fittedReference)
        fitTimeRow(); // a countdown of 100 minutes or more, or no longer
    if (r <= NowSeconds)
        setAlert(Alert::Now);
    else if (r <= SoonSeconds)
        setAlert(Alert::Soon);
    else
        setAlert(Alert::None);
    return r;
}

void UebungsuhrWidget::updateCurrent() { updateCurrent(localNow()); }

void UebungsuhrWidget::updateCurrent(time_t a)
{
    const time_t c = a + offset();
    if (m_data.start <= c && c < m_data.end) {
        if (m_data.interval > 0) {
            // The next multiple of the interval, counted from the start.
            const time_t interval = m_data.interval;
            m_nextUpdate = a + interval - (c - m_data.start) % interval;
            m_target = m_nextUpdate + offset();
        } else {
            // No rhythm given: count down to the next slot that begins, or
            // to the end of the period, and look again then.
            m_target = m_data.end;
            for (const TrainingsSlot &s : qAsConst(m_data.slotList)) {
                if (s.time > c && s.time < m_target)
                    m_target = s.time;
            }
            m_nextUpdate = m_target - offset();
        }
        m_countdown->show();
        buildListe(c);
    } else {
        // Look again at the next full minute of the sender's clock.
        m_nextUpdate = a - floorMod(c, 60) + 60;
        const time_t toStart = m_data.start - c;
        if (0 < toStart && toStart <= LeadSeconds) {
            m_target = m_data.start;
            m_countdown->show();
        } else {
            m_countdown->hide();
        }
        buildListe(c, tr("KEIN Training"));
    }
}

void UebungsuhrWidget::updateListe() { buildListe(localNow() + offset()); }

void UebungsuhrWidget::buildListe(time_t w) { buildListe(w, m_title->text()); }

// Each label gets its text once, when everything is decided: a text set and
// set back within one update would be fitted and laid out for nothing.
void UebungsuhrWidget::buildListe(time_t w, QString title)
{
    QString next; // nothing comes next once the period is over, or when there is none
    QString html = QStringLiteral("<html><table  border=\"1\" cellspacing=\"0\"  width=\"100%\">\n");
    int rows = 0;
    // The period's last second still belongs to it.
    if (w <= m_data.end) {
        if (w >= m_data.start)
            title = tr("FREI");

        const QVector<TrainingsSlot> &list = m_data.slotList;
        const int n = list.size();
        int rowsFrom = n;
        for (int i = 0; i < n; ++i) {
            if (list.at(i).time <= w) {
                const bool last = i == n - 1;
                if (!last && !(w < list.at(i + 1).time))
                    continue; // over already
                const QString text = list.at(i).textString();
                if (!text.isEmpty())
                    title = text;
                if (last) {
                    m_target = m_data.end;
                } else {
                    m_target = list.at(i + 1).time;
                    next = list.at(i + 1).textString();
                    rowsFrom = i + 1;
                }
                break;
            }
            if (m_data.start - w <= LeadSeconds)
                next = list.at(i).textString();
            rowsFrom = i;
            break;
        }
        for (int i = rowsFrom; i < n; ++i) {
            html += QStringLiteral("<tr><td align=\"center\" width=\"20%\">");
            html += timeOfDay(list.at(i).time);
            html += QStringLiteral("</td>\n<td>");
            html += list.at(i).textString().toHtmlEscaped();
            html += QStringLiteral("</td></tr>\n");
            ++rows;
        }
    }
    html += QStringLiteral("</table></html>");
    setLabelText(m_title, title);
    setLabelText(m_next, next);
    // An empty table has nothing to scroll through and nothing to rebuild at
    // the end of a pass: a new schedule rebuilds it by itself. It stands
    // still until it has rows again.
    const double speed = rows > 0 && !m_still ? ScrollSpeed : 0.0;
    if (speed != m_tableSpeed) {
        m_tableSpeed = speed;
        m_table->setSpeed(speed);
    }
    // The same page again keeps its place; a new one starts at the top.
    if (html != m_page) {
        m_page = html;
        m_table->setText(html);
    }
    m_table->setFitMode(LumoTextView::FitWidth);
}

void UebungsuhrWidget::setAlert(Alert alert)
{
    if (alert == m_alert)
        return;
    m_alert = alert;
    if (alert == Alert::None) {
        m_countdown->setAutoFillBackground(false);
        m_countdown->setPalette(QPalette());
        return;
    }
    QPalette pal = m_countdown->palette();
    pal.setColor(QPalette::Window, alert == Alert::Now ? QColor(QStringLiteral("#Ff4040")) : QColor(Qt::yellow));
    pal.setColor(QPalette::WindowText, Qt::black);
    m_countdown->setPalette(pal);
    // Filled also when the countdown comes straight to its last seconds.
    m_countdown->setAutoFillBackground(true);
}

bool UebungsuhrWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_upper) {
        if (event->type() == QEvent::Resize) {
            fitTimeRow();
        } else if (event->type() == QEvent::FontChange && !m_refitQueued) {
            // Another family: fit once the children have taken it over.
            m_refitQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_refitQueued = false;
                fitTimeRow();
                m_title->setSizePercent(m_titlePercent);
                m_next->setSizePercent(NextPercent);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UebungsuhrWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        updateCurrent();
    QWidget::changeEvent(event);
}

QString UebungsuhrWidget::timeReference() const
{
    const QString shown = m_countdown->text();
    if (!m_countdown->isHidden() && shown.size() > int(qstrlen(TimeReference)))
        return shown;
    return QLatin1String(TimeReference);
}

void UebungsuhrWidget::fitTimeRow()
{
    // The room a fitted label of the upper part gets, as ResizeLabel counts it.
    int w = m_upper->contentsRect().width();
    int h = m_upper->contentsRect().height();
    if (const QLayout *layout = m_upper->layout()) {
        const QMargins m = layout->contentsMargins();
        const int spacing = qMax(0, layout->spacing());
        w -= spacing + m.left() + m.right();
        h -= spacing + m.top() + m.bottom();
    }
    const int rowW = w - 2 * RowEnds - 4; // 2 pixels of each time's box
    const int rowH = h * m_rowHeight / 100;
    if (rowW <= 0 || rowH <= 0)
        return;

    // Only the size is set, so the family follows the application's font.
    QFont font;
    const QString clockText = QLatin1String(TimeReference);
    const QString countdownText = timeReference();
    m_fittedReference = countdownText.size();
    // Each time's box has a margin of a twelfth of the font's size, so a
    // coloured countdown's digits do not touch the edge of their colour.
    auto rowWidth = [&](const QFontMetrics &m, int px) {
        return m.horizontalAdvance(clockText) + m.horizontalAdvance(countdownText) +
               3 * m.horizontalAdvance(QLatin1Char('0')) + 4 * (px / 12);
    };
    font.setPixelSize(100);
    const QFontMetrics at100(font);
    const double scale = qMin(double(rowW) / qMax(1, rowWidth(at100, 100)), double(rowH) / qMax(1, at100.height()));
    int px = int(100.0 * scale) + 1;
    for (; px > MinPixelSize; --px) {
        font.setPixelSize(px);
        const QFontMetrics m(font);
        if (rowWidth(m, px) <= rowW && m.height() <= rowH)
            break;
    }
    font.setPixelSize(qMax(px, MinPixelSize));
    for (ResizeLabel *l : {m_clock, m_areaLabel, m_countdown}) {
        if (l->font() != font)
            l->setFont(font);
    }
    // Boxes of the reference's width: the digits stand still, and so does a
    // coloured countdown's background.
    const QFontMetrics m(font);
    const int margin = font.pixelSize() / 12;
    m_clock->setMargin(margin);
    m_countdown->setMargin(margin);
    m_clock->setFixedWidth(m.horizontalAdvance(clockText) + 2 * margin + 2);
    m_countdownBox->setFixedWidth(m.horizontalAdvance(countdownText) + 2 * margin + 2);
}

time_t UebungsuhrWidget::localNow() const { return m_store->clock()->now(); }

int UebungsuhrWidget::offset() const { return m_store->clockOffset(); }

void UebungsuhrWidget::setLabelText(ResizeLabel *label, const QString &text)
{
    // Setting a text fits the font again; twice a second for nothing would
    // keep four panes busy.
    if (label->text() != text)
        label->setText(text);
}

SplitterShares::SplitterShares(QSplitter *splitter, const QList<int> &percent)
    : QObject(splitter), m_splitter(splitter), m_percent(percent)
{
    splitter->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, &SplitterShares::release);
}

void SplitterShares::release()
{
    m_splitter->removeEventFilter(this);
    deleteLater();
}

bool SplitterShares::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitter && event->type() == QEvent::Resize) {
        const bool across = m_splitter->orientation() == Qt::Horizontal;
        const int room = (across ? m_splitter->width() : m_splitter->height()) -
                         m_splitter->handleWidth() * qMax(0, m_percent.size() - 1);
        QList<int> sizes;
        for (int p : qAsConst(m_percent))
            sizes << room * p / 100;
        m_splitter->setSizes(sizes);
    }
    return false;
}
