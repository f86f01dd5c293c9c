// String lists: the line-list interface of controls (a text pane's lines, a radio group's items).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ansi_string.h"

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual AnsiString Strings(int index) const = 0;
    virtual void Add(const AnsiString& s) = 0;
    virtual void Clear() = 0;
    AnsiString operator[](int index) const { return Strings(index); }
    // Strings(index) into a caller's string, whose storage can then serve line after line.
    virtual void ReadLine(int index, AnsiString& line) const { line = Strings(index); }
    // Strings(index) without a copy where the list holds its text in one piece (a text pane); otherwise
    // read into scratch. The view holds until the list changes.
    virtual std::string_view LineView(int index, AnsiString& scratch) const {
        ReadLine(index, scratch);
        return scratch;
    }

    // Tells the list that about this many bytes of lines are to be added, so that it can make room once.
    virtual void ReserveText(size_t) {}

    // Between BeginUpdate and EndUpdate a list may collect changes and apply them at once.
    void BeginUpdate() {
        if (updateCount_++ == 0) SetUpdateState(true);
    }
    void EndUpdate() {
        if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
    }

protected:
    virtual void SetUpdateState(bool) {}
    int UpdateCount() const { return updateCount_; }

private:
    int updateCount_ = 0;
};

// Ends an update on every way out of a scope.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings* strings) : strings_(strings) { strings_->BeginUpdate(); }
    ~TStringsUpdate() { strings_->EndUpdate(); }
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
    TStrings* strings_;
};

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    AnsiString Strings(int index) const override;  // raises "List index out of bounds (%d)"
    void Add(const AnsiString& s) override;
    void Clear() override;
    void Assign(const std::vector<AnsiString>& items);

    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<AnsiString> items_;
};
