// Program start: the window as a new user first sees it, and the settings file read by FormShow.
#include <Qsci/qsciscintilla.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTabBar>
#include <QTest>

#include "link_settings.h"
#include "main_window_fixture.h"

namespace {

// Shows the form over different settings files and checks the links it ends up with, the messages
// raised, and the state and layout of the window. Start triggers the settings read, so a test puts
// its file, folder or pipe in the current folder first and looks at the form afterwards. Cases
// that need a fresh read delete the form and create another. Starts that could hang, or that need
// an unprivileged user, run in a child process whose result the parent checks.
bool AnyWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// Records whether a window was already on screen when each message came up.
class VisibilityRecordingUi : public ScriptedUi {
public:
    // Entry i belongs to messages[i], so a test that clears one list has to clear the other as
    // well.
    std::vector<bool> windowVisibleAtMessage;
    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override {
        // Visibility is sampled before the call is passed on, so it reflects the moment the
        // message arrived.
        windowVisibleAtMessage.push_back(AnyWindowVisible());
        ScriptedUi::ShowMessageBox(text, caption, icon);
    }
};

}  // namespace

TEST_F(MainWindowTest, SettingsFileCases) {
    const std::string mural = "http://mural.example/pagina.htm";
    const std::string header = "http://cabecalho.example";
    const std::string record = SettingsRecord(mural, header);
    // Only the length byte changes here. The link's characters stay in the record, so an empty
    // result shows that the length decides and not the text.
    std::string zeroMural = record;
    zeroMural[0] = 0;
    // The 80 characters fill bytes 82 to 161, right up to the end of the record. A length byte of
    // 200 then claims more than the field holds, and a reader that took it literally would run on
    // into the x characters from byte 162.
    std::string longHeader = SettingsRecord(mural, std::string(80, 'h'));
    longHeader[81] = static_cast<char>(200);
    longHeader += std::string(10, 'x');  // must not be read into the link

    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: no file
        std::string expectMural, expectHeader;
    } cases[] = {
        {"no file", std::nullopt, DefaultMuralLink(), DefaultHeaderLink()},
        {"exactly 162 bytes", record, mural, header},
        {"longer than 162 bytes", record + std::string(300, '\x7f'), mural, header},
        {"length byte 0 gives an empty link", zeroMural, "", header},
        {"length byte above 80 reads 80", longHeader, mural, std::string(80, 'h')},
        {"other bytes after the characters", SettingsRecord(mural, header, '\x55'), mural, header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a file, so one with no bytes of its own cannot pick up the
        // file of an earlier case. In the first round there is nothing to remove and the result is
        // ignored.
        unlink(dir.file(kSettingsFileName).c_str());
        if (c.bytes) WriteFile(kSettingsFileName, *c.bytes);
        // The links are read when a form is first shown, so each case needs a new one. TearDown
        // deletes the last.
        delete form;
        form = new TForm1(Application);
        Start();
        EXPECT_EQ(form->CurrentMuralLink(), c.expectMural);
        EXPECT_EQ(form->CurrentHeaderLink(), c.expectHeader);
        EXPECT_TRUE(ui->messages.empty());
        form->Widget()->hide();
    }
}

TEST_F(MainWindowTest, ShortSettingsFileIsReportedBeforeTheWindowAndDefaultsStay) {
    auto recording = std::make_unique<VisibilityRecordingUi>();
    // Ownership moves into Application on the next line, so this plain pointer is the way back to
    // the recorder. It must not be used once the previous dialogs are put back at the end.
    VisibilityRecordingUi* seen = recording.get();
    auto previous = Application->SetUi(std::move(recording));
    // The lengths run from an empty file to one byte short of a full record. At size 100 the whole
    // mural field, bytes 0 to 80, is present, yet the mural link must still be the default: a
    // short record is not applied in part.
    for (size_t size = 0; size < 162; ++size) {
        SCOPED_TRACE(size);
        WriteFile(kSettingsFileName, SettingsRecord("http://x.example", "http://y.example").substr(0, size));
        seen->messages.clear();
        seen->windowVisibleAtMessage.clear();
        delete form;
        form = new TForm1(Application);
        Start();
        ASSERT_EQ(seen->MessageTexts(), std::vector<AnsiString>{"Read beyond end of file"});
        EXPECT_EQ(seen->messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(seen->messages[0].caption, Application->Title());
        // The message has to come up while no window is on screen, and the window has to open
        // afterwards all the same.
        EXPECT_FALSE(seen->windowVisibleAtMessage[0]);
        EXPECT_TRUE(form->Widget()->isVisible());
        EXPECT_EQ(form->CurrentMuralLink(), DefaultMuralLink());
        EXPECT_EQ(form->CurrentHeaderLink(), DefaultHeaderLink());
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
        // The file must be closed on the failing path too.
        EXPECT_FALSE(HoldsOpen(dir.file(kSettingsFileName)));
        // Once hidden, this window cannot be counted by AnyWindowVisible in the next round.
        form->Widget()->hide();
    }
    Application->SetUi(std::move(previous));
}

TEST_F(MainWindowTest, FolderNamedLikeTheSettingsFileCountsAsNone) {
    // The folder must really exist, or this would pass as the plain case of no file.
    ASSERT_EQ(mkdir(dir.file(kSettingsFileName).c_str(), 0755), 0);
    Start();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(form->CurrentHeaderLink(), DefaultHeaderLink());
    EXPECT_EQ(form->CurrentMuralLink(), DefaultMuralLink());
}

TEST_F(MainWindowTest, DefaultLinksAreOnTheMakersSite) {
    EXPECT_EQ(DefaultMuralLink(), DefaultHeaderLink() + "/pg_softapres.htm");
    // The search starts after the two slashes of the scheme, so finding no other slash means the
    // link is a bare host with no trailing slash. Appending "/pg_softapres.htm" therefore gives a
    // single slash.
    EXPECT_EQ(DefaultHeaderLink().find('/', DefaultHeaderLink().find("//") + 2), std::string::npos);
    // A link has 80 character bytes in the settings record, so a longer default could not be
    // stored there whole.
    EXPECT_LE(DefaultMuralLink().size(), 80u);
}

TEST_F(MainWindowTest, WindowAfterStart) {
    int changes = 0;
    // The handler is set before the window is shown, so a change event fired during the start
    // would be counted.
    form->PageControl1->OnChange = [&](TObject*) { ++changes; };
    // A leftover count from earlier use must be reset by the start.
    SelectedCount = 7;
    Start();

    EXPECT_EQ(form->Caption(), Cp("Modulo de conferência de jogos para loteria de numeros"));
    EXPECT_EQ(form->Widget()->size(), QSize(939, 719));
    EXPECT_EQ(form->Widget()->minimumSize(), form->Widget()->maximumSize());  // not resizable
    EXPECT_EQ(SelectedCount, 0);

    QTabBar* tabs = form->PageControl1->TabBar();
    // The bar keeps a tab for all four pages. The hidden one is left out only when the visible
    // captions are collected below.
    ASSERT_EQ(tabs->count(), 4);
    std::vector<QString> visible;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) visible.push_back(tabs->tabText(i));
    EXPECT_EQ(visible,
              (std::vector<QString>{"Mural de recados", "Jogo a ser conferido", "Conferência de jogos "}));
    EXPECT_FALSE(form->TabSheet4->TabVisible());
    EXPECT_EQ(form->PageControl1->Pages(3), form->TabSheet4);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    EXPECT_TRUE(form->Image1->Widget()->isVisible());
    // TabSheet3 is already the active page here, yet making it so must not have run the change
    // event.
    EXPECT_EQ(changes, 0);
    // A tab chosen by the user does run the change event.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(form->Label18->Caption(), "00");
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->Edit1->Enabled());
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_EQ(form->tipoconf->Caption(), Cp(" Tipo da análise na conferencia  "));
    ASSERT_EQ(form->tipoconf->Items()->Count(), 3);
    // Captions are compared to the character, so the inner spaces and quotes count.
    EXPECT_EQ(form->tipoconf->Items()->Strings(0), "Pontos = N\"");
    EXPECT_EQ(form->tipoconf->Items()->Strings(1), "Maior  >=   \"N\"");
    EXPECT_EQ(form->tipoconf->Items()->Strings(2), "Menor <=   \"N\"");
    EXPECT_EQ(form->tipoconf->ItemIndex(), 0);
    // An empty pane still reports one line, and that line is the empty string.
    EXPECT_EQ(form->texto->Lines()->Count(), 1);
    EXPECT_EQ(form->resultado->Lines()->Count(), 1);
    EXPECT_EQ(form->texto->Lines()->Strings(0), "");
}

TEST_F(MainWindowTest, NumberGridFollowsItsFormula) {
    int previousIndex = -1;
    for (int k = 1; k <= 100; ++k) {
        SCOPED_TRACE(k);
        TSpeedButton* button = NumberButton(k);
        ASSERT_NE(button, nullptr);
        // Ten buttons to a row, counted from k - 1 so that 10, 20 and so on close a row instead of
        // opening the next. For k = 100 the column is 9 and the row is 9, which gives left 5 + 198
        // = 203 and top 20 + 180 = 200.
        EXPECT_EQ(button->Left(), 5 + 22 * ((k - 1) % 10));
        EXPECT_EQ(button->Top(), 20 + 20 * ((k - 1) / 10));
        EXPECT_EQ(button->Width(), 20);
        EXPECT_EQ(button->Height(), 19);
        EXPECT_EQ(button->Parent(), form->Panel3);
        EXPECT_EQ(button->Tag(), 0);
        EXPECT_EQ(button->Cursor(), crHandPoint);
        // The number buttons are owned one after another, in number order.
        int index = 0;
        while (form->Components(index) != button) ++index;
        // Button 1 has no predecessor, so the check starts with button 2. After the loop
        // previousIndex holds the position of button 100.
        if (previousIndex >= 0) {
            EXPECT_EQ(index, previousIndex + 1);
        }
        previousIndex = index;
    }
    EXPECT_EQ(NumberButton(1)->Caption(), "01");
    EXPECT_EQ(NumberButton(10)->Caption(), "10");
    EXPECT_EQ(NumberButton(25)->Caption(), "25");  // third row, fifth column
    EXPECT_EQ(NumberButton(25)->Left(), 5 + 22 * 4);
    EXPECT_EQ(NumberButton(25)->Top(), 20 + 20 * 2);
    EXPECT_EQ(NumberButton(99)->Caption(), "99");
    EXPECT_EQ(NumberButton(100)->Caption(), "00");

    int modelos = 0, speedButtons = 0;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        if (!dynamic_cast<TSpeedButton*>(form->Components(i))) continue;
        ++speedButtons;
        if (form->Components(i) == form->SpeedButton101) modelos = i;
    }
    // The hundred numbers and SpeedButton101 are the only speed buttons on the form, and
    // SpeedButton101 comes after all the numbers.
    EXPECT_EQ(speedButtons, 101);
    EXPECT_GT(modelos, previousIndex);
    EXPECT_EQ(form->SpeedButton101->Caption(), "Modelos");
}

TEST_F(MainWindowTest, RegionsAndControlsSitWhereTheLayoutPutsThem) {
    Start();
    // Rectangles are x, y, width and height. The main regions add up to the window: 128 + 543 =
    // 671 is where Panel2 starts, 671 + 29 = 700 is where the status bar starts, and 700 + 19 =
    // 719 is the window height. Across, 712 + 227 = 939. A change to one size usually means
    // changing its neighbours' rows too.
    struct Expect {
        TControl* control;
        QRect rect;  // relative to the parent
    } expects[] = {
        {form->Panel11, {0, 0, 939, 41}},
        {form->Image3, {2, 2, 791, 37}},
        {form->Image4, {793, 2, 144, 37}},
        {form->Panel4, {0, 41, 939, 84}},
        {form->Image2, {2, 2, 935, 80}},
        {form->StatusBar1, {0, 700, 939, 19}},
        {form->Panel2, {0, 671, 939, 29}},
        {form->Edit1, {65, 4, 664, 21}},
        {form->Panel3, {712, 128, 227, 543}},
        {form->Panel5, {2, 414, 223, 49}},
        {form->tipoconf, {2, 463, 223, 78}},
        {form->PageControl1, {0, 128, 712, 543}},
        {form->TabSheet1, {4, 27, 704, 512}},
        {form->Image1, {2, 2, 700, 508}},
        {form->texto, {0, 0, 704, 377}},
        {form->Panel1, {0, 479, 704, 33}},
        {form->resultado, {0, 0, 704, 407}},
        {form->Panel8, {0, 407, 704, 72}},
        {form->Panel7, {0, 479, 704, 33}},
        {form->barra, {88, 5, 519, 23}},
        {form->Panel9, {0, 0, 704, 396}},
        {form->Panel10, {0, 396, 704, 83}},
        {form->Panel6, {0, 479, 704, 33}},
        {form->Edit4, {8, 20, 19, 21}},
        {form->Edit15, {303, 44, 91, 21}},
        {form->Label18, {189, 12, form->Label18->Width(), form->Label18->Height()}},
    };
    // Label18 is compared with its own width and height, so for that row only the position is
    // really checked.
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.control->Name());
        EXPECT_EQ(e.control->Widget()->geometry(), e.rect);
    }
    EXPECT_EQ(form->StatusBar1->PanelCount(), 1);
    EXPECT_EQ(form->StatusBar1->Panels(0).width, 700);
    // There is no settings file in the fresh folder, so the status text carries the default link.
    EXPECT_NE(form->StatusBar1->Panels(0).text.find(DefaultHeaderLink()), std::string::npos);
    EXPECT_FALSE(form->Image2->Picture().isNull());
    // The pictures have the same size as the controls that show them, as listed in the table
    // above.
    EXPECT_EQ(form->Image2->Picture().size(), QSize(935, 80));
    EXPECT_EQ(form->Image1->Picture().size(), QSize(700, 508));
    EXPECT_TRUE(form->Image1->Stretch());
    EXPECT_EQ(form->Image2->Cursor(), crHandPoint);
    EXPECT_EQ(form->SpeedButton101->Hint(), Cp("Selecionar o modelo de impressão"));
    EXPECT_EQ(form->BitBtn8->Hint(), "Imprimir as cartelas de um jogo aberto");
    EXPECT_TRUE(form->SpeedButton101->HasGlyph());
    EXPECT_TRUE(form->BitBtn8->HasGlyph());
    EXPECT_EQ(form->SaveDialog1->DefaultExt(), "txt");
    EXPECT_EQ(form->SaveDialog1->Filter(), "Arquivos de jogos|*.txt");
    EXPECT_TRUE(form->tempre->Checked());
    EXPECT_FALSE(form->tipomargem->Checked());
    EXPECT_FALSE(form->edit3->Enabled());
    // The panes' Courier New of 11 pixels reaches Scintilla as about 8 points, not as a missing size.
    for (TRichEdit* pane : {form->texto, form->resultado}) {
        // Scintilla answers in hundredths of a point. At 96 pixels per inch, 11 pixels are 11 * 72
        // / 96 = 8.25 points, or 825, and the bounds leave room for rounding.
        const long hundredths = pane->Editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                                                              QsciScintillaBase::STYLE_DEFAULT);
        EXPECT_GT(hundredths, 750);
        EXPECT_LT(hundredths, 900);
    }
}

TEST_F(MainWindowTest, BitBtn7ClickChangesNothing) {
    Start();
    const AnsiString before = form->Edit1->Text();
    // The handler is called directly, so the test does not depend on the button being visible or
    // enabled.
    form->BitBtn7Click(form);
    EXPECT_EQ(form->Edit1->Text(), before);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(MainWindowTest, UnreadableSettingsFileIsReportedAndDefaultsStay) {
    WriteFile(kSettingsFileName, SettingsRecord("http://x.example", "http://y.example"));
    ASSERT_EQ(chmod(dir.file(kSettingsFileName).c_str(), 0), 0);
    // Another user needs search permission on the folder to get as far as the file. This way the
    // refusal comes from the file's own mode.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Root reads any file: the user who may not read it is played by a child without privileges.
    const ChildResult result = RunInChild(
        [&] {
            Start();
            // Inside the child a failed check is thrown rather than recorded with gtest, since a
            // failure noted in another process would not reach this one. The parent looks at
            // result.ok and prints the message.
            if (ui->MessageTexts() != std::vector<AnsiString>{"File access denied"})
                throw std::runtime_error("messages: " +
                                         (ui->messages.empty() ? std::string("none") : ui->messages[0].text));
            if (form->CurrentHeaderLink() != DefaultHeaderLink() ||
                form->CurrentMuralLink() != DefaultMuralLink())
                throw std::runtime_error("the links are not the defaults");
            if (!form->Widget()->isVisible()) throw std::runtime_error("the window did not open");
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(result.ok) << result.message;
}

// A named pipe called like the settings file has no record to give: the start reports it as a short file
// and goes on, instead of waiting for a writer that never comes (the alarm ends a start that hangs).
TEST_F(MainWindowTest, SettingsPipeIsReportedAsShortAndTheStartGoesOn) {
    // Opening a pipe for reading normally blocks until some process opens it for writing, and here
    // none does.
    ASSERT_EQ(mkfifo(dir.file(kSettingsFileName).c_str(), 0644), 0);
    const ChildResult result = RunInChild([&] {
        // An unhandled SIGALRM ends the process, so a start that blocks for a second kills the
        // child and not the whole test run.
        alarm(1);
        Start();
        // Cancels the pending alarm, so the checks below cannot be cut off by it.
        alarm(0);
        if (ui->MessageTexts() != std::vector<AnsiString>{"Read beyond end of file"})
            throw std::runtime_error("messages: " +
                                     (ui->messages.empty() ? std::string("none") : ui->messages[0].text));
        if (form->CurrentHeaderLink() != DefaultHeaderLink() ||
            form->CurrentMuralLink() != DefaultMuralLink())
            throw std::runtime_error("the links are not the defaults");
        if (!form->Widget()->isVisible()) throw std::runtime_error("the window did not open");
        if (HoldsOpen(dir.file(kSettingsFileName))) throw std::runtime_error("the pipe is still open");
    });
    EXPECT_TRUE(result.ok) << result.message;
}

// The tab row is drawn as flat buttons: a tab that is not chosen is its caption on the plain face, with no
// outline of its own; the chosen one is drawn pressed.
TEST_F(MainWindowTest, TabsAreDrawnAsFlatButtons) {
    Start();
    QTabBar* tabs = form->PageControl1->TabBar();
    // Pages 0 to 2 are the ones with a visible tab, so each of them is chosen once while the other
    // two are checked as flat.
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(chosen);
        form->PageControl1->SetActivePage(form->PageControl1->Pages(chosen));
        const QImage image = form->PageControl1->Widget()->grab().toImage();
        // Tab rectangles are relative to the bar while the image covers the whole page control, so
        // every position has to be shifted by this offset.
        const QPoint barOffset = tabs->geometry().topLeft();
        // The reference colour is taken from the empty part of the row, 20 pixels right of the
        // last visible tab and at half its height. It would be wrong if something were drawn
        // there.
        const QRgb face = image.pixel(barOffset + QPoint(tabs->tabRect(2).right() + 20, tabs->height() / 2));
        for (int i = 0; i < 3; ++i) {
            const QRect r = tabs->tabRect(i).translated(barOffset);
            // The ring of pixels along the tab's edges.
            int ring = 0, drawn = 0;
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    // The ring is three pixels thick on every side. A tab of 100 by 24 pixels has
                    // 2400 - 94 * 18 = 708 ring pixels.
                    const bool edge =
                        x - r.left() < 3 || r.right() - x < 3 || y - r.top() < 3 || r.bottom() - y < 3;
                    if (!edge) continue;
                    ++ring;
                    if (image.pixel(x, y) != face) ++drawn;
                }
            // A pressed bevel need not colour the whole ring, so more than a quarter is enough:
            // over 177 of 708. For the other tabs a single differing pixel fails, which also means
            // their captions must stay clear of the ring.
            if (i == chosen)
                EXPECT_GT(drawn, ring / 4) << "tab " << i << ": the chosen tab shows no pressed bevel";
            else
                EXPECT_EQ(drawn, 0) << "tab " << i << ": a tab not chosen has an outline";
        }
    }
}
