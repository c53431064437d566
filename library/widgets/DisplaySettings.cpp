/*
 * Keeps the display options in QSettings and passes each change on to every registered
 * WertungViewer. For a stored flag, storeAndApply writes the value under its key and then calls
 * the matching viewer setter through a member pointer. restore fills the menu entries from the
 * stored values. Session choices (factors, logo kind, light colours) live only in the members and
 * the viewers. A change reaches only the viewers added by addViewer before it, so viewers must be
 * registered before any setter runs.
 */
#include "DisplaySettings.h"

#include "ACStartResult.h"
#include "ColourChoice.h"
#include "LumoPrompt.h"
#include "NetStore.h"
#include "WertungViewer.h"

#include <QAction>
#include <QFont>
#include <QMessageBox>
#include <QSettings>

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// Opens a short-lived QSettings with the application's default scope for each single write.
void store(const char *name, const QVariant &value) { QSettings().setValue(key(name), value); }

} // namespace

DisplaySettings::DisplaySettings(bool judgedOnly) : m_judgedOnly(judgedOnly) {}

void DisplaySettings::addViewer(WertungViewer *viewer) { m_viewers << viewer; }

bool DisplaySettings::restore(const Entries &entries)
{
    QSettings settings;
    // Defaults for a missing key: earned points off, while progress bar, delta and graphical
    // ranking are on.
    entries.incEvaluation->setChecked(settings.value(key(KeyIncEvaluation), false).toBool());
    entries.progressBar->setChecked(settings.value(key(KeyProgressBar), true).toBool());
    entries.showDelta->setChecked(settings.value(key(KeyShowDelta), true).toBool());
    entries.graphicalRanking->setChecked(settings.value(key(KeyGraphicalRanking), true).toBool());
    // A missing count-down key marks the first start. setCountDown below writes that key, so later
    // starts take the else branch.
    const bool firstStart = !settings.contains(key(KeyCountDown));
    if (firstStart) {
        // The entry starts unchecked, so checking it would store nothing.
        setCountDown(false);
        entries.countDown->setChecked(false);
    } else {
        entries.countDown->setChecked(settings.value(key(KeyCountDown)).toBool());
    }
    return firstStart;
}

void DisplaySettings::showNews(QWidget *parent)
{
    QMessageBox news(QMessageBox::Information, tr("Neuigkeiten"),
                     tr("<html>Diese Version beinhaltet folgende neue Darstellugsmöglichkeiten:<ul><li>Uhr "
                        "herunterzählend</li><li>Fortschrittsanzeige rechts</li><li>Punktedifferenz</li><li>"
                        "grafische Rangliste</li></ul>Bis auf die Uhr wurde alle neuen Darstellungen aktiviert"),
                     QMessageBox::Ok, parent);
    LumoPrompt::exec(&news);
}

std::optional<QString> DisplaySettings::fontFamily()
{
    // A stored font reads as its text form; only its family is restored.
    const QString text = QSettings().value(key(KeyFont)).toString();
    // An empty text covers both a missing key and a stored empty value.
    if (text.isEmpty())
        return std::nullopt;
    // The family is the text before the first comma, for example "Arial,12,-1,5,50,0,0,0,0,0"
    // yields "Arial". A text without a comma is returned whole.
    return text.section(QLatin1Char(','), 0, 0);
}

void DisplaySettings::storeFont(const QFont &font) { store(KeyFont, font); }

// An unset key gives an invalid QColor, which callers can test with isValid().
QColor DisplaySettings::foreground() { return QSettings().value(key(KeyForeground)).value<QColor>(); }

QColor DisplaySettings::background() { return QSettings().value(key(KeyBackground)).value<QColor>(); }

QColor DisplaySettings::chooseForeground(QWidget *parent)
{
    // Black is only the dialog's starting colour, not a stored default.
    const QColor colour = askColour(parent, QColor(QStringLiteral("black")));
    if (colour.isValid())
        store(KeyForeground, colour);
    return colour;
}

QColor DisplaySettings::chooseBackground(QWidget *parent)
{
    const QColor colour = askColour(parent, QColor(QStringLiteral("white")));
    if (colour.isValid())
        store(KeyBackground, colour);
    return colour;
}

void DisplaySettings::storeAndApply(const char *name, bool on, void (WertungViewer::*apply)(bool))
{
    // Storing comes first, so the flag is saved even when no viewer is registered yet. The lambda
    // copies on and the member pointer, so every viewer gets the same value.
    store(name, on);
    forViewers([=](WertungViewer *viewer) { (viewer->*apply)(on); });
}

void DisplaySettings::setCountDown(bool on) { storeAndApply(KeyCountDown, on, &WertungViewer::setCountDown); }

void DisplaySettings::setShowProgress(bool on) { storeAndApply(KeyProgressBar, on, &WertungViewer::showProgress); }

void DisplaySettings::setShowDelta(bool on) { storeAndApply(KeyShowDelta, on, &WertungViewer::showDelta); }

void DisplaySettings::setIncEvaluation(bool on)
{
    storeAndApply(KeyIncEvaluation, on, &WertungViewer::useErwirtschaftet);
}

void DisplaySettings::setGraphicalRanking(bool on)
{
    storeAndApply(KeyGraphicalRanking, on, &WertungViewer::useGraphicalRanglist);
}

void DisplaySettings::setUseFactors(bool on)
{
    // Unlike the stored flags, this one is never written to QSettings, so each instance starts
    // with factors off.
    m_useFactors = on;
    forViewers([on](WertungViewer *viewer) { viewer->useFaktoren(on); });
}

bool DisplaySettings::selectLogo(QAction *action, NetStore *store)
{
    if (!action)
        return false;
    // The action's int data is cast straight to the viewer's logo enum; missing data reads as 0.
    const auto type = WertungViewer::LogoType(action->data().toInt());
    ACStartResultlist starters;
    // Without a store the list stays empty, and the first viewer gets an empty list like the
    // others.
    if (store)
        store->getStarters(starters, 0);
    for (int i = 0; i < m_viewers.size(); ++i)
        m_viewers.at(i)->setLogoType(type, i == 0 ? starters : ACStartResultlist());
    // Kept after the viewers change; pageMask picks the nation mask when this value is 1.
    m_logoType = type;
    return true;
}

void DisplaySettings::changeLightColour(QWidget *parent, QAction *action)
{
    // With no viewer there is no starting colour to offer, so nothing is asked.
    if (!action || m_viewers.isEmpty())
        return;
    // Data 0 means green; any other value means red.
    const bool green = action->data().toInt() == 0;
    WertungViewer *first = m_viewers.first();
    const QColor colour = askColour(parent, green ? first->ampelGruenFgColor : first->ampelRotFgColor);
    // Cancelling the dialog leaves the icon and the viewers unchanged.
    if (!colour.isValid())
        return;
    action->setIcon(colourSquare(colour));
    // Every viewer's field is set in one pass, and the lights are refreshed in a second pass.
    forViewers([&](WertungViewer *viewer) { (green ? viewer->ampelGruenFgColor : viewer->ampelRotFgColor) = colour; });
    forViewers([](WertungViewer *viewer) { viewer->updateAmpelColor(); });
}
