// Name lookups over the command table and the pooled run-time records.

#include <new>

#include "decimal/wstr.h"
#include "language/cmd_table.h"

namespace {

// Exact UTF-16 comparison; an empty text matches nothing (the separator and end rows have
// empty names and must never be found by a name).
bool NameIs(const char16_t* name, const char16_t* text, size_t n) {
    if (n == 0) return false;
    // A name shorter than n ends the loop at its own terminating zero, which differs from the
    // text's character there, so nothing past the name is read as long as the text has no zero
    // among its first n characters.
    for (size_t i = 0; i < n; ++i) {
        if (name[i] != text[i]) return false;
    }
    // Without this test a prefix would match: with n = 2, "AB" passes the loop against a row named
    // "ABC", but name[2] is 'C', so the row is refused.
    return name[n] == 0;
}

// A linear scan of the half-open range [first, end), so the lowest row wins when two rows share a
// name. The length travels with the text, which therefore needs no terminator.
const TCmdRecord* FindInRows(int first, int end, const char16_t* text, size_t n) {
    for (int row = first; row < end; ++row) {
        if (NameIs(k_cmdTable[row].m_name, text, n)) return &k_cmdTable[row];
    }
    return nullptr;
}

}  // namespace

const TCmdRecord* CmdFindByName(const char16_t* text) {
    return FindInRows(0, k_cmdSeparatorRow, text, WStrLen(text));
}

const TCmdRecord* CmdFindRecordByName(const char16_t* text) {
    return FindInRows(0, k_cmdTableRows, text, WStrLen(text));
}

const TCmdRecord* CmdFindNamedEntry(const TQVObj* identifier) {
    if (!ObjIsIdentifier(identifier)) return nullptr;
    return FindInRows(k_cmdFirstNamedEntryRow, k_cmdSeparatorRow, ObjIdentName(identifier),
                      ObjIdentNameLength(identifier));
}

// The address of the single character serves as a text of length 1. Unlike CmdFindNamedEntry, the
// range runs on past the separator.
const TCmdRecord* CmdFindOneLetterName(char16_t c) {
    return FindInRows(k_cmdFirstNamedEntryRow, k_cmdTableRows, &c, 1);
}

int CmdRowIndex(const TCmdRecord* record) {
    if (record < k_cmdTable || record >= k_cmdTable + k_cmdTableRows) return -1;
    return static_cast<int>(record - k_cmdTable);
}

TCmdRecord* ObjCopyCmdRecord(const void* owner, const TCmdRecord* record) {
    TCmdRecord* copy = ObjAllocCmdRecord();
    if (!copy) return nullptr;
    *copy = *record;
    // The flag is added to the app's own, so 0x01 becomes 0x09; CmdRecordForFrame and
    // CmdReleaseRecord recognise the copy by it.
    copy->m_flags |= k_cmdPooled;
    // The address overwrites the packed category and syntax bytes, so Category(), SecondCategory()
    // and Syntax() mean nothing on the copy.
    copy->m_kind = CmdWordPointer(owner);
    return copy;
}

TCmdRecord* ObjNewCmdRecord(const char16_t* name, TCmdEvaluate evaluate, TCmdStore store,
                            int minimum, int maximum, const void* owner, const void* target) {
    TCmdRecord* r = ObjAllocCmdRecord();
    if (!r) return nullptr;
    *r = TCmdRecord{};
    r->m_name = name;
    r->m_evaluate = evaluate;
    r->m_store = store;
    // Both limits are cut to eight bits and must lie in 0 to 255; 256 would be stored as 0.
    r->m_minArgs = static_cast<uint8_t>(minimum);
    r->m_maxArgs = static_cast<uint8_t>(maximum);
    r->m_evaluated = 0xFFFF;
    r->m_parameter = CmdWordPointer(owner);
    r->m_flags = k_cmdPooled;
    r->m_toText = nullptr;
    r->m_helpId = CmdWordPointer(target);
    r->m_kind = CmdWordValue(0);
    return r;
}

const TCmdRecord* CmdRecordForFrame(const TCmdRecord* record) {
    // A null result means either a null input or a failed allocation.
    if (!record || !(record->m_flags & k_cmdPooled)) return record;
    TCmdRecord* copy = new (std::nothrow) TCmdRecord(*record);
    return copy;
}

void CmdReleaseRecord(const TCmdRecord* record) {
    if (record && (record->m_flags & k_cmdPooled)) ObjFreeCmdRecord(const_cast<TCmdRecord*>(record));
}
