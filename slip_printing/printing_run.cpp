// The printing run behind "Imprimir" and the model chooser behind "Modelos", operations of the main
// window.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "files.h"
#include "model_reader.h"
#include "model_tables.h"
#include "page_loop.h"
#include "page_setup.h"
#include "show_message.h"
#include "sysutils.h"

namespace {

// True from the creation of a run's report page to its freeing. A run outlives the preview windows it
// opens, and the main window keeps handling events meanwhile: a press of "Imprimir" then is ignored.
bool runInProgress = false;

// One run's report page and its slots: on every way out of the run, errors included, the collected
// slots go back to the free state and the page is freed before anything is shown.
class PrintRun {
public:
    explicit PrintRun(TForm1* owner) {
        runInProgress = true;
        try {
            Form2 = new TForm2(owner);
        } catch (...) {
            runInProgress = false;
            throw;
        }
    }
    ~PrintRun() {
        ReleaseSlots(pageSlots);
        delete Form2;
        Form2 = nullptr;
        runInProgress = false;
    }
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    PageSlots pageSlots;  // none collected until the page set-up
};

}  // namespace

void TForm1::BitBtn8Click(TObject*) {
    if (runInProgress) return;
    PrintRun run(this);

    Form2->QuickRep1->Page()->SetLeftMargin(StrToInt(direita->Text()));
    Form2->QuickRep1->Page()->SetTopMargin(StrToInt(topo->Text()));
    GamesPerSlip = 0;
    for (int32_t& used : SlipUsed) used = 0;
    const int32_t first = StrToInt(inicio->Text());
    const int32_t last = StrToInt(termino->Text());

    if (edit3->Text().empty()) {
        ShowMessage("Nao foi definido o modelo a ser utilizado!...");
        PageControl1->SetActivePage(TabSheet2);
        OpenDialog1->SetInitialDir("c:\\velmar\\modelos\\");
        OpenDialog1->SetDefaultExt("lmx");
        OpenDialog1->SetFilter("Jogos|*.lmx");
        if (OpenDialog1->Execute()) edit3->SetText(OpenDialog1->FileName());
        return;
    }
    // An empty pane is the one pane without lines; counting them copies nothing.
    if (texto->Lines()->Count() == 0) {
        ShowMessage(Utf8ToAnsi("Não foi carregado nenhum arquivo de jogo para teste!..."));
        return;
    }
    if (!FileExists(edit3->Text())) return;

    ReadPrintModel(edit3->Text(), Form2, tipomargem, direita, topo);
    run.pageSlots = SetUpPage(Form2);
    RunPageLoop(Form2, run.pageSlots, *texto->Lines(), *tempre, first, last);
}

void TForm1::SpeedButton101Click(TObject*) {
    OpenDialog1->SetInitialDir(".\\modelos\\");
    OpenDialog1->SetDefaultExt("lmx");
    OpenDialog1->SetFilter("Modelos|*.lmx");
    if (OpenDialog1->Execute()) edit3->SetText(OpenDialog1->FileName());
}
