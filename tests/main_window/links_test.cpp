// The maker's links: the hidden link configuration and the settings file it writes, the banner, and the
// embedded lottery page behind the hidden tab.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "link_settings.h"
#include "main_window_fixture.h"
#include "url_recorder.h"

namespace {}  // namespace

// Every test starts with a form already started in a folder without a settings file, so the
// default links are in effect. Selecting 13, 29 and 52 and clicking Label18 asks for two links and
// writes them to the settings file, which a form reads only when it starts. Tests that need stored
// links in effect therefore write the file, delete the form, make a new one and call Start again.
class LinksTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }

    // Selects the access sequence and runs the configuration with the two answers.
    void Configure(std::optional<AnsiString> mural, std::optional<AnsiString> header) {
        // Clicking a selected number clears it, so a test that calls Configure repeatedly selects
        // the same three numbers again after each round to get back to none.
        Select({13, 29, 52});
        // The answers must be in place before the click, which runs both prompts. std::nullopt
        // stands for a cancelled prompt, which is not the same as confirming an empty text: a
        // cancel keeps the proposed link, an empty text stops the writing.
        ui->inputAnswers = {mural, header};
        form->Label18->Click();
    }
    std::string Settings() { return ReadFile(kSettingsFileName); }
    // Looks in the fixture's own folder, even when a test has moved the current folder elsewhere.
    bool SettingsExist() { return FileExists(dir.file(kSettingsFileName)); }
};

// ---- Link configuration

TEST_F(LinksTest, AccessSequenceInAnyClickOrderAsksForBothLinks) {
    const std::vector<std::vector<int>> orders = {{13, 29, 52}, {52, 13, 29}, {29, 52, 13}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        ui->prompts.clear();
        // Removed for each order, so the record compared below must have been written in this
        // round.
        unlink(dir.file(kSettingsFileName).c_str());
        for (int k : order) NumberButton(k)->Click();
        ui->inputAnswers = {DefaultMuralLink(), DefaultHeaderLink()};
        form->Label18->Click();

        // Ends the test if a prompt is missing, since the checks below index both entries.
        ASSERT_EQ(ui->prompts.size(), 2u);
        EXPECT_EQ(ui->prompts[0].caption, "Informe");
        EXPECT_EQ(ui->prompts[0].prompt, "Site para mural:");
        EXPECT_EQ(ui->prompts[0].defaultText, DefaultMuralLink());
        EXPECT_EQ(ui->prompts[1].caption, "Informe");
        EXPECT_EQ(ui->prompts[1].prompt, Cp("Site para cabeçalho:"));
        EXPECT_EQ(ui->prompts[1].defaultText, DefaultHeaderLink());
        EXPECT_EQ(Settings(), SettingsRecord(DefaultMuralLink(), DefaultHeaderLink()));
        EXPECT_TRUE(ui->messages.empty());
        for (int k : order) NumberButton(k)->Click();  // back to nothing selected
    }
}

TEST_F(LinksTest, OtherSelectionsAskNothing) {
    // Near misses of the access sequence: nothing, two of the three numbers, all three plus one
    // more, and 53 in place of 52. The selection must be exactly the three numbers, not just
    // contain them.
    const std::vector<std::vector<int>> selections = {
        {}, {13, 29}, {29, 52}, {13, 29, 52, 60}, {7, 13, 29, 52}, {13, 29, 53}};
    for (const std::vector<int>& selection : selections) {
        SCOPED_TRACE(::testing::PrintToString(selection));
        for (int k : selection) NumberButton(k)->Click();
        form->Label18->Click();
        EXPECT_TRUE(ui->prompts.empty());
        EXPECT_FALSE(SettingsExist());
        EXPECT_TRUE(ui->messages.empty());
        // The second click on each number clears it; left selected, it would be added to the next
        // case's selection.
        for (int k : selection) NumberButton(k)->Click();
    }
}

TEST_F(LinksTest, DefaultsConfirmedOrCancelledWriteTheDefaultRecord) {
    const std::string expected = SettingsRecord(DefaultMuralLink(), DefaultHeaderLink());
    struct Case {
        const char* name;
        // A cancelled prompt counts as its default text, so all three cases must give the same
        // bytes.
        std::optional<AnsiString> mural, header;
    } cases[] = {
        {"both confirmed unchanged", DefaultMuralLink(), DefaultHeaderLink()},
        {"both cancelled", std::nullopt, std::nullopt},
        {"first cancelled", std::nullopt, DefaultHeaderLink()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(dir.file(kSettingsFileName).c_str());
        ui->prompts.clear();
        Configure(c.mural, c.header);
        EXPECT_EQ(ui->prompts.size(), 2u);
        const std::string bytes = Settings();
        // The record is two fields of 81 bytes, each a length byte followed by 80 bytes of text:
        // the mural length is at 0 and its text at 1 to 80, the header length at 81 and its text
        // at 82 to 161. The size is asserted because substr throws when its start lies beyond the
        // end.
        ASSERT_EQ(bytes.size(), 162u);
        EXPECT_EQ(bytes, expected);
        // The unused part of a field is filled with NULs. A link of 16 characters, for instance,
        // takes bytes 1 to 16 and leaves 64 NULs from byte 17 on.
        EXPECT_EQ(bytes.substr(1 + DefaultMuralLink().size(), 80 - DefaultMuralLink().size()),
                  std::string(80 - DefaultMuralLink().size(), '\0'));
        EXPECT_EQ(bytes.substr(82 + DefaultHeaderLink().size()),
                  std::string(80 - DefaultHeaderLink().size(), '\0'));
        Select({13, 29, 52});
    }
}

TEST_F(LinksTest, AnEmptyAnswerWritesNothing) {
    const std::string former = SettingsRecord("http://mural.example/antigo.htm", "http://cabecalho.example");
    struct Case {
        const char* name;
        std::optional<AnsiString> mural, header;
    } cases[] = {
        {"empty mural link", AnsiString(""), AnsiString("http://novo.example")},
        {"empty header link", AnsiString("http://novo.example/mural.htm"), AnsiString("")},
        {"both empty", AnsiString(""), AnsiString("")},
    };
    for (const Case& c : cases) {
        // Each case runs without and with a former file, since writing nothing means both that no
        // file is created and that an existing one keeps its bytes.
        for (bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", former file" : ", no file"));
            unlink(dir.file(kSettingsFileName).c_str());
            if (existing) WriteFile(kSettingsFileName, former);
            ui->prompts.clear();
            Configure(c.mural, c.header);
            EXPECT_EQ(ui->prompts.size(), 2u);  // the second prompt comes even after an empty first answer
            // Both answers were taken, so the check for empty links comes after the second prompt.
            EXPECT_TRUE(ui->inputAnswers.empty());
            if (existing) {
                EXPECT_EQ(Settings(), former);
            } else {
                EXPECT_FALSE(SettingsExist());
            }
            EXPECT_EQ(FolderListing(dir.path()),
                      existing ? std::vector<std::string>{kSettingsFileName} : std::vector<std::string>{});
            EXPECT_TRUE(ui->messages.empty());
            Select({13, 29, 52});
        }
    }
}

TEST_F(LinksTest, LinksAreCutToTheirCapacity) {
    const std::string eighty = "http://" + std::string(73, 'a');
    const std::string hundred = "http://" + std::string(93, 'b');
    const std::string eightyOne = "http://" + std::string(74, 'c');
    // The first two cases cut one link while the other stays whole, which shows that a long mural
    // link does not run into the header field that follows it. With 80 characters nothing is lost;
    // with 81 just the last one goes.
    struct Case {
        std::string mural, header;
        std::string storedMural, storedHeader;
    } cases[] = {
        {hundred, "http://x.example", hundred.substr(0, 80), "http://x.example"},
        {"http://x.example", hundred, "http://x.example", hundred.substr(0, 80)},
        {eighty, eighty, eighty, eighty},
        {eightyOne, eightyOne, eightyOne.substr(0, 80), eightyOne.substr(0, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mural + " / " + c.header);
        Configure(c.mural, c.header);
        const std::string bytes = Settings();
        EXPECT_EQ(bytes, SettingsRecord(c.storedMural, c.storedHeader));
        ASSERT_EQ(bytes.size(), 162u);
        // The length byte counts the stored characters, so a link of 100 gives 80 here. The cast
        // reads the byte as unsigned, as char may be signed.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), c.storedMural.size());
        EXPECT_EQ(static_cast<uint8_t>(bytes[81]), c.storedHeader.size());
        Select({13, 29, 52});
    }
}

TEST_F(LinksTest, LongerSettingsFileBecomesOneRecord) {
    // The record takes 162 bytes, so 338 bytes of the old file would remain if it were written
    // over without being cut.
    WriteFile(kSettingsFileName, std::string(500, '\x55'));
    Configure(AnsiString("http://m.example"), AnsiString("http://h.example"));
    EXPECT_EQ(Settings(), SettingsRecord("http://m.example", "http://h.example"));
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{kSettingsFileName});
}

TEST_F(LinksTest, ReadOnlySettingsFileIsRefusedAndKept) {
    // With this mode the user could delete or replace files here, so the refusal has to come from
    // the mode of the settings file itself. A save that swapped in a new file would get past that
    // mode and fail this test.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // a folder the user may write
    const std::string former = SettingsRecord("http://mural.example", "http://cabecalho.example");
    WriteFile(kSettingsFileName, former);
    const std::string path = dir.file(kSettingsFileName);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Selected before the child starts, which takes over the form with these numbers already
    // chosen.
    Select({13, 29, 52});

    // Runs without privileges because root may write a file whatever its mode. The checks throw,
    // since the child's ui is not seen by the parent; only result and the files on disk are.
    const ChildResult result = RunInChild(
        [&] {
            ui->inputAnswers = {AnsiString("http://novo.example/m"), AnsiString("http://novo.example")};
            form->Label18->Click();
            if (ui->MessageTexts() != std::vector<AnsiString>{"File access denied"})
                throw std::runtime_error("messages: " +
                                         (ui->messages.empty() ? std::string("none") : ui->messages[0].text));
            if (ui->messages[0].icon != MessageIcon::Error) throw std::runtime_error("not shown as an error");
            if (ReadFile(kSettingsFileName) != former) throw std::runtime_error("the settings file changed");
            // A refused write must also give up its handle to the file.
            if (HoldsOpen(path)) throw std::runtime_error("the settings file is still open");
            if (FolderListing(dir.path()) != std::vector<std::string>{kSettingsFileName})
                throw std::runtime_error("other files left in the folder");
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Settings(), former);
}

TEST_F(LinksTest, SettingsGoToTheCurrentFolderOfTheMoment) {
    TempDir other;
    // Declared after other, whose path it needs; locals are destroyed in reverse order, so moved
    // goes first, while the folder still exists.
    ScopedCurrentDir moved(other.path());
    Configure(AnsiString("http://m.example"), AnsiString("http://h.example"));
    EXPECT_FALSE(FileExists(dir.file(kSettingsFileName)));
    // Read directly, because the file is expected in the other folder and not in the fixture's.
    // Binary mode and the iterators keep the NULs of the record.
    std::ifstream in(other.file(kSettingsFileName), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              SettingsRecord("http://m.example", "http://h.example"));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(LinksTest, NewLinksTakeEffectOnlyAtTheNextStart) {
    Configure(AnsiString("http://mural.example/novo.htm"), AnsiString("http://cabecalho.example"));
    ASSERT_TRUE(SettingsExist());
    // The new record is already on disk, yet the running form keeps the links it started with.
    EXPECT_EQ(form->CurrentMuralLink(), DefaultMuralLink());
    EXPECT_EQ(form->CurrentHeaderLink(), DefaultHeaderLink());

    // Stands for closing and starting the program again: the folder and its settings file stay,
    // the form is new. The pointer is replaced at once, as the fixture goes on using form.
    delete form;
    form = new TForm1(Application);
    Start();
    EXPECT_EQ(form->CurrentMuralLink(), "http://mural.example/novo.htm");
    EXPECT_EQ(form->CurrentHeaderLink(), "http://cabecalho.example");
    EXPECT_TRUE(ui->messages.empty());
}

// ---- Banner

TEST_F(LinksTest, BannerOpensTheHeaderLinkInEffectAtStart) {
    UrlRecorder urls;
    form->Image2->Click();
    EXPECT_EQ(urls.opened, QStringList{AnsiToQString(DefaultHeaderLink())});

    // A configuration does not change the link the banner opens.
    Configure(AnsiString("http://mural.example"), AnsiString("http://novo.example/pagina.htm"));
    form->Image2->Click();
    EXPECT_EQ(urls.opened,
              (QStringList{AnsiToQString(DefaultHeaderLink()), AnsiToQString(DefaultHeaderLink())}));

    // The next start reads it from the settings file.
    delete form;
    form = new TForm1(Application);
    Start();
    form->Image2->Click();
    // The index below needs the third entry, so the test ends here if the click opened nothing.
    ASSERT_EQ(urls.opened.size(), 3);
    EXPECT_EQ(urls.opened[2], "http://novo.example/pagina.htm");
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(LinksTest, BannerWithAnEmptyHeaderLinkOpensNothing) {
    // Written directly, because the link configuration refuses an empty answer and could not
    // produce this record.
    WriteFile(kSettingsFileName, SettingsRecord("http://mural.example", ""));
    // The form made in SetUp has its links already, so only a new one can take up this file.
    delete form;
    form = new TForm1(Application);
    Start();
    UrlRecorder urls;
    form->Image2->Click();
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(ui->messages.empty());
}

// The banner hands the link over the way the shell takes it: up to a NUL, trimmed, a "www." address as a
// web address.
TEST_F(LinksTest, BannerOpensTheLinkAsTheDesktopTakesItWhenTyped) {
    // The two texts with a NUL give their length, since a string built from a plain pointer would
    // end at the NUL. The 17 is the NUL plus the 16 characters of the address; the 24 is 18
    // characters, the NUL, "lixo" and the literal's own closing NUL. An empty list means that the
    // click opens nothing.
    const struct {
        const char* name;
        std::string stored;
        QStringList opened;
    } cases[] = {
        {"blanks around", "  http://a.example/pagina.htm ", {"http://a.example/pagina.htm"}},
        {"no scheme", "www.quorvel.example/p.htm", {"http://www.quorvel.example/p.htm"}},
        {"no scheme, blanks", " www.quorvel.example ", {"http://www.quorvel.example"}},
        {"NUL inside", std::string("http://a.example/x\0lixo", 24), {"http://a.example/x"}},
        {"NUL first", std::string("\0http://a.example", 17), {}},
        {"blanks only", "   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kSettingsFileName, SettingsRecord("http://mural.example", c.stored));
        delete form;
        form = new TForm1(Application);
        Start();
        // The link is held exactly as stored, blanks and NULs included, so trimming, cutting at
        // the NUL and adding the scheme take place when the banner is clicked.
        ASSERT_EQ(form->CurrentHeaderLink(), c.stored);
        // A new recorder for each case, so its list holds only what this click opened.
        UrlRecorder urls;
        form->Image2->Click();
        EXPECT_EQ(urls.opened, c.opened);
        EXPECT_TRUE(ui->messages.empty());
    }

    // The user's own link, typed into the link configuration, opens after the next start.
    Configure(AnsiString("http://mural.example"), AnsiString(" www.quorvel.example/meu.htm"));
    delete form;
    form = new TForm1(Application);
    Start();
    UrlRecorder urls;
    form->Image2->Click();
    EXPECT_EQ(urls.opened, QStringList{"http://www.quorvel.example/meu.htm"});
}

// ---- Tabs

TEST_F(LinksTest, VisibleTabsNeverNavigate) {
    QTabBar* tabs = form->PageControl1->TabBar();
    // Goes through the three shown tabs in both directions, so each is reached from a different
    // neighbour as well.
    for (int i : {1, 2, 0, 2, 1, 0}) {
        SCOPED_TRACE(i);
        // Clicks the tab itself, so the change takes the same path as a user's and runs the change
        // handler, which SetActivePage alone does not do.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        EXPECT_EQ(form->PageControl1->ActivePage(), form->PageControl1->Pages(i));
        EXPECT_TRUE(form->WebBrowser1->LocationURL().empty());
        EXPECT_EQ(form->WebBrowser1->NavigationCount(), 0);
    }
}

// The keys and the wheel on the tab row move among the three shown tabs only: the hidden printing page
// never becomes the active page, never shows, and the web page is never loaded.
TEST_F(LinksTest, KeysAndWheelOnTheTabRowNeverReachTheHiddenPage) {
    QTabBar* tabs = form->PageControl1->TabBar();
    int changes = 0;
    TNotifyEvent change = form->PageControl1->OnChange;
    // Counts the changes and then calls the form's own handler. Without that call nothing could
    // navigate, and the check on NavigationCount would prove nothing.
    form->PageControl1->OnChange = [&](TObject* sender) {
        ++changes;
        change(sender);
    };
    // Qt counts 120 for one notch of an ordinary wheel, negative when turned down, which here
    // moves to the next tab. sendEvent returns after the event is handled, so the result can be
    // checked at once.
    auto wheel = [tabs](int delta) {
        QWheelEvent event(QPointF(tabs->tabRect(0).center()),
                          QPointF(tabs->mapToGlobal(tabs->tabRect(0).center())), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &event);
    };
    // Each step starts from the page the one before it left, so the order matters and a step can't
    // be moved or dropped alone. The last step sets the row to index 3, the hidden tab, and
    // expects it back at 2.
    const struct {
        const char* action;
        std::function<void()> act;
        int page;  // index of the active page afterwards
    } steps[] = {
        {"Right", [&] { QTest::keyClick(tabs, Qt::Key_Right); }, 1},
        {"Right", [&] { QTest::keyClick(tabs, Qt::Key_Right); }, 2},
        {"Right at the last shown tab", [&] { QTest::keyClick(tabs, Qt::Key_Right); }, 2},
        {"Home", [&] { QTest::keyClick(tabs, Qt::Key_Home); }, 0},
        {"Left at the first tab", [&] { QTest::keyClick(tabs, Qt::Key_Left); }, 0},
        {"End", [&] { QTest::keyClick(tabs, Qt::Key_End); }, 2},
        {"End again", [&] { QTest::keyClick(tabs, Qt::Key_End); }, 2},
        {"wheel down at the last shown tab", [&] { wheel(-120); }, 2},
        {"wheel up", [&] { wheel(120); }, 1},
        {"wheel up", [&] { wheel(120); }, 0},
        {"wheel down", [&] { wheel(-120); }, 1},
        {"wheel down", [&] { wheel(-120); }, 2},
        {"wheel down", [&] { wheel(-120); }, 2},
        {"the row moved onto the hidden tab some other way", [&] { tabs->setCurrentIndex(3); }, 2},
    };
    int expectedChanges = 0, previous = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        // A change is expected only when the page differs from the one before. The first three
        // steps go 0 to 1, 1 to 2 and stay at 2, giving 2 changes; the whole table gives 8. The
        // last step adds none, so being sent back from the hidden tab must not reach the handler.
        if (step.page != previous) ++expectedChanges;
        previous = step.page;
        EXPECT_EQ(form->PageControl1->ActivePage(), form->PageControl1->Pages(step.page));
        // The row and the page control are checked separately, since the row could stay on the
        // hidden tab while the active page is right.
        EXPECT_EQ(tabs->currentIndex(), step.page);
        EXPECT_FALSE(form->TabSheet4->Widget()->isVisible());
        EXPECT_TRUE(form->PageControl1->Pages(step.page)->Widget()->isVisible());
        EXPECT_EQ(changes, expectedChanges);
        EXPECT_EQ(form->WebBrowser1->NavigationCount(), 0);
    }
}

TEST_F(LinksTest, LotteryTabNavigatesToTheLotteryPage) {
    // Setting the page from code does not run the change handler, as the count of 0 confirms, so
    // the handler is called by hand below.
    form->PageControl1->SetActivePage(form->TabSheet4);
    ASSERT_EQ(form->WebBrowser1->NavigationCount(), 0);
    form->PageControl1Change(form->PageControl1);  // as the user's change of tab runs it
    EXPECT_EQ(form->WebBrowser1->LocationURL(), AnsiToWide(LotteryPageAddress()));
    EXPECT_EQ(form->WebBrowser1->NavigationCount(), 1);
    // The form description binds the handler to the change event.
    ASSERT_TRUE(form->PageControl1->OnChange);
    form->PageControl1->OnChange(form->PageControl1);
    // The second call navigates again although the address is already loaded: each change to this
    // tab loads the page anew.
    EXPECT_EQ(form->WebBrowser1->NavigationCount(), 2);
    EXPECT_EQ(form->WebBrowser1->LocationURL(), AnsiToWide(LotteryPageAddress()));
}

#include "moc_url_recorder.cpp"
