// The program debugger's hook: before a statement, the text of the statement, the variables
// it and the previous statement use with their values, whether it is a control statement,
// the next statement and the running function, handed to the registered debugger window.

#include <string>
#include <vector>

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/eval_program.h"
#include "language/obj_new.h"
#include "language/to_text.h"

namespace {

TEvalDebugger s_debugger = nullptr;

constexpr int k_firstControlRow = 32;  // IF .. KILL
constexpr int k_lastControlRow = 40;

bool IsControlStatement(const TQVObj* statement) {
    if (ObjIsProgram(statement)) return true;
    if (!ObjIsCall(statement)) return false;
    int row = CmdRowIndex(ObjCallRecord(statement));
    return row >= k_firstControlRow && row <= k_lastControlRow;
}

std::u16string TextOf(const TQVObj* obj) {
    char16_t* text = ObjToText(obj);
    std::u16string s = text ? text : u"";
    ObjFreeText(text);
    return s;
}

// The previous step's names, then this statement's names not yet among them; at most 16.
void UpdateNames(TEvalStack* stack, TQVObj* statement, std::vector<std::u16string>& names) {
    const char16_t* p = stack->m_debugNames;
    for (int i = 0; i < stack->m_debugNameCount; ++i, p += WStrLen(p) + 1) names.emplace_back(p);
    char16_t* found = nullptr;
    int n = EvalCollectNames(statement, &found);
    const char16_t* q = found;
    for (int i = 0; i < n && q; ++i, q += WStrLen(q) + 1) {
        if (int(names.size()) >= k_evalDebugMaxNames) break;
        bool known = false;
        for (const std::u16string& s : names) known = known || s == q;
        if (!known) names.emplace_back(q);
    }
    delete[] found;
    std::u16string joined;
    for (const std::u16string& s : names) joined.append(s).push_back(0);
    delete[] stack->m_debugNames;
    stack->m_debugNames = new char16_t[joined.size() + 1];
    std::copy(joined.begin(), joined.end(), stack->m_debugNames);
    stack->m_debugNames[joined.size()] = 0;
    stack->m_debugNameCount = int(names.size());
}

// The program frames outward: the first whose block is the body of one of its program's
// user functions names the function.
std::u16string RunningFunction(TEvalStack* stack) {
    for (TEvalFrame* f = stack->m_current; f; f = f->m_prev) {
        if (f->m_kind != k_frameProgram || !f->m_context) continue;
        if (const char16_t* name = f->m_context->FunctionNameOfBody(f->m_node)) return name;
    }
    return std::u16string();
}

}  // namespace

void EvalSetDebugger(TEvalDebugger debugger) { s_debugger = debugger; }

bool EvalDebugStep(TEvalStack* stack, TQVObj* statement) {
    if (!s_debugger) return EvalHost().m_debugStep(stack, statement);
    std::vector<std::u16string> names;
    UpdateNames(stack, statement, names);
    std::vector<std::u16string> values(names.size());
    TEvalDebugView view{};
    std::u16string text = TextOf(statement);
    view.m_statement = text.c_str();
    view.m_nameCount = int(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        view.m_names[i] = names[i].c_str();
        TQVObj* value = EvalVariableByName(stack, names[i].c_str());
        bool shown = !ObjIsError(value) && value->m_type < k_objCall;
        if (shown) values[i] = TextOf(value);
        ObjFreeIfUnused(value);
        view.m_values[i] = shown ? values[i].c_str() : nullptr;
    }
    view.m_control = IsControlStatement(statement);
    if (view.m_control)
        stack->m_flags |= k_evalFlagControlShown;
    else
        stack->m_flags &= ~k_evalFlagControlShown;
    std::u16string next;
    TEvalFrame* frame = stack->m_current;
    if (frame && frame->m_kind == k_frameProgram && frame->m_next < ObjItemCount(frame->m_node)) {
        next = TextOf(ObjItems(frame->m_node)[frame->m_next]);
        view.m_next = next.c_str();
    }
    std::u16string function = RunningFunction(stack);
    view.m_function = function.empty() ? nullptr : function.c_str();
    stack->m_flags &= ~k_evalFlagStop;
    bool stop = s_debugger(stack, view);
    if (stop) stack->m_flags |= k_evalFlagStop;
    return (stack->m_flags & k_evalFlagStop) != 0;
}
