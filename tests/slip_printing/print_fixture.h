// A main window with a print model and a game list, whose printing runs are watched page by page: every
// page output (a preview or a print job) is recorded as the report page stood at that moment.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "model_file.h"
#include "page_setup.h"
#include "process_helpers.h"
#include "report_output.h"
#include "scripted_ui.h"
#include "sysutils.h"

namespace printtest {

struct Mark {
    int slot;
    double left, top, height, width;
    bool operator==(const Mark&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << "slot " << m.slot << " at " << m.left << "," << m.top << " size " << m.height << "x"
               << m.width;
}

// The report page as it was output.
struct Page {
    bool printed = false;                         // a print job; otherwise a preview
    std::vector<AnsiString> captions;             // slip-number labels 1 to 4
    std::vector<std::vector<AnsiString>> blocks;  // lines of dezenas01 to dezenas04 (slips A to D)
    std::vector<Mark> marks;                      // slots with Tag 99, in slot order
    bool marksSolidBlack = true;                  // every mark filled solid black
    bool othersFree = true;                       // every slot after the rectangles that is no mark is free
    double leftMargin = 0, topMargin = 0;

    // "[00001] [00002] - - | 01 02/03 04 | 05 06 | | | 6 marks": captions ("-" for none), the lines of
    // the four game blocks, the number of marks.
    std::string Summary() const {
        std::string s;
        for (const AnsiString& c : captions) s += (c.empty() ? "-" : c) + " ";
        for (const auto& lines : blocks) {
            s += "|";
            for (size_t i = 0; i < lines.size(); ++i) s += (i ? "/" : " ") + lines[i];
            if (!lines.empty()) s += " ";
        }
        return s + "| " + std::to_string(marks.size()) + " marks";
    }
};

inline std::vector<std::string> Summaries(const std::vector<Page>& pages) {
    std::vector<std::string> s;
    for (const Page& p : pages) s.push_back(p.Summary());
    return s;
}

// Records the report page at every output; the callback runs while the page is "in the preview".
class PrintUi : public ScriptedUi {
public:
    std::vector<Page> pages;
    std::function<void(int pageIndex)> duringPreview;
    int firstMarkSlot = 1;  // where the rectangles end, for othersFree
    // Whether the report page was already freed when each message box was shown.
    std::vector<bool> pageFreedAtMessage;
    std::function<void()> atMessage, atFileDialog;  // run as each is shown

    Page Shoot(bool printed) const {
        Page p;
        p.printed = printed;
        if (!Form2) {
            ADD_FAILURE() << "a page was output with no report page";
            return p;
        }
        for (TQRLabel* label : NumberLabels)
            if (label) p.captions.push_back(label->Caption());
        for (TQRRichText* block : {Form2->dezenas01, Form2->dezenas02, Form2->dezenas03, Form2->dezenas04}) {
            std::vector<AnsiString> lines;
            for (int i = 0; i < block->Lines()->Count(); ++i) lines.push_back(block->Lines()->Strings(i));
            p.blocks.push_back(lines);
        }
        for (int k = 1; k <= MaxShapes && Shapes[k]; ++k) {
            TQRShape* shape = Shapes[k];
            const TQRPrintableSize* size = shape->Size();
            if (shape->Tag() == 99) {
                p.marks.push_back({k, size->Left(), size->Top(), size->Height(), size->Width()});
                if (shape->Brush()->Style() != bsSolid || shape->Brush()->Color() != clBlack)
                    p.marksSolidBlack = false;
            } else if (k >= firstMarkSlot) {
                if (shape->Tag() > 1 || size->Left() != 0 || size->Top() != 0 || size->Height() != 0 ||
                    size->Width() != 0 || shape->Brush()->Style() != bsClear)
                    p.othersFree = false;
            }
        }
        p.leftMargin = Form2->QuickRep1->Page()->LeftMargin();
        p.topMargin = Form2->QuickRep1->Page()->TopMargin();
        return p;
    }

    void Preview(PreviewPage&) override {
        pages.push_back(Shoot(false));
        if (duringPreview) duringPreview(static_cast<int>(pages.size()) - 1);
    }
    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override {
        pageFreedAtMessage.push_back(Form2 == nullptr);
        if (atMessage) atMessage();
        ScriptedUi::ShowMessageBox(text, caption, icon);
    }
    bool ExecuteFileDialog(FileDialogRequest& request) override {
        if (atFileDialog) atFileDialog();
        return ScriptedUi::ExecuteFileDialog(request);
    }
};

// The number cells of the tests' models: numbers 1 to 25 of each slip and game on a 5 x 5 grid.
inline double CellLeft(int slip, int number, int game) {
    return 10 + (game - 1) * 40 + ((number - 1) % 5) * 7 + slip * 0.5;
}
inline double CellTop(int slip, int number) { return 10 + slip * 55 + ((number - 1) / 5) * 6; }
constexpr double kCellHeight = 4, kCellWidth = 5;

inline ModelFile& AddCells(ModelFile& model, char slip, int games, int numbers = 25) {
    for (int g = 1; g <= games; ++g)
        for (int n = 1; n <= numbers; ++n)
            model.Cell(slip, n, g, CellLeft(slip - 'A', n, g), CellTop(slip - 'A', n), kCellHeight,
                       kCellWidth);
    return model;
}

// The marks of one game line as game `game` of slip `slip`, from slot `first` on.
inline std::vector<Mark> MarksOf(const std::string& line, char slip, int game, int first) {
    std::vector<Mark> marks;
    for (size_t j = 0; 3 * j + 2 <= line.size(); ++j) {
        int n = std::stoi(line.substr(3 * j, 2));
        if (n == 0) n = 100;
        marks.push_back(
            {first++, CellLeft(slip - 'A', n, game), CellTop(slip - 'A', n), kCellHeight, kCellWidth});
    }
    return marks;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFormat_ = FormatSettings;
        FormatSettings.DecimalSeparator = ',';
        FormatSettings.ThousandSeparator = '.';
        auto ui = std::make_unique<PrintUi>();
        this->ui = ui.get();
        previousUi_ = Application->SetUi(std::move(ui));
        form = new TForm1(Application);
        Form1 = form;
        form->Show();  // FormShow opens the notice-board tab
    }
    void TearDown() override {
        delete form;
        Form1 = nullptr;
        Application->SetUi(std::move(previousUi_));
        FormatSettings = savedFormat_;
    }

    // Writes the model and chooses it.
    void UseModel(const ModelFile& model, const std::string& name = "modelo.lmx") {
        model.Write(dir.file(name));
        form->edit3->SetText(dir.file(name));
    }
    void Games(const AnsiString& text) { form->texto->SetText(text); }
    void Interval(const char* first, const char* last) {
        form->inicio->SetText(first);
        form->termino->SetText(last);
    }
    // A press of "Imprimir"; the pages it output.
    std::vector<Page> Print() {
        ui->pages.clear();
        form->BitBtn8->Click();
        return ui->pages;
    }

    TempDir dir;
    ScopedCurrentDir cwd{dir.path()};
    PrintUi* ui = nullptr;
    TForm1* form = nullptr;

private:
    std::unique_ptr<ModalUi> previousUi_;
    TFormatSettings savedFormat_;
};

}  // namespace printtest
