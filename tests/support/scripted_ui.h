// Stand-in for the modal interactions in tests: answers file dialogs and prompts from a script and
// records every message box, dialog and prompt shown.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "modal_ui.h"

class ScriptedUi : public ModalUi {
public:
    struct Message {
        AnsiString text, caption;
        MessageIcon icon;
    };
    struct Prompt {
        AnsiString caption, prompt, defaultText;
    };

    // Queued answers; std::nullopt means the user cancels.
    std::deque<std::optional<AnsiString>> fileAnswers;
    std::deque<std::optional<AnsiString>> inputAnswers;

    std::vector<Message> messages;
    std::vector<FileDialogRequest> fileDialogs;  // as they were when shown
    std::vector<Prompt> prompts;

    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;
    bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) override;

    // The texts of the messages shown so far.
    std::vector<AnsiString> MessageTexts() const;
};

// Installs a ScriptedUi on the application for the life of the object.
class ScopedScriptedUi {
public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUi& operator*() { return *ui_; }
    ScriptedUi* operator->() { return ui_; }

private:
    ScriptedUi* ui_;
    std::unique_ptr<ModalUi> previous_;
};

// Runs in a fresh folder as the current directory and goes back afterwards.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& path);
    ~ScopedCurrentDir();

private:
    std::string previous_;
};
