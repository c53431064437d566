#include "WertungViewer.h"

#include "FixedText.h"
#include "LumoClock.h"
#include "LumoPrompt.h"
#include "LumoPunkte.h"
#include "LumoTextView.h"
#include "LumoTools.h"
#include "NetStore.h"
#include "QuarnClock.h"
#include "ResizeLabel.h"

#include <QDebug>
#include <QEvent>
#include <QLoggingCategory>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstring>

// One line per running score: a busy hall sends several a second, so the
// line has a reason of its own, which the debug log bounds in rate.
Q_LOGGING_CATEGORY(lcViewerProgress, "quarn.viewer.progress")

namespace {

// How long a final score stays on display before the next starter.
constexpr qint64 FinalHoldMs = 15000;

const char *const RedLight = "#Ff4040";
const char *const GreenLight = "#00E900";

ResizeLabel *makeLabel(const QString &text, const QSize &percent, const char *name, QWidget *parent)
{
    auto *label = new ResizeLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePercent(percent);
    return label;
}

QFont boldOf(QFont font)
{
    font.setWeight(QFont::Bold);
    return font;
}

void setColours(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette pal = w->palette();
    if (background.isValid())
        pal.setColor(QPalette::Window, background);
    if (text.isValid())
        pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void plainColours(QWidget *w)
{
    w->setPalette(QPalette());
    w->setAutoFillBackground(false);
}

int luminance(const QColor &c) { return int(255 * (0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF())); }

// QProgressBar repaints itself at once when its value changes, apart from
// the window's update: the tall bar was drawn and put on the screen once
// more for every running score. With its updates held back for the change
// it is drawn in the window's next update, together with the score.
template <typename Change>
void changeProgress(QProgressBar *bar, Change change)
{
    if (!bar->updatesEnabled()) {
        change();
        return;
    }
    bar->setUpdatesEnabled(false);
    change();
    bar->setUpdatesEnabled(true); // marks the bar for the next update
}

} // namespace

WertungViewer::WertungViewer(QWidget *parent, const LumoClock *clock)
    : QWidget(parent), ampelRotFgColor(QStringLiteral("white")), ampelGruenFgColor(QStringLiteral("black")),
      m_clock(LumoClock::orSystem(clock))
{
    const QFont bold = boldOf(font());

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    outer->addWidget(m_content, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_progress->setContentsMargins(0, 0, 0, 0);
    m_progress->setRange(0, 30);
    m_progress->setValue(15);
    m_progress->setOrientation(Qt::Vertical);
    outer->addWidget(m_progress);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The labels fit their fonts to a share of the content (percent of width
    // and height) whatever room the layout gives them, so the rows hand each
    // label at least its share: the shares of a row leave a little over for
    // the gaps, and the boxes have no spacing of their own.

    // Top row: discipline over start number and given points; the clock.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *starter = new QVBoxLayout;
    starter->setSpacing(0);
    m_discipline =
        makeLabel(QStringLiteral("4er Kunstradsport Schulerinnen U9"), QSize(70, 7), "discipline", m_content);
    m_discipline->setTextFormat(Qt::PlainText);
    m_discipline->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    starter->addWidget(m_discipline, 7);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(0);
    m_startNumber = makeLabel(QStringLiteral("100"), QSize(15, 9), "startNumber", m_content);
    m_startNumber->setTextFormat(Qt::PlainText);
    numberRow->addWidget(m_startNumber, 15);
    numberRow->addStretch(10);
    m_announced = makeLabel(QStringLiteral("233,00"), QSize(45, 10), "announced", m_content);
    m_announced->setFont(bold);
    numberRow->addWidget(m_announced, 45);
    starter->addLayout(numberRow, 10);
    top->addLayout(starter, 70);
    top->addStretch(2);
    m_clockLabel = makeLabel(QStringLiteral("6:00"), QSize(25, 18), "clock", m_content);
    m_clockLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    top->addWidget(m_clockLabel, 25);
    // 18 %, 25 % and 30 % of the height; the gaps between take the rest in
    // the proportions 10:10:30.
    column->addLayout(top, 18 * 10);
    column->addStretch(5);

    // The name with the logo in front.
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    m_logo = makeLabel(QString(), QSize(LogoShare, 25), "logo", m_content);
    m_logo->setImage(QStringLiteral("DE/flag.png"));
    nameRow->addWidget(m_logo);
    m_name = makeLabel(QStringLiteral("Jana Beispiel"), QSize(0, 25), "name", m_content);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_name->setWordWrap(true);
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow, 25 * 10);
    column->addStretch(5);

    // Place, score, differences; the club in their place while no score is
    // shown. The margins at the ends are a hundredth of the width each.
    m_scoreRow = new QHBoxLayout;
    m_scoreRow->setSpacing(0);
    m_place = makeLabel(placeNumber(1), QSize(14, 30), "place", m_content);
    m_samplePlace = true;
    m_scoreRow->addWidget(m_place, 14);
    m_score = makeLabel(QStringLiteral("233,67"), QSize(68, 30), "score", m_content);
    m_score->setFont(bold);
    m_scoreRow->addWidget(m_score, 68);
    auto *deltas = new QVBoxLayout;
    deltas->setContentsMargins(0, 0, 0, 0);
    deltas->setSpacing(0);
    m_deltaAbove = makeLabel(QStringLiteral("(0.12)"), QSize(14, 15), "deltaAbove", m_content);
    m_deltaAbove->setFont(bold);
    deltas->addWidget(m_deltaAbove);
    m_deltaBelow = makeLabel(QStringLiteral("(12.12)"), QSize(14, 15), "deltaBelow", m_content);
    m_deltaBelow->setFont(bold);
    deltas->addWidget(m_deltaBelow);
    m_scoreRow->addLayout(deltas, 14);
    m_club = makeLabel(QStringLiteral("RSV Nirgendheim"), QSize(96, 30), "club", m_content);
    m_club->setTextFormat(Qt::PlainText);
    m_club->setFont(bold);
    m_scoreRow->addWidget(m_club, 96);
    column->addLayout(m_scoreRow, 30 * 10);
    column->addStretch(15);

    m_ranking = new LumoTextView(m_content, -1);
    m_ranking->setObjectName(QStringLiteral("ranking"));
    m_ranking->setSizePercent(QSize(100, 22));
    m_ranking->setFitMode(LumoTextView::FitWrappedHeight);
    m_ranking->setFrameStyle(QFrame::Panel);
    m_ranking->setLineWidth(0);
    m_ranking->viewport()->setAutoFillBackground(false);
    column->addWidget(m_ranking);
    m_rankingGraphic = makeLabel(QString(), QSize(100, 22), "rankingGraphic", m_content);
    m_rankingGraphic->hide();
    column->addWidget(m_rankingGraphic);

    m_nextStarterDelay.setObjectName(QStringLiteral("nextStarterDelay"));
    m_nextStarterDelay.setParent(this);
    m_nextStarterDelay.setSingleShot(true);
    connect(&m_nextStarterDelay, &QTimer::timeout, this, &WertungViewer::displayNextStarter);

    uhr = new QuarnClock(m_clockLabel);
    uhr->setClock(m_clock);
    // Started before it is connected: this first start is not a starter's.
    uhr->start(0);
    connect(uhr, &QuarnClock::started, this, &WertungViewer::uhrStarted);
    connect(uhr, &QuarnClock::stopped, this, &WertungViewer::AmpelRot);
    connect(uhr, &QuarnClock::Achtung, this, &WertungViewer::Achtung);
    connect(uhr, &QuarnClock::minute, this, &WertungViewer::minute);

    highlight(false);
    allowWertung(true);
    showProgress(false);
    showDelta(true);
    setLogoType(NoLogo, ACStartResultlist());
}

WertungViewer::~WertungViewer()
{
    // The clock writes into a label of ours; it goes first.
    delete uhr;
    uhr = nullptr;
}

QString WertungViewer::currentName() const { return fixedText(m_current.WbName, sizeof m_current.WbName); }
QString WertungViewer::currentClub() const { return fixedText(m_current.Vereine, sizeof m_current.Vereine); }
int WertungViewer::shownStartNumber() const { return m_startNumber->text().toInt(); }

bool WertungViewer::event(QEvent *e)
{
    if (e->type() == QEvent::Move)
        adjustSizes();
    return QWidget::event(e);
}

void WertungViewer::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void WertungViewer::retranslate()
{
    if (m_samplePlace)
        m_place->setText(placeNumber(1));
    else if (m_shownPlace > 0)
        showPlace(m_shownPlace);
    rewritePlaceView();
    if (m_pauseArea != 0) {
        m_name->setText(tr("Fläche %1").arg(m_pauseArea));
        m_club->setText(tr("Pause"));
    }
    // The rule book of the new language names the discipline.
    showDiscipline();
}

void WertungViewer::resizeEvent(QResizeEvent *e)
{
    adjustSizes();
    QWidget::resizeEvent(e);
}

void WertungViewer::adjustSizes()
{
    const int margin = width() / 100;
    m_scoreRow->setContentsMargins(margin, 0, margin, 0);
    m_progress->setFixedWidth(width() / 50);
    m_ranking->setFixedHeight(height() * 22 / 100);
    // The graphic takes the place of the lines, at the same height.
    m_rankingGraphic->setFixedHeight(height() * 22 / 100);
}

void WertungViewer::setSteadyText(ResizeLabel *label, const QString &text, int digits)
{
    // The reference follows from the text: the same text is fitted already.
    if (label->text() == text)
        return;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QString reference = text;
    const QRegularExpressionMatch m = number.match(text);
    if (m.hasMatch() && m.capturedLength() < digits)
        reference.insert(m.capturedStart(), QString(digits - m.capturedLength(), QLatin1Char('0')));
    label->setText(reference);
    if (reference != text)
        label->QLabel::setText(text); // keeps the font just fitted
}

// --- traffic light ---------------------------------------------------------

void WertungViewer::setLight(const QColor &background, const QColor &text)
{
    setColours(m_startNumber, background, text);
    setColours(m_name, background, text);
}

void WertungViewer::Ampel(bool red)
{
    if (m_hold) {
        m_red = red;
        return;
    }
    if (red)
        AmpelRot();
    else
        AmpelGruen();
}

void WertungViewer::AmpelRot()
{
    setLight(QColor(RedLight), ampelRotFgColor);
    m_red = true;
}

void WertungViewer::AmpelGruen()
{
    setLight(QColor(GreenLight), ampelGruenFgColor);
    m_red = false;
}

void WertungViewer::updateAmpelColor()
{
    if (!m_startNumber->autoFillBackground())
        return;
    if (m_red)
        AmpelRot();
    else
        AmpelGruen();
}

void WertungViewer::Achtung() { setColours(m_clockLabel, QColor(QStringLiteral("yellow")), QColor(Qt::black)); }

void WertungViewer::minute(int m)
{
    if (m >= 5)
        setColours(m_clockLabel, QColor(RedLight), QColor());
    if (m >= 2) {
        if (m_rankingList.rows.isEmpty())
            showLastResult(0, nullptr, 0, nullptr);
        loadRanking();
        m_previous.WbName[0] = '\0';
    }
}

void WertungViewer::uhrStarted()
{
    plainColours(m_clockLabel);
    plainColours(m_startNumber);
    plainColours(m_name);
    // The starter is under way: show the score as it stands.
    m_current.Uebungen = quint8(m_progress->value());
    NetStarter score;
    std::memcpy(&score, &m_current, sizeof score);
    AnzeigeWertung(&score);
    m_current.Uebungen = quint8(m_exerciseCount);
}

void WertungViewer::showStartNumber(int n)
{
    m_startNumber->setText(QString::number(n));
    plainColours(m_clockLabel);
    Ampel(true);
}

void WertungViewer::highlight(bool on)
{
    if (on) {
        const QColor yellow(QStringLiteral("yellow"));
        const int y = luminance(yellow);
        const int b = luminance(palette().color(backgroundRole()));
        const int f = luminance(palette().color(foregroundRole()));
        plainColours(m_startNumber);
        // Yellow where it stands out: as background on a dark-text screen,
        // as text on a dark one.
        if (qAbs(y - b) < qAbs(y - f))
            setColours(this, yellow, QColor());
        else {
            QPalette pal = palette();
            pal.setColor(QPalette::WindowText, yellow);
            setPalette(pal);
        }
        m_hold = true;
    } else {
        plainColours(this);
        m_hold = false;
        Ampel(m_red);
    }
}

// --- what is shown ----------------------------------------------------------

void WertungViewer::setCountDown(bool down) { uhr->setCountDown(down); }

void WertungViewer::setConnected(bool connected)
{
    m_score->setEnabled(connected);
    m_place->setEnabled(connected);
    m_deltaAbove->setEnabled(connected);
    m_deltaBelow->setEnabled(connected);
}

void WertungViewer::allowWertung(bool on)
{
    m_allowScore = on;
    if (on) {
        m_place->show();
        m_deltaAbove->setVisible(m_showDelta);
        m_deltaBelow->setVisible(m_showDelta);
        m_score->show();
        m_club->hide();
        m_ranking->show();
    } else {
        showNameAndClubOnly();
    }
}

// Without scores (scoring not allowed, or a pause) only the name and club
// lines stay.
void WertungViewer::showNameAndClubOnly()
{
    m_club->show();
    m_place->hide();
    m_deltaAbove->hide();
    m_deltaBelow->hide();
    m_score->hide();
    m_ranking->hide();
    m_rankingGraphic->hide();
}

void WertungViewer::setPause(int area)
{
    if (area >= 1 && area <= 3) {
        m_pauseArea = area;
        showNameAndClubOnly();
        m_name->setText(tr("Fläche %1").arg(area));
        m_club->setText(tr("Pause"));
    } else {
        m_pauseArea = 0;
        allowWertung(m_allowScore);
        m_name->setText(currentName());
        m_club->setText(currentClub());
    }
}

void WertungViewer::rewriteStarterTexts(const NetStarterLong &s)
{
    if (s.Startnummer != m_current.Startnummer)
        return;
    std::memcpy(m_current.WbName, s.WbName, sizeof m_current.WbName);
    std::memcpy(m_current.Vereine, s.Vereine, sizeof m_current.Vereine);
    std::memcpy(m_current.Kategorie, s.Kategorie, sizeof m_current.Kategorie);
    // A starter waiting for a final score's hold shows these when it comes.
    if (m_nextStarterDelay.isActive())
        return;
    if (m_pauseArea == 0) {
        m_name->setText(currentName());
        m_club->setText(currentClub());
    }
    if (!m_store)
        m_discipline->setText(fixedText(m_current.Kategorie, sizeof m_current.Kategorie));
}

void WertungViewer::showDiscipline()
{
    if (m_store && m_shownCategory != NoCategory)
        m_discipline->setText(m_store->disziName(m_shownCategory));
}

void WertungViewer::showProgress(bool on) { m_progress->setVisible(on); }

void WertungViewer::showDelta(bool on)
{
    m_showDelta = on;
    m_deltaAbove->setVisible(on);
    m_deltaBelow->setVisible(on);
}

void WertungViewer::useFaktoren(bool on)
{
    if (on && (!m_store || !m_store->hasFactors())) {
        QWidget *owner = parentWidget();
        QMessageBox box(QMessageBox::Information, owner ? owner->windowTitle() : windowTitle(),
                        tr("Es liegen z.Z. <b>noch keine Faktoren</b> vor!<br><br>Bitte stellen Sie sicher, das "
                           "diese noch vom Buero gesendet werden!<br>Sonst wird der <b>Faktor 1.00</b> verwendet."),
                        QMessageBox::Ok, owner);
        LumoPrompt::ask(&box);
    }
    m_useFactors = on;
    if (!m_rankingList.rows.isEmpty())
        loadRanking();
}

// --- starters and scores -----------------------------------------------------

void WertungViewer::NextStarter(const NetStarterLong *s)
{
    if (!s || s->Startnummer == QuarnMsg::NoStarter)
        return;
    if (s != &m_current)
        std::memcpy(&m_current, s, sizeof m_current);
    m_exerciseCount = m_current.Uebungen;

    // A final score stays up for its 15 s; the starter stored last is shown
    // when they are over.
    const qint64 rest = m_lastFinalMs == NoFinal ? 0 : m_lastFinalMs + FinalHoldMs - m_clock->monotonicMs();
    if (rest > 0) {
        m_nextStarterDelay.start(int(rest));
    } else {
        m_nextStarterDelay.stop();
        displayNextStarter();
    }
}

void WertungViewer::displayNextStarter()
{
    m_nextStarterDelay.stop();
    if (m_previous.WbName[0] != '\0') {
        showLastResult(m_previous.Startnummer, m_previous.WbName, qint32(m_previous.aufgestellt),
                       m_logoType == NationLogo ? m_previous.Nation : nullptr);
    } else {
        showLastResult(0, nullptr, 0, nullptr);
    }

    if (m_store) {
        m_shownCategory = int(m_current.category);
        showDiscipline();
    } else {
        m_shownCategory = NoCategory;
        m_discipline->setText(fixedText(m_current.Kategorie, sizeof m_current.Kategorie));
    }

    const int given = qint32(m_current.aufgestellt);
    setSteadyText(m_score, QString::fromLatin1(punkteToText(qMax(given, 0))), ScoreDigits);
    m_announced->setText(QString::fromLatin1(punkteToText(given)));
    m_name->setText(currentName());
    m_club->setText(currentClub());

    changeProgress(m_progress, [this]() {
        m_progress->reset();
        // A range of 0..0 would make the bar Qt's busy indicator, animated
        // (and drawn) for ever: a starter without exercises gets an empty bar.
        m_progress->setRange(0, qMax(m_exerciseCount, 1));
        m_progress->setValue(0);
    });

    clearPlace();
    m_deltaAbove->setText(QString());
    m_deltaBelow->setText(QString());

    const bool red = m_red;
    showStartNumber(m_current.Startnummer);
    m_red = red;

    // A result or an absence is final: the starter is not going to ride.
    highlight(m_current.State > 3);

    m_rankingList.rows.clear();
    loadLogo();
}

void WertungViewer::AnzeigeWertung(const NetStarter *s)
{
    if (!s || s->Startnummer == QuarnMsg::NoStarter)
        return;

    if (s->Startnummer != m_current.Startnummer) {
        // The next-starter message was lost: the score announces the starter.
        qDebug("NextStarter LOST for %d", int(s->Startnummer));
        std::memcpy(&m_current, s, sizeof *s);
        m_name->setText(fixedText(s->Name, sizeof s->Name));
        showStartNumber(s->Startnummer);
        std::memset(m_current.Vereine, 0, sizeof m_current.Vereine);
        std::memset(m_current.Verband, 0, sizeof m_current.Verband);
        std::memset(m_current.Nation, 0, sizeof m_current.Nation);
        NextStarter(&m_current);
        return;
    }

    const qint64 now = m_clock->monotonicMs();
    if (m_lastFinalMs != NoFinal && now - m_lastFinalMs <= FinalHoldMs) {
        // The final score is still on display: keep the update for later.
        std::memcpy(&m_current, s, sizeof *s);
        return;
    }

    const int max = m_progress->maximum();
    const int done = m_progress->value();
    if (m_rankingList.rows.isEmpty() && max >= 2 && 3 * done > max)
        loadRanking();

    int points = m_useScoreB ? s->Punkte2 : s->Punkte;
    points = qMax(points, 0);
    if (m_useFactors && (done != 0 || s->progress != 0 || uhr->isRunning())) {
        points = factoredPoints(points, int(m_current.category));
        setSteadyText(m_score, QString::asprintf("* %s *", punkteToText(points)), ScoreDigits);
    } else {
        setSteadyText(m_score, QString::fromLatin1(punkteToText(points)), ScoreDigits);
    }
    m_current.aufgestellt = quint32(s->Punkte);

    if (uhr->lastSeconds() > 120 || 3 * done > max)
        showRankingAround(points);

    qCDebug(lcViewerProgress, "progress: %d -> %d max.: %d", done, int(s->progress), max);
    if (s->progress <= max && s->progress != done)
        changeProgress(m_progress, [this, s]() { m_progress->setValue(s->progress); });

    if (s->State == 4) {
        m_previous = m_current;
        m_previous.Startnummer = s->Startnummer;
        m_previous.aufgestellt = quint32(s->Punkte);
        std::memcpy(m_previous.WbName, s->Name, sizeof m_previous.WbName);
        m_lastFinalMs = now;
        highlight(true);
    }
}
