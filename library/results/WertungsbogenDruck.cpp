// The printed judging sheet: the portrait judging sheet with one judgement
// and the landscape training sheet with four judgements side by side. All
// lengths are millimetres on the paint device, fonts are points.

#include "Wertungsbogen.h"

#include "ExpandedAthlete.h"
#include "Figure.h"
#include "FixedText.h"
#include "LanguageManager.h"
#include "LumoPrompt.h"
#include "LumoProps.h"
#include "LumoPunkte.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <functional>
#include <memory>

namespace {
const char *const kFooterProgram = "Fenko2008 V4.4.7.3";
const char *const kNoReglement = QT_TRANSLATE_NOOP("Wertungsbogen", "KEIN Reglement !!!");

// Millimetres, pens and fonts of the device a painter draws on.
class Units {
public:
    // Takes the painter's font, pen and device as they are at construction, so each paint method
    // builds it after its own save() and after setting any pen it wants as thin. x and y are
    // device dots per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2, so mmY(8) gives 377
    // dots. Without a device both stay 1.0.
    explicit Units(QPainter *p) : base(p->font())
    {
        const QPaintDevice *d = p->device();
        x = d ? d->logicalDpiX() / 25.4 : 1.0;
        y = d ? d->logicalDpiY() / 25.4 : 1.0;
        // On a picture engine both pens stay the painter's own; otherwise thin is 0.2 mm (at 47.2
        // dots/mm, int(9.4) = 9 dots, at least 1) and thick is twice that, solid.
        picture = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Picture;
        thin = p->pen();
        thick = p->pen();
        if (!picture) {
            thin.setWidth(qMax(1, int(0.2 * x)));
            thick.setWidth(thin.width() * 2);
            thick.setStyle(Qt::SolidLine);
        }
    }

    // Truncates toward zero, so a small length on a low-resolution device can come out as 0.
    int mmX(double n) const { return int(n * x); }
    int mmY(double n) const { return int(n * y); }
    // Starts from the font captured at construction and changes only size and weight, so the
    // family stays the painter's.
    QFont font(int points, bool bold = false) const
    {
        QFont f(base);
        f.setPointSize(points);
        f.setWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    }
    // The painter's own pen with doubled width (the boxes' thick lines).
    QPen doubled(const QPen &pen) const
    {
        // A zero-width pen counts as width 1 and becomes 2; picture devices get the pen back
        // unchanged, as in the constructor.
        if (picture)
            return pen;
        QPen p(pen);
        p.setWidth(qMax(1, pen.width()) * 2);
        p.setStyle(Qt::SolidLine);
        return p;
    }

    double x = 1.0;
    double y = 1.0;
    bool picture = false;
    QFont base;
    QPen thin;
    QPen thick;
};

// Draws f with the origin moved to (dx, dy); pen and font come back after.
void at(QPainter *p, int dx, int dy, const std::function<void()> &f)
{
    // save comes before translate so that restore undoes the translation together with any pen or
    // font f sets.
    p->save();
    p->translate(dx, dy);
    f();
    p->restore();
}

// A value with the decimal separator of the preferences.
QString decimal(double value, int decimals)
{
    // With ',' as separator, decimal(12.5, 1) turns "12.5" into "12,5"; the 'f' format never
    // yields more than one '.'.
    return QString::number(value, 'f', decimals)
        .replace(QLatin1Char('.'), QLatin1Char(LumoProps::getDezimalSeparator()));
}

// A kind of mark summed over all 32 slots (Anfang, the exercises, Ende).
int markSum(const Wertung_t *w, int kind)
{
    // kind is the mark column 0 to 3 in the order of kMarkSigns; three marks of kind 0 in slot 0
    // and two in slot 5 give markSum(w, 0) = 5.
    int sum = 0;
    for (int slot = 0; slot < 32; ++slot)
        sum += w->slot(slot)->get(kind);
    return sum;
}

// Headings of the four mark columns; the index is the kind passed to get() and markSum.
const char *const kMarkSigns[4] = {"X", "~", "|", "O"};
} // namespace

// Returns at once on a null painter or page counter. An active painter is drawn on as given; an
// inactive one is started on a printer owned by this call. Each loop pass renders one page through
// the base class and then drops the judgements that page showed, until the list is empty; an empty
// list still gets one pass.
void Wertungsbogen::print(QPainter *p, int *page)
{
    if (!p || !page)
        return;
    // A painter without a device gets one printer and one dialog for the
    // whole job, not one per page. The printing base would ask for every
    // page and turn the job into a training sheet with a single judgement
    // per page; here the job is landscape, as the base makes it, and takes
    // four judgements per page.
    std::unique_ptr<QPrinter> jobPrinter;
    // Both failure paths advance the page counter and leave without painting; page is reset to 0
    // only once the painter has begun on the new printer.
    if (!p->isActive()) {
        qDebug("creating PDF- device");
        // HighResolution makes the logical dpi that Units turns into dots per millimetre the
        // printer's full resolution.
        jobPrinter.reset(new QPrinter(QPrinter::HighResolution));
        QPrintDialog dialog(jobPrinter.get());
        if (LumoPrompt::exec(&dialog) != QDialog::Accepted) {
            qDebug("unable to setup the printer");
            ++*page;
            return;
        }
        // Set after the dialog, so a portrait choice made there is overridden and perPage below
        // becomes 4.
        jobPrinter->setPageOrientation(QPageLayout::Landscape);
        if (!p->begin(jobPrinter.get())) {
            qDebug("unable to setup the printer");
            ++*page;
            return;
        }
        *page = 0;
    }

    QPrinter *target = dynamic_cast<QPrinter *>(p->device());
    // A device that is not a QPrinter, or a portrait printer, takes one judgement per page.
    const int perPage = target && target->pageLayout().orientation() == QPageLayout::Landscape ? 4 : 1;
    p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    forever
    {
        LumoPrint::print(p, page);
        for (int i = 0; i < perPage && !m_wertungen.isEmpty(); ++i) {
            // The head of the list is what the paint methods read through at(), value() and
            // getFirst(), so removing the first perPage entries moves the next page on to the
            // following judgements. Entries are deleted only when the list owns them.
            Wertung_t *done = m_wertungen.takeFirst();
            if (m_wertungen.ownsElements)
                delete done;
        }
        m_wertungen.cursor = 0;
        if (m_wertungen.isEmpty())
            break;
    }

    // p->end() runs while jobPrinter still holds the printer; the unique_ptr frees it only when
    // the function returns.
    if (jobPrinter) {
        p->end();
        m_printer = nullptr;
    }
}

// Draws nothing without a painter and hands over to the base class without a starter. A rectangle
// narrower than high gets the portrait sheet with one judgement; any other gets the landscape
// sheet with four blocks.
void Wertungsbogen::paintPage(QRect rect)
{
    if (!m_painter)
        return;
    if (!m_starter) {
        LumoPrint::paintPage(rect);
        return;
    }
    QPainter *p = m_painter;
    p->save();
    const Units u(p);
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    // The footer strip is taken off the bottom; c is the height left for the sheet above it.
    const int footer = u.mmX(3.2);
    const int c = h - footer;

    // Portrait stacks a title row of 8 mm, the athlete and competition boxes down to 51.5 mm, a
    // 179 mm exercise table and the sum block, which gets whatever of c remains.
    if (w < h) {
        p->setPen(u.thick);
        p->drawRect(x1, y1, w, c);
        const int title = u.mmY(8);
        p->setFont(u.font(18, true));
        p->drawText(QRect(x1, y1, w / 2, title), Qt::AlignRight | Qt::AlignVCenter,
                    baseText(0).toUpper() + QStringLiteral("  "));
        p->setFont(u.font(10));
        p->drawText(QRect(x1 + w / 2, y1, w - w / 2, title), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("   ") + baseText(3));
        const int boxes = u.mmY(51.5);
        p->drawLine(x1, y1 + title, x1 + w, y1 + title);
        p->drawLine(x1, y1 + boxes, x1 + w, y1 + boxes);
        // The divider between the two boxes runs only from the title line to the boxes' bottom
        // line.
        p->drawLine(x1 + w / 2, y1 + title, x1 + w / 2, y1 + boxes);

        // Set before the at() calls because paintSportler and paintWettkampf take their thin lines
        // from the painter's current pen.
        p->setPen(u.thin);
        at(p, x1, y1 + title, [&] { paintSportler(p, w / 2, boxes - title); });
        at(p, x1 + w / 2, y1 + title, [&] { paintWettkampf(p, w - w / 2, boxes - title); });
        const int table = u.mmY(179);
        // F = 0 keeps L < F false, so paintUebungen draws a single block over the full width.
        at(p, x1, y1 + boxes, [&] { paintUebungen(p, w, table, 0); });
        at(p, x1, y1 + boxes + table, [&] { paintSumme(p, w, c - boxes - table); });
    } else {
        p->setPen(u.thin);
        const QFont big = u.font(18, true);
        // The landscape title row is one and a half line heights of the 18 pt bold font, measured
        // on the device.
        const int title = int(QFontMetrics(big, p->device()).height() * 1.5);
        p->setFont(big);
        p->drawText(QRect(x1, y1, w / 2, title), Qt::AlignLeft | Qt::AlignVCenter, baseText(1).toUpper());
        WertungsbogenKopf kopf;
        // Header without a judgement; its name and aufgestellt text share one rectangle, one
        // aligned left, the other right.
        getKopf(kopf, nullptr);
        p->setFont(u.font(10));
        const QRect right(x1 + w / 2, y1, w - w / 2, title);
        p->drawText(right, Qt::AlignLeft | Qt::AlignVCenter, kopf.WbName);
        p->drawText(right, Qt::AlignRight | Qt::AlignVCenter, kopf.aufgestellt);
        // L and E are both c - title and F is w; since w >= h > c - title, L < F selects four
        // blocks, and the column widths follow from the height.
        at(p, x1, y1 + title, [&] { paintUebungen(p, c - title, c - title, w); });
    }

    p->setFont(u.font(8));
    const QRect strip(x1, y1 + c, w, footer);
    // The three footer texts share one strip, aligned left, centre and right.
    p->drawText(strip, Qt::AlignLeft | Qt::AlignTop, m_reglement ? m_reglement->getVersion() : tr(kNoReglement));
    p->drawText(strip, Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kFooterProgram));
    p->drawText(strip, Qt::AlignRight | Qt::AlignTop, today().toString(QStringLiteral("dd.MM.yyyy")));
    p->restore();
}

// Draws at the origin; the caller translates it into the left box. Columns take 29 %, 53 % and 18
// % of w: for w = 1000 that is 290, 530 and 180, the year column taking any rounding rest.
void Wertungsbogen::paintSportler(QPainter *p, int w, int h)
{
    if (!p)
        return;
    p->save();
    const Units u(p);
    const int licence = w * 29 / 100;
    const int name = w - w * 29 / 100 - w * 18 / 100;
    const int year = w - licence - name;
    // Seven rows, the heading row taking the remainder: h = 703 gives rows of 100 and a heading of
    // 103.
    const int row = h / 7;
    const int head = row + h % 7;

    p->setFont(u.font(8));
    p->drawText(QRect(0, 0, licence, head), Qt::AlignCenter, baseText(4));
    p->drawText(QRect(licence, 0, name, head), Qt::AlignCenter, baseText(5));
    p->drawText(QRect(licence + name, 0, year, head), Qt::AlignCenter, baseText(61));

    QList<ExpandedAthlete> athletes;
    getAthletes(athletes, false, false);
    p->setFont(u.font(10));
    const int indent = u.mmY(1.5);
    // Only the first six athletes fit; the lines of all six rows are drawn even when fewer
    // athletes exist.
    for (int i = 0; i < 6; ++i) {
        const int top = head + i * row;
        p->drawLine(0, top, w, top);
        if (i >= athletes.size())
            continue;
        const ExpandedAthlete &a = athletes.at(i);
        p->drawText(QRect(0, top, licence, row), Qt::AlignCenter, a.Lizense.text());
        p->drawText(QRect(licence + indent, top, name - indent, row), Qt::AlignLeft | Qt::AlignVCenter, a.name());
        // The birth year is printed only for a valid date; otherwise the cell stays empty.
        if (a.birthday.isValid())
            p->drawText(QRect(licence + name, top, year, row), Qt::AlignCenter,
                        a.birthday.toString(QStringLiteral("yyyy")));
    }
    // Column dividers run the full height after the row lines.
    p->drawLine(licence, 0, licence, h);
    p->drawLine(licence + name, 0, licence + name, h);
    p->restore();
}

void Wertungsbogen::paintWettkampf(QPainter *p, int w, int h)
{
    if (!p || !m_starter)
        return;
    p->save();
    const Units u(p);
    WertungsbogenKopf kopf;
    // The list cursor is put back to 0 right after reading the first judgement, as print also does
    // after every page.
    const Wertung_t *first = m_wertungen.getFirst();
    m_wertungen.cursor = 0;
    getKopf(kopf, first);
    // thin is the pen the caller set and thick its doubled form, used for the start-number box.
    const QPen thin = p->pen();
    const QPen thick = u.doubled(thin);

    // Column edges at 19 %, 37 %, 50 % and 75 % of w: for w = 1000 that is 190, 370, 500 and 750.
    const int x1 = w * 19 / 100;
    const int x2 = x1 + w * 18 / 100;
    const int x3 = x2 + w * 13 / 100;
    const int x4 = x3 + w * 25 / 100;
    // The first row takes the remainder: h = 705 gives rows of 100 and a first row of 105, so
    // top(3) = 105 + 2 * 100 = 305.
    const int row = h / 7;
    const int firstRow = row + h % 7;
    auto top = [&](int i) { return i == 0 ? 0 : firstRow + (i - 1) * row; };
    auto height = [&](int i) { return i == 0 ? firstRow : row; };
    const int indent = u.mmY(1.5);

    enum Field { Disziplin, PersBestl, Verband, Verein, Wettbewerb, DatumOrt, Veranstalter };
    static const Field validOrder[7] = {Disziplin, PersBestl, Verband, Verein, Wettbewerb, DatumOrt, Veranstalter};
    // Both orders hold the same seven fields; under the older rules the discipline moves from the
    // first row to the last, so the three rows beside the start-number box hold personal best,
    // association and club.
    static const Field oldOrder[7] = {PersBestl, Verband, Verein, Wettbewerb, DatumOrt, Veranstalter, Disziplin};
    // Indexed by Field, not by row, so each label stays with its field in either order.
    static const int labels[7] = {15, 6, 10, 11, 12, 13, 14}; // by Field
    const Field *order = m_validYear ? validOrder : oldOrder;
    const Competition &wk = kopf.Wettkampf;

    for (int i = 0; i < 7; ++i) {
        const Field field = order[i];
        const int t = top(i);
        const int hh = height(i);
        p->setFont(u.font(8));
        p->drawText(QRect(0, t, x1, hh), Qt::AlignRight | Qt::AlignVCenter, baseText(labels[field]));
        // Values in the first three rows end at x4, left of the start-number box; lower rows run
        // to w.
        const QRect value(x1 + indent, t, (i < 3 ? x4 : w) - x1 - indent, hh);
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        p->setFont(u.font(10));
        switch (field) {
        case Disziplin:
            p->setFont(u.font(8));
            // With AK zero the row keeps its label but shows no category.
            if (m_starter->AK != 0)
                p->drawText(value, left, kopf.Kategorie);
            break;
        case PersBestl:
            // The personal-best row is split into the value between x1 and x2, a label between x2
            // and x3 and the date between x3 and x4.
            p->drawText(QRect(x1, t, x2 - x1, hh), Qt::AlignCenter, kopf.Bestleistung);
            p->setFont(u.font(8));
            p->drawText(QRect(x2, t, x3 - x2, hh), Qt::AlignRight | Qt::AlignVCenter,
                        baseText(7) + QLatin1Char(' ') + baseText(8));
            p->setFont(u.font(10));
            p->drawText(QRect(x3 + indent, t, x4 - x3 - indent, hh), left, kopf.PbDatum);
            break;
        case Verband: p->drawText(value, left, kopf.Verband); break;
        case Verein: p->drawText(value, left, kopf.Vereine); break;
        case Wettbewerb: p->drawText(value, left, wk.Name); break;
        case DatumOrt:
            // With an invalid date the locale gives an empty date part, so only " / " and the
            // place are printed.
            if (wk.Datum.isValid() || !wk.Ort.isEmpty())
                p->drawText(value, left,
                            QLocale::system().toString(wk.Datum, QLocale::ShortFormat) + QStringLiteral(" / ") +
                                wk.Ort);
            break;
        case Veranstalter: p->drawText(value, left, wk.Veranstalter); break;
        }
    }
    // Lines under rows 0 to 5; the first two stop at x4 so they do not cross the start-number box,
    // and the one under row 2 spans to w as the box's lower edge.
    for (int i = 0; i < 6; ++i) {
        const int y = top(i) + height(i);
        p->drawLine(0, y, i < 2 ? x4 : w, y);
    }

    // The start-number box over the first three rows of the right quarter.
    const int boxBottom = top(2) + height(2);
    p->setFont(u.font(8));
    // The caption sits in the top row height; the number below is centred over the whole box
    // height.
    p->drawText(QRect(x4, 0, w - x4, row), Qt::AlignCenter, baseText(16));
    const int nr = startnummer();
    // A start number of 0 leaves the box empty apart from its caption.
    if (nr != 0) {
        p->setFont(u.font(18, true));
        p->drawText(QRect(x4, 0, w - x4, boxBottom), Qt::AlignCenter, QString::number(nr));
    }
    // The thick box edges are drawn last, over the thin lines already there.
    p->setPen(thick);
    p->drawLine(x4, 0, x4, boxBottom);
    p->drawLine(x4, boxBottom, w, boxBottom);
    p->restore();
}

// L is the width the column widths are derived from, E the table height and F the full width; L <
// F selects the four-block training layout. Grey rows, headers, body rows, table lines and, for
// four blocks, the sums are drawn in that order.
void Wertungsbogen::paintUebungen(QPainter *p, int L, int E, int F)
{
    if (!p || !m_starter)
        return;
    p->save();
    const Units u(p);
    const bool fourUp = L < F;
    const int a = L / 25;
    const int b = L * 7 / 100;
    const int t = L * 57 / 100;
    const int e = L / 20;
    // r takes the rounding rest: L = 1000 gives a = 40, b = 70, t = 570, e = 50, r = 130 and a
    // block of 220.
    const int r = L - 2 * a - b - t - 3 * e;
    const int block = a + e + r;
    const int blocks = fourUp ? 4 : 1;
    // Without the tactical column its width e goes to the text, so the total width stays L in the
    // single-block case.
    int textW = m_validYear ? t : t + e;
    // The three extra blocks come out of the text column: with L = 1000 and F = 1400, textW = 570
    // + 400 - 660 = 310, xBlocks = 520 and width = 520 + 4 * 220 = 1400 = F.
    if (fourUp)
        textW += F - L - 3 * block;
    const int xCode = a;
    const int xText = a + b;
    const int xTact = xText + textW; // only under rules after 2007
    const int xValue = xTact + (m_validYear ? e : 0);
    const int xBlocks = xValue + e;
    const int width = xBlocks + blocks * block;
    auto blockLeft = [&](int k) { return xBlocks + k * block; };
    // With r = 130 each quarter is 32; the last quarter's header cell takes the rest, 34.
    const int quarter = r / 4;

    // R counts table rows with the header: 33 is header, Anfang, 30 exercises and Ende; 29 is
    // header and slots 1 to 28. Four blocks add four rows below for the sums.
    const int R = m_validYear ? 33 : 29;
    const int rows = fourUp ? R + 4 : R;
    // The header row takes the remainder: E = 990 over 37 rows gives rowH = 26, headH = 54 and mid
    // = 27.
    const int rowH = E / rows;
    const int headH = E - (rows - 1) * rowH;
    auto rowTop = [&](int i) { return i == 0 ? 0 : headH + (i - 1) * rowH; };
    const int bodyBottom = rowTop(R);
    const int mid = headH / 2;

    const QPen thin = u.thin;
    const QPen thick = u.thick;
    p->setPen(thin);

    QList<const Wertung_t *> judged;
    for (int k = 0; k < blocks; ++k)
        judged << (k < m_wertungen.size() ? m_wertungen.at(k) : nullptr);

    // Grey rows of the time entries first, under text and lines.
    if (fourUp) {
        for (int k = 0; k < blocks; ++k) {
            const Wertung_t *wk = judged.at(k);
            // Judgements with total zero get no shading; u1 to u6 are table row numbers, the list
            // ends at the first zero, and rows from R on lie below the body and are left out.
            if (!wk || wk->total == 0)
                continue;
            for (const quint8 row : {wk->u1, wk->u2, wk->u3, wk->u4, wk->u5, wk->u6}) {
                if (row == 0)
                    break;
                if (row < R)
                    p->fillRect(blockLeft(k), rowTop(row), block, rowH, QColor(208, 208, 208));
            }
        }
    }

    // Header row.
    p->setFont(u.font(8));
    p->drawText(QRect(0, 0, a, headH), Qt::AlignCenter, baseText(17));
    p->drawText(QRect(xCode, 0, b, headH), Qt::AlignCenter, baseText(18));
    p->drawText(QRect(xText, 0, textW, headH), Qt::AlignCenter, baseText(19));
    QList<Uebung> zeilen;
    getUebungsZeilen(zeilen);
    qDebug("print, got %d Uebungen", int(zeilen.size()));
    // The check sum is shown only when there are exercise rows; calcPruefsumme runs before
    // m_starter->Prufsumme is formatted.
    if (!zeilen.isEmpty()) {
        calcPruefsumme();
        p->drawText(QRect(xText, 0, textW, headH), Qt::AlignRight | Qt::AlignTop,
                    pruefsummeText(quint32(m_starter->Prufsumme)) + QStringLiteral("  "));
    }
    if (m_validYear) {
        const QString takt = baseText(21);
        const QString wert = baseText(20);
        const QFontMetrics fm(u.font(8), p->device());
        bool tooWide = false;
        // Both labels are joined and split so that every line of either is measured; if any line
        // is wider than e, both are drawn in 7 pt.
        for (const QString &line : (takt + QLatin1Char('\n') + wert).split(QLatin1Char('\n')))
            tooWide = tooWide || fm.horizontalAdvance(line) > e;
        p->setFont(u.font(tooWide ? 7 : 8));
        p->drawText(QRect(xTact, 0, e, headH), Qt::AlignCenter, takt);
        p->drawText(QRect(xValue, 0, e, headH), Qt::AlignCenter, wert);
        p->setFont(u.font(8));
    } else {
        p->drawText(QRect(xValue, 0, e, headH), Qt::AlignCenter, baseText(20));
    }

    // Block headers.
    for (int k = 0; k < blocks; ++k) {
        const int bx = blockLeft(k);
        const int ex = bx + a + e;
        const Wertung_t *wk = judged.at(k);
        QString name;
        QString ort;
        if (wk) {
            WertungsbogenKopf kopf;
            getKopf(kopf, wk);
            name = kopf.Wettkampf.Name;
            ort = kopf.Wettkampf.Ort;
            // A training judgement shows its own timestamp as a local date in place of the name
            // and keeps the place; otherwise the place slot shows the competition date. With four
            // blocks the place goes above percent and points and the name above the marks.
            if (name.startsWith(QLatin1String("Training")))
                name =
                    QDateTime::fromSecsSinceEpoch(wk->timeStamp).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
            else
                ort = kopf.Wettkampf.Datum.toString(QStringLiteral("dd/MM/yy"));
        }
        // The single block always shows the fixed caption here; four blocks show the place only
        // where a judgement exists.
        p->drawText(QRect(bx, 0, a + e, mid), Qt::AlignCenter, fourUp && wk ? ort : baseText(22));
        p->drawText(QRect(bx, mid, a, headH - mid), Qt::AlignCenter, QStringLiteral("%"));
        p->drawText(QRect(bx + a, mid, e, headH - mid), Qt::AlignCenter, baseText(7));
        p->drawLine(bx, mid, bx + a + e, mid);
        // The divider between percent and points runs down through the whole body.
        p->drawLine(bx + a, mid, bx + a, bodyBottom);
        if (wk) {
            p->drawText(QRect(ex, 0, r, mid), Qt::AlignCenter, fourUp ? name : baseText(24));
            for (int q = 0; q < 4; ++q)
                p->drawText(QRect(ex + q * quarter, mid, q < 3 ? quarter : r - 3 * quarter, headH - mid),
                            Qt::AlignCenter, QString::fromLatin1(kMarkSigns[q]));
            p->drawLine(ex, mid, ex + r, mid);
            for (int q = 1; q < 4; ++q)
                p->drawLine(ex + q * quarter, mid, ex + q * quarter, bodyBottom);
        } else {
            // A block without a judgement shows one caption over the full header height and gets
            // no quarter dividers.
            p->drawText(QRect(ex, 0, r, headH), Qt::AlignCenter, baseText(23));
        }
        p->drawLine(ex, 0, ex, bodyBottom);
    }

    // Body rows.
    const Wertung_t *first = judged.at(0);
    const int indent = u.mmY(1.5);
    const int bodySize = fourUp ? 9 : 10;
    // Under the rules after 2007 slots 0 to 31 map to rows 1 to 32; otherwise slots 1 to 28 map to
    // rows 1 to 28.
    const int firstSlot = m_validYear ? 0 : 1;
    const int lastSlot = m_validYear ? 31 : 28;
    for (int j = firstSlot; j <= lastSlot; ++j) {
        const int top = rowTop(m_validYear ? j + 1 : j);
        // Slot j from 1 takes exercise j - 1; slot 0 and any slot past zeilen, including 31 since
        // zeilen holds at most 30 entries, get a default Uebung.
        const Uebung rec = j >= 1 && j - 1 < zeilen.size() ? zeilen.at(j - 1) : Uebung();
        const bool valid = rec.isValid();
        qDebug("i=%d idx=%d valid=%d", j, j - 1, int(valid));
        if (j >= 1 && j <= 30) {
            p->setFont(u.font(bodySize, true));
            p->drawText(QRect(0, top, a, rowH), Qt::AlignCenter, QStringLiteral(" %1 ").arg(j));
        }
        // Exercise rows without a valid record show their number only, row
        // 30 as well; Anfang and Ende carry marks of their own.
        if (!valid && j != 0 && j != 31)
            continue;
        p->setFont(u.font(bodySize));
        if (valid) {
            p->drawText(QRect(xCode, top, b, rowH), Qt::AlignCenter, rec.Nr.toString());
            QFont textFont = u.font(bodySize);
            // Shrinks one point at a time while the text is too wide: 10 pt can end at 7 pt, and
            // that last size is not measured again.
            for (int step = 0; step < 3; ++step) {
                if (QFontMetrics(textFont, p->device()).horizontalAdvance(rec.Text) <= textW - indent)
                    break;
                textFont.setPointSize(bodySize - step - 1);
            }
            p->setFont(textFont);
            p->drawText(QRect(xText + indent, top, textW - indent, rowH), Qt::AlignLeft | Qt::AlignVCenter, rec.Text);
            p->setFont(u.font(bodySize));
            p->drawText(QRect(xValue, top, e, rowH), Qt::AlignCenter, decimal(rec.Ziffer, 1));
        }
        if (m_validYear) {
            // The tactical column shows the first judgement's points, the same for every block.
            const int takt = tacticalPoints(first, j);
            if (takt != 0)
                p->drawText(QRect(xTact, top, e, rowH), Qt::AlignCenter, punkteToString(takt));
        }
        for (int k = 0; k < blocks; ++k) {
            const Wertung_t *wk = judged.at(k);
            if (!wk)
                continue;
            const WertungMarks_t *m = wk->slot(j);
            const int bx = blockLeft(k);
            const int ex = bx + a + e;
            // A zero percentage leaves both percent and points empty. Points are P * (Ziffer +
            // tactical / 100) / 100: P = 80, Ziffer 12.5 and tactical 50 give 80 * 13.0 / 100 =
            // 10.40.
            if (m->P != 0) {
                p->drawText(QRect(bx, top, a, rowH), Qt::AlignCenter, QString::number(m->P));
                // Points need the exercise's Ziffer, so rows without a valid record show the
                // percentage only.
                if (valid)
                    p->drawText(QRect(bx + a, top, e, rowH), Qt::AlignCenter,
                                decimal(m->P * (rec.Ziffer + tacticalPoints(wk, j) / 100.0) / 100.0, 2));
            }
            for (int q = 0; q < 4; ++q) {
                const int n = m->get(q);
                if (n != 0)
                    p->drawText(QRect(ex + q * quarter, top, quarter, rowH), Qt::AlignCenter, QString::number(n));
            }
        }
    }

    // Lines of the table.
    for (int i = 2; i < R; ++i)
        p->drawLine(0, rowTop(i), width, rowTop(i));
    // Under the older rules xTact equals xValue, so that line is skipped as a duplicate.
    const int columns[] = {0, xCode, xText, xTact, xValue, xBlocks};
    for (const int x : columns)
        if (x != xTact || m_validYear)
            p->drawLine(x, 0, x, bodyBottom);
    p->drawLine(width, 0, width, bodyBottom);
    // Only the training sheet draws a top border; the portrait table sits on the line paintPage
    // draws under the boxes.
    if (fourUp)
        p->drawLine(0, 0, width, 0);
    // Header bottom, body bottom and the borders between blocks are drawn thick over the thin
    // grid.
    p->setPen(thick);
    p->drawLine(0, headH, width, headH);
    p->drawLine(0, bodyBottom, width, bodyBottom);
    for (int k = 1; k < blocks; ++k)
        p->drawLine(blockLeft(k), 0, blockLeft(k), bodyBottom);
    p->setPen(thin);

    // The sums of the training sheet under the table.
    if (fourUp) {
        p->setFont(u.font(bodySize));
        for (int i = 0; i < 3; ++i)
            p->drawText(QRect(xText, rowTop(R + 1 + i), textW - indent, rowH), Qt::AlignRight | Qt::AlignVCenter,
                        baseText(37 + i));
        // top is an alignment flag here, not a coordinate.
        const int top = Qt::AlignTop;
        for (int k = 0; k < blocks; ++k) {
            const int ex = blockLeft(k) + a + e;
            const Wertung_t *wk = judged.at(k);
            // An empty block gets three blank lines one unit above the bottoms of rows R + 1 to R
            // + 3, where the sums would stand.
            if (!wk) {
                for (int i = 0; i < 3; ++i) {
                    const int y = rowTop(R + 2 + i) - 1;
                    p->drawLine(ex, y, ex + r, y);
                }
                continue;
            }
            // The mark totals go in row R, directly under the body.
            for (int q = 0; q < 4; ++q) {
                const int n = markSum(wk, q);
                if (n != 0)
                    p->drawText(QRect(ex + q * quarter, rowTop(R), quarter, rowH), top | Qt::AlignHCenter,
                                QString::number(n));
            }
            const QRect ausf(ex, rowTop(R + 1), r, rowH);
            p->drawText(ausf, top | Qt::AlignRight, punkteToString(wk->AbzugAusf));
            const QRect schw(ex, rowTop(R + 2), r, rowH);
            // The tactical sum is shown left only when nonzero; the difficulty deduction is always
            // shown right in the same row.
            if (tacticalSum(wk) != 0)
                p->drawText(schw, top | Qt::AlignLeft, punkteToString(tacticalSum(wk)));
            p->drawText(schw, top | Qt::AlignRight, punkteToString(wk->AbzugSchw));
            const QRect result(ex, rowTop(R + 3), r, rowH);
            p->drawText(result, top | Qt::AlignRight, punkteToString(ergebnis(wk)));
            // The time starts one quarter into the points column so it has more room beside the
            // result.
            p->drawText(QRect(ex - quarter, rowTop(R + 3), r + quarter, rowH), top | Qt::AlignLeft,
                        QString::fromLatin1(secondsToText(wk->total)));
        }
    }
    p->restore();
}

// Splits h into eight rows of v, the last taking the rest: h = 805 gives v = 100 and a last row of
// 105. Left column signatures, middle the points of this and the other juries, right the
// deductions.
void Wertungsbogen::paintSumme(QPainter *p, int w, int h)
{
    if (!p || !m_starter)
        return;
    p->save();
    const Units u(p);
    const int v = h / 8;
    auto row = [&](int k) { return QRect(0, (k - 1) * v, w, k == 8 ? h - 7 * v : v); };
    // For w = 1000 the columns end at t = 340 and um = 780.
    const int t = w * 34 / 100;
    const int um = t + w * 44 / 100;
    const QPen thin = p->pen();
    const QPen thick = u.doubled(thin);
    WertungsbogenKopf kopf;
    getKopf(kopf, nullptr);
    // value(0) gives null on an empty list; then only labels and blank lines are drawn.
    const Wertung_t *first = m_wertungen.value(0);
    const int label = Qt::AlignLeft | Qt::AlignVCenter;
    const QString sp = QStringLiteral(" ");

    p->drawLine(t, 0, t, h);
    p->drawLine(um, 0, um, h);

    // Left: who checked and signed the sheet.
    QFont underlined = u.font(8);
    underlined.setUnderline(true);
    p->setFont(underlined);
    p->drawText(QRect(0, 0, t, v), Qt::AlignCenter, baseText(25));
    p->setPen(thick);
    p->drawLine(0, 3 * v, t, 3 * v);
    p->setPen(thin);
    // A line at 93 % of the first three rows' height, from 5 % to 95 % of the left column.
    p->drawLine(int(0.05 * t), int(0.93 * 3 * v), int(0.95 * t), int(0.93 * 3 * v));
    p->drawText(QRect(0, 3 * v, int(0.95 * t), v), Qt::AlignCenter, baseText(26));
    p->setFont(u.font(8));
    const int signLeft = int(0.3 * t);
    const int signRight = int(0.95 * t);
    for (int i = 0; i < 3; ++i) {
        const QRect r(0, (4 + i) * v, t, v);
        p->drawText(r, Qt::AlignLeft | Qt::AlignBottom, sp + baseText(27 + i));
        p->drawLine(signLeft, (5 + i) * v, signRight, (5 + i) * v);
        if (first) {
            // The three fixed 32-character name fields of the first judgement, one per signature
            // row, converted by fixedText.
            const char(*names[3])[32] = {&first->Ansager, &first->Schreiber, &first->Obmann};
            p->drawText(QRect(signLeft, (4 + i) * v, t - signLeft, v), Qt::AlignLeft | Qt::AlignBottom,
                        fixedText(*names[i]));
        }
    }

    // Middle: the points of this judgement and of the other juries.
    auto middle = [&](int k) { return QRect(t, row(k).top(), um - 6 - t, row(k).height()); };
    const int value = Qt::AlignRight | Qt::AlignVCenter;
    const int valueTop = Qt::AlignRight | Qt::AlignTop;
    p->setFont(u.font(8, true));
    p->drawText(middle(1), label, sp + baseText(30));
    // aufgestellt is divided by 100 and the rules' offset subtracted: 25000 with an offset of 200
    // prints 50.00 with the preferred separator.
    if (m_starter->aufgestellt > 0) {
        p->setFont(u.font(10, true));
        p->drawText(middle(1), value,
                    decimal(m_starter->aufgestellt / 100.0 - ReglementDB::punkteOffset(m_reglement), 2));
    }
    if (m_validYear) {
        p->setFont(u.font(8));
        p->drawText(middle(2), label, sp + baseText(31));
        if (first) {
            p->setFont(u.font(10));
            p->drawText(middle(2), value, punkteToString(tacticalSum(first)));
        }
    } else {
        p->setFont(u.font(8));
        // Under the older rules this row shows a fixed basic score instead of the tactical sum.
        p->drawText(middle(2), label, tr(" + Grundpunktzahl:"));
        p->setFont(u.font(10));
        p->drawText(middle(2), value, QStringLiteral("200,00"));
    }
    p->setFont(u.font(8, true));
    p->drawText(middle(3), label, sp + baseText(32));
    p->setFont(u.font(10, true));
    // Older rules print the header's text; newer ones add the first judgement's tactical sum to
    // aufgestellt.
    if (!m_validYear)
        p->drawText(middle(3), value, kopf.aufgestellt);
    else if (first)
        p->drawText(middle(3), value, punkteToString(tacticalSum(first) + int(m_starter->aufgestellt)));
    p->setFont(u.font(8));
    p->drawText(middle(4), label, QStringLiteral("  - ") + baseText(40));
    if (first) {
        p->setFont(u.font(10));
        p->drawText(middle(4), valueTop, punkteToString(first->AbzugSchw + first->AbzugAusf));
    }
    p->setFont(u.font(8, true));
    p->drawText(middle(5), label, sp + baseText(33));
    int total = 0;
    int juries = 1;
    if (first) {
        total = ergebnis(first);
        p->setFont(u.font(10, true));
        p->drawText(middle(5), valueTop, punkteToString(total));
    }
    // Juries 2 and 3 count when their judgement of the same start follows
    // in the list, each by the rule of jury 1.
    for (int jury = 2; jury <= 3; ++jury) {
        p->setFont(u.font(8));
        p->drawText(middle(4 + jury), label, sp + baseText(32 + jury));
        const Wertung_t *other = m_wertungen.value(jury - 1);
        if (first && other && first->Gericht == 1 && other->Gericht == jury && other->WbID == first->WbID &&
            other->WettID == first->WettID) {
            const int result = ergebnis(other);
            p->drawText(middle(4 + jury), value, punkteToString(result));
            total += result;
            ++juries;
        }
    }
    p->setFont(u.font(8, true));
    p->drawText(middle(8), label, sp + baseText(36));
    // The total is shown only when at least one other jury was counted.
    if (juries != 1) {
        p->setFont(u.font(8));
        p->drawText(middle(8), value, punkteToString(total));
    }
    // Thin lines under rows 1, 2, 4, 6 and 7; the thick lines under 3 and 5 close the subtotals.
    for (int k : {1, 2, 4, 6, 7})
        p->drawLine(t, k * v, um, k * v);
    p->setPen(thick);
    p->drawLine(t, 3 * v, um, 3 * v);
    p->drawLine(t, 5 * v, um, 5 * v);
    p->setPen(thin);

    // Right: the deductions.
    const int valueLeft = int(0.92 * w);
    auto valueField = [&](int k) { return QRect(valueLeft, row(k).top(), w - 6 - valueLeft, row(k).height()); };
    // For w = 1000: valueLeft = 920 and dedLeft = 1000 - 64 = 936; with um = 780, q = 73 and the
    // count cell runs from 794 to 837.
    const int dedLeft = w - int(0.8 * (w - valueLeft));
    const int q = (w - um) / 3;
    const int countLeft = um + int(0.2 * q);
    const int countRight = um + int(0.8 * q) - 1;
    auto rightPart = [&](int k) { return QRect(um, row(k).top(), w - um, row(k).height()); };
    p->setFont(u.font(8));
    p->drawText(rightPart(1), label, sp + baseText(38));
    if (first) {
        p->drawText(valueField(1), value, punkteToString(first->AbzugSchw));
    } else {
        p->setPen(thick);
        p->drawLine(valueLeft, v, w, v);
        p->setPen(thin);
    }
    static const char *const kinds[4] = {"X x 0,2 =", "~ x 0,5 =", "| x 1,0 =", "O x 2,0 ="};
    for (int i = 0; i < 4; ++i) {
        const QRect r = rightPart(2 + i);
        p->drawText(r, Qt::AlignCenter, QString::fromLatin1(kinds[i]));
        if (first) {
            // Each row shows the count of one mark kind and that count times markWeight of the
            // same kind.
            const int n = markSum(first, i);
            p->drawText(QRect(countLeft, r.top(), countRight - countLeft + 1, r.height()), Qt::AlignCenter,
                        QString::number(n));
            p->drawText(QRect(dedLeft, r.top(), w - dedLeft, r.height()), Qt::AlignCenter,
                        punkteToString(n * markWeight[i]));
        } else {
            // Blank lines at the bottom of the row for count and deduction.
            const int y = r.top() + r.height() - 1;
            p->drawLine(countLeft, y, countRight, y);
            p->drawLine(dedLeft, y, w, y);
        }
    }
    p->drawText(rightPart(6), label, sp + baseText(37));
    if (first) {
        p->drawText(valueField(6), value, punkteToString(first->AbzugAusf));
    } else {
        p->setPen(thick);
        p->drawLine(valueLeft, 6 * v, w, 6 * v);
        p->setPen(thin);
    }
    p->setFont(u.font(8, true));
    p->drawText(rightPart(7), label, sp + baseText(40));
    if (first)
        p->drawText(valueField(7), value, punkteToString(first->AbzugSchw + first->AbzugAusf));
    p->drawLine(um, 7 * v, w, 7 * v);
    QRect taken;
    // taken receives the rectangle the label used; with the unit's rectangle below they bound the
    // free gap in the row.
    p->drawText(rightPart(8), label, sp + baseText(41), &taken);
    const int labelEnd = taken.right() + 1;
    p->drawText(rightPart(8), Qt::AlignRight | Qt::AlignVCenter, baseText(42) + sp, &taken);
    const int unitStart = taken.left();
    if (juries != 1) {
        // The mean of the juries, centred in the row; where the part is too
        // narrow for that, centred between the label and the unit so that
        // the final score stays readable.
        const QString mean = punkteToString((total + 1) / juries);
        p->setFont(u.font(10, true));
        QRect at = rightPart(8);
        const int width = QFontMetrics(p->font(), p->device()).horizontalAdvance(mean);
        const int centre = at.center().x();
        if (centre - width / 2 < labelEnd || centre + width - width / 2 > unitStart)
            at = QRect(labelEnd, at.top(), qMax(0, unitStart - labelEnd), at.height());
        p->drawText(at, Qt::AlignCenter, mean);
    }
    p->restore();
}

// Returns the cached exercise list of the rules, emptied when rules or starter are missing.
QList<Uebung> &Wertungsbogen::uebungsListe()
{
    if (!m_reglement || !m_starter) {
        m_uebungen.clear();
        return m_uebungen;
    }
    // Refetched when empty or when the discipline of the first cached code differs from the
    // starter's, so one discipline's list is reused across sheets.
    if (m_uebungen.isEmpty() || figureDiszi(m_uebungen.first().Nr.toString()) != m_starter->Diszi) {
        UebungFilter filter;
        filter.diszi = m_starter->Diszi;
        m_reglement->getUebungen(m_uebungen, filter);
    }
    return m_uebungen;
}

// Builds one row per exercise code of the starter, with text and Ziffer looked up in the rules'
// list; it returns true on every path.
bool Wertungsbogen::getUebungsZeilen(QList<Uebung> &rows)
{
    rows.clear();
    if (!m_starter)
        return true;
    const QList<Uebung> &cache = uebungsListe();
    int empty = 0;
    for (int i = 0; i < 30; ++i) {
        // Empty codes are counted and written out only when a later code follows: codes at 0 and 3
        // give [A, empty, empty, D], trailing empties are dropped, and row i stays at index i as
        // paintUebungen expects.
        if (m_starter->u[i][0] == '\0') {
            ++empty;
            continue;
        }
        for (; empty > 0; --empty)
            rows.append(Uebung());
        Uebung row;
        const QString code = codeText(m_starter->u[i]);
        row.Nr = code;
        // First match by code wins; an unknown code keeps only its Nr with a default Text and
        // Ziffer.
        for (const Uebung &known : cache) {
            if (known.Nr == code) {
                row.Text = known.Text;
                row.Ziffer = known.Ziffer;
                break;
            }
        }
        rows.append(row);
    }
    return true;
}
