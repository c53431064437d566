/*
 * Runs one page through a painter: print or begin sets the painter up, newPage picks the target
 * and its drawable rectangle, and paintPage draws into that rectangle with m_painter, which is set
 * only for the time of the page. A painter on a printer keeps that printer, a painter without a
 * device gets one from the print dialog that the object owns until end, and any other device is
 * treated as a preview with millimetre margins.
 */
#include "LumoPrint.h"

#include "LumoPrompt.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

LumoPrint::LumoPrint() : QObject(nullptr) {}

LumoPrint::~LumoPrint() { end(); }

void LumoPrint::print(QPainter *p, int *page)
{
    m_printPainter = p;
    if (!m_printPainter || !page) {
        qDebug("LumoPrint::print without painter or page counter");
        return;
    }
    // Also the orientation hint for a printer from the dialog: width and height are both -1, so
    // newPage sets landscape.
    QRect viewport; // the null rectangle: left 0, top 0, right -1, bottom -1
    // Set again once the painter is active: beginning a painter resets them.
    const QPainter::RenderHints hints =
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    if (m_printPainter->isActive())
        m_printPainter->setRenderHints(hints);
    if (newPage(page, &viewport)) {
        m_printPainter->setRenderHints(hints);
        paintPage(viewport);
    }
    // end frees only a printer that newPage created itself; a printer of the caller stays open for
    // its next page.
    end();
    // The painter is the caller's and may be gone after this call.
    m_printPainter = nullptr;
    m_painter = nullptr;
}

void LumoPrint::begin(QPaintDevice *device, int *page)
{
    if (!device || !page)
        return;
    QPainter local;
    if (!local.begin(device))
        return;
    // paintPage draws through m_painter, so it points at the local painter for this page and is
    // cleared before that painter goes out of scope.
    m_painter = &local;
    QPagedPaintDevice *paged = dynamic_cast<QPagedPaintDevice *>(device);
    // Without a stored printer there is no print range to hold back a page.
    if (paged && *page != 0 && (!m_printer || *page >= m_printer->fromPage()))
        paged->newPage();
    // Only a printer gets the quarter-inch viewport; any other device is drawn over its whole
    // pixel size.
    QPrinter *target = dynamic_cast<QPrinter *>(device);
    paintPage(target ? viewPort(target) : QRect(0, 0, device->width(), device->height()));
    ++*page;
    local.end();
    m_painter = nullptr;
}

void LumoPrint::paintPage(QRect rect)
{
    if (m_painter)
        m_painter->drawRect(rect);
}

bool LumoPrint::newPage(QPainter *p, int *page, QRect *viewport)
{
    // A painter stored by an earlier call wins over p.
    if (!m_printPainter)
        m_printPainter = p;
    return newPage(page, viewport);
}

bool LumoPrint::newPage(int *page, QRect *viewport)
{
    if (!m_printPainter || !page || !viewport)
        return false;
    QPaintDevice *device = m_printPainter->device();
    QPaintEngine *engine = m_printPainter->paintEngine();
    qDebug("LumoPrint::newPage( page=%d device=%p PaintEngine=%p type=%d)", *page, static_cast<void *>(device),
           static_cast<void *>(engine), engine ? int(engine->type()) : -1);
    m_painter = m_printPainter;

    bool created = false;
    if (!device) {
        // Set before the printer exists; after a failed setup m_printer is null again, so end then
        // deletes nothing.
        m_ownsPrinter = true;
        m_printer = nullptr;
        qDebug("creating PDF- device");
        m_printer = new QPrinter(QPrinter::HighResolution);
        QPrintDialog dialog(m_printer);
        if (LumoPrompt::exec(&dialog) != QDialog::Accepted) {
            qDebug("unable to setup the printer");
            delete m_printer;
            m_printer = nullptr;
            ++*page;
            return false;
        }
        const bool portrait = viewport->right() - viewport->left() < viewport->bottom() - viewport->top();
        m_printer->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        if (!m_printPainter->begin(m_printer)) {
            qDebug("unable to setup the printer");
            delete m_printer;
            m_printer = nullptr;
            ++*page;
            return false;
        }
        *page = 0;
        // With the counter back at 0 the printer branch below starts no new sheet for this first
        // page and leaves the counter at 1.
        device = m_printer;
        created = true;
    }

    if (QPrinter *onPrinter = dynamic_cast<QPrinter *>(device)) {
        // A printer the painter already ran on belongs to the caller, so end must not free it.
        if (!created)
            m_ownsPrinter = false;
        m_printer = onPrinter;
        // fromPage is 0 without a print range, so then each page after the first starts a sheet;
        // with a range from 3, counters 1 and 2 start none.
        if (*page != 0 && *page >= m_printer->fromPage())
            m_printer->newPage();
        *viewport = viewPort(m_printer);
        ++*page;
        return true;
    }

    // A preview: mark the page's lower edge and keep the printer margins
    // (9 mm, 14 mm at the bottom of a portrait page, left of a landscape one).
    m_ownsPrinter = false;
    m_printer = nullptr;
    // Pixels per millimetre: at 96 dpi about 3.78, so 9 mm is 34 pixels, 18 mm 68 and 23 mm 86.
    const double x = device->logicalDpiX() / 25.4;
    const double y = device->logicalDpiY() / 25.4;
    const int w = device->width();
    const int h = device->height();
    auto mm = [](int n, double perMm) { return int(n * perMm); };
    // Example: a portrait 800 by 1100 preview at 96 dpi gets the viewport from (34, 34) to (765,
    // 1047).
    if (h > w)
        *viewport =
            QRect(QPoint(mm(9, x), mm(9, y)), QPoint(w - mm(18, x) + mm(9, x) - 1, h - mm(23, y) + mm(9, y) - 1));
    else
        *viewport =
            QRect(QPoint(mm(14, y), mm(9, x)), QPoint(w - mm(23, x) + mm(14, y) - 1, h - mm(18, y) + mm(9, x) - 1));
    QPen pen = m_printPainter->pen();
    // Width 2 draws the edge at 6 and comes back as 2 below; width 0 draws at 3 and comes back as
    // 1.
    pen.setWidth(qMax(3, pen.width() * 3));
    pen.setStyle(Qt::DashDotLine);
    m_printPainter->setPen(pen);
    // The page's last row across the whole page. Taken from the margins it
    // would miss the page wherever the millimetres round differently or the
    // two resolutions differ.
    m_printPainter->drawLine(0, h - 1, w - 1, h - 1);
    pen.setWidth(pen.width() / 3);
    pen.setStyle(Qt::SolidLine);
    m_printPainter->setPen(pen);
    qDebug("VIEWPORT: margin= %d / %d   size=%d / %d dpmi: %f / %f", viewport->left(), viewport->top(),
           viewport->width(), viewport->height(), x, y);
    ++*page;
    return true;
}

void LumoPrint::end()
{
    if (!m_ownsPrinter)
        return;
    if (m_printPainter && m_printPainter->isActive())
        m_printPainter->end();
    delete m_printer;
    m_printer = nullptr;
}

QRectF LumoPrint::viewPortF(QPrinter *p)
{
    if (!p)
        return QRectF();
    const QPageLayout layout = p->pageLayout();
    QRectF page = layout.pageSize().rect(QPageSize::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    // The page size is stored upright; when the paint rectangle is wider than high the page is
    // turned to match it.
    if (paint.width() > paint.height() && page.width() < page.height())
        page = QRectF(page.x(), page.y(), page.height(), page.width());
    // The inches that bring a margin up to a quarter: a margin of 0.1 adds 0.15, one of 0.3 adds
    // none.
    auto atLeastQuarter = [](double margin) { return margin < 0.25 ? 0.25 - margin : 0.0; };
    const double l = atLeastQuarter(paint.x());
    const double o = atLeastQuarter(paint.y());
    const double r = atLeastQuarter(page.x() + page.width() - (paint.x() + paint.width()));
    const double t = atLeastQuarter(page.y() + page.height() - (paint.y() + paint.height()));
    const double res = p->resolution();
    // x and y hold only the added margins, and each axis shrinks by both of its added margins; at
    // 1200 dpi 0.15 inch is 180 pixels.
    const QRectF result(res * l, res * o, (paint.width() - (l + r)) * res, (paint.height() - (o + t)) * res);
    qDebug("LumoPrint::viewPortF margins added: %f %f %f %f", l, o, r, t);
    const QRect paintPx = layout.paintRectPixels(p->resolution());
    qDebug("LumoPrint::viewPortF result %f,%f %fx%f paint px %d,%d %dx%d paint %f,%f %fx%f page %f,%f %fx%f",
           result.x(), result.y(), result.width(), result.height(), paintPx.x(), paintPx.y(), paintPx.width(),
           paintPx.height(), paint.x(), paint.y(), paint.width(), paint.height(), page.x(), page.y(), page.width(),
           page.height());
    return result;
}

QRect LumoPrint::viewPort(QPrinter *p)
{
    const QRectF f = viewPortF(p);
    const int x = int(std::lrint(f.x()));
    const int y = int(std::lrint(f.y()));
    const int w = int(std::lrint(f.width()));
    const int h = int(std::lrint(f.height()));
    // Built from corners so that width() and height() equal the rounded w and h.
    return QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1));
}
