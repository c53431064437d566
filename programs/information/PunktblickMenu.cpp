// The information window's context menu, the one place of all its commands
// and display options (the window has no menu bar), and the option slots
// behind it. Most options are stored at once and applied to the four score
// viewers.

#include "Punktblick.h"

#include "ColourChoice.h"
#include "FontMenu.h"
#include "HttpEngine.h"
#include "JsonSender.h"
#include "LiveTicker.h"
#include "LumoAction.h"
#include "LumoIcons.h"
#include "SliderAction.h"
#include "WertungViewer.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace {

QAction *checkable(QMenu *menu, const QString &text, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

void Punktblick::buildContextMenu()
{
    m_contextMenu = new QMenu();
    QMenu *menu = m_contextMenu;

    QMenu *content = menu->addMenu(tr("Inhalt"));
    QMenu *anzeige = content->addMenu(tr("Anzeige"));
    auto *anzeigeGroup = new QActionGroup(anzeige);
    anzeigeGroup->setExclusive(true);
    for (int i = 1; i <= AreaCount; ++i) {
        QAction *action = checkable(anzeige, tr("Fahrfläche") + QStringLiteral(" %1").arg(i), i == 1);
        action->setData(i - 1);
        anzeigeGroup->addAction(action);
    }
    connect(anzeigeGroup, &QActionGroup::triggered, this, &Punktblick::AuswahlAnzeige);

    QMenu *ergebnis = content->addMenu(tr("Ergebnisliste"));
    auto *ergebnisGroup = new QActionGroup(ergebnis);
    ergebnisGroup->setExclusive(true);
    QAction *all = checkable(ergebnis, tr("alle Flächen"), true);
    all->setData(0);
    ergebnisGroup->addAction(all);
    for (int i = 1; i <= AreaCount; ++i) {
        QAction *action = checkable(ergebnis, tr("Fahrfläche") + QStringLiteral(" %1").arg(i), false);
        action->setData(i);
        ergebnisGroup->addAction(action);
    }
    connect(ergebnisGroup, &QActionGroup::triggered, this, &Punktblick::AuswahlErgebnis);

    QAction *judged = checkable(content, tr("nur gewerted"), true);
    connect(judged, &QAction::toggled, this, &Punktblick::toggleJudgedOnly);

    QAction *fullscreen =
        new LumoAction(menu, getIcon(LumoIcon::FullScreen, false), menuText(MenuText::FullScreen), this,
                       &ApplicationWindow::toggleFullScreen, QKeySequence(Qt::CTRL + Qt::Key_F), MenuText::AtFront);
    addAction(fullscreen);
    new LumoAction(menu, menuText(MenuText::Connect), this, &Punktblick::Verbinden, QKeySequence(), MenuText::Connect);

    m_styleMenu = menu->addMenu(menuText(MenuText::Style));
    QMenu *fonts = m_styleMenu->addMenu(menuText(MenuText::Font));
    fillFontMenu(fonts);
    connect(fonts, &QMenu::triggered, this, &Punktblick::selectFont);
    new LumoAction(m_styleMenu, menuText(MenuText::Foreground), this, &Punktblick::selectForeground, QKeySequence(),
                   MenuText::Foreground);
    new LumoAction(m_styleMenu, menuText(MenuText::Background), this, &Punktblick::selectBackground, QKeySequence(),
                   MenuText::Background);
    auto *ampelGroup = new QActionGroup(m_styleMenu);
    QAction *green =
        m_styleMenu->addAction(colourSquare(m_viewer[0]->ampelGruenFgColor), tr("Schriftfarbe Ampel grün"));
    green->setData(0);
    ampelGroup->addAction(green);
    QAction *red = m_styleMenu->addAction(colourSquare(m_viewer[0]->ampelRotFgColor), tr("Schriftfarbe Ampel rot"));
    red->setData(1);
    ampelGroup->addAction(red);
    connect(ampelGroup, &QActionGroup::triggered, this, &Punktblick::changeAmpelFgColor);
    auto *slider = new SliderAction(tr("Transparenz"), m_styleMenu);
    m_styleMenu->addAction(slider);
    connect(slider, &SliderAction::valueChanged, this, &Punktblick::transparency);

    m_logoMenu = menu->addMenu(tr("Logo"));
    auto *logoGroup = new QActionGroup(m_logoMenu);
    logoGroup->setExclusive(true);
    const QString logoTexts[] = {tr("ohne"), tr("Nation"), tr("Verband"), tr("Verein")};
    for (int kind = 0; kind < 4; ++kind) {
        QAction *action = checkable(m_logoMenu, logoTexts[kind], kind == 0);
        action->setData(kind);
        logoGroup->addAction(action);
    }
    connect(logoGroup, &QActionGroup::triggered, this, &Punktblick::selectLogo);

    menu->addSeparator();
    m_countDownAction = checkable(menu, tr("Uhr absteigend"), false);
    connect(m_countDownAction, &QAction::toggled, this, &Punktblick::setCountDown);
    QAction *wertung = checkable(menu, tr("Wertung"), false);
    for (WertungViewer *viewer : m_viewer)
        connect(wertung, &QAction::toggled, viewer, &WertungViewer::allowWertung);
    wertung->setChecked(true);
    m_erwirtschaftetAction = checkable(menu, tr("aufsteigende Wertung"), false);
    connect(m_erwirtschaftetAction, &QAction::toggled, this, &Punktblick::useErwirtschaftet);
    QAction *factors = checkable(menu, tr("mit Faktoren"), m_settings.useFactors());
    connect(factors, &QAction::toggled, this, &Punktblick::useFactors);
    m_deltaAction = checkable(menu, tr("mit Differenz"), true);
    connect(m_deltaAction, &QAction::toggled, this, &Punktblick::showDelta);
    m_progressAction = checkable(menu, tr("Fortschrittsanzeige"), false);
    connect(m_progressAction, &QAction::toggled, this, &Punktblick::setShowProgress);
    m_graphicalAction = checkable(menu, tr("grafische Rangliste"), false);
    connect(m_graphicalAction, &QAction::toggled, this, &Punktblick::useGraphicalRanglist);

    menu->addSeparator();
    m_tickerAction = checkable(menu, tr("Liveticker"), false);
    connect(m_tickerAction, &QAction::toggled, m_ticker, &LiveTicker::setActive);
    connect(m_ticker, &LiveTicker::active, this, &Punktblick::setTickerState);
    QAction *internet = menu->addAction(getIcon(LumoIcon::Internet, false), tr("Internet prüfen"));
    connect(internet, &QAction::triggered, this, &Punktblick::checkInternet);
    addAction(internet);
    QAction *access = menu->addAction(menuText(MenuText::InternetAccess));
    connect(access, &QAction::triggered, HttpEngine::instance(), &HttpEngine::enableHttp);
    addAction(access);
    m_jsonAction = checkable(menu, tr("JSON fur Livestream"), false);
    connect(m_jsonAction, &QAction::toggled, m_json, &JsonSender::setActive);
    connect(m_json, &JsonSender::active, this, &Punktblick::setJsonState);

    menu->addSeparator();
    QAction *language = menu->addAction(menuText(MenuText::Language));
    connect(language, &QAction::triggered, this, &ApplicationWindow::chooseLang);
    addAction(language);
    QAction *help = menu->addAction(getIcon(LumoIcon::Help, false), QStringLiteral("Help"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, &ApplicationWindow::help);
    addAction(help);
    QAction *aboutEntry = menu->addAction(getIcon(LumoIcon::Program, false), tr("über Punktblick"));
    aboutEntry->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F1));
    connect(aboutEntry, &QAction::triggered, this, &Punktblick::about);
    addAction(aboutEntry);
    QAction *quit = menu->addAction(getIcon(LumoIcon::Close, false), menuText(MenuText::Quit));
    quit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    addAction(quit);
}

// --- option slots ----------------------------------------------------------------

void Punktblick::setCountDown(bool on) { m_settings.setCountDown(on); }

void Punktblick::setShowProgress(bool on) { m_settings.setShowProgress(on); }

void Punktblick::showDelta(bool on) { m_settings.setShowDelta(on); }

void Punktblick::useErwirtschaftet(bool on) { m_settings.setIncEvaluation(on); }

void Punktblick::useGraphicalRanglist(bool on) { m_settings.setGraphicalRanking(on); }

void Punktblick::useFactors(bool on) { m_settings.setUseFactors(on); }

void Punktblick::toggleJudgedOnly(bool on) { m_settings.setJudgedOnly(on); }

void Punktblick::setTickerState(bool on)
{
    if (m_tickerAction)
        m_tickerAction->setChecked(on);
}

void Punktblick::setJsonState(bool on)
{
    if (m_jsonAction)
        m_jsonAction->setChecked(on);
}

void Punktblick::selectFont(QAction *action)
{
    if (!action)
        return;
    QFont font;
    font.setFamily(action->text());
    QApplication::setFont(font);
    DisplaySettings::storeFont(font);
}

void Punktblick::selectForeground() { applyForegroundColor(DisplaySettings::chooseForeground(this)); }

void Punktblick::selectBackground() { applyBackgroundColor(DisplaySettings::chooseBackground(this)); }

void Punktblick::applyForegroundColor(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette palette = m_pane[0]->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, m_pane[0]->foregroundRole(), color);
        palette.setBrush(group, QPalette::Text, color);
    }
    for (QWidget *pane : m_pane)
        pane->setPalette(palette);
}

void Punktblick::applyBackgroundColor(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette palette = m_pane[0]->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, m_pane[0]->backgroundRole(), color);
        palette.setBrush(group, QPalette::Base, color);
    }
    for (QWidget *pane : m_pane)
        pane->setPalette(palette);
}

void Punktblick::changeAmpelFgColor(QAction *action) { m_settings.changeLightColour(this, action); }

void Punktblick::transparency(int value)
{
    // -1 (the slider's box unchecked) gives 1.0 as well: opaque.
    setWindowOpacity(double(qBound(0.0f, 1.0f - float(value) / 100.0f, 1.0f)));
}

void Punktblick::selectLogo(QAction *action) { m_settings.selectLogo(action, m_station.store()); }
