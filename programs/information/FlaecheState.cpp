/*
 * Holds what one area shows: the current starter record, a placeholder flag and a clock. While the
 * clock runs, clock holds the moment it read zero; when stopped, it holds the elapsed time, so
 * elapsed() returns either now - clock or clock.
 */
#include "FlaecheState.h"

#include "LumoTools.h"

#include <QCoreApplication>

#include <cstring>

// Resets every field to its default first; area 2 then gets start number 200 and its placeholder
// texts.
void FlaecheState::init(int area)
{
    *this = FlaecheState();
    ampel = true;
    starter.Startnummer = quint16(100 * area);
    placeholder = true;
    writePlaceholderTexts(area);
}

void FlaecheState::writePlaceholderTexts(int area)
{
    // Written over: nothing of a longer text before stays behind the end.
    std::memset(starter.WbName, 0, sizeof starter.WbName);
    std::memset(starter.Kategorie, 0, sizeof starter.Kategorie);
    // The window's own text: translated in its context.
    const QString name = QCoreApplication::translate("Punktblick", "Fläche") + QStringLiteral(" %1").arg(area);
    toCString(starter.WbName, name, sizeof starter.WbName);
    toCString(starter.Kategorie, QCoreApplication::translate("Punktblick", "Kunstrad- / Einradsport"),
              sizeof starter.Kategorie);
}

void FlaecheState::startClock(int seconds, qint64 now)
{
    // Example: starting at 30 with now 1000 gives clock 970. elapsed at 1010 gives 40, and
    // stopClock at 1010 stores 40.
    clock = now - seconds;
    running = true;
}

void FlaecheState::stopClock(qint64 now)
{
    if (!running)
        return;
    clock = now - clock;
    running = false;
}

void FlaecheState::resetClock()
{
    clock = 0;
    running = false;
}

qint64 FlaecheState::elapsed(qint64 now) const { return running ? now - clock : clock; }

void FlaecheState::nextStarter(const NetStarterLong &next)
{
    starter = next;
    placeholder = false;
    given = qint32(next.aufgestellt);
}

void FlaecheState::applyScore(const NetStarter &score)
{
    placeholder = false;
    // A different start number starts a fresh record holding only the number and name; the same
    // number keeps the record and updates only points and state.
    if (score.Startnummer != starter.Startnummer) {
        starter = NetStarterLong();
        given = 0;
        starter.Startnummer = score.Startnummer;
        netCopyText(starter.WbName, sizeof starter.WbName, score.Name, sizeof score.Name);
    }
    starter.aufgestellt = quint32(score.Punkte);
    starter.State = score.State;
}

QString FlaecheState::name() const
{
    QString text;
    return fromCString(text, starter.WbName, sizeof starter.WbName);
}

QString FlaecheState::club() const
{
    QString text;
    return fromCString(text, starter.Vereine, sizeof starter.Vereine);
}
