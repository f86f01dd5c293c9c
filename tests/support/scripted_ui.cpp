/*
 * Replaces the modal dialogs with queued answers and keeps a record of what was shown. Each file
 * dialog or prompt is recorded first and then takes the front answer of its queue, so a test must
 * queue answers in the order the program asks. The scoped classes install this interface or change
 * the folder, and restore the former state when destroyed.
 */
#include "scripted_ui.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "application.h"

void ScriptedUi::ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) {
    messages.push_back({text, caption, icon});
}

bool ScriptedUi::ExecuteFileDialog(FileDialogRequest& request) {
    fileDialogs.push_back(request);
    // An empty queue fails the test but acts as a cancel, so the code under test can still finish.
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "a file dialog was shown with no answer scripted";
        return false;
    }
    std::optional<AnsiString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer) return false;
    request.fileName = *answer;
    return true;
}

bool ScriptedUi::InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) {
    prompts.push_back({caption, prompt, value});
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "a prompt was shown with no answer scripted: " << prompt;
        return false;
    }
    std::optional<AnsiString> answer = inputAnswers.front();
    inputAnswers.pop_front();
    if (!answer) return false;
    value = *answer;
    return true;
}

void ScriptedUi::Preview(PreviewPage& page) {
    if (showPreviewWindows) {
        page.ShowWindow();
        return;
    }
    // Stored before the callback runs, so the callback can look at its own page through the index.
    previews.push_back(page.Render(previewDotsPerInch).convertToFormat(QImage::Format_Grayscale8));
    if (whilePreviewOpen) whilePreviewOpen(page, static_cast<int>(previews.size()) - 1);
}

std::vector<AnsiString> ScriptedUi::MessageTexts() const {
    std::vector<AnsiString> texts;
    for (const Message& m : messages) texts.push_back(m.text);
    return texts;
}

ScopedScriptedUi::ScopedScriptedUi() {
    auto ui = std::make_unique<ScriptedUi>();
    // Ownership moves to the application below; this plain pointer keeps the script reachable.
    ui_ = ui.get();
    previous_ = Application->SetUi(std::move(ui));
}

ScopedScriptedUi::~ScopedScriptedUi() { Application->SetUi(std::move(previous_)); }

ScopedCurrentDir::ScopedCurrentDir(const std::string& path) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
    if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
}

ScopedCurrentDir::~ScopedCurrentDir() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << previous_;
}
