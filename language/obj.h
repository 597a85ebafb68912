// The calculator object: type tags, the flags, the reference-counted header and the body
// layout of every kind, with the allocator and the reference-count operations.
// Every value, expression and program of the calculator language is a TQVObj.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decimal/dec_types.h"

struct TCmdRecord;

// The type byte. Values are binding: they are written into files and sent over the link.
enum TQVObjType : uint8_t {
    k_objReal = 0,
    k_objInteger = 1,
    k_objString = 2,
    k_objComplex = 3,
    k_objMatrix = 4,
    k_objError = 5,
    k_objList = 6,
    k_objIdentifier = 7,
    k_objCall = 8,
    k_objUnit = 9,
    k_objProgram = 10,
    k_objUserFunction = 11,
    k_objListMap = 12,      // list-mapping record, never leaves the evaluator
    k_objEvalCarrier = 13,  // evaluation carrier, never leaves the evaluator
    k_objTypeCount = 14,
};

// Flags byte bits. Several bits mean different things on different kinds.
inline constexpr uint8_t k_objFlagHeap = 0x01;       // counted and freed (ObjAlloc)
inline constexpr uint8_t k_objFlagDms = 0x02;        // reals, complex, matrices
inline constexpr uint8_t k_objFlagStoreWord = 0x02;  // calls: one extra word after the args
inline constexpr uint8_t k_objFlagPolar = 0x04;      // complex numbers
// The sign between modulus and angle of a polar complex number, read and written.
inline constexpr char16_t k_objPolarSign = u'\u2221';
inline constexpr uint8_t k_objFlagStoreCall = 0x04;  // calls: evaluated through the store routine
inline constexpr uint8_t k_objFlagExtraText = 0x04;  // user functions
inline constexpr uint8_t k_objFlagComplexCells = 0x10;  // matrices

// Limits of the object model.
inline constexpr int k_objListMaxItems = 999;
inline constexpr int k_objStringMaxChars = 65535;
inline constexpr int k_objCallMaxArgs = 255;
inline constexpr int k_objErrorCount = 66;  // codes 0-65

// Error codes the object model itself produces.
inline constexpr uint8_t k_errSyntax = 22;
inline constexpr uint8_t k_errInvalidInput = 24;
inline constexpr uint8_t k_errInsufficientMemory = 38;
inline constexpr uint8_t k_errBadArgumentCount = 45;
inline constexpr uint8_t k_errBadArgumentType = 47;
inline constexpr uint8_t k_errUndefinedNativeCall = 48;
inline constexpr uint8_t k_errInvalidObject = 55;
inline constexpr uint8_t k_errInvalidDimension = 57;
inline constexpr uint8_t k_errProgramInterrupted = 65;

// Matrix dimension kinds.
inline constexpr int32_t k_matVector = 1;
inline constexpr int32_t k_matMatrix = 2;

// The 4-byte header at the start of every object, followed by the body of its kind.
//
// In-memory layouts on this 64-bit host (offsets from the header; scalar kinds keep the
// byte layout of the stored form, kinds that hold pointers widen them to 8 bytes):
//   real 0        16  a TDecimal (its byte 3 is the decimal kind)
//   integer 1      8  signed 40-bit value in bytes 3-7
//   string 2   8+2n   +4 u16 n, +6 n UTF-16 units, then a zero unit
//   complex 3     32  a TDecComplex
//   matrix 4   16+8rc +4 i32 kind, +8 i32 rows, +12 i32 columns, +16 packed cells (x2 complex)
//   error 5        4  the code in byte 3
//   list 6, program 10   8+8n  +4 u16 n, +6 reserved, +8 n item pointers
//   identifier 7  10+2(p+n)  byte 3 p, byte 4 n, +6 prefix and zero, name and zero
//   call 8     24+8n  byte 3 n, +4 u32 the evaluator's binding of a call by name (in memory
//                     only, never stored), +8 auxiliary object, +16 record, +24 n argument
//                     pointers, then one more pointer (the value to store) when flag 0x02 is set
//   unit 9     20+2n+3k  byte 3 name length n, +8 value, +16 u8 3k, +18 name and zero, triples
//   user function 11  16+strings  byte 3 parameter count, +8 body, +16 zero-terminated
//                     name, parameters and (flag 0x04) the extra text
// Heap-owned objects carry a hidden allocation prefix before the header that holds the real
// (64-bit, never wrapping) reference count; byte 2 mirrors it, saturated at 255.
struct TQVObj {
    uint8_t m_type;
    uint8_t m_flags;
    uint8_t m_refCount;  // mirror of the wide count, saturated at 255; see ObjRefCount
    uint8_t m_extra;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }

    // Matrix cells. The accessors do not check their indices: callers keep row, column and
    // element within the header's counts.
    int32_t DimensionKind() const;
    int32_t Rows() const;
    int32_t Columns() const;
    bool IsComplexMatrix() const { return (m_flags & k_objFlagComplexCells) != 0; }
    size_t CellBytes() const { return IsComplexMatrix() ? 16 : 8; }
    uint8_t* CellPtr(int32_t row, int32_t column);
    const uint8_t* CellPtr(int32_t row, int32_t column) const;

    void GetMatrixCell(int32_t row, int32_t column, TDecimal& out) const;
    void SetMatrixCell(int32_t row, int32_t column, const TDecimal& value);
    void SetMatrixCellPacked(int32_t row, int32_t column, uint32_t low, uint32_t high);
    void GetVectorItem(int32_t i, TDecimal& out) const;
    void SetVectorItem(int32_t i, const TDecimal& value);
    size_t MatrixByteSize() const;

    TDecComplex GetCellComplex(int32_t row, int32_t column) const;
    void SetCellComplex(int32_t row, int32_t column, const TDecComplex& value);
    TDecComplex GetItemComplex(int32_t i) const;
    void SetItemComplex(int32_t i, const TDecComplex& value);
    void GetComplexCellPacked(int32_t row, int32_t column, TPackedDecimal out[2]) const;
    void SetComplexCellPacked(int32_t row, int32_t column, const TPackedDecimal pair[2]);
    void GetComplexItemPacked(int32_t i, TPackedDecimal out[2]) const;
    void SetComplexItemPacked(int32_t i, const TPackedDecimal pair[2]);
    TPackedDecimal* ComplexCellPtr(int32_t row, int32_t column);
    TPackedDecimal* ComplexItemPtr(int32_t i);
    void CopyCellFrom(int32_t row, int32_t column, const TQVObj& source, int32_t sourceRow,
                      int32_t sourceColumn);
    void CopyItemFrom(int32_t i, const TQVObj& source, int32_t sourceI);
    void ClearCells();
    void SwapRows(int32_t a, int32_t b);
    void SwapColumns(int32_t a, int32_t b);
};
static_assert(sizeof(TQVObj) == 4);

// ---- Type tests ------------------------------------------------------------------------

inline bool ObjIsType(const TQVObj* o, TQVObjType t) { return o && o->m_type == t; }
inline bool ObjIsReal(const TQVObj* o) { return ObjIsType(o, k_objReal); }
inline bool ObjIsInteger(const TQVObj* o) { return ObjIsType(o, k_objInteger); }
inline bool ObjIsString(const TQVObj* o) { return ObjIsType(o, k_objString); }
inline bool ObjIsComplex(const TQVObj* o) { return ObjIsType(o, k_objComplex); }
inline bool ObjIsMatrix(const TQVObj* o) { return ObjIsType(o, k_objMatrix); }
inline bool ObjIsError(const TQVObj* o) { return ObjIsType(o, k_objError); }
inline bool ObjIsList(const TQVObj* o) { return ObjIsType(o, k_objList); }
inline bool ObjIsIdentifier(const TQVObj* o) { return ObjIsType(o, k_objIdentifier); }
inline bool ObjIsCall(const TQVObj* o) { return ObjIsType(o, k_objCall); }
inline bool ObjIsUnit(const TQVObj* o) { return ObjIsType(o, k_objUnit); }
inline bool ObjIsProgram(const TQVObj* o) { return ObjIsType(o, k_objProgram); }
inline bool ObjIsUserFunction(const TQVObj* o) { return ObjIsType(o, k_objUserFunction); }
// Lists and programs share the item layout.
inline bool ObjHasItems(const TQVObj* o) { return ObjIsList(o) || ObjIsProgram(o); }
inline bool ObjIsHeap(const TQVObj* o) { return o && (o->m_flags & k_objFlagHeap) != 0; }
inline uint8_t ObjErrorCode(const TQVObj* o) { return o->m_extra; }

// ---- Body layout -----------------------------------------------------------------------

namespace objlayout {
inline constexpr size_t k_itemsOffset = 8;
inline constexpr size_t k_callAuxOffset = 8;
inline constexpr size_t k_callRecordOffset = 16;
inline constexpr size_t k_callArgsOffset = 24;
inline constexpr size_t k_unitValueOffset = 8;
inline constexpr size_t k_unitFactorBytesOffset = 16;
inline constexpr size_t k_unitNameOffset = 18;
inline constexpr size_t k_ufnBodyOffset = 8;
inline constexpr size_t k_ufnStringsOffset = 16;
inline constexpr size_t k_identTextOffset = 6;
inline constexpr size_t k_stringTextOffset = 6;
inline constexpr size_t k_matrixCellsOffset = 16;
}  // namespace objlayout

template <typename T>
inline T ObjLoad(const TQVObj* o, size_t offset) {
    T v;
    std::memcpy(&v, o->Bytes() + offset, sizeof v);
    return v;
}
template <typename T>
inline void ObjStore(TQVObj* o, size_t offset, T v) {
    std::memcpy(o->Bytes() + offset, &v, sizeof v);
}

// Strings.
inline uint16_t ObjStringLength(const TQVObj* s) { return ObjLoad<uint16_t>(s, 4); }
inline char16_t* ObjStringText(TQVObj* s) {
    return reinterpret_cast<char16_t*>(s->Bytes() + objlayout::k_stringTextOffset);
}
inline const char16_t* ObjStringText(const TQVObj* s) {
    return reinterpret_cast<const char16_t*>(s->Bytes() + objlayout::k_stringTextOffset);
}

// Lists and programs.
inline uint16_t ObjItemCount(const TQVObj* l) { return ObjLoad<uint16_t>(l, 4); }
inline TQVObj** ObjItems(TQVObj* l) {
    return reinterpret_cast<TQVObj**>(l->Bytes() + objlayout::k_itemsOffset);
}
inline TQVObj* const* ObjItems(const TQVObj* l) {
    return reinterpret_cast<TQVObj* const*>(l->Bytes() + objlayout::k_itemsOffset);
}

// Identifiers: prefix (may be empty) and name, each zero-terminated.
inline uint8_t ObjIdentPrefixLength(const TQVObj* id) { return id->m_extra; }
inline uint8_t ObjIdentNameLength(const TQVObj* id) { return id->Bytes()[4]; }
inline const char16_t* ObjIdentPrefix(const TQVObj* id) {
    return reinterpret_cast<const char16_t*>(id->Bytes() + objlayout::k_identTextOffset);
}
inline const char16_t* ObjIdentName(const TQVObj* id) {
    return ObjIdentPrefix(id) + ObjIdentPrefixLength(id) + 1;
}

// Calls.
inline uint8_t ObjCallArgCount(const TQVObj* c) { return c->m_extra; }
inline TQVObj*& ObjCallAux(TQVObj* c) {
    return *reinterpret_cast<TQVObj**>(c->Bytes() + objlayout::k_callAuxOffset);
}
inline TQVObj* ObjCallAux(const TQVObj* c) {
    return *reinterpret_cast<TQVObj* const*>(c->Bytes() + objlayout::k_callAuxOffset);
}
inline const TCmdRecord*& ObjCallRecord(TQVObj* c) {
    return *reinterpret_cast<const TCmdRecord**>(c->Bytes() + objlayout::k_callRecordOffset);
}
inline const TCmdRecord* ObjCallRecord(const TQVObj* c) {
    return *reinterpret_cast<const TCmdRecord* const*>(c->Bytes() + objlayout::k_callRecordOffset);
}
inline TQVObj** ObjCallArgs(TQVObj* c) {
    return reinterpret_cast<TQVObj**>(c->Bytes() + objlayout::k_callArgsOffset);
}
inline TQVObj* const* ObjCallArgs(const TQVObj* c) {
    return reinterpret_cast<TQVObj* const*>(c->Bytes() + objlayout::k_callArgsOffset);
}
// The spare word of a call: 0 unless the parser bound a call by name to a local.
inline uint32_t ObjCallBinding(const TQVObj* c) { return ObjLoad<uint32_t>(c, 4); }
inline void ObjSetCallBinding(TQVObj* c, uint32_t binding) { ObjStore<uint32_t>(c, 4, binding); }
inline bool ObjCallHasStoreWord(const TQVObj* c) { return (c->m_flags & k_objFlagStoreWord) != 0; }
// The value slot of a store call (flag 0x02): right after the arguments.
inline TQVObj** ObjCallStoreSlot(TQVObj* c) { return ObjCallArgs(c) + ObjCallArgCount(c); }
inline TQVObj* ObjCallStoreValue(const TQVObj* c) {
    return ObjCallHasStoreWord(c) ? ObjCallArgs(c)[ObjCallArgCount(c)] : nullptr;
}

// Units.
inline uint8_t ObjUnitNameLength(const TQVObj* u) { return u->m_extra; }
inline TQVObj*& ObjUnitValue(TQVObj* u) {
    return *reinterpret_cast<TQVObj**>(u->Bytes() + objlayout::k_unitValueOffset);
}
inline TQVObj* ObjUnitValue(const TQVObj* u) {
    return *reinterpret_cast<TQVObj* const*>(u->Bytes() + objlayout::k_unitValueOffset);
}
inline uint8_t ObjUnitFactorBytes(const TQVObj* u) {
    return u->Bytes()[objlayout::k_unitFactorBytesOffset];
}
inline const char16_t* ObjUnitName(const TQVObj* u) {
    return reinterpret_cast<const char16_t*>(u->Bytes() + objlayout::k_unitNameOffset);
}
inline const uint8_t* ObjUnitFactors(const TQVObj* u) {
    return u->Bytes() + objlayout::k_unitNameOffset + 2 * (ObjUnitNameLength(u) + 1);
}

// User functions: byte 3 the parameter count, then the body and the strings.
inline uint8_t ObjUfnParamCount(const TQVObj* f) { return f->m_extra; }
inline TQVObj*& ObjUfnBody(TQVObj* f) {
    return *reinterpret_cast<TQVObj**>(f->Bytes() + objlayout::k_ufnBodyOffset);
}
inline TQVObj* ObjUfnBody(const TQVObj* f) {
    return *reinterpret_cast<TQVObj* const*>(f->Bytes() + objlayout::k_ufnBodyOffset);
}
inline const char16_t* ObjUfnName(const TQVObj* f) {
    return reinterpret_cast<const char16_t*>(f->Bytes() + objlayout::k_ufnStringsOffset);
}

// Reals and complex numbers are decimal records.
inline TDecimal* ObjReal(TQVObj* r) { return reinterpret_cast<TDecimal*>(r); }
inline const TDecimal* ObjReal(const TQVObj* r) { return reinterpret_cast<const TDecimal*>(r); }
inline TDecComplex* ObjComplex(TQVObj* c) { return reinterpret_cast<TDecComplex*>(c); }
inline const TDecComplex* ObjComplex(const TQVObj* c) {
    return reinterpret_cast<const TDecComplex*>(c);
}
// An integer object's 40-bit value.
inline int64_t ObjIntegerValue(const TQVObj* i) { return ObjLoad<int64_t>(i, 0) >> 24; }
// A decimal record seen as an object.
inline TQVObj* ObjFromDecimal(const TDecimal* d) {
    return reinterpret_cast<TQVObj*>(const_cast<TDecimal*>(d));
}

// ---- Allocation and reference counts ---------------------------------------------------

// A body of `size` bytes: at most k_objPoolCellBytes from the cell pool while it has room,
// otherwise from the heap. Size 0 (or memory exhausted) gives null. The object starts with
// flags 0x01 and count 0 and is recorded in the registry; callers fill in the header.
inline constexpr size_t k_objPoolCells = 256;
// 32 rather than 16 bytes: pointers are 8 bytes wide here, and a call of one argument
// (24 + 8 bytes) or a two-item list should still come from the pool.
inline constexpr size_t k_objPoolCellBytes = 32;
TQVObj* ObjAlloc(size_t size);
// The same, always from the heap (the stored-form reader).
TQVObj* ObjAllocHeap(size_t size);

// The number of holders of a heap-owned object (0 for static objects).
uint64_t ObjRefCount(const TQVObj* o);
// A holder takes a reference (heap-owned objects only; null and static objects are ignored).
void ObjAddRef(TQVObj* o);
// A holder lets go: the count drops and the object is freed when it reaches 0.
void ObjRelease(TQVObj* o);
// A holder lets go without freeing: the object passes to whoever receives it next (the
// evaluator handing a value out of a popped frame, a routine taking its result slot).
void ObjDropRef(TQVObj* o);
// Frees a heap-owned object whose count is 0 with its children; anything else is left.
void ObjFreeIfUnused(TQVObj* o);
// ObjRelease(obj), then returns result (the last step of many command routines).
TQVObj* ObjReleaseAndReturn(TQVObj* result, TQVObj* obj);
// Whether a holder may change the object in place: heap-owned with at most one holder.
bool ObjIsExclusive(const TQVObj* o);

// The command-record pool: 8 records, then the heap. Release ignores null.
TCmdRecord* ObjAllocCmdRecord();
void ObjFreeCmdRecord(TCmdRecord* record);

// Pool statistics, for tests and the developer dump.
size_t ObjPoolCellsInUse();
size_t ObjCmdPoolCellsInUse();
bool ObjIsPoolCell(const TQVObj* o);

// The in-memory body size of an object from its header fields.
size_t ObjBodySize(const TQVObj* o);
