// The string commands: character codes (asc, char), search (inString) and pieces (left,
// right, mid, rotate). Positions are 1-based over UTF-16 code units.

#include <cstring>

#include "decimal/dec_intparts.h"
#include "language/cmd_value_commands.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

constexpr int64_t k_charMaxCode = 65535;
constexpr int64_t k_midDefaultCount = 65536;

// A new string of n units copied from text (zeros inside are kept).
TQVObj* Piece(const char16_t* text, int64_t n) {
    TQVObj* s = ObjNewString(int(n));
    if (ObjIsError(s)) return s;
    if (n > 0) std::memcpy(ObjStringText(s), text, size_t(n) * sizeof(char16_t));
    return s;
}

// Two pieces joined: a then b.
TQVObj* Joined(const char16_t* a, int64_t na, const char16_t* b, int64_t nb) {
    TQVObj* s = ObjNewString(int(na + nb));
    if (ObjIsError(s)) return s;
    std::memcpy(ObjStringText(s), a, size_t(na) * sizeof(char16_t));
    std::memcpy(ObjStringText(s) + na, b, size_t(nb) * sizeof(char16_t));
    return s;
}

// The code of one item of char's list or vector; false when it is refused. A positive
// fraction is truncated, a negative integer becomes code 0, and a code past 65535 is refused.
bool ItemCode(const TDecimal& v, char16_t* code) {
    if (!DecIsFinite(v)) return false;
    if (!DecIsInteger(v) && !DecIsPositive(v)) return false;
    TDecimal whole{};
    DecIntPart(v, whole);
    if (whole.m_kind == k_decKindNegative) {
        *code = 0;
        return true;
    }
    uint64_t n = DecToUInt64(whole);
    if (n > uint64_t(k_charMaxCode)) return false;
    *code = char16_t(n);
    return true;
}

TQVObj* CodesToString(int n, bool (*read)(const TQVObj*, int, TDecimal*), const TQVObj* source) {
    TQVObj* s = ObjNewString(n);
    if (ObjIsError(s)) return s;
    for (int i = 0; i < n; ++i) {
        TDecimal v{};
        char16_t code = 0;
        if (!read(source, i, &v) || !ItemCode(v, &code)) {
            ObjFreeIfUnused(s);
            return ObjErrorObject(k_errInvalidInput);
        }
        ObjStringText(s)[i] = code;
    }
    return s;
}

bool ReadListItem(const TQVObj* list, int i, TDecimal* out) {
    return ObjGetReal(ObjItems(list)[i], out);
}

bool ReadVectorItem(const TQVObj* vector, int i, TDecimal* out) {
    if (vector->IsComplexMatrix()) return false;
    vector->GetVectorItem(i, *out);
    return true;
}

// The length of a text up to its first zero unit (the search's view of a string).
int64_t SearchLength(const TQVObj* s) {
    const char16_t* t = ObjStringText(s);
    int64_t n = 0;
    while (n < ObjStringLength(s) && t[n] != 0) ++n;
    return n;
}

bool StringAndInteger(TQVObj** args, int64_t* n) {
    return ObjIsString(args[0]) && ObjGetInt64(args[1], n, false);
}

}  // namespace

TQVObj* CmdAsc(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* s = args[0];
    if (!ObjIsString(s)) return ObjErrorObject(k_errBadArgumentType);
    int n = ObjStringLength(s);
    if (n == 0) return ObjErrorObject(k_errInvalidInput);
    TQVObj* v = ObjNewVector(n);
    if (ObjIsError(v)) return v;
    for (int i = 0; i < n; ++i) {
        TDecimal code{};
        DecFromUInt32(ObjStringText(s)[i], code);
        v->SetVectorItem(i, code);
    }
    return v;
}

TQVObj* CmdChar(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* x = args[0];
    if (ObjIsMatrix(x)) {
        if (x->DimensionKind() != k_matVector) return ObjErrorObject(k_errInvalidInput);
        return CodesToString(x->Columns(), ReadVectorItem, x);
    }
    if (ObjIsList(x)) return CodesToString(ObjItemCount(x), ReadListItem, x);
    int64_t n = 0;
    if (!ObjGetInt64(x, &n, false)) return ObjErrorObject(k_errBadArgumentType);
    // The low 16 bits: 65536 + 65 is A, -1 is U+FFFF and 0 is the character of code 0.
    char16_t code = char16_t(uint64_t(n) & 0xFFFF);
    return Piece(&code, 1);
}

TQVObj* CmdInString(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* s = args[0];
    const TQVObj* t = args[1];
    if (!ObjIsString(s) || !ObjIsString(t)) return ObjErrorObject(k_errBadArgumentType);
    int64_t ns = SearchLength(s), nt = SearchLength(t);
    const char16_t* a = ObjStringText(s);
    const char16_t* b = ObjStringText(t);
    int64_t found = 0;
    for (int64_t i = 0; i + nt <= ns && found == 0; ++i) {
        if (std::memcmp(a + i, b, size_t(nt) * sizeof(char16_t)) == 0) found = i + 1;
    }
    return ObjNewRealFromInt(int32_t(found));
}

TQVObj* CmdLeft(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    int64_t n = 0;
    if (!StringAndInteger(args, &n)) return ObjErrorObject(k_errBadArgumentType);
    int64_t len = ObjStringLength(args[0]);
    if (n < 1 || n > len) n = len;
    return Piece(ObjStringText(args[0]), n);
}

TQVObj* CmdRight(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    int64_t n = 0;
    if (!StringAndInteger(args, &n)) return ObjErrorObject(k_errBadArgumentType);
    int64_t len = ObjStringLength(args[0]);
    if (n < 1 || n > len) n = len;
    return Piece(ObjStringText(args[0]) + (len - n), n);
}

TQVObj* CmdMid(const TCmdRecord*, TQVObj** args, int count) {
    if (count < 2 || count > 3) return ObjErrorObject(k_errBadArgumentCount);
    int32_t start32 = 0, count32 = 0;
    if (!ObjIsString(args[0]) || !ObjGetInt32(args[1], &start32, false) ||
        (count == 3 && !ObjGetInt32(args[2], &count32, false))) {
        return ObjErrorObject(k_errBadArgumentType);
    }
    int64_t len = ObjStringLength(args[0]);
    if (len == 0) return Piece(nullptr, 0);
    int64_t start = start32;
    int64_t n = count == 3 ? count32 : k_midDefaultCount;
    if (start > len || start <= 0) start = len;
    // A negative count takes the rest of the string, like a count that runs past its end.
    if (start + n > len || n < 0) n = len - start + 1;
    return Piece(ObjStringText(args[0]) + (start - 1), n);
}

TQVObj* CmdRotate(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    int64_t n = 0;
    if (!StringAndInteger(args, &n)) return ObjErrorObject(k_errBadArgumentType);
    int64_t len = ObjStringLength(args[0]);
    if (n == 0 || n >= len || n <= -len) return args[0];
    const char16_t* t = ObjStringText(args[0]);
    int64_t cut = n > 0 ? n : len + n;
    return Joined(t + cut, len - cut, t, cut);
}
