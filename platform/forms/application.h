// The application object: title, main form, message loop, the one event dispatch point and the
// default error handler.
#pragma once

#include <functional>
#include <memory>

#include "component.h"
#include "modal_ui.h"

class QApplication;
class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // Creates the Qt application unless one exists (tests make their own), registers the component
    // classes and reads the number format of the user's locale. The title becomes the program's name.
    void Initialize(const char* programPath);

    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        if (!mainForm_) mainForm_ = reference;
    }
    // Shows the main form and runs the message loop until the main form is closed.
    void Run();

    TForm* MainForm() const { return mainForm_; }
    const AnsiString& Title() const { return title_; }
    // The icon of every window of the program (a file or a Qt resource).
    void SetIcon(const AnsiString& fileName);
    void SetTitle(const AnsiString& title) { title_ = title; }

    ModalUi& Ui() { return *ui_; }
    // Replaces the modal interactions; returns the previous implementation.
    std::unique_ptr<ModalUi> SetUi(std::unique_ptr<ModalUi> ui);

    // The default error handler: one message box with the error's text, the title, an error icon, OK;
    // nothing for EAbort.
    void ShowException(const std::exception& error);

private:
    std::unique_ptr<QApplication> ownQt_;
    std::unique_ptr<ModalUi> ui_;
    TForm* mainForm_ = nullptr;
    AnsiString title_;
};

extern TApplication* Application;

// Every event reaches its handler through here: an exception that leaves the handler is shown by the
// default error handler and goes no further, so none ever crosses Qt's event loop.
void DispatchEvent(const std::function<void()>& handler) noexcept;
