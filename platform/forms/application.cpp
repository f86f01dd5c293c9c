#include "application.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "class_registry.h"
#include "exceptions.h"
#include "form.h"
#include "sysutils.h"

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr), ui_(std::make_unique<QtModalUi>()) { Application = this; }

TApplication::~TApplication() {
    // Forms go before the Qt application object they live in.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize(const char* programPath) {
    if (!QCoreApplication::instance()) {
        // The program takes no command line: Qt sees only the program's path.
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(programPath), nullptr};
        ownQt_ = std::make_unique<QApplication>(argc, argv);
    }
    // The faces the form descriptions name, by their metric-compatible free equivalents.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    // The program speaks Brazilian Portuguese; Qt's own dialogs and buttons follow it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    RegisterStandardComponents();
    LoadFormatSettingsFromLocale();
    title_ = QStringToAnsi(QFileInfo(QString::fromLocal8Bit(programPath)).completeBaseName());
}

void TApplication::SetIcon(const AnsiString& fileName) {
    QApplication::setWindowIcon(QIcon(AnsiToQString(fileName)));
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    QApplication::exec();
}

std::unique_ptr<ModalUi> TApplication::SetUi(std::unique_ptr<ModalUi> ui) {
    std::swap(ui, ui_);
    return ui;
}

void TApplication::ShowException(const std::exception& error) {
    if (dynamic_cast<const EAbort*>(&error)) return;  // the silent exception
    ui_->ShowMessageBox(error.what(), title_, MessageIcon::Error);
}

void DispatchEvent(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application) Application->ShowException(error);
    } catch (...) {
        if (Application) Application->ShowException(Exception("Erro desconhecido"));
    }
}
