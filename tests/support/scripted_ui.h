// Stand-in for the modal interactions in tests: answers file dialogs and prompts from a script and
// records every message box, dialog, prompt and previewed page shown.
#pragma once

#include <QImage>
#include <deque>
#include <functional>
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

    // Previews: each previewed page is kept as paper (grey levels) at previewDotsPerInch, 254 giving
    // 10 pixels per millimetre; then whilePreviewOpen runs, as if the user acted while the preview window
    // is open (it may edit the page's sources, print the page, or throw EAbort as a quitting application
    // would). With showPreviewWindows the pack's real window opens instead, in its nested event loop.
    double previewDotsPerInch = 254;
    std::vector<QImage> previews;
    std::function<void(PreviewPage& page, int index)> whilePreviewOpen;
    bool showPreviewWindows = false;

    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;
    bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) override;
    void Preview(PreviewPage& page) override;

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
