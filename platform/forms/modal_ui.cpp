/*
 * Runs the modal dialogs with Qt: each is built on the stack, executed in a nested event loop and
 * destroyed on return. Text is converted to QString on the way in and back on the way out, and the
 * caller's request or value is written only after the user accepts. InputBox goes through
 * Application->Ui() instead of using the Qt class directly, so it follows whichever ModalUi is
 * installed.
 */
#include "modal_ui.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "application.h"
#include "dialog_folder.h"
#include "file_names.h"

namespace {

// "Jogos|*.txt|Todos|*.*" -> "Jogos (*.txt)", "Todos (*.*)"
QStringList NameFilters(const AnsiString& filter) {
    QStringList parts = AnsiToQString(filter).split('|');
    QStringList result;
    // Takes the parts in pairs and drops a last part without a partner: "A|*.a|B" gives one
    // filter. Semicolons become blanks because Qt separates patterns so: "*.jpg;*.bmp" turns into
    // "*.jpg *.bmp".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return result;
}

// Null when no window of the program is active; the dialog then has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

}  // namespace

void QtModalUi::ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) {
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
        case MessageIcon::Error:
            qtIcon = QMessageBox::Critical;
            break;
        case MessageIcon::Warning:
            qtIcon = QMessageBox::Warning;
            break;
        case MessageIcon::Information:
            qtIcon = QMessageBox::Information;
            break;
        case MessageIcon::Question:
            qtIcon = QMessageBox::Question;
            break;
        case MessageIcon::None:
            break;
    }
    QMessageBox box(qtIcon, AnsiToQString(caption), AnsiToQString(text), QMessageBox::Ok, DialogParent());
    box.exec();
}

bool QtModalUi::ExecuteFileDialog(FileDialogRequest& request) {
    QFileDialog dialog(DialogParent(), AnsiToQString(request.title));
    // Qt wants this choice made before the dialog's other properties are set.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Like the classic dialogs: a name that names no file yet is accepted, and no replace question.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (request.save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The filter list shows the descriptions alone ("Jogos"), not "Jogos (*.txt)".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(request.filter));
    // Added to a typed name that has no extension: "list" with "txt" comes back as "list.txt".
    dialog.setDefaultSuffix(AnsiToQString(request.defaultExt));
    // A proposed name with a folder opens the dialog in that folder; the initial folder is for a name
    // without one, such as the first use.
    const QString last = AnsiToQString(request.fileName);
    const QFileInfo lastInfo(last);
    if (last.contains('/'))
        dialog.setDirectory(lastInfo.absolutePath());
    else if (!request.initialDir.empty())
        dialog.setDirectory(DialogStartFolder(request.initialDir));
    // Only the name part is selected, since the folder was settled above: "/data/list.txt" opens
    // "/data" and proposes "list.txt".
    if (!last.isEmpty()) dialog.selectFile(lastInfo.fileName());
    // Returns before request is touched, so a cancelled dialog leaves the proposed name in place.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.fileName = AnsiFileName(dialog.selectedFiles().first());
    return true;
}

bool QtModalUi::InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) {
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(AnsiToQString(caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(AnsiToQString(prompt), &dialog));
    auto* edit = new QLineEdit(&dialog);
    // Also cuts a longer starting value, so OK can return a shortened text even when nothing was
    // typed.
    edit->setMaxLength(255);
    edit->setText(AnsiToQString(value));
    edit->selectAll();
    edit->setMinimumWidth(300);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancelar");
    // The button box only emits signals; without these connections neither button would end exec.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted) return false;
    value = QStringToAnsi(edit->text());
    return true;
}

// The caller cannot tell cancel from an OK on the unchanged text; code that needs the difference
// must use InputQuery.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultText) {
    AnsiString value = defaultText;
    if (!Application->Ui().InputQuery(caption, prompt, value)) return defaultText;
    return value;
}
