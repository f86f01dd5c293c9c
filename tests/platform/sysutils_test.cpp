/*
 * Runs tables of input and expected output through the text helpers: integers and
 * extended-precision floats read from text, numbers written through patterns, trimming, substring
 * search, and CP1252 bytes to QString and back. The float and pattern tests depend on the global
 * FormatSettings, so they set both separators before their first conversion. Failed conversions
 * are compared by their full message, caught by ConvertErrorOf and built by Refusal. The loops use
 * EXPECT rather than ASSERT, so one bad row does not hide the rows after it.
 */
#include "sysutils.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <QString>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <vector>

#include "exceptions.h"
#include "process_helpers.h"

namespace {

// Every test that converts or formats names its separators; the global is put back afterwards.
class SysUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = FormatSettings; }
    // Google Test calls this after a failed, skipped or throwing test body too, so changed
    // separators cannot leak into the next test.
    void TearDown() override { FormatSettings = saved_; }
    static void UseSeparators(char decimal, char thousand) {
        FormatSettings.DecimalSeparator = decimal;
        FormatSettings.ThousandSeparator = thousand;
    }

private:
    TFormatSettings saved_;
};

// Turns the outcome of a call into text, so one EXPECT_EQ covers both a missing exception and a
// wrong message. "no error" can never equal a Refusal text, since those start with a quote. Only
// EConvertError is caught; another exception type escapes and fails the test.
template <class F>
std::string ConvertErrorOf(F&& call) {
    try {
        call();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

// Keeps blanks as they are: "6 " with "integer value" gives "'6 ' is not a valid integer value",
// so the conversion must report its input untrimmed.
std::string Refusal(const char* text, const char* kind) {
    std::string message = "'";
    message.append(text).append("' is not a valid ").append(kind);
    return message;
}

// Leading zeros do not count towards overflow: the last row has far more digits than an int32_t
// can need and still reads as 1, so the range must be judged on the value, not on the length.
TEST_F(SysUtilsTest, StrToIntAcceptsBlanksSignAndFullRange) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+7", 7},
        {"-7", -7},
        {"  -007", -7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"00000000000000000001", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// Blanks are accepted only in front: "6 " fails although "   42" passes, and a tab is not a blank.
// 2147483648 and -2147483649 lie one past each end of the range, while the twenty nines overflow
// 64 bits as well.
TEST_F(SysUtilsTest, StrToIntRejectsWithTheWholeText) {
    const char* cases[] = {"",
                           " ",
                           "6 ",
                           "+",
                           "-",
                           "- 1",
                           "\t5",
                           "1.0",
                           "0x10",
                           "$10",
                           "2147483648",
                           "-2147483649",
                           "99999999999999999999",
                           "1,000",
                           "12a",
                           "++1"};
    for (const char* text : cases)
        EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }), Refusal(text, "integer value")) << text;
}

// Blanks may stand on both sides here, unlike in StrToInt. The digits before or after the comma
// may be absent, as in "12," and ",5", but not both. 1e-5000 is too small for extended precision
// and quietly becomes zero, whereas the too large 1e5000 is refused in the next test.
TEST_F(SysUtilsTest, StrToFloatAcceptsLocaleDecimalsAndExponent) {
    UseSeparators(',', '.');
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"1,5", 1.5L},
        {"  -2,25  ", -2.25L},
        {"12,", 12.0L},
        {",5", 0.5L},
        {"+3", 3.0L},
        {"1e3", 1000.0L},
        {"1,5E-2", 0.015L},
        {"-,5e+1", -5.0L},
        {"0,1", 0.1L},
        {"2,675", 2.675L},
        {"007", 7.0L},
        {"1e-5000", 0.0L},
        {"3,14159265358979323846", 3.14159265358979323846L},
    };
    // Exact equality: the digits must be rounded once, correctly, to extended precision.
    for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

// The thousand separator is not skipped on reading: "1.000,00" is refused although FormatFloat
// writes numbers that way, so grouped output cannot be read back with StrToFloat.
TEST_F(SysUtilsTest, StrToFloatRejectsWithTheWholeText) {
    UseSeparators(',', '.');
    const char* cases[] = {"1.000,00", "1.5",  "",       " ",   ",",     "+",   "1,,5",
                           "1,5,",     "1e",   "1e+",    "e5",  "inf",   "nan", "0x1p3",
                           "1 000",    "1,5x", "1,5 e3", "\t1", "1e5000"};
    for (const char* text : cases)
        EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }), Refusal(text, "floating point value")) << text;

    // The separators are looked up at conversion time: once they are swapped, the comma that was
    // valid above is refused.
    UseSeparators('.', ',');
    EXPECT_EQ(StrToFloat("0.00"), 0.0L);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("0,00"); }), "'0,00' is not a valid floating point value");
}

// Qt puts the user's locale into the C library; under a comma locale plain strtold would misread "1.5"
// and snprintf would print commas. A throw-away locale with only a comma LC_NUMERIC is enough to show it.
TEST_F(SysUtilsTest, ConversionsIgnoreTheCLocale) {
    TempDir dir;
    std::ofstream(dir.file("comma.src"))
        << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c --quiet -i " + dir.file("comma.src") + " -f ANSI_X3.4-1968 " +
                                dir.file("comma") + " >" + dir.file("localedef.log") + " 2>&1";
    // localedef can return nonzero after mere warnings, although -c still makes it write the
    // locale. The next line therefore looks for the compiled file and ignores the status.
    [[maybe_unused]] const int rc = std::system(command.c_str());  // warns about the missing categories
    if (access(dir.file("comma/LC_NUMERIC").c_str(), R_OK) != 0) GTEST_SKIP() << "localedef not usable";

    // setlocale changes the whole process, so it happens in a child and the other tests keep their
    // locale. The checks throw because a failed EXPECT in the child would not be counted here; the
    // text comes back in result.message.
    const ChildResult result = RunInChild([&] {
        // Must precede setlocale, which searches this folder for the one named "comma".
        setenv("LOCPATH", dir.path().c_str(), 1);
        // Without this check, a locale that failed to load would let all the conversions below
        // pass and prove nothing.
        if (!setlocale(LC_NUMERIC, "comma") || std::string(localeconv()->decimal_point) != ",")
            throw std::runtime_error("comma locale not active");
        // The point is deliberately the opposite of the C locale's comma: a conversion relying on
        // the C library would stop after the 1 of "1.5".
        UseSeparators('.', ',');
        if (StrToFloat("1.5") != 1.5L) throw std::runtime_error("1.5 misread");
        // 0.125 is exact in binary, a true tie. It must go away from zero to 0.13, where printf's
        // usual rounding to even gives 0.12.
        if (FormatFloat("0.00", 0.125L) != "0.13") throw std::runtime_error(FormatFloat("0.00", 0.125L));
        UseSeparators(',', '.');
        if (StrToFloat("2,25") != 2.25L) throw std::runtime_error("2,25 misread");
        if (FormatFloat("#,##0.00", 1234.5L) != "1.234,50")
            throw std::runtime_error(FormatFloat("#,##0.00", 1234.5L));
    });
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(SysUtilsTest, FormatFloatPatterns) {
    UseSeparators(',', '.');
    const struct {
        const char* pattern;
        long double value;
        const char* text;
    } cases[] = {
        {"#,##0.00", 1234.5L, "1.234,50"},
        {"#,##0.00", 0.0L, "0,00"},
        {"#,##0.00", 1234567890.12L, "1.234.567.890,12"},
        {"#,##0.00", -1234.5L, "-1.234,50"},
        {"#,##0.00", 999.999L, "1.000,00"},
        {"#,##0.00", 12.0L, "12,00"},
        {"0000", 1.0L, "0001"},
        {"00", 6.0L, "06"},
        {"0000", 12345.0L, "12345"},
        {"00000", 42.0L, "00042"},
        {"00", 100.0L, "100"},
        {"0000", -42.0L, "-0042"},
        {"00", -0.0L, "00"},
        {"#,##0", 1234567.0L, "1.234.567"},
        {"#,##0", -1000.0L, "-1.000"},
        {"#,##0", 999.0L, "999"},
        {"0", 1e20L, "100000000000000000000"},
        {"0.0", 1e20L, "100000000000000000000,0"},
        {"0000", 2.5L, "0003"},
        {"0", 0.5L, "1"},
        {"0", -0.5L, "-1"},
        {"0", 0.4L, "0"},
        {"0", 999.5L, "1000"},
        {"0.00", 0.0004L, "0,00"},
        {"0.00", 0.005L, "0,01"},
        {"0.000", 1.0005L, "1,001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text)
            << c.pattern << " " << static_cast<double>(c.value);
}

// Half away from zero on the value's 18 significant digits, not on the binary value's exact digits.
TEST_F(SysUtilsTest, FormatFloatRoundsOnEighteenDigits) {
    UseSeparators(',', '.');
    // Literals without L are doubles widened to long double, so they keep the double's error. At
    // 18 digits 2.675 is 2.67499999999999982, below the tie, and gives 2,67; 0.005 is
    // 0.00500000000000000010, above it, and gives 0,01. The sign is decided after rounding:
    // -0.004999 becomes "0,00".
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0.125L, "0,13"},  {-0.125L, "-0,13"},   {2.675, "2,67"},  // double 2.67499999999999982236...
        {1.005, "1,00"},                                           // double 1.00499999999999989341...
        {0.005, "0,01"},                                           // double 0.00500000000000000010...
        {-0.001L, "0,00"}, {-0.004999L, "0,00"}, {-0.005L, "-0,01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat("0.00", c.value), c.text) << static_cast<double>(c.value);
}

// Infinities and NaN ignore the pattern altogether, zero padding and decimals included.
TEST_F(SysUtilsTest, FormatFloatSpecialValuesAndSeparators) {
    UseSeparators(',', '.');
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FormatFloat("#,##0.00", inf), "INF");
    EXPECT_EQ(FormatFloat("0000", -inf), "-INF");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<long double>::quiet_NaN()), "NAN");

    UseSeparators('.', ',');
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891L), "1,234,567.89");
    EXPECT_EQ(FormatFloat("#,##0", 1234567.0L), "1,234,567");
    UseSeparators(',', '\xA0');
    // The expected text is split because a hex escape takes in every hex digit after it: "\xA0234"
    // would be read as one oversized character.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5L),
              "1\xA0"
              "234,50");
}

// The integer shortcut and the general path must agree wherever both could answer, with and without
// groups, at every digit count and zero padding.
TEST_F(SysUtilsTest, FormatFloatWholeNumbersMatchWithAndWithoutDecimals) {
    UseSeparators(',', '.');
    std::vector<long double> values = {65535, -123456789, 999999999999999999.0L, -999999999999999999.0L};
    // Steps from 1 to 10^17 and takes the neighbours of each power, where the digit count changes:
    // 999, 1000, 1001. For power 1, -(power - 1) is negative zero, which must print like the
    // integer 0.
    for (long double power = 1; power < 1e18L; power *= 10)
        for (long double v : {power - 1, power, power + 1, 5 * power, -power, -(power - 1)})
            values.push_back(v);
    for (const char* pattern : {"#,##0", "0", "00", "0000", "00000"}) {
        // One more decimal place may add nothing but ",0": 1000 under "#,##0" gives "1.000", and
        // under "#,##0.0" gives "1.000,0".
        const std::string withDecimal = std::string(pattern) + ".0";
        for (long double v : values) {
            const std::string whole = FormatFloat(pattern, v);
            EXPECT_EQ(FormatFloat(withDecimal, v), whole + ",0") << pattern << " " << static_cast<double>(v);
            // Starts non-empty to show that AppendTo adds after the existing text instead of
            // replacing it.
            AnsiString appended = "x";
            TNumberFormat(pattern).AppendTo(appended, static_cast<int64_t>(v));
            EXPECT_EQ(appended, "x" + whole) << pattern << " " << static_cast<double>(v);
        }
    }
}

// Whole numbers written into a caller's room read as FormatFloat gives them, past 10^18 too.
TEST_F(SysUtilsTest, WholeNumbersWrittenInPlace) {
    UseSeparators(',', '.');
    // Includes 19-digit values and the int64_t minimum, whose magnitude does not fit int64_t, so
    // plain negation would overflow.
    const int64_t values[] = {0,
                              7,
                              -7,
                              12345,
                              999999999999999999,
                              1000000000000000000,
                              -1000000000000000000,
                              std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    // The last pattern has more zeros than an int64_t has digits, so there the padding sets the
    // length.
    for (const char* pattern : {"0", "0000", "#,##0", "000000000000000000000000"}) {
        const TNumberFormat format(pattern);
        for (int64_t v : values) {
            // WriteWhole receives the end of the room and returns where the text starts, so the
            // result is [start, end) without a terminator. The extra byte holds a '|' that shows
            // whether anything was written at end.
            char room[TNumberFormat::kWholeRoom + 1];
            room[TNumberFormat::kWholeRoom] = '|';
            char* const end = room + TNumberFormat::kWholeRoom;
            char* const start = format.WriteWhole(end, v);
            EXPECT_EQ(std::string(start, end), FormatFloat(pattern, static_cast<long double>(v)))
                << pattern << " " << v;
            EXPECT_EQ(room[TNumberFormat::kWholeRoom], '|');
        }
    }
}

TEST_F(SysUtilsTest, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

// Trailing bytes from 0x00 to 0x20 go. DEL and bytes from 0x80 up stop the trimming and protect
// what stands before them; as plain char the high bytes may be negative, so they must be compared
// as unsigned.
TEST(SysUtils, TrimRightStripsControlCodesOnly) {
    using namespace std::string_literals;
    const struct {
        // Holds std::string so that the s literals keep their embedded NULs; a const char* would
        // end at the first one.
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"abc \t\r\n", "abc"},
        {"abc\x01\x1f \x7f", "abc\x01\x1f \x7f"},
        {"abc\x01\x1f ", "abc"},
        {"a\0b\0\0"s, "a\0b"s},
        {"caf\xe9", "caf\xe9"},
        {"abc\xa0", "abc\xa0"},
        {"abc\x80", "abc\x80"},
        {" a ", " a"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimRight(c.text), c.trimmed);
        EXPECT_EQ(TrimRightView(c.text), c.trimmed);
    }
}

// Pos takes the needle first and counts from 1, so 0 means not found. An empty needle also gives
// 0, unlike std::string::find, which would match at the start.
TEST(SysUtils, PosRightStrFormatStr) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("abc", "abc"), 1);
    EXPECT_EQ(Pos("bc", "abcbc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // Two-character patterns, the checking run's number texts, take their own path.
    EXPECT_EQ(Pos("05", "01 05 "), 4);
    EXPECT_EQ(Pos(" 0", "01 05 "), 3);
    EXPECT_EQ(Pos("5 ", "01 05 "), 5);
    EXPECT_EQ(Pos("05", "01 0"), 0);
    // The first character matches at 1 and 3 before the pair fits at 5, so a search must go on
    // after a half match.
    EXPECT_EQ(Pos("0a", "0b0c0a"), 5);
    EXPECT_EQ(Pos("aa", "aaa"), 1);
    EXPECT_EQ(Pos("ab", "a"), 0);
    EXPECT_EQ(Pos(std::string_view("\0x", 2), std::string_view("a\0x", 3)), 2);

    EXPECT_EQ(RightStr("abcdef", 2), "ef");
    EXPECT_EQ(RightStr("abc", 5), "abc");
    EXPECT_EQ(RightStr("abc", 0), "");

    // Inserted text is not scanned again, so the %s inside the argument survives.
    EXPECT_EQ(FormatStr("'%s' is bad", "x%sy"), "'x%sy' is bad");
    EXPECT_EQ(FormatStr("100%% of %s", "it"), "100% of it");
}

TEST(AnsiString, Cp1252RoundTrip) {
    EXPECT_EQ(AnsiToQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(AnsiToQString("a\xe7\xe3o \xca"), QString::fromUtf8("ação Ê"));
    EXPECT_EQ(AnsiToQString("\x93x\x94\x9f\x81"), QString::fromUtf16(u"\u201Cx\u201D\u0178\u0081"));
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("€ ção Ê")), "\x80 \xe7\xe3o \xca");

    // Each of the 256 bytes needs a character of its own, even one without a CP1252 assignment
    // such as 0x81, which becomes U+0081; otherwise the way back would lose it. The size check
    // shows that the NUL at index 0 does not cut the text.
    std::string every(256, '\0');
    for (int i = 0; i < 256; ++i) every[i] = static_cast<char>(i);
    EXPECT_EQ(QStringToAnsi(AnsiToQString(every)), every);
    EXPECT_EQ(AnsiToQString(every).size(), 256);
}

// U+1F600 takes two UTF-16 units, so the conversion must consume the surrogate pair together to
// give a single question mark.
TEST(AnsiString, UnmappableCharactersBecomeQuestionMarks) {
    // U+0080 is a C1 control, not the byte 0x80 (which is the euro sign); U+1F600 is one character.
    EXPECT_EQ(QStringToAnsi(QString::fromUtf16(u"a\u4E2Db\u0080c\U0001F600d")), "a?b?c?d");
    EXPECT_EQ(QStringToAnsi(QString()), "");
    EXPECT_EQ(AnsiToQString(""), QString());
}

}  // namespace
