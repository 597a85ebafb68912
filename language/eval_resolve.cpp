// Run-time name resolution: a prefixed name through its app or program, then the local
// variables of the running program frames up to the first program boundary, then the
// running program's own functions and variables, then the apps and programs of the system
// (through the registered host). Also the records of local and program variables.

#include "decimal/wstr.h"
#include "language/cmd_variables.h"
#include "language/eval.h"
#include "language/eval_fast.h"
#include "language/eval_host.h"
#include "language/eval_program.h"
#include "language/obj_new.h"

namespace {

bool SameName(const char16_t* a, int n, const char16_t* b) {
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return b[n] == 0;
}

// Where the parser's binding says the name is: blocks still to pass (none: -1) and the
// name's place in the block it reaches.
struct TLocalHint {
    int m_blocks = -1;
    int m_index = 0;
};

TLocalHint HintOf(const TQVObj* call) {
    uint32_t binding = ObjCallBinding(call);
    if (binding == 0 || !EvalShortcutsOn()) return TLocalHint{};
    return TLocalHint{int(binding & 0xFF) - 1, int((binding >> 8) & 0xFF)};
}

// Step 2: the local blocks of the program frames from the current one outward; a program
// frame with a context ends the walk. Also reports the first program context met. A block
// whose name bits lack the name's bit is passed without comparing names; the block the hint
// names answers at once when the hinted name is the name sought, which is what the search
// would find there, as the blocks before it were searched and its names are distinct.
TQVObj** FindLocalSlot(TEvalStack* stack, const TQVObj* identifier, TLocalHint hint,
                       TEvalProgram** context, const char16_t** entryName) {
    const char16_t* name = ObjIdentName(identifier);
    int n = ObjIdentNameLength(identifier);
    uint64_t bit = 0;  // the name's bit, once a block must be searched
    for (TEvalFrame* frame = stack->m_current; frame; frame = frame->m_prev) {
        if (frame->m_kind != k_frameProgram) continue;
        for (TEvalLocalBlock* block = frame->m_locals; block; block = block->m_prev) {
            if (hint.m_blocks-- == 0 && hint.m_index < block->m_count && !block->m_repeats &&
                SameName(name, n, block->m_entries[hint.m_index])) {
                *entryName = block->m_entries[hint.m_index];
                return &block->m_values[hint.m_index];
            }
            if (!bit) bit = EvalNameBit(name, n);
            if (!(block->m_nameBits & bit)) continue;
            for (int i = 0; i < block->m_count; ++i) {
                if (SameName(name, n, block->m_entries[i])) {
                    *entryName = block->m_entries[i];
                    return &block->m_values[i];
                }
            }
        }
        if (frame->m_context) {
            *context = frame->m_context;
            return nullptr;
        }
    }
    return nullptr;
}

const TCmdRecord* FindLocal(TEvalStack* stack, const TQVObj* identifier, TLocalHint hint,
                            TEvalProgram** context) {
    const char16_t* entry = nullptr;
    TQVObj** slot = FindLocalSlot(stack, identifier, hint, context, &entry);
    if (!slot) return nullptr;
    return ObjNewCmdRecord(entry, EvalLocalRead, EvalLocalStore, 0, 16, slot, nullptr);
}

bool ResolveName(TEvalStack* stack, const TQVObj* identifier, TLocalHint hint,
                 const TCmdRecord** record, bool variablesOnly) {
    *record = nullptr;
    if (!ObjIsIdentifier(identifier)) return false;
    const TEvalHost& host = EvalHost();
    if (ObjIdentPrefixLength(identifier) > 0) {
        *record = host.m_resolveName(identifier, variablesOnly, nullptr);
        if (*record) return true;
    }
    TEvalProgram* context = nullptr;
    if (stack) {
        *record = FindLocal(stack, identifier, hint, &context);
        if (*record) return true;
        if (context) {
            *record = EvalProgramName(context, identifier, variablesOnly, true);
            if (*record) return true;
        }
    }
    *record = host.m_resolveName(identifier, variablesOnly, context);
    return *record != nullptr;
}

}  // namespace

TQVObj** EvalFindLocalSlot(TEvalStack* stack, const TQVObj* call) {
    const TQVObj* identifier = ObjCallAux(call);
    if (!stack || !ObjIsIdentifier(identifier) || ObjIdentPrefixLength(identifier) > 0)
        return nullptr;
    TEvalProgram* context = nullptr;
    const char16_t* entry = nullptr;
    return FindLocalSlot(stack, identifier, HintOf(call), &context, &entry);
}

bool EvalResolveCallName(TEvalStack* stack, const TQVObj* call, const TCmdRecord** record,
                         bool variablesOnly) {
    return ResolveName(stack, ObjCallAux(call), HintOf(call), record, variablesOnly);
}

const TCmdRecord* EvalProgramName(TEvalProgram* program, const TQVObj* identifier,
                                  bool variablesOnly, bool own) {
    const char16_t* name = ObjIdentName(identifier);
    int n = ObjIdentNameLength(identifier);
    if (!variablesOnly) {
        if (TQVObj* function = program->FindUserFunction(name, n))
            return EvalUserFunctionRecord(function, program);
    }
    if (TQVObj** slot = program->VariableSlot(name, n, own)) {
        return ObjNewCmdRecord(ObjIdentName(identifier), EvalLocalRead, EvalProgramVarStore, 0, 16,
                               slot, program);
    }
    return nullptr;
}

bool EvalResolveName(TEvalStack* stack, const TQVObj* identifier, const TCmdRecord** record,
                     bool variablesOnly) {
    return ResolveName(stack, identifier, TLocalHint{}, record, variablesOnly);
}

// With index arguments an element of the list or matrix the variable holds.
TQVObj* EvalLocalRead(const TCmdRecord* record, TQVObj** args, int count) {
    return CmdIndexObject(count, *static_cast<TQVObj* const*>(record->m_parameter.m_pointer), args);
}

TQVObj* EvalLocalStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    auto** slot = static_cast<TQVObj**>(const_cast<void*>(record->m_parameter.m_pointer));
    return CmdStoreIntoObject(count, args, value, slot);
}

TQVObj* EvalProgramVarStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    TQVObj* result = EvalLocalStore(record, value, args, count);
    if (!ObjIsError(result))
        static_cast<TEvalProgram*>(const_cast<void*>(record->m_helpId.m_pointer))
            ->VariableChanged();
    return result;
}

TQVObj* EvalVariableByName(TEvalStack* stack, const char16_t* name) {
    TQVObj* identifier = ObjNewIdentifier(name, int(WStrLen(name)));
    if (ObjIsError(identifier)) return identifier;
    const TCmdRecord* record = nullptr;
    // Variables only: a user function's name must never run it here.
    bool found = EvalResolveName(stack, identifier, &record, true);
    ObjFreeIfUnused(identifier);
    if (!found) {
        record = CmdFindByName(name);
        if (!record || !record->m_store) return ObjErrorObject(0);
    }
    TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
    TQVObj* value = record->m_evaluate ? record->m_evaluate(record, slots, 0) : ObjErrorObject(0);
    CmdReleaseRecord(record);
    return value;
}

bool EvalIsVariable(TEvalStack* stack, const TQVObj* obj) {
    if (!ObjIsCall(obj)) return false;
    const TCmdRecord* record = ObjCallRecord(obj);
    if (record) return record->m_evaluate && record->m_store;
    if (!EvalResolveCallName(stack, obj, &record, false)) return false;
    bool variable = record->m_evaluate && record->m_store;
    CmdReleaseRecord(record);
    return variable;
}
