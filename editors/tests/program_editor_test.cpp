// The program catalog and editor driven by keys on the headless screen: NEW with its
// template, CHECK, RUN with a parameter form, rename, exit without saving, and restarts on
// the same data folder.
#include "editors/program_editor.h"

#include <string>

#include "editors/note_catalog.h"
#include "editors/program_catalog.h"
#include "editors/tests/editors_fixture.h"
#include "home/text_editor.h"
#include "system/dialog.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "toolkit/choose.h"

using namespace editors_test;

namespace {

// Keys drive the program catalog and editor, and the outcome is read from the editor text, the
// stored source, the program list, the files and the variable Z that the test programs assign. New
// leaves the editor open on the new program, Replace rewrites what is in that editor, and
// OpenCatalog leaves it, which stores the source that Source then reads. SelectProgram has to run
// in the catalog and searches by name, because a row's program changes with the sort order and
// with RUN. Several tests restart on the same folder to prove that the stored state is enough.
class ProgramEditor : public EditorsScreen {
protected:
    void OpenCatalog() { Keys({k_shift, k_one}); }
    // NEW, the name, OK: the editor opens on the new program.
    void New(const char16_t* name) {
        OpenCatalog();
        Keys({k_f2});
        Name(name);
    }
    // Replaces the editor's whole text as typed text.
    void Replace(const char16_t* text) {
        // The :: is needed because the fixture class hides the free function of the same name.
        Ctext* editor = ::ProgramEditor();
        ASSERT_NE(editor, nullptr);
        // Everything is selected and deleted before typing, so the template that NEW put there
        // does not mix with the new text.
        editor->SelectAll();
        EditDeleteSelection(editor);
        Type(text);
    }
    std::string EditorText() {
        Ctext* editor = ::ProgramEditor();
        // Text is taken with its length rather than up to a terminator. Without an open editor the
        // result is empty, just as for an empty editor.
        return editor ? Ascii(std::u16string(editor->Text(), std::size_t(editor->Length())).c_str())
                      : "";
    }
    std::string Source(const char16_t* name) {
        TProgram* p = SysGetProgram(name, 2 * std::char_traits<char16_t>::length(name));
        return p && p->GetSource() ? Ascii(p->GetSource()) : "<none>";
    }
    void SelectProgram(const char16_t* name) {
        CChoose* box = ProgramCatalogBox();
        ASSERT_NE(box, nullptr);
        // Program rows count from 1 up to and including SysProgramCount().
        for (int row = 1; row <= SysProgramCount(); ++row) {
            if (std::u16string(ProgramCatalogRowProgram(row)->GetName()) == name) {
                box->Select(row, false);
                return;
            }
        }
        FAIL() << "no row for the program";
    }
};

// X*10+Y shows the order of the arguments as well as their values: 3 and 4 give 34, swapped they
// would give 43.
constexpr const char16_t* k_twoParameters = u"EXPORT PRG(X,Y)\nBEGIN\nZ:=X*10+Y;\nEND;";

TEST_F(ProgramEditor, NewOpensTheEditorOnTheExportTemplate) {
    New(u"PRG");
    EXPECT_EQ(View(), k_viewProgramEditor);
    EXPECT_EQ(EditorText(), "EXPORT PRG()\nBEGIN\n\nEND;\n");
    EXPECT_EQ(SysProgramCount(), 1);
}

TEST_F(ProgramEditor, CheckMovesTheCursorToTheErrorOrReportsNone) {
    New(u"PRG");
    Replace(u"EXPORT PRG(X,Y)\nBEGIN\nZ:=X*+;\nEND;");
    Keys({k_f2});
    EXPECT_EQ(Message(), "ER: Syntax Error");
    // CursorLine counts from 0, so 2 is the line with the incomplete expression X*+.
    EXPECT_EQ(::ProgramEditor()->CursorLine(), 2);  // the third line
    // The message has to be closed first, or the replacement text would not go to the editor.
    Keys({k_enter});
    Replace(k_twoParameters);
    Keys({k_f2});
    EXPECT_EQ(Message(), "No errors in the program");
}

TEST_F(ProgramEditor, RunAsksForTwoParametersAndSurvivesARestart) {
    New(u"PRG");
    Replace(k_twoParameters);
    OpenCatalog();  // leaving the editor stores the text
    ASSERT_EQ(View(), k_viewProgramCatalog);
    EXPECT_EQ(Source(u"PRG"), Ascii(k_twoParameters));
    SelectProgram(u"PRG");
    Keys({k_f6});
    auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    ASSERT_NE(form, nullptr);
    // The form gets one field for each parameter, labelled with the parameter's name in
    // declaration order.
    ASSERT_EQ(form->Template()->editCount, 2);
    EXPECT_EQ(Ascii(form->Template()->edits[0].label.text), "X");
    EXPECT_EQ(Ascii(form->Template()->edits[1].label.text), "Y");
    Type(u"3");
    Keys({k_enter});
    Type(u"4");
    // The first ENTER takes the 4, the second accepts the form and runs the program: 3*10+4 is 34.
    Keys({k_enter, k_enter});
    EXPECT_EQ(Value(u"Z"), "34");

    Restart();
    EXPECT_EQ(Source(u"PRG"), Ascii(k_twoParameters));
    OpenCatalog();
    SelectProgram(u"PRG");
    Keys({k_f6});
    // Other arguments than before the restart are used, so a Z left at 34 could not pass for a
    // second run.
    Type(u"5");
    Keys({k_enter});
    Type(u"6");
    Keys({k_enter, k_enter});
    EXPECT_EQ(Value(u"Z"), "56");
}

TEST_F(ProgramEditor, RunPicksAmongSeveralExportsWithStartFirst) {
    New(u"TWO");
    // START is declared after AX but has to be offered first. AX sets Z to 1 and START sets it to
    // 2, so Z tells which of them ran.
    Replace(u"EXPORT AX()\nBEGIN\nZ:=1;\nEND;\nEXPORT START()\nBEGIN\nZ:=2;\nEND;");
    OpenCatalog();
    SelectProgram(u"TWO");
    Keys({k_f6});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->ItemText(0)), "START");
    EXPECT_EQ(Ascii(box->ItemText(1)), "AX");
    Keys({k_enter});
    EXPECT_EQ(Value(u"Z"), "2");
}

TEST_F(ProgramEditor, RunMovesTheProgramToTheFrontInChronologicalOrder) {
    for (const char16_t* name : {u"P1", u"P2", u"P3"}) {
        New(name);
        // The text is stored when the next New, or the OpenCatalog after the loop, leaves the
        // editor.
        Replace((u"EXPORT " + std::u16string(name) + u"()\nBEGIN\nZ:=7;\nEND;").c_str());
    }
    OpenCatalog();
    // The newest program is on top, so P1, made first, starts on row 3.
    ASSERT_EQ(Ascii(ProgramCatalogRowProgram(3)->GetName()), "P1");
    ProgramCatalogBox()->Select(3, false);
    Keys({k_f6});
    // RUN puts P1 on row 1 and pushes P3 to row 2; the selection follows P1 to its new row.
    EXPECT_EQ(Ascii(ProgramCatalogRowProgram(1)->GetName()), "P1");
    EXPECT_EQ(Ascii(ProgramCatalogRowProgram(2)->GetName()), "P3");
    EXPECT_EQ(ProgramCatalogBox()->Selected(), 1);
}

TEST_F(ProgramEditor, ExitWithoutSavingDropsANeverStoredNewProgram) {
    New(u"TMP");
    Keys({k_on});
    EXPECT_EQ(Message(), "Are you sure you want to exit without saving?");
    Keys({k_enter});
    EXPECT_EQ(View(), k_viewProgramCatalog);
    // The program was never stored, so leaving without saving removes it from the list too, not
    // just its text, and no file is written.
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_FALSE(m_folder.Exists("TMP.qvprgm"));
    Restart();
    EXPECT_EQ(SysProgramCount(), 0);
}

TEST_F(ProgramEditor, ExitWithoutSavingKeepsAStoredProgramsSource) {
    New(u"KEEP");
    Replace(u"EXPORT KEEP()\nBEGIN\nZ:=1;\nEND;");
    OpenCatalog();
    SelectProgram(u"KEEP");
    Keys({k_f1});
    // The source was stored by OpenCatalog above, so only this later typing is lost.
    Type(u"junk");
    Keys({k_on, k_enter});
    EXPECT_EQ(View(), k_viewProgramCatalog);
    EXPECT_EQ(Source(u"KEEP"), "EXPORT KEEP()\nBEGIN\nZ:=1;\nEND;");
}

// The source is read before the old file goes: a program not yet loaded since start-up
// keeps its text under the new name.
TEST_F(ProgramEditor, RenameKeepsTheSourceAcrossARestart) {
    New(u"OLD");
    Replace(u"EXPORT OLD()\nBEGIN\nZ:=3;\nEND;");
    OpenCatalog();
    Restart();
    OpenCatalog();
    SelectProgram(u"OLD");
    Keys({k_f3, k_f2});  // OTHER, RENAME
    ASSERT_NE(dynamic_cast<Cdialog*>(g_desktop->Focus()), nullptr);
    Name(u"NEW1");
    // The 6 is the size of the three-character name in bytes.
    EXPECT_EQ(SysFindProgram(u"OLD", 6), -1);
    Restart();
    // Renaming changes the program's name, not its text: the source under NEW1 still exports OLD.
    EXPECT_EQ(Source(u"NEW1"), "EXPORT OLD()\nBEGIN\nZ:=3;\nEND;");
    EXPECT_EQ(SysFindProgram(u"OLD", 6), -1);
}

TEST_F(ProgramEditor, NamesAreRefusedWhenInvalidOrTakenInAnyCase) {
    New(u"ABC");
    OpenCatalog();
    New(u"XYZ");
    OpenCatalog();
    SelectProgram(u"XYZ");
    struct Case {
        const char16_t* name;
        const char* message;
    };
    // Taken names are matched in any case, so abc clashes with ABC. SIN is refused as invalid
    // because it is the name of a built-in function.
    const Case cases[] = {
        {u"a/b", "ER: Invalid input"},
        {u"abc", "A program with same name already exists"},
        {u"ABC", "A program with same name already exists"},
        {u"SIN", "ER: Invalid input"},
    };
    for (const Case& c : cases) {
        Keys({k_f3, k_f2});
        Name(c.name);
        EXPECT_EQ(Message(), c.message) << Ascii(c.name);
        Keys({k_enter});  // the message
        ASSERT_NE(dynamic_cast<Cdialog*>(g_desktop->Focus()), nullptr) << Ascii(c.name);
        Keys({k_on, k_on});  // the form, then the OTHER bar
    }
    // Its own name in another case is a rename.
    Keys({k_f3, k_f2});
    // The check for taken names has to leave out the program being renamed, or xyz would clash
    // with XYZ itself.
    Name(u"xyz");
    EXPECT_EQ(Message(), "");
    EXPECT_GE(SysFindProgram(u"xyz", 6), 0);
}

TEST_F(ProgramEditor, DeleteAsksAndRemovesTheFile) {
    New(u"GONE");
    Replace(u"EXPORT GONE()\nBEGIN\nEND;");
    OpenCatalog();
    // Leaving the editor is enough to write the file, and seeing it here gives the check after the
    // delete its meaning.
    ASSERT_TRUE(m_folder.Exists("GONE.qvprgm"));
    SelectProgram(u"GONE");
    // Code 20 is the delete key, k_del in lists_fixture.h.
    Keys({20});
    EXPECT_EQ(Message(), "Are you sure you want to delete this program?");
    Keys({k_enter});
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_FALSE(m_folder.Exists("GONE.qvprgm"));
}

TEST_F(ProgramEditor, CmdsAndTemplatesInsertTheirTexts) {
    New(u"TPL");
    Replace(u"");
    Keys({k_f5, k_shift, k_f3});  // CMDS, shifted FOR
    EXPECT_EQ(EditorText(), "FOR  FROM  TO  STEP  DO\nEND;");
    Replace(u"");
    // CMDS put its own bar on the menu. Unless that is popped, F6 would not be the editor's TMPLT
    // key.
    ToolkitLinks().menu->PopMenu(true);  // back to the editor bar
    Keys({k_f6});                        // TMPLT
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    // Down goes to the second group, right opens it, and the next down goes to its second
    // template.
    Keys({k_down, k_right, k_down, k_enter});  // Branch, IF THEN ELSE
    EXPECT_EQ(EditorText(), "IF THEN\n\nELSE\n\nEND;\n");
}

// The open editor is part of the saved state: a restart reopens it on the same program with
// the text that leaving stored.
TEST_F(ProgramEditor, AnOpenEditorComesBackAfterARestart) {
    New(u"BACK");
    Replace(u"EXPORT BACK()\nBEGIN\nZ:=9;\nEND;");
    Restart();
    EXPECT_EQ(View(), k_viewProgramEditor);
    EXPECT_EQ(EditorText(), "EXPORT BACK()\nBEGIN\nZ:=9;\nEND;");
    EXPECT_EQ(Ascii(ProgramEditorProgram()->GetName()), "BACK");
    // Stored already: exit without saving keeps it.
    Keys({k_on});
    // No question appears, unlike for a new program never stored, because the restart had already
    // saved this text.
    EXPECT_EQ(Message(), "");
    OpenCatalog();
    EXPECT_EQ(SysProgramCount(), 1);
}

TEST_F(ProgramEditor, TheCatalogSelectionComesBackAfterARestart) {
    New(u"P1");
    New(u"P2");
    OpenCatalog();
    // P1 is the older program and so not on the top row; a selection merely reset to the top would
    // give P2.
    SelectProgram(u"P1");
    Restart();
    ASSERT_EQ(View(), k_viewProgramCatalog);
    EXPECT_EQ(Ascii(ProgramCatalogRowProgram(ProgramCatalogBox()->Selected())->GetName()), "P1");
}

// The form has room for ten parameters; the call with ten arguments then fails, and says so.
TEST_F(ProgramEditor, TwelveParametersGetTenFieldsAndTheFailedCallIsShown) {
    New(u"MANY");
    Replace(u"EXPORT MANY(p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12)\nBEGIN\nZ:=p1;\nEND;");
    OpenCatalog();
    SelectProgram(u"MANY");
    Keys({k_f6});
    auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    ASSERT_NE(form, nullptr);
    // Twelve parameters are declared but the form stops at ten. The tenth field's position is
    // checked as well, so a change to the form's layout shows up here.
    EXPECT_EQ(form->Template()->editCount, 10);
    EXPECT_EQ(form->Template()->edits[9].x, 178);
    EXPECT_EQ(form->Template()->edits[9].y, 82);
    // The fields are accepted as they stand. Ten arguments do not fit twelve parameters, so the
    // call fails; the test asks only for some message, not for its wording.
    Keys({k_enter});
    EXPECT_NE(Message(), "");
    EXPECT_EQ(Value(u"Z"), "0");
}

// A view switch from outside (a link packet) with the function choice open leaves nothing of
// the catalog on the screen.
TEST_F(ProgramEditor, LeavingTheCatalogClosesTheFunctionChoice) {
    New(u"TWO");
    Replace(u"EXPORT AX()\nBEGIN\nZ:=1;\nEND;\nEXPORT BX()\nBEGIN\nZ:=2;\nEND;");
    OpenCatalog();
    SelectProgram(u"TWO");
    Keys({k_f6});
    ASSERT_NE(DesktopFocusedChoose(), nullptr);
    // The view is switched directly, not by a key, so the open choice gets no key that would close
    // it first.
    SysSetView(SysSystemView(k_viewNoteCatalog));
    int boxes = 0;
    // Each CChoose directly on the desktop adds one. A function choice or program catalog left
    // behind would raise the count above 1.
    for (Cbitmap* c = g_desktop->FirstChild(); c; c = c->NextSibling())
        boxes += dynamic_cast<CChoose*>(c) != nullptr;
    EXPECT_EQ(boxes, 1);  // the note catalog's
    EXPECT_EQ(DesktopFocusedChoose(), NoteCatalogBox());
    Keys({k_shift, k_one});
    EXPECT_EQ(DesktopFocusedChoose(), ProgramCatalogBox());
    // Z would be 1 or 2 if closing the choice had run one of the functions.
    EXPECT_EQ(Value(u"Z"), "0");
}

TEST_F(ProgramEditor, SendWithoutALinkShowsTheLinksMessage) {
    New(u"SND");
    OpenCatalog();
    SelectProgram(u"SND");
    Keys({k_f4});
    EXPECT_EQ(Message(), "USB error. Please disconnect and replug cable.");
}

TEST_F(ProgramEditor, SortAlphabeticallyAndSaveAsAppendsACopy) {
    New(u"ZED");
    Replace(u"EXPORT ZED()\nBEGIN\nZ:=4;\nEND;");
    // New goes through the catalog first, and that stores ZED's source before ALF is made.
    New(u"ALF");
    OpenCatalog();
    EXPECT_EQ(Ascii(ProgramCatalogRowProgram(1)->GetName()), "ALF");  // the newest first
    Keys({k_f3, k_f3});                                               // OTHER, SORT
    ASSERT_NE(DesktopFocusedChoose(), nullptr);
    Keys({k_down, k_enter});  // Alphabetically
    EXPECT_EQ(Ascii(ProgramCatalogRowProgram(1)->GetName()) +
                  Ascii(ProgramCatalogRowProgram(2)->GetName()),
              "ALFZED");
    SelectProgram(u"ZED");
    Keys({k_f1});  // SAVE on the OTHER bar, which stays pushed
    auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Ascii(form->FieldText(0).c_str()), "ZED");
    Name(u"ZCOPY");
    EXPECT_EQ(View(), k_viewProgramEditor);
    // The copy takes the source unchanged, so ZCOPY still exports ZED.
    EXPECT_EQ(Source(u"ZCOPY"), "EXPORT ZED()\nBEGIN\nZ:=4;\nEND;");
    // This index counts from 0 in the program list itself, whatever order the catalog shows; the
    // copy is its last entry.
    EXPECT_EQ(Ascii(SysProgramAt(SysProgramCount() - 1)->GetName()), "ZCOPY");
    EXPECT_EQ(Source(u"ZED"), "EXPORT ZED()\nBEGIN\nZ:=4;\nEND;");
}

TEST_F(ProgramEditor, ClearDeletesEveryProgram) {
    New(u"C1");
    New(u"C2");
    OpenCatalog();
    // Code 71 is the clear key, k_clear in lists_fixture.h. It acts on the whole list, so no
    // program is selected first.
    Keys({71});
    EXPECT_EQ(Message(), "Are you sure you want to delete all programs?");
    Keys({k_enter});
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_FALSE(m_folder.Exists("C1.qvprgm"));
}

TEST_F(ProgramEditor, GoldenScreenOfTheEditor) {
    New(u"GOLD");
    Replace(k_twoParameters);
    // A full repaint and an idle queue come before the comparison, so that the picture is
    // complete; diff is printed if it does not match.
    m_screen.Desktop().Repaint(true);
    m_screen.RunUntilIdle();
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(QV_TEST_DATA_DIR "/golden", "program_editor", &diff))
        << diff;
}

}  // namespace
