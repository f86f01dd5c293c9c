// The report, its page and printer settings, its band, and their properties from form descriptions.
#include "quick_rep.h"

#include <QSizeF>
#include <algorithm>

#include "application.h"
#include "class_registry.h"
#include "form_reader.h"
#include "modal_ui.h"
#include "preview_window.h"
#include "report_output.h"
#include "report_paint.h"

namespace {

// The report's page as the modal interface hands it to a preview.
class ReportPreviewPage : public PreviewPage {
public:
    // The report is borrowed, not owned: the page must not outlive it. Paper size, zoom and image
    // are asked of the report at each call, so nothing here can go stale.
    explicit ReportPreviewPage(TQuickRep* report) : report_(report) {}
    QSizeF PaperSize() const override {
        return QSizeF(report_->Page()->PaperWidth(), report_->Page()->PaperLength());
    }
    QImage Render(double dotsPerInch) const override { return RenderReportPage(report_, dotsPerInch); }
    void ShowWindow() override { RunReportPreview(*this, report_->Zoom()); }
    void Print() override { report_->Print(); }

private:
    TQuickRep* report_;
};

}  // namespace

TQRBand::TQRBand(TComponent* owner) : TComponent(owner) {}

// Unlinks both ways. Leaving the report takes this band out of its paint list, and clearing each
// printable's band_ keeps one that outlives the band from pointing at freed memory. The printables
// are not deleted here.
TQRBand::~TQRBand() {
    SetReport(nullptr);
    for (TQRPrintable* printable : printables_) printable->band_ = nullptr;
}

// The old report's list is cleaned before the new one is joined, so a band is never listed twice.
// Setting the same report again moves the band to the end, which also moves it down the page,
// since bands are painted one below another in list order. Null just detaches.
void TQRBand::SetReport(TQuickRep* report) {
    if (report_) {
        auto& bands = report_->bands_;
        bands.erase(std::remove(bands.begin(), bands.end(), this), bands.end());
    }
    report_ = report;
    if (report_) report_->bands_.push_back(this);
}

void TQRBand::Attach(TQRPrintable* printable) { printables_.push_back(printable); }

void TQRBand::Detach(TQRPrintable* printable) {
    // Printables go the last created first, so the search from the back ends at once.
    auto it = std::find(printables_.rbegin(), printables_.rend(), printable);
    // A reverse iterator's base() is one element further on, so it is advanced first: for the last
    // of three printables, next(rbegin).base() is index 2, the element itself. A printable that is
    // not listed changes nothing.
    if (it != printables_.rend()) printables_.erase(std::next(it).base());
}

// A null parent or one that is not a report fails the cast, and the band then keeps the report it
// had.
bool TQRBand::SetParentComponent(TComponent* parent) {
    auto* report = dynamic_cast<TQuickRep*>(parent);
    if (!report) return false;
    SetReport(report);
    return true;
}

// Plain Width and Height are pixels and pass through the setters into millimetres, while the Size
// names go to size_ directly. Both end in the same size_. Names not known here are left to the
// frame, whose answer is returned.
bool TQRBand::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "BandType")
        bandType_ = static_cast<TQRBandType>(reader.Enum(value, {"rbDetail"}));
    else if (name == "Color")
        color_ = reader.Color(value);
    else if (name == "ForceNewPage")
        forceNewPage_ = reader.Bool(value);
    else if (name == "Width")
        SetWidth(static_cast<int>(reader.Int(value)));
    else if (name == "Height")
        SetHeight(static_cast<int>(reader.Int(value)));
    else if (name == "Left" || name == "Top")
        reader.Int(value);  // the report places its band at the margins
    else if (name == "Size.Height" || name == "Size.Width")
        return size_.ReadProperty(name, value, reader);
    else
        return frame_.ReadProperty(name, value, reader);
    return true;
}

// Overwrites width and length as well, so a Values list has to be read after PaperSize for its own
// measures to stay.
void TQRPage::SetPaperSize(TQRPaperSize size) {
    paperSize_ = size;
    width_ = 215.9;  // Letter, the one paper the pack knows
    length_ = 279.4;
}

// The stored measures stay as for portrait and are swapped only on reading: Letter in landscape
// gives 279.4 across and 215.9 down.
double TQRPage::PaperWidth() const { return orientation_ == poPortrait ? width_ : length_; }

double TQRPage::PaperLength() const { return orientation_ == poPortrait ? length_ : width_; }

bool TQRPage::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "PaperSize")
        SetPaperSize(static_cast<TQRPaperSize>(reader.Enum(value, {"Letter"})));
    else if (name == "Orientation")
        orientation_ = static_cast<TPrinterOrientation>(reader.Enum(value, {"poPortrait", "poLandscape"}));
    else if (name == "Columns")
        columns_ = static_cast<int>(reader.Int(value));
    else if (name == "Values") {
        if (value.kind != FormValue::Kind::List || value.items.size() != 7)
            reader.Fail(value, "Page.Values: esperados 7 números");
        // The order of these pointers is the order of the list, and the size check above must
        // match their number. A fourth item of 2159 becomes a width of 215.9 mm.
        double* const fields[] = {&bottomMargin_, &length_,      &topMargin_,  &width_,
                                  &leftMargin_,   &rightMargin_, &columnSpace_};
        for (size_t i = 0; i < 7; ++i) *fields[i] = reader.Float(value.items[i]) / 10.0;
    } else
        return false;
    return true;
}

bool TQRPrinterSettings::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Copies")
        copies_ = static_cast<int>(reader.Int(value));
    else if (name == "Duplex")
        duplex_ = reader.Bool(value);
    else if (name == "FirstPage")
        firstPage_ = static_cast<int>(reader.Int(value));
    else if (name == "LastPage")
        lastPage_ = static_cast<int>(reader.Int(value));
    else if (name == "OutputBin")
        reader.Enum(value, {"Auto"});  // the printer's own choice of tray
    else
        return false;
    return true;
}

TQuickRep::TQuickRep(TComponent* owner) : TComponent(owner) {
    font_.SetName("Arial");
    font_.SetHeight(-13);
}

// Bands may be destroyed after the report. With report_ cleared, their destructor no longer
// reaches into this report's list.
TQuickRep::~TQuickRep() {
    for (TQRBand* band : bands_) band->report_ = nullptr;
}

bool TQuickRep::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    // rfind from position 0 matches only at the start of the name. The number given to substr is
    // the prefix's length, so "Page.Columns" reaches the page as "Columns"; changing a prefix
    // means changing its number.
    if (name.rfind("Page.", 0) == 0) return page_.ReadProperty(name.substr(5), value, reader);
    if (name.rfind("PrinterSettings.", 0) == 0)
        return printerSettings_.ReadProperty(name.substr(16), value, reader);
    if (name.rfind("Font.", 0) == 0) return font_.ReadProperty(name.substr(5), value, reader);
    if (name == "Units")
        units_ = static_cast<TQRUnit>(reader.Enum(value, {"MM"}));
    else if (name == "Zoom")
        zoom_ = static_cast<int>(reader.Int(value));
    else if (name == "PrintIfEmpty")
        printIfEmpty_ = reader.Bool(value);
    else if (name == "Options") {
        // The options are only checked against the two known names; none is stored.
        for (const std::string& option : reader.SetItems(value))
            if (option != "FirstPageHeader" && option != "LastPageFooter")
                reader.Fail(value, "opção desconhecida: " + option);
    } else if (name == "Left" || name == "Top" || name == "Width" || name == "Height")
        reader.Int(value);  // where the report sat on its form; it is never shown there
    else
        return frame_.ReadProperty(name, value, reader);
    return true;
}

void TQuickRep::Preview() {
    // The page lives on this stack frame, so it may be used only until the call returns. Without
    // an Application the preview window is run directly.
    ReportPreviewPage page(this);
    if (Application)
        Application->Ui().Preview(page);
    else
        page.ShowWindow();
}

void TQuickRep::Print() {
    // Made on first use, so a report that never prints creates no widget, and kept so that later
    // jobs reuse the same window.
    if (!progress_) progress_ = std::make_unique<ReportProgressWindow>();
    PrintReport(this, *progress_);
}

// Each name is the same text as the class's ClassName().
void RegisterReportComponents() {
    RegisterComponentClass<TQuickRep>("TQuickRep");
    RegisterComponentClass<TQRBand>("TQRBand");
    RegisterComponentClass<TQRShape>("TQRShape");
    RegisterComponentClass<TQRLabel>("TQRLabel");
    RegisterComponentClass<TQRRichText>("TQRRichText");
}
