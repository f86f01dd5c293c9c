// Every modal interaction (message boxes, file dialogs, the one-line prompt) goes through this interface:
// real Qt dialogs in the program, a scripted stand-in in tests.
#pragma once

#include "ansi_string.h"

enum class MessageIcon { None, Error, Warning, Information, Question };

struct FileDialogRequest {
    bool save = false;
    AnsiString title;
    AnsiString initialDir;
    AnsiString defaultExt;
    AnsiString filter;    // "Description|*.ext|Other|*.x"
    AnsiString fileName;  // proposed on entry, chosen on a true return
};

class ModalUi {
public:
    virtual ~ModalUi() = default;
    virtual void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) = 0;
    virtual bool ExecuteFileDialog(FileDialogRequest& request) = 0;
    // Returns true with the edited value on OK; false (value untouched) on cancel.
    virtual bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) = 0;
};

class QtModalUi : public ModalUi {
public:
    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;
    bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) override;
};

// The library's InputBox: the edited text on OK, the default text on cancel.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultText);
