// The note catalog and note editor driven by keys on the headless screen: NEW, editing,
// rename (that survives a restart), refused names, order and the bar without notes.
#include "editors/note_editor.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "editors/note_catalog.h"
#include "editors/tests/editors_fixture.h"
#include "home/text_editor.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

using namespace editors_test;

namespace {

// Keys walk the note catalog and note editor, and the results are read back from the note store,
// the catalog rows, the bar labels and the data folder. New ends in the catalog, because opening
// it leaves the editor and so stores the text that later checks load. Catalog rows and store
// indices are different numberings: Row and SelectNote go from a row through NoteCatalogRowIndex
// to the store, while Find gives a store index. Row order depends on m_noteSortByName, so the
// tests about order read or set it. A restart on the same folder shows what was really saved.
class NoteEditor : public EditorsScreen {
protected:
    void OpenCatalog() { Keys({k_shift, k_zero}); }
    void New(const char16_t* name, const char16_t* text) {
        OpenCatalog();
        Keys({k_f2});
        Name(name);
        // A failed ASSERT in a helper returns from the helper only, so the calling test would go
        // on without the text.
        ASSERT_EQ(View(), k_viewNoteEditor);
        Type(text);
        OpenCatalog();  // leaving stores the text
    }
    int Find(const char16_t* name) {
        // The size is in bytes, two for each char16_t, so u"first" is looked up with 10.
        return SysFindNote(name, 2 * std::char_traits<char16_t>::length(name));
    }
    std::string NoteText(const char16_t* name) {
        int i = Find(name);
        return i < 0 ? "<none>" : Ascii(SysLoadNote(i));
    }
    std::string Row(int row) {
        TNoteEntry* e = SysNoteAt(NoteCatalogRowIndex(row));
        return e ? Ascii(e->m_name.c_str()) : "<none>";
    }
    void SelectNote(const char16_t* name) {
        // The loop searches rows, not store indices, since Select expects a row. A name that
        // matches no row leaves the selection as it was.
        for (int row = 0; row < SysNoteCount(); ++row) {
            if (SysNoteAt(NoteCatalogRowIndex(row))->m_name == name)
                NoteCatalogBox()->Select(row, false);
        }
    }
    std::string Label(int key) { return Ascii(ToolkitLinks().menu->KeyLabel(key)); }
};

TEST_F(NoteEditor, NewNoteKeepsItsTextAcrossARestart) {
    New(u"first", u"hello");
    EXPECT_NE(NoteText(u"first").find("hello"), std::string::npos);
    Restart();
    EXPECT_NE(NoteText(u"first").find("hello"), std::string::npos);
}

// The file goes with the name: after a restart the note is there once, under its new name.
TEST_F(NoteEditor, RenameRenamesTheFileAndSurvivesARestart) {
    New(u"first", u"hello");
    // With everything saved first, the check below that first.qvnote is gone speaks about a note
    // that had been stored.
    ASSERT_TRUE(SysSaveAll());
    OpenCatalog();
    SelectNote(u"first");
    Keys({k_f3, k_f2});  // OTHER, RENAME
    auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Ascii(form->FieldText(0).c_str()), "first");
    Name(u"second");
    EXPECT_EQ(Find(u"first"), -1);
    EXPECT_GE(Find(u"second"), 0);
    EXPECT_FALSE(m_folder.Exists("first.qvnote"));
    EXPECT_TRUE(m_folder.Exists("second.qvnote"));
    Restart();
    // A count of one catches a copy left behind under the old name.
    EXPECT_EQ(SysNoteCount(), 1);
    EXPECT_EQ(Find(u"first"), -1);
    EXPECT_NE(NoteText(u"second").find("hello"), std::string::npos);
}

TEST_F(NoteEditor, RenameRefusesBadAndTakenNames) {
    New(u"alpha", u"a");
    New(u"beta", u"b");
    OpenCatalog();
    SelectNote(u"beta");
    struct Case {
        const char16_t* name;
        const char* message;
    };
    // Slash and colon make a name invalid. ALPHA clashes with alpha because taken names are
    // compared without regard to case.
    const Case cases[] = {
        {u"a/b", "ER: Invalid input"},
        {u"x:y", "ER: Invalid input"},
        {u"alpha", "File with same name exists."},
        {u"ALPHA", "File with same name exists."},
    };
    for (const Case& c : cases) {
        Keys({k_f3, k_f2});
        Name(c.name);
        EXPECT_EQ(Message(), c.message) << Ascii(c.name);
        // ENTER closes the message and must leave the name form open. The two ON keys then leave
        // the form and the OTHER bar, so that the next round's F3 is OTHER again.
        Keys({k_enter});
        EXPECT_NE(dynamic_cast<Cdialog*>(g_desktop->Focus()), nullptr) << Ascii(c.name);
        Keys({k_on, k_on});
    }
    EXPECT_GE(Find(u"beta"), 0);
}

TEST_F(NoteEditor, OpeningMovesTheNoteToTheFrontOnlyInChronologicalOrder) {
    New(u"n1", u"1");
    New(u"n2", u"2");
    New(u"n3", u"3");
    OpenCatalog();
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n3n2n1");
    NoteCatalogBox()->Select(2, false);
    Keys({k_enter});
    ASSERT_EQ(View(), k_viewNoteEditor);
    OpenCatalog();
    // Opening row 2, which is n1, moves it to the front; n3 and n2 keep their order behind it.
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n1n3n2");
    EXPECT_EQ(NoteCatalogBox()->Selected(), 0);

    SysSettings().m_noteSortByName = 1;
    // The setting was changed behind the open catalog, so the view is left first and OpenCatalog
    // enters it anew.
    SysLeaveCurrentView();
    OpenCatalog();
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n1n2n3");
    // Row 2 is now n3. Sorted by name it stays there when opened, so the selection has to be 2 and
    // not the front row.
    NoteCatalogBox()->Select(2, false);
    Keys({k_enter});
    OpenCatalog();
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n1n2n3");
    EXPECT_EQ(NoteCatalogBox()->Selected(), 2);  // the note just edited
}

TEST_F(NoteEditor, DeletingTheLastNoteLeavesNewAloneEvenFromTheOtherBar) {
    New(u"only", u"x");
    OpenCatalog();
    EXPECT_EQ(Label(0) + "|" + Label(1) + "|" + Label(2) + "|" + Label(3), "EDIT|NEW|OTHER|SEND");
    Keys({k_f3, k_f4});  // OTHER, DELETE
    EXPECT_EQ(Message(), "Are you sure you want to delete this note?");
    Keys({k_enter});
    EXPECT_EQ(SysNoteCount(), 0);
    // The separators make empty labels visible: only NEW is left, and it is the main bar that
    // shows although DELETE was pressed on the OTHER bar.
    EXPECT_EQ(Label(0) + "|" + Label(1) + "|" + Label(2) + "|" + Label(3), "|NEW||");
    EXPECT_FALSE(m_folder.Exists("only.qvnote"));
}

TEST_F(NoteEditor, ListLevelKeyCyclesOneTwoThree) {
    New(u"list", u"item");
    OpenCatalog();
    Keys({k_enter});
    ASSERT_EQ(View(), k_viewNoteEditor);
    std::string levels;
    for (int i = 0; i < 4; ++i) {
        Keys({k_f2});
        // The level is read after the press and turned back into the one before it in the cycle: 2
        // gives 1, 3 gives 2 and 1 gives 3. The expected "1231" therefore stands for readings of
        // 2, 3, 1, 2.
        levels += std::to_string(NoteListLevel() == 1 ? 3 : NoteListLevel() - 1);
    }
    EXPECT_EQ(levels, "1231");
    // The leading :: reaches the free function, since the fixture class of the same name hides it
    // here.
    EXPECT_TRUE(::NoteEditor()->Record()->changed);
}

// The list-level key's picture (one to three bullets) sits in the middle of the key face,
// whatever the number of bullets drawn.
TEST_F(NoteEditor, ListLevelKeyPictureIsCentredOnItsKey) {
    New(u"list", u"item");
    OpenCatalog();
    Keys({k_enter});
    ASSERT_EQ(View(), k_viewNoteEditor);
    const int left = 43, faceTop = m_screen.Menu().Y() + 1, faceBottom = faceTop + 14;
    for (int bullets = 1; bullets <= 3; ++bullets) {
        m_screen.Desktop().Repaint(true);
        m_screen.Desktop().PublishFrame();
        const std::vector<uint8_t> levels = m_screen.Levels();
        int first = -1, last = -1;
        for (int y = faceTop; y <= faceBottom; ++y) {
            // Each row takes its own leftmost face pixel as background, so shading that differs
            // from row to row is not counted as picture.
            const uint8_t face = levels[size_t(y * 256 + left + 1)];
            for (int x = left + 2; x < left + 41; ++x) {
                if (levels[size_t(y * 256 + x)] == face) continue;
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
        ASSERT_GE(first, 0) << bullets;
        // Blank rows above and below may differ by one, because an odd remainder cannot be halved.
        // A picture 6 rows high on the 15-row face leaves 9, split as 4 and 5.
        const int above = first - faceTop, below = faceBottom - last;
        EXPECT_LE(std::abs(above - below), 1)
            << bullets << " bullets: " << above << " rows above, " << below << " below";
        Keys({k_f2});
    }
}

TEST_F(NoteEditor, AppNoteIsReadOnlyUntilEditAndKeptWithTheApp) {
    if (!SysCurrentApp()) GTEST_SKIP() << "no current app";
    Keys({k_shift, 12});
    ASSERT_EQ(View(), k_viewAppNote);
    ASSERT_NE(::NoteEditor(), nullptr);
    EXPECT_TRUE(::NoteEditor()->ReadOnly());
    EXPECT_EQ(Label(0), "EDIT");
    Keys({k_f1});
    // Typing would prove nothing in an editor still read-only, so the test stops here if EDIT had
    // no effect.
    ASSERT_FALSE(::NoteEditor()->ReadOnly());
    Type(u"memo");
    Keys({k_shift, k_zero});  // another view: the app keeps the note
    EXPECT_NE(Ascii(SysAppNoteText(SysCurrentApp())).find("memo"), std::string::npos);
    Restart();
    EXPECT_NE(Ascii(SysAppNoteText(SysCurrentApp())).find("memo"), std::string::npos);
}

TEST_F(NoteEditor, SaveAsPutsAChangedCopyInFront) {
    New(u"orig", u"text");
    OpenCatalog();
    Keys({k_f3, k_f1});  // OTHER, SAVE
    Name(u"copy");
    EXPECT_EQ(Row(0), "copy");
    EXPECT_EQ(NoteText(u"copy"), NoteText(u"orig"));
    Restart();
    EXPECT_NE(NoteText(u"copy").find("text"), std::string::npos);
}

// Up to 24 characters are shown whole. From 25 on, the first 20 are kept and three dots added,
// which gives 23.
TEST(NoteRows, LongNamesShowTwentyCharactersAndAnEllipsis) {
    EXPECT_EQ(NoteCatalogRowText(u"abcdefghijklmnopqrstuvwxyz1234"), u"abcdefghijklmnopqrst...");
    EXPECT_EQ(NoteCatalogRowText(u"abcdefghijklmnopqrstuvwx"), u"abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(NoteCatalogRowText(u"abcdefghijklmnopqrstuvwxy"), u"abcdefghijklmnopqrst...");
}

}  // namespace

namespace {

TEST_F(NoteEditor, SortKeyChoosesTheOrderAndCancelKeepsIt) {
    New(u"n1", u"1");
    New(u"n2", u"2");
    New(u"n3", u"3");
    SysSettings().m_noteSortByName = 0;
    OpenCatalog();
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n3n2n1");
    Keys({k_f3, k_f3});  // OTHER, SORT
    ASSERT_NE(DesktopFocusedChoose(), nullptr);
    EXPECT_EQ(DesktopFocusedChoose()->Selected(), 0);  // on the current order
    // Down moves to the other order before ON cancels, so a choice applied too early would show up
    // in the setting.
    Keys({k_down, k_on});                              // cancelled: nothing changes
    EXPECT_EQ(SysSettings().m_noteSortByName, 0);
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n3n2n1");
    // The OTHER bar is still up after the cancel, so a single F3 is already SORT.
    Keys({k_f3, k_down, k_enter});  // SORT on the OTHER bar, Alphabetically
    EXPECT_EQ(SysSettings().m_noteSortByName, 1);
    EXPECT_EQ(DesktopFocusedChoose(), NoteCatalogBox());
    EXPECT_EQ(Row(0) + Row(1) + Row(2), "n1n2n3");
}

}  // namespace
