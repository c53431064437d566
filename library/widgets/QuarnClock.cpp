#include "QuarnClock.h"

#include "LabelButton.h"
#include "LumoClock.h"
#include "LumoIcons.h"
#include "LumoProps.h"
#include "QuarnClockConfig.h"
#include "ResizeLabel.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSound>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

namespace {

constexpr int TickMs = 500;
constexpr int WarningSeconds = 15;

} // namespace

QuarnClock::QuarnClock(ResizeLabel *label) : QWidget(nullptr), m_label(label), m_clock(LumoClock::system())
{
    setMaxTime(5, true);
    reset();
}

QuarnClock::QuarnClock(QWidget *parent, bool withButtons, int mode)
    : QWidget(parent), m_withButtons(withButtons), m_singleButton(withButtons && mode == 1),
      m_clock(LumoClock::system())
{
    auto *grid = new QGridLayout(this);
    m_endSoundOnly = LumoProps::instance()->getInt(LumoPropKeys::ClockSoundAtEnd, 1) != 0;

    m_timeButton = new LabelButton(this);
    m_timeButton->setFlat(!m_singleButton);
    grid->addWidget(m_timeButton, 0, 1, Qt::AlignHCenter);

    if (m_singleButton) {
        connect(m_timeButton, &QPushButton::pressed, this, &QuarnClock::startStop);
        connect(m_timeButton, &LabelButton::doubleClicked, this, &QuarnClock::config);
    } else if (withButtons) {
        grid->setContentsMargins(5, 5, 5, 5);
        const int narrow = QFontMetrics(font()).horizontalAdvance(QStringLiteral(" 0:00 "));

        auto *setup = new QPushButton(getIcon(LumoIcon::AlarmClock), QString(), this);
        setup->setMaximumWidth(narrow);
        setup->setFocusPolicy(Qt::NoFocus);
        connect(setup, &QPushButton::clicked, this, &QuarnClock::config);
        grid->addWidget(setup, 0, 2);

        auto *row = new QHBoxLayout;
        m_startStopButton = new QPushButton(this);
        m_startStopButton->setFocusPolicy(Qt::NoFocus);
        connect(m_startStopButton, &QPushButton::pressed, this, &QuarnClock::startStop);
        row->addWidget(m_startStopButton);
        row->addStretch(10);

        m_toggle = new QToolButton(this);
        m_toggle->setCheckable(true);
        m_toggle->setFocusPolicy(Qt::NoFocus);
        const int side = m_toggle->sizeHint().height();
        QIcon arrows;
        arrows.addPixmap(getIcon(LumoIcon::Up).pixmap(side, side), QIcon::Normal, QIcon::Off);
        arrows.addPixmap(getIcon(LumoIcon::Down).pixmap(side, side), QIcon::Normal, QIcon::On);
        m_toggle->setIcon(arrows);
        m_toggle->setToolTip(tr("Umschalten Uhr hoch-/herunter zählen"));
        connect(m_toggle, &QToolButton::toggled, this, qOverload<bool>(&QuarnClock::setCountDown));
        connect(m_toggle, &QToolButton::toggled, this, &QuarnClock::countDown);
        row->addWidget(m_toggle);
        grid->addLayout(row, 1, 1);

        m_resetButton = new QPushButton(QStringLiteral("0:00"), this);
        m_resetButton->setFocusPolicy(Qt::NoFocus);
        m_resetButton->setMaximumWidth(narrow);
        connect(m_resetButton, &QPushButton::clicked, this, &QuarnClock::resetClock);
        grid->addWidget(m_resetButton, 1, 2);

        m_soundsPossible = true;
        m_soundOn = LumoProps::instance()->getInt(LumoPropKeys::ClockSoundOn, 0) != 0;
    } else {
        grid->setContentsMargins(0, 0, 0, 0);
        m_soundOn = false;
    }

    setMaxTime(5, true);
    reset();
    QTimer::singleShot(100, this, qOverload<>(&QuarnClock::setCountDown));
}

QuarnClock::~QuarnClock() = default;

void QuarnClock::setClock(const LumoClock *clock) { m_clock = LumoClock::orSystem(clock); }

void QuarnClock::setEndSound(const QString &fileName)
{
    if (QFile::exists(fileName))
        m_endSound = fileName;
}

void QuarnClock::languageChanged()
{
    if (!m_startStopButton)
        return;
    m_startStopButton->setVisible(uint(m_lastSeconds) < m_maximum);
    if (isRunning()) {
        m_resetButton->hide();
        m_startStopButton->setText(tr("Stop"));
    } else if (m_lastSeconds == 0) {
        m_startStopButton->setText(tr("Start"));
        m_resetButton->hide();
    } else {
        m_resetButton->show();
        m_startStopButton->setText(tr("Weiter"));
    }
}

void QuarnClock::start(int sec)
{
    halt();
    m_startMs = m_clock->monotonicMs() - qint64(qMax(sec, 0)) * 1000;
    m_timerId = startTimer(TickMs, Qt::CoarseTimer);
    m_freshStart = true;
    updateDisplay();
    emit started(sec);
    languageChanged();
}

void QuarnClock::stop()
{
    m_stoppedAtMaximum = false;
    halt();
    if (!m_stoppedAtMaximum)
        emit stopped();
}

// Stops the timer without a signal. The two updates while the timer id is
// still set leave the last elapsed second on display with a steady colon.
void QuarnClock::halt()
{
    if (m_timerId != -1 && !m_halting) {
        m_halting = true;
        killTimer(m_timerId);
        updateDisplay();
        updateDisplay();
        m_timerId = -1;
        m_holdLast = false;
        m_halting = false;
    }
    languageChanged();
}

void QuarnClock::reset()
{
    m_startMs = m_clock->monotonicMs();
    m_lastSeconds = 0;
    m_holdLast = false;
    updateDisplay();
    halt();
    if (m_timeButton) // the full form
        emit reseted();
}

void QuarnClock::resetClock()
{
    if (!isRunning())
        reset();
}

void QuarnClock::goOn() { start(m_lastSeconds); }

void QuarnClock::startStop()
{
    if (isRunning())
        stop();
    else if (m_lastSeconds != 0)
        goOn();
    else
        start(0);
    languageChanged();
}

void QuarnClock::config()
{
    if (!m_timeButton)
        return; // the display-only form has no set-up
    if (!m_config)
        m_config = new QuarnClockConfig(this);
    m_config->show();
}

void QuarnClock::setCountDown(bool down)
{
    m_countDown = down;
    qDebug("QuarnClock::setCountDown %p", static_cast<void *>(this));
    if (m_toggle)
        m_toggle->setChecked(down);
    updateDisplay();
    if (m_resetButton)
        m_resetButton->setText(QString::asprintf("%d:00", down ? int(m_maximum / 60) : 0));
}

void QuarnClock::hideToggle(bool hide)
{
    if (m_toggle)
        m_toggle->setVisible(!hide);
}

void QuarnClock::setMaxTime(uint t, bool stop)
{
    if (t < 60)
        t *= 60;
    m_maximum = t;
    qDebug("maxTime=%d", int(t));
    emit maxTime(t);
    if (m_countDown && m_resetButton)
        m_resetButton->setText(QString::asprintf("%d:00", int(m_maximum / 60)));
    m_stopAtMaximum = stop;
}

void QuarnClock::timerEvent(QTimerEvent *) { updateDisplay(); }

void QuarnClock::playSound(const QString &fileName) { QSound::play(fileName); }

int QuarnClock::currentSeconds() const
{
    if (!isRunning() || m_holdLast)
        return m_lastSeconds;
    // A second counts 100 ms before it is complete, so that a tick a little
    // early does not show the old second once more.
    return int((m_clock->monotonicMs() - m_startMs + 100) / 1000);
}

void QuarnClock::showTime(int s, bool steadyColon)
{
    const int v = m_countDown ? int(m_maximum) - s : s;
    const int dm = (v / 60) % 60;
    const int ds = v % 60;
    auto text = [&](char separator) { return QString::asprintf("%d%c%02d", dm, separator, qMax(ds, 0)); };
    const char separator = steadyColon ? ':' : ' ';
    if (m_label) {
        // A tick that shows what is shown already touches nothing: no fit, no
        // layout, no repaint.
        const QString shown = text(separator);
        if (m_label->text() == shown)
            return;
        // The label fits its font to its text. Fitted to the time with the
        // wider of colon and blank, the digits keep their size while the colon
        // blinks instead of pulsing once a second; the fit is needed only
        // when that text changes, once a second.
        const QFontMetrics fm(m_label->font());
        const char wider = fm.horizontalAdvance(QLatin1Char(' ')) > fm.horizontalAdvance(QLatin1Char(':')) ? ' ' : ':';
        const QString reference = text(wider);
        if (reference != m_fittedReference) {
            m_fittedReference = reference;
            m_label->setText(reference);
        }
        if (m_label->text() != shown)
            m_label->QLabel::setText(shown);
    } else if (m_timeButton) {
        m_timeButton->setText(text(separator));
    }
}

void QuarnClock::updateDisplay()
{
    const int s = currentSeconds();
    // The first update of a new second shows a blank, the next one the colon:
    // with the 500 ms tick the colon blinks once a second.
    showTime(s, s == 0 || s == m_lastSeconds);

    const bool fresh = m_freshStart;
    m_freshStart = false;
    if (s != m_lastSeconds) {
        // A start at a given second raises only that second's events, not
        // those of the time it skips; a late tick raises all it passed.
        const int from = (fresh || s < m_lastSeconds) ? s : m_lastSeconds + 1;
        for (int k = from; k <= s; ++k) {
            if (!secondPassed(k))
                return;
        }
    }
    m_lastSeconds = s;
}

bool QuarnClock::secondPassed(int k)
{
    const int m = (k / 60) % 60;
    const int v = m_countDown ? int(m_maximum) - k : k;
    const int ds = v % 60;
    const bool onMinute = ds == 0 && m != 0;

    if (m_soundsPossible && m_soundOn && onMinute)
        playMinuteSound(k, (v / 60) % 60);

    if (uint(k) > m_maximum && m_stopAtMaximum) {
        m_lastSeconds = k;
        m_holdLast = true;
        if (m_halting) {
            // Stopping or restarting already: only report the stop.
            m_stoppedAtMaximum = true;
            emit stopped();
        } else {
            stop();
        }
        return false;
    }
    if (onMinute)
        emit minute(m);
    // Also on a minute: with a maximum of a quarter past, the warning falls on
    // a whole minute and the relay lamps must still blink.
    if (qint64(k) == qint64(m_maximum) - WarningSeconds)
        emit Achtung();
    return true;
}

void QuarnClock::playMinuteSound(int k, int displayMinute)
{
    QString file;
    if (uint(k) == m_maximum && !m_endSound.isEmpty())
        file = m_endSound;
    else if (uint(k) == m_maximum || !m_endSoundOnly)
        file = QDir::currentPath() + QString::asprintf("/%s/%d.wav", "WAVE", displayMinute);
    if (file.isEmpty())
        return;
    qDebug("Soundfile=%s", qPrintable(file));
    playSound(file);
}
