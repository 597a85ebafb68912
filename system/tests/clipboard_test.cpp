// The clipboard: the record, its entries, the chooser on shifted key 80, and
// the record's trip through calc.settings.
#include "system/clipboard.h"

#include <cstring>

#include "system/key_handler.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/choose.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

using namespace sysobj_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// A stand-in editor format: U+E000 opens a picture whose next unit counts the
// raw units that follow (zeros among them); U+E001 is a formatting mark.
std::size_t MeasureTokens(const char16_t* text, std::size_t most) {
    // Returns the length with the terminator counted, or 0 when no complete text ends within
    // `most` units.
    std::size_t i = 0;
    while (i < most) {
        if (text[i] == 0) return i + 1;
        if (text[i] == 0xE000) {
            // A picture mark in the last unit has no count after it to read, so the text is
            // incomplete.
            if (i + 1 >= most) return 0;
            // Skips the mark, the count and the counted units, so a zero inside a picture never
            // ends the text. A count that runs past `most` ends the loop and gives 0.
            i += 2 + text[i + 1];
        } else {
            ++i;
        }
    }
    return 0;
}

std::u16string StripTokens(const char16_t* text, std::size_t units) {
    std::u16string out;
    for (std::size_t i = 0; i < units; ++i) {
        if (text[i] == 0xE000 && i + 1 < units) {
            // One less than the step in MeasureTokens, because the loop's own increment adds the
            // last unit. Zeros outside pictures are copied like other units, so a terminator
            // counted in `units` would land in the result.
            i += 1 + text[i + 1];
        } else if (text[i] != 0xE001) {
            out += text[i];
        }
    }
    return out;
}

// The record bytes of kind `kind` over `units` (which carry their terminator).
std::vector<uint8_t> Record(uint32_t kind, const std::u16string& units) {
    // Eight header bytes come first, with the kind in the first four and the rest left zero; the
    // text follows at two bytes a unit.
    std::vector<uint8_t> r(8 + 2 * units.size(), 0);
    std::memcpy(r.data(), &kind, 4);
    std::memcpy(r.data() + 8, units.data(), 2 * units.size());
    return r;
}

// An editor text "ab" + a 3-unit picture holding zeros + "c".
const std::u16string k_richUnits = std::u16string(u"a\uE001b\uE000\x03") + char16_t(0) + u"\x07" +
                                   char16_t(0) + u"c" + char16_t(0);

// The folder and the screen are declared before the system, so they outlive it. Start can thus
// replace the system while the saved files and windows stay, which is how a restart is played out.
class Clipboard : public ::testing::Test {
protected:
    TTempFolder m_folder;
    THeadlessScreen m_screen;
    std::unique_ptr<TStartedSystem> m_system;

    Clipboard() {
        SysSetKeyPoll([] { return 0; });  // flashes end at once
        // The text hooks go in before Start, so that they are already there when a start-up reads
        // back an editor record.
        SysSetRichTextOps({MeasureTokens, StripTokens});
        Start();
    }
    // The hooks are global and would otherwise stay in force for the tests that follow.
    ~Clipboard() override {
        SysSetRichTextOps({});
        SysSetKeyPoll(nullptr);
    }
    void Start() {
        // The old system goes first; with the assignment alone, the new one would be built while
        // the old still existed, and the old one's destructor would run last.
        m_system.reset();
        m_system = std::make_unique<TStartedSystem>(&m_screen.Menu(), &m_screen.CommandLine(),
                                                    &m_screen.Terminal());
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
        // The chooser opens only over a window that takes typed text, and the chosen entry is
        // typed there.
        m_screen.Desktop().SetFocus(&m_screen.CommandLine());
    }
    void Key(int code) {
        m_screen.PostKey(code);
        // Handling one key may queue more, so the queue is drained; the bound of 100 rounds keeps
        // a handler that always posts again from hanging the test.
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard) {
            m_screen.Queue().Run(SysOnKey);
        }
        m_screen.RunUntilIdle();
    }
    // Writes from slot 0, the newest line, and leaves the slots beyond the given ones as they
    // were.
    void Lines(std::initializer_list<const char16_t*> newestFirst) {
        int k = 0;
        for (const char16_t* t : newestFirst) (*m_system)->m_lastLines[k++] = std::u16string(t);
    }
    std::vector<std::u16string> Entries() {
        std::vector<std::u16string> out;
        for (int n = 0; n < SysClipboardCount(); ++n) {
            std::u16string t;
            SysClipboardEntry(t, n);
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(Clipboard, CopyReplacesOrDeletesTheRecord) {
    SysCopyToClipboard(u"12+3", false, true);
    TClipRecordView r = SysClipboardRecord();
    EXPECT_EQ(SysClipboardRecordKind(r), k_clipPlain);
    EXPECT_EQ(SysClipboardRecordLength(r), 5u);
    // Eight header bytes and five units of two bytes each, the fifth being the terminator of
    // "12+3".
    EXPECT_EQ(SysClipboardRecordSize(r), 18u);
    SysCopyToClipboard(u"", false, true);
    EXPECT_TRUE((*m_system)->m_clipboard.empty());
    // Puts a record back, so that the null text below has something to delete.
    SysCopyToClipboard(u"x", false, false);  // with the notice
    SysCopyToClipboard(nullptr, false, true);
    EXPECT_TRUE((*m_system)->m_clipboard.empty());
}

TEST_F(Clipboard, EditorRecordsAreMeasuredWithTheirPictures) {
    std::vector<uint8_t> rich = Record(k_clipRich, k_richUnits);
    SysSetClipboardRecord(rich.data(), rich.size(), false, true);
    TClipRecordView r = SysClipboardRecord();
    // Ten units: "a", the mark and "b" take three, the picture with its mark and count five, then
    // "c" and the terminator. Stopping at the first zero would have given six.
    EXPECT_EQ(SysClipboardRecordLength(r), k_richUnits.size());
    EXPECT_EQ(SysClipboardRecordText(r), u"abc");
    // An editor record with nothing to paste deletes the record.
    std::vector<uint8_t> empty = Record(k_clipRich, std::u16string(u"\uE001") + char16_t(0));
    SysSetClipboardRecord(empty.data(), empty.size(), false, true);
    EXPECT_TRUE((*m_system)->m_clipboard.empty());
}

TEST_F(Clipboard, ARecordReadBackKeepsOnlyWholeRecords) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
        // Bytes left after the trim, 0 when the record is refused. "ab" with its terminator keeps
        // 8 + 2*3 = 14, and junk behind the terminator is dropped.
        std::size_t kept;
    } cases[] = {
        {"plain", Record(k_clipPlain, std::u16string(u"ab") + char16_t(0)), 14},
        {"plain with junk after", Record(k_clipPlain, std::u16string(u"ab") + char16_t(0) + u"zz"),
         14},
        {"plain without terminator", Record(k_clipPlain, u"abc"), 0},
        {"rich", Record(k_clipRich, k_richUnits), 8 + 2 * k_richUnits.size()},
        {"rich picture past the chunk",
         Record(k_clipRich, std::u16string(u"a\uE000\x40") + char16_t(0)), 0},
        {"unknown kind", Record(7, std::u16string(u"ab") + char16_t(0)), 0},
        {"header only", std::vector<uint8_t>(8, 0), 0},
        {"odd byte", std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 'a'}, 0},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        SysTrimClipboardRecord(bytes);
        EXPECT_EQ(bytes.size(), c.kept) << c.what;
    }
}

// Empty lines give no entry, so three lines make two entries here. A copied record comes ahead of
// even the newest line.
TEST_F(Clipboard, EntriesAreTheRecordThenTheLinesNewestFirst) {
    Lines({u"1+1", u"", u"2+2"});
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"1+1", u"2+2"}));
    SysCopyToClipboard(u"copied", false, true);
    Lines({u"a", u"b", u"c", u"d"});
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"copied", u"a", u"b", u"c", u"d"}));
}

TEST_F(Clipboard, ShiftedKey80OpensOnlyWithEntriesAndATypingWindow) {
    Key(80);
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
    Lines({u"1+1", u"2+2"});
    // There are entries to show by now, so only the kind of window in focus can keep the chooser
    // shut.
    Cwindow plain(&m_screen.Desktop(), 0, 0, 100, 50);  // takes no typed text
    m_screen.Desktop().SetFocus(&plain);
    Key(80);
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
    m_screen.Desktop().SetFocus(&m_screen.CommandLine());
    Key(80);
    CChoose* box = SysFocusedClipboard();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 2);
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(2)), u"DELETE");
    // Key 15 moves down one row and key 50 accepts, so the second entry is typed and the focus
    // returns to the command line.
    Key(15);
    Key(50);
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"2+2"));
}

// What gets typed is the stripped text; neither the picture nor the formatting mark reaches the
// command line.
TEST_F(Clipboard, ChoosingAnEditorRecordTypesItsText) {
    std::vector<uint8_t> rich = Record(k_clipRich, k_richUnits);
    SysSetClipboardRecord(rich.data(), rich.size(), false, true);
    Key(80);
    ASSERT_NE(SysFocusedClipboard(), nullptr);
    Key(50);
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"abc"));
}

TEST_F(Clipboard, DeletingTheOnlyEntryClosesTheChooser) {
    SysCopyToClipboard(u"only", false, true);
    Key(80);
    ASSERT_NE(SysFocusedClipboard(), nullptr);
    Key(20);  // asks first
    // The first key only raises the question, so the record must still be there until key 50
    // confirms.
    EXPECT_FALSE((*m_system)->m_clipboard.empty());
    Key(50);
    EXPECT_TRUE((*m_system)->m_clipboard.empty());
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
}

TEST_F(Clipboard, DeletingALineMovesTheLaterOnesUpAndCancelKeepsIt) {
    Lines({u"a", u"b", u"c"});
    Key(80);
    Key(15);  // "b"
    Key(20);
    Key(46);  // no
    EXPECT_EQ(Entries().size(), 3u);
    // The selection is still on "b" after the refusal, so no move is needed before deleting again.
    Key(20);
    Key(50);
    EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"a", u"c"}));
    CChoose* box = SysFocusedClipboard();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 2);
    Key(71);  // CLEAR, then yes
    Key(50);
    EXPECT_EQ(Entries().size(), 0u);
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
}

TEST_F(Clipboard, ShowPreviewsTheEntryOverTheChooser) {
    Lines({u"1+1", u"LOG(100)"});
    Key(80);
    Key(15);
    Key(1);  // SHOW
    // The preview takes the focus from the chooser, so the focused window is the one to examine.
    auto* preview = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(std::u16string(preview->Text()), u"LOG(100)");
    // Closes just the preview; the chooser beneath must still be there, and key 46 then closes it.
    Key(50);
    EXPECT_NE(SysFocusedClipboard(), nullptr);
    Key(46);
}

TEST_F(Clipboard, AnEditorRecordSurvivesSaveAllAndStartUp) {
    std::vector<uint8_t> rich = Record(k_clipRich, k_richUnits);
    SysSetClipboardRecord(rich.data(), rich.size(), false, true);
    ASSERT_TRUE(SysSaveAll());
    Start();
    // Compares raw bytes, so a save that stopped at a zero inside the picture would show up here.
    EXPECT_EQ((*m_system)->m_clipboard, rich);
}

TEST_F(Clipboard, GoldenChooser) {
    SysCopyToClipboard(u"3.14159265359", false, true);
    Lines({u"SIN(45)*2", u"1/3+1/6"});
    Key(80);
    // Moves to the second of the three entries, so the golden picture also covers a highlight away
    // from the first row.
    Key(15);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "clipboard_chooser", &diff)) << diff;
    Key(46);
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
}

}  // namespace
