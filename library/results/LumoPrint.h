#pragma once

// The base of the suite's printed documents: a page loop entry (print), the
// preparation of each page on a printer or a preview device (newPage) and
// the page painter that a document overrides (paintPage). Lengths are
// millimetres or inches turned into device pixels with the device's
// resolution.

#include <QObject>
#include <QRect>
#include <QRectF>

class QPaintDevice;
class QPainter;
class QPrinter;

class LumoPrint : public QObject {
    Q_OBJECT

public:
    LumoPrint();
    ~LumoPrint() override;

    // Prints one page with painter: on its printer when it is active on
    // one, on a preview device, or (when it is not active) on a printer
    // chosen in the print dialog. *page counts the pages.
    virtual void print(QPainter *painter, int *page);
    // Draws one page on device (a printer) with a painter of its own.
    virtual void begin(QPaintDevice *device, int *page);
    // Draws the page into rect; the base draws its outline.
    virtual void paintPage(QRect rect);

    // Prepares the next page; false when no printer could be set up. *page
    // is incremented in every case.
    bool newPage(int *page, QRect *viewport);
    bool newPage(QPainter *painter, int *page, QRect *viewport);
    // Frees the printer that newPage created itself.
    void end();

    // The drawable area of the printer's page in device pixels, from the
    // painter's origin, with at least a quarter inch on every side.
    static QRectF viewPortF(QPrinter *printer);
    static QRect viewPort(QPrinter *printer);

protected:
    QPainter *m_painter = nullptr;
    bool m_ownsPrinter = false;
    QPainter *m_printPainter = nullptr;
    QPrinter *m_printer = nullptr;
};
