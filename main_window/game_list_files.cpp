// "Abrir jogo" and "Gravar": a game list from a file into the editor, and the editor's lines to a file.
#include "Unit1.h"
#include "files.h"

void TForm1::BitBtn1Click(TObject*) {
    OpenDialog2->SetInitialDir(".");
    OpenDialog2->SetDefaultExt("txt");
    OpenDialog2->SetFilter("Jogos|*.txt");
    if (!OpenDialog2->Execute()) return;
    texto->LoadFromFile(OpenDialog2->FileName());
}

// Lines are written up to the first empty one, each with CR LF. The new file takes the old one's place
// only once it is complete, so a failed save never loses the list saved before.
void TForm1::gravarClick(TObject*) {
    if (!SaveDialog1->Execute()) return;
    AtomicFileWriter file;
    file.Rewrite(SaveDialog1->FileName());
    TStrings* lines = texto->Lines();
    AnsiString line;
    for (int i = 0;; ++i) {
        lines->ReadLine(i, line);
        if (line.empty()) break;
        file.WriteLine(line);
    }
    file.Commit();
}
