#include "HttpCompetitionWidget.h"

#include "HttpEngine.h"
#include "HttpSarnetReader.h"
#include "LumoClock.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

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
    if (!m_failure->text().isEmpty())
        m_failure->setText(m_failure->text() + QStringLiteral("<br>") + text);
    else
        m_failure->setText(text);
    m_failure->show();
    // Once the call that told it is done: a refused query is told from
    // inside search(), before the range is written above it.
    QMetaObject::invokeMethod(this, &HttpCompetitionWidget::fitFailure, Qt::QueuedConnection);
}

void HttpCompetitionWidget::fitFailure()
{
    // The dialog was shown at the size of an empty page; the failure comes
    // later and needs more lines at that width than the page took. It is
    // read where it is, so the dialog grows to it (wider only for a word
    // longer than the dialog is wide), never beyond the screen, never
    // smaller than the user made it.
    QLayout *box = layout();
    box->activate();
    QSize want = size().expandedTo(box->totalMinimumSize());
    want.setHeight(qMax(want.height(), box->totalHeightForWidth(want.width())));
    if (const QScreen *screen = this->screen())
        want = want.boundedTo(screen->availableGeometry().size() - (frameGeometry().size() - size()));
    if (want != size())
        resize(want);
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
