#pragma once

#include "ACStartResult.h"
#include "NetMessages.h"

#include <QColor>
#include <QDir>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <limits>

class LumoClock;
class LumoTextView;
class NetStore;
class QHBoxLayout;
class QProgressBar;
class QuarnClock;
class ResizeLabel;

// The hall display of one riding area: the starter on the floor (start
// number, name, logo or flag, discipline), the competition clock, the traffic
// light on start number and name, the running score with the progress
// through the exercises, the point differences to the neighbours in the
// ranking, the place, a record text and the one-line result of the previous
// starter. It speaks no LAN itself; its window feeds it the area's messages
// and gives it the store of received results.
//
// A final score stays on display for at least 15 s: a next starter that
// arrives earlier is shown when that time is up. Time is read from a
// LumoClock, so tests move it by hand; the delayed display runs on a timer
// (child "nextStarterDelay") whose interval is the rest of the 15 s.
//
// Texts from the LAN are shown as plain text, or escaped where a page is
// rich text; logo files are found by comparing file names with the starter's
// key, never by a pattern made from it.
class WertungViewer : public QWidget {
    Q_OBJECT

public:
    enum LogoType { NoLogo = 0, NationLogo = 1, VerbandLogo = 2, ClubLogo = 3 };
    Q_ENUM(LogoType)

    // clock: where time is read (null: the real clock; not owned, must
    // outlive the viewer).
    explicit WertungViewer(QWidget *parent = nullptr, const LumoClock *clock = nullptr);
    ~WertungViewer() override;

    QColor ampelRotFgColor;
    QColor ampelGruenFgColor;
    // The display-only competition clock, drawn into the clock label; the
    // windows start, stop and reset it from the LAN. Owned by the viewer.
    QuarnClock *uhr = nullptr;

    void setCountDown(bool down);
    // Score, place and differences are greyed out while the area's chief
    // station is not on the LAN.
    void setConnected(bool connected);
    // Re-applies the light after a change of the two text colours.
    void updateAmpelColor();
    // Not owned; null for none.
    void setNetStore(NetStore *store) { m_store = store; }
    // 1..3: the area pauses; anything else ends the pause.
    void setPause(int area);
    // The starter on display is written anew as s writes it (a window's
    // placeholder, written again in another language): name, club and
    // discipline text; nothing else of the display changes. A record of
    // another start number changes nothing.
    void rewriteStarterTexts(const NetStarterLong &s);

    // The logo directory of a type, relative to the working directory.
    static QString logoDirectory(int type);
    // "2. Platz", or as the language in force writes it ("2nd place").
    static QString placeText(int place);
    // The place number alone, as placeText writes it: "2." or "2nd".
    static QString placeNumber(int place);

public slots:
    void Ampel(bool red);
    void Platz(int place);
    void NextStarter(const NetStarterLong *s);
    void AnzeigeWertung(const NetStarter *s);
    void displayRecord(int number, const QString &text);
    void allowWertung(bool on);
    void useErwirtschaftet(bool on) { m_useScoreB = on; }
    void useFaktoren(bool on);
    void showProgress(bool on);
    void showDelta(bool on);
    void useGraphicalRanglist(bool on) { m_graphical = on; }
    // Checks the logo files of all starters of the list (one report of the
    // missing and unreadable ones) and shows the current starter's logo.
    void setLogoType(WertungViewer::LogoType type, const ACStartResultlist &list);
    void setLogoType(WertungViewer::LogoType type);
    void uhrStarted();
    void AmpelRot();
    void AmpelGruen();
    void Achtung();
    void minute(int m);
    void displayNextStarter();

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void adjustSizes();
    void showNameAndClubOnly();
    void showStartNumber(int n);
    void highlight(bool on);
    void setLight(const QColor &background, const QColor &text);
    int shownStartNumber() const;
    QString currentName() const;
    QString currentClub() const;

    // Width share of the logo in percent; the name takes the rest but a
    // little.
    static constexpr int LogoShare = 30;
    static constexpr int NameShareBesideLogo = 100 - LogoShare;

    // Shows a number text in a font fitted as if its first number had at
    // least `digits` digits, so that a score keeps its size when it passes
    // 10 or 100 points.
    static void setSteadyText(ResizeLabel *label, const QString &text, int digits);
    static constexpr int ScoreDigits = 3;
    static constexpr int PlaceDigits = 2;
    static constexpr int DeltaDigits = 2;

    // Ranking, place and logos.
    void showRanking(const QString &html);
    void showLastResult(int number, const char *name, int points, const char *nation);
    void loadRanking();
    int factoredPoints(int points, int category) const;
    void showRankingAround(int points);
    void showPlace(int place);
    void clearPlace(const QString &text = QString());
    void rewritePlaceView();
    void showDiscipline();
    // Whatever of the display the language writes, written anew.
    void retranslate();
    void drawGraphicalRanking(int points);
    QString logoKey(const QString &text) const;
    void loadLogo();

    // Children, see the constructor for the layout.
    ResizeLabel *m_discipline = nullptr;
    ResizeLabel *m_startNumber = nullptr;
    ResizeLabel *m_announced = nullptr;
    ResizeLabel *m_clockLabel = nullptr;
    ResizeLabel *m_logo = nullptr;
    ResizeLabel *m_name = nullptr;
    ResizeLabel *m_place = nullptr;
    // The place the place label shows, 0 while it shows none: a change of
    // language writes it anew. The start sample's place is fitted to its
    // own text, as the sample's other lines are, and is written anew so.
    int m_shownPlace = 0;
    bool m_samplePlace = false;
    ResizeLabel *m_score = nullptr;
    ResizeLabel *m_deltaAbove = nullptr;
    ResizeLabel *m_deltaBelow = nullptr;
    ResizeLabel *m_club = nullptr;
    LumoTextView *m_ranking = nullptr;
    ResizeLabel *m_rankingGraphic = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_scoreRow = nullptr;

    const LumoClock *m_clock;
    bool m_hold = false;
    bool m_red = true;
    // Monotonic time of the last final score shown; none yet at the start.
    static constexpr qint64 NoFinal = std::numeric_limits<qint64>::min();
    qint64 m_lastFinalMs = NoFinal;
    QTimer m_nextStarterDelay;
    NetStarterLong m_current{};
    NetStarterLong m_previous{};
    ACStartResultlist m_rankingList;
    NetStore *m_store = nullptr;
    // What the ranking view's place text ("2. Platz", with factors
    // "3. Platz (4)", out of competition "Ergebnis") is written from, while
    // the view shows it: the place sent, the factored one (0: none) and
    // whether the starter is out of competition. A change of language
    // writes it anew.
    struct PlaceView {
        bool shown = false;
        int place = 0;
        int factored = 0;
        bool outOfCompetition = false;
    };
    PlaceView m_placeView;
    static QString placeViewHtml(const PlaceView &view);
    // The area of a pause shown (setPause), 0 for none.
    int m_pauseArea = 0;
    // The discipline the label shows from the store; NoCategory before
    // any starter or without a store.
    static constexpr int NoCategory = std::numeric_limits<int>::min();
    int m_shownCategory = NoCategory;
    bool m_allowScore = true;
    bool m_useScoreB = false;
    bool m_useFactors = false;
    bool m_graphical = false;
    bool m_showDelta = false;
    int m_exerciseCount = 0;
    QDir m_logoDir;
    int m_logoType = NoLogo;
};
