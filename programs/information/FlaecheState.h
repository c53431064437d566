#pragma once

// The live state of one riding area as the information window keeps it: the
// starter last announced (running scores write into it), the traffic light,
// the clock and the pause. The window owns one per area 1..3, changes it
// from the LAN events and hands it to the live ticker, which reads it
// through the accessors below.

#include "NetMessages.h"

#include <QString>
#include <QtGlobal>

struct FlaecheState {
    // Running scores overwrite its start number, state, sheet name and
    // given points (which then hold the current score).
    NetStarterLong starter{};
    // The starter is still the placeholder of init(), written in the
    // window's language: a change of language writes it anew.
    bool placeholder = false;
    bool ampel = false; // true: red
    // Running: the start time (seconds since 1970); stopped: the elapsed
    // seconds; 0: no time.
    qint64 clock = 0;
    bool running = false;
    bool pause = false;
    // The given points of the current starter (hundredths) as announced;
    // above 0 marks an area whose starter is worth uploading.
    qint32 given = 0;

    // The placeholder of area 1..3 before any LAN message: start number
    // 100 * area, sheet name "Fläche <area>", red light, no time, no pause.
    void init(int area);
    // The placeholder's texts in the language in force (area 1..3).
    void writePlaceholderTexts(int area);

    // Clock events at the time now (seconds since 1970). A stop of a clock
    // that does not run changes nothing.
    void startClock(int seconds, qint64 now);
    void stopClock(qint64 now);
    void resetClock();
    // The riding seconds at the time now; 0 without time.
    qint64 elapsed(qint64 now) const;

    // A next starter: the whole record, and its given points.
    void nextStarter(const NetStarterLong &next);
    // A running or final score. A score of another start number starts a new
    // starter: nothing of the old one (club, category, federation, nation,
    // given points) stays to be shown or uploaded under the new number.
    void applyScore(const NetStarter &score);

    int startnummer() const { return starter.Startnummer; }
    int state() const { return starter.State; }
    // The current score while scores come in, the given points before.
    int punkte() const { return qint32(starter.aufgestellt); }
    int category() const { return int(starter.category); }
    QString name() const;
    QString club() const;
};
