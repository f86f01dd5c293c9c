// The one routine that paints a report page, onto any device: printer, PDF writer, image, preview.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <algorithm>

#include "report_types.h"

class QPainter;
class TQuickRep;

// Paper white; each band's corner at (LeftMargin, TopMargin) from the paper's corner, the bands one
// below the other; the printables of a band in its print order at the band's corner plus their Size;
// nothing clipped to the band; a printable of zero size paints nothing. The painter's device decides
// the resolution (its logical dots per inch), so every device gets the page at the same millimetres.
void PaintReportPage(const TQuickRep* report, QPainter& painter);

// The page as paper at the resolution given, rounded to whole dots per inch: an image of the paper's
// size, white where nothing prints.
QImage RenderReportPage(const TQuickRep* report, double dotsPerInch);

// What a printable needs to paint itself: the device's scale and where its band stands.
struct ReportPaintContext {
    QPainter* painter = nullptr;
    const TQuickRep* report = nullptr;
    double unitsPerMmX = 0, unitsPerMmY = 0;  // device units per millimetre
    QPointF bandCorner;                       // device units
    double bandWidth = 0;                     // device units

    QRectF Rect(const TQRPrintableSize& size) const {
        return QRectF(bandCorner.x() + size.Left() * unitsPerMmX, bandCorner.y() + size.Top() * unitsPerMmY,
                      size.Width() * unitsPerMmX, size.Height() * unitsPerMmY);
    }
    // A line of `pixels` pixels at 96 per inch, in device units across and down; never thinner than one
    // device unit, so that a page shown small keeps its outlines.
    double LineX(int pixels) const { return std::max(1.0, MmFromPixels(pixels) * unitsPerMmX); }
    double LineY(int pixels) const { return std::max(1.0, MmFromPixels(pixels) * unitsPerMmY); }
};
