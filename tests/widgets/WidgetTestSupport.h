#pragma once

// What the tests of the hall's windows share: the fixed font that makes
// fitted sizes machine-independent, where screenshots go, whether every
// fitted label can be read, menu entries by text, the records a chief's
// station sends and a hand-moved clock.

#include <QAbstractButton>
#include <QDateTime>
#include <QMenu>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QTextCursor>
#include <QTextTable>
#include <QWidgetAction>
#include <QtTest>

#include <functional>

#include "LanguageManager.h"
#include "ManualClock.h"
#include "NetMessages.h"
#include "QuarnClock.h"
#include "ResizeLabel.h"
#include "ShotSupport.h"

namespace WidgetTest {

using ShotTest::Family;
using ShotTest::useFixedFont;

#ifdef QUARN_SHOT_DIR
// Saves a screenshot for a person to look at and prints where it went.
inline void saveShot(const QImage &image, const QString &name)
{
    const QString path = QDir(QStringLiteral(QUARN_SHOT_DIR)).filePath(name + QStringLiteral(".png"));
    QVERIFY2(ShotTest::saveShot(image, path), qPrintable(path));
}
#endif

// Why a visible fitted label inside `area` cannot be read: its text needs
// more room than the label has, or the label lies outside `area`. Empty when
// every label fits. Labels refit a moment after a resize, so wait for this
// before a screenshot.
inline QString labelMisfit(const QWidget &area)
{
    const QRect all(QPoint(0, 0), area.size());
    const auto labels = area.findChildren<ResizeLabel *>();
    for (const ResizeLabel *l : labels) {
        if (!l->isVisibleTo(&area) || l->text().isEmpty())
            continue;
        const QRect r(l->mapTo(&area, QPoint(0, 0)), l->size());
        if (!all.contains(r))
            return QString("%1 outside %2").arg(l->objectName(), QLatin1String(area.metaObject()->className()));
        const int flags = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
        const QRect ink = QFontMetrics(l->font()).boundingRect(QRect(QPoint(0, 0), l->size()), flags, l->text());
        if (ink.width() > l->width() || ink.height() > l->height())
            return QString("%1 '%2' needs %3x%4 in %5x%6")
                .arg(l->objectName(), l->text())
                .arg(ink.width())
                .arg(ink.height())
                .arg(l->width())
                .arg(l->height());
    }
    return QString();
}
inline bool labelsFit(const QWidget &area) { return labelMisfit(area).isEmpty(); }

// A menu entry by its text, also in submenus; null when there is none.
inline QAction *entry(QMenu *menu, const QString &text)
{
    const auto actions = menu->actions();
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = entry(a->menu(), text))
                return inner;
    }
    return nullptr;
}
// A menu entry by the texts of its submenus and its own; null when there is
// none.
inline QAction *entryAt(QMenu *menu, const QStringList &path)
{
    if (!menu || path.isEmpty())
        return nullptr;
    const auto actions = menu->actions();
    for (QAction *a : actions) {
        if (a->text() != path.first())
            continue;
        if (path.size() == 1)
            return a;
        return entryAt(a->menu(), path.mid(1));
    }
    return nullptr;
}

// What a menu shows, one line per entry: its text, "-" for a separator, the
// check box's text for an entry that is a widget; an entry of a submenu
// after the submenu's title and " > ". The entries of the submenus titled
// in `closed` are left out (a font menu holds the families of the machine).
inline QStringList menuOutline(QMenu *menu, const QStringList &closed = QStringList(),
                               const QString &prefix = QString())
{
    QStringList lines;
    const auto actions = menu->actions();
    for (QAction *a : actions) {
        QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
        if (auto *widgetEntry = qobject_cast<QWidgetAction *>(a)) {
            const QAbstractButton *box =
                widgetEntry->defaultWidget() ? widgetEntry->defaultWidget()->findChild<QAbstractButton *>() : nullptr;
            text = box ? box->text() : QStringLiteral("<widget without box>");
        }
        lines << prefix + text;
        if (a->menu() && !closed.contains(a->text()))
            lines << menuOutline(a->menu(), closed, prefix + a->text() + QStringLiteral(" > "));
    }
    return lines;
}

// The menu and its submenus, except those titled in `closed`, each opened
// as a popup, side by side in one picture, as a person sees them. Null when
// one did not open.
inline QImage openedMenus(QMenu *menu, const QStringList &closed = QStringList())
{
    // In the order of the outline: a submenu right after its parent.
    QList<QMenu *> menus;
    const std::function<void(QMenu *)> collect = [&](QMenu *m) {
        menus << m;
        const auto actions = m->actions();
        for (QAction *a : actions)
            if (a->menu() && !closed.contains(a->text()))
                collect(a->menu());
    };
    collect(menu);
    QList<QImage> shots;
    for (QMenu *m : qAsConst(menus)) {
        m->popup(QPoint(0, 0));
        if (!QTest::qWaitFor([m] { return m->isVisible(); }, 5000))
            return QImage();
        shots << m->grab().toImage();
        m->hide();
    }
    const int gap = 12;
    QSize size(gap, 0);
    for (const QImage &shot : qAsConst(shots))
        size = QSize(size.width() + shot.width() + gap, qMax(size.height(), shot.height() + 2 * gap));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    int x = gap;
    for (const QImage &shot : qAsConst(shots)) {
        painter.drawImage(x, gap, shot);
        x += shot.width() + gap;
    }
    return picture;
}

// A popup that stands in for a hidden menu bar, through a change of
// language: German, English, German again, as the language dialog switches.
// After each switch the menu's outline must come to the one of that language
// (the font menu stays closed: it lists the families of the machine); after
// the second and the third, `shot` gets the opened menus, the step (2, 3)
// and the language's code for its file name. The caller checks
// QTest::currentTestFailed() afterwards.
inline void languageRoundTrip(QMenu *menu, const QStringList &german, const QStringList &english,
                              const std::function<void(const QImage &, int step, const QString &code)> &shot)
{
    struct Step {
        const char *code;
        const QStringList &outline;
    };
    const Step steps[] = {{"DE", german}, {"GB", english}, {"DE", german}};
    const QStringList closed{QStringLiteral("Schrift"), QStringLiteral("Font")};
    for (int i = 0; i < 3; ++i) {
        LanguageManager::setLanguage(QLatin1String(steps[i].code), QString());
        QTRY_COMPARE_WITH_TIMEOUT(menuOutline(menu, closed), steps[i].outline, 10000);
        if (i > 0) {
            const QImage picture = openedMenus(menu, closed);
            QVERIFY(!picture.isNull());
            shot(picture, i + 1, QLatin1String(steps[i].code));
        }
    }
}

// The plain text of a table cell.
inline QString cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// A starter as a chief's station announces it; what is not given stays
// empty.
inline NetStarterLong starterRecord(int nr, const char *name, const char *club, const char *kategorie, int category = 0,
                                    quint32 given = 0, int exercises = 0, const char *verband = "",
                                    const char *nation = "", int state = 0)
{
    NetStarterLong s{};
    s.Startnummer = quint16(nr);
    s.State = quint8(state);
    s.Uebungen = quint8(exercises);
    s.aufgestellt = given;
    s.category = quint32(category);
    qstrncpy(s.WbName, name, sizeof s.WbName);
    qstrncpy(s.Vereine, club, sizeof s.Vereine);
    qstrncpy(s.Kategorie, kategorie, sizeof s.Kategorie);
    qstrncpy(s.Verband, verband, sizeof s.Verband);
    qstrncpy(s.Nation, nation, sizeof s.Nation);
    return s;
}

// A running (state 1) or final score as a chief's station sends it.
inline NetStarter scoreRecord(int nr, int points, int state = 1, int progress = 0, const char *name = "",
                              int points2 = 0)
{
    NetStarter s{};
    s.Startnummer = quint16(nr);
    s.State = quint8(state);
    s.progress = quint8(progress);
    s.Punkte = points;
    s.Punkte2 = points2;
    qstrncpy(s.Name, name, sizeof s.Name);
    return s;
}

// A local time of the day the training-times tests play on.
inline time_t at(int h, int m, int s = 0) { return QDateTime(QDate(2024, 3, 9), QTime(h, m, s)).toSecsSinceEpoch(); }

// The text of the fitted label of that object name.
inline QString labelText(QWidget &w, const char *name)
{
    const ResizeLabel *l = w.findChild<ResizeLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// The countdown of a training-times pane as the hall sees it: its text, or
// empty while hidden.
inline QString countdownOf(QWidget &pane)
{
    const ResizeLabel *l = pane.findChild<ResizeLabel *>(QStringLiteral("countdown"));
    return !l ? QStringLiteral("<no countdown>") : l->isHidden() ? QString() : l->text();
}

// Ticks the clock's display every 500 ms of the hand-moved time up to `ms`
// after the monotonic time `from`.
inline void tickTo(QuarnClock &clock, ManualClock &time, qint64 from, qint64 ms)
{
    while (time.monotonicMs() - from + 500 <= ms) {
        time.advanceMs(500);
        clock.updateDisplay();
    }
}

// What a widget and its children are made to paint and lay out anew, as
// "name painted" and "name laid out", from the moment the record starts.
class RedrawRecord : public QObject {
public:
    explicit RedrawRecord(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~RedrawRecord() override { qApp->removeEventFilter(this); }

    QStringList seen;

    // One round of the pending events; true when it brought nothing to the
    // record. Wait for this (QTRY_VERIFY) before a record starts.
    bool settled()
    {
        const int before = seen.size();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return seen.size() == before;
    }
    // Runs the pending events until a round brings nothing more (a bounded
    // number of rounds), so that the record holds all they drew.
    void drain()
    {
        for (int round = 0; round < 20 && !settled(); ++round) {
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        if ((paint || event->type() == QEvent::LayoutRequest) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w == m_root || m_root->isAncestorOf(w)) {
                const QString name =
                    w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
                seen << name + (paint ? QStringLiteral(" painted") : QStringLiteral(" laid out"));
            }
        }
        return false;
    }

private:
    QWidget *m_root;
};

// Bounding box of the pixels that differ clearly from the background colour.
inline QRect inkBox(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(line[x]) - qGray(background)) > 96) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            box |= QRect(first, y, last - first + 1, 1);
    }
    return box;
}

} // namespace WidgetTest
