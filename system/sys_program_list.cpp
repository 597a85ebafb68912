// The program list kept for the system object, the deferred syntax-error message and the
// programs' part of the evaluator's name resolution.

#include "system/sys_program_list.h"

#include <algorithm>

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/obj.h"
#include "platform/hal_file_names.h"
#include "platform/sys_texts.h"
#include "system/sys_program.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

// Holds the programs as owned pointers in catalog order and mirrors their names into the system
// object's m_programs while that object exists. Start-up loading fills the vector, and adding,
// moving and deleting keep the mirror in step. Lookups turn a name into an index and then into a
// borrowed pointer, which dangles once that program is deleted or the list is freed. Name
// resolution walks the same vector, so its order decides which program answers when several export
// the same name.
std::vector<TProgram*> s_programs;

constexpr std::size_t k_programNameUnits = 32;

std::vector<std::u16string>* Names() { return SysObject() ? &SysObject()->m_programs : nullptr; }

void ForgetName(const std::u16string& name) {
    if (auto* names = Names()) std::erase(*names, name);
}

}  // namespace

bool SysAddProgramFile(const char16_t* baseName) {
    if (!HalFileNameToUtf8(baseName)) return false;
    // The name mirror is left alone here; SysLoadProgramList rebuilds it once its loop is done.
    s_programs.push_back(new TProgram(baseName));
    return false;
}

void SysAddProgram(TProgram* program) {
    s_programs.push_back(program);
    auto* names = Names();
    // The pointer is appended in any case, but a name already in the mirror is not entered twice.
    if (names && std::find(names->begin(), names->end(), program->GetName()) == names->end())
        names->emplace_back(program->GetName());
}

int SysFindProgram(const char16_t* name, std::size_t bytes) {
    // The length comes in bytes and a unit takes two: 10 bytes give 5 units, while 80 give 40, cut
    // to 32. The loop then stops at the first zero, so a zero-padded 64-byte field holding "AB" is
    // searched as 2 units.
    std::size_t n = std::min(bytes / 2, k_programNameUnits);
    for (std::size_t k = 0; k < n; ++k) {
        if (name[k] == 0) {
            n = k;
            break;
        }
    }
    for (std::size_t i = 0; i < s_programs.size(); ++i) {
        if (s_programs[i]->MatchesName(name, n)) return int(i);
    }
    return -1;
}

TProgram* SysGetProgram(const char16_t* name, std::size_t bytes) {
    int i = SysFindProgram(name, bytes);
    return i < 0 ? nullptr : s_programs[std::size_t(i)];
}

int SysProgramCount() { return int(s_programs.size()); }

void SysMoveProgram(int from, int to) {
    int n = int(s_programs.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    TProgram* p = s_programs[std::size_t(from)];
    s_programs.erase(s_programs.begin() + from);
    // `to` is the final position, counted after the erase: moving 0 to 2 in A B C D leaves B C D,
    // then B C A D. The largest `to`, n - 1, equals the shortened size and inserts at the end.
    s_programs.insert(s_programs.begin() + to, p);
    if (auto* names = Names()) {
        names->clear();
        for (TProgram* q : s_programs) names->emplace_back(q->GetName());
    }
}

TProgram* SysProgramAt(int index) {
    return index >= 0 && index < int(s_programs.size()) ? s_programs[std::size_t(index)] : nullptr;
}

void SysDeleteProgram(int n, bool all) {
    // With a single program left the index is not consulted, and that program goes whatever n is.
    if (all || s_programs.size() < 2) {
        for (TProgram* p : s_programs) {
            p->DeleteFile();
            // The name is read from the program itself, so it must leave the mirror before the
            // delete.
            ForgetName(p->GetName());
            delete p;
        }
        s_programs.clear();
        return;
    }
    if (n < 0 || n >= int(s_programs.size())) return;
    TProgram* p = s_programs[std::size_t(n)];
    p->DeleteFile();
    ForgetName(p->GetName());
    delete p;
    s_programs.erase(s_programs.begin() + n);
}

// The program editor and catalog (system views 10 and 9) come with the editors; until then
// deleting by name only deletes.
void SysDeleteProgramByName(const char16_t* name) {
    // The finder expects bytes, hence the doubling; a name longer than 32 units is matched by its
    // first 32.
    int i = SysFindProgram(name, 2 * WStrLen(name));
    if (i >= 0) SysDeleteProgram(i, false);
}

bool SysCompareProgramNames(const TProgram* a, const TProgram* b) {
    return std::u16string_view(a->GetName()) < std::u16string_view(b->GetName());
}

void SysSortProgramOrder(std::vector<int>& order) {
    // The result holds indexes into the list, which itself stays unsorted: programs B, A, C give
    // 1, 0, 2. The stable sort leaves equal names in list order.
    order.resize(s_programs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    if (!SysSettings().m_programSortByName) return;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return SysCompareProgramNames(s_programs[std::size_t(a)], s_programs[std::size_t(b)]);
    });
}

std::u16string SysSyntaxErrorText(int line) {
    const char16_t* text = SysGetString(TTextId(k_textSyntaxErrorInProgramLine));
    std::u16string out = text ? text : u"Syntax error in program line";
    // An int in base ten needs at most 11 characters and a terminator, so 16 units suffice.
    char16_t digits[16];
    WStrFromInt(line, digits, 10);
    out += u' ';
    out += digits;
    return out;
}

// Every line is reported: a program whose error lies far down is still not compiled, and
// the user must learn why.
void SysShowSyntaxError(void* line) {
    // Cleared before the desktop test, so the early return leaves no deferred action behind
    // either.
    SysSetDeferredAction(nullptr, nullptr);
    // The line number travels as the pointer's value; it is not an address and must not be
    // dereferenced.
    int n = int(reinterpret_cast<intptr_t>(line));
    if (!g_desktop) return;
    std::u16string text = SysSyntaxErrorText(n);
    SysShowMessageText(text.c_str(), nullptr, nullptr, false);
}

void SysLoadProgramList(const std::vector<std::u16string>& names) {
    SysReleasePrograms();
    for (const std::u16string& name : names) SysAddProgramFile(name.c_str());
    if (auto* list = Names()) {
        // Cleared after the loop has read `names`, so the argument may be the system object's own
        // list. The rebuild also drops the names that were refused.
        list->clear();
        for (TProgram* p : s_programs) list->emplace_back(p->GetName());
    }
}

void SysSaveAndFreePrograms() {
    for (TProgram* p : s_programs) {
        // Clear does the saving, so it has to come before the delete. The mirrored names stay,
        // leaving the catalog order in the system object.
        p->Clear();
        delete p;
    }
    s_programs.clear();
}

void SysReleasePrograms() {
    for (TProgram* p : s_programs) delete p;
    s_programs.clear();
}

namespace {

const TCmdRecord* ExportedFunction(TProgram* program, const TQVObj* identifier) {
    const char16_t* name = ObjIdentName(identifier);
    std::size_t n = ObjIdentNameLength(identifier);
    const auto& exports = program->Exports();
    // Functions sit at the front of the export table, before variables and declarations, so
    // FunctionCount ends the search.
    for (int i = 0; i < program->FunctionCount(); ++i) {
        const TProgramExport& e = exports[std::size_t(i)];
        if (e.m_kind != k_exportKindExported || e.m_name.size() != n ||
            e.m_name.compare(0, n, name, n) != 0)
            continue;
        // The table is matched first, so a program is asked to load its code for a name it exports
        // and not for every name looked up. The first match settles the result, even when it is
        // null.
        TQVObj* function = program->FindFunction(name, n);
        return function ? EvalUserFunctionRecord(function, program) : nullptr;
    }
    return nullptr;
}

const TCmdRecord* ExportedVariable(TProgram* program, const TQVObj* identifier) {
    // Checking the table first keeps a name without a variable entry from reaching the evaluator.
    if (program->FindExportedVar(ObjIdentName(identifier), ObjIdentNameLength(identifier)) < 0)
        return nullptr;
    return EvalProgramName(program, identifier, true, false);
}

}  // namespace

const TCmdRecord* SysResolvePrefixedProgramName(const TQVObj* identifier, bool variablesOnly) {
    if (ObjIdentPrefixLength(identifier) == 0) return nullptr;
    TProgram* program =
        SysGetProgram(ObjIdentPrefix(identifier), 2 * std::size_t(ObjIdentPrefixLength(identifier)));
    if (!program) return nullptr;
    // An explicit prefix goes straight to the evaluator, without the exported-kind test that
    // ExportedFunction makes.
    const TCmdRecord* r = variablesOnly ? nullptr : EvalProgramName(program, identifier, false, false);
    return r ? r : ExportedVariable(program, identifier);
}

const TCmdRecord* SysResolveProgramExport(TProgram* program, const TQVObj* identifier,
                                          bool variablesOnly) {
    if (!variablesOnly) {
        if (const TCmdRecord* r = ExportedFunction(program, identifier)) return r;
    }
    return ExportedVariable(program, identifier);
}

const TCmdRecord* SysResolveEveryProgramName(const TQVObj* identifier, bool variablesOnly) {
    for (TProgram* program : s_programs) {
        // Each program is tried completely before the next, so a variable of an earlier program
        // wins over a function of the same name in a later one.
        if (const TCmdRecord* r = SysResolveProgramExport(program, identifier, variablesOnly))
            return r;
    }
    return nullptr;
}
