// The text panes: a Scintilla editor holding 8-bit text (a whole game list of 150 MB), with the classic
// line list on top of it.
#pragma once

#include <string>

#include "classes.h"
#include "control.h"

class QsciScintilla;
class TRichEdit;

// Lines of a pane. Count follows the classic rule: an empty line after the last line break is not a line,
// so an empty pane has none. Strings(i) past the last line gives the empty string. Between BeginUpdate and
// EndUpdate added lines are collected and go into the editor in one insertion (any read applies them first).
class TRichEditStrings : public TStrings {
public:
    explicit TRichEditStrings(TRichEdit* edit) : edit_(edit) {}
    int Count() const override;
    AnsiString Strings(int index) const override;
    void ReadLine(int index, AnsiString& line) const override;
    void Add(const AnsiString& s) override;
    void Clear() override;

protected:
    void SetUpdateState(bool updating) override;

private:
    friend class TRichEdit;
    void Flush() const;
    // Where line index lies in the text: [start, end) without its line end; false past the last line.
    bool Locate(int index, const char*& start, size_t& size) const;
    void Invalidate() { cacheValid_ = false; }

    TRichEdit* edit_;
    mutable std::string pending_;
    // Sequential reads walk the text directly: the next line starts where the last one ended.
    mutable bool cacheValid_ = false;
    mutable const char* text_ = nullptr;
    mutable long length_ = 0;
    mutable int lastLine_ = -1;
    mutable long nextStart_ = 0;
};

class TRichEdit : public TControl {
public:
    explicit TRichEdit(TComponent* owner);
    const char* ClassName() const override { return "TRichEdit"; }

    TStrings* Lines() { return &lines_; }
    AnsiString Text() const;
    void SetText(const AnsiString& text);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool ReadOnly() const;

    // Replaces the content with a file: rich text (a file that begins with "{\rtf") by its text lines,
    // anything else as plain text with CR LF, LF or CR line ends. The content stays when the file cannot
    // be read (EFOpenError naming the full path and the reason).
    void LoadFromFile(const AnsiString& fileName);

    QsciScintilla* Editor() const;
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void FontChanged() override;

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class TRichEditStrings;
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Replaces or appends bytes with undo collection and wrapping off, which keeps big texts fast.
    void InsertBulk(const char* data, size_t size, bool replace);

    TRichEditStrings lines_{this};
    bool wordWrap_ = false;
};
