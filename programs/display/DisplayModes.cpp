/*
 * Decides which view the audience display shows and drives the Screen to match. pause() switches
 * between the live score and the pages, starting or stopping the pause program. While the area
 * pauses, pageEnded() and tick() choose between the next page and the training schedule, and
 * ceremony() keeps the ranking page on a ceremony until code 0 arrives. m_windowHidden is set
 * while a started program hides the window, and training does not count as shown then.
 */
#include "DisplayModes.h"

#include "LumoClock.h"

#include <QDebug>

DisplayModes::DisplayModes(Screen &screen, const LumoClock *clock)
    : m_screen(screen), m_clock(LumoClock::orSystem(clock))
{}

time_t DisplayModes::now(bool *firstHalf) const
{
    const qint64 ms = m_clock->nowMs();
    // The first 500 ms of a second are its first half: 12 750 ms gives second 12, first half
    // false.
    if (firstHalf)
        *firstHalf = ms % 1000 < 500;
    return time_t(ms / 1000);
}

void DisplayModes::enter(View view)
{
    m_view = view;
    m_screen.showView(view);
}

void DisplayModes::pause(bool on)
{
    if (on) {
        enter(Pages);
        startPauseProgram();
        // Right after entering Pages this either shows the training schedule, when its slot is
        // due, or moves to the next page.
        pageEnded();
    } else {
        m_screen.stopProgram();
        enter(Live);
    }
}

void DisplayModes::startPauseProgram()
{
    m_wasFullScreen = m_screen.fullScreen();
    // An award ceremony is for the hall to see: no pause program covers it.
    if (m_ceremony)
        return;
    if (m_screen.startProgram()) {
        m_windowHidden = true;
        m_screen.hideWindow();
    }
}

void DisplayModes::programFinished()
{
    m_windowHidden = false;
    m_screen.showWindow(m_wasFullScreen);
}

void DisplayModes::rememberFullScreen() { m_wasFullScreen = m_screen.fullScreen(); }

void DisplayModes::pageEnded()
{
    if (m_view == Live)
        return;
    if (m_ceremony) {
        m_screen.restartPage();
        return;
    }
    if (m_screen.trainingTime()) {
        if (!trainingShown()) {
            enter(Training);
            m_screen.updateTraining(now(), true);
        }
        return;
    }
    enter(Pages);
    m_screen.nextPage();
}

void DisplayModes::ceremony(int code, int limit)
{
    qDebug("SiegerehrungReceived: 0x%02X limit=%d", code, limit);
    if (code == 0) {
        // The view stays as it is; the next page end then moves on to the next page.
        m_ceremony = false;
        return;
    }
    if (!m_ceremony) {
        // Set first, so that the pause it opens starts no pause program.
        m_ceremony = true;
        pause(true);
    }
    if (m_screen.programRunning()) {
        // The pause program took the screen: the ceremony wins.
        m_screen.stopProgram();
        programFinished();
    }
    m_screen.ceremonyPage(code, limit);
}

void DisplayModes::tick()
{
    if (m_view == Live)
        return;
    bool firstHalf = true;
    const time_t t = now(&firstHalf);
    // Acts only when the second or its half changes, so ticks every 100 ms redraw at most twice a
    // second.
    if (t == m_lastSecond && firstHalf == m_lastFirstHalf)
        return;
    m_lastSecond = t;
    m_lastFirstHalf = firstHalf;

    if (m_screen.trainingTime()) {
        if (!trainingShown()) {
            enter(Training);
            m_screen.stopProgram();
        }
        m_screen.updateTraining(t, firstHalf);
    } else if (trainingShown()) {
        pause(true);
        qDebug("Pause activated");
    }
}
