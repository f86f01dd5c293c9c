// Binds the record core to the report page and the main window's margin controls.
#include "model_reader.h"

#include "Unit2.h"
#include "model_element.h"
#include "stdctrls.h"
#include "sysutils.h"

namespace {

class ReportModelPage : public ModelPage {
public:
    ReportModelPage(TForm2* page, TCheckBox* tipomargem, TEdit* direita, TEdit* topo)
        : page_(page), tipomargem_(tipomargem), direita_(direita), topo_(topo) {}

    bool TakeMargins() override { return tipomargem_->Checked(); }

    void ApplyMargins(int32_t left, int32_t top) override {
        TQRPage* paper = page_->QuickRep1->Page();
        paper->SetLeftMargin(left);
        paper->SetTopMargin(top);
        // direita holds the left margin, topo the top one: the boxes the printing run reads them from.
        direita_->SetText(IntToStr(left));
        topo_->SetText(IntToStr(top));
    }

    TQRRichText* PrepareGameBlock(int32_t blockNumber) override {
        TQRRichText* const blocks[] = {nullptr, page_->dezenas01, page_->dezenas02, page_->dezenas03,
                                       page_->dezenas04};
        TQRRichText* block = blocks[blockNumber];
        block->SetColor(clWhite);
        block->Font()->SetColor(clBlack);
        block->Repaint();
        return block;
    }

private:
    TForm2* page_;
    TCheckBox* tipomargem_;
    TEdit* direita_;
    TEdit* topo_;
};

}  // namespace

void ReadPrintModel(const AnsiString& path, TForm2* page, TCheckBox* tipomargem, TEdit* direita,
                    TEdit* topo) {
    ReportModelPage target(page, tipomargem, direita, topo);
    ReadModelElements(path, target);
}
