#include "HttpCompetitionWidget.h"

#include "HttpEngine.h"
#include "HttpSarnetReader.h"
#include "LumoClock.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QVector>

#include <functional>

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

// The markup with a zero-width space between any two characters of each
// word that `fitsWhole` refuses, so that word may break anywhere; other
// words, tags and entities stay as they are. The word is given as plain
// text, an entity in it as a "W", and whether it stands in bold.
QString breakableLongWords(const QString &markup, const std::function<bool(const QString &, bool)> &fitsWhole)
{
    static const QChar breakHere(0x200B);
    QString out;
    out.reserve(markup.size() * 2);
    // The word being read: its plain text, where it began in `out`, and
    // where in `out` each of its characters ends.
    QString word;
    int wordStart = 0;
    QVector<int> ends;
    int bold = 0;
    const auto endWord = [&] {
        if (ends.size() > 1 && !fitsWhole(word, bold > 0)) {
            QString broken = out.mid(wordStart);
            // From the back, so the offsets before stay true.
            for (int k = ends.size() - 2; k >= 0; --k)
                broken.insert(ends.at(k) - wordStart, breakHere);
            out.replace(wordStart, out.size() - wordStart, broken);
        }
        word.clear();
        ends.clear();
    };
    for (int i = 0; i < markup.size();) {
        const QChar c = markup.at(i);
        if (c == QLatin1Char('<')) {
            endWord();
            const int close = markup.indexOf(QLatin1Char('>'), i);
            const int next = close < 0 ? markup.size() : close + 1;
            const QStringRef tag = markup.midRef(i, next - i);
            if (tag.compare(QLatin1String("<b>"), Qt::CaseInsensitive) == 0)
                ++bold;
            else if (tag.compare(QLatin1String("</b>"), Qt::CaseInsensitive) == 0 && bold > 0)
                --bold;
            out += tag;
            i = next;
            continue;
        }
        if (c.isSpace()) {
            endWord();
            out += c;
            ++i;
            continue;
        }
        if (ends.isEmpty())
            wordStart = out.size();
        int next = i + 1;
        if (c == QLatin1Char('&')) {
            const int semicolon = markup.indexOf(QLatin1Char(';'), i);
            if (semicolon > i && semicolon - i <= 10)
                next = semicolon + 1;
        } else if (c.isHighSurrogate() && next < markup.size() && markup.at(next).isLowSurrogate()) {
            ++next;
        }
        word += next - i > 1 && c == QLatin1Char('&') ? QStringLiteral("W") : markup.mid(i, next - i);
        out += markup.midRef(i, next - i);
        ends.append(out.size());
        i = next;
    }
    endWord();
    return out;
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

    auto *reader = new HttpSarnetReader(nullptr, clock);
    connect(reader, &HttpCompetitionReader::competitionsReceived, this, &HttpCompetitionWidget::updateFromHttp);
    connect(reader, &HttpCompetitionReader::queryFailed, this, &HttpCompetitionWidget::queryFailed);
    m_readers.append(reader);
}

HttpCompetitionWidget::~HttpCompetitionWidget()
{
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

    if (!title.isEmpty()) {
        if (title == QLatin1String("INT"))
            title = QStringLiteral("international");
        m_tabs->addTab(page, QIcon(nationFlag(title)), title);
    } else if (auto *reader = qobject_cast<HttpCompetitionReader *>(sender())) {
        m_tabs->addTab(page, QIcon(reader->picture()), reader->name());
    } else {
        m_tabs->addTab(page, QStringLiteral("???"));
    }
}

void HttpCompetitionWidget::queryFailed(const QString &text)
{
    // A word is kept whole, and the dialog grows wider for it, as long as
    // the screen has room for it on a line of its own; one wider than that
    // (an endless address, a server's phrase) may break anywhere.
    int room = QWIDGETSIZE_MAX;
    if (const QScreen *screen = this->screen()) {
        const QMargins margins = layout()->contentsMargins();
        room = screen->availableGeometry().width() - (frameGeometry().width() - width()) - margins.left() -
               margins.right() - 2 * m_failure->fontMetrics().averageCharWidth();
    }
    QFont boldFont = m_failure->font();
    boldFont.setBold(true);
    const QFontMetrics plain(m_failure->font()), bold(boldFont);
    const QString shown = breakableLongWords(text, [&](const QString &word, bool inBold) {
        return (inBold ? bold : plain).horizontalAdvance(word) <= room;
    });
    if (!m_failure->text().isEmpty())
        m_failure->setText(m_failure->text() + QStringLiteral("<br>") + shown);
    else
        m_failure->setText(shown);
    m_failure->show();
    // Once the call that told it is done: a refused query is told from
    // inside search(), before the range is written above it.
    QMetaObject::invokeMethod(this, &HttpCompetitionWidget::fitFailure, Qt::QueuedConnection);
}

void HttpCompetitionWidget::fitFailure()
{
    // The dialog was shown at the size of an empty page; the failure comes
    // later and needs more lines at that width than the page took. It is
    // read where it is, so the dialog grows to it: as wide as its longest
    // word needs (none is wider than the screen), as high as its lines need
    // at that width, wider still only where the screen is not high enough
    // for them; never beyond the screen, never smaller than the user made
    // it. Grown, it is moved back onto the screen where it would leave it.
    QLayout *box = layout();
    box->activate();
    const QScreen *screen = this->screen();
    const QSize frame = frameGeometry().size() - size();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize room = screen ? available.size() - frame : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize want = size().expandedTo(box->totalMinimumSize());
    want.setHeight(qMax(want.height(), box->totalHeightForWidth(want.width())));
    if (want.height() > room.height() && want.width() < room.width()) {
        want.setWidth(room.width());
        want.setHeight(qMax(size().height(), box->totalHeightForWidth(want.width())));
    }
    want = want.boundedTo(room).expandedTo(size());
    if (want == size())
        return;
    resize(want);
    if (!screen)
        return;
    QRect outer(frameGeometry().topLeft(), want + frame);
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
