// Input forms driven by keys and text on the headless screen with a started
// system: focus moves, choices, pages, editing, binding to app data, copy.
#include "system/dialog.h"

#include <cstring>
#include <functional>

#include "decimal/dec_intparts.h"
#include "system/clipboard.h"
#include "system/form_app_data.h"
#include "system/key_handler.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/choose.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

using namespace sysobj_test;

namespace {

// QV_TEST_DATA_DIR is a string literal supplied from outside the source, and the std::string
// around it is what lets + join the folder name.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// DecFromInt32 fills d and hands the value back, so a caller can use the result inside an
// expression.
TDecimal Dec(int v) {
    TDecimal d{};
    return DecFromInt32(v, d);
}

// Angle units as a choose source.
TChooseItem MakeItem(const char16_t* text) {
    // u16string::copy writes no terminator. The limit of k_labelUnits - 1 leaves the last unit as
    // TChooseItem's own initialisation set it, so a longer text is cut instead of running over the
    // end.
    TChooseItem item;
    std::u16string(text).copy(item.text, k_labelUnits - 1);
    return item;
}
// The tests compare bare indices, so the order matters: Radians is 0, Degrees is 1 and Gradians is
// 2. Reordering the items changes the expected choices throughout the tests below.
const TChooseItem k_radians = MakeItem(u"Radians"), k_degrees = MakeItem(u"Degrees"),
                  k_gradians = MakeItem(u"Gradians");
// Holds addresses of the items above, so those have to stay alive as long as any form uses the
// source. Namespace scope gives them that lifetime.
const TLabelSource* const k_angleItems[] = {&k_radians, &k_degrees, &k_gradians};
TChooseSource MakeAngles() {
    TChooseSource s;
    std::u16string(u"Angle").copy(s.text, k_labelUnits - 1);
    s.items = k_angleItems;
    // Must match the number of entries in k_angleItems. The wrap tests depend on it: one step on
    // from index 2 gives 0.
    s.count = 3;
    return s;
}
const TChooseSource k_angles = MakeAngles();

// What the form callbacks and close routines saw.
struct Log {
    // One entry per callback call in the form "event:field", in order of arrival. Tests look at
    // the last entry or compare the whole list.
    static inline std::vector<std::string> events;
    // Stays -1 until a close routine runs, then holds its ok argument: 0 after a cancel, 1 after
    // OK.
    static inline int closed = -1;
    // Format and paint events are left out of the log, so that redrawing does not disturb the
    // order the tests compare.
    static bool Callback(Cdialog*, int event, uintptr_t, int field) {
        if (event != k_formFormatValue && event != k_formPainted) {
            events.push_back(std::to_string(event) + ":" + std::to_string(field));
        }
        return event == k_formValidate;  // accepts every value
    }
    static bool Close(Cdialog*, int ok) {
        closed = ok;
        return true;
    }
};

TFormText Text(const char16_t* t) {
    TFormText f;
    f.text = t;
    return f;
}

// Builds a right-aligned number field of fixed width 60 whose default is a whole number. That
// default is what FieldText shows until something is stored or an app binding supplies another
// value.
TFormEdit NumberEdit(int x, int y, int value, const char16_t* label) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = 60;
    e.defaultValue = Dec(value);
    e.flags = k_editNumber | k_editRightAligned;
    e.label = Text(label);
    return e;
}

// Starts a system on a headless screen for each test and puts the keyboard focus on the command
// line, so a form that closes has somewhere to return it. Tests create a form from a template,
// drive it through Key and Type, then look at the form, the log, the menu labels or the focus. The
// hooks and the log are global, so the constructor sets them and the destructor clears the hooks
// again.
class Form : public ::testing::Test {
protected:
    // Declaration order matters: the system receives pointers to parts of the screen, so the
    // screen is built before it and destroyed after it.
    TTempFolder m_folder;
    THeadlessScreen m_screen;
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};

    Form() {
        SysSetKeyPoll([] { return 0; });     // flashes end at once
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
        // A closing or editing form moves the focus, and several tests check that it lands on this
        // command line.
        m_screen.Desktop().SetFocus(&m_screen.CommandLine());
        // The log is static and would otherwise still hold the events of the test before.
        Log::events.clear();
        Log::closed = -1;
    }
    // Runs before the members are destroyed, so the hooks are dropped while the system and the
    // screen still exist. An empty app data link also undoes AppData::Install.
    ~Form() override {
        SysSetKeyPoll(nullptr);
        SysSetFormAppData({});
    }
    // Posts one key code and lets SysOnKey work through the queue until it is empty. Handling a
    // key may post more, so the queue is run repeatedly, but at most 100 times so that a key which
    // keeps posting cannot hang the test. Remaining work on the screen is then run until idle.
    void Key(int code) {
        m_screen.PostKey(code);
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard) {
            m_screen.Queue().Run(SysOnKey);
        }
        m_screen.RunUntilIdle();
    }
    void Type(const char16_t* text) {
        m_screen.PostText(text);
        m_screen.RunUntilIdle();
    }
    // Gives nullptr when the focus is on something other than a form, for example on the command
    // line after a close.
    Cdialog* Focused() { return dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()); }
};

// A check box and a choice on the first row, two edit fields below them.
struct Grid {
    TFormCheck checks[1];
    TFormChoice choices[1];
    TFormEdit edits[2];
    TFormTemplate t;
    // The positions make a two by two grid: check box at (60,20), choice at (180,20), edit 0 at
    // (60,40), edit 1 at (180,40). Arrow key tests depend on these coordinates, and the value
    // tests on the defaults: Degrees, 7 and 9.
    Grid() {
        checks[0].x = 60;
        checks[0].y = 20;
        checks[0].label = Text(u"Exact");
        choices[0].x = 180;
        choices[0].y = 20;
        choices[0].width = 70;
        choices[0].source = &k_angles;
        choices[0].defaultChoice = 1;
        choices[0].label = Text(u"Angle");
        edits[0] = NumberEdit(60, 40, 7, u"Start");
        edits[1] = NumberEdit(180, 40, 9, u"Step");
        t.flags = k_formOwnOkCancel;
        t.checkCount = 1;
        t.checks = checks;
        t.choiceCount = 1;
        t.choices = choices;
        t.editCount = 2;
        t.edits = edits;
        t.callback = Log::Callback;
        t.close = Log::Close;
        t.titleId = 0;
    }
};

TEST_F(Form, ArrowsMoveByTheScoreAndWrap) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    // Each step starts where the one before it ended, so the rows cannot be reordered or removed
    // singly. The walk begins on the check box at the top left.
    struct Step {
        int key, group, index;
    } steps[] = {
        {10, k_groupChoice, 0},  // right along the row
        {15, k_groupEdit, 1},    // down below it
        {14, k_groupEdit, 0},    // left
        {9, k_groupCheck, 0},    // up
        {9, k_groupEdit, 0},     // up from the top row wraps to the bottom
        {15, k_groupCheck, 0},   // down from the bottom row wraps to the top
        {14, k_groupEdit, 1},    // left of the first field: the row above's last, wrapping
        {66, k_groupEdit, 0},    // bottom-most, first found on a tie
        {60, k_groupCheck, 0},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(form->FocusGroup(), s.group) << "key " << s.key;
        EXPECT_EQ(form->FocusIndex(), s.index) << "key " << s.key;
    }
    // Key 46 cancels: the close routine gets 0 and the focus returns to the command line. The form
    // pointer is not used after this.
    Key(46);
    EXPECT_EQ(Log::closed, 0);
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
}

TEST_F(Form, ChecksAndChoicesStepAndWrap) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    // Key 45 steps a field forward and key 49 also changes a check box, so the two together return
    // it to unchecked.
    Key(45);
    EXPECT_TRUE(form->Checked(0));
    Key(49);
    EXPECT_FALSE(form->Checked(0));
    Key(10);
    // Starting from the default 1, key 45 gives 2 and then wraps to 0, and key 40 wraps back to 2
    // and then gives 1.
    struct Step {
        int key, choice;
    } steps[] = {{45, 2}, {45, 0}, {40, 2}, {40, 1}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(form->Choice(0), s.choice);
    }
    // StepCurrentChoice answers false when it wraps. The first call moves 1 to 2 and answers true,
    // so && goes on to the second, which wraps to 0 and answers false.
    EXPECT_FALSE(form->StepCurrentChoice(1) && form->StepCurrentChoice(1));  // 1 -> 2 -> 0 wraps
    Key(20);  // delete: back to the default
    EXPECT_EQ(form->Choice(0), 1);
    // Restoring the default is reported like any other change. 256 is the field number the
    // callback gets for choice 0; edit 0 is reported as 512 in the number test.
    EXPECT_EQ(Log::events.back(), "3:256");
    // A form that is still open is deleted directly. This comes before g leaves scope, because the
    // form's template lives in g.
    delete form;
}

TEST_F(Form, ChooseKeyOpensTheListOnTheChoice) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    Key(10);
    // Menu key 1 offers the list only while a choice has the focus, hence the move to the right
    // first.
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(1)), u"CHOOS");
    Key(1);
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    // The list opens on the form's current choice, here the default 1, and not on its first row.
    EXPECT_EQ(box->Selected(), 1);
    Key(46);  // cancel keeps the choice
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    EXPECT_EQ(form->Choice(0), 1);
    Key(1);
    // Down from index 1 selects index 2, and key 50 then accepts it into the form.
    Key(15);
    Key(50);
    EXPECT_EQ(form->Choice(0), 2);
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    // The form's own menu labels must be back once the list has closed.
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(1)), u"CHOOS");
    delete form;
}

TEST_F(Form, RowsWithTheirOwnIndexStepAndWrap) {
    // Static, so that the lambdas below can use it without a capture and remain convertible to
    // plain function pointers.
    static int index = 0;
    auto current = [] { return index; };
    auto count = [] { return 3; };
    auto set = [](int i) { index = i; };
    // Starting from 0 with three rows: forward gives 1, 2, then 0 with a wrap; backward gives 2
    // with a wrap, then 1. StepChoice needs no form, only the three functions.
    struct Step {
        int direction, index;
        bool notWrapped;
    } steps[] = {{1, 1, true}, {1, 2, true}, {1, 0, false}, {-1, 2, false}, {-1, 1, true}};
    for (const Step& s : steps) {
        EXPECT_EQ(Cdialog::StepChoice(s.direction, current, count, set), s.notWrapped);
        EXPECT_EQ(index, s.index);
    }
}

TEST_F(Form, TheCallbackSeesEveryKeyFirstAndUnusedKeysBeep) {
    Grid g;
    // Answering true for k_formKey with key 15 marks that key as used. Without this the same key
    // would move the focus from the check box down to an edit field.
    g.t.callback = [](Cdialog*, int event, uintptr_t value, int) {
        return event == k_formKey && value == 15;
    };
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    Key(15);  // consumed by the callback: the focus stays
    EXPECT_EQ(form->FocusGroup(), k_groupCheck);
    // Static for the sake of the captureless poll function below. The separate assignment sets it
    // back to zero if the test body runs more than once in a process.
    static int flashes = 0;
    flashes = 0;
    SysSetKeyPoll([] { return ++flashes, 0; });  // each flash (the error sign) polls once
    Key(12);  // a key without meaning here, on a form with its own CANCL and OK
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    delete form;
}

TEST_F(Form, TypingOnAChoiceSelectsOrEditsByItsFlag) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    Key(10);
    // The choice is not editable yet, so a letter selects the item that begins with it, whatever
    // its case: "g" finds Gradians, index 2. The focus never leaves the form.
    Type(u"g");
    EXPECT_EQ(form->Choice(0), 2);
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    // Changed while the form is open. The form has to look at this template again for the next key
    // to open an edit.
    g.choices[0].editable = true;
    form->SetCurrentField(k_groupChoice, 0);
    Type(u"r");
    EXPECT_TRUE(form->Editing());
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
    // Together with the first letter the command line holds "rad", which on accept matches
    // Radians, index 0, and hands the focus back to the form.
    Type(u"ad");
    Key(50);
    EXPECT_FALSE(form->Editing());
    EXPECT_EQ(form->Choice(0), 0);
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    delete form;
}

TEST_F(Form, EditingANumberStoresItAndMovesOn) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    EXPECT_EQ(form->FieldText(0), u"7");
    form->SetCurrentField(k_groupEdit, 0);
    // The typed text is evaluated as an expression on accept, so 42 is stored and shown instead of
    // the characters 6*7.
    Type(u"6*7");
    Key(50);
    EXPECT_EQ(DecToInt32(form->Page().values[0]), 42);
    EXPECT_EQ(form->FieldText(0), u"42");
    // Accepting a value moves the focus on from edit 0 to edit 1, which is where the next text is
    // typed.
    EXPECT_EQ(form->FocusIndex(), 1);
    EXPECT_EQ(Log::events.back(), "3:512");
    // A result that is not a real keeps the edit open.
    Type(u"\"a\"");
    Key(50);
    EXPECT_TRUE(form->Editing());
    // Two keys are needed from here: the first dismisses the message, the second cancels the edit.
    // The field then still has its default 9.
    Key(50);  // the message
    Key(46);  // leaves the edit
    EXPECT_FALSE(form->Editing());
    EXPECT_EQ(DecToInt32(form->Page().values[1]), 9);
    delete form;
}

// The template has a single edit field, no callback and no neighbouring pages. Accepting 5
// therefore both stores the value and closes the form with ok = 1.
TEST_F(Form, AcceptOnAOnePageFormWithBit2PressesOk) {
    TFormEdit edits[1] = {NumberEdit(100, 30, 1, u"N")};
    TFormTemplate t;
    t.flags = k_formOkOnAccept;
    t.editCount = 1;
    t.edits = edits;
    // The edit field has the focus from the start, so typing opens the edit without a key to reach
    // it.
    t.focusGroup = k_groupEdit;
    t.close = Log::Close;
    CdialogCreate(&t, nullptr);
    Type(u"5");
    Key(50);
    EXPECT_EQ(Log::closed, 1);
    EXPECT_EQ(Focused(), nullptr);
}

TEST_F(Form, PageKeysTurnTheChainAndShowThePageNumber) {
    Grid pages[4];
    // Links the templates both ways, with nullptr at the two ends. Creating the form from the
    // first template is enough for it to find all four pages.
    for (int i = 0; i < 4; ++i) {
        pages[i].t.prev = i > 0 ? &pages[i - 1].t : nullptr;
        pages[i].t.next = i < 3 ? &pages[i + 1].t : nullptr;
    }
    Cdialog* form = CdialogCreate(&pages[0].t, nullptr);
    EXPECT_EQ(form->PageCount(), 4);
    // Every page was initialised once (event 0), after the opening (event 4).
    EXPECT_EQ(Log::events, (std::vector<std::string>{"4:0", "0:0", "0:0", "0:0", "0:0"}));
    // Each page keeps its own field state. The check box set here is looked at again after a visit
    // to page 4.
    Key(45);  // a change on page 1 survives turning pages
    form->GoToPage(4);
    EXPECT_EQ(form->PageNumber(), 4);
    // The label is written with a superscript page number, a fraction slash and a subscript count.
    // Superscript one is U+00B9, outside the block of the superscript four, so the two labels
    // cover both ranges.
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(3)), u"PAGE \u2074\u2044\u2084");
    int beeps = 0;
    // Key 117 turns to the next page where there is one. On page 4 it moves the focus down
    // instead, to the row of edit fields.
    Key(117);  // the last page: the bottom-most field instead
    EXPECT_EQ(form->PageNumber(), 4);
    EXPECT_EQ(form->FocusGroup(), k_groupEdit);
    (void)beeps;
    form->GoToPage(1);
    EXPECT_TRUE(form->Checked(0));
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(3)), u"PAGE \u00B9\u2044\u2084");
    delete form;
}

// An app data block of two values and its defaults.
struct AppData {
    static inline uint8_t block[32];
    static inline uint8_t defaults[32];
    static inline int changed = 0;
    // The validator of the first field: 5 passes and 50 is refused.
    static bool Small(const TDecimal& v) { return DecToInt32(v) <= 10; }
    // Each binding starts with the byte offset of its value in the block, followed by its
    // validator. The second field has none, so its values are not checked here.
    static inline TFormBinding bindings[2] = {{0, Small, 0}, {16, nullptr, 0}};
    // Passes each event on to BindAppData, which does the reading, storing and clearing. The count
    // 2 must match the bindings array.
    static bool Callback(Cdialog* form, int event, uintptr_t value, int field) {
        return form->BindAppData(event, value, field, 2, bindings, false);
    }
    // Gives the block 3 and 4 and the defaults 1 and 2. These differ from each other and from the
    // template's 7 and 9, so a test can tell where a shown value came from. Call it before
    // creating the form, which reads the block when it opens.
    static void Install() {
        TDecimal a = Dec(3), b = Dec(4), da = Dec(1), db = Dec(2);
        std::memcpy(block, &a, 16);
        std::memcpy(block + 16, &b, 16);
        std::memcpy(defaults, &da, 16);
        std::memcpy(defaults + 16, &db, 16);
        changed = 0;
        TFormAppData links;
        links.dataBlock = [](std::size_t* n) -> uint8_t* {
            *n = sizeof block;
            return block;
        };
        links.defaults = [](std::size_t* n) -> const uint8_t* {
            *n = sizeof defaults;
            return defaults;
        };
        links.markChanged = [](uint32_t flags) { changed = int(flags); };
        SysSetFormAppData(links);
    }
    // Reads a value straight from the block, without the form, to show what was really stored. The
    // memcpy avoids treating a byte array as a TDecimal object.
    static int Slot(int k) {
        TDecimal d;
        std::memcpy(&d, block + 16 * k, 16);
        return DecToInt32(d);
    }
};

TEST_F(Form, BoundFieldsReadStoreAndClearToTheAppDefaults) {
    AppData::Install();
    Grid g;
    g.t.callback = AppData::Callback;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    // The bound values take the place of the template defaults 7 and 9.
    EXPECT_EQ(form->FieldText(0), u"3");
    EXPECT_EQ(form->FieldText(1), u"4");
    form->SetCurrentField(k_groupEdit, 1);
    Type(u"8");
    Key(50);
    EXPECT_EQ(AppData::Slot(1), 8);
    EXPECT_EQ(AppData::changed, 3);
    // Clearing resets both fields, in the app's block as well as in the text shown.
    Key(71);  // CLEAR
    EXPECT_EQ(AppData::Slot(0), 1);
    EXPECT_EQ(AppData::Slot(1), 2);
    EXPECT_EQ(form->FieldText(0), u"1");
    EXPECT_EQ(form->FieldText(1), u"2");
    form->SetCurrentField(k_groupEdit, 0);
    Type(u"5");
    Key(50);
    EXPECT_EQ(AppData::Slot(0), 5);
    form->SetCurrentField(k_groupEdit, 0);
    // For a bound field delete goes to the app's default 1, not to the template's 7.
    Key(20);  // delete: the app's default for this field
    EXPECT_EQ(AppData::Slot(0), 1);
    delete form;
}

TEST_F(Form, ARefusingValidatorWinsWithOrWithoutAMessage) {
    AppData::Install();
    for (uint32_t message : {0u, 1609u}) {
        // Bindings are shared static data, so the id is set before the form is made and put back
        // to 0 after the loop for later tests.
        AppData::bindings[0].messageId = message;
        Grid g;
        g.t.callback = AppData::Callback;
        Cdialog* form = CdialogCreate(&g.t, nullptr);
        form->SetCurrentField(k_groupEdit, 0);
        // 50 is above the limit of 10 in Small, so the stored 3 must survive. Because nothing is
        // written, the second round starts from the same block without another Install.
        Type(u"50");
        Key(50);
        EXPECT_EQ(AppData::Slot(0), 3) << message;
        EXPECT_EQ(form->FieldText(0), u"3") << message;
        EXPECT_FALSE(form->Editing());
        Key(50);  // the refusal's message
        EXPECT_EQ(m_screen.Desktop().Focus(), form);
        delete form;
    }
    AppData::bindings[0].messageId = 0;
}

TEST_F(Form, CopyGivesTheFocusedFieldsText) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    // The actions build on one another: the check box has the focus first, and later rows depend
    // on the state left by earlier ones. Mask 3 selects edits 0 and 1 by their bits, so both texts
    // are copied, joined by a comma.
    struct Step {
        std::function<void()> act;
        const char16_t* copied;
    } steps[] = {
        {[] {}, u"FALSE"},
        {[&] { form->SetCheck(1); }, u"TRUE"},
        {[&] { form->SetCurrentField(k_groupChoice, 0); }, u"Degrees"},
        {[&] { form->SetCurrentField(k_groupEdit, 1); }, u"9"},
        {[&] { form->SetCopyMask(3); }, u"7,9"},
    };
    for (auto& s : steps) {
        s.act();
        Key(79);
        std::u16string text;
        SysClipboardText(text);
        EXPECT_EQ(text, s.copied);
    }
    char16_t small[3];
    // Mask 0 goes back to the focused field, which is still edit 1 from the steps above.
    form->SetCopyMask(0);
    form->SetFieldText(1, u"12345");
    form->CopyText(small, 3);
    EXPECT_EQ(std::u16string(small), u"1");  // an edit field keeps size - 2
    delete form;
}

TEST_F(Form, EditKeyStartsWithThePresentText) {
    Grid g;
    Cdialog* form = CdialogCreate(&g.t, nullptr);
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(0)), u"");  // a check box is not edited
    form->SetCurrentField(k_groupEdit, 1);
    // Menu key 0 opens the edit with the field's text already in the command line, whereas typing
    // a character starts a fresh one.
    Key(0);
    ASSERT_TRUE(form->Editing());
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"9"));
    Key(46);
    EXPECT_FALSE(form->Editing());
    EXPECT_EQ(m_screen.Desktop().Focus(), form);
    delete form;
}

TEST_F(Form, SavedStateComesBackOnEveryPage) {
    Grid first, second;
    first.t.next = &second.t;
    second.t.prev = &first.t;
    std::vector<uint8_t> bytes;
    {
        Cdialog* form = CdialogCreate(&first.t, nullptr);
        form->SetCheck(1);
        form->NextPage();
        form->SetCurrentField(k_groupChoice, 0);
        form->SetChoice(2);
        form->SetCurrentField(k_groupEdit, 0);
        ASSERT_TRUE(form->CommitEdit(Dec(12)));
        // Moves the focus to the choice, so that the saved state holds a focus other than the edit
        // field used last.
        form->SetCurrentField(k_groupChoice, 0);
        bytes = form->SaveState();
        delete form;
    }
    // A second form from the same templates starts with their defaults, so the values found below
    // can only come from the saved bytes.
    Cdialog* form = CdialogCreate(&first.t, nullptr);
    form->RestoreState(bytes);
    EXPECT_EQ(form->PageNumber(), 2);
    EXPECT_EQ(form->FocusGroup(), k_groupChoice);
    EXPECT_EQ(form->Choice(0), 2);
    EXPECT_EQ(DecToInt32(form->Page().values[0]), 12);
    form->PrevPage();
    EXPECT_TRUE(form->Checked(0));
    // A cut-off state changes nothing.
    for (std::size_t cut : {std::size_t{6}, bytes.size() / 2, bytes.size() - 1}) {
        TSerialStream r = TSerialStream::Reader(bytes.data(), cut);
        form->Serialize(r);
        EXPECT_EQ(form->PageNumber(), 1) << cut;
        EXPECT_TRUE(form->Checked(0)) << cut;
        EXPECT_EQ(form->FieldText(1), u"9") << cut;
    }
    delete form;
}

// Two pages, each the other's next and previous.
void LinkInARing(Grid& first, Grid& second) {
    first.t.next = &second.t;
    first.t.prev = &second.t;
    second.t.next = &first.t;
    second.t.prev = &first.t;
}

// Pages linked in a ring (the last page's next is the first): a state read back finds the first
// page's template in a bounded walk, and a state that fails its checks (a page or choice the
// form cannot have, bytes past the state) changes nothing.
TEST_F(Form, ARingOfPagesReadsItsStateBackAndRefusesDamage) {
    Grid first, second;
    LinkInARing(first, second);
    Cdialog* form = CdialogCreate(&first.t, nullptr);
    form->SetCheck(1);
    form->NextPage();
    // Taken on page 2 with the first page's check box on. The new form below starts on page 1 with
    // it off, so even a partly applied state would show.
    const std::vector<uint8_t> good = form->SaveState();
    delete form;
    form = CdialogCreate(&first.t, nullptr);
    // Takes the bytes by value, which keeps them alive while the stream reads from them, and
    // answers whether the stream came through unbroken.
    auto read = [&](std::vector<uint8_t> bytes) {
        TSerialStream r = TSerialStream::Reader(bytes.data(), bytes.size());
        form->Serialize(r);
        return !r.IsBroken();
    };
    // Overwrites four bytes, lowest byte first, in a copy, so good itself stays intact. For
    // example 1000 becomes E8 03 00 00 in hexadecimal.
    auto word = [](std::vector<uint8_t> bytes, std::size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(v) >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // The offsets 0, 8 and 16 are tied to the layout of the saved state and have to move with it
    // if that layout changes.
    for (const std::vector<uint8_t>& bad :
         {word(good, 0, 0), word(good, 0, 1000), word(good, 8, 7), word(good, 16, 99), longer}) {
        EXPECT_FALSE(read(bad));
        EXPECT_EQ(form->PageNumber(), 1);
        EXPECT_FALSE(form->Checked(0));
    }
    // The same form still accepts the intact state after all the refusals.
    EXPECT_TRUE(read(good));
    EXPECT_EQ(form->PageNumber(), 2);
    delete form;
}

// Two pages linked in a ring are two pages: paging on from the last turns back to the first
// page's own state, and back from the first reaches the last; the page key counts two.
TEST_F(Form, ARingOfTwoPagesTurnsRound) {
    Grid first, second;
    LinkInARing(first, second);
    Cdialog* form = CdialogCreate(&first.t, nullptr);
    EXPECT_EQ(form->PageCount(), 2);
    // Only the first page's box is set, so the check box tells the two pages' states apart after
    // each turn.
    form->SetCheck(1);
    struct Step {
        bool forward;
        int page;
        const TFormTemplate* shown;
        bool firstCheck;  // the first check box as the current page holds it
    };
    const Step steps[] = {{true, 2, &second.t, false},
                          {true, 1, &first.t, true},
                          {false, 2, &second.t, false},
                          {false, 1, &first.t, true},
                          {true, 2, &second.t, false}};
    for (const Step& s : steps) {
        EXPECT_TRUE(s.forward ? form->NextPage() : form->PrevPage());
        EXPECT_EQ(form->PageNumber(), s.page);
        EXPECT_EQ(form->Template(), s.shown);
        EXPECT_EQ(form->Checked(0), s.firstCheck);
    }
    delete form;
}

// A chain of pages stops at its ends.
TEST_F(Form, AChainOfPagesStopsAtItsEnds) {
    Grid first, second;
    first.t.next = &second.t;
    second.t.prev = &first.t;
    Cdialog* form = CdialogCreate(&first.t, nullptr);
    EXPECT_EQ(form->PageCount(), 2);
    // Turning past an end answers false and leaves the page as it was, unlike in the ring above.
    EXPECT_FALSE(form->PrevPage());
    EXPECT_TRUE(form->NextPage());
    EXPECT_FALSE(form->NextPage());
    EXPECT_EQ(form->PageNumber(), 2);
    delete form;
}

TEST_F(Form, GoldenTwoPagesWithEveryFieldKind) {
    TFormLabel labels[1];
    labels[0].x = 4;
    labels[0].y = 80;
    labels[0].width = 200;
    labels[0].label = Text(u"Values apply to every plot");
    Grid first, second;
    first.t.labelCount = 1;
    first.t.labels = labels;
    first.t.next = &second.t;
    second.t.prev = &first.t;
    first.edits[1].prompt = u"Enter the step";
    first.t.titleFn = [](Cdialog*, uint32_t) -> const char16_t* { return u"Plot Setup"; };
    Cdialog* form = CdialogCreate(&first.t, nullptr);
    // The three keys tick the check box, go down to edit 0 and right to edit 1. The picture is
    // thus taken with the focus on the field that was given a prompt.
    Key(45);
    Key(15);
    Key(10);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "form_two_pages", &diff)) << diff;
    delete form;
}

}  // namespace
