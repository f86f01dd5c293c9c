#include "rich_edit.h"

#include <Qsci/qsciscintilla.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "exceptions.h"
#include "file_names.h"
#include "files.h"
#include "form_reader.h"
#include "line_scan.h"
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
    // Lines end at LF, CR LF or a lone CR, found in one pass whichever kind the text uses.
    const char* from = text_ + start;
    const char* const textEnd = text_ + length_;
    const char* eol = FindLineEnd(from, textEnd);
    const long end = eol - text_;
    long next = end;
    if (eol < textEnd) next = *eol == '\r' && eol + 1 < textEnd && eol[1] == '\n' ? end + 2 : end + 1;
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

std::string_view TRichEditStrings::LineView(int index, AnsiString&) const {
    const char* start;
    size_t size;
    return Locate(index, start, size) ? std::string_view(start, size) : std::string_view();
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
    // During an update the lines go in by the megabyte, through one buffer that stays in the cache.
    if (UpdateCount() == 0 || pending_.size() >= kChunk) Flush();
}

void TRichEditStrings::ReserveText(size_t bytes) {
    Flush();
    edit_->Reserve(bytes);
}

void TRichEditStrings::Clear() {
    pending_.clear();
    edit_->InsertBulk("", 0, true);
}

void TRichEditStrings::SetUpdateState(bool updating) {
    if (updating) return;
    Flush();
    pending_.shrink_to_fit();
    edit_->UpdateWrap();
}

void TRichEditStrings::Flush() const {
    if (pending_.empty()) return;
    const long length = edit_->Send(QsciScintillaBase::SCI_GETLENGTH);
    const bool breakFirst =
        length > 0 && !IsEol(static_cast<char>(edit_->Send(QsciScintillaBase::SCI_GETCHARAT,
                                                           static_cast<unsigned long>(length - 1))));
    // The batch is gone however the insertion ends; its room stays for the next megabyte of the update.
    struct Emptied {
        std::string& batch;
        ~Emptied() { batch.clear(); }
    } emptied{pending_};
    edit_->InsertBulk(pending_.data(), pending_.size(), false, breakFirst);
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
    Send(QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_NONE);
    // Line layouts are kept for the lines in view only, so memory does not grow with the line count.
    Send(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    Send(QsciScintillaBase::SCI_SETHSCROLLBAR, 0);
    editor->setVerticalScrollBarPolicy(verticalBar_);
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                     [this](int position, int type, const char*, int length) {
                         lines_.Invalidate();
                         if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) && !inBulk_)
                             TextInserted(position, length);
                     });
    // The user zooms with the control key and the wheel or the keypad's plus and minus.
    QObject::connect(editor, &QsciScintillaBase::SCN_ZOOM, editor, [this] { UpdateWrap(); });
}

QsciScintilla* TRichEdit::Editor() const { return static_cast<QsciScintilla*>(Widget()); }

long TRichEdit::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return Editor()->SendScintilla(message, wParam, lParam);
}

void TRichEdit::InsertBulk(const char* data, size_t size, bool replace, bool breakFirst) {
    inBulk_ = true;
    // Read-only stops the user typing, not the program writing.
    const bool readOnly = ReadOnly();
    if (readOnly) Send(QsciScintillaBase::SCI_SETREADONLY, 0);
    // Inserted with wrapping on, every line would be wrapped as it arrives.
    if (wrapping_) SetEditorWrap(false);
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    // No change notices while the program writes: each one hands the inserted text, converted to UTF-16,
    // to the accessibility layer, which for a big insertion doubles its time and triples its memory.
    Send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    if (replace) {
        Send(QsciScintillaBase::SCI_CLEARALL);
        // Room to spare: reading the text through its character pointer then needs no reallocation.
        Send(QsciScintillaBase::SCI_ALLOCATE, size + 4096);
    }
    if (breakFirst) Editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1UL, "\n");
    if (size > 0)
        Editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(size), data);
    Send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    Send(QsciScintillaBase::SCI_SETMODEVENTMASK, QsciScintillaBase::SC_MODEVENTMASKALL);
    if (wordWrap_) {
        const long widest = WidestColumns(data, size);
        widest_ = replace ? widest : std::max(widest_, widest);
    }
    // The parts of one update go in with wrapping off; it is decided once, when the update ends.
    if (!lines_.Updating()) UpdateWrap();
    if (readOnly) Send(QsciScintillaBase::SCI_SETREADONLY, 1);
    lines_.Invalidate();
    inBulk_ = false;
}

void TRichEdit::Reserve(size_t bytes) {
    // The editor's own growth copies the whole text each time it runs out of room; one allocation of the
    // final size avoids that. A little over, so that a few lines more need no new allocation either.
    const auto length = static_cast<unsigned long>(Send(QsciScintillaBase::SCI_GETLENGTH));
    Send(QsciScintillaBase::SCI_ALLOCATE, length + bytes + 65536);
    // The text now lies elsewhere, and the editor sends no notice of it.
    lines_.Invalidate();
}

long TRichEdit::WidestColumns(const char* data, size_t size) const {
    return WidestLineColumns(data, size, static_cast<int>(Send(QsciScintillaBase::SCI_GETTABWIDTH)));
}

long TRichEdit::ColumnsThatFit() const {
    QsciScintilla* editor = Editor();
    // The text area: the pane less its frame, the vertical bar and the editor's small side margins.
    const int bar = verticalBar_ == Qt::ScrollBarAlwaysOff
                        ? 0
                        : editor->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, editor);
    const long area = editor->width() - 2 * editor->frameWidth() - bar -
                      Send(QsciScintillaBase::SCI_GETMARGINLEFT) -
                      Send(QsciScintillaBase::SCI_GETMARGINRIGHT);
    // The widest character of the font, so that the count also holds for a font that is not fixed-pitch;
    // the editor's zoom adds its points to the font's size. At small sizes the editor's own layout of
    // wide letters can come out a little wider than the font's metrics say, so that counts too.
    QFont font = editor->font();
    if (const long zoom = Send(QsciScintillaBase::SCI_GETZOOM); zoom != 0 && font.pointSizeF() > 0)
        font.setPointSizeF(std::max(2.0, font.pointSizeF() + static_cast<double>(zoom)));
    const long drawn = editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                             QsciScintillaBase::STYLE_DEFAULT, "WWWWWWWWWWMMMMMMMMMM");
    const double charWidth = std::max({1.0, QFontMetricsF(font).maxWidth(), drawn / 20.0});
    // Two columns spare for the wrap mark's room and rounding.
    return std::max(0L, static_cast<long>(area / charWidth) - 2);
}

void TRichEdit::UpdateWrap() {
    const bool wrap = wordWrap_ && widest_ > ColumnsThatFit();
    if (wrap != wrapping_) SetEditorWrap(wrap);
}

void TRichEdit::SetEditorWrap(bool wrap) {
    wrapping_ = wrap;
    Send(QsciScintillaBase::SCI_SETWRAPMODE,
         wrap ? QsciScintillaBase::SC_WRAP_WORD : QsciScintillaBase::SC_WRAP_NONE);
    // Each change of the wrap mode sets the bars back to "as needed"; the form's choice stays.
    Editor()->setVerticalScrollBarPolicy(verticalBar_);
}

void TRichEdit::TextInserted(long position, long length) {
    if (!wordWrap_ || length <= 0) return;
    // The lines the insertion touched, from the start of the first to the end of the last.
    const long first = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long last =
        Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + length));
    const long start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    const long end = Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    const auto* text = reinterpret_cast<const char*>(Editor()->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    if (!text) return;
    widest_ = std::max(widest_, WidestColumns(text, static_cast<size_t>(end - start)));
    UpdateWrap();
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
    if (wrap && !wordWrap_) {
        const auto* text = static_cast<const char*>(
            Editor()->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        widest_ = WidestColumns(text, static_cast<size_t>(Send(QsciScintillaBase::SCI_GETLENGTH)));
    }
    wordWrap_ = wrap;
    UpdateWrap();
}

void TRichEdit::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    UpdateWrap();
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
    UpdateWrap();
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
        verticalBar_ = bars >= 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        Editor()->setVerticalScrollBarPolicy(verticalBar_);
        UpdateWrap();
    } else if (name == "ReadOnly") {
        Editor()->setReadOnly(reader.Bool(value));
    } else {
        return TControl::ReadProperty(name, value, reader);
    }
    return true;
}
