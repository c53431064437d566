// The score viewer's ranking view, place and logos: everything it derives
// from the results of the other starters and from the logo files.

#include "WertungViewer.h"

#include "DateiDialog.h"
#include "FixedText.h"
#include "LanguageManager.h"
#include "LumoPrompt.h"
#include "LumoPunkte.h"
#include "LumoTextView.h"
#include "LumoTools.h"
#include "NetStore.h"
#include "ResizeLabel.h"

#include <QDebug>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSet>

#include <cstdlib>

namespace {

QString bigCentred(const QString &html)
{
    return QStringLiteral("<html><center><font size=\"+2\"><b>%1</b></font></center></html>").arg(html);
}

// The first file of the listing named key, a dot and any extension. The key
// is compared as it stands: a starter's club or nation text is no pattern.
QString logoFileOf(const QStringList &files, const QString &key)
{
    // A key "GER" matches "ger.png" or "GER.old.jpg" but not "GERMANY.png", because the dot is
    // part of the prefix. With several matches, the first in the listing's order wins. An empty
    // key is never passed: it would match any name that starts with a dot.
    const QString prefix = key + QLatin1Char('.');
    for (const QString &f : files)
        if (f.startsWith(prefix, Qt::CaseInsensitive))
            return f;
    return QString();
}

// Read as the logo label reads it: the format from the contents.
QImage readImage(const QString &path)
{
    QImageReader reader(path);
    // Deciding from the contents lets a file whose extension does not fit its format still load. A
    // failed read gives a null image, which setLogoType reports as unreadable and loadLogo shows
    // as no logo.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Lists only readable files, sorted by name, so logoFileOf picks the same file each time. A
// directory that does not exist lists nothing, so every key then counts as missing.
QStringList logoFiles(const QDir &dir) { return dir.entryList(QDir::Files | QDir::Readable, QDir::Name); }

} // namespace

QString WertungViewer::logoDirectory(int type)
{
    // The paths are relative, so a QDir made from them resolves against the working directory.
    // NoLogo and any other value give an empty string, which setLogoType takes as no logo at all.
    switch (type) {
    case NationLogo: return QStringLiteral("LOGOS/Nationen");
    case VerbandLogo: return QStringLiteral("LOGOS/Verband");
    case ClubLogo: return QStringLiteral("LOGOS/Clubs");
    default: return QString();
    }
}

// --- ranking view -------------------------------------------------------------

void WertungViewer::showRanking(const QString &html)
{
    // Any new text drops the remembered place view, so a change of language cannot write a place
    // text over it. While scoring is disallowed, the view's visibility stays as it is and only its
    // text changes.
    m_placeView = PlaceView();
    if (m_allowScore) {
        m_ranking->show();
        m_rankingGraphic->hide();
    }
    m_ranking->newText(html);
}

void WertungViewer::showLastResult(int number, const char *name, int points, const char *nation)
{
    // Name and nation are fixed-size fields, read up to their size. A null or empty name blanks
    // the view rather than showing a start number alone. Negative points show as 0, and both texts
    // are escaped because they come from the LAN.
    const QString who = name ? fixedText(name, sizeof m_previous.WbName) : QString();
    if (who.isEmpty()) {
        showRanking(QStringLiteral(""));
        return;
    }
    QString html = QString::asprintf("<html><table width=\"100%%\"><tr><td>%d&nbsp;</td><td>", number);
    html += who.toHtmlEscaped();
    if (nation)
        html += QStringLiteral(" (%1)").arg(fixedText(nation, sizeof m_previous.Nation).toHtmlEscaped());
    html += QStringLiteral("</td><td align=\"right\">%1</td></tr></table></html>").arg(punkteToString(qMax(points, 0)));
    showRanking(html);
}

void WertungViewer::loadRanking()
{
    // Cleared first, so every early return leaves an empty list, for which showRankingAround draws
    // nothing. A starter out of competition gets no neighbours.
    m_rankingList.rows.clear();
    if (!m_store || m_store->isOOC(m_current.Startnummer))
        return;
    QString title;
    ACStartResultlist list;
    if (m_useFactors)
        m_store->getFactorList(title, list, true);
    else
        m_store->getDisziList(title, list, int(m_current.category), 0, false);
    m_rankingList = list.judgedOnly();
    const int shown = shownStartNumber();
    // Worked example: places 1, 2, 3, 4 with the shown starter at 2. After removal, the rows at 3
    // and 4 become 2 and 3, so the list reads 1, 2, 3 again. An own place of 0 or less shifts
    // nothing, and only the first row of that number is removed.
    for (int i = 0; i < m_rankingList.rows.size(); ++i) {
        if (m_rankingList.rows.at(i).startnummer == shown) {
            // The starter's own result (a final score is in the store before
            // the place message comes) leaves no gap in the places of the
            // others: they are the places the running score is measured by.
            const int own = m_rankingList.rows.at(i).place;
            m_rankingList.rows.remove(i);
            if (own > 0)
                for (ACStartResult &row : m_rankingList.rows)
                    if (row.place > own)
                        --row.place;
            break;
        }
    }
}

int WertungViewer::factoredPoints(int points, int category) const
{
    if (m_useFactors && m_store)
        return m_store->applyFactor(points, category);
    return points;
}

void WertungViewer::showRankingAround(int points)
{
    const QVector<ACStartResult> &rows = m_rankingList.rows;
    if (rows.isEmpty())
        return;
    if (m_graphical) {
        drawGraphicalRanking(points);
        return;
    }

    // Relies on rows sorted from best to worst result. i is the first row at or below the running
    // score, so rows i-1 and i are the neighbours above and below. At i = 0 only the best row is
    // shown; at i = size only the last.
    int i = 0;
    while (i < rows.size() && rows.at(i).result > points)
        ++i;

    QString html = QStringLiteral("<html><table width=\"100%\">");
    QString above;
    QString below;
    // Worked example: results 900, 800, 700 at places 1, 2, 3 and a score of 750 give i = 2. The
    // 800 row sets "(50)" above and place 3; the 700 row sets "(50)" below, place 3 again, and is
    // listed as 4. A score of 800 ties: the row and the score share place 2.
    for (int j = qMax(i - 1, 0); j <= i && j < rows.size(); ++j) {
        const ACStartResult &row = rows.at(j);
        const int k = row.place;
        const int h = qMax(row.result, 0);
        // A row without a place blanks the place label and is left out of the table.
        if (k < 1) {
            clearPlace(QStringLiteral(" "));
            continue;
        }
        const QString d = QStringLiteral("(%1)").arg(punkteToString(std::abs(h - points)));
        int rowPlace = k;
        if (h > points) {
            above = d;
            showPlace(k + 1);
        } else {
            below = d;
            showPlace(k);
            if (h < points)
                rowPlace = k + 1; // the running score moves ahead of it
        }
        QString nations;
        if (m_logoType == NationLogo)
            nations = QStringLiteral(" (%1)").arg(row.nations.join(QLatin1Char('/')).toHtmlEscaped());
        html += QStringLiteral("<tr><td align=\"left\"><b>%1</b></td><td >%2%3</td>"
                               "<td align=\"right\"><b>%4</b></td></tr>")
                    .arg(rowPlace)
                    .arg(row.name.toHtmlEscaped(), nations, punkteToString(h));
    }
    html += QStringLiteral("</table></html>");
    setSteadyText(m_deltaAbove, above, DeltaDigits);
    setSteadyText(m_deltaBelow, below, DeltaDigits);
    showRanking(html);
}

// The running score as a V on an axis of the competitors' results: 10 points
// across the width, the score 7 points (5 with the second score) from the
// left, a tick for every competitor, the gaps to the neighbours at the ends.
void WertungViewer::drawGraphicalRanking(int points)
{
    // With scoring disallowed nothing changes, not even the delta labels or the place.
    if (!m_allowScore)
        return;
    m_ranking->hide();
    m_rankingGraphic->show();

    const int w = qMax(1, m_content->contentsRect().width());
    const int h = qMax(1, height() * 22 / 100);
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);

    const QColor ink = palette().color(QPalette::WindowText);
    const QPen thin(ink, h / 36);
    const QPen thick(ink, 3 * (h / 36), Qt::SolidLine, Qt::RoundCap);
    const double scale = w / 1000.0;
    // scale maps 1000 result units onto the full width. x0 is the score's position: for a width of
    // 1000 pixels it lies at 700, or 500 with the second score (a hundredth of the width,
    // truncated, times 7 or 5).
    const int x0 = int(w / 1000.0 * 100) * (m_useScoreB ? 5 : 7);
    // Ticks run down from the axis at two thirds of the height to halfway between it and the
    // bottom; the gap texts sit above the axis.
    const int y = 2 * h / 3;
    const int y2 = y + (h - y) / 2;

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(thin);

    const QVector<ACStartResult> &rows = m_rankingList.rows;
    int gapAbove = -1;
    int gapBelow = -1;
    int place = -1;
    bool first = true;
    // Rows run from best to worst, so gapAbove ends on the nearest result at or above the score,
    // and gapBelow keeps the first one below it. Both are set before the position test, so a
    // neighbour beyond the left edge still gets its gap. Results above the score lie right of x0
    // and never end the loop; the first one far enough below to fall left of the pixmap does.
    for (const ACStartResult &row : rows) {
        const int r = row.result;
        if (r >= points)
            gapAbove = r - points;
        // A tie shares the competitor's place, as in the text lines.
        if (r <= points && place == -1)
            place = row.place;
        if (r < points && gapBelow == -1)
            gapBelow = points - r;
        const int x = int((r - points) * scale) + x0;
        if (x < 0)
            break;
        // The axis runs from the left edge to the best result's tick. From there on, every tick,
        // that one included, is drawn with the thick pen.
        if (first) {
            p.drawLine(0, y, x, y);
            p.setPen(thick);
            first = false;
        }
        p.drawLine(x, y, x, y2);
    }
    // A score below every result takes the place after the last row.
    if (place == -1)
        place = rows.size() + 1;

    p.setFont(m_startNumber->font());
    p.setPen(thin);
    const QRect textRect(QPoint(10, 0), QPoint(w - 11, y - 1));
    if (gapBelow != -1) {
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, punkteToString(gapBelow));
        setSteadyText(m_deltaBelow, QStringLiteral("(%1)").arg(punkteToString(gapBelow)), DeltaDigits);
    } else {
        m_deltaBelow->setText(QString());
    }
    if (gapAbove != -1) {
        p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, punkteToString(gapAbove));
        setSteadyText(m_deltaAbove, QStringLiteral("(%1)").arg(punkteToString(gapAbove)), DeltaDigits);
    } else {
        m_deltaAbove->setText(QString());
    }

    QFont marker = m_announced->font();
    marker.setWeight(QFont::Bold);
    p.setFont(marker);
    const int f = QFontMetrics(marker).height();
    // The V's arms reach w/40 to each side of x0. The place number is centred in a box four such
    // widths wide above the axis, and is also shown in the place label.
    const int a = w / 40;
    const int ytop = y - (y - f) / 2;
    p.drawLine(x0 - a, ytop, x0, y);
    p.drawLine(x0, y, x0 + a, ytop);
    p.drawText(QRect(QPoint(x0 - 2 * a, 0), QPoint(x0 + 2 * a - 1, y - 1)), Qt::AlignCenter, QString::number(place));
    p.end();

    showPlace(place);
    m_rankingGraphic->setPixmap(pixmap);
}

// --- place and record ------------------------------------------------------------

QString WertungViewer::placeNumber(int place)
{
    // How the language in force writes a place: its translation says so.
    //: How place numbers are written: "ordinal:en" gives 1st, 2nd, 3rd, 4th place; anything else 1., 2., 3. Platz.
    const bool english = tr("ordinal:de") == QLatin1String("ordinal:en");
    QString number = QString::number(place);
    if (english) {
        // Suffixes come from the last two digits: 1, 21 and 101 give st, 2 and 22 nd, 3 rd, while
        // 11, 12, 13 and 111 give th. A negative place takes the suffix of its absolute value.
        const int lastTwo = std::abs(place) % 100;
        const int last = lastTwo % 10;
        if (lastTwo >= 11 && lastTwo <= 13)
            number += QLatin1String("th");
        else
            number += QLatin1String(last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th");
    } else {
        number += QLatin1Char('.');
    }
    return number;
}

QString WertungViewer::placeText(int place) { return placeNumber(place) + QLatin1Char(' ') + tr("Platz"); }

void WertungViewer::showPlace(int place)
{
    // Remembers the place so a change of language can write it anew, and marks it as no longer the
    // start sample's.
    m_samplePlace = false;
    m_shownPlace = place;
    setSteadyText(m_place, placeNumber(place), PlaceDigits);
}

void WertungViewer::clearPlace(const QString &text)
{
    m_samplePlace = false;
    // A shown place of 0 tells a change of language that there is nothing to write anew.
    m_shownPlace = 0;
    m_place->setText(text);
}

void WertungViewer::Platz(int place)
{
    PlaceView view;
    view.shown = true;
    view.place = place;
    if (m_useFactors) {
        // With factors, the score label shows the factored score between stars and the raw score
        // after a slash; a negative raw score counts as 0. The factored place is that of the first
        // row at or below the factored score, so a tie shares its place. A score below every row
        // gets the place after the last, and an empty list leaves it 0, so only the sent place
        // shows.
        const int f = qMax(qint32(m_current.aufgestellt), 0);
        const int h = factoredPoints(f, int(m_current.category));
        setSteadyText(m_score, QStringLiteral("* %1 * / %2").arg(punkteToString(h), punkteToString(f)), ScoreDigits);
        loadRanking();
        if (!m_rankingList.rows.isEmpty()) {
            view.factored = m_rankingList.rows.size() + 1;
            for (const ACStartResult &row : qAsConst(m_rankingList.rows)) {
                if (row.result <= h) {
                    view.factored = row.place;
                    break;
                }
            }
        }
    }
    view.outOfCompetition = m_store && m_store->isOOC(m_current.Startnummer);
    showRanking(placeViewHtml(view)); // forgets the place view, as any other text does
    m_placeView = view;
    // The place now stands in the ranking view, so the place label and both deltas are blanked.
    clearPlace();
    m_deltaAbove->setText(QString());
    m_deltaBelow->setText(QString());
}

QString WertungViewer::placeViewHtml(const PlaceView &view)
{
    QString text;
    // Being out of competition outranks any place. With a factored place 3 and a sent place 4, the
    // text reads "3. Platz  (4)".
    if (view.outOfCompetition)
        text = tr("Ergebnis");
    else if (view.factored > 0)
        text = placeText(view.factored) + QStringLiteral("  (%1)").arg(view.place);
    else
        text = placeText(view.place);
    return bigCentred(text);
}

// Calls newText directly rather than showRanking, so the remembered place view survives for the
// next change of language.
void WertungViewer::rewritePlaceView()
{
    // Only the text: what the view shows or hides stays as it is.
    if (m_placeView.shown)
        m_ranking->newText(placeViewHtml(m_placeView));
}

void WertungViewer::displayRecord(int number, const QString &text)
{
    // A record for another start number is only logged. The text is escaped because it comes from
    // the LAN.
    if (number == shownStartNumber())
        showRanking(bigCentred(text.toHtmlEscaped()));
    else
        qDebug("startnumber differ: %d != %d", shownStartNumber(), number);
}

// --- logos -------------------------------------------------------------------------

QString WertungViewer::logoKey(const QString &text) const { return DateiDialog::correctFileName(text, false); }

void WertungViewer::setLogoType(WertungViewer::LogoType type) { setLogoType(type, ACStartResultlist()); }

void WertungViewer::setLogoType(WertungViewer::LogoType type, const ACStartResultlist &list)
{
    // An unknown type switches logos off but keeps the previous directory. The check below runs
    // only with logos on and a non-empty list, which the one-argument overload never passes.
    const QString dirName = logoDirectory(type);
    m_logoType = dirName.isEmpty() ? NoLogo : int(type);
    if (!dirName.isEmpty())
        m_logoDir = QDir(dirName);

    if (m_logoType != NoLogo && !list.rows.isEmpty()) {
        const QStringList files = logoFiles(m_logoDir);
        QString message;
        int withoutText = 0;
        int missing = 0;
        int unreadable = 0;
        QStringList missingNames;
        QStringList unreadableFiles;
        for (const ACStartResult &row : list.rows) {
            const QStringList &texts =
                m_logoType == NationLogo ? row.nations : (m_logoType == VerbandLogo ? row.federations : row.clubs);
            // Several nations, federations or clubs of one starter are joined by underscores into
            // one key. A starter whose key comes out empty is listed by start number in the
            // missing-text part.
            const QString key = logoKey(texts.join(QLatin1Char('_')));
            if (key.isEmpty()) {
                if (withoutText == 0) {
                    const int label = m_logoType == NationLogo ? 63 : (m_logoType == ClubLogo ? 11 : 10);
                    message = tr("Bei folgenden Startern <b>fehlt die Angabe</b> für <b>") + baseText(label) +
                              QStringLiteral(":<br>");
                }
                message += QStringLiteral("%1 ").arg(row.startnummer);
                ++withoutText;
                continue;
            }
            const QString file = logoFileOf(files, key);
            if (file.isEmpty()) {
                // Missing and unreadable counts are per starter, while the lists name each key or
                // file once. Three starters of one nation without a file count 3 but name the key
                // once.
                ++missing;
                if (!missingNames.contains(key))
                    missingNames << key;
                continue;
            }
            if (readImage(m_logoDir.path() + QDir::separator() + file).isNull()) {
                ++unreadable;
                if (!unreadableFiles.contains(file))
                    unreadableFiles << file;
            }
        }

        if (withoutText > 0)
            message += QStringLiteral("<br></b>") +
                       tr("Dies betrifft <b>insgesamt %d starter</b>!")
                           .replace(QLatin1String("%d"), QString::number(withoutText)) +
                       QStringLiteral("</b>");
        const QString dirText = m_logoDir.path().toHtmlEscaped();
        auto section = [&](const QString &head, const QStringList &names, int count) {
            message += message.isEmpty() ? QStringLiteral("<html>") : QStringLiteral("<br><br>");
            message += head.arg(dirText);
            for (const QString &n : names)
                message += n.toHtmlEscaped() + QStringLiteral(", ");
            message += tr("<br>Dies betrifft <b>insgesamt %1 starter</b>!").arg(count);
        };
        if (!missingNames.isEmpty())
            section(tr("Im Verzeichnis <b>'%1' </b>fehlen folgende Dateien: <br>"), missingNames, missing);
        if (!unreadableFiles.isEmpty())
            section(tr("Im Verzeichnis <b>'%1' </b>können folgende Dateien nicht gelesen werden: <br>"),
                    unreadableFiles, unreadable);
        if (!message.isEmpty()) {
            // The total adds all three counts: with 20 starters, 2 without a text, 3 missing and 1
            // unreadable, it reads 6 of 20.
            message += tr("<br><br><b>Es können bei insgesamt %1 von %2 Startern keine Logos dargestellt "
                          "werden!</b></html>")
                           .arg(withoutText + missing + unreadable)
                           .arg(list.rows.size());
            QWidget *owner = parentWidget();
            // The box belongs to the parent window when there is one, and takes that window's
            // title.
            QMessageBox box(QMessageBox::Information, owner ? owner->windowTitle() : windowTitle(), message,
                            QMessageBox::Ok, owner);
            LumoPrompt::ask(&box);
        }
    }

    if (m_logoType != NoLogo) {
        // With logos, the name's width share shrinks to NameShareBesideLogo to leave room for the
        // framed logo. The current starter's logo is loaded at once either way.
        m_name->setSizePercent(QSize(NameShareBesideLogo, 25));
        m_logo->showFrame(true);
    } else {
        m_name->setSizePercent(QSize(0, 25));
        m_logo->showFrame(false);
    }
    loadLogo();
}

void WertungViewer::loadLogo()
{
    QString text;
    switch (m_logoType) {
    case NationLogo: text = fixedText(m_current.Nation, sizeof m_current.Nation); break;
    case VerbandLogo: text = fixedText(m_current.Verband, sizeof m_current.Verband); break;
    case ClubLogo: text = fixedText(m_current.Vereine, sizeof m_current.Vereine); break;
    default: break;
    }
    const QString key = text.isEmpty() ? QString() : logoKey(text);
    // The directory is listed anew on each call, so a file added while running is found with the
    // next starter. An empty text, no matching file or a failed read all give a null image.
    const QString file = key.isEmpty() ? QString() : logoFileOf(logoFiles(m_logoDir), key);
    const QImage image = file.isEmpty() ? QImage() : readImage(m_logoDir.path() + QDir::separator() + file);
    m_logo->setImage(image);
}
