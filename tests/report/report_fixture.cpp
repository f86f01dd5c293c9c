/*
 * Builds forms from description text and measures drawn pages in millimetres. Paper takes a page
 * as an image or renders it from a PDF, and keeps it as 8-bit grey with its pixel density. Both
 * ink measurements convert their area through Pixels and count grey values below 128 as dark.
 */
#include "report_fixture.h"

#include <QProcess>
#include <cmath>
#include <stdexcept>

#include "form_parser.h"
#include "form_reader.h"

std::unique_ptr<TPageForm> ReadPageForm(const std::string& description) {
    // Runs on every call, so repeated registration has to be harmless.
    RegisterReportComponents();
    auto form = std::make_unique<TPageForm>(nullptr);
    FormReader(form.get(), "page.dfm").Read(ParseFormDescription(description, "page.dfm"));
    return form;
}

Paper::Paper(const QImage& image, double dotsPerInch)
    : image_(image.convertToFormat(QImage::Format_Grayscale8)), pixelsPerMm_(dotsPerInch / 25.4) {}

Paper Paper::FromPdf(const std::string& pdfFile, const std::string& workFolder) {
    const QString prefix = QString::fromStdString(workFolder + "/paper");
    QProcess pdftoppm;
    // 254 dots per inch is exactly 10 pixels per millimetre. With -singlefile the output name
    // carries no page number, which the fixed ".pgm" name below relies on.
    pdftoppm.start("pdftoppm",
                   {"-r", "254", "-gray", "-singlefile", QString::fromStdString(pdfFile), prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        throw std::runtime_error("pdftoppm failed on " + pdfFile + ": " +
                                 pdftoppm.readAllStandardError().toStdString());
    QImage image(prefix + ".pgm");
    if (image.isNull()) throw std::runtime_error("pdftoppm wrote no page for " + pdfFile);
    return Paper(image, 254);
}

QRect Paper::Pixels(const QRectF& mm) const {
    const int left = static_cast<int>(std::lround(mm.left() * pixelsPerMm_));
    const int top = static_cast<int>(std::lround(mm.top() * pixelsPerMm_));
    const int right = static_cast<int>(std::lround(mm.right() * pixelsPerMm_));
    const int bottom = static_cast<int>(std::lround(mm.bottom() * pixelsPerMm_));
    // QRect includes both corner points, hence the minus 1: 10 to 30 mm at 254 dpi covers pixels
    // 100 to 299, and adjoining areas share none.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image_.rect());
}

double Paper::DarkShare(const QRectF& mm) const {
    const QRect area = Pixels(mm);
    // Also catches areas that round to no pixels, which would otherwise divide by zero.
    if (area.isEmpty()) throw std::runtime_error("area outside the paper");
    long dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = image_.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) dark += line[x] < 128;
    }
    return static_cast<double>(dark) / (static_cast<double>(area.width()) * area.height());
}

QRectF Paper::DarkBounds(const QRectF& mm) const {
    const QRect area = Pixels(mm);
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = image_.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 when no dark pixel was found, also for an area off the paper, which does not
    // throw here.
    if (right < 0) return QRectF();
    // Measured from the paper's corner, not the area's. The + 1 counts the last pixel whole: a
    // single dark one at 254 dpi is 0.1 mm wide.
    return QRectF(left / pixelsPerMm_, top / pixelsPerMm_, (right + 1 - left) / pixelsPerMm_,
                  (bottom + 1 - top) / pixelsPerMm_);
}
