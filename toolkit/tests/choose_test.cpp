// Choose boxes driven by keys and text through the headless screen: moving,
// paging, numbers, type-ahead, columns, closing, saved state and help.
#include "toolkit/choose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace {

// Drives choose boxes with key codes and checks the selected row, the first visible row and the
// order of callbacks. A test builds its texts in a ListSource or Atlas, opens a CChoose over them,
// and sends input through the fixture's headless screen. The box reads its rows through pointers
// into that source, so the source must outlive the box. A heap box is freed either by the test or,
// once accepted or cancelled, by Calls::Box, and never by both. Golden tests compare the final
// screen with pictures in this directory.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// A source over a list of texts (the source's items point into `items`).
struct ListSource {
    std::vector<TChooseItem> items;
    // Holds addresses of elements of `items`; adding to `items` afterwards can move them and leave
    // these dangling.
    std::vector<const TLabelSource*> pointers;
    TChooseSource source;
    // Fills `items` completely before taking any address, because push_back may reallocate. A null
    // title leaves the source's text as it was constructed.
    ListSource(std::initializer_list<const char16_t*> texts, const char16_t* title) {
        for (const char16_t* t : texts) {
            TChooseItem item;
            std::u16string s(t);
            // copy() writes no terminator, so the text relies on zeros already standing behind the
            // copied units; the limit leaves the last unit free.
            s.copy(item.text, k_labelUnits - 1);
            items.push_back(item);
        }
        for (auto& i : items) pointers.push_back(&i);
        if (title) std::u16string(title).copy(source.text, k_labelUnits - 1);
        source.items = pointers.data();
        source.count = static_cast<int>(items.size());
    }
};

// Makes n distinct texts from a letter and a digit: index 0 is "Item a0", index 27 is "Item b1".
// The digit stays a digit up to n = 260.
ListSource Numbered(int n, const char16_t* title = u"Pick") {
    ListSource l({}, title);
    for (int i = 0; i < n; ++i) {
        TChooseItem item;
        std::u16string s = u"Item " + std::u16string(1, char16_t(u'a' + i % 26)) +
                           std::u16string(1, char16_t(u'0' + i / 26));
        s.copy(item.text, k_labelUnits - 1);
        l.items.push_back(item);
    }
    // Taken again here because the constructor ran with an empty list and the items were added
    // after it.
    for (auto& i : l.items) l.pointers.push_back(&i);
    l.source.items = l.pointers.data();
    l.source.count = n;
    // Returned by elision or move, both of which keep the vectors' storage, so the inner pointers
    // stay valid. A copy would still point into the original's items.
    return l;
}

// What the callbacks saw, in order.
struct Calls {
    // Static, because the callbacks are plain functions without a test object; it outlives each
    // test and has to be cleared.
    static inline std::vector<std::string> log;
    static uint32_t Box(CChoose* box, int event, uintptr_t data) {
        log.push_back("box " + std::to_string(event) + " " + std::to_string(data));
        // The box deletes itself here, so after an accept or cancel a test must not touch or
        // delete its pointer.
        if (event == k_chooseAccept || event == k_chooseCancel) box->DestroyAndDelete();
        return 1;
    }
    static uint32_t Notify(CChoose*, int event, uintptr_t data) {
        log.push_back("notify " + std::to_string(event) + " " + std::to_string(data));
        return 0;
    }
    // Logs the first four units, narrowed to char, so it suits ASCII texts of at least that
    // length; each numbered item gives "Item".
    static void Accept(const TChooseItem* item) {
        log.push_back("accept " + std::string(item->text, item->text + 4));
    }
};

struct Choose : ::testing::Test {
    // Declared before `view`, so the toolkit runs before the window is made and is still there
    // when the window is destroyed.
    THeadlessScreen s;
    // Covers the 111 rows above the 16 rows of soft keys.
    Cwindow view{&s.Desktop(), 0, 0, 256, 111};
    // Gives the view the focus first, so that tests can see it returned when a box closes.
    void SetUp() override {
        s.Desktop().SetFocus(&view);
        Calls::log.clear();
    }
    // Opens a pop-up on the desktop; the caller owns it until Calls::Box closes it. The callback
    // is set after construction, so whatever the constructor reports can reach only the source's
    // own `notify`.
    CChoose* PopUp(const TChooseSource* source, bool numbers = true) {
        auto* box = new CChoose(&s.Desktop(), source, true, numbers, false, nullptr, nullptr,
                                nullptr, false);
        box->callback = Calls::Box;
        return box;
    }
};

// Up from row 0 wraps to 19 and shows 14..19, the last six rows. Down wraps back to 0, and six
// more steps reach row 6, one past the window, which scrolls by just one row.
TEST_F(Choose, UpAndDownWrapAndKeepTheSelectionVisible) {
    ListSource l = Numbered(20);
    CChoose* box = PopUp(&l.source);
    ASSERT_EQ(box->VisibleRows(), 6);  // (127 - 16 - 26) / 13 rows of font 1
    s.Press(9);
    EXPECT_EQ(box->Selected(), 19);
    EXPECT_EQ(box->FirstVisible(), 14);
    s.Press(15);
    EXPECT_EQ(box->Selected(), 0);
    EXPECT_EQ(box->FirstVisible(), 0);
    for (int i = 0; i < 6; ++i) s.Press(15);
    EXPECT_EQ(box->Selected(), 6);
    EXPECT_EQ(box->FirstVisible(), 1);  // one row down
    delete box;
}

// Paging down first goes to the window's last row (5), then moves a whole window of six (11, 17)
// and stops at 19 without wrapping. Paging up mirrors it: first the top row 14, then 8. Each step
// starts from the state the previous one left.
TEST_F(Choose, PagesAndEnds) {
    ListSource l = Numbered(20);
    CChoose* box = PopUp(&l.source);
    struct Step {
        int key, selected, first;
    } steps[] = {
        {117, 5, 0}, {117, 11, 6}, {117, 17, 12}, {117, 19, 14}, {111, 14, 14},
        {111, 8, 8}, {60, 0, 0},   {66, 19, 14},  {111, 14, 14},
    };
    for (const Step& st : steps) {
        s.Press(st.key);
        EXPECT_EQ(box->Selected(), st.selected) << "key " << st.key;
        EXPECT_EQ(box->FirstVisible(), st.first) << "key " << st.key;
    }
    delete box;
}

// Number labels go on with letters after 9, so 'B' is item 11, index 10. A label beyond the list
// only beeps. A valid one calls the item's accept, then the source's notify, then the box
// callback, which deletes the box; hence no delete here.
TEST_F(Choose, NumberKeysChooseAndPressOk) {
    ListSource l = Numbered(11);
    for (auto& i : l.items) i.accept = Calls::Accept;
    l.source.notify = Calls::Notify;
    CChoose* box = PopUp(&l.source);
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"notify 2 0"}));  // opened
    Calls::log.clear();
    int beeps = s.BeepCount();
    s.Press(18);  // 'C' names item 12 of 11
    EXPECT_EQ(s.BeepCount(), beeps + 1);
    EXPECT_EQ(box->Selected(), 0);
    EXPECT_TRUE(Calls::log.empty());
    s.Press(17);  // 'B': item 11
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"accept Item", "notify 0 10", "box 0 10"}));
    EXPECT_EQ(s.Desktop().Focus(), &view);
}

// PopUp asks for numbers by default, so it is the missing title that switches them off. The key
// must leave selection, log and focus alone.
TEST_F(Choose, WithoutTitleNoTitleAndNoNumberKeys) {
    ListSource l = Numbered(5, nullptr);
    CChoose* box = PopUp(&l.source);
    EXPECT_FALSE(box->Flags() & CChoose::k_hasTitle);
    s.Press(43);
    EXPECT_EQ(box->Selected(), 0);
    EXPECT_TRUE(Calls::log.empty());
    EXPECT_EQ(s.Desktop().Focus(), box);
    delete box;
}

// Selection and prefix carry over from step to step. A gap of 100 ms extends the prefix, while
// 1600 ms or more starts a new one. The search begins at the selected row: "CO" from Date (3)
// passes Orange and finds copper (5), then "o" wraps round to Orange (4).
TEST_F(Choose, TypeAheadJoinsWithinTheTimeAndIgnoresCase) {
    ListSource l({u"Apple", u"Cherry", u"Cobalt", u"Date", u"Orange", u"copper"}, u"Fruit");
    CChoose* box = PopUp(&l.source);
    struct Step {
        uint32_t wait;
        const char16_t* text;
        int selected;
    } steps[] = {
        {0, u"c", 1},          {100, u"o", 2},   // "co" from the selection on
        {2000, u"D", 3},       {100, u"CO", 3},  // "DCO" matches nothing: nothing changes
        {2000, u"CO", 5},                        // from Date on, "copper" in any case
        {1600, u"o", 4},                         // a new prefix after the pause, wrapping
        {100, u"rangeXYZ", 4},                   // the prefix keeps 7 units: "orangeX" fails
    };
    for (const Step& st : steps) {
        s.Advance(st.wait);
        s.Type(st.text);
        EXPECT_EQ(box->Selected(), st.selected);
    }
    EXPECT_EQ(std::u16string(box->Prefix()), u"orangeX");
    delete box;
}

// The caller keeps the prefix and the time of the last input, so the search works without a box.
// It returns the matching index or -1: "g" finds Gradians, and the following "x" finds nothing.
TEST_F(Choose, SourceTypeAheadWithoutBox) {
    ListSource l({u"Degrees", u"Radians", u"Gradians"}, u"Angle");
    char16_t prefix[8] = {};
    uint32_t last = 0;
    EXPECT_EQ(TChooseSource::TypeAhead(&l.source, 0, prefix, last, u"g"), 2);
    EXPECT_EQ(TChooseSource::TypeAhead(&l.source, 2, prefix, last, u"x"), -1);
}

TEST_F(Choose, CancelClosesAndGivesBackFocusBarAndAlpha) {
    // Static so that the lambdas can count without captures; reset on the next line because the
    // values would survive a repeated run in the same process.
    static int alphaOffs = 0, alphaLocks = 0;
    alphaOffs = alphaLocks = 0;
    ToolkitLinks().alphaOff = [] { ++alphaOffs; };
    ToolkitLinks().alphaLock = [] { ++alphaLocks; };
    const TSoftKey marker{nullptr, 0, u"MARK", nullptr, nullptr};
    const TMenuBar viewBar = {{&marker}, 0, nullptr};
    // Gives the view its own soft keys, so that the return of "MARK" proves the bar was restored.
    s.Menu().SetMenu(&viewBar, false);
    ListSource l = Numbered(3);
    // The last argument asks for alpha lock, which opening the box switches on and closing it must
    // switch off.
    auto* box =
        new CChoose(&s.Desktop(), &l.source, true, true, false, nullptr, nullptr, nullptr, true);
    box->callback = Calls::Box;
    EXPECT_EQ(alphaLocks, 1);
    EXPECT_EQ(std::u16string(s.Menu().KeyLabel(5)), u"OK");
    s.Press(46);
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"box 1 0"}));
    EXPECT_EQ(s.Desktop().Focus(), &view);
    EXPECT_EQ(std::u16string(s.Menu().KeyLabel(0)), u"MARK");
    EXPECT_EQ(alphaOffs, 1);
}

// Calls OnKey directly because the return value matters: a pop-up consumes an unknown key with a
// beep, while an embedded box returns false, silently, so that the key can go elsewhere.
TEST_F(Choose, UnusedKeysBeepInPopUpsAndPassOnWhenEmbedded) {
    ListSource l = Numbered(3);
    TKeyEvent key;
    key.kind = k_eventKey;
    key.data = 12;  // a key that types nothing
    CChoose* popUp = PopUp(&l.source);
    int beeps = s.BeepCount();
    EXPECT_TRUE(popUp->OnKey(key));
    EXPECT_EQ(s.BeepCount(), beeps + 1);
    delete popUp;
    CChoose embedded(&view, &l.source, false, false, false, nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(embedded.OnKey(key));
    EXPECT_EQ(s.BeepCount(), beeps + 1);
}

// Three columns: continents, countries, cities.
struct Atlas {
    // Indexed by continent, then country. Italy has the most cities, 4, which decides the box
    // height in the three-column test.
    ListSource cities[2][4] = {
        {Numbered(3, u"c"), Numbered(2, u"c"), Numbered(4, u"c"), Numbered(1, u"c")},
        {Numbered(2, u"c"), Numbered(3, u"c"), Numbered(1, u"c"), Numbered(2, u"c")}};
    std::vector<const TLabelSource*> countries[2];
    TChooseSource continents[2];
    std::vector<const TLabelSource*> roots;
    TChooseSource root;
    // Links the levels from the bottom up with pointers to its own members, so an Atlas must stay
    // where it was built and not be copied or moved.
    Atlas() {
        const char16_t* names[2][4] = {{u"France", u"Spain", u"Italy", u"Malta"},
                                       {u"Peru", u"Chile", u"Bolivia", u"Brazil"}};
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < 4; ++k) {
                // Writes the country's name over the placeholder title "c". The same source then
                // serves as a row in the country column and as the list of its cities.
                std::u16string(names[c][k]).copy(cities[c][k].source.text, k_labelUnits - 1);
                countries[c].push_back(&cities[c][k].source);
            }
            continents[c].items = countries[c].data();
            continents[c].count = 4;
            roots.push_back(&continents[c]);
        }
        std::u16string(u"Europe").copy(continents[0].text, 21);
        std::u16string(u"America").copy(continents[1].text, 21);
        std::u16string(u"Places").copy(root.text, 21);
        root.items = roots.data();
        root.count = 2;
    }
};

// The box starts on Europe. OK goes one column right until the last column, where it accepts.
// Going from Italy down to Malta replaces the city list, so the city row falls back from 2 to 0.
// The final "box 0 0" carries the row of the right column, not of the others.
TEST_F(Choose, ThreeColumnsMoveRightLeftAndReset) {
    Atlas a;
    CChoose* box =
        CChoose::CChooseThreeLevel(&s.Desktop(), &a.root, true, true, nullptr, nullptr, nullptr);
    box->callback = Calls::Box;
    EXPECT_EQ(box->ActiveColumn(), CChoose::k_left);
    EXPECT_EQ(box->Height(), 4 * 13 + 26);  // the largest city count sets the height
    EXPECT_EQ(box->VisibleRows(CChoose::k_right), 3);
    s.Press(50);  // OK in the left column moves right
    EXPECT_EQ(box->ActiveColumn(), CChoose::k_middle);
    s.Press(66);  // last country at the bottom row
    EXPECT_EQ(box->Selected(), 3);
    EXPECT_EQ(box->FirstVisible(), 0);
    s.Press(9);  // Italy
    s.Press(10);
    EXPECT_EQ(box->ActiveColumn(), CChoose::k_right);
    s.Press(15);
    s.Press(15);
    EXPECT_EQ(box->Selected(), 2);
    s.Press(10);  // no column further right
    s.Press(14);
    s.Press(15);  // moving in the middle column resets the cities
    EXPECT_EQ(box->Selected(CChoose::k_right), 0);
    EXPECT_EQ(box->Selected(CChoose::k_middle), 3);
    char16_t text[16];
    // Copies from the active column, here the middle one.
    box->CopyText(text, 16);
    EXPECT_EQ(std::u16string(text), u"Malta");
    s.Press(10);
    s.Press(50);
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"box 0 0"}));
}

// Opened over America alone, so countries stand on the left and cities on the right. Bolivia has
// one city and Brazil two; the second of Brazil's gives the accepted row 1. Moves between columns
// must not reach the callback, so the log stays empty until the last OK.
TEST_F(Choose, TwoColumnsOkMovesRightThenAccepts) {
    Atlas a;
    CChoose* box = CChoose::CChooseTwoLevel(&s.Desktop(), &a.continents[1], true, true, nullptr,
                                            nullptr, nullptr);
    box->callback = Calls::Box;
    EXPECT_EQ(box->Width(), 256 * 9 / 10);
    int beeps = s.BeepCount();
    s.Press(14);  // nothing to the left
    EXPECT_EQ(s.BeepCount(), beeps + 1);
    s.Press(44);  // number 3 picks Bolivia and presses OK: to the right column
    EXPECT_EQ(box->ActiveColumn(), CChoose::k_right);
    EXPECT_EQ(box->Selected(CChoose::k_left), 2);
    EXPECT_EQ(box->ItemCount(), 1);
    s.Press(14);
    EXPECT_EQ(box->ActiveColumn(), CChoose::k_left);
    s.Press(15);  // Brazil: two cities
    s.Press(10);
    s.Press(15);
    EXPECT_TRUE(Calls::log.empty());
    s.Press(50);
    EXPECT_EQ(Calls::log, (std::vector<std::string>{"box 0 1"}));
}

// With no parent the box needs no desktop to draw on: Paint is called directly and the pixel read
// from the box itself. It still takes the focus.
TEST_F(Choose, ABoxWithoutParentDrawsIntoItsOwnPixels) {
    ListSource l = Numbered(4);
    CChoose box(nullptr, &l.source, false, true, false, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(box.VisibleRows(), 4);
    box.Paint();
    EXPECT_EQ(box.ReadPixel(1, 10), 7);  // the frame
    EXPECT_EQ(s.Desktop().Focus(), &box);
}

// One Serialize measures, writes or reads, depending on the stream it gets. Selecting row 0
// between writing and reading shows that 13 really comes from the bytes. A row outside the list
// must leave the current selection in place.
TEST_F(Choose, SavedStateComesBackAndBadStateIsIgnored) {
    ListSource l = Numbered(20);
    CChoose* box = PopUp(&l.source);
    box->Select(13, true);
    TSerialStream m = TSerialStream::Measure();
    box->Serialize(m);
    ASSERT_EQ(m.m_count, 8u);
    std::vector<uint8_t> bytes(8);
    TSerialStream w = TSerialStream::Writer(bytes.data(), bytes.size());
    box->Serialize(w);
    box->Select(0, true);
    TSerialStream r = TSerialStream::Reader(bytes.data(), bytes.size());
    box->Serialize(r);
    EXPECT_EQ(box->Selected(), 13);
    EXPECT_EQ(box->FirstVisible(), 13);
    const uint8_t bad[8] = {0, 0, 0, 0, 99, 0, 0, 0};  // row 99 of 20
    TSerialStream rb = TSerialStream::Reader(bad, 8);
    box->Serialize(rb);
    EXPECT_EQ(box->Selected(), 13);
    delete box;
}

// The box asks anew at each call: giving the source an id after opening changes the answer from
// inherit to 55. Moving to item 1, which has its own id, then gives 77.
TEST_F(Choose, HelpFallsBackFromItemToSourceToPreviousWindow) {
    ListSource l = Numbered(3);
    l.items[1].helpId = 77;
    CChoose* box = PopUp(&l.source);
    EXPECT_EQ(box->GetHelpId(), k_helpInherit);
    l.source.helpId = 55;
    EXPECT_EQ(box->GetHelpId(), 55);
    s.Press(15);
    EXPECT_EQ(box->GetHelpId(), 77);
    delete box;
}

// The key copies the selected row, so the test first moves off row 0.
TEST_F(Choose, CopyKeyPutsTheItemOnTheClipboard) {
    ListSource l({u"Alpha", u"Beta"}, u"T");
    CChoose* box = PopUp(&l.source);
    s.Press(15);
    s.Press(79);
    EXPECT_EQ(s.Clipboard(), u"Beta");
    delete box;
}

// Of the 30 rows, 26 go to the box's fixed parts, and the 4 left hold no 13-pixel row. Keys must
// still be harmless with nothing visible.
TEST_F(Choose, TinyParentDrawsNothing) {
    Cwindow small(&s.Desktop(), 10, 10, 60, 30);
    small.background = 4;
    ListSource l = Numbered(5);
    // Paints the small window first, so that the picture taken next already contains its
    // background.
    s.RunUntilIdle();
    std::vector<uint8_t> before = s.Levels();
    CChoose box(&small, &l.source, false, true, false, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(box.VisibleRows(), 0);
    s.Press(15);
    s.Press(66);
    s.RunUntilIdle();
    std::vector<uint8_t> after = s.Levels();
    // The parent's area (the soft keys change to the box's own).
    for (int y = 0; y < 111; ++y) {
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(after[y * 256 + x], before[y * 256 + x]) << x << "," << y;
    }
}

TEST_F(Choose, GoldenPopUpList) {
    ListSource l = Numbered(14, u"Choose a row");
    CChoose* box = PopUp(&l.source);
    // Up twice from row 0 wraps to 13 and then goes to 12, so the picture shows the end of a
    // scrolled list.
    s.Press(9);
    s.Press(9);
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, "choose_popup", &diff)) << diff;
    // Deleted while `l` still exists, since the box refers to its texts.
    delete box;
}

// Down picks America, right and down pick Chile, and the last right enters its three cities, so
// all columns have a selection and the right one is active.
TEST_F(Choose, GoldenThreeColumns) {
    Atlas a;
    CChoose* box =
        CChoose::CChooseThreeLevel(&s.Desktop(), &a.root, true, true, nullptr, nullptr, nullptr);
    s.Press(15);
    s.Press(10);
    s.Press(15);
    s.Press(10);
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, "choose_three_columns", &diff)) << diff;
    delete box;
}

// Here the pop-up argument is false and the full-screen one true, the reverse of PopUp.
TEST_F(Choose, GoldenFullScreenList) {
    ListSource l = Numbered(9, u"Full screen");
    auto* box =
        new CChoose(&s.Desktop(), &l.source, false, true, true, nullptr, nullptr, nullptr, false);
    s.Press(15);
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, "choose_full_screen", &diff)) << diff;
    delete box;
}

// A title wider than the room beside the number label moves right of the label rather than
// running under it.
TEST_F(Choose, GoldenLongTitleClearsTheNumberLabel) {
    ListSource l = Numbered(3, u"Choose app to export");
    CChoose* box = PopUp(&l.source);
    s.Press(15);
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, "choose_long_title", &diff)) << diff;
    delete box;
}

}  // namespace
