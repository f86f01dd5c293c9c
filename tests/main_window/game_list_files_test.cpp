// "Abrir jogo" and "Gravar": what a save writes, what an open shows, the dialogs they use, and how they fail.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "files.h"
#include "main_window_fixture.h"

namespace {

using Lines = std::vector<AnsiString>;

// Resolves links in the folder's path, as the expected messages carry the resolved path. With a
// null buffer realpath allocates the result, so it is copied and then freed here. If the path
// can't be resolved realpath returns null, the path comes back as given, and free(nullptr) does
// nothing.
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    std::string result = real ? real : path;
    free(real);
    return result;
}

}  // namespace

// Each test runs on a started form. The file dialogs take their replies from ui->fileAnswers, so a
// reply has to be queued before the button is clicked; std::nullopt in the queue stands for a
// cancel. What happened is then read from three places: the files in the temporary folder, the
// pane, and the messages and dialog requests that ui recorded.
class GameListFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }

    // Compares by line and so ignores which line end the pane holds. Tests that care about the
    // exact characters, or that the text was left untouched, compare texto->Text() instead.
    Lines PaneLines() {
        Lines lines;
        TStrings* pane = form->texto->Lines();
        for (int i = 0; i < pane->Count(); ++i) lines.push_back(pane->Strings(i));
        return lines;
    }
    // The bytes of path go to the dialog as they are, so accented names have to be given in 8-bit
    // text, not in UTF-8.
    void Save(const std::string& path) {
        ui->fileAnswers.push_back(AnsiString(path));
        form->gravar->Click();
    }
    void Open(const std::string& path) {
        ui->fileAnswers.push_back(AnsiString(path));
        form->BitBtn1->Click();
    }
};

// ---- Gravar

TEST_F(GameListFilesTest, SaveWritesLinesUpToTheFirstEmptyOne) {
    // The save stops at the first line of length zero, and "#" does not stop it. A line of three
    // blanks has length 3, so it is written and the lines after it too. Whatever line ends the
    // editor was given, each written line ends in CR LF, including a last line that had none.
    struct Case {
        const char* name;
        const char* text;
        std::string bytes;
    } cases[] = {
        {"empty editor", "", ""},
        {"first line empty", "\n01 02 03\n04 05 06\n#\n", ""},
        {"empty line between two games", "01 02 03\n\n04 05 06\n#\n", "01 02 03\r\n"},
        {"lines after the terminator", "01 02 03\n#\n04 05 06\nfim\n",
         "01 02 03\r\n#\r\n04 05 06\r\nfim\r\n"},
        {"trailing blanks kept", "01 02 03   \n04 05 06 \n", "01 02 03   \r\n04 05 06 \r\n"},
        {"a line of blanks", "01 02\n   \n03 04\n", "01 02\r\n   \r\n03 04\r\n"},
        {"last line without line end", "01 02\n03 04", "01 02\r\n03 04\r\n"},
        {"editor lines ending in CR LF", "01 02\r\n03 04\r\n", "01 02\r\n03 04\r\n"},
        {"editor lines ending in CR", "01 02\r03 04\r", "01 02\r\n03 04\r\n"},
        {"8-bit text", "caf\xE9 \xAA\n", "caf\xE9 \xAA\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->texto->SetText(c.text);
        Save(dir.file("jogo.txt"));
        EXPECT_TRUE(ui->messages.empty());
        EXPECT_EQ(ReadFile("jogo.txt"), c.bytes);
        // The first two cases expect no bytes at all; this check makes sure that an empty file was
        // really created.
        EXPECT_TRUE(FileExists(dir.file("jogo.txt")));
        // Removing the saved file leaves the folder empty, so the listing below shows anything
        // else the save made, and the next case starts without a former file.
        unlink(dir.file("jogo.txt").c_str());
        EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{});  // no temporary file left behind
    }
}

TEST_F(GameListFilesTest, SaveReplacesAnExistingFile) {
    // Both texts are far shorter than the 5002 bytes already in the file, so a save that wrote
    // over the start without cutting the rest would leave x's behind. The empty text has to empty
    // the file, not leave it alone.
    for (const char* text : {"", "01 02\n"}) {
        SCOPED_TRACE(text);
        WriteFile("jogo.txt", std::string(5000, 'x') + "\r\n");
        form->texto->SetText(text);
        Save(dir.file("jogo.txt"));
        EXPECT_TRUE(ui->messages.empty());
        EXPECT_EQ(ReadFile("jogo.txt"), *text ? "01 02\r\n" : "");
        EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"jogo.txt"});
    }
}

TEST_F(GameListFilesTest, SaveUsesTheSaveDialog) {
    form->texto->SetText("01 02\n");
    Save(dir.file("jogo.txt"));
    // An assertion that ends the test, because back() on an empty list is undefined.
    ASSERT_EQ(ui->fileDialogs.size(), 1u);
    const FileDialogRequest& request = ui->fileDialogs.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExt, "txt");
    EXPECT_EQ(request.filter, "Arquivos de jogos|*.txt");
    EXPECT_EQ(form->SaveDialog1->FileName(), dir.file("jogo.txt"));
}

TEST_F(GameListFilesTest, SavedListOpensWithTheSameLines) {
    // The list holds what a save or an open could lose: trailing blanks, a line of blanks only, an
    // 8-bit letter, and a line after "#". None of the lines is empty, since an empty one would end
    // the saved list.
    const Lines games = {"01 02 03 04 05 06", "07 08 09 10 11 12  ", "   ", "caf\xE9", "#", "depois do fim"};
    AnsiString text;
    for (const AnsiString& line : games) text += line + "\n";
    form->texto->SetText(text);
    Save(dir.file("jogo.txt"));
    // Other text goes in between, so the comparison can't succeed on lines left from before the
    // save.
    form->texto->SetText("outra coisa\n");
    Open(dir.file("jogo.txt"));
    EXPECT_EQ(PaneLines(), games);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(GameListFilesTest, CancelledSaveWritesNothing) {
    WriteFile("jogo.txt", "antigo\r\n");
    form->texto->SetText("01 02\n");
    ui->fileAnswers.push_back(std::nullopt);
    form->gravar->Click();
    EXPECT_EQ(ui->fileDialogs.size(), 1u);
    EXPECT_EQ(ReadFile("jogo.txt"), "antigo\r\n");
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"jogo.txt"});
    EXPECT_EQ(form->texto->Text(), "01 02\n");
    EXPECT_TRUE(ui->messages.empty());
}

// The file-size limit cuts the write of the new list part-way, as a full disk would.
TEST_F(GameListFilesTest, SaveCutShortByTheDiskKeepsTheFormerFile) {
    // Only 41 bytes, well under the limit of 1000 set for the child, while the new list is far
    // above it; the failure can only come from writing the new list.
    const std::string former = "01 02 03 04 05 06\r\n07 08 09 10 11 12\r\n#\r\n";
    WriteFile("jogo.txt", former);
    AnsiString big;
    for (int i = 0; i < 5000; ++i) big += "01 02 03 04 05 06\n";  // about 95 KB to write
    form->texto->SetText(big);

    const std::string target = dir.file("jogo.txt");
    // The limit holds for a whole process, so the save runs in a child. What the child changes in
    // ui or form is not seen here, so the checks on messages are made inside and a failure is
    // thrown, to be reported through result.message. The files on disk are shared and are checked
    // again afterwards.
    const ChildResult result = RunInChild(
        [&] {
            ui->fileAnswers.push_back(AnsiString(target));
            form->gravar->Click();
            if (ui->MessageTexts() != std::vector<AnsiString>{"Disk full"})
                throw std::runtime_error("messages: " +
                                         (ui->messages.empty() ? std::string("none") : ui->messages[0].text));
            if (ReadFile("jogo.txt") != former) throw std::runtime_error("the former file changed");
        },
        {.fileSizeLimit = 1000});
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(ReadFile("jogo.txt"), former);
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"jogo.txt"});
}

// An ordinary user saving into a folder of root's that only root may write: no new file can go there, a
// file of root's stays as it was, and a file the user may write is saved over in place.
TEST_F(GameListFilesTest, SaveInAFolderTheUserMayNotWrite) {
    // The child gives up its privileges, so other users need the read and search bits to get
    // through this folder to the one below.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string locked = dir.file("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string former = "01 02\r\n";
    WriteFile("locked/old.txt", former);
    // The mode is set explicitly because the one a new file gets depends on the umask. With 0644
    // only the owner may write; 0666 below lets anyone write.
    ASSERT_EQ(chmod(dir.file("locked/old.txt").c_str(), 0644), 0);
    // 35 bytes, against the 14 that the save writes, so a file saved over in place without being
    // cut would show its old end.
    WriteFile("locked/shared.txt", former + "07 08 09 10 11 12 13 14 15\r\n");
    ASSERT_EQ(chmod(dir.file("locked/shared.txt").c_str(), 0666), 0);
    // This comes after the two files are made, because without the write bit an ordinary owner
    // could no longer add them.
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    form->texto->SetText("03 04\n05 06\n");

    const ChildResult result = RunInChild(
        [&] {
            const struct {
                const char* name;
                std::vector<AnsiString> messages;
            } cases[] = {
                {"locked/new.txt", {"File access denied"}},
                {"locked/old.txt", {"File access denied"}},
                {"locked/shared.txt", {}},
            };
            for (const auto& c : cases) {
                // Emptied for each case, so a refusal in one is not counted again in the next.
                ui->messages.clear();
                ui->fileAnswers.push_back(AnsiString(c.name));
                form->gravar->Click();
                if (ui->MessageTexts() != c.messages)
                    throw std::runtime_error(
                        std::string(c.name) +
                        ": messages: " + (ui->messages.empty() ? std::string("none") : ui->messages[0].text));
            }
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(result.ok) << result.message;
    // new.txt is missing from the list, so the refused save left neither an empty file nor a
    // temporary one.
    EXPECT_EQ(FolderListing(locked), (std::vector<std::string>{"old.txt", "shared.txt"}));
    EXPECT_EQ(ReadFile("locked/old.txt"), former);
    EXPECT_EQ(ReadFile("locked/shared.txt"), "03 04\r\n05 06\r\n");
}

// The dialogs answer in the program's 8-bit text: "\xC1rea de trabalho/bol\xE3o.txt" is the folder
// "Área de trabalho" and the file "bolão.txt" that the file system holds in UTF-8.
TEST_F(GameListFilesTest, AccentedFolderAndNamesOpenAndSave) {
    const std::string folder = dir.file("Área de trabalho");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string list = "01 02 03\r\nBol\xE3o\r\n#\r\n";
    // The stream is a temporary, closed at the end of this statement, so the list is on disk
    // before the open below reads it.
    std::ofstream(folder + "/bolão.txt", std::ios::binary) << list;
    // A hex escape takes in every hex digit that follows it. Here the "r" ends \xC1; a letter from
    // a to f in that place would be read as part of the escape.
    const AnsiString ansiFolder = dir.path() + "/\xC1rea de trabalho";

    Open(ansiFolder + "/bol\xE3o.txt");
    EXPECT_EQ(PaneLines(), (Lines{"01 02 03", "Bol\xE3o", "#"}));
    // Saves what was just opened, so the copy must equal the list byte for byte: names are
    // converted for the file system, but the \xE3 in the contents stays a single byte.
    Save(ansiFolder + "/c\xF3pia.txt");
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(ReadFile("Área de trabalho/cópia.txt"), list);
    EXPECT_EQ(FolderListing(folder), (std::vector<std::string>{"bolão.txt", "cópia.txt"}));
    // A single entry shows that the save found the existing folder and did not make a second one
    // under the unconverted name.
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Área de trabalho"});

    // An error names the file as the user chose it.
    Open(ansiFolder + "/faltando \xE3.txt");
    ASSERT_EQ(ui->messages.size(), 1u);
    // RealPath gets only the folder, because realpath fails on a file that does not exist.
    EXPECT_EQ(ui->messages[0].text,
              "Cannot open file \"" + RealPath(dir.path()) +
                  "/\xC1rea de trabalho/faltando \xE3.txt\". No such file or directory");
    EXPECT_EQ(PaneLines(), (Lines{"01 02 03", "Bol\xE3o", "#"}));
}

// ---- Abrir jogo

TEST_F(GameListFilesTest, OpenReplacesTheTypedText) {
    // Four lines against the file's one, so lines left over from the typed text would show.
    form->texto->SetText("typed\ntext\nwith more lines\nthan the file\n");
    WriteFile("jogo.txt", "01 02 03\r\n");
    Open(dir.file("jogo.txt"));
    EXPECT_EQ(PaneLines(), Lines{"01 02 03"});
    EXPECT_EQ(form->texto->Text(), "01 02 03\r\n");
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(GameListFilesTest, OpenSetsUpItsDialogEveryTime) {
    WriteFile("a.txt", "01\n");
    Open(dir.file("a.txt"));
    // The three settings are spoiled between two opens. Since both requests must show the same
    // values, they have to be set at each click and not just once when the form is made.
    form->OpenDialog2->SetInitialDir("/tmp");
    form->OpenDialog2->SetDefaultExt("rtf");
    form->OpenDialog2->SetFilter("Todos|*.*");
    ui->fileAnswers.push_back(std::nullopt);
    form->BitBtn1->Click();

    ASSERT_EQ(ui->fileDialogs.size(), 2u);
    for (const FileDialogRequest& request : ui->fileDialogs) {
        EXPECT_FALSE(request.save);
        EXPECT_EQ(request.initialDir, ".");
        EXPECT_EQ(request.defaultExt, "txt");
        EXPECT_EQ(request.filter, "Jogos|*.txt");
    }
    EXPECT_EQ(ui->fileDialogs[0].fileName, "");
    EXPECT_EQ(ui->fileDialogs[1].fileName, dir.file("a.txt"));  // the last chosen name is proposed

    // A cancel keeps proposing the last confirmed name.
    Open(dir.file("a.txt"));
    EXPECT_EQ(ui->fileDialogs[2].fileName, dir.file("a.txt"));
}

TEST_F(GameListFilesTest, OpenReadsPlainAndRichText) {
    const Lines games = {"01 02 03", "04 05 06", "#"};
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"LF", "01 02 03\n04 05 06\n#\n"},
        {"CR LF", "01 02 03\r\n04 05 06\r\n#\r\n"},
        {"CR LF, no line end at the end", "01 02 03\r\n04 05 06\r\n#"},
        {"rich text",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}\n"
         "\\viewkind4\\pard\\f0\\fs20 01 02 03\\par\n"
         "{\\b 04} 05 06\\par\n"
         "#\\par\n"
         "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("jogo.txt", c.bytes);
        // All cases expect the same lines, so the pane is changed first; otherwise a failed open
        // would pass on the lines of the case before.
        form->texto->SetText("antes\n");
        Open(dir.file("jogo.txt"));
        EXPECT_EQ(PaneLines(), games);
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(GameListFilesTest, OpenOfAMissingFileNamesItsFullPathAndKeepsThePane) {
    form->texto->SetText("manter\neste texto\n");
    // The folder "sub" is not created here, yet the expected message has "sub/.." already removed,
    // so the path is made full and simplified as text.
    Open("sub/../faltando.txt");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
              "Cannot open file \"" + RealPath(dir.path()) + "/faltando.txt\". No such file or directory");
    EXPECT_EQ(ui->messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui->messages[0].caption, Application->Title());
    // The text keeps its bare LF ends, whereas an opened file comes back with CR LF, so the pane
    // was not even rewritten.
    EXPECT_EQ(form->texto->Text(), "manter\neste texto\n");
}

TEST_F(GameListFilesTest, CancelledOpenChangesNothing) {
    WriteFile("jogo.txt", "01 02\n");
    form->texto->SetText("digitado\n");
    ui->fileAnswers.push_back(std::nullopt);
    form->BitBtn1->Click();
    EXPECT_EQ(ui->fileDialogs.size(), 1u);
    EXPECT_EQ(form->texto->Text(), "digitado\n");
    // A cancelled dialog must not leave a name behind, as the next open would propose it.
    EXPECT_EQ(form->OpenDialog2->FileName(), "");
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"jogo.txt"});
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(GameListFilesTest, OpenLeavesThePageAndTheReport) {
    WriteFile("jogo.txt", "01 02\n");
    for (TTabSheet* page : {form->TabSheet1, form->TabSheet3}) {
        SCOPED_TRACE(page->Name());
        form->PageControl1->SetActivePage(page);
        // Written again for each page, so a report changed during the first open can't affect the
        // second.
        form->resultado->SetText("relatorio\nanterior\n");
        Open(dir.file("jogo.txt"));
        EXPECT_EQ(PaneLines(), Lines{"01 02"});
        EXPECT_EQ(form->PageControl1->ActivePage(), page);
        EXPECT_EQ(form->resultado->Text(), "relatorio\nanterior\n");
    }
}
