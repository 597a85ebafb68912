// The debugger's variables browser.

#include "editors/debugger_vars.h"

#include <algorithm>
#include <memory>

#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"

namespace {

enum : std::uint32_t {
    k_textComplex = 149,
    k_textModes = 153,
    k_textReal = 160,
    k_textApp = 164,
    k_textPrograms = 542,
    k_textMatrices = 544,
    k_textLists = 545,
    k_textSystem = 1347,
    k_textVars = 1364,
};

// Where a listed variable's value is read: by name through the evaluator's variable
// records, from a program's variable slot, or from a local block's value slot.
struct TVarRef {
    std::u16string name;
    TProgram* program = nullptr;    // a program's exported variable
    TQVObj* const* slot = nullptr;  // a local variable
    // When this is false and both pointers are null, as for the variables of an app that is not
    // current, ValueOf gives an empty text.
    bool byName = false;
};

// items and refs run in parallel: the row the chooser shows at an index has its value source at
// the same index. AddVariable keeps them in step, so add rows through it.
struct TGroup {
    TChooseSource source;
    std::vector<TChooseItem> items;
    std::vector<TVarRef> refs;
};

// Groups are held by pointer so that a TGroup reference, and the address of its source, stay valid
// while the vector grows.
struct TColumn {
    TChooseSource source;
    std::vector<std::unique_ptr<TGroup>> groups;
};

// Owns everything the box points at: root refers to rows, and rows to the sources inside the
// columns. It must therefore outlive the box.
struct TBrowser {
    TEvalStack* stack = nullptr;
    std::vector<std::unique_ptr<TColumn>> columns;
    std::vector<const TLabelSource*> rows;
    TChooseSource root;
    CChoose* box = nullptr;
};

// Null while the browser is closed. The chooser callbacks find their data through it and answer
// with null or 0 when it is gone.
std::unique_ptr<TBrowser> s_browser;

// Text too long for the label is cut to k_labelUnits - 1 units, which leaves room for the
// terminator.
void SetText(TLabelSource& label, std::u16string_view text) {
    std::size_t n = std::min<std::size_t>(text.size(), k_labelUnits - 1);
    std::copy_n(text.begin(), n, label.text);
    label.text[n] = 0;
}

// Supplies the middle level of the chooser; parent is the index of the column in
// s_browser->columns.
const TLabelSource* GroupOf(CChoose*, int index, int parent, int) {
    if (!s_browser || parent < 0 || parent >= int(s_browser->columns.size())) return nullptr;
    auto& groups = s_browser->columns[std::size_t(parent)]->groups;
    return index >= 0 && index < int(groups.size()) ? &groups[std::size_t(index)]->source : nullptr;
}

int GroupCount(CChoose*, int parent, int) {
    if (!s_browser || parent < 0 || parent >= int(s_browser->columns.size())) return 0;
    return int(s_browser->columns[std::size_t(parent)]->groups.size());
}

TGroup* FindGroup(int column, int group) {
    if (!s_browser || column < 0 || column >= int(s_browser->columns.size())) return nullptr;
    auto& groups = s_browser->columns[std::size_t(column)]->groups;
    return group >= 0 && group < int(groups.size()) ? groups[std::size_t(group)].get() : nullptr;
}

// Supplies the last level, where parent is the group and grandparent the column, so they go to
// FindGroup in reverse. The returned address points into items, which must not grow while the box
// is using it.
const TLabelSource* VariableOf(CChoose*, int index, int parent, int grandparent) {
    TGroup* g = FindGroup(grandparent, parent);
    return g && index >= 0 && index < int(g->items.size()) ? &g->items[std::size_t(index)]
                                                           : nullptr;
}

int VariableCount(CChoose*, int parent, int grandparent) {
    TGroup* g = FindGroup(grandparent, parent);
    return g ? int(g->items.size()) : 0;
}

// A textId of 0 means the title is the given text instead of a message. The reference returned
// stays valid when more columns are added, because the vector holds pointers.
TColumn& AddColumn(std::uint32_t textId, std::u16string_view text) {
    auto column = std::make_unique<TColumn>();
    column->source.messageId = textId;
    if (!textId) SetText(column->source, text);
    column->source.getItem = GroupOf;
    column->source.countFn = GroupCount;
    s_browser->columns.push_back(std::move(column));
    return *s_browser->columns.back();
}

TGroup& AddGroup(TColumn& column, std::uint32_t textId, std::u16string_view text) {
    auto group = std::make_unique<TGroup>();
    group->source.messageId = textId;
    if (!textId) SetText(group->source, text);
    group->source.getItem = VariableOf;
    group->source.countFn = VariableCount;
    column.groups.push_back(std::move(group));
    return *column.groups.back();
}

// The label may be cut to fit, but the ref keeps the full name, which the value lookup needs. The
// label is made before ref is moved from.
void AddVariable(TGroup& group, TVarRef ref) {
    TChooseItem item;
    SetText(item, ref.name);
    group.items.push_back(item);
    group.refs.push_back(std::move(ref));
}

void AddNamed(TGroup& group, const char16_t* const* names, int count) {
    for (int i = 0; i < count; ++i) AddVariable(group, TVarRef{names[i], nullptr, nullptr, true});
}

void AddSequence(TGroup& group, char16_t letter) {
    for (int i = 1; i <= 10; ++i) {
        // The remainder turns the tenth name into digit 0, so the letter Z gives Z1 to Z9 and then
        // Z0.
        char16_t name[3] = {letter, char16_t(u'0' + i % 10), 0};
        AddVariable(group, TVarRef{name, nullptr, nullptr, true});
    }
}

void BuildSystem() {
    TColumn& column = AddColumn(k_textSystem, {});
    AddSequence(AddGroup(column, k_textComplex, {}), u'Z');
    AddSequence(AddGroup(column, k_textLists, {}), u'L');
    AddSequence(AddGroup(column, k_textMatrices, {}), u'M');
    static const char16_t* const k_modes[] = {u"Ans", u"HAngle", u"HDigits", u"HFormat",
                                              u"HComplex"};
    // The count is passed by hand and must match the number of names in k_modes.
    AddNamed(AddGroup(column, k_textModes, {}), k_modes, 5);
    TGroup& real = AddGroup(column, k_textReal, {});
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        char16_t name[2] = {c, 0};
        AddVariable(real, TVarRef{name, nullptr, nullptr, true});
    }
    AddVariable(real, TVarRef{u"\u03B8", nullptr, nullptr, true});
}

void AddExportedVariables(TGroup& group, TProgram* program) {
    if (!program) return;
    const auto& exports = program->Exports();
    for (int i = 0; i < program->VariableCount(); ++i) {
        // Exports list the functions first and the variables after them: with 3 functions,
        // variable 0 is entry 3. Entries beyond the list or not marked as exported are left out.
        std::size_t at = std::size_t(program->FunctionCount() + i);
        if (at >= exports.size() || exports[at].m_kind != k_exportKindExported) continue;
        AddVariable(group, TVarRef{exports[at].m_name, program, nullptr, false});
    }
}

// Only the current app's own variables have values to read.
void BuildApps() {
    TColumn& column = AddColumn(k_textApp, {});
    for (TAppInstance* app : SysAppList()) {
        TGroup& group = AddGroup(column, 0, SysAppDisplayName(app));
        const TAppDescriptor* d = app->m_header.m_descriptor;
        bool current = app == SysCurrentApp();
        // An app without a descriptor adds no rows here but still keeps its group.
        for (int g = 0; d && g < d->m_varGroupCount; ++g) {
            const TAppVarGroup& vars = d->m_varGroups[g];
            for (int i = 0; i < vars.m_count && vars.m_records; ++i)
                AddVariable(group, TVarRef{vars.m_records[i].m_name, nullptr, nullptr, current});
        }
        // These rows are read through their program's slots, so their values do not depend on
        // which app is current.
        AddExportedVariables(group, SysAppProgram(app));
    }
}

void BuildPrograms() {
    TColumn& column = AddColumn(k_textPrograms, {});
    for (int i = 0; i < SysProgramCount(); ++i) {
        TProgram* p = SysProgramAt(i);
        // The group is added before the exports are looked at, so a program that exports no
        // variables still appears, with an empty list.
        AddExportedVariables(AddGroup(column, 0, p->GetDisplayName()), p);
    }
}

// Each program frame with local variables, innermost first, titled with its function; its
// blocks outermost first, their names in order.
void BuildFrames(TEvalStack* stack) {
    for (TEvalFrame* f = stack ? stack->m_current : nullptr; f; f = f->m_prev) {
        if (f->m_kind != k_frameProgram || !f->m_locals) continue;
        const char16_t* function =
            f->m_context ? f->m_context->FunctionNameOfBody(f->m_node) : nullptr;
        // The chain leads from the newest block back through m_prev, so it is collected first and
        // then walked in reverse.
        std::vector<TEvalLocalBlock*> blocks;
        for (TEvalLocalBlock* b = f->m_locals; b; b = b->m_prev) blocks.push_back(b);
        std::u16string title = function ? function : u"";
        TColumn& column = AddColumn(0, title);
        // The chooser has three levels, so a frame's column gets a single group that repeats its
        // title.
        TGroup& group = AddGroup(column, 0, title);
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            // The names lie end to end in one buffer, each with its own terminator, so the step is
            // the length plus one: after "AB" the pointer moves 3 units.
            const char16_t* name = (*it)->m_names;
            for (int i = 0; i < (*it)->m_count;
                 ++i, name += std::char_traits<char16_t>::length(name) + 1)
                AddVariable(group, TVarRef{name, nullptr, &(*it)->m_values[i], false});
        }
    }
}

// Gives an empty text for null, for errors and for types above k_objUserFunction. The text from
// ObjToText is copied before ObjFreeText releases it.
std::u16string TextOf(const TQVObj* value) {
    if (!value || ObjIsError(value) || value->m_type > k_objUserFunction) return {};
    char16_t* text = ObjToText(value);
    std::u16string s = text ? text : u"";
    ObjFreeText(text);
    return s;
}

// Picks the source by what the ref holds: a local slot first, then a program's variable, then a
// lookup by name. Values are read at each call and not stored, so local slots must still exist
// while the browser is open.
std::u16string ValueOf(const TVarRef& ref) {
    if (ref.slot) return TextOf(*ref.slot);
    if (ref.program) {
        TQVObj** slot = ref.program->VariableSlot(ref.name.c_str(), int(ref.name.size()), false);
        return slot ? TextOf(*slot) : std::u16string();
    }
    if (!ref.byName || !s_browser) return {};
    TQVObj* value = EvalVariableByName(s_browser->stack, ref.name.c_str());
    std::u16string s = TextOf(value);
    // The looked-up value is released only after its text has been taken. The slot branches above
    // release nothing, as those values stay with their owners.
    ObjFreeIfUnused(value);
    return s;
}

// Draws the value of the selected variable below the lists. The chooser passes the innermost index
// first, while DebVariableValue takes the column first, hence the reversed order in the call.
void Footer(CChoose*, int selected, int middle, int left, Cbitmap* target, int x, int y, int width,
            int& height) {
    target->DrawRect(x, y, width, height, 0, 0);
    std::u16string value = DebVariableValue(left, middle, selected);
    // The width leaves a margin of 2 on each side and is clamped before it is packed: a width of 2
    // gives 0, where -2 would set bits all over the other fields of format.
    uint32_t format =
        FmtFont(1) | uint32_t(std::clamp(width - 4, 0, 0x1FE)) | FmtTextLevel(3) | FmtMost(127);
    target->DrawText(TDrawText{value.c_str(), x + 2, y, format, nullptr});
}

// Accepting a row chooses nothing; it closes the browser just as cancelling does.
uint32_t Notify(CChoose*, int event, uintptr_t) {
    if (event == k_chooseAccept || event == k_chooseCancel) {
        DebCloseVariables();
        return 1;
    }
    return 0;
}

}  // namespace

CChoose* DebOpenVariables(TEvalStack* stack) {
    // An open browser is closed first, so its box goes before the data it points at is replaced.
    DebCloseVariables();
    s_browser = std::make_unique<TBrowser>();
    s_browser->stack = stack;
    BuildSystem();
    BuildApps();
    BuildPrograms();
    BuildFrames(stack);
    // The rows are gathered after the last column is built, and root takes rows.data() only after
    // the last push, since growth could move the array.
    for (auto& c : s_browser->columns) s_browser->rows.push_back(&c->source);
    s_browser->root.messageId = k_textVars;
    s_browser->root.items = s_browser->rows.data();
    s_browser->root.count = int(s_browser->rows.size());
    s_browser->root.notify = Notify;
    // Without a desktop no box is made and the result is null, but the lists are built and the
    // DebVariable functions can still read them.
    if (g_desktop)
        s_browser->box = CChoose::CChooseThreeLevel(g_desktop, &s_browser->root, true, false,
                                                    Footer, nullptr, nullptr);
    return s_browser->box;
}

void DebCloseVariables() {
    if (!s_browser) return;
    // Moving the browser into a local empties s_browser first, so a callback during the delete
    // finds nothing open. The data behind the box lives until this function returns, after the box
    // is gone.
    std::unique_ptr<TBrowser> browser = std::move(s_browser);
    delete browser->box;
}

CChoose* DebVariablesBox() { return s_browser ? s_browser->box : nullptr; }

std::vector<std::u16string> DebVariableColumns() {
    std::vector<std::u16string> out;
    if (!s_browser) return out;
    for (auto& c : s_browser->columns) out.emplace_back(LabelText(&c->source, nullptr, 0, 0, 0));
    return out;
}

std::vector<std::u16string> DebVariableGroups(int column) {
    std::vector<std::u16string> out;
    if (!s_browser || column < 0 || column >= int(s_browser->columns.size())) return out;
    for (auto& g : s_browser->columns[std::size_t(column)]->groups)
        out.emplace_back(LabelText(&g->source, nullptr, 0, 0, 0));
    return out;
}

// Returns the full names from refs, not the labels, which may be cut. An index out of range gives
// an empty list.
std::vector<std::u16string> DebVariableNames(int column, int group) {
    std::vector<std::u16string> out;
    if (TGroup* g = FindGroup(column, group))
        for (const TVarRef& r : g->refs) out.push_back(r.name);
    return out;
}

// Shared by the footer and outside callers, so all three indices are checked; a bad one gives an
// empty text.
std::u16string DebVariableValue(int column, int group, int index) {
    TGroup* g = FindGroup(column, group);
    if (!g || index < 0 || index >= int(g->refs.size())) return {};
    return ValueOf(g->refs[std::size_t(index)]);
}
