/*
 * The set-up dialog of a full-form QuarnClock, which as its friend reads and writes the clock's
 * sound flags directly and mirrors each sound choice into LumoProps. On show the time editor is
 * loaded from the clock's last elapsed seconds; the two buttons turn the edited mm:ss back into
 * elapsed seconds and start the clock, Set then stops it again. The sound-mode box exists only
 * when the clock can play sounds, and is enabled only while sound is on.
 */
#include "QuarnClockConfig.h"

#include "LumoIcons.h"
#include "LumoProps.h"
#include "QuarnClock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wraps past 24 hours as QTime::addSecs does; 330 gives 00:05:30.
QTime fromSeconds(int s) { return QTime(0, 0).addSecs(s); }

} // namespace

QuarnClockConfig::QuarnClockConfig(QuarnClock *clock) : QDialog(clock), m_clock(clock)
{
    setWindowTitle(QStringLiteral("Quarn Qt - ClockSetup"));
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    column->addLayout(row);

    m_sound = new QToolButton(this);
    m_sound->setCheckable(true);
    m_sound->setIcon(getIcon(LumoIcon::Loudspeaker));
    m_sound->setIconSize(QSize(48, 48).expandedTo(QApplication::globalStrut()));
    m_sound->setChecked(clock->m_soundOn);
    connect(m_sound, &QToolButton::toggled, this, &QuarnClockConfig::soundToggled);
    row->addWidget(m_sound);
    row->addSpacing(30);
    row->addStretch();

    m_time = new QTimeEdit(this);
    m_time->setDisplayFormat(QStringLiteral("mm:ss"));
    // Only a starting range: showEvent raises the upper bound to the clock's maximum.
    m_time->setTimeRange(QTime(0, 0), QTime(0, 5));
    row->addWidget(m_time);

    auto *buttons = new QVBoxLayout;
    auto *set = new QPushButton(tr("Set"), this);
    connect(set, &QPushButton::clicked, this, &QuarnClockConfig::setClock);
    buttons->addWidget(set);
    auto *setStart = new QPushButton(tr("Set + Start"), this);
    connect(setStart, &QPushButton::clicked, this, &QuarnClockConfig::startClock);
    buttons->addWidget(setStart);
    row->addLayout(buttons);

    if (clock->m_soundsPossible) {
        m_soundBox = new QGroupBox(this);
        auto *modes = new QVBoxLayout(m_soundBox);
        auto *group = new QButtonGroup(m_soundBox);
        auto *everyMinute = new QRadioButton(tr("Minutenton"), m_soundBox);
        auto *atEnd = new QRadioButton(QStringLiteral("nur Ende"), m_soundBox);
        group->addButton(everyMinute, 0);
        group->addButton(atEnd, 1);
        (clock->m_endSoundOnly ? atEnd : everyMinute)->setChecked(true);
        modes->addWidget(everyMinute);
        modes->addWidget(atEnd);
        connect(group, &QButtonGroup::idClicked, this, &QuarnClockConfig::setMode);
        column->addWidget(m_soundBox);
    }
    // Enables or disables the sound box to match, and writes the current choice back to the
    // settings.
    soundToggled(clock->m_soundOn);
}

void QuarnClockConfig::soundToggled(bool on)
{
    m_clock->m_soundOn = on;
    LumoProps::instance()->setInt(LumoPropKeys::ClockSoundOn, on ? 1 : 0);
    if (m_soundBox)
        m_soundBox->setEnabled(on);
}

void QuarnClockConfig::setMode(int mode)
{
    m_clock->m_endSoundOnly = mode != 0;
    LumoProps::instance()->setInt(LumoPropKeys::ClockSoundAtEnd, mode != 0 ? 1 : 0);
}

void QuarnClockConfig::startClock()
{
    // Seconds within the hour, since the editor shows only minutes and seconds.
    int t = QTime(0, 0).secsTo(m_time->time()) % 3600;
    qDebug("time= %d", t);
    // The editor holds the time left: maximum 300 and 01:00 edited give 240 elapsed seconds.
    if (m_clock->isCountDown())
        t = int(m_clock->maximum()) - t;
    m_clock->start(t);
    close();
}

void QuarnClockConfig::setClock()
{
    // Starting first puts the clock at the edited time; stopping then leaves it standing there.
    startClock();
    m_clock->stop();
}

void QuarnClockConfig::showEvent(QShowEvent *e)
{
    const int maximum = int(m_clock->maximum());
    const int last = m_clock->lastSeconds();
    // A clock standing past its maximum counts down to below zero; the editor
    // shows the nearest time it can hold.
    const int shown = qBound(0, m_clock->isCountDown() ? maximum - last : last, maximum);
    // The range comes before the time, so setTime is not clamped to an older, smaller maximum.
    m_time->setMaximumTime(fromSeconds(maximum));
    m_time->setTime(fromSeconds(shown));
    qDebug("QuarnClockConfig::showEvent max=%d:%02d time=%d:%02d", maximum / 60, maximum % 60, shown / 60, shown % 60);
    QDialog::showEvent(e);
    m_time->setFocus();
    // Section 0 is the minutes, so typing begins there.
    m_time->setCurrentSectionIndex(0);
}
