// The real file dialog behind TOpenDialog/TSaveDialog: what it proposes, what its filter list shows, and
// the name it hands back in the program's 8-bit text. A timer plays the user inside the modal loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <fstream>
#include <functional>

#include "exceptions.h"
#include "modal_ui.h"
#include "process_helpers.h"

// Failures show Qt strings as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Seen {
    QString directory, name;
    QStringList filters;
};

// Runs the dialog for `request`; `user` acts on the open dialog (choose a file and accept, or reject).
bool RunDialog(FileDialogRequest& request, Seen& seen, const std::function<void(QFileDialog*)>& user) {
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        found = true;
        seen.directory = dialog->directory().absolutePath();
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) seen.name = edit->text();
        if (auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < combo->count(); ++i) seen.filters << combo->itemText(i);
        user(dialog);
    });
    QtModalUi ui;
    const bool confirmed = ui.ExecuteFileDialog(request);
    EXPECT_TRUE(found) << "no file dialog came up";
    return confirmed;
}

void Choose(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its Open button runs it
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        std::ofstream(folder + "/bolão.txt") << "01 02\n";
    }
    TempDir dir;
    const std::string folder = dir.file("Área de trabalho");
    const QString qFolder = QString::fromUtf8(folder.c_str());
};

// The last chosen file is proposed with its own folder, whatever the initial folder says; the initial
// folder holds for a name without a folder.
TEST_F(FileDialogTest, ProposesTheLastChosenFileInItsFolder) {
    const QString cwd = QDir::currentPath();
    const struct {
        const char* name;
        AnsiString fileName;
        QString directory, proposed;
    } cases[] = {
        {"nothing chosen yet", "", cwd, ""},
        {"a name with its folder", dir.path() + "/\xC1rea de trabalho/bol\xE3o.txt", qFolder, "bolão.txt"},
        {"a name alone", "jogo.txt", cwd, "jogo.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.initialDir = ".";
        request.fileName = c.fileName;
        Seen seen;
        EXPECT_FALSE(RunDialog(request, seen, [](QFileDialog* d) { d->reject(); }));
        EXPECT_EQ(seen.directory, c.directory);
        EXPECT_EQ(seen.name, c.proposed);
        EXPECT_EQ(request.fileName, c.fileName);  // a cancel keeps the name
    }
}

TEST_F(FileDialogTest, FilterListShowsTheDescriptionsAlone) {
    FileDialogRequest request;
    request.filter = "Jogos|*.txt|Todos os arquivos|*.*";
    Seen seen;
    RunDialog(request, seen, [](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(seen.filters, (QStringList{"Jogos", "Todos os arquivos"}));
}

// The chosen name comes back as cp1252; one that cp1252 cannot hold is refused naming the file, and the
// name chosen before stays.
TEST_F(FileDialogTest, ChosenNameComesBackInTheProgramsText) {
    FileDialogRequest request;
    request.save = true;
    request.defaultExt = "txt";
    Seen seen;
    EXPECT_TRUE(RunDialog(request, seen, [&](QFileDialog* d) { Choose(d, qFolder + "/cópia"); }));
    EXPECT_EQ(request.fileName, dir.path() + "/\xC1rea de trabalho/c\xF3pia.txt");

    const AnsiString before = request.fileName;
    try {
        RunDialog(request, seen, [&](QFileDialog* d) { Choose(d, qFolder + "/jogo ✓.txt"); });
        ADD_FAILURE() << "a name outside cp1252 was accepted";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 3);
        EXPECT_EQ(e.Message(), "Invalid filename \"" + dir.path() +
                                   "/\xC1rea de trabalho/jogo ?.txt\": it holds characters outside the "
                                   "Windows-1252 character set");
    }
    EXPECT_EQ(request.fileName, before);
}

}  // namespace
