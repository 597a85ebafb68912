// Registered routines of command rows, one slot pair per row.

#include "language/cmd_registry.h"

#include "language/cmd_routines.h"

namespace {

// Both arrays are indexed by CmdRowIndex, and a null entry means that nothing is registered for
// that row.
TCmdEvaluate s_evaluate[k_cmdTableRows] = {};
TCmdStore s_store[k_cmdTableRows] = {};

}  // namespace

bool CmdRegisterRoutine(const char16_t* rowName, TCmdEvaluate evaluate, TCmdStore store) {
    const TCmdRecord* record = CmdFindRecordByName(rowName);
    int row = CmdRowIndex(record);
    // This test must precede any use of `record`, which an unknown name leaves without a row.
    if (row < 0) return false;
    // The store column is checked only when a store routine is given. A later registration
    // replaces both slots, so a null store clears an earlier one.
    bool open = record->m_evaluate == CmdRegisteredEvaluate &&
                (!store || record->m_store == CmdRegisteredStore);
    if (!open) return false;
    s_evaluate[row] = evaluate;
    s_store[row] = store;
    return true;
}

void CmdClearRegisteredRoutines() {
    for (int i = 0; i < k_cmdTableRows; ++i) {
        s_evaluate[i] = nullptr;
        s_store[i] = nullptr;
    }
}

TQVObj* CmdRegisteredEvaluate(const TCmdRecord* record, TQVObj** args, int count) {
    int row = CmdRowIndex(record);
    // The record is passed on, so one routine can serve several rows and tell them apart.
    if (row >= 0 && s_evaluate[row]) return s_evaluate[row](record, args, count);
    return CmdUndefinedNative(record, args, count);
}

TQVObj* CmdRegisteredStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    int row = CmdRowIndex(record);
    if (row >= 0 && s_store[row]) return s_store[row](record, value, args, count);
    return CmdStoreUndefinedNative(record, value, args, count);
}
