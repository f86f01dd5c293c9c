/*
 * Exercises TRichEdit, a pane whose text lives in a QsciScintilla editor, through its line list,
 * its file loading and its word wrap. Lines are read by Strings and ReadLine, which share a
 * remembered position, and compared with lists kept by the tests, also after edits made straight
 * in the editor. Lines added during an update may wait before they reach the editor, yet reads
 * through the pane must already see them. File tests work in a temporary folder, and loads that
 * could hang run in a child process.
 */
#include "rich_edit.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exceptions.h"
#include "process_helpers.h"
#include "scripted_ui.h"

namespace {

using Lines = std::vector<std::string>;

Lines ReadLines(TRichEdit& pane) {
    Lines lines;
    for (int i = 0; i < pane.Lines()->Count(); ++i) lines.push_back(pane.Lines()->Strings(i));
    return lines;
}

// The same through ReadLine, with one string serving every line.
Lines ReadLinesReusing(TRichEdit& pane) {
    Lines lines;
    // This content would show up in the first line if ReadLine appended to its argument instead of
    // replacing it.
    AnsiString line = "left over from before";
    for (int i = 0; i < pane.Lines()->Count(); ++i) {
        pane.Lines()->ReadLine(i, line);
        lines.push_back(line);
    }
    return lines;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the file is complete when
    // the function returns. Binary mode keeps line ends and high bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Makes CR and LF visible in failure traces, where they would otherwise break the line and look
// alike.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return out;
}

TEST(RichEditLines, CountAndStringsFollowTheLineRule) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // A line end closes a line and does not open another: "a\n" holds one line, "a\n\n" two of
    // which the second is empty, and the empty text none. CR followed by LF is one end, but LF
    // followed by CR is two.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"\n\n\n", {"", "", ""}},
        {"ab\ncd", {"ab", "cd"}},
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"ab\rcd", {"ab", "cd"}},
        {"ab\rcd\nef", {"ab", "cd", "ef"}},
        {"ab\r\rcd\r", {"ab", "", "cd"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},  // LF then a lone CR: two line ends
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    };
    TRichEdit pane(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + Escaped(c.text) + "\"");
        pane.SetText(c.text);
        TStrings* lines = pane.Lines();
        ASSERT_EQ(lines->Count(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(ReadLines(pane), c.lines);
        EXPECT_EQ(ReadLinesReusing(pane), c.lines);
        const int n = lines->Count();
        // Any index outside 0 to n - 1 gives an empty string, and ReadLine must overwrite the old
        // content to say so. INT_MIN would expose index arithmetic done before the range check.
        for (int past : {n, n + 1, n + 1000, -1, INT_MIN}) {
            EXPECT_EQ(lines->Strings(past), "") << past;
            AnsiString line = "stale";
            lines->ReadLine(past, line);
            EXPECT_EQ(line, "") << past;
        }
        EXPECT_EQ(pane.Text(), c.text);
    }
}

TEST(RichEditLines, SequentialReadsAgreeWithRandomReadsAndFollowEdits) {
    TRichEdit pane(nullptr);
    Lines expected;
    std::string text;
    const char* ends[] = {"\n", "\r", "\r\n", "\n"};  // never a CR before an empty LF line
    for (int i = 0; i < 12; ++i) {
        const std::string line = i % 5 == 3 ? "" : "line " + std::to_string(i);
        expected.push_back(line);
        text += line + ends[i % 4];
    }
    pane.SetText(text);
    TStrings* lines = pane.Lines();
    // Reads take turns between Strings and ReadLine, which share the remembered position.
    bool viaReadLine = false;
    AnsiString reused;
    // Checks line i against the list as it stands at the moment of the call, expecting an empty
    // string outside it. Each call switches the read method, so a position remembered by one is
    // used by the other.
    auto expectAt = [&](int i) {
        const std::string want = i >= 0 && i < static_cast<int>(expected.size()) ? expected[i] : "";
        if (viaReadLine) {
            lines->ReadLine(i, reused);
            EXPECT_EQ(reused, want) << "ReadLine " << i;
        } else {
            EXPECT_EQ(lines->Strings(i), want) << "Strings " << i;
        }
        viaReadLine = !viaReadLine;
    };

    for (int i = 0; i < 14; ++i) expectAt(i);  // in order, running past the end
    EXPECT_EQ(ReadLinesReusing(pane), expected);
    for (int i = 13; i >= -1; --i) expectAt(i);  // backwards
    // Mixes short runs, which can go on from the remembered position, with jumps both ways; index
    // 12 is already past the end.
    for (int i : {5, 6, 7, 2, 3, 11, 12, 0, 1, 9, 10, 4}) expectAt(i);

    // A new text: the reads that follow start over.
    expectAt(5);
    expected = {"zero", "one", "two", "three", "four", "five", "six", "seven"};
    pane.SetText("zero\r\none\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven");
    expectAt(6);
    expectAt(7);
    for (int i = 0; i < 9; ++i) expectAt(i);

    // Edits made in the editor itself, right after a read whose next line is remembered.
    expectAt(5);
    pane.Editor()->insertAt("ZZ", 0, 0);
    expected[0] = "ZZzero";
    expectAt(6);
    expectAt(0);

    expectAt(5);
    pane.Editor()->insertAt("X\nY", 2, 1);
    expected = {"ZZzero", "one", "tX", "Ywo", "three", "four", "five", "six", "seven"};
    expectAt(6);
    expectAt(7);
    EXPECT_EQ(ReadLines(pane), expected);

    expectAt(3);
    // Removes the first line with its end, 6 + 2 = 8 bytes, so the remaining lines move down by
    // one index.
    pane.Editor()->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 8L);  // "ZZzero\r\n"
    expected.erase(expected.begin());
    expectAt(4);
    EXPECT_EQ(ReadLines(pane), expected);
}

TEST(RichEditLines, AddStartsANewLineAfterAnyText) {
    struct Case {
        std::string before, after;
    };
    // Add first closes an unfinished last line: "abc" becomes "abc\nx\n". Text that already ends
    // in LF, CR LF or a lone CR gets no second end, and neither does an empty pane.
    const Case cases[] = {
        {"", "x\ny\n"},           {"abc", "abc\nx\ny\n"},
        {"abc\n", "abc\nx\ny\n"}, {"abc\r\n", "abc\r\nx\ny\n"},
        {"abc\r", "abc\rx\ny\n"}, {"\n", "\nx\ny\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + Escaped(c.before) + "\"");
        TRichEdit pane(nullptr);
        pane.SetText(c.before);
        const int count = pane.Lines()->Count();
        pane.Lines()->Add("x");
        // Leaves out the "y\n" that the second Add brings: for "abc" that is 8 - 2 = 6, the length
        // of "abc\nx\n".
        EXPECT_EQ(pane.Editor()->length(), static_cast<int>(c.after.size()) - 2);  // shown at once
        EXPECT_EQ(pane.Lines()->Count(), count + 1);
        EXPECT_EQ(pane.Lines()->Strings(count), "x");
        pane.Lines()->Add("y");
        EXPECT_EQ(pane.Text(), c.after);
        EXPECT_EQ(pane.Lines()->Count(), count + 2);
        EXPECT_EQ(pane.Lines()->Strings(count + 1), "y");
    }

    TRichEdit pane(nullptr);
    // An empty string added to an empty pane still makes one blank line, unlike setting an empty
    // text.
    pane.Lines()->Add("");
    EXPECT_EQ(pane.Text(), "\n");
    EXPECT_EQ(pane.Lines()->Count(), 1);
    // Bytes above 7F must come back as the same single bytes, whatever encoding the editor uses
    // inside.
    pane.Lines()->Add("caf\xE9 \x80");
    EXPECT_EQ(pane.Lines()->Strings(1), "caf\xE9 \x80");
}

TEST(RichEditLines, ClearEmptiesThePane) {
    TRichEdit pane(nullptr);
    pane.SetText("a\nb\nc");
    EXPECT_EQ(pane.Lines()->Strings(1), "b");
    pane.Lines()->Clear();
    EXPECT_EQ(pane.Lines()->Count(), 0);
    EXPECT_EQ(pane.Text(), "");
    EXPECT_EQ(pane.Lines()->Strings(0), "");
    pane.Lines()->Add("x");
    EXPECT_EQ(pane.Text(), "x\n");

    // Lines still waiting in an update go too.
    pane.Lines()->BeginUpdate();
    pane.Lines()->Add("pending");
    // Clear drops the waiting line as well as the text in the editor, so EndUpdate has nothing
    // left to write.
    pane.Lines()->Clear();
    pane.Lines()->EndUpdate();
    EXPECT_EQ(pane.Text(), "");
}

TEST(RichEditLines, BatchedAddsGiveTheSameTextAndReadsSeePendingLines) {
    TRichEdit plain(nullptr), batched(nullptr);
    plain.SetText("head");
    batched.SetText("head");
    for (int i = 0; i < 300; ++i) plain.Lines()->Add("game " + std::to_string(i));

    TStrings* lines = batched.Lines();
    {
        TStringsUpdate update(lines);
        // With the scope object's update this makes two levels. The EndUpdate after game 199
        // closes just the inner one, so the adds after it are still batched.
        lines->BeginUpdate();  // nested
        for (int i = 0; i < 3; ++i) lines->Add("game " + std::to_string(i));
        EXPECT_EQ(lines->Count(), 4);
        EXPECT_EQ(lines->Strings(3), "game 2");
        for (int i = 3; i < 10; ++i) lines->Add("game " + std::to_string(i));
        EXPECT_EQ(lines->Strings(10), "game 9");
        for (int i = 10; i < 200; ++i) lines->Add("game " + std::to_string(i));
        lines->EndUpdate();
        for (int i = 200; i < 299; ++i) lines->Add("game " + std::to_string(i));
        // "head\n" is 5 characters and "game 0\n" is 7, so the first 12 show that "head" got its
        // missing line end.
        EXPECT_EQ(batched.Text().substr(0, 12), "head\ngame 0\n");
        lines->Add("game 299");
        EXPECT_EQ(lines->Count(), 301);
        lines->Add("tail");
    }
    plain.Lines()->Add("tail");
    EXPECT_EQ(batched.Editor()->length(), plain.Editor()->length());  // the last update's end shows it
    EXPECT_EQ(batched.Text(), plain.Text());
    EXPECT_EQ(ReadLines(batched), ReadLines(plain));
}

// Making room moves the pane's text: reads after it, right after a read whose place is remembered, must
// see the text where it now lies (the sanitizer run catches a read of the old place).
TEST(RichEditLines, ReadsAfterMakingRoomSeeTheText) {
    TRichEdit pane(nullptr);
    pane.SetText("alpha\nbeta\ngamma\n");
    TStrings* lines = pane.Lines();
    EXPECT_EQ(lines->Strings(0), "alpha");
    lines->ReserveText(8 << 20);
    EXPECT_EQ(lines->Strings(1), "beta");
    AnsiString scratch;
    EXPECT_EQ(lines->LineView(2, scratch), "gamma");
    // Each size is below the 8 MB asked for above, zero included, so a smaller request must not
    // cost any text. Every round remembers a position, makes room, reads on from there and adds
    // one "x", which gives five in the end.
    for (size_t odd : {size_t{0}, size_t{1}, size_t{4095}, size_t{65537}, size_t{3} << 20}) {
        EXPECT_EQ(lines->Strings(0), "alpha") << odd;
        lines->ReserveText(odd);
        EXPECT_EQ(lines->Strings(1), "beta") << odd;
        lines->Add("x");
    }
    EXPECT_EQ(pane.Text(), "alpha\nbeta\ngamma\nx\nx\nx\nx\nx\n");
}

TEST(RichEditLines, WordWrapGivesTheSameLines) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 " + std::to_string(i) + "\n";
    TRichEdit plain(nullptr), wrapped(nullptr);
    wrapped.SetWordWrap(true);
    for (TRichEdit* pane : {&plain, &wrapped}) {
        // At 90 pixels these long lines break into several rows in the wrapped pane. Count and
        // Strings must go by line ends, not rows, so it still holds 20 + 1 = 21 lines.
        pane->SetBounds(0, 0, 90, 300);
        pane->Widget()->show();
        pane->SetText(text);
        pane->Lines()->Add("16 17 18 19 20 21 22 23 24 25 26 27");
    }
    EXPECT_EQ(wrapped.Lines()->Count(), 21);
    EXPECT_EQ(ReadLines(wrapped), ReadLines(plain));
    EXPECT_TRUE(wrapped.WordWrap());
    EXPECT_EQ(wrapped.Editor()->wrapMode(), QsciScintilla::WrapWord);
}

// gtest builds a new fixture for each test, so every test starts with its own folder and an empty
// pane.
class RichEditFileTest : public ::testing::Test {
protected:
    TempDir dir;
    TRichEdit pane{nullptr};
};

TEST_F(RichEditFileTest, PlainFilesWithAnyLineEndGiveTheSameLines) {
    const Lines expected = {"01 02 03 04 05 06", "", "07 08 09 10 11 12"};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        for (bool finalEnd : {true, false}) {
            SCOPED_TRACE(Escaped(end) + (finalEnd ? " with final line end" : " without final line end"));
            std::string bytes;
            // The last line gets an end only when finalEnd is set; the lines read must be the same
            // either way.
            for (size_t i = 0; i < expected.size(); ++i)
                bytes += expected[i] + (i + 1 < expected.size() || finalEnd ? end : "");
            WriteFile(dir.file("list.txt"), bytes);
            // The old text has more lines than the new one, so anything left over from it would
            // show.
            pane.SetText("old\nlines\nhere\nand more\n");
            pane.LoadFromFile(dir.file("list.txt"));
            EXPECT_EQ(ReadLines(pane), expected);
            EXPECT_EQ(ReadLinesReusing(pane), expected);
            // The text keeps the file's own line ends; they are not turned into LF.
            EXPECT_EQ(pane.Text(), bytes);
        }
    }
}

TEST_F(RichEditFileTest, RichTextFileGivesItsTextLines) {
    // The font and colour tables must leave no text. Lines come from \par, not from the line
    // breaks in the file itself, and \'e9 stands for the single byte E9.
    WriteFile(dir.file("list.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
              "\\pard\\f0\\fs20 01 02 03\\par\n"
              "{\\b 04} 05 06\\par\n"
              "caf\\'e9\\par\n"
              "}");
    pane.LoadFromFile(dir.file("list.rtf"));
    EXPECT_EQ(ReadLines(pane), (Lines{"01 02 03", "04 05 06", "caf\xE9"}));
}

TEST_F(RichEditFileTest, MissingFileRaisesAndKeepsTheText) {
    pane.SetText("keep\nthis");
    const std::string missing = dir.file("missing.txt");
    try {
        pane.LoadFromFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
    }
    // The file has to be opened before the old text is dropped, or a failed load would empty the
    // pane.
    EXPECT_EQ(pane.Text(), "keep\nthis");

    // A relative name is reported by its absolute path.
    char* real = realpath(dir.path().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string absolute = std::string(real) + "/missing.txt";
    free(real);
    ScopedCurrentDir cd(dir.path());
    try {
        // The folder "sub" does not exist, so "./sub/.." has to be removed from the name as text
        // and not looked up on disk.
        pane.LoadFromFile("./sub/../missing.txt");
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + absolute + "\". No such file or directory");
    }
    EXPECT_EQ(pane.Text(), "keep\nthis");
}

// Like the settings file, a name that is no plain file (a pipe, a device) holds no text: loading it
// never waits for a writer or reads a device without end. A folder stays an error. A child runs the
// loads; the alarm ends one that hangs.
TEST_F(RichEditFileTest, PipesAndDevicesHoldNoText) {
    // Opening a pipe for reading normally waits until someone opens it for writing, which nobody
    // does here; /dev/zero, reached through a link, opens at once but never ends.
    ASSERT_EQ(mkfifo(dir.file("pipe.txt").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.txt").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("folder.txt").c_str(), 0755), 0);
    // Problems inside are thrown, not checked with EXPECT, because a failure recorded in the child
    // process would not reach the parent's results.
    const ChildResult result = RunInChild([&] {
        alarm(5);
        for (const char* name : {"pipe.txt", "zero.txt"}) {
            pane.SetText("typed\n");
            pane.LoadFromFile(dir.file(name));
            if (!pane.Text().empty()) throw std::runtime_error(std::string(name) + " gave text");
        }
        pane.SetText("typed\n");
        // The handler takes EFOpenError only, so the runtime_error thrown when the folder does
        // load passes it and fails the child.
        try {
            pane.LoadFromFile(dir.file("folder.txt"));
            throw std::runtime_error("a folder loaded");
        } catch (const EFOpenError& e) {
            if (e.Message() != "Cannot open file \"" + dir.file("folder.txt") + "\". Is a directory")
                throw std::runtime_error(e.Message());
        }
        if (pane.Text() != "typed\n") throw std::runtime_error("the folder's error changed the text");
    });
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(RichEditFileTest, EightBitBytesAndNulSurviveLoading) {
    // The length of 10 is needed because the text contains a NUL. The first line is 6 bytes with
    // the NUL inside, so a reader that stops at NUL would cut it to 4.
    const std::string bytes("a\x80\xE9\xFF\0b\n\xA0\x81\n", 10);
    WriteFile(dir.file("bytes.txt"), bytes);
    pane.LoadFromFile(dir.file("bytes.txt"));
    EXPECT_EQ(pane.Text(), bytes);
    EXPECT_EQ(pane.Lines()->Count(), 2);
    EXPECT_EQ(pane.Lines()->Strings(0), std::string("a\x80\xE9\xFF\0b", 6));
    EXPECT_EQ(pane.Lines()->Strings(1), "\xA0\x81");
    EXPECT_EQ(ReadLinesReusing(pane), ReadLines(pane));
}

}  // namespace

// Scintilla refuses changes to a read-only document even when they come from code, so SetText, Add
// and Clear must get past the flag, and it has to be set again afterwards.
TEST(RichEditReadOnly, TheProgramStillWritesAReadOnlyPane) {
    TRichEdit pane(nullptr);
    pane.Editor()->setReadOnly(true);
    pane.SetText("abc\n");
    pane.Lines()->Add("x");
    EXPECT_EQ(pane.Text(), "abc\nx\n");
    pane.Lines()->Clear();
    EXPECT_EQ(pane.Lines()->Count(), 0);
    EXPECT_TRUE(pane.ReadOnly());
}

// A pane that asks for word wrap wraps exactly while it holds a line wider than itself, however the line
// came in and whatever the zoom; the vertical bar the form asks for stays through every change of the wrap
// mode.
TEST(RichEditWrap, WrapsOnlyWhileALineIsWiderThanThePane) {
    TRichEdit pane(nullptr);
    // The report pane: about 98 columns of its font.
    pane.Font()->SetName("Courier New");
    pane.Font()->SetHeight(-11);
    pane.SetBounds(0, 0, 704, 407);
    // Against about 98 columns, 60 characters fit with room to spare and 300 do not. These figures
    // hold for the font and pane width set above.
    const std::string fits(60, 'x'), wide(300, 'x'), tabs(40, '\t');
    QsciScintilla* editor = pane.Editor();
    // The pane's own answer and the editor's real wrap mode must agree at every step.
    auto check = [&](const char* step, bool wrapping) {
        EXPECT_EQ(pane.Wrapping(), wrapping) << step;
        EXPECT_EQ(editor->wrapMode(), wrapping ? QsciScintilla::WrapWord : QsciScintilla::WrapNone) << step;
        EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << step;
    };
    pane.SetText(wide + "\n");
    check("WordWrap off", false);
    // Turning the option on must measure the text already there, not just lines that come later.
    pane.SetWordWrap(true);
    check("WordWrap set on a pane with a wide line", true);
    pane.SetText(fits + "\n" + fits + "\n");
    check("only lines that fit", false);
    pane.Lines()->Add(fits);
    check("a line that fits added", false);
    pane.Lines()->Add(wide);
    check("a wide line added", true);
    pane.Lines()->Clear();
    check("cleared", false);
    {
        TStringsUpdate update(pane.Lines());
        for (int i = 0; i < 1000; ++i) pane.Lines()->Add(fits);
    }
    check("a batch of lines that fit", false);
    {
        // Parts of a big batch go in before it ends; the wide line in the first part counts at the end.
        TStringsUpdate update(pane.Lines());
        pane.Lines()->Add(wide);
        // These lines make about 2.4 MB (40000 x 61 bytes). They all fit, and must not erase the
        // memory of the wide line that went in before them.
        for (int i = 0; i < 40000; ++i) pane.Lines()->Add(fits);
    }
    check("a wide line in a batch of several megabytes", true);
    pane.Lines()->Clear();
    // A tab runs to the next multiple of 8 columns, so "ab" and the first tab take 8 together, and
    // forty tabs reach 320. Judged by its 42 bytes the line would seem to fit.
    pane.Lines()->Add("ab" + tabs);
    check("forty tabs: 320 columns in 42 bytes", true);
    // Each line has 60 characters; if the lone CR were not taken as a line end, the first two
    // would count as one line of more than 120 and switch wrapping on.
    pane.SetText(fits + "\r" + fits + "\r\n" + fits);
    check("lines that fit, with CR and CR LF ends", false);
    // Goes straight to the editor, past SetText and Lines, so the pane has to notice changes made
    // there too.
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 3UL, wide.c_str());  // typed or pasted
    check("a wide line typed into the pane", true);
    pane.SetText(fits + "\n");
    // At roughly 7 pixels a column, 200 pixels hold about 28, fewer than the 60 in the line. The
    // text stays the same, so the resize alone must bring the new decision.
    pane.SetBounds(0, 0, 200, 407);
    check("the pane made narrower than its lines", true);
    pane.SetBounds(0, 0, 704, 407);
    check("and wide again", false);
    // Zoomed in (control and the wheel, or the keypad's plus), the same characters take more room.
    pane.SetText(std::string(93, 'x') + "\n");  // a listed game of 25 numbers
    check("93 columns at the form's size", false);
    // 93 columns fit narrowly into about 98, so slightly larger characters are enough to pass the
    // pane's width without any change to text or size.
    editor->zoomIn(4);
    check("zoomed in", true);
    editor->zoomTo(0);
    check("zoomed back", false);
}
