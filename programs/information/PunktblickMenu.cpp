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
#include "MenuLanguage.h"
#include "SliderAction.h"
#include "WertungViewer.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace {

// A checkable entry showing the translation of source in context, then the
// suffix; it follows a change of language.
QAction *checkable(QMenu *menu, const char *context, const char *source, bool checked,
                   const QString &suffix = QString())
{
    // The entry is added with no text of its own and only then handed to bySource, which is given
    // the context, source and suffix the text is made from.
    QAction *action = MenuLanguage::bySource(menu->addAction(QString()), context, source, suffix);
    action->setCheckable(true);
    // Callers connect toggled only after this returns, so the starting state set here reaches no
    // slot.
    action->setChecked(checked);
    return action;
}

} // namespace

void Punktblick::buildContextMenu()
{
    // This menu has no parent widget, so it is not a child of the window.
    m_contextMenu = new QMenu();
    QMenu *menu = m_contextMenu;
    // The window has no menu bar whose rewrite would reach these entries:
    // each keeps how its text is made, for languageChanged().
    const char *const context = staticMetaObject.className();
    // Generic, so submenus, plain actions and the slider all pass through; each comes back as its
    // own type, so a submenu can be filled at once.
    const auto translated = [context](auto *entry, const char *source) {
        return MenuLanguage::bySource(entry, context, source);
    };

    QMenu *content = translated(menu->addMenu(QString()), QT_TR_NOOP("Inhalt"));
    QMenu *anzeige = translated(content->addMenu(QString()), QT_TR_NOOP("Anzeige"));
    auto *anzeigeGroup = new QActionGroup(anzeige);
    anzeigeGroup->setExclusive(true);
    for (int i = 1; i <= AreaCount; ++i) {
        // The number is a suffix added after the translated word, so one source string serves all
        // three entries.
        QAction *action = checkable(anzeige, context, QT_TR_NOOP("Fahrfläche"), i == 1, QStringLiteral(" %1").arg(i));
        // Data is the area index 0..2, as showFlaeche takes it: "Fahrfläche 2" carries 1.
        action->setData(i - 1);
        anzeigeGroup->addAction(action);
    }
    // triggered fires only on the user's choice, not when the group unchecks the other entries, so
    // AuswahlAnzeige runs once per choice.
    connect(anzeigeGroup, &QActionGroup::triggered, this, &Punktblick::AuswahlAnzeige);

    QMenu *ergebnis = translated(content->addMenu(QString()), QT_TR_NOOP("Ergebnisliste"));
    auto *ergebnisGroup = new QActionGroup(ergebnis);
    ergebnisGroup->setExclusive(true);
    QAction *all = checkable(ergebnis, context, QT_TR_NOOP("alle Flächen"), true);
    // Result lists count differently from the display entries: 0 is all areas and 1..3 are single
    // areas, as showErgebnis takes them.
    all->setData(0);
    ergebnisGroup->addAction(all);
    for (int i = 1; i <= AreaCount; ++i) {
        QAction *action = checkable(ergebnis, context, QT_TR_NOOP("Fahrfläche"), false, QStringLiteral(" %1").arg(i));
        action->setData(i);
        ergebnisGroup->addAction(action);
    }
    connect(ergebnisGroup, &QActionGroup::triggered, this, &Punktblick::AuswahlErgebnis);

    QAction *judged = checkable(content, context, QT_TR_NOOP("nur gewerted"), true);
    connect(judged, &QAction::toggled, this, &Punktblick::toggleJudgedOnly);

    // Ctrl+F also reaches the window through addAction below: Qt fires a shortcut only for an
    // action on a shown widget, and the menu is shown only while it is open.
    QAction *fullscreen =
        new LumoAction(menu, getIcon(LumoIcon::FullScreen, false), QString(), this,
                       &ApplicationWindow::toggleFullScreen, QKeySequence(Qt::CTRL + Qt::Key_F), MenuText::AtFront);
    MenuLanguage::byId(fullscreen, MenuText::FullScreen);
    addAction(fullscreen);
    MenuLanguage::byId(new LumoAction(menu, QString(), this, &Punktblick::Verbinden, QKeySequence(), MenuText::Connect),
                       MenuText::Connect);

    m_styleMenu = MenuLanguage::byId(menu->addMenu(QString()), MenuText::Style);
    QMenu *fonts = MenuLanguage::byId(m_styleMenu->addMenu(QString()), MenuText::Font);
    // QMenu::triggered passes whichever font entry was picked; selectFont reads its text as the
    // family.
    fillFontMenu(fonts);
    connect(fonts, &QMenu::triggered, this, &Punktblick::selectFont);
    MenuLanguage::byId(new LumoAction(m_styleMenu, QString(), this, &Punktblick::selectForeground, QKeySequence(),
                                      MenuText::Foreground),
                       MenuText::Foreground);
    MenuLanguage::byId(new LumoAction(m_styleMenu, QString(), this, &Punktblick::selectBackground, QKeySequence(),
                                      MenuText::Background),
                       MenuText::Background);
    // The two colour entries are not checkable, so the group only merges their triggered signals;
    // data 0 is green and 1 is red.
    auto *ampelGroup = new QActionGroup(m_styleMenu);
    // The icon shows viewer 0's colour at build time, so the viewers must exist before this runs.
    QAction *green = translated(m_styleMenu->addAction(colourSquare(m_viewer[0]->ampelGruenFgColor), QString()),
                                QT_TR_NOOP("Schriftfarbe Ampel grün"));
    green->setData(0);
    ampelGroup->addAction(green);
    QAction *red = translated(m_styleMenu->addAction(colourSquare(m_viewer[0]->ampelRotFgColor), QString()),
                              QT_TR_NOOP("Schriftfarbe Ampel rot"));
    red->setData(1);
    ampelGroup->addAction(red);
    connect(ampelGroup, &QActionGroup::triggered, this, &Punktblick::changeAmpelFgColor);
    auto *slider = new SliderAction(QString(), m_styleMenu);
    translated(slider, QT_TR_NOOP("Transparenz"));
    m_styleMenu->addAction(slider);
    connect(slider, &SliderAction::valueChanged, this, &Punktblick::transparency);

    m_logoMenu = translated(menu->addMenu(QString()), QT_TR_NOOP("Logo"));
    auto *logoGroup = new QActionGroup(m_logoMenu);
    logoGroup->setExclusive(true);
    const char *const logoTexts[] = {QT_TR_NOOP("ohne"), QT_TR_NOOP("Nation"), QT_TR_NOOP("Verband"),
                                     QT_TR_NOOP("Verein")};
    // kind 0..3 follows the order of logoTexts and is the value selectLogo gets as data.
    for (int kind = 0; kind < 4; ++kind) {
        QAction *action = checkable(m_logoMenu, context, logoTexts[kind], kind == 0);
        action->setData(kind);
        logoGroup->addAction(action);
    }
    connect(logoGroup, &QActionGroup::triggered, this, &Punktblick::selectLogo);

    menu->addSeparator();
    m_countDownAction = checkable(menu, context, QT_TR_NOOP("Uhr absteigend"), false);
    connect(m_countDownAction, &QAction::toggled, this, &Punktblick::setCountDown);
    QAction *wertung = checkable(menu, context, QT_TR_NOOP("Wertung"), false);
    // Each viewer is wired directly, with no stored setting in between.
    for (WertungViewer *viewer : m_viewer)
        connect(wertung, &QAction::toggled, viewer, &WertungViewer::allowWertung);
    // The entry was made unchecked, so checking it now, after the connections, emits toggled once
    // and gives every viewer allowWertung(true).
    wertung->setChecked(true);
    m_erwirtschaftetAction = checkable(menu, context, QT_TR_NOOP("aufsteigende Wertung"), false);
    connect(m_erwirtschaftetAction, &QAction::toggled, this, &Punktblick::useErwirtschaftet);
    // This one starts from the stored setting; the other options start from fixed states.
    QAction *factors = checkable(menu, context, QT_TR_NOOP("mit Faktoren"), m_settings.useFactors());
    connect(factors, &QAction::toggled, this, &Punktblick::useFactors);
    m_deltaAction = checkable(menu, context, QT_TR_NOOP("mit Differenz"), true);
    connect(m_deltaAction, &QAction::toggled, this, &Punktblick::showDelta);
    m_progressAction = checkable(menu, context, QT_TR_NOOP("Fortschrittsanzeige"), false);
    connect(m_progressAction, &QAction::toggled, this, &Punktblick::setShowProgress);
    m_graphicalAction = checkable(menu, context, QT_TR_NOOP("grafische Rangliste"), false);
    connect(m_graphicalAction, &QAction::toggled, this, &Punktblick::useGraphicalRanglist);

    menu->addSeparator();
    m_tickerAction = checkable(menu, context, QT_TR_NOOP("Liveticker"), false);
    // Wired both ways: the entry switches the ticker, and the ticker's active signal sets the
    // check back. m_ticker must exist before this runs.
    connect(m_tickerAction, &QAction::toggled, m_ticker, &LiveTicker::setActive);
    connect(m_ticker, &LiveTicker::active, this, &Punktblick::setTickerState);
    QAction *internet =
        translated(menu->addAction(getIcon(LumoIcon::Internet, false), QString()), QT_TR_NOOP("Internet prüfen"));
    connect(internet, &QAction::triggered, this, &Punktblick::checkInternet);
    addAction(internet);
    QAction *access = MenuLanguage::byId(menu->addAction(QString()), MenuText::InternetAccess);
    // Goes to the shared HttpEngine instance, not to the window.
    connect(access, &QAction::triggered, HttpEngine::instance(), &HttpEngine::enableHttp);
    addAction(access);
    m_jsonAction = checkable(menu, context, QT_TR_NOOP("JSON fur Livestream"), false);
    connect(m_jsonAction, &QAction::toggled, m_json, &JsonSender::setActive);
    connect(m_json, &JsonSender::active, this, &Punktblick::setJsonState);

    menu->addSeparator();
    QAction *language = MenuLanguage::byId(menu->addAction(QString()), MenuText::Language);
    connect(language, &QAction::triggered, this, &ApplicationWindow::chooseLang);
    addAction(language);
    // The text is fixed and not registered with MenuLanguage, so it reads "Help" in every
    // language.
    QAction *help = menu->addAction(getIcon(LumoIcon::Help, false), QStringLiteral("Help"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, &ApplicationWindow::help);
    addAction(help);
    QAction *aboutEntry =
        translated(menu->addAction(getIcon(LumoIcon::Program, false), QString()), QT_TR_NOOP("über Punktblick"));
    aboutEntry->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F1));
    connect(aboutEntry, &QAction::triggered, this, &Punktblick::about);
    addAction(aboutEntry);
    QAction *quit = MenuLanguage::byId(menu->addAction(getIcon(LumoIcon::Close, false), QString()), MenuText::Quit);
    quit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    // This closes every top-level window of the application, not only this one.
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    addAction(quit);
}

// --- option slots ----------------------------------------------------------------

void Punktblick::setCountDown(bool on) { m_settings.setCountDown(on); }

void Punktblick::setShowProgress(bool on) { m_settings.setShowProgress(on); }

void Punktblick::showDelta(bool on) { m_settings.setShowDelta(on); }

void Punktblick::useErwirtschaftet(bool on) { m_settings.setIncEvaluation(on); }

void Punktblick::useGraphicalRanglist(bool on) { m_settings.setGraphicalRanking(on); }

// endUebersichtPage reads this on the next result page to choose between the factor list and the
// next discipline, so a change shows from the following page on.
void Punktblick::useFactors(bool on) { m_settings.setUseFactors(on); }

// Also read by endUebersichtPage when it fetches the next page's rows.
void Punktblick::toggleJudgedOnly(bool on) { m_settings.setJudgedOnly(on); }

void Punktblick::setTickerState(bool on)
{
    // QAction::setChecked emits toggled only on a change, so echoing the ticker's own state back
    // does not call setActive again.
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
    // A null action returns at once and leaves the font as it is.
    if (!action)
        return;
    // A default font with only the family set, so size and style fall back to QFont's defaults.
    QFont font;
    font.setFamily(action->text());
    // Widgets that have no font of their own follow this application-wide font.
    QApplication::setFont(font);
    DisplaySettings::storeFont(font);
}

void Punktblick::selectForeground() { applyForegroundColor(DisplaySettings::chooseForeground(this)); }

void Punktblick::selectBackground() { applyBackgroundColor(DisplaySettings::chooseBackground(this)); }

void Punktblick::applyForegroundColor(const QColor &color)
{
    // An invalid colour leaves the panes unchanged.
    if (!color.isValid())
        return;
    // Pane 0's palette is the base for all four, so the panes end with pane 0's other colours as
    // well.
    QPalette palette = m_pane[0]->palette();
    // All three colour groups are set, so the colour stays when the window loses focus or is
    // disabled.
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
        // Base is the background of text-entry widgets, which the background role alone would
        // leave as it was.
        palette.setBrush(group, m_pane[0]->backgroundRole(), color);
        palette.setBrush(group, QPalette::Base, color);
    }
    for (QWidget *pane : m_pane)
        pane->setPalette(palette);
}

// The action's data, 0 green or 1 red, tells which traffic-light text colour is changed.
void Punktblick::changeAmpelFgColor(QAction *action) { m_settings.changeLightColour(this, action); }

// A value of 30 gives opacity 0.7, and 100 gives 0.0, fully transparent. Values above 100 are
// clamped to 0.
void Punktblick::transparency(int value)
{
    // -1 (the slider's box unchecked) gives 1.0 as well: opaque.
    setWindowOpacity(double(qBound(0.0f, 1.0f - float(value) / 100.0f, 1.0f)));
}

// The chosen kind 0..3 goes to the settings together with the station's received-data store.
void Punktblick::selectLogo(QAction *action) { m_settings.selectLogo(action, m_station.store()); }
