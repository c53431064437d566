#include "HttpCompetitionWidget.h"

#include "HttpEngine.h"
#include "HttpSarnetReader.h"
#include "LumoClock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <QUrl>
#include <QVBoxLayout>
#include <QVector>

#include <algorithm>

namespace {

// clang-format off
const char *const suiFlag[] = {
    "32 32 2 1",
    "+ c #DA291C",
    ". c #FFFFFF",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "++++++....................++++++",
    "++++++....................++++++",
    "++++++....................++++++",
    "++++++....................++++++",
    "++++++....................++++++",
    "++++++....................++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "+++++++++++++......+++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
    "++++++++++++++++++++++++++++++++",
};

const char *const autFlag[] = {
    "48 32 3 1",
    "+ c #C8102E",
    ". c #FFFFFF",
    "# c #7F7F7F",
    "################################################",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#..............................................#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "#++++++++++++++++++++++++++++++++++++++++++++++#",
    "################################################",
};
// clang-format on

// One entity of the markup ("&amp;", "&#160;") as the label shows it: the
// character it names, or a wide letter for one this does not know.
QString entityText(const QStringRef &entity)
{
    const QStringRef name = entity.mid(1, entity.size() - 2);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code)) {
            const char32_t unit = code;
            return QString::fromUcs4(&unit, 1);
        }
        return QStringLiteral("W");
    }
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QChar(QChar::Nbsp)},
    };
    return QString(named.value(name.toString(), QLatin1Char('W')));
}

// The characters the markup shows, each with the offset in the markup where
// it ends: entities decoded, "<br>" a line separator, other tags nothing,
// and every space but a no-break one plain (the label's reader makes one of
// a run of them).
struct ShownText {
    QString text;
    QVector<int> ends;
};

ShownText shownText(const QString &markup)
{
    ShownText shown;
    const auto show = [&shown](const QString &characters, int end) {
        for (const QChar c : characters) {
            shown.text += c.isSpace() && c != QChar(QChar::Nbsp) && c != QChar(QChar::LineSeparator)
                              ? QChar(QLatin1Char(' '))
                              : c;
            shown.ends.append(end);
        }
    };
    static const QRegularExpression lineBreakTag(QStringLiteral("^<br\\b"), QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < markup.size();) {
        const QChar c = markup.at(i);
        int next = i + 1;
        if (c == QLatin1Char('<')) {
            const int close = markup.indexOf(QLatin1Char('>'), i);
            next = close < 0 ? markup.size() : close + 1;
            if (lineBreakTag.match(markup.midRef(i, next - i)).hasMatch())
                show(QString(QChar(QChar::LineSeparator)), next);
        } else if (c == QLatin1Char('&')) {
            const int semicolon = markup.indexOf(QLatin1Char(';'), i);
            if (semicolon > i && semicolon - i <= 10) {
                next = semicolon + 1;
                show(entityText(markup.midRef(i, next - i)), next);
            } else {
                show(QString(c), next);
            }
        } else {
            show(QString(c), next);
        }
        i = next;
    }
    return shown;
}

// For each position of the document's text (its blocks joined by one
// separator each, as the document counts them), the character of `shown`
// it is, or -1. The label's reader leaves out spaces of a run and may drop
// a character it cannot show: those of `shown` are passed over.
QVector<int> shownIndexes(const QString &documentText, const QString &shown)
{
    QVector<int> at(documentText.size(), -1);
    int from = 0;
    for (int j = 0; j < documentText.size(); ++j) {
        const QChar c = documentText.at(j);
        int k = from, passed = 0;
        while (k < shown.size() && shown.at(k) != c && (shown.at(k) == QLatin1Char(' ') || ++passed <= 8))
            ++k;
        if (k < shown.size() && shown.at(k) == c) {
            at[j] = k;
            from = k + 1;
        }
    }
    return at;
}

// The markup with a zero-width space between any two letters of each piece
// that the label keeps on one line and that is wider than `room`, so that
// piece may break anywhere; the rest stays as it is. What the label keeps
// on one line is found the way the label finds its least width: its
// document laid out at width 0 gives one such piece a line. Qt's layout
// decides this, with what it knows of fonts (ligatures, marks, no-break
// spaces): asking it is the only measure that agrees with the label.
QString breakableLongWords(const QString &markup, int room, const QLabel &label)
{
    static const QChar breakHere(0x200B);
    // No mark beside one already there or beside a line's end.
    const auto marked = [](QChar c) { return c == breakHere || c == QChar(QChar::LineSeparator); };
    QString current = markup;
    // One round suffices but where a mark itself joins what it stands
    // between (a ligature across it); the next round breaks between those.
    for (int round = 0; round < 4; ++round) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setDefaultFont(label.font());
        QTextOption option = document.defaultTextOption();
        option.setAlignment(label.alignment());
        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        document.setHtml(current);
        document.setDocumentMargin(0);
        document.setTextWidth(0);
        document.size(); // lays it out

        QString documentText;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            documentText += block.text() + QChar(QChar::ParagraphSeparator);
        const ShownText shown = shownText(current);
        const QVector<int> at = shownIndexes(documentText, shown.text);

        QVector<int> breaks; // offsets in `current`
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            const QString text = block.text();
            QVector<bool> letterStarts(text.size() + 1, false);
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
            while (letters.toNextBoundary() >= 0)
                letterStarts[letters.position()] = true;
            for (int l = 0; layout && l < layout->lineCount(); ++l) {
                const QTextLine line = layout->lineAt(l);
                if (qCeil(line.naturalTextWidth()) <= room)
                    continue;
                const int end = line.textStart() + line.textLength();
                for (int p = line.textStart() + 1; p < end; ++p) {
                    if (!letterStarts.at(p) || marked(text.at(p - 1)) || marked(text.at(p)))
                        continue;
                    const int before = at.at(block.position() + p - 1);
                    if (before >= 0)
                        breaks.append(shown.ends.at(before));
                }
            }
        }
        if (breaks.isEmpty())
            break;
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        QString next;
        next.reserve(current.size() + breaks.size());
        int copied = 0;
        for (const int offset : qAsConst(breaks)) {
            next += current.midRef(copied, offset - copied);
            next += breakHere;
            copied = offset;
        }
        next += current.midRef(copied);
        current = next;
    }
    return current;
}

} // namespace

CompetitionButton::CompetitionButton(const HttpCompetition &competition, QWidget *parent)
    : QToolButton(parent), m_competition(competition)
{}

HttpCompetitionWidget::HttpCompetitionWidget(QWidget *parent, const LumoClock *clock) : QDialog(parent)
{
    setWindowTitle(tr("Wettbewerbe"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout();
    m_range = new QLabel(this);
    top->addStretch(10);
    top->addWidget(m_range);
    top->addStretch(10);
    layout->addLayout(top);

    m_failure = new QLabel(this);
    m_failure->setTextFormat(Qt::RichText);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_failure->hide();
    layout->addWidget(m_failure);

    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    auto *bottom = new QHBoxLayout();
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    auto *calendar = new QCalendarWidget(this);
    calendar->setFirstDayOfWeek(Qt::Monday);
    m_date->setCalendarWidget(calendar);
    m_date->setDate(LumoClock::orSystem(clock)->today());
    m_date->setMinimumWidth(m_date->sizeHint().width() + 20);
    auto *goButton = new QToolButton(this);
    goButton->setText(QStringLiteral("go"));
    connect(goButton, &QToolButton::clicked, this, &HttpCompetitionWidget::go);
    bottom->addStretch(10);
    bottom->addWidget(m_date);
    bottom->addSpacing(20);
    bottom->addWidget(goButton);
    bottom->addStretch(10);
    layout->addLayout(bottom);

    // The view brings a competition into sight when Tab moves inside it;
    // focus that comes from outside it (around from the date field, back
    // from the tab bar, the window activated again) is brought here.
    connect(qApp, &QApplication::focusChanged, this, &HttpCompetitionWidget::showFocused);

    auto *reader = new HttpSarnetReader(nullptr, clock);
    connect(reader, &HttpCompetitionReader::competitionsReceived, this, &HttpCompetitionWidget::updateFromHttp);
    connect(reader, &HttpCompetitionReader::queryFailed, this, &HttpCompetitionWidget::queryFailed);
    m_readers.append(reader);
}

HttpCompetitionWidget::~HttpCompetitionWidget()
{
    // The dialog base hides the window after this, which moves the focus:
    // no longer one of this dialog's to show.
    disconnect(qApp, &QApplication::focusChanged, this, &HttpCompetitionWidget::showFocused);
    while (!m_readers.isEmpty())
        delete m_readers.takeFirst();
}

void HttpCompetitionWidget::search(const QDate &from, const QDate &until)
{
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
    m_failure->clear();
    m_failure->hide();
    show();
    raise();
    activateWindow();
    repaint();
    for (HttpCompetitionReader *reader : qAsConst(m_readers))
        reader->query(from, until);
    m_range->setText(QStringLiteral("<h2>") + from.toString(Qt::TextDate) + QStringLiteral(" - ") +
                     until.toString(Qt::TextDate) + QStringLiteral("</h2>"));
    m_date->setDate(from.addDays((from.daysTo(until) + 1) / 2));
}

void HttpCompetitionWidget::go()
{
    const QDate d = m_date->date();
    search(d.addDays(-2), d.addDays(2));
}

QString HttpCompetitionWidget::entryText(const HttpCompetition &competition)
{
    // The calendar is outside data: nothing of it may become markup, and
    // only web pages are offered as links.
    static const QString linkForm = QStringLiteral("<a href=\"%1\">%2</a>");
    static const QString plainForm = QStringLiteral("%1");
    const QUrl url(competition.url, QUrl::StrictMode);
    const QString name = competition.name.toHtmlEscaped();
    const QString headline = HttpEngine::isFetchable(url)
                                 ? linkForm.arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), name)
                                 : plainForm.arg(name);
    return QStringLiteral("<b>") + headline + QStringLiteral("</b><br>") + competition.place.toHtmlEscaped() +
           QStringLiteral("<br>") + competition.date.toString(Qt::TextDate);
}

QPixmap HttpCompetitionWidget::nationFlag(const QString &code)
{
    if (code == QLatin1String("GER"))
        return QPixmap(QStringLiteral("DE/flag.png"));
    if (code == QLatin1String("SUI"))
        return QPixmap(suiFlag);
    if (code == QLatin1String("AUT"))
        return QPixmap(autFlag);
    if (code == QLatin1String("CZE"))
        return QPixmap(QStringLiteral("CZ/flag.png"));
    if (code == QLatin1String("FRA"))
        return QPixmap(QStringLiteral("FR/flag.png"));
    if (code == QLatin1String("ESP"))
        return QPixmap(QStringLiteral("ES/flag.png"));
    if (code == QLatin1String("HKG"))
        return QPixmap(QStringLiteral("HKG/flag.png"));
    return QPixmap();
}

void HttpCompetitionWidget::updateFromHttp(QList<HttpCompetition> &list)
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    QString title;
    for (const HttpCompetition &c : qAsConst(list)) {
        if (!c.nation.isEmpty()) {
            title = c.nation;
            break;
        }
    }

    for (int i = 0; i < list.size(); ++i) {
        const HttpCompetition &c = list.at(i);
        auto *cell = new QWidget(page);
        auto *row = new QHBoxLayout(cell);
        auto *button = new CompetitionButton(c, cell);
        button->setText(QStringLiteral("OK"));
        connect(button, &QToolButton::clicked, this, &HttpCompetitionWidget::clicked);
        auto *label = new QLabel(entryText(c), cell);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->setOpenExternalLinks(true);
        row->addWidget(button);
        row->addWidget(label);
        grid->addWidget(cell, i / 2, i % 2);
        if (i % 2 == 0)
            grid->setColumnMinimumWidth(0, 20);
    }
    grid->setRowStretch(list.isEmpty() ? 1 : (list.size() + 1) / 2, 10);

    // A busy weekend or long names make a page larger than the screen: it
    // then scrolls in its view, and the dialog stays on the screen. The view
    // draws nothing of its own, so a page that fits looks as it would alone.
    auto *view = new QScrollArea(this);
    view->setFrameShape(QFrame::NoFrame);
    // Tab goes from competition to competition; the view itself would be a
    // stop that shows nothing.
    view->setFocusPolicy(Qt::NoFocus);
    view->setWidgetResizable(true);
    view->setWidget(page);
    view->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    queueFit();

    if (!title.isEmpty()) {
        if (title == QLatin1String("INT"))
            title = QStringLiteral("international");
        m_tabs->addTab(view, QIcon(nationFlag(title)), title);
    } else if (auto *reader = qobject_cast<HttpCompetitionReader *>(sender())) {
        m_tabs->addTab(view, QIcon(reader->picture()), reader->name());
    } else {
        m_tabs->addTab(view, QStringLiteral("???"));
    }
}

void HttpCompetitionWidget::showFocused(QWidget *, QWidget *now)
{
    if (!now || !isAncestorOf(now))
        return;
    for (QWidget *w = now; w != this; w = w->parentWidget()) {
        auto *view = qobject_cast<QScrollArea *>(w);
        if (!view || !view->widget() || !view->widget()->isAncestorOf(now))
            continue;
        // The whole competition, and within it what has the focus.
        QWidget *cell = now;
        while (cell->parentWidget() != view->widget())
            cell = cell->parentWidget();
        view->ensureWidgetVisible(cell, 0, 0);
        if (cell != now)
            view->ensureWidgetVisible(now, 0, 0);
        return;
    }
}

void HttpCompetitionWidget::queryFailed(const QString &text)
{
    // A word is kept whole, and the dialog grows wider for it, as long as
    // the screen has room for it on a line of its own; one wider than that
    // (an endless address, a server's phrase) may break anywhere.
    int room = QWIDGETSIZE_MAX;
    if (screen()) {
        const QMargins margins = layout()->contentsMargins();
        room =
            roomOnScreen().width() - margins.left() - margins.right() - 2 * m_failure->fontMetrics().averageCharWidth();
    }
    const QString shown = breakableLongWords(text, room, *m_failure);
    queueFit();
    if (!m_failure->text().isEmpty())
        m_failure->setText(m_failure->text() + QStringLiteral("<br>") + shown);
    else
        m_failure->setText(shown);
    m_failure->show();
}

QSize HttpCompetitionWidget::roomOnScreen() const
{
    if (const QScreen *screen = this->screen())
        return screen->availableGeometry().size() - (frameGeometry().size() - size());
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void HttpCompetitionWidget::queueFit()
{
    // The layout may widen the dialog for a failure or a page before it is
    // fitted: whether it grew is told by the size it had before.
    if (m_fitPending)
        return;
    m_fitPending = true;
    m_sizeBeforeFit = size();
    // Once the call that told it is done: a refused query is told from
    // inside search(), before the range is written above it.
    QMetaObject::invokeMethod(this, &HttpCompetitionWidget::fitToScreen, Qt::QueuedConnection);
}

void HttpCompetitionWidget::fitPages(const QSize &room)
{
    QList<QScrollArea *> views;
    QVector<QSize> wants;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (auto *view = qobject_cast<QScrollArea *>(m_tabs->widget(i))) {
            views.append(view);
            wants.append(view->widget()->minimumSizeHint());
            view->setMinimumSize(wants.last());
        }
    }
    if (views.isEmpty())
        return;
    // The dialog's layout keeps the sizes it last asked of the tabs until
    // told they changed; each step below needs the new ones at once, but
    // the window takes on its minimum only at the end: it never shrinks
    // back from one it took in between.
    QLayout *box = layout();
    const auto remeasure = [this, box] {
        m_tabs->updateGeometry();
        box->invalidate();
    };
    // What the rest of the dialog takes comes on top of the largest page;
    // the room left for the views is what the screen has beyond that.
    remeasure();
    int largestWidth = 0, largestHeight = 0;
    for (const QSize &want : qAsConst(wants)) {
        largestWidth = qMax(largestWidth, want.width());
        largestHeight = qMax(largestHeight, want.height());
    }
    const int widthRoom = qMax(0, largestWidth - (box->totalMinimumSize().width() - room.width()));
    for (int i = 0; i < views.size(); ++i)
        views.at(i)->setMinimumWidth(qMin(wants.at(i).width(), widthRoom));
    remeasure();
    // Heights at the width the dialog will have, a failure's lines included.
    const int dialogWidth = qMin(qMax(width(), box->totalMinimumSize().width()), room.width());
    const int height =
        qMax(box->totalMinimumSize().height(), box->hasHeightForWidth() ? box->totalHeightForWidth(dialogWidth) : 0);
    const int heightRoom = qMax(0, largestHeight - (height - room.height()));

    // A page that scrolls one way gives up the scroll bar's breadth the
    // other way.
    for (int i = 0; i < views.size(); ++i) {
        QScrollArea *view = views.at(i);
        int spacing = 0;
        if (view->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view))
            spacing = view->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, view);
        const int barWidth = view->verticalScrollBar()->sizeHint().width() + spacing;
        const int barHeight = view->horizontalScrollBar()->sizeHint().height() + spacing;
        const QSize want = wants.at(i);
        bool down = want.height() > heightRoom;
        const bool across = want.width() + (down ? barWidth : 0) > widthRoom;
        down = down || (across && want.height() + barHeight > heightRoom);
        view->setMinimumSize(qMin(want.width() + (down ? barWidth : 0), widthRoom),
                             qMin(want.height() + (across ? barHeight : 0), heightRoom));
    }
    remeasure();
    box->activate();
}

void HttpCompetitionWidget::fitToScreen()
{
    // The dialog was shown at the size of an empty page; the failure and
    // the pages come later. A failure needs more lines at that width than
    // the page took. It is read where it is, so the dialog grows to it: as
    // wide as its longest word needs (none is wider than the screen), as
    // high as its lines need at that width, wider still only where the
    // screen is not high enough for them; never beyond the screen, never
    // smaller than the user made it. Pages grow it as far as the screen
    // lets them.
    m_fitPending = false;
    QLayout *box = layout();
    const QSize frame = frameGeometry().size() - size();
    const QSize room = roomOnScreen();
    fitPages(room);
    box->activate();
    QSize want = size().expandedTo(box->totalMinimumSize());
    want.setHeight(qMax(want.height(), box->totalHeightForWidth(want.width())));
    if (want.height() > room.height() && want.width() < room.width()) {
        want.setWidth(room.width());
        want.setHeight(qMax(size().height(), box->totalHeightForWidth(want.width())));
    }
    want = want.boundedTo(room).expandedTo(size());
    if (want != size())
        resize(want);
    // Grown here or by its layout, it is moved back onto the screen where
    // the growth took it off; one that did not grow stays where it is.
    const bool grown = width() > m_sizeBeforeFit.width() || height() > m_sizeBeforeFit.height();
    const QScreen *screen = this->screen();
    if (!screen || !grown)
        return;
    const QRect available = screen->availableGeometry();
    QRect outer(frameGeometry().topLeft(), size() + frame);
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    if (outer.topLeft() != frameGeometry().topLeft())
        move(outer.topLeft());
}

void HttpCompetitionWidget::clicked()
{
    if (auto *button = qobject_cast<CompetitionButton *>(sender())) {
        const HttpCompetition &entry = button->competition();
        Competition picked;
        picked.Datum = entry.date;
        picked.Ort = entry.place;
        picked.Name = entry.name;
        emit WettkampfSelected(picked);
    }
    close();
}
