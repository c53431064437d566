#include "Uebungsuhr.h"

#include "ColourChoice.h"
#include "FontMenu.h"
#include "LumoAction.h"
#include "LumoClock.h"
#include "LumoIcons.h"
#include "MenuLanguage.h"
#include "MenuText.h"
#include "TrainingsZeitenStore.h"
#include "UebungsuhrWidget.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int TickMs = 100;
// Longest the panes go unchecked while none of them counts down: a clock
// set by hand is followed within this time.
constexpr qint64 LongestWaitMs = 5000;

QString paneKey(int index) { return QStringLiteral("windowContent_%1").arg(index); }

} // namespace

Uebungsuhr::Uebungsuhr(TrainingsZeitenStore *store, QWidget *parent)
    : QWidget(parent), m_timer(this), m_menu(new QMenu), m_store(store)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setWindowIcon(parent ? parent->windowIcon() : getIcon(LumoIcon::EmblemBlue));
    QPalette own = palette();
    own.setColor(QPalette::Window, QColor(QStringLiteral("darkgray")));
    setPalette(own);
    setAutoFillBackground(true);

    m_main = new QSplitter(Qt::Horizontal, this);
    box->addWidget(m_main);
    m_left = new QSplitter(Qt::Vertical, m_main);
    m_left->setContentsMargins(0, 0, 5, 0);
    m_right = new QSplitter(Qt::Vertical, m_main);
    m_right->setContentsMargins(5, 0, 0, 0);
    m_main->addWidget(m_left);
    m_main->addWidget(m_right);
    for (int i = 0; i < 4; ++i) {
        QSplitter *column = i < 2 ? m_left : m_right;
        m_panes[i] = new UebungsuhrWidget(store, column, i + 1);
        column->addWidget(m_panes[i]);
    }
    // Four equal quarters until the user drags the handles; the gap between
    // the rows as wide as the one between the columns.
    for (QSplitter *s : {m_main, m_left, m_right}) {
        s->setStretchFactor(0, 1);
        s->setStretchFactor(1, 1);
        new SplitterShares(s, {50, 50});
    }
    m_left->setHandleWidth(10);
    m_right->setHandleWidth(10);

    buildMenu();

    for (UebungsuhrWidget *pane : m_panes) {
        // The slot table on the pane's colour, as a chosen background gives it.
        QPalette pal = pane->palette();
        pal.setColor(QPalette::Window, QColor(QStringLiteral("lightgray")));
        pal.setColor(QPalette::Base, QColor(QStringLiteral("lightgray")));
        pane->setPalette(pal);
        pane->setAutoFillBackground(true);
    }
    setGeometry(50, 50, 640, 480);

    setFocusPolicy(Qt::StrongFocus);
    connect(&m_timer, &QTimer::timeout, this, &Uebungsuhr::update);
    // A new schedule may bring a countdown: back to the 100 ms ticks.
    connect(store, &TrainingsZeitenStore::dataChanged, this, &Uebungsuhr::tickSoon);
    m_timer.start(TickMs);
}

void Uebungsuhr::tickSoon()
{
    m_lastSecond = 0; // the panes' new content gets its time at once
    if (!m_timer.isActive() || m_timer.remainingTime() > TickMs)
        m_timer.start(TickMs);
}

Uebungsuhr::~Uebungsuhr() = default;

UebungsuhrWidget *Uebungsuhr::pane(int index) const { return index >= 0 && index < 4 ? m_panes[index] : nullptr; }

void Uebungsuhr::buildMenu()
{
    // The window that holds the display hides its menu bar: the entries
    // keep how their texts are made, and the window writes them anew on a
    // change of language.
    QMenu *menu = m_menu.get();
    auto *full = new LumoAction(menu, getIcon(LumoIcon::FullScreen), QString(), this, &Uebungsuhr::toggleFullScreen,
                                QKeySequence(QStringLiteral("Ctrl+F")), MenuText::AtFront);
    MenuLanguage::byId(full, MenuText::FullScreen);
    addAction(full); // the shortcut works while the menu is closed

    QMenu *areas =
        MenuLanguage::bySource(menu->addMenu(QString()), staticMetaObject.className(), QT_TR_NOOP("Trainingsfläche"));
    auto *group = new QActionGroup(areas);
    group->setExclusive(true);
    for (int area = 1; area <= 4; ++area) {
        QAction *a = areas->addAction(QStringLiteral(" %1").arg(area));
        a->setCheckable(true);
        a->setData(area);
        a->setChecked(area == 1);
        group->addAction(a);
    }
    connect(areas, &QMenu::triggered, this, &Uebungsuhr::AuswahlFlaeche);

    QMenu *fonts = MenuLanguage::byId(menu->addMenu(QString()), MenuText::Font);
    fillFontMenu(fonts);
    connect(fonts, &QMenu::triggered, this, &Uebungsuhr::selectFont);

    MenuLanguage::byId(
        new LumoAction(menu, QString(), this, &Uebungsuhr::selectForeground, QKeySequence(), MenuText::Foreground),
        MenuText::Foreground);
    MenuLanguage::byId(
        new LumoAction(menu, QString(), this, &Uebungsuhr::selectBackground, QKeySequence(), MenuText::Background),
        MenuText::Background);

    QAction *still = menu->addAction(QStringLiteral("don't scroll"));
    still->setCheckable(true);
    for (UebungsuhrWidget *pane : m_panes)
        connect(still, &QAction::toggled, pane, &UebungsuhrWidget::dontScroll);
}

void Uebungsuhr::update()
{
    const qint64 ms = m_store->clock()->nowMs();
    const time_t now = time_t(ms / 1000);
    const bool phase = ((ms % 1000) + 1000) % 1000 < 500;
    if (now != m_lastSecond || phase != m_lastPhase) {
        m_lastSecond = now;
        m_lastPhase = phase;
        for (UebungsuhrWidget *pane : m_panes)
            pane->updateTime(now, phase);
    }

    // The timer runs every 100 ms while a pane counts down. Otherwise the
    // panes change only at moments of their schedules and at each new
    // minute of the clock: the timer sleeps until the first of them, as the
    // 100 ms ticks in between would find nothing to show.
    time_t due = now + LongestWaitMs / 1000;
    for (UebungsuhrWidget *pane : m_panes)
        due = qMin(due, pane->nextChange(now));
    const qint64 wait = due <= now ? TickMs : qint64(due) * 1000 - ms;
    m_timer.start(int(qBound(qint64(TickMs), wait, LongestWaitMs)));
}

void Uebungsuhr::selectFont(QAction *action)
{
    if (!action)
        return;
    const QFont font(action->text());
    QApplication::setFont(font);
    QSettings().setValue(QStringLiteral("font"), font);
}

void Uebungsuhr::choosePaneColour(const QColor &start, const QVector<QPalette::ColorRole> &roles)
{
    const QColor colour = askColour(this, start);
    if (!colour.isValid())
        return;
    QPalette pal = m_panes[0]->palette();
    for (QPalette::ColorRole role : roles)
        pal.setColor(role, colour); // all colour groups
    for (UebungsuhrWidget *pane : m_panes)
        pane->setPalette(pal);
}

void Uebungsuhr::selectBackground()
{
    choosePaneColour(Qt::white,
                     {m_panes[0]->backgroundRole(), QPalette::Base, QPalette::Window, QPalette::AlternateBase});
}

void Uebungsuhr::selectForeground() { choosePaneColour(Qt::black, {m_panes[0]->foregroundRole(), QPalette::Text}); }

QWidget *Uebungsuhr::fullScreenWidget() { return parentWidget() ? parentWidget() : this; }

void Uebungsuhr::toggleFullScreen()
{
    QWidget *w = fullScreenWidget();
    w->setWindowState(w->windowState() ^ Qt::WindowFullScreen);
    setFocus();
}

void Uebungsuhr::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        QWidget *w = fullScreenWidget();
        w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Uebungsuhr::contextMenuEvent(QContextMenuEvent *event)
{
    for (int i = 0; i < 4; ++i) {
        if (m_panes[i]->testAttribute(Qt::WA_UnderMouse)) {
            m_target = i;
            break;
        }
    }
    m_menu->exec(QCursor::pos());
    event->accept();
}

void Uebungsuhr::AuswahlFlaeche(QAction *action)
{
    if (!action)
        return;
    const int area = action->data().toInt();
    if (m_target < 0 || m_target > 3)
        return;
    m_panes[m_target]->setFlaeche(area);
    tickSoon();
    QSettings().setValue(paneKey(m_target), area);
}

void Uebungsuhr::mainSplit(int, int) { QSettings().setValue(QStringLiteral("mainSplitter"), m_main->saveState()); }

void Uebungsuhr::leftSplit(int, int) { QSettings().setValue(QStringLiteral("leftSplitter"), m_left->saveState()); }

void Uebungsuhr::rightSplit(int, int) { QSettings().setValue(QStringLiteral("rightSplitter"), m_right->saveState()); }

void Uebungsuhr::restoreSettings()
{
    QSettings settings;
    const struct {
        const char *key;
        QSplitter *splitter;
    } splitters[] = {{"mainSplitter", m_main}, {"leftSplitter", m_left}, {"rightSplitter", m_right}};
    for (const auto &s : splitters) {
        const QVariant state = settings.value(QLatin1String(s.key));
        if (state.isValid() && s.splitter->restoreState(state.toByteArray())) {
            // The stored positions rule from now on.
            if (SplitterShares *shares = s.splitter->findChild<SplitterShares *>(QString(), Qt::FindDirectChildrenOnly))
                shares->release();
        }
    }

    // Stored as a font; its text form starts with the family.
    const QString family = settings.value(QStringLiteral("font")).toString().section(QLatin1Char(','), 0, 0);
    if (!family.isEmpty())
        QApplication::setFont(QFont(family));

    for (int i = 0; i < 4; ++i)
        m_panes[i]->setFlaeche(settings.value(paneKey(i), i + 1).toInt());
    tickSoon();

    connect(m_main, &QSplitter::splitterMoved, this, &Uebungsuhr::mainSplit, Qt::UniqueConnection);
    connect(m_left, &QSplitter::splitterMoved, this, &Uebungsuhr::leftSplit, Qt::UniqueConnection);
    connect(m_right, &QSplitter::splitterMoved, this, &Uebungsuhr::rightSplit, Qt::UniqueConnection);
}
