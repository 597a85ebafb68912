// string and expr: an object's text and a text's value in function form.

#include <string_view>

#include "decimal/wstr.h"
#include "language/cmd_iterate.h"
#include "language/eval.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

// Whether the name is a local variable of a running program or program function, searched
// as run-time resolution does: program frames from the innermost out, up to the first one
// that runs a function or program of its own. Such names parse as calls by name.
int LocalNameResolver(const char16_t* name, int length, void* context) {
    auto* stack = static_cast<TEvalStack*>(context);
    for (TEvalFrame* frame = stack->m_current; frame; frame = frame->m_prev) {
        if (frame->m_kind != k_frameProgram) continue;
        for (TEvalLocalBlock* block = frame->m_locals; block; block = block->m_prev) {
            const char16_t* names = block->m_names;
            for (int i = 0; i < block->m_count; ++i) {
                int n = int(WStrLen(names));
                if (n == length && std::u16string_view(names, size_t(n)) == std::u16string_view(name, size_t(n))) {
                    return 0;
                }
                names += n + 1;
            }
        }
        if (frame->m_context) break;
    }
    return -1;
}

}  // namespace

TQVObj* Cmdstring(const TCmdRecord*, TQVObj** args, int) {
    char16_t* text = ObjToText(args[0]);
    if (!text) return ObjErrorObject(k_errInsufficientMemory);
    TQVObj* s = ObjNewStringFromText(text, -1, false);
    ObjFreeText(text);
    return s;
}

TQVObj* Cmdexpr(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller teller(args, count);
    if (teller.IsReentry()) return teller.TakeSlot();
    if (!ObjIsString(args[0])) return ObjErrorObject(k_errBadArgumentType);
    TQVObj* parsed = ParseText(ObjStringText(args[0]), nullptr, false, LocalNameResolver,
                               teller.Stack());
    if (ObjIsError(parsed)) return parsed;
    // The frame holds the parsed object while it is evaluated.
    teller.SetSlot(0, parsed);
    return teller.Run(parsed);
}
