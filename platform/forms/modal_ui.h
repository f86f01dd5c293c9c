// Every modal interaction (message boxes, file dialogs, the one-line prompt, print previews) goes through
// this interface: real Qt dialogs in the program, a scripted stand-in in tests.
#pragma once

#include "ansi_string.h"

class QImage;
class QSizeF;

enum class MessageIcon { None, Error, Warning, Information, Question };

struct FileDialogRequest {
    bool save = false;
    AnsiString title;
    AnsiString initialDir;
    AnsiString defaultExt;
    AnsiString filter;    // "Description|*.ext|Other|*.x"
    AnsiString fileName;  // proposed on entry, chosen on a true return
};

// A page handed to a preview. The report pack implements it; this layer only passes it on.
class PreviewPage {
public:
    virtual ~PreviewPage() = default;
    // The paper in millimetres, width across and length down.
    virtual QSizeF PaperSize() const = 0;
    // The page as paper (white where nothing prints) at the resolution given.
    virtual QImage Render(double dotsPerInch) const = 0;
    // The pack's preview window, run in a nested event loop: returns when the window is closed, raises
    // EAbort when the application quits meanwhile.
    virtual void ShowWindow() = 0;
    // What the preview's print button does: the page as one print job.
    virtual void Print() = 0;
};

class ModalUi {
public:
    virtual ~ModalUi() = default;
    virtual void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) = 0;
    virtual bool ExecuteFileDialog(FileDialogRequest& request) = 0;
    // Returns true with the edited value on OK; false (value untouched) on cancel.
    virtual bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) = 0;
    // Shows a report page until the user closes its window.
    virtual void Preview(PreviewPage& page) = 0;
};

class QtModalUi : public ModalUi {
public:
    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override;
    bool ExecuteFileDialog(FileDialogRequest& request) override;
    bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) override;
    void Preview(PreviewPage& page) override { page.ShowWindow(); }
};

// The library's InputBox: the edited text on OK, the default text on cancel.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultText);
