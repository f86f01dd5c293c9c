/*
 * Checks that RtfToText turns RTF into plain cp1252 text with LF line ends and that LooksLikeRtf
 * recognises its opening mark. Most tests are tables of RTF and expected text run through
 * ExpectCases. They go from control words, symbols and Unicode to skipped groups, whole word
 * processor documents, damaged input and extreme nesting. Damaged input is expected to give the
 * text readable up to that point, not an error.
 */
#include "rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::string rtf;
    std::string text;
};

// SCOPED_TRACE adds the case's name to a failure, and EXPECT lets the remaining cases run after
// one fails.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfToText(c.rtf), c.text);
    }
}

TEST(RtfReader, LooksLikeRtfNeedsTheMarkAtTheStart) {
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1\\ansi x}"));
    // The five characters of the mark are enough; no version digit or closing brace is needed.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf"));
    EXPECT_FALSE(LooksLikeRtf(""));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
    EXPECT_FALSE(LooksLikeRtf(" {\\rtf1"));
    EXPECT_FALSE(LooksLikeRtf("01 02 03 05 06 07\n#\n"));
}

TEST(RtfReader, ParagraphsAndControlWords) {
    // A single space after a control word belongs to it and is dropped, while further spaces are
    // text: "\tab  b" gives a tab, one space and "b". A word also ends at a character that cannot
    // belong to it, so "\b0z" gives "z". The NUL case passes its length of 11, or the string would
    // end at the NUL.
    ExpectCases({
        {"paragraphs", "{\\rtf1 one\\par two\\par}", "one\ntwo\n"},
        {"no final par", "{\\rtf1 one\\par two}", "one\ntwo"},
        {"line", "{\\rtf1 a\\line b}", "a\nb"},
        {"tab", "{\\rtf1 a\\tab b}", "a\tb"},
        {"only one delimiting space", "{\\rtf1 a\\tab  b}", "a\t b"},
        {"parameters", "{\\rtf1\\fs20 x\\f-1 y\\b0z}", "xyz"},
        {"word ended by punctuation", "{\\rtf1\\b,\\b0;}", ",;"},
        {"raw line breaks ignored", "{\\rtf1 01 02\r\n03\\par\r\n}", "01 0203\n"},
        {"raw NUL ignored", std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"backslash before line break", "{\\rtf1 a\\\nb\\\r\nc}", "a\nb\nc"},
        {"unknown words dropped", "{\\rtf1\\pard\\plain\\qc\\sect\\page x}", "x"},
        {"punctuation words", "{\\rtf1\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash}",
         "\x91\x92\x93\x94\x95\x96\x97"},
    });
}

TEST(RtfReader, ControlSymbols) {
    // "\_" becomes an ordinary hyphen and the optional hyphen "\-" disappears. Braces written as
    // hex are text and must not open or close a group.
    ExpectCases({
        {"escaped braces and backslash", "{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}"},
        {"non-breaking space, hyphens", "{\\rtf1 x\\~y\\_z\\-w}", "x\xA0y-zw"},
        {"hex byte, either case", "{\\rtf1 \\'e7\\'C7z}", "\xE7\xC7z"},
        {"hex byte is not a brace", "{\\rtf1 \\'7b\\'7d}", "{}"},
    });
}

TEST(RtfReader, UnicodeAndFallback) {
    // Parameters are signed 16-bit values: -1279 means 65536 - 1279 = 64257, which cp1252 lacks,
    // so it becomes "?". The pair -10179 and -8704 is D83D and DE00, two halves of one character,
    // and gives one "?".
    ExpectCases({
        {"latin-1 with '?' fallback", "{\\rtf1 \\u231?x}", "\xE7x"},
        {"hex fallback counts as one", "{\\rtf1 \\u231\\'e7x}", "\xE7x"},
        {"euro maps to 0x80", "{\\rtf1 \\u8364?}", "\x80"},
        {"negative parameter", "{\\rtf1 \\u-1279?x}", "?x"},
        {"outside cp1252", "{\\rtf1 a\\u8730 xb}", "a?b"},
        {"surrogate pair gives one '?'", "{\\rtf1 \\u-10179?\\u-8704?x}", "?x"},
        {"uc0 has no fallback", "{\\rtf1\\uc0 \\u231 x}", "\xE7x"},
        {"uc2", "{\\rtf1\\uc2 \\u8364 EUx}", "\x80x"},
        {"uc2 with hex fallback", "{\\rtf1\\uc2\\u8364\\'80\\'80x}", "\x80x"},
        {"control word counts as one", "{\\rtf1\\u231\\par x}", "\xE7x"},
        {"fallback stops at group end", "{\\rtf1\\uc3{\\u231 s}tu}", "\xE7tu"},
        {"fallback stops at group start", "{\\rtf1\\uc2\\u231 s{t}u}", "\xE7tu"},
        {"uc belongs to its group", "{\\rtf1{\\uc0 \\u231}\\u231 st}", "\xE7\xE7t"},
    });
}

TEST(RtfReader, SkippedDestinations) {
    // "\*" marks a group to be dropped when its word is unknown, with the groups nested in it. In
    // the last case \bin4 takes the four bytes "ab}c" as data, so the brace among them does not
    // close the picture; the next one does.
    ExpectCases({
        {"ignorable destination", "{\\rtf1 a{\\*\\unknown hidden{nested text}}b}", "ab"},
        {"document tables",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}x}",
         "x"},
        {"field keeps its result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}}", "link"},
        {"plain fldinst", "{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
        {"header, footer, picture", "{\\rtf1{\\header h}{\\footerf f}{\\pict\\pngblip 89504e}x}", "x"},
        {"binary data is not parsed", "{\\rtf1{\\pict\\bin4 ab}c}x}", "x"},
    });
}

TEST(RtfReader, WordProcessorDocuments) {
    const std::string wordPad =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1046"
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs20\\lang22 01 02 03 05 06 07\\par\r\n"
        "04 06 10 12 13 45\\par\r\n"
        "#\\par\r\n"
        "}\r\n";
    // The raw line breaks add nothing, neither those after \par nor the one after the last brace;
    // each LF in the result comes from a \par.
    EXPECT_EQ(RtfToText(wordPad), "01 02 03 05 06 07\n04 06 10 12 13 45\n#\n");

    const std::string textEdit =
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
        "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
        "{\\colortbl;\\red255\\green255\\blue255;}\n"
        "{\\*\\expandedcolortbl;;}\n"
        "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
        "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n"
        "\n"
        "\\f0\\fs24 \\cf0 01 02 03 05 06 07\\\n"
        "04 06 10 12 13 45\\\n"
        "#}";
    // Here a backslash before the line break ends each line, the font table has no inner groups,
    // and no line end follows the "#".
    EXPECT_EQ(RtfToText(textEdit), "01 02 03 05 06 07\n04 06 10 12 13 45\n#");
}

TEST(RtfReader, MalformedInputGivesWhatWasReadable) {
    ExpectCases({
        {"empty", "", ""},
        {"extra closing braces", "}}{\\rtf1 a}}}b", "ab"},
        {"missing closing brace", "{\\rtf1 one\\par tw", "one\ntw"},
        {"cut after backslash", "{\\rtf1 a\\", "a"},
        {"cut inside hex", "{\\rtf1 a\\'", "a"},
        {"cut after \\u", "{\\rtf1 a\\u", "a"},
        {"cut inside a skipped table", "{\\rtf1 a{\\fonttbl{\\f0 Arial;}", "a"},
        {"huge unicode value", "{\\rtf1\\u99999999999999999999 xb", "?b"},
        {"huge uc value", "{\\rtf1\\uc99999999999\\u231 abc}z", "\xE7z"},
        {"binary length past the end", "{\\rtf1 x\\bin999999 ab", "x"},
    });
}

TEST(RtfReader, DeepNestingDoesNotExhaustTheStack) {
    // A reader that calls itself for each group would run out of stack at this depth.
    const std::size_t depth = 100000;
    std::string nested = "{\\rtf1 " + std::string(depth, '{') + "x" + std::string(depth, '}') + "y}";
    EXPECT_EQ(RtfToText(nested), "xy");

    // Every deep group must close exactly once, or the rest of the skipped group would leak out.
    std::string insideSkipped =
        "{\\rtf1{\\*" + std::string(depth, '{') + std::string(depth, '}') + "hidden}y}";
    EXPECT_EQ(RtfToText(insideSkipped), "y");

    // The input ends with all the skipped groups still open, so neither the "z" nor anything else
    // from them may appear after "a".
    std::string unclosed = "{\\rtf1 a{\\*" + std::string(depth, '{') + "z";
    EXPECT_EQ(RtfToText(unclosed), "a");
}

}  // namespace
