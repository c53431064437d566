#pragma once

// What the audience display shows when. Three views of the one riding
// area, one at a time: the live score, the ranking pages and the training
// schedule. A pause of the area turns to the pages (and starts the pause
// program, which hides the window while it runs), the end of the pause
// brings the live score back. An award ceremony shows its page, and keeps
// showing it, until the competition office ends it. While the area pauses
// and its training slot is due, the schedule takes the place of the pages;
// the live score itself is never interrupted by training times.
//
// The decisions are made here; the window carries them out through the
// Screen it hands in. Time comes from a LumoClock, so that the half-second
// check of the training times can be driven by hand.

#include <ctime>

class LumoClock;

class DisplayModes {
public:
    enum View { Live, Pages, Training };

    // What the modes act on.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The view becomes the only one shown.
        virtual void showView(View view) = 0;
        // The training schedule at that time, its colon lit in the first
        // half of the second.
        virtual void updateTraining(time_t now, bool firstHalf) = 0;
        // The area's training slot is due.
        virtual bool trainingTime() const = 0;
        // The ranking page gets the next page of results.
        virtual void nextPage() = 0;
        // The ranking page shows its page again from the top.
        virtual void restartPage() = 0;
        // The ranking page gets the ceremony page of a category.
        virtual void ceremonyPage(int code, int limit) = 0;
        // The pause program, when the user chose one; true when it starts.
        virtual bool startProgram() = 0;
        // Asks a running pause program to end.
        virtual void stopProgram() = 0;
        virtual bool programRunning() const = 0;
        virtual void hideWindow() = 0;
        // Shows the window again; full screen when it was so before.
        virtual void showWindow(bool fullScreen) = 0;
        virtual bool fullScreen() const = 0;
    };

    // screen: not owned, outlives the modes; clock: null for the real one.
    explicit DisplayModes(Screen &screen, const LumoClock *clock = nullptr);

    // The area pauses (on) or rides again (off).
    void pause(bool on);
    // The ranking page has scrolled to its end.
    void pageEnded();
    // The award ceremony of a category (code), with at most `limit` places
    // (0: all); code 0 ends the ceremony.
    void ceremony(int code, int limit);
    // The 100 ms check of the training times; acts twice a second.
    void tick();
    // Starts the pause program unless a ceremony holds the screen; the
    // window hides while the program runs.
    void startPauseProgram();
    // The pause program ended (or could not start): the window is back.
    void programFinished();
    // Remembers whether the window is full screen, to be restored when a
    // pause program has ended.
    void rememberFullScreen();

    View view() const { return m_view; }
    bool ceremonyRunning() const { return m_ceremony; }
    bool windowHidden() const { return m_windowHidden; }

private:
    void enter(View view);
    bool trainingShown() const { return m_view == Training && !m_windowHidden; }
    time_t now(bool *firstHalf = nullptr) const;

    Screen &m_screen;
    const LumoClock *m_clock;
    View m_view = Live;
    // Hidden while the pause program runs: nothing of it is on screen then.
    bool m_windowHidden = false;
    bool m_ceremony = false;
    bool m_wasFullScreen = false;
    time_t m_lastSecond = 0;
    bool m_lastFirstHalf = true;
};
