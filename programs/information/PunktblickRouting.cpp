// The area events of the scoring network as the information window handles
// them: each reaches the record of the sender's riding area, every pane that
// shows that area and the live ticker, after the received-data store and the
// JSON feed have seen it. Also the training display of the panes, the
// "connected" look of the viewers and the rotation of the result pages.

#include "Punktblick.h"

#include "ACStartResult.h"
#include "LiveTicker.h"
#include "LumoClock.h"
#include "MenuLanguage.h"
#include "NetStore.h"
#include "QuarnClock.h"
#include "Rangliste.h"
#include "UebungsuhrWidget.h"
#include "WertungViewer.h"

FlaecheState *Punktblick::record(const QuarnAddress &from)
{
    const int area = from.Flaeche;
    if (area < 1 || area > AreaCount)
        return nullptr;
    return &m_flaeche[area - 1];
}

template <class F>
void Punktblick::forPanesOf(int area, F f)
{
    for (int p = 0; p < PaneCount; ++p)
        if (m_paneArea[p] == area)
            f(m_viewer[p]);
}

void Punktblick::languageChanged()
{
    // An area that no starter has reached yet shows the window's own
    // placeholder, which is written in the window's language.
    for (int area = 1; area <= AreaCount; ++area) {
        FlaecheState &rec = m_flaeche[area - 1];
        if (!rec.placeholder)
            continue;
        rec.writePlaceholderTexts(area);
        forPanesOf(area, [&rec](WertungViewer *viewer) { viewer->rewriteStarterTexts(rec.starter); });
    }
    // The context menu stands in for the hidden menu bar, whose rewrite
    // does not reach it.
    MenuLanguage::retranslate(m_contextMenu);
    ApplicationWindow::languageChanged();
}

void Punktblick::Ampel(bool red, const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec)
        return;
    rec->ampel = red;
    forPanesOf(from.Flaeche, [red](WertungViewer *viewer) { viewer->Ampel(red); });
}

void Punktblick::start(int seconds, const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec)
        return;
    rec->startClock(seconds, nowSeconds());
    forPanesOf(from.Flaeche, [seconds](WertungViewer *viewer) { viewer->uhr->start(seconds); });
}

void Punktblick::stop(const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec || !rec->running)
        return;
    rec->stopClock(nowSeconds());
    forPanesOf(from.Flaeche, [](WertungViewer *viewer) { viewer->uhr->stop(); });
}

void Punktblick::resetClock(const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec)
        return;
    rec->resetClock();
    forPanesOf(from.Flaeche, [](WertungViewer *viewer) { viewer->uhr->resetClock(); });
}

void Punktblick::NextStarter(const NetStarterLong *starter, const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec || !starter)
        return;
    rec->nextStarter(*starter);
    forPanesOf(from.Flaeche, [starter](WertungViewer *viewer) { viewer->NextStarter(starter); });
    m_ticker->AnzeigeWertung(rec);
}

void Punktblick::AnzeigeWertung(const NetStarter *score, const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec || !score)
        return;
    rec->applyScore(*score);
    forPanesOf(from.Flaeche, [score](WertungViewer *viewer) { viewer->AnzeigeWertung(score); });
    // Running scores go up at most once per interval, all areas together;
    // final ones at once.
    m_ticker->scoreReceived(m_flaeche, from.Flaeche, score->State);
}

void Punktblick::PlatzReceived(int place, const QuarnAddress &from)
{
    if (!record(from))
        return;
    forPanesOf(from.Flaeche, [place](WertungViewer *viewer) { viewer->Platz(place); });
}

void Punktblick::Pause(bool on, const QuarnAddress &from)
{
    FlaecheState *rec = record(from);
    if (!rec)
        return;
    rec->pause = on;
    m_ticker->AnzeigeWertung(rec);
    qDebug("m_pause[%d]=%d", from.Flaeche - 1, int(on));
    const int area = from.Flaeche;
    forPanesOf(area, [on, area](WertungViewer *viewer) { viewer->setPause(on ? area : 0); });
    if (on && !m_trainingsTimer.isActive())
        m_trainingsTimer.start(100);
}

void Punktblick::RecordReceived(int number, const QString &text)
{
    for (WertungViewer *viewer : m_viewer)
        viewer->displayRecord(number, text);
}

void Punktblick::appConnectionChanged()
{
    for (int p = 0; p < PaneCount; ++p)
        m_viewer[p]->setConnected(m_station.io().hasApp(QuarnAddress(Chief, m_paneArea[p], 0)));
}

void Punktblick::tickerConnected() { m_ticker->uploadAreas(m_flaeche); }

void Punktblick::trainingsTimer()
{
    // Training times come up only in a pause, and a pane shows them only
    // until its pause or slot is over. With no area pausing and no pane
    // showing them the check has nothing to do, and ten wake-ups a second
    // for nothing cost an idle hall computer more than all the rest: the
    // timer rests until the next pause begins.
    bool needed = false;
    for (const FlaecheState &rec : m_flaeche)
        needed = needed || rec.pause;
    for (const UebungsuhrWidget *training : m_uebungsuhr)
        needed = needed || !training->isHidden();
    if (!needed) {
        m_trainingsTimer.stop();
        return;
    }

    const qint64 ms = m_clock->nowMs();
    const time_t now = time_t(ms / 1000);
    const bool half = ms % 1000 <= 499;
    if (now == m_lastSecond && half == m_lastHalf)
        return;
    m_lastSecond = now;
    m_lastHalf = half;

    for (int p = 0; p < PaneCount; ++p) {
        // A pane of the result pages has no area.
        const int area = m_paneArea[p];
        if (area == 0)
            continue;
        if (m_flaeche[area - 1].pause && m_trainings.isTrainingTime(area)) {
            if (m_uebungsuhr[p]->isHidden()) {
                m_uebungsuhr[p]->show();
                m_viewer[p]->hide();
            }
            m_uebungsuhr[p]->updateTime(now, half);
        } else {
            m_viewer[p]->show();
            m_uebungsuhr[p]->hide();
        }
    }
}

void Punktblick::endUebersichtPage()
{
    int p = 0;
    while (p < PaneCount && m_rangliste[p] != sender())
        ++p;
    if (p == PaneCount)
        return;

    QString title;
    ACStartResultlist list;
    NetStore *store = m_station.store();
    const bool complete = m_settings.useFactors()
                              ? store->getFactorList(title, list, m_settings.judgedOnly())
                              : store->nextDiszi(title, list, m_paneList[p], m_settings.judgedOnly());
    if (list.rows.isEmpty()) {
        m_rangliste[p]->showPage([](QString &pageTitle, QString &html) {
            pageTitle = tr("Mitteilung");
            html =
                QStringLiteral("<p>") + tr("Zur Zeit stehen noch keine Daten zur Verfügung") + QStringLiteral("<br>");
        });
        return;
    }
    const bool factors = m_settings.useFactors();
    const int category = list.rows.first().category;
    m_rangliste[p]->showRows([store, category, factors] { return store->listTitle(category, factors); }, list,
                             complete ? ACStartResultlist::ResultList : ACStartResultlist::CombinedList,
                             m_settings.pageMask());
}
