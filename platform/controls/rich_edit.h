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
// EndUpdate added lines are collected and go into the editor a megabyte at a time (any read applies them
// first).
class TRichEditStrings : public TStrings {
public:
    explicit TRichEditStrings(TRichEdit* edit) : edit_(edit) {}
    int Count() const override;
    AnsiString Strings(int index) const override;
    void ReadLine(int index, AnsiString& line) const override;
    std::string_view LineView(int index, AnsiString& scratch) const override;
    void Add(const AnsiString& s) override;
    void Clear() override;
    void ReserveText(size_t bytes) override;

protected:
    void SetUpdateState(bool updating) override;

private:
    friend class TRichEdit;
    void Flush() const;
    // Where line index lies in the text: [start, end) without its line end; false past the last line.
    bool Locate(int index, const char*& start, size_t& size) const;
    void Invalidate() { cacheValid_ = false; }
    bool Updating() const { return UpdateCount() > 0; }

    static constexpr size_t kChunk = 1 << 20;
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
    // WordWrap asks for lines wider than the pane to be wrapped. The editor wraps only while the pane
    // holds such a line: wrapping lays out every line, which for a report of millions of lines that all
    // fit would cost minutes and gigabytes for nothing.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool Wrapping() const { return wrapping_; }
    bool ReadOnly() const;

    // Replaces the content with a file: rich text (a file that begins with "{\rtf") by its text lines,
    // anything else as plain text with CR LF, LF or CR line ends. The content stays when the file cannot
    // be read (EFOpenError naming the full path and the reason).
    void LoadFromFile(const AnsiString& fileName);

    QsciScintilla* Editor() const;
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void FontChanged() override;
    void SetBounds(int left, int top, int width, int height) override;

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class TRichEditStrings;
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Replaces or appends bytes with undo collection and wrapping off, which keeps big texts fast; a
    // line break goes first when breakFirst is set.
    void InsertBulk(const char* data, size_t size, bool replace, bool breakFirst = false);
    void Reserve(size_t bytes);
    // Columns of text that fit the pane's width without wrapping.
    long ColumnsThatFit() const;
    long WidestColumns(const char* data, size_t size) const;
    // Wrapping on exactly when WordWrap is set and a line is wider than the pane.
    void UpdateWrap();
    void SetEditorWrap(bool wrap);
    // Text typed or pasted by the user may bring a wider line.
    void TextInserted(long position, long length);

    TRichEditStrings lines_{this};
    bool wordWrap_ = false;
    bool wrapping_ = false;
    bool inBulk_ = false;
    // Columns of the widest line the pane has held since it was last filled; tracked while WordWrap is set.
    long widest_ = 0;
    Qt::ScrollBarPolicy verticalBar_ = Qt::ScrollBarAlwaysOn;
};
