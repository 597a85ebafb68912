// Small routines shared by the object model, the parser, the printer and the evaluator:
// item stores, the user-function size, the name stack of selective evaluation, the list
// separator, unit prefix and unit name recognition, programs, bit search, parse-node chains
// and the size-limited matrix allocation of the commands.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "language/obj.h"

// Stores obj into slot i of a list or program and references it. The old item is NOT
// released: this serves fresh lists whose slots hold the static zero.
void ObjSetItem(TQVObj* list, int i, TQVObj* obj);
// Stores obj into slot i, releasing the old item and referencing the new one.
void ObjSetItemRelease(TQVObj* list, int i, TQVObj* obj);

// The in-memory byte size of a user function: the fixed part plus its zero-terminated
// name, parameter names and (flag 0x04) extra text. The two forms agree; one measures the
// strings by their lengths, the other scans for the terminating zeros up to `limit` bytes
// and gives 0 when a string runs past it (the stored-form reader's form).
size_t ObjUserFunctionSize(const TQVObj* ufn);
size_t ObjUserFunctionStringBytes(const uint8_t* strings, int count, size_t limit);

// The identifiers that selective evaluation must not expand; grows 16 entries at a time.
// It borrows its identifiers (no references are taken).
class TNameStack {
public:
    TNameStack() = default;
    TNameStack(const TNameStack&) = delete;
    TNameStack& operator=(const TNameStack&) = delete;
    ~TNameStack();

    // False when the array could not grow.
    bool Push(TQVObj* name);
    // The last entry, removed; null when empty.
    TQVObj* Pop();
    // Whether an entry's name part equals the identifier's name part.
    bool Contains(const TQVObj* identifier) const;
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }

private:
    TQVObj** m_names = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

// ';' when the settings' decimal mark is the comma, else ','. The language does not read
// the settings itself: the system registers the query.
char16_t CmdListSeparator();
void CmdSetDecimalCommaQuery(bool (*usesDecimalComma)());

// The position 0-19 of a unit-prefix letter in "YZEPTGMKHDdcmµnpfazy" (10^24 down to
// 10^-24), advancing the position; otherwise 0xFF in the low byte and the position kept.
inline constexpr uint32_t k_parseNoMatch = 0xFF;
uint32_t ParsePrefixLetter(const char16_t** position);

// The unit table's names as the parser sees them: records up to the first empty name;
// records with flag bit 0 (composite units shown only) are never matched.
struct TUnitNameEntry {
    const char16_t* m_name;
    uint32_t m_flags;
};
// The index of the unit record whose name is the whole run of letters A-Z, a-z, '°' and
// '2' at the position (advancing past the run); otherwise 0xFF and the position kept.
uint32_t ParseUnitName(const char16_t** position, const TUnitNameEntry* table);

// A program object of the n statements (references taken); more than 999 give error 38.
TQVObj* ObjNewProgramFrom(TQVObj* const* items, int n);

// The index 0-31 of the lowest set bit of a non-zero mask.
inline unsigned ObjLowestSetBit(uint32_t mask) { return static_cast<unsigned>(std::countr_zero(mask)); }

// The next node of a chain of parse nodes linked by indices into one array (member m_next,
// -1 ending the chain). An index outside [0, count) ends the chain as well.
template <typename Node>
Node* ParseNodeNext(Node* chain, int count, const Node* node) {
    int next = node->m_next;
    return next < 0 || next >= count ? nullptr : &chain[next];
}

// NumNewMatrix when rows x columns is below 512, else null (the commands answer error 38).
inline constexpr int64_t k_numMatrixLimitedCells = 512;
TQVObj* NumNewMatrixLimited(int32_t rows, int32_t columns, int32_t kind, int fill, bool complex);
