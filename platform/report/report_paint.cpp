// Painting of a report page and of each kind of printable.
#include "report_paint.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <cmath>

#include "quick_rep.h"

namespace {

int AlignmentFlags(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
        case taLeftJustify:
            break;
    }
    return Qt::AlignLeft;
}

// An outline `lineX` wide at the sides and `lineY` high at top and bottom, inside `area`, as four
// filled strips: the outline never reaches outside the area, and an area too small for a hole is filled.
void PaintOutline(QPainter& painter, const QRectF& area, double lineX, double lineY, const QColor& color,
                  bool top = true, bool bottom = true, bool left = true, bool right = true) {
    if (area.width() <= 2 * lineX || area.height() <= 2 * lineY) {
        painter.fillRect(area, color);
        return;
    }
    if (top) painter.fillRect(QRectF(area.left(), area.top(), area.width(), lineY), color);
    if (bottom) painter.fillRect(QRectF(area.left(), area.bottom() - lineY, area.width(), lineY), color);
    if (left) painter.fillRect(QRectF(area.left(), area.top(), lineX, area.height()), color);
    if (right) painter.fillRect(QRectF(area.right() - lineX, area.top(), lineX, area.height()), color);
}

// The height the text takes when broken within `width` (no breaking when width is infinite).
QRectF TextBounds(QPainter& painter, const QFont& font, double width, int flags, const QString& text) {
    const QFontMetricsF metrics(font, painter.device());
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), flags, text);
}

void PaintFrameLines(const ReportPaintContext& context, const TQRFrame& frame, const QRectF& area) {
    if (!frame.AnyLine() || frame.Width() <= 0 || area.width() <= 0 || area.height() <= 0) return;
    PaintOutline(*context.painter, area, context.LineX(frame.Width()), context.LineY(frame.Width()),
                 ReportColor(frame.Color()), frame.DrawTop(), frame.DrawBottom(), frame.DrawLeft(),
                 frame.DrawRight());
}

}  // namespace

void TQRPrintable::PaintFrame(const ReportPaintContext& context, const QRectF& area) const {
    PaintFrameLines(context, frame_, area);
}

void TQRShape::Paint(const ReportPaintContext& context) const {
    const TQRPrintableSize& size = *Size();
    if (size.Width() <= 0 || size.Height() <= 0) return;
    const QRectF area = context.Rect(size);
    QPainter& painter = *context.painter;
    if (brush_.Style() == bsSolid) painter.fillRect(area, ReportColor(brush_.Color()));
    PaintOutline(painter, area, context.LineX(pen_.Width()), context.LineY(pen_.Width()),
                 ReportColor(pen_.Color()));
    PaintFrame(context, area);
}

const TQRFont& TQRTextPrintable::PrintFont(const ReportPaintContext& context) const {
    return parentFont_ && context.report ? *context.report->Font() : font_;
}

void TQRLabel::Paint(const ReportPaintContext& context) const {
    if (caption_.empty()) return;
    const TQRPrintableSize& size = *Size();
    if (wordWrap_ && size.Width() <= 0) return;  // no room to break the caption into
    if (!autoSize_ && (size.Width() <= 0 || size.Height() <= 0)) return;
    QPainter& painter = *context.painter;
    const TQRFont& font = PrintFont(context);
    const QString text = AnsiToQString(caption_);
    int flags = AlignmentFlags(Alignment()) | Qt::AlignTop;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (autoSize_) flags |= Qt::TextDontClip;  // a label sized to its text shows all of it, a long word too

    QRectF area = context.Rect(size);
    if (autoSize_ || AutoStretch()) {
        const QRectF bounds =
            TextBounds(painter, font.PaintFont(), wordWrap_ ? area.width() : 1e9, flags, text);
        if (autoSize_) {
            if (!wordWrap_) area.setWidth(bounds.width());
            area.setHeight(bounds.height());
        } else {
            area.setHeight(std::max(area.height(), bounds.height()));
        }
    }
    QRectF textArea = area;
    if (alignToBand_) {
        textArea.setLeft(context.bandCorner.x());
        textArea.setWidth(context.bandWidth);
    }
    // The background of a label sized to its text stays behind the text, though its lines break within
    // its whole width: it must not blank what stands beside the text (a fixed-text label is 66 mm wide,
    // and a mark or a slip number to the right of a short text on its row would vanish from the paper).
    const QRectF box =
        autoSize_ ? QFontMetricsF(font.PaintFont(), painter.device()).boundingRect(textArea, flags, text)
                  : textArea;
    if (!transparent_) painter.fillRect(box, ReportColor(Color()));
    painter.setFont(font.PaintFont());
    painter.setPen(ReportColor(font.Color()));
    painter.drawText(textArea, flags, text);
    PaintFrame(context, textArea);
}

void TQRRichText::Paint(const ReportPaintContext& context) const {
    const TQRPrintableSize& size = *Size();
    if (size.Width() <= 0) return;
    QPainter& painter = *context.painter;
    const TQRFont& font = PrintFont(context);
    const int flags = AlignmentFlags(Alignment()) | Qt::AlignTop | Qt::TextWordWrap;

    QString text;
    for (int i = 0; i < lines_.Count(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += AnsiToQString(lines_.Strings(i));
    }
    QRectF area = context.Rect(size);
    if (AutoStretch() && lines_.Count() > 0)
        area.setHeight(std::max(area.height(),
                                TextBounds(painter, font.PaintFont(), area.width(), flags, text).height()));
    if (area.height() <= 0) return;
    painter.fillRect(area, ReportColor(Color()));
    if (lines_.Count() > 0) {
        painter.setFont(font.PaintFont());
        painter.setPen(ReportColor(font.Color()));
        painter.drawText(area, flags, text);  // cut at the block's edge
    }
    PaintFrame(context, area);
}

void PaintReportPage(const TQuickRep* report, QPainter& painter) {
    const QPaintDevice* device = painter.device();
    ReportPaintContext context;
    context.painter = &painter;
    context.report = report;
    context.unitsPerMmX = device->logicalDpiX() / kMillimetresPerInch;
    context.unitsPerMmY = device->logicalDpiY() / kMillimetresPerInch;
    const TQRPage& page = *report->Page();

    painter.save();
    painter.fillRect(
        QRectF(0, 0, page.PaperWidth() * context.unitsPerMmX, page.PaperLength() * context.unitsPerMmY),
        Qt::white);
    double bandTop = page.TopMargin();
    for (int b = 0; b < report->BandCount(); ++b) {
        const TQRBand* band = report->Bands(b);
        const TQRPrintableSize& bandSize = *band->Size();
        context.bandCorner = QPointF(page.LeftMargin() * context.unitsPerMmX, bandTop * context.unitsPerMmY);
        context.bandWidth = bandSize.Width() * context.unitsPerMmX;
        const QRectF bandArea(context.bandCorner,
                              QSizeF(context.bandWidth, bandSize.Height() * context.unitsPerMmY));
        const QColor bandColor = ReportColor(band->Color());
        if (bandColor != Qt::white && bandArea.width() > 0 &&
            bandArea.height() > 0)  // paper is white already
            painter.fillRect(bandArea, bandColor);
        for (int i = 0; i < band->PrintableCount(); ++i) {
            const TQRPrintable* printable = band->Printables(i);
            if (printable->Visible()) printable->Paint(context);
        }
        PaintFrameLines(context, *band->Frame(), bandArea);
        bandTop += bandSize.Height();
    }
    // The report's frame goes round the area within the margins.
    PaintFrameLines(
        context, *report->Frame(),
        QRectF(QPointF(page.LeftMargin() * context.unitsPerMmX, page.TopMargin() * context.unitsPerMmY),
               QPointF((page.PaperWidth() - page.RightMargin()) * context.unitsPerMmX,
                       (page.PaperLength() - page.BottomMargin()) * context.unitsPerMmY)));
    painter.restore();
}

QImage RenderReportPage(const TQuickRep* report, double dotsPerInch) {
    // A whole number of dots per inch: an image's resolution, which scales both the page and its fonts, is
    // kept in whole dots per inch.
    const int dpi = std::max(1, static_cast<int>(std::lround(dotsPerInch)));
    const TQRPage& page = *report->Page();
    const double pixelsPerMm = dpi / kMillimetresPerInch;
    QImage image(std::max(1, static_cast<int>(std::lround(page.PaperWidth() * pixelsPerMm))),
                 std::max(1, static_cast<int>(std::lround(page.PaperLength() * pixelsPerMm))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);  // the page's own paper fill covers the image exactly
    PaintReportPage(report, painter);
    return image;
}
