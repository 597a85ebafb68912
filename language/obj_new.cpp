// Constructors of numbers, texts, containers, calls, units and user functions.

#include "language/obj_new.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/wstr.h"
#include "language/cmd_table.h"
#include "language/num_matrix.h"

namespace {

// Serves both failed allocations and sizes above a fixed limit, so callers here see the same error
// object in both cases and test it with ObjIsError, not against null.
TQVObj* NoMemory() { return ObjErrorObject(k_errInsufficientMemory); }

// Unlike the public constructors it answers a failed allocation with null, so each caller turns
// that into NoMemory() before it writes to the block. Just type and extra byte are set here.
TQVObj* NewHeader(size_t size, TQVObjType type, uint8_t extra) {
    TQVObj* o = ObjAlloc(size);
    if (!o) return nullptr;
    o->m_type = type;
    o->m_extra = extra;
    return o;
}

// An empty text still takes 2 bytes for its zero, which keeps the texts that follow it in a block
// findable.
size_t TextBytes(size_t units) { return 2 * (units + 1); }

// Copies n units and a terminating zero; returns the address after the zero.
char16_t* PutText(char16_t* out, const char16_t* text, size_t n) {
    // The test lets a null text pass with n = 0; memcpy may not be given a null pointer even for
    // zero bytes.
    if (n) std::memcpy(out, text, 2 * n);
    out[n] = 0;
    return out + n + 1;
}

}  // namespace

TQVObj* ObjNewReal(const TDecimal& dec, uint8_t flags) {
    TQVObj* o = ObjAlloc(sizeof(TDecimal));
    if (!o) return NoMemory();
    ObjWriteReal(o, dec, flags);
    return o;
}

void ObjWriteReal(TQVObj* o, const TDecimal& dec, uint8_t flags) {
    TDecimal* d = ObjReal(o);
    DecCopyValue(*d, dec);
    // Type and flags are set after the value copy. The source's own flags are kept, and the heap
    // bit is added even when the source is a static constant.
    d->m_type = k_objReal;
    d->m_flags = static_cast<uint8_t>(dec.m_flags | flags | k_objFlagHeap);
}

TQVObj* ObjNewRealNormalized(const TDecimal& dec) {
    // DecNormalize changes its argument in place, so it gets a copy.
    TDecimal copy = dec;
    DecNormalize(k_decStatusOk, copy);
    return ObjNewReal(copy, 0);
}

TQVObj* ObjFromDecResult(TDecStatus status, const TDecimal& dec) {
    return DecStatusOk(status) ? ObjNewReal(dec, 0) : ObjErrorObject(status);
}

TQVObj* ObjNewRealFromPacked(uint32_t low, uint32_t high) {
    // Zeroed first because ObjWriteReal merges the source's flags into the new object; leftover
    // bits would end up there.
    TDecimal d{};
    DecUnpack(low, high, d);
    return ObjNewReal(d, 0);
}

TQVObj* ObjNewRealFromInt(int32_t n) {
    TDecimal d{};
    DecFromInt32(n, d);
    return ObjNewReal(d, 0);
}

TQVObj* ObjNewInt64(int64_t value) {
    TQVObj* o = ObjAlloc(8);
    if (!o) return NoMemory();
    // The value sits in bytes 3-7: the header word plus value x 2^24 drops all but 40 bits.
    uint64_t word =
        (static_cast<uint64_t>(value) << 24) | (uint64_t(k_objFlagHeap) << 8) | k_objInteger;
    // One store writes header and value together, with byte 2, the count, left at 0. For value 5,
    // byte 3 is 5 and bytes 4-7 are 0; for -1, bytes 3-7 are all 0xFF.
    ObjStore<uint64_t>(o, 0, word);
    return o;
}

TQVObj* ObjNewComplex(const TDecComplex& pair, uint8_t flags) {
    TQVObj* o = ObjAlloc(sizeof(TDecComplex));
    if (!o) return NoMemory();
    TDecComplex* c = ObjComplex(o);
    DecCopyValue(c->m_re, pair.m_re);
    DecCopyValue(c->m_im, pair.m_im);
    // Both parts are normalized inside the new object, so the caller's pair stays as it was.
    DecNormalize(k_decStatusOk, c->m_re);
    DecNormalize(k_decStatusOk, c->m_im);
    o->m_type = k_objComplex;
    o->m_flags = static_cast<uint8_t>(flags | k_objFlagHeap);
    return o;
}

TQVObj* ObjNewComplexFromPacked(const TPackedDecimal& re, const TPackedDecimal& im) {
    TDecComplex pair{};
    DecUnpack(re, pair.m_re);
    DecUnpack(im, pair.m_im);
    return ObjNewComplex(pair, 0);
}

TQVObj* ObjNewString(int n) {
    if (n < 0 || n > k_objStringMaxChars) return NoMemory();
    // The 8 bytes are 4 of header, 2 of length and 2 for the terminating zero: n = 3 takes 14
    // bytes.
    TQVObj* o = NewHeader(8 + 2 * size_t(n), k_objString, 0);
    if (!o) return NoMemory();
    ObjStore<uint16_t>(o, 4, static_cast<uint16_t>(n));
    ObjStringText(o)[n] = 0;
    return o;
}

TQVObj* ObjNewStringFromText(const char16_t* text, int n, bool unquote) {
    size_t source = n < 0 ? WStrLen(text) : size_t(n);
    size_t length = source;
    // First pass: measures the result so that the block is allocated at its final size. Four units
    // a""b give length 3; three quotes in a row give 2, one for the pair and one for the single
    // quote left over.
    if (unquote) {
        length = 0;
        for (size_t i = 0; i < source; ++i, ++length) {
            if (text[i] == u'"' && i + 1 < source && text[i + 1] == u'"') ++i;
        }
    }
    // Compared while still a size_t, before the cast to int could change a huge length.
    if (length > size_t(k_objStringMaxChars)) return NoMemory();
    TQVObj* s = ObjNewString(static_cast<int>(length));
    if (ObjIsError(s)) return s;
    char16_t* out = ObjStringText(s);
    for (size_t i = 0; i < source; ++i) {
        *out++ = text[i];
        // This must stay the same test as in the measuring pass, or the copy would no longer fit
        // the allocated length.
        if (unquote && text[i] == u'"' && i + 1 < source && text[i + 1] == u'"') ++i;
    }
    return s;
}

TQVObj* ObjNewStringConcat(const TQVObj* a, const TQVObj* b) {
    size_t na = ObjStringLength(a);
    size_t nb = ObjStringLength(b);
    if (na + nb > size_t(k_objStringMaxChars)) return NoMemory();
    TQVObj* s = ObjNewString(static_cast<int>(na + nb));
    if (ObjIsError(s)) return s;
    // The terminating zero is already in place from ObjNewString, so just the characters are
    // copied.
    std::memcpy(ObjStringText(s), ObjStringText(a), 2 * na);
    std::memcpy(ObjStringText(s) + na, ObjStringText(b), 2 * nb);
    return s;
}

TQVObj* ObjNewIdentifier(const char16_t* text, int n) {
    size_t total = n < 0 ? WStrLen(text) : size_t(n);
    size_t dot = 0;
    while (dot < total && text[dot] != u'.') ++dot;
    // For "ab.cde" p is 2 and the name is "cde"; without a dot p is 0 and the whole text is the
    // name. In "a.b.c" the name is "b.c", dot included.
    size_t p = dot < total ? dot : 0;
    const char16_t* name = dot < total ? text + dot + 1 : text;
    size_t nameLength = dot < total ? total - dot - 1 : total;
    // Each length is stored in a single byte, the prefix's in the extra byte and the name's in
    // byte 4.
    if (p > 255 || nameLength > 255) return ObjErrorObject(k_errInvalidInput);
    TQVObj* o = NewHeader(objlayout::k_identTextOffset + TextBytes(p) + TextBytes(nameLength),
                          k_objIdentifier, static_cast<uint8_t>(p));
    if (!o) return NoMemory();
    o->Bytes()[4] = static_cast<uint8_t>(nameLength);
    char16_t* out = reinterpret_cast<char16_t*>(o->Bytes() + objlayout::k_identTextOffset);
    // The inner call returns where the name starts. An empty prefix still writes its zero there.
    PutText(PutText(out, text, p), name, nameLength);
    return o;
}

TQVObj* ObjNewList(int n) {
    if (n > k_objListMaxItems) return NoMemory();
    if (n < 0) n = 0;
    TQVObj* o = NewHeader(objlayout::k_itemsOffset + sizeof(TQVObj*) * size_t(n), k_objList, 0);
    if (!o) return NoMemory();
    ObjStore<uint16_t>(o, 4, static_cast<uint16_t>(n));
    TQVObj** items = ObjItems(o);
    // Every slot holds a valid object from the start, so the list can be freed before it is
    // filled. No reference is taken on the static zero.
    for (int i = 0; i < n; ++i) items[i] = ObjStaticZero();
    return o;
}

TQVObj* ObjNewListFrom(TQVObj* const* items, int n) {
    if (n > k_objListMaxItems) return NoMemory();
    TQVObj* o = ObjNewList(n);
    if (ObjIsError(o)) return o;
    TQVObj** slots = ObjItems(o);
    // A negative n made an empty list above, and this loop then reads nothing from items.
    for (int i = 0; i < n; ++i) {
        slots[i] = items[i];
        ObjAddRef(items[i]);
    }
    return o;
}

TQVObj* ObjNewVector(int n) {
    TQVObj* v = NumNewMatrix(k_matVector, 1, n, k_matFillZero, false);
    return v ? v : NoMemory();
}

// Takes over m and may free it, so callers must go on with the returned pointer.
TQVObj* ObjFinishMatrix(TQVObj* m) {
    if (!m) return NoMemory();
    if (m->Rows() == 0 || m->Columns() == 0) {
        TQVObj* one = NumNewMatrix(m->DimensionKind(), 1, 1, k_matFillZero, m->IsComplexMatrix());
        // Freed before the null test, so the empty block is released even when its replacement
        // could not be allocated.
        ObjFreeIfUnused(m);
        if (!one) return NoMemory();
        m = one;
    }
    m->m_type = k_objMatrix;
    return m;
}

TQVObj* ObjNewCall(const TCmdRecord* record, TQVObj* const* args, int n) {
    bool store = n < 0;
    // ~n rather than -n lets a store call have no arguments: -1 means 0 arguments and -3 means 2.
    int count = store ? ~n : n;
    if (count > k_objCallMaxArgs) return ObjErrorObject(k_errBadArgumentCount);
    if (record && (count < record->m_minArgs || count > record->m_maxArgs)) {
        return ObjErrorObject(k_errBadArgumentCount);
    }
    // A store call adds one pointer slot for its value.
    size_t size = objlayout::k_callArgsOffset + sizeof(TQVObj*) * (size_t(count) + store);
    TQVObj* o = NewHeader(size, k_objCall, static_cast<uint8_t>(count));
    if (!o) return NoMemory();
    if (store) o->m_flags |= k_objFlagStoreWord;
    ObjCallRecord(o) = record;
    TQVObj** slots = ObjCallArgs(o);
    for (int i = 0; i < count; ++i) {
        slots[i] = args[i];
        // References are taken once nothing can fail any more; after an error the arguments are
        // just as the caller passed them.
        ObjAddRef(args[i]);
    }
    return o;
}

TQVObj* ObjNewCall2(const TCmdRecord* record, TQVObj* a, TQVObj* b) {
    TQVObj* args[2];
    int n = 0;
    // Null operands are left out and the rest move up: with a null, b becomes the first argument,
    // and the record's limits are checked against that smaller count.
    if (a) args[n++] = a;
    if (b) args[n++] = b;
    return ObjNewCall(record, args, n);
}

TQVObj* ObjNewCall2ByName(const char16_t* name, TQVObj* a, TQVObj* b) {
    const TCmdRecord* record = CmdFindByName(name);
    // An unknown name gives null while a wrong count gives an error object, so callers have to
    // test for both.
    if (!record) return nullptr;
    TQVObj* args[2] = {a, b};
    return ObjNewCall(record, args, 2);
}

TQVObj* ObjNewNamedCall(TQVObj* name, TQVObj* const* args, int n) {
    // With no record there is no minimum or maximum to check; just the general argument limit
    // applies.
    TQVObj* call = ObjNewCall(nullptr, args, n);
    if (ObjIsError(call)) return call;
    ObjCallAux(call) = name;
    ObjAddRef(name);
    return call;
}

void ObjSetStoreValue(TQVObj* call, TQVObj* value) {
    if (!ObjIsCall(call) || !ObjCallHasStoreWord(call)) return;
    TQVObj*& slot = *ObjCallStoreSlot(call);
    TQVObj* old = slot;
    slot = value;
    // The new value is referenced before the old one is released. If both are the same object with
    // count 1, it goes to 2 and back to 1 instead of being freed.
    ObjAddRef(value);
    ObjRelease(old);
}

TQVObj* ObjNewUnit(const char16_t* name, int n, const uint8_t* factors, int bytes, TQVObj* value) {
    if (ObjIsUnit(value)) {
        ObjFreeIfUnused(value);
        return ObjErrorObject(k_errInvalidInput);
    }
    // The byte count is stored in one byte, which leaves room for 85 triples.
    uint8_t kept[255];
    int keptBytes = 0;
    // An incomplete triple at the end is ignored: 7 bytes are read as two triples.
    for (int i = 0; i + 3 <= bytes && keptBytes + 3 <= 255; i += 3) {
        if (factors[i + 2] == 0) continue;
        std::memcpy(kept + keptBytes, factors + i, 3);
        keptBytes += 3;
    }
    // The name is dropped as well, and no reference is taken on the value.
    if (keptBytes == 0) return value;
    size_t nameLength = n < 0 ? WStrLen(name) : size_t(n);
    if (nameLength > 255) return ObjErrorObject(k_errInvalidInput);
    TQVObj* o = NewHeader(objlayout::k_unitNameOffset + TextBytes(nameLength) + keptBytes,
                          k_objUnit, static_cast<uint8_t>(nameLength));
    if (!o) return NoMemory();
    o->Bytes()[objlayout::k_unitFactorBytesOffset] = static_cast<uint8_t>(keptBytes);
    char16_t* text = reinterpret_cast<char16_t*>(o->Bytes() + objlayout::k_unitNameOffset);
    // The factors start right after the name's zero, so their position depends on the name length.
    std::memcpy(PutText(text, name, nameLength), kept, keptBytes);
    ObjUnitValue(o) = value;
    ObjAddRef(value);
    return o;
}

TQVObj* ObjNewUserFunction(TQVObj* const* ids, int n, const char16_t* extra, TQVObj* body) {
    bool plain = n >= 0 && n <= 255;
    size_t size = objlayout::k_ufnStringsOffset;
    // Runs to n inclusive because ids[0] is the function's own name, and stops at the first
    // identifier that does not qualify.
    for (int i = 0; plain && i <= n; ++i) {
        plain = ObjIsIdentifier(ids[i]) && ObjIdentPrefixLength(ids[i]) == 0;
        if (plain) size += TextBytes(ObjIdentNameLength(ids[i]));
    }
    TQVObj* result = nullptr;
    if (!plain) {
        result = ObjErrorObject(k_errSyntax);
    } else {
        size_t extraLength = WStrLen(extra);
        // A null extra adds nothing, while an empty one still takes 2 bytes and sets the flag
        // below.
        if (extra) size += TextBytes(extraLength);
        result = NewHeader(size, k_objUserFunction, static_cast<uint8_t>(n));
        if (!result) {
            result = NoMemory();
        } else {
            char16_t* out =
                reinterpret_cast<char16_t*>(result->Bytes() + objlayout::k_ufnStringsOffset);
            for (int i = 0; i <= n; ++i) {
                out = PutText(out, ObjIdentName(ids[i]), ObjIdentNameLength(ids[i]));
            }
            if (extra) {
                PutText(out, extra, extraLength);
                // Tells readers of the block that one more string follows the n + 1 names.
                result->m_flags |= k_objFlagExtraText;
            }
            ObjUfnBody(result) = body;
            ObjAddRef(body);
        }
    }
    // Done last because the names are copied out of these objects above; the error paths come
    // through here too.
    for (int i = 0; i <= n && i <= 255; ++i) ObjFreeIfUnused(ids[i]);
    return result;
}
