/*
 * Checks how ParseFormDescription turns form description text into a tree of FormObject nodes
 * holding typed FormValue properties. The value tests go through ValueOf, which wraps one literal
 * in a minimal object and returns what was parsed for it; the tests of nesting and errors hand
 * whole descriptions to Parse. Line numbers are part of the checked result, because nodes,
 * properties and error messages carry them. The tests share no state, so their order doesn't
 * matter.
 */
#include "form_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exceptions.h"

namespace {

using Kind = FormValue::Kind;

// The source name passed here is the one SyntaxErrorsNameTheSourceAndLine expects at the start of
// every message.
FormObject Parse(const std::string& text) { return ParseFormDescription(text, "test.dfm"); }

// The value of the only property of a one-object description.
FormValue ValueOf(const std::string& valueText) {
    const FormObject root = Parse("object Form1: TTestForm\n  P = " + valueText + "\nend\n");
    // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
    // function that returns one. The next line therefore has to guard the index itself.
    EXPECT_EQ(root.properties.size(), 1u);
    return root.properties.empty() ? FormValue{} : root.properties[0].value;
}

// Copies only the text of the items, so a test that cares about their kind checks it separately.
std::vector<std::string> Texts(const FormValue& list) {
    std::vector<std::string> texts;
    for (const FormValue& item : list.items) texts.push_back(item.text);
    return texts;
}

TEST(FormParser, StringLiteralsJoinTheirPieces) {
    struct Case {
        const char* literal;
        std::string text;  // UTF-8
    };
    // Pieces that touch join with nothing between them, and + carries the string on, even over a
    // line break. Inside quotes a doubled quote stands for one, so '''' is a single quote
    // character. A # code is a character number that comes out as UTF-8: #233 is é, the bytes C3
    // A9. Bytes already in UTF-8 between quotes stay as they are.
    const Case cases[] = {
        {"'abc'", "abc"},
        {"''", ""},
        {"'it''s'", "it's"},
        {"''''", "'"},
        {"'a'#39'b'", "a'b"},
        {"#39'a'#39", "'a'"},
        {"'caf'#233", "caf\xC3\xA9"},
        {"#233#231", "\xC3\xA9\xC3\xA7"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"'S'#227'o Paulo'", "S\xC3\xA3o Paulo"},
        {"'a b' +\n    'c d'", "a bc d"},
        {"'one' + 'two' +\n  #39'three'#39", "onetwo'three'"},
        {"'ol\xC3\xA1'", "ol\xC3\xA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const FormValue v = ValueOf(c.literal);
        EXPECT_EQ(v.kind, Kind::String);
        EXPECT_EQ(v.text, c.text);
    }
}

TEST(FormParser, Numbers) {
    struct Case {
        const char* literal;
        int64_t value;
    };
    // $ marks hexadecimal, so $FF is 15 * 16 + 15 = 255. The last case is the lowest signed 32-bit
    // value, whose magnitude without the sign no longer fits that type.
    for (const Case& c : {Case{"0", 0}, Case{"939", 939}, Case{"-8", -8}, Case{"-11", -11}, Case{"+3", 3},
                          Case{"$FF", 255}, Case{"-2147483648", -2147483648LL}}) {
        SCOPED_TRACE(c.literal);
        const FormValue v = ValueOf(c.literal);
        EXPECT_EQ(v.kind, Kind::Integer);
        EXPECT_EQ(v.integer, c.value);
    }
    // A decimal point changes the kind, and the value is then read from number instead of integer.
    const FormValue f = ValueOf("-1.25");
    EXPECT_EQ(f.kind, Kind::Float);
    EXPECT_DOUBLE_EQ(f.number, -1.25);
}

TEST(FormParser, StringListKeepsEachItemAndJoinsContinuations) {
    // White space separates items and only + joins across it, so 'c' + 'd' gives the one item
    // "cd". The empty literal still counts as an item, and #39 touching the last literal belongs
    // to it, which leaves five items.
    const FormValue list = ValueOf(
        "(\n"
        "    'a'\n"
        "    'b'\n"
        "    ''\n"
        "    'c' +\n"
        "    'd'\n"
        "    'it''s'#39)");
    EXPECT_EQ(list.kind, Kind::List);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "", "cd", "it's'"}));
    EXPECT_EQ(Texts(ValueOf("( 'a' 'b' )")), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ValueOf("()").items.empty());
}

TEST(FormParser, SetsAndIdentifiers) {
    const FormValue set = ValueOf("[fsBold, fsItalic]");
    EXPECT_EQ(set.kind, Kind::Set);
    EXPECT_EQ(Texts(set), (std::vector<std::string>{"fsBold", "fsItalic"}));
    for (const FormValue& item : set.items) EXPECT_EQ(item.kind, Kind::Identifier);

    // Empty brackets must still give the kind Set, so that an empty set can be told from other
    // values without items.
    const FormValue empty = ValueOf("[]");
    EXPECT_EQ(empty.kind, Kind::Set);
    EXPECT_TRUE(empty.items.empty());

    const FormValue ident = ValueOf("alClient");
    EXPECT_EQ(ident.kind, Kind::Identifier);
    EXPECT_EQ(ident.text, "alClient");
}

TEST(FormParser, CollectionItems) {
    // Each item ... end pair becomes one entry, a list of properties in written order. The closing
    // > may follow the last end directly.
    const FormValue panels = ValueOf(
        "<\n"
        "    item\n"
        "      Width = 50\n"
        "    end\n"
        "    item\n"
        "      Text = 'x'\n"
        "      Width = -1\n"
        "    end>");
    ASSERT_EQ(panels.kind, Kind::Collection);
    ASSERT_EQ(panels.entries.size(), 2u);
    ASSERT_EQ(panels.entries[0].size(), 1u);
    EXPECT_EQ(panels.entries[0][0].name, "Width");
    EXPECT_EQ(panels.entries[0][0].value.integer, 50);
    ASSERT_EQ(panels.entries[1].size(), 2u);
    EXPECT_EQ(panels.entries[1][0].name, "Text");
    EXPECT_EQ(panels.entries[1][0].value.text, "x");
    EXPECT_EQ(panels.entries[1][1].value.integer, -1);
    EXPECT_EQ(panels.entries[1][1].line, 8);

    EXPECT_TRUE(ValueOf("<>").entries.empty());
}

TEST(FormParser, NestedAndUnnamedObjectsWithTheirLines) {
    const FormObject root = Parse(
        "object Form1: TTestForm\n"    // 1
        "  ClientWidth = 939\n"        // 2
        "  object Panel1: TPanel\n"    // 3
        "    Font.Style = [fsBold]\n"  // 4
        "    object TLabel\n"          // 5
        "      Caption = 'a' +\n"      // 6
        "        'b'\n"                // 7
        "      Left = 1\n"             // 8
        "    end\n"                    // 9
        "    object Edit1: TEdit\n"    // 10
        "    end\n"                    // 11
        "  end\n"                      // 12
        "  object Label2: TLabel\n"    // 13
        "  end\n"                      // 14
        "end\n");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TTestForm");
    ASSERT_EQ(root.properties.size(), 1u);
    EXPECT_EQ(root.properties[0].name, "ClientWidth");
    ASSERT_EQ(root.children.size(), 2u);

    const FormObject& panel = root.children[0];
    EXPECT_EQ(panel.name, "Panel1");
    EXPECT_EQ(panel.className, "TPanel");
    EXPECT_EQ(panel.line, 3);
    ASSERT_EQ(panel.properties.size(), 1u);
    // A dotted name stays one property name; it doesn't open a nested object.
    EXPECT_EQ(panel.properties[0].name, "Font.Style");
    ASSERT_EQ(panel.children.size(), 2u);

    // With no colon after "object", the single word is the class and the name stays empty.
    const FormObject& unnamed = panel.children[0];
    EXPECT_EQ(unnamed.name, "");
    EXPECT_EQ(unnamed.className, "TLabel");
    EXPECT_EQ(unnamed.line, 5);
    ASSERT_EQ(unnamed.properties.size(), 2u);
    EXPECT_EQ(unnamed.properties[0].value.text, "ab");
    EXPECT_EQ(unnamed.properties[1].name, "Left");
    EXPECT_EQ(unnamed.properties[1].line, 8);  // a continued string does not shift the lines after it

    EXPECT_EQ(panel.children[1].name, "Edit1");
    EXPECT_EQ(panel.children[1].line, 10);
    EXPECT_EQ(root.children[1].name, "Label2");
    EXPECT_EQ(root.children[1].line, 13);
}

TEST(FormParser, SyntaxErrorsNameTheSourceAndLine) {
    struct Case {
        const char* what;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"unterminated string", "object A: TX\n  Left = 1\n  Caption = 'abc\nend\n", 3},
        {"missing '='", "object A: TX\n  Left = 1\n  Top 5\nend\n", 3},
        {"invalid value", "object A: TX\n  Left = @\nend\n", 2},
        {"set without commas", "object A: TX\n  Font.Style = [fsBold fsItalic]\nend\n", 2},
        {"character code without digits", "object A: TX\n\n  Caption = 'a'#x\nend\n", 3},
        {"collection without item", "object A: TX\n  Panels = <\n    Width = 5>\nend\n", 3},
        {"missing end", "object A: TX\n  Left = 1", 2},
        {"no object", "\n  Left = 1\n", 2},
        {"text after the root object", "object A: TX\nend\nobject B: TY\nend\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message().rfind("test.dfm(" + std::to_string(c.line) + "): ", 0), 0u) << e.Message();
        }
    }
}

}  // namespace
