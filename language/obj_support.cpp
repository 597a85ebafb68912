// Item stores, the user-function size, the name stack, the list separator, unit prefix and
// unit name recognition, programs and the size-limited matrix allocation.

#include <cstdlib>

#include "decimal/wstr.h"
#include "language/num_matrix.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

// Backs the object model with small stateless helpers, except for the registered decimal-comma
// query held here. The item stores take a reference before a list relies on an object, while the
// name stack only borrows its entries. The two parsers move the caller's position only on a match,
// so a failed attempt can be followed by another at the same place.
bool (*s_usesDecimalComma)() = nullptr;

constexpr char16_t k_prefixLetters[] = u"YZEPTGMKHDdcm\u00B5npfazy";

// a has a length and b a terminating zero. A shorter b stops the loop at its zero, and the last
// test refuses a longer b.
bool SameText(const char16_t* a, size_t na, const char16_t* b) {
    for (size_t i = 0; i < na; ++i) {
        if (b[i] != a[i]) return false;
    }
    return b[na] == 0;
}

bool IsUnitNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\u00B0' || c == u'2';
}

}  // namespace

void ObjSetItem(TQVObj* list, int i, TQVObj* obj) {
    ObjItems(list)[i] = obj;
    ObjAddRef(obj);
}

void ObjSetItemRelease(TQVObj* list, int i, TQVObj* obj) {
    TQVObj*& slot = ObjItems(list)[i];
    TQVObj* old = slot;
    ObjAddRef(obj);  // first, so that storing the item already there keeps it alive
    slot = obj;
    ObjRelease(old);
}

size_t ObjUserFunctionStringBytes(const uint8_t* strings, int count, size_t limit) {
    size_t at = 0;
    for (int s = 0; s < count; ++s) {
        for (;;) {
            // Tested before each two-byte read: two one-letter strings take 8 bytes, so a limit of
            // 7 gives 0.
            if (at + 2 > limit) return 0;
            char16_t c;
            std::memcpy(&c, strings + at, 2);
            at += 2;
            if (c == 0) break;
        }
    }
    return at;
}

size_t ObjUserFunctionSize(const TQVObj* ufn) {
    // The strings lie back to back: the name, the parameters, then the extra text if flagged.
    int strings = ObjUfnParamCount(ufn) + 1 + ((ufn->m_flags & k_objFlagExtraText) ? 1 : 0);
    size_t bytes = 0;
    const char16_t* s = ObjUfnName(ufn);
    for (int i = 0; i < strings; ++i) {
        const size_t n = WStrLen(s);
        bytes += 2 * (n + 1);
        s += n + 1;
    }
    return objlayout::k_ufnStringsOffset + bytes;
}

TNameStack::~TNameStack() { std::free(m_names); }

bool TNameStack::Push(TQVObj* name) {
    if (m_count == m_capacity) {
        int grown = m_capacity + 16;
        void* block = std::realloc(m_names, sizeof(TQVObj*) * size_t(grown));
        // The old array stays owned and intact when realloc fails.
        if (!block) return false;
        m_names = static_cast<TQVObj**>(block);
        m_capacity = grown;
    }
    m_names[m_count++] = name;
    return true;
}

TQVObj* TNameStack::Pop() { return m_count == 0 ? nullptr : m_names[--m_count]; }

bool TNameStack::Contains(const TQVObj* identifier) const {
    const char16_t* name = ObjIdentName(identifier);
    size_t n = ObjIdentNameLength(identifier);
    for (int i = m_count; i-- > 0;) {
        const TQVObj* e = m_names[i];
        if (ObjIdentNameLength(e) == n && SameText(name, n, ObjIdentName(e))) return true;
    }
    return false;
}

void CmdSetDecimalCommaQuery(bool (*usesDecimalComma)()) { s_usesDecimalComma = usesDecimalComma; }

char16_t CmdListSeparator() {
    return s_usesDecimalComma && s_usesDecimalComma() ? u';' : u',';
}

uint32_t ParsePrefixLetter(const char16_t** position) {
    char16_t c = **position;
    for (uint32_t i = 0; c != 0 && k_prefixLetters[i]; ++i) {
        if (k_prefixLetters[i] == c) {
            ++*position;
            return i;
        }
    }
    return k_parseNoMatch;
}

uint32_t ParseUnitName(const char16_t** position, const TUnitNameEntry* table) {
    const char16_t* run = *position;
    size_t n = 0;
    while (IsUnitNameChar(run[n])) ++n;
    if (n == 0 || !table) return k_parseNoMatch;
    for (uint32_t i = 0; table[i].m_name && table[i].m_name[0]; ++i) {
        // Skipped records still count, so the index returned is the position in the full table.
        if (table[i].m_flags & 1) continue;
        // The whole run must match: at "m2/s" the run is "m2", which a record "m" does not
        // satisfy.
        if (SameText(run, n, table[i].m_name)) {
            *position = run + n;
            return i;
        }
    }
    return k_parseNoMatch;
}

TQVObj* ObjNewProgramFrom(TQVObj* const* items, int n) {
    TQVObj* p = ObjNewListFrom(items, n);
    // Error objects can be shared statics, so their type must not be overwritten.
    if (!ObjIsError(p)) p->m_type = k_objProgram;
    return p;
}

TQVObj* NumNewMatrixLimited(int32_t rows, int32_t columns, int32_t kind, int fill, bool complex) {
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32.
    if (int64_t(rows) * int64_t(columns) >= k_numMatrixLimitedCells) return nullptr;
    return NumNewMatrix(kind, rows, columns, fill, complex);
}
