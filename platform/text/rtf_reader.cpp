#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "cp1252.h"

namespace {

// What a group inherits from its parent and gives back when it closes.
struct GroupState {
    bool skip = false;  // inside a destination whose text is not part of the document
    int uc = 1;         // characters of fallback that follow each \uN
};

// Destinations dropped with their whole group; any group marked with \* is dropped as well.
// clang-format off
constexpr std::array<std::string_view, 27> kSkippedDestinations = {
    "colorschememapping", "colortbl", "datastore", "fldinst", "fonttbl", "footer", "footerf", "footerl",
    "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr", "info", "latentstyles",
    "listoverridetable", "listtable", "object", "pgdsctbl", "pict", "revtbl", "rsidtbl", "stylesheet",
    "themedata", "xmlnsstbl",
};
// clang-format on

struct SpecialChar {
    std::string_view word;
    char ch;
};

constexpr std::array<SpecialChar, 10> kSpecialChars = {{
    {"par", '\n'},
    {"line", '\n'},
    {"tab", '\t'},
    {"emdash", '\x97'},
    {"endash", '\x96'},
    {"bullet", '\x95'},
    {"lquote", '\x91'},
    {"rquote", '\x92'},
    {"ldblquote", '\x93'},
    {"rdblquote", '\x94'},
}};

// The cp1252 byte for a code point: '?' when the code page lacks it, nothing for U+0000 and for the low
// half of a surrogate pair (the high half already gave the '?').
std::pair<bool, char> UnicodeToByte(long code) {
    if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) return {false, 0};
    const int byte = code < 0 ? -1 : UnicodeToCp1252(static_cast<uint32_t>(code));
    return {true, byte < 0 ? '?' : static_cast<char>(byte)};
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Real documents nest a few dozen groups deep. Past this depth groups share the deepest state, which keeps
// their text while bounding the memory a pathological run of '{' can take.
constexpr std::size_t kMaxDepth = 10000;

// One pass over the source with the group stack on the heap, so that nesting never recurses.
class RtfTextReader {
public:
    explicit RtfTextReader(std::string_view rtf) : src_(rtf) { groups_.push_back(GroupState{}); }

    AnsiString Read() {
        while (pos_ < src_.size()) {
            char c = src_[pos_++];
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    CloseGroup();
                    break;
                case '\\':
                    Escape();
                    break;
                case '\r':
                case '\n':
                case '\0':
                    break;
                default:
                    if (!TakeFallback()) Emit(c);
            }
        }
        return std::move(out_);
    }

private:
    void OpenGroup() {
        fallbackLeft_ = 0;
        if (groups_.size() < kMaxDepth) {
            GroupState inherited = groups_.back();
            groups_.push_back(inherited);
        } else {
            ++sharedDepth_;
        }
    }

    void CloseGroup() {
        fallbackLeft_ = 0;
        if (sharedDepth_ > 0) {
            --sharedDepth_;
        } else if (groups_.size() > 1) {  // a stray '}' is ignored
            groups_.pop_back();
        }
    }

    void Emit(char c) {
        if (!groups_.back().skip) out_.push_back(c);
    }

    // Swallows one token of the fallback text that follows \uN; true when the token must be dropped.
    bool TakeFallback() {
        if (fallbackLeft_ == 0) return false;
        --fallbackLeft_;
        return true;
    }

    void Escape() {
        if (pos_ >= src_.size()) return;
        char c = src_[pos_];
        if (IsLetter(c)) {
            ControlWord();
            return;
        }
        ++pos_;
        if (c == '*') {
            groups_.back().skip = true;
            return;
        }
        if (c == '\'') {
            int value = 0;
            for (int digits = 0; digits < 2 && pos_ < src_.size() && HexValue(src_[pos_]) >= 0; ++digits) {
                value = value * 16 + HexValue(src_[pos_++]);
            }
            if (!TakeFallback() && value != 0) Emit(static_cast<char>(value));
            return;
        }
        if (TakeFallback()) return;
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Emit(c);
                break;
            case '~':
                Emit('\xA0');
                break;
            case '_':
                Emit('-');
                break;
            case '\r':
            case '\n':  // a backslash before a raw line break stands for \par
                Emit('\n');
                break;
            default:  // \- and the symbols that carry no text
                break;
        }
    }

    void ControlWord() {
        std::size_t start = pos_;
        while (pos_ < src_.size() && IsLetter(src_[pos_])) ++pos_;
        std::string_view word = src_.substr(start, pos_ - start);

        bool negative = false;
        if (pos_ + 1 < src_.size() && src_[pos_] == '-' && IsDigit(src_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        long param = 0;
        for (; pos_ < src_.size() && IsDigit(src_[pos_]); ++pos_) {
            hasParam = true;
            if (param < 100'000'000) param = param * 10 + (src_[pos_] - '0');  // longer values saturate
        }
        if (negative) param = -param;
        if (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;

        if (word == "bin") {
            // Raw binary data follows; its bytes may look like braces and must not be parsed.
            pos_ += std::min<std::size_t>(std::max(param, 0L), src_.size() - pos_);
            TakeFallback();
            return;
        }
        if (TakeFallback()) return;
        GroupState& group = groups_.back();
        if (word == "u") {
            if (!hasParam) return;
            if (!group.skip) {
                auto [has, byte] = UnicodeToByte(param < 0 ? param + 65536 : param);
                if (has) out_.push_back(byte);
            }
            fallbackLeft_ = group.uc;
            return;
        }
        if (word == "uc") {
            group.uc = hasParam ? static_cast<int>(std::max(param, 0L)) : 1;
            return;
        }
        if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
            kSkippedDestinations.end()) {
            group.skip = true;
            return;
        }
        for (const SpecialChar& special : kSpecialChars) {
            if (special.word == word) {
                Emit(special.ch);
                return;
            }
        }
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_;
    std::size_t sharedDepth_ = 0;  // groups open past kMaxDepth
    int fallbackLeft_ = 0;
    AnsiString out_;
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

AnsiString RtfToText(std::string_view rtf) { return RtfTextReader(rtf).Read(); }
