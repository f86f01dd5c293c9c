// The report and its band: a report is one page of paper with margins; its detail band holds the
// printables. Preview() shows the page in the pack's preview window, Print() sends it to the printer.
#pragma once

#include <memory>
#include <vector>

#include "component.h"
#include "printables.h"
#include "report_types.h"

class ReportProgressWindow;
class TQuickRep;

class TQRBand : public TComponent {
public:
    explicit TQRBand(TComponent* owner);
    ~TQRBand() override;
    const char* ClassName() const override { return "TQRBand"; }

    TQRBandType BandType() const { return bandType_; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    bool ForceNewPage() const { return forceNewPage_; }
    TQRFrame* Frame() { return &frame_; }
    const TQRFrame* Frame() const { return &frame_; }
    // Height and Width in millimetres; Left and Top play no part (the report places its band).
    TQRPrintableSize* Size() { return &size_; }
    const TQRPrintableSize* Size() const { return &size_; }
    int Width() const { return PixelsFromMm(size_.Width()); }
    int Height() const { return PixelsFromMm(size_.Height()); }
    void SetWidth(int px) { size_.SetWidth(MmFromPixels(px)); }
    void SetHeight(int px) { size_.SetHeight(MmFromPixels(px)); }

    TQuickRep* Report() const { return report_; }
    void SetReport(TQuickRep* report);
    // The printables on this band, in print order (the order they joined it: creation order).
    int PrintableCount() const { return static_cast<int>(printables_.size()); }
    TQRPrintable* Printables(int index) const { return printables_.at(index); }

    bool SetParentComponent(TComponent* parent) override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class TQRPrintable;
    friend class TQuickRep;
    void Attach(TQRPrintable* printable);
    void Detach(TQRPrintable* printable);

    TQRBandType bandType_ = rbDetail;
    TColor color_ = clWhite;
    bool forceNewPage_ = false;
    TQRFrame frame_;
    TQRPrintableSize size_;
    TQuickRep* report_ = nullptr;
    std::vector<TQRPrintable*> printables_;
};

// Paper and margins, in millimetres. In a form description: Page.PaperSize, Page.Orientation,
// Page.Columns and Page.Values, tenths of a millimetre in the order bottom margin, length, top margin,
// width, left margin, right margin, column space.
class TQRPage {
public:
    TQRPaperSize PaperSize() const { return paperSize_; }
    void SetPaperSize(TQRPaperSize size);
    TPrinterOrientation Orientation() const { return orientation_; }
    int Columns() const { return columns_; }
    // The paper as it lies: width across, length down (swapped in landscape).
    double PaperWidth() const;
    double PaperLength() const;
    double LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(double mm) { leftMargin_ = mm; }
    double TopMargin() const { return topMargin_; }
    void SetTopMargin(double mm) { topMargin_ = mm; }
    double BottomMargin() const { return bottomMargin_; }
    void SetBottomMargin(double mm) { bottomMargin_ = mm; }
    double RightMargin() const { return rightMargin_; }
    void SetRightMargin(double mm) { rightMargin_ = mm; }
    double ColumnSpace() const { return columnSpace_; }

    // "Page.PaperSize" and its kin (the part after "Page.").
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader);

private:
    TQRPaperSize paperSize_ = Letter;
    TPrinterOrientation orientation_ = poPortrait;
    int columns_ = 1;
    double width_ = 215.9, length_ = 279.4;
    double leftMargin_ = 10, topMargin_ = 10, bottomMargin_ = 10, rightMargin_ = 10, columnSpace_ = 0;
};

// How a print job is made: copies, both sides, the page range (0 and 0: all pages), the paper tray.
class TQRPrinterSettings {
public:
    int Copies() const { return copies_; }
    bool Duplex() const { return duplex_; }
    int FirstPage() const { return firstPage_; }
    int LastPage() const { return lastPage_; }

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader);

private:
    int copies_ = 1;
    bool duplex_ = false;
    int firstPage_ = 0, lastPage_ = 0;
};

class TQuickRep : public TComponent {
public:
    explicit TQuickRep(TComponent* owner);
    ~TQuickRep() override;
    const char* ClassName() const override { return "TQuickRep"; }

    TQRPage* Page() { return &page_; }
    const TQRPage* Page() const { return &page_; }
    TQRUnit Units() const { return units_; }
    int Zoom() const { return zoom_; }  // percent, the preview's first scale
    bool PrintIfEmpty() const { return printIfEmpty_; }
    TQRPrinterSettings* PrinterSettings() { return &printerSettings_; }
    const TQRPrinterSettings* PrinterSettings() const { return &printerSettings_; }
    // The font of printables with ParentFont.
    TQRFont* Font() { return &font_; }
    const TQRFont* Font() const { return &font_; }
    // Lines round the area within the margins.
    TQRFrame* Frame() { return &frame_; }
    const TQRFrame* Frame() const { return &frame_; }

    int BandCount() const { return static_cast<int>(bands_.size()); }
    TQRBand* Bands(int index) const { return bands_.at(index); }

    // The one page (the report has no data set: its detail band once) in the pack's preview window,
    // through the application's modal interface; returns when the window is closed. Raises EAbort when
    // the application quits while the preview is open.
    void Preview();
    // The one page as one print job to the system's default printer: the paper of Page, portrait,
    // PrinterSettings' copies, coordinates from the paper's corner. Raises EPrinter "There is no default
    // printer currently selected" when there is none. The test switch of report_output.h may send the
    // job elsewhere.
    void Print();

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class TQRBand;
    TQRPage page_;
    TQRUnit units_ = MM;
    int zoom_ = 100;
    bool printIfEmpty_ = true;
    TQRPrinterSettings printerSettings_;
    TQRFont font_;
    TQRFrame frame_;
    std::vector<TQRBand*> bands_;
    std::unique_ptr<ReportProgressWindow> progress_;  // made at the first job
};

// Registers TQuickRep, TQRBand, TQRShape, TQRLabel and TQRRichText for form descriptions; safe to call
// more than once. A form whose description holds a report calls it before reading.
void RegisterReportComponents();
