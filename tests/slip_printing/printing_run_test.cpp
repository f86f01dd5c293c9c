// The printing run's paths: its conversions and checks with their messages, the model choosers, the
// clean-up on every way out, and a run during a preview.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <fstream>

#include "print_fixture.h"

using namespace printtest;

namespace {

// Presses the print button under good and bad conditions and checks which messages, dialogs and
// pages follow, and in what order. Most tests choose a model with UseModel, set the game list and
// call Print, which returns the pages PrintUi recorded at each preview. Form2 stands for the run's
// page: it must exist while a preview is open and be null once the run has ended, even after an
// error. The last test runs a separate program, because it closes the main window.
const char kNoModel[] = "Nao foi definido o modelo a ser utilizado!...";
// Holds a non-ASCII letter in UTF-8, so it is compared through Utf8ToAnsi; kNoModel is plain ASCII
// and needs no conversion.
const char kNoGames[] = "Não foi carregado nenhum arquivo de jogo para teste!...";

// One slip with one game makes each list line a page of its own, the closing "#" included: two
// games give three pages. With no rectangles, the marks start at slot 1.
ModelFile OneSlipModel() {
    ModelFile model;
    AddCells(model, 'A', 1);
    return model.Numbering(150, 10).Block('A', 130, 30);
}

}  // namespace

class PrintingRunTest : public PrintTest {};

// Each case leaves bad text in the boxes after the failing one, so the text named in the message
// shows which box was converted first: direita, topo, inicio, then termino.
TEST_F(PrintingRunTest, BoxesAreConvertedInOrderBeforeAnyCheck) {
    struct Case {
        const char *direita, *topo, *inicio, *termino, *named;
    } cases[] = {{"abc", "x", "y", "z", "abc"},
                 {"0", "x", "y", "z", "x"},
                 {"0", "0", "y", "z", "y"},
                 {"0", "0", "0", "", ""}};
    // No model chosen and no game list: only the conversion error may show.
    for (const Case& c : cases) {
        ui->messages.clear();
        form->direita->SetText(c.direita);
        form->topo->SetText(c.topo);
        Interval(c.inicio, c.termino);
        EXPECT_TRUE(Print().empty());
        EXPECT_EQ(ui->MessageTexts(),
                  std::vector<AnsiString>{"'" + std::string(c.named) + "' is not a valid integer value"});
        EXPECT_EQ(ui->pageFreedAtMessage.back(), true);
    }
    EXPECT_TRUE(ui->fileDialogs.empty());
    // The missing-model path would have switched to TabSheet2 and opened a dialog, so an unchanged
    // tab shows that the run ended before that check.
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    EXPECT_EQ(form->edit3->Text(), "");
}

// Choosing a model in the dialog fills edit3 but does not resume the run, so both the chosen and
// the cancelled case output no page.
TEST_F(PrintingRunTest, WithoutAModelTheRunOffersTheModelDialogAndPrintsNothing) {
    OneSlipModel().Write(dir.file("escolhido.lmx"));
    struct Case {
        std::optional<AnsiString> answer;
        AnsiString edit3;
    } cases[] = {{dir.file("escolhido.lmx"), dir.file("escolhido.lmx")}, {std::nullopt, ""}};
    std::vector<TTabSheet*> pageAt;
    ui->atMessage = [&] { pageAt.push_back(form->PageControl1->ActivePage()); };
    ui->atFileDialog = [&] { pageAt.push_back(form->PageControl1->ActivePage()); };
    for (const Case& c : cases) {
        pageAt.clear();
        form->edit3->SetText("");
        // The previous case ends on TabSheet2; without this reset the tab recorded at the message
        // would be wrong.
        form->PageControl1->SetActivePage(form->TabSheet3);
        ui->messages.clear();
        ui->fileDialogs.clear();
        ui->fileAnswers = {c.answer};
        EXPECT_TRUE(Print().empty());
        EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{kNoModel});
        EXPECT_EQ(pageAt, (std::vector<TTabSheet*>{form->TabSheet3, form->TabSheet2}))
            << "the message comes before the tab change, the dialog after it";
        ASSERT_EQ(ui->fileDialogs.size(), 1u);
        EXPECT_EQ(ui->fileDialogs[0].initialDir, "c:\\velmar\\modelos\\");
        EXPECT_EQ(ui->fileDialogs[0].defaultExt, "lmx");
        EXPECT_EQ(ui->fileDialogs[0].filter, "Jogos|*.lmx");
        EXPECT_FALSE(ui->fileDialogs[0].save);
        EXPECT_EQ(form->edit3->Text(), c.edit3);
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
        EXPECT_EQ(Form2, nullptr);
        Games("01 02\n#\n");  // the second time with a game list: still only the model dialog
    }
    // The callbacks hold a reference to the local pageAt, while ui lives on until TearDown.
    ui->atMessage = ui->atFileDialog = nullptr;
}

// The margins 5 and 7 act as a tracer: boxes still at 0 show that the model was not read. The
// second pass deletes the file and must give the same message, so the game list is checked first.
TEST_F(PrintingRunTest, AnEmptyGameListShowsItsMessageWithoutOpeningTheModel) {
    // Under "take the margins from the model" a model read would write 5 and 7 into the margin boxes.
    form->tipomargem->SetChecked(true);
    UseModel(ModelFile(OneSlipModel()).Margins(5, 7));
    Games("");
    for (bool modelExists : {true, false}) {
        if (!modelExists) {
            ASSERT_EQ(unlink(form->edit3->Text().c_str()), 0);
        }
        ui->messages.clear();
        EXPECT_TRUE(Print().empty());
        EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{Utf8ToAnsi(kNoGames)});
        EXPECT_EQ(form->direita->Text(), "0");
        EXPECT_EQ(form->topo->Text(), "0");
        EXPECT_EQ(Form2, nullptr);
    }
    EXPECT_TRUE(ui->fileDialogs.empty());
}

TEST_F(PrintingRunTest, AModelFileThatIsGoneEndsTheRunSilently) {
    Games("01 02\n#\n");
    UseModel(OneSlipModel());
    ASSERT_EQ(unlink(form->edit3->Text().c_str()), 0);
    EXPECT_TRUE(Print().empty());
    // edit3 still holds the same path, which now exists but cannot be read as a file.
    ASSERT_EQ(mkdir(form->edit3->Text().c_str(), 0700), 0);  // a folder of that name is no model either
    EXPECT_TRUE(Print().empty());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(Form2, nullptr);
}

// The two pages are the game and the "#" line; both must carry the margins, and a negative one is
// passed on unchanged.
TEST_F(PrintingRunTest, MarginBoxesSetTheLeftAndTopMargins) {
    UseModel(OneSlipModel());
    Games("01 02\n#\n");
    form->direita->SetText("12");
    form->topo->SetText("-3");
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages) {
        EXPECT_EQ(p.leftMargin, 12);
        EXPECT_EQ(p.topMargin, -3);
    }
}

// The bad number stands in the second line, so the first page is already out when the conversion
// fails. The next run must count slip numbers and mark slots from 1 again.
TEST_F(PrintingRunTest, AnErrorIsShownAfterTheCleanUpAndTheNextRunStartsAfresh) {
    UseModel(OneSlipModel());
    Games("01 02\n03 x4\n#\n");
    EXPECT_EQ(Print().size(), 1u);
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"'x4' is not a valid integer value"});
    EXPECT_EQ(ui->pageFreedAtMessage, std::vector<bool>{true});
    EXPECT_EQ(Form2, nullptr);

    Games("05 06\n#\n");
    const std::vector<Page> pages = Print();
    // In a summary each of the four blocks opens with a bar and one more precedes the mark count,
    // so "||||" is three empty blocks and the closing bar.
    EXPECT_EQ(Summaries(pages), (std::vector<std::string>{"[00001] - - - | 05 06 |||| 2 marks",
                                                          "[00002] - - - | # |||| 0 marks"}));
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].marks.front().slot, 1);
}

// The first model fills slots 1 to 5 with solid rectangles and the second only 1 and 2, so
// pointers or brushes kept from the first run would show up in slots 3 to 5.
TEST_F(PrintingRunTest, ASecondRunWithAnotherModelUsesOnlyItsOwnPage) {
    ModelFile first;
    for (int r = 1; r <= 5; ++r) first.Rect(10 * r, 10, 5, 5, "S");
    AddCells(first, 'A', 1);
    AddCells(first, 'B', 1);
    first.Block('A', 130, 30).Block('B', 130, 50).Numbering(150, 10).Numbering(150, 65);
    UseModel(first, "primeiro.lmx");
    Games("01 02\n03 04\n#\n");
    ASSERT_EQ(Print().size(), 2u);

    ModelFile second;
    second.Rect(1, 2, 3, 4).Rect(5, 6, 7, 8);
    AddCells(second, 'A', 1);
    UseModel(second, "segundo.lmx");
    bool checked = false;
    ui->duringPreview = [&](int) {
        checked = true;
        // Checked inside the preview because the page is freed when the run ends. A failed ASSERT
        // leaves only this callback; the test itself goes on.
        for (int k = 1; k <= 300; ++k) ASSERT_EQ(Shapes[k]->Owner(), Form2) << "slot " << k;
        EXPECT_EQ(Shapes[2]->Size()->Left(), 5);
        EXPECT_EQ(Shapes[2]->Brush()->Style(), bsClear);
    };
    // Makes Shoot require each unmarked slot from 3 on to have zero position and size and a clear
    // brush.
    ui->firstMarkSlot = 3;
    const std::vector<Page> pages = Print();
    EXPECT_TRUE(checked);
    // Slots 3 to 5 held the first model's black boxes: now marks or nothing.
    EXPECT_EQ(Summaries(pages), (std::vector<std::string>{"- - - - ||||| 2 marks", "- - - - ||||| 2 marks",
                                                          "- - - - ||||| 0 marks"}));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].marks, MarksOf("01 02", 'A', 1, 3));
    for (const Page& p : pages) EXPECT_TRUE(p.othersFree);
}

// The nested press happens while the outer run waits in its preview. Exactly three pages with
// unbroken numbers show that it neither added pages nor disturbed the count.
TEST_F(PrintingRunTest, APressOfImprimirDuringAPreviewStartsNoSecondRun) {
    UseModel(OneSlipModel());
    Games("01 02\n03 04\n#\n");
    ui->duringPreview = [this](int) {
        form->BitBtn8->Click();
        EXPECT_NE(Form2, nullptr) << "the run in progress keeps its page";
    };
    EXPECT_EQ(Summaries(Print()), (std::vector<std::string>{"[00001] - - - | 01 02 |||| 2 marks",
                                                            "[00002] - - - | 03 04 |||| 2 marks",
                                                            "[00003] - - - | # |||| 0 marks"}));
    EXPECT_TRUE(ui->messages.empty());
    // Once the run is over, "Imprimir" prints again.
    ui->duringPreview = nullptr;
    EXPECT_EQ(Print().size(), 3u);
}

// This button's dialog has its own folder and filter, different from those of the dialog a run
// opens when no model is set. Cancelling keeps the old path.
TEST_F(PrintingRunTest, ModelosPutsTheChosenModelIntoEdit3) {
    form->edit3->SetText("/antes/modelo.lmx");
    ui->fileAnswers = {std::nullopt, AnsiString("/outro/modelo.lmx")};
    form->SpeedButton101->Click();
    EXPECT_EQ(form->edit3->Text(), "/antes/modelo.lmx") << "cancelled";
    form->SpeedButton101->Click();
    EXPECT_EQ(form->edit3->Text(), "/outro/modelo.lmx");
    ASSERT_EQ(ui->fileDialogs.size(), 2u);
    for (const FileDialogRequest& r : ui->fileDialogs) {
        EXPECT_EQ(r.initialDir, ".\\modelos\\");
        EXPECT_EQ(r.defaultExt, "lmx");
        EXPECT_EQ(r.filter, "Modelos|*.lmx");
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST(PrintingRunProcess, ClosingTheMainWindowDuringAPreviewEndsTheProgramNormally) {
    TempDir dir;
    OneSlipModel().Write(dir.file("modelo.lmx"));
    // The temporary stream closes at the end of this statement, so the list is on disk before the
    // child starts.
    std::ofstream(dir.file("jogos.txt")) << "01 02\n03 04\n05 06\n07 08\n#\n";  // four pages to preview
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QUORVEL_CLOSE_DURING_PREVIEW, {QString::fromStdString(dir.path())});
    // Also false if the child could not be started; one that hangs after its window closes fails
    // here after 90 seconds.
    ASSERT_TRUE(child.waitForFinished(90000)) << "the program did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0);
    // One preview was open when the window closed; no further page and no message followed.
    EXPECT_EQ(child.readAllStandardOutput().trimmed().toStdString(), "previews=1 messages=0 closed=1");
}
