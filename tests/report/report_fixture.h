// A report page read from a small form description, and pages read back as paper.
#pragma once

#include <QImage>
#include <QRectF>
#include <memory>
#include <string>

#include "form.h"
#include "quick_rep.h"

class TPageForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TPageForm"; }
};

// Reads `description` (an "object PageForm: TPageForm" text) into a new form.
std::unique_ptr<TPageForm> ReadPageForm(const std::string& description);

template <class T>
T* Get(TComponent* owner, const char* name) {
    auto* component = dynamic_cast<T*>(owner->FindComponent(name));
    if (!component) throw std::runtime_error(std::string("no component ") + name);
    return component;
}

// A page as paper, measured in millimetres from the paper's top-left corner.
class Paper {
public:
    Paper(const QImage& image, double dotsPerInch);
    // Renders the first page of a PDF file with pdftoppm (grey levels) at 254 dots per inch.
    static Paper FromPdf(const std::string& pdfFile, const std::string& workFolder);

    double WidthMm() const { return image_.width() / pixelsPerMm_; }
    double LengthMm() const { return image_.height() / pixelsPerMm_; }
    // Share (0 to 1) of dark pixels in the area.
    double DarkShare(const QRectF& mm) const;
    bool AllDark(const QRectF& mm) const { return DarkShare(mm) > 0.99; }
    bool AllWhite(const QRectF& mm) const { return DarkShare(mm) == 0; }
    // Smallest rectangle holding every dark pixel inside `mm`; empty when there is none.
    QRectF DarkBounds(const QRectF& mm) const;

private:
    QRect Pixels(const QRectF& mm) const;
    QImage image_;
    double pixelsPerMm_;
};
