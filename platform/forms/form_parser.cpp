// Hand-written recursive-descent parser for form descriptions.
#include "form_parser.h"

#include <cctype>

#include "exceptions.h"

namespace {

// Writes one to four bytes: the lead byte marks the length and holds the top bits, each following
// byte holds six more. Code 231 (0xE7) takes the second branch and gives 0xC3 0xA7.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads the text in one forward pass. The methods share pos_ and line_, and each leaves pos_ just
// after what it consumed, so the next one can carry on from there. An error leaves by exception,
// so no partial tree is returned.
class Parser {
public:
    Parser(std::string_view text, const std::string& source) : s_(text), source_(source) {}

    // Accepts exactly one top-level object; only blanks and // comments may surround it.
    FormObject ParseRoot() {
        SkipBlank();
        FormObject root = ParseObject();
        SkipBlank();
        if (pos_ < s_.size()) Fail("texto após o fim do objeto principal");
        return root;
    }

private:
    // The line reported is where reading stands now, which can be below the start of the faulty
    // construct when blanks were skipped first.
    [[noreturn]] void Fail(const std::string& what) const {
        throw EReadError(source_ + "(" + std::to_string(line_) + "): " + what);
    }

    // The one place that counts newlines, so no other method may step over one or later line
    // numbers would drift. A // comment stops before its newline, which the next turn then counts.
    void SkipBlank() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    bool AtEnd() const { return pos_ >= s_.size(); }
    // The '\0' given at the end matches no token, so callers can compare without a bounds check of
    // their own.
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

    void Expect(char c) {
        SkipBlank();
        if (Peek() != c) Fail(std::string("esperado '") + c + "'");
        ++pos_;
    }

    // The cast matters: isalpha and isalnum are undefined for negative values, which bytes above
    // 127 become where char is signed.
    static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // With dotted set, a name such as Font.Color is read whole; object, class and set item names
    // are read without it.
    std::string Identifier(bool dotted) {
        SkipBlank();
        if (!IsIdentStart(Peek())) Fail("esperado um nome");
        size_t start = pos_;
        while (!AtEnd() && (IsIdentChar(s_[pos_]) || (dotted && s_[pos_] == '.'))) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // Skips blanks but leaves the word itself unread; the caller advances pos_ by its length.
    // Testing the character after it keeps a property called "endereco" from being taken for
    // "end".
    bool PeekKeyword(std::string_view word) {
        SkipBlank();
        if (s_.substr(pos_, word.size()) != word) return false;
        size_t after = pos_ + word.size();
        return after >= s_.size() || !IsIdentChar(s_[after]);
    }

    // Reads "object Name: Class" or "object Class"; in the second form the name stays empty.
    // Nested objects recurse. Children and properties go to separate lists, each in source order,
    // but how they were interleaved is not kept.
    FormObject ParseObject() {
        FormObject obj;
        obj.line = line_;
        if (!PeekKeyword("object")) Fail("esperado 'object'");
        pos_ += 6;
        std::string first = Identifier(false);
        SkipBlank();
        if (Peek() == ':') {
            ++pos_;
            obj.name = first;
            obj.className = Identifier(false);
        } else {
            obj.className = first;
        }
        for (;;) {
            SkipBlank();
            if (AtEnd()) Fail("fim inesperado: falta 'end'");
            // The keywords are tested before ParseProperty, which would otherwise read them as
            // property names.
            if (PeekKeyword("end")) {
                pos_ += 3;
                return obj;
            }
            if (PeekKeyword("object")) {
                obj.children.push_back(ParseObject());
                continue;
            }
            obj.properties.push_back(ParseProperty());
        }
    }

    FormProperty ParseProperty() {
        FormProperty p;
        p.line = line_;
        p.name = Identifier(true);
        Expect('=');
        p.value = ParseValue();
        return p;
    }

    // The first character alone decides the kind of value, so no branch ever has to back up and
    // try another.
    FormValue ParseValue() {
        SkipBlank();
        FormValue v;
        v.line = line_;
        char c = Peek();
        if (c == '\'' || c == '#') {
            v.kind = FormValue::Kind::String;
            v.text = StringLiteral();
        } else if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
            Number(v);
        } else if (c == '[') {
            ++pos_;
            v.kind = FormValue::Kind::Set;
            SkipBlank();
            // "[]" gives a set without items. At the end of the text Identifier fails, which ends
            // the loop.
            while (Peek() != ']') {
                FormValue item;
                item.kind = FormValue::Kind::Identifier;
                item.line = line_;
                item.text = Identifier(false);
                v.items.push_back(std::move(item));
                SkipBlank();
                if (Peek() == ',')
                    ++pos_;
                else if (Peek() != ']')
                    Fail("esperado ',' ou ']'");
                SkipBlank();
            }
            ++pos_;
        } else if (c == '(') {
            ++pos_;
            v.kind = FormValue::Kind::List;
            SkipBlank();
            while (Peek() != ')') {
                if (AtEnd()) Fail("fim inesperado numa lista");
                // Items are separated by blanks alone and may be of any kind, nested lists
                // included.
                v.items.push_back(ParseValue());
                SkipBlank();
            }
            ++pos_;
        } else if (c == '<') {
            ++pos_;
            v.kind = FormValue::Kind::Collection;
            SkipBlank();
            while (Peek() != '>') {
                if (!PeekKeyword("item")) Fail("esperado 'item'");
                pos_ += 4;
                std::vector<FormProperty> entry;
                // Each item holds properties up to its own "end", which closes the item and not
                // the surrounding object.
                while (!PeekKeyword("end")) {
                    if (AtEnd()) Fail("fim inesperado numa coleção");
                    entry.push_back(ParseProperty());
                }
                pos_ += 3;
                v.entries.push_back(std::move(entry));
                SkipBlank();
            }
            ++pos_;
        } else if (IsIdentStart(c)) {
            v.kind = FormValue::Kind::Identifier;
            v.text = Identifier(true);
        } else {
            Fail("valor inválido");
        }
        return v;
    }

    // Fills in the kind and the matching field: "$1F" gives integer 31, "-12" integer -12 and
    // "1.5" a float.
    void Number(FormValue& v) {
        size_t start = pos_;
        if (Peek() == '$') {
            ++pos_;
            size_t digits = pos_;
            while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            if (pos_ == digits) Fail("número hexadecimal inválido");
            v.kind = FormValue::Kind::Integer;
            v.integer =
                static_cast<int64_t>(std::stoull(std::string(s_.substr(digits, pos_ - digits)), nullptr, 16));
            return;
        }
        if (Peek() == '-' || Peek() == '+') ++pos_;
        bool isFloat = false;
        while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.' ||
                            s_[pos_] == 'e' || s_[pos_] == 'E')) {
            // A dot or an exponent letter makes the token a float, so "1e5" is one too.
            if (!std::isdigit(static_cast<unsigned char>(s_[pos_]))) isFloat = true;
            ++pos_;
        }
        std::string token(s_.substr(start, pos_ - start));
        try {
            if (isFloat) {
                v.kind = FormValue::Kind::Float;
                v.number = std::stod(token);
            } else {
                v.kind = FormValue::Kind::Integer;
                v.integer = std::stoll(token);
            }
        } catch (const std::exception&) {
            Fail("número inválido: " + token);
        }
    }

    // 'text' with '' for a quote, #nnn for a character code; pieces joined directly ('a'#39'b') or with '+'.
    std::string StringLiteral() {
        std::string out;
        SkipBlank();
        for (;;) {
            char c = Peek();
            if (c == '\'') {
                ++pos_;
                for (;;) {
                    // A literal must close on the line where it opens.
                    if (AtEnd() || s_[pos_] == '\n') Fail("texto sem aspas de fechamento");
                    if (s_[pos_] == '\'') {
                        // A doubled quote stands for one and does not close the piece: 'd''agua'
                        // gives d'agua.
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out += s_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                size_t start = pos_;
                while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
                if (pos_ == start) Fail("código de caractere inválido");
                // The code is taken as a Unicode code point, so one above 127 adds several bytes.
                AppendUtf8(out,
                           static_cast<uint32_t>(std::stoul(std::string(s_.substr(start, pos_ - start)))));
            } else {
                // Looks past blanks, even across lines, for a '+' that continues the text. Without
                // one, position and line are both put back; restoring only the position would
                // count the skipped newlines twice.
                size_t save = pos_;
                int saveLine = line_;
                SkipBlank();
                if (Peek() == '+') {
                    ++pos_;
                    SkipBlank();
                    continue;
                }
                pos_ = save;
                line_ = saveLine;
                return out;
            }
        }
    }

    // A view, so the caller's text must outlive the parser.
    std::string_view s_;
    std::string source_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

// Each call uses a fresh Parser, so nothing carries over between descriptions. sourceName appears
// only in error messages.
FormObject ParseFormDescription(std::string_view text, const std::string& sourceName) {
    return Parser(text, sourceName).ParseRoot();
}
