#include "rich_edit.h"

#include <Qsci/qsciscintilla.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "exceptions.h"
#include "file_names.h"
#include "files.h"
#include "form_reader.h"
#include "rtf_reader.h"

namespace {

bool IsEol(char c) { return c == '\n' || c == '\r'; }

[[noreturn]] void RaiseOpenError(const AnsiString& fileName, int err) {
    throw EFOpenError("Cannot open file \"" + ExpandFileName(fileName) + "\". " + std::strerror(err));
}

// The whole file, read through one descriptor that is closed on every path.
std::string ReadWholeFile(const AnsiString& fileName) {
    const int fd = ::open(SystemFileName(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) RaiseOpenError(fileName, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    std::string data;
    // A pipe or a device holds no text, as for the settings file: nothing waits for a writer.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return data;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) data.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        // Read straight into the string's spare room when it has some.
        if (data.capacity() > data.size()) {
            const size_t before = data.size();
            data.resize(data.capacity());
            const ssize_t n = ::read(fd, data.data() + before, data.size() - before);
            if (n < 0 && errno == EINTR) {
                data.resize(before);
                continue;
            }
            if (n < 0) RaiseOpenError(fileName, errno);
            data.resize(before + static_cast<size_t>(n));
            if (n == 0) break;
            continue;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseOpenError(fileName, errno);
        if (n == 0) break;
        data.append(chunk, static_cast<size_t>(n));
    }
    return data;
}

}  // namespace

// ---- TRichEditStrings

int TRichEditStrings::Count() const {
    Flush();
    const long lines = edit_->Send(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLength =
        edit_->Send(QsciScintillaBase::SCI_LINELENGTH, static_cast<unsigned long>(lines - 1));
    return static_cast<int>(lastLength == 0 ? lines - 1 : lines);
}

bool TRichEditStrings::Locate(int index, const char*& startText, size_t& size) const {
    Flush();
    if (index < 0) return false;
    if (!cacheValid_) {
        text_ = static_cast<const char*>(
            edit_->Editor()->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        length_ = edit_->Send(QsciScintillaBase::SCI_GETLENGTH);
        lastLine_ = -1;
        cacheValid_ = true;
    }
    long start;
    if (index == lastLine_ + 1 && lastLine_ >= 0) {
        start = nextStart_;
    } else {
        start = edit_->Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
        if (start < 0) return false;
    }
    if (start >= length_) {
        lastLine_ = index;
        nextStart_ = length_;
        return false;
    }
    // Lines end at LF, CR LF or a lone CR; memchr keeps the scan of a big list fast.
    const char* from = text_ + start;
    const size_t rest = static_cast<size_t>(length_ - start);
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', rest));
    long end = lf ? lf - text_ : length_;
    long next = lf ? end + 1 : length_;
    if (const char* cr =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(end - start)))) {
        const long at = cr - text_;
        next = at + 1 == end && lf ? end + 1 : at + 1;
        end = at;
    }
    lastLine_ = index;
    nextStart_ = next;
    startText = from;
    size = static_cast<size_t>(end - start);
    return true;
}

AnsiString TRichEditStrings::Strings(int index) const {
    const char* start;
    size_t size;
    return Locate(index, start, size) ? AnsiString(start, size) : AnsiString();
}

void TRichEditStrings::ReadLine(int index, AnsiString& line) const {
    const char* start;
    size_t size;
    if (Locate(index, start, size))
        line.assign(start, size);
    else
        line.clear();
}

void TRichEditStrings::Add(const AnsiString& s) {
    pending_ += s;
    pending_ += '\n';
    if (UpdateCount() == 0) Flush();
}

void TRichEditStrings::Clear() {
    pending_.clear();
    edit_->InsertBulk("", 0, true);
}

void TRichEditStrings::SetUpdateState(bool updating) {
    if (!updating) Flush();
}

void TRichEditStrings::Flush() const {
    if (pending_.empty()) return;
    std::string batch;
    batch.swap(pending_);
    const long length = edit_->Send(QsciScintillaBase::SCI_GETLENGTH);
    if (length > 0 && !IsEol(static_cast<char>(edit_->Send(QsciScintillaBase::SCI_GETCHARAT,
                                                           static_cast<unsigned long>(length - 1)))))
        batch.insert(batch.begin(), '\n');
    edit_->InsertBulk(batch.data(), batch.size(), false);
}

// ---- TRichEdit

TRichEdit::TRichEdit(TComponent* owner) : TControl(owner, new QsciScintilla) {
    QsciScintilla* editor = Editor();
    // A document without style bytes: half the memory for a big list.
    const long doc =
        Send(QsciScintillaBase::SCI_CREATEDOCUMENT, 0, QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    Send(QsciScintillaBase::SCI_SETDOCPOINTER, 0, doc);
    Send(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, doc);
    editor->setUtf8(false);
    editor->setEolMode(QsciScintilla::EolUnix);
    for (int margin = 0; margin < 5; ++margin) editor->setMarginWidth(margin, 0);
    editor->setWrapMode(QsciScintilla::WrapNone);
    Send(QsciScintillaBase::SCI_SETHSCROLLBAR, 0);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor, [this] { lines_.Invalidate(); });
}

QsciScintilla* TRichEdit::Editor() const { return static_cast<QsciScintilla*>(Widget()); }

long TRichEdit::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return Editor()->SendScintilla(message, wParam, lParam);
}

void TRichEdit::InsertBulk(const char* data, size_t size, bool replace) {
    const bool wrapped = wordWrap_;
    // Read-only stops the user typing, not the program writing.
    const bool readOnly = ReadOnly();
    if (readOnly) Send(QsciScintillaBase::SCI_SETREADONLY, 0);
    if (wrapped) Send(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_NONE);
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    if (replace) {
        Send(QsciScintillaBase::SCI_CLEARALL);
        // Room to spare: reading the text through its character pointer then needs no reallocation.
        Send(QsciScintillaBase::SCI_ALLOCATE, size + 4096);
    }
    if (size > 0)
        Editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(size), data);
    Send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    if (wrapped) Send(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_WORD);
    if (readOnly) Send(QsciScintillaBase::SCI_SETREADONLY, 1);
    lines_.Invalidate();
}

AnsiString TRichEdit::Text() const {
    lines_.Flush();
    const long length = Send(QsciScintillaBase::SCI_GETLENGTH);
    const char* text = static_cast<const char*>(
        Editor()->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return AnsiString(text, static_cast<size_t>(length));
}

void TRichEdit::SetText(const AnsiString& text) {
    lines_.pending_.clear();
    InsertBulk(text.data(), text.size(), true);
}

void TRichEdit::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    Editor()->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

bool TRichEdit::ReadOnly() const { return Editor()->isReadOnly(); }

void TRichEdit::LoadFromFile(const AnsiString& fileName) {
    std::string data = ReadWholeFile(fileName);
    if (LooksLikeRtf(data)) data = RtfToText(data);
    lines_.pending_.clear();
    InsertBulk(data.data(), data.size(), true);
    Send(QsciScintillaBase::SCI_GOTOPOS, 0);
}

void TRichEdit::FontChanged() {
    QsciScintilla* editor = Editor();
    // Scintilla sizes its styles in points; the form gives the height in pixels.
    QFont font = editor->QWidget::font();
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / std::max(1, editor->logicalDpiY()));
    editor->setFont(font);
    editor->setColor(ColorToQColor(Font()->Color()));
}

bool TRichEdit::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Lines.Strings") {
        AnsiString text;
        for (const AnsiString& line : reader.Strings(value)) text += line + "\n";
        SetText(text);
    } else if (name == "WordWrap") {
        SetWordWrap(reader.Bool(value));
    } else if (name == "ScrollBars") {
        const int bars = reader.Enum(value, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
        Send(QsciScintillaBase::SCI_SETHSCROLLBAR, (bars == 1 || bars == 3) ? 1 : 0);
        Editor()->setVerticalScrollBarPolicy(bars >= 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    } else if (name == "ReadOnly") {
        Editor()->setReadOnly(reader.Bool(value));
    } else {
        return TControl::ReadProperty(name, value, reader);
    }
    return true;
}
