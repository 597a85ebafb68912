// Writing and reading the stored form, field by field in little-endian order. The reader
// treats its input as hostile: every count, length and index is checked against the input
// and the object model's limits before it is used.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "decimal/dec_validate.h"
#include "decimal/wstr.h"
#include "language/cmd_table.h"
#include "language/num_matrix.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "language/obj_support.h"

namespace {

// Stored sizes of the fixed parts (32-bit words in the stream).
constexpr size_t k_word = 4;
constexpr size_t k_storedListFixed = 8;
constexpr size_t k_storedCallFixed = 12;
constexpr size_t k_storedUnitFixed = 10;  // + name and zero + triples
constexpr size_t k_storedUfnFixed = 8;
constexpr size_t k_storedIdentFixed = 6;
constexpr size_t k_storedStringFixed = 6;
constexpr uint32_t k_childWord = 1;  // any non-zero value marks a present child

constexpr int k_unitCount = 165;
constexpr int k_prefixCount = 20;
constexpr uint8_t k_noPrefix = 0xFF;

// ---- Writing ---------------------------------------------------------------------------

uint8_t* Put8(uint8_t* out, uint8_t v) {
    *out = v;
    return out + 1;
}
uint8_t* Put16(uint8_t* out, uint16_t v) {
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    return out + 2;
}
uint8_t* Put32(uint8_t* out, uint32_t v) { return Put16(Put16(out, uint16_t(v)), uint16_t(v >> 16)); }
uint8_t* Put64(uint8_t* out, uint64_t v) { return Put32(Put32(out, uint32_t(v)), uint32_t(v >> 32)); }

uint8_t* PutHeader(uint8_t* out, const TQVObj* o) {
    out = Put8(out, o->m_type);
    out = Put8(out, o->m_flags);
    out = Put8(out, o->m_refCount);  // the count saturated to its byte
    return Put8(out, o->m_extra);
}

uint8_t* PutDecimalValue(uint8_t* out, const TDecimal& d) {
    out = Put32(out, uint32_t(d.m_exp));
    return Put64(out, d.m_mant);
}

uint8_t* PutUnits(uint8_t* out, const char16_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) out = Put16(out, s[i]);
    return out;
}

uint8_t* PutText(uint8_t* out, const char16_t* s, size_t n) { return Put16(PutUnits(out, s, n), 0); }

size_t UfnStringBytes(const TQVObj* f) { return ObjUserFunctionSize(f) - objlayout::k_ufnStringsOffset; }

// The stored size of the body alone.
size_t StoredBodySize(const TQVObj* o) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram: return k_storedListFixed + k_word * ObjItemCount(o);
        case k_objCall: return k_storedCallFixed + k_word * ObjCallArgCount(o);
        case k_objUnit:
            return k_storedUnitFixed + 2 * (size_t(ObjUnitNameLength(o)) + 1) + ObjUnitFactorBytes(o);
        case k_objUserFunction: return k_storedUfnFixed + UfnStringBytes(o);
        case k_objListMap:
        case k_objEvalCarrier: return 4;
        default: return ObjBodySize(o);  // scalar kinds keep their byte layout
    }
}

uint8_t* PutScalar(uint8_t* out, const TQVObj* o) {
    switch (o->m_type) {
        case k_objReal:
            return PutDecimalValue(PutHeader(out, o), *ObjReal(o));
        case k_objComplex: {
            const TDecimal& im = ObjComplex(o)->m_im;
            out = PutDecimalValue(PutHeader(out, o), ObjComplex(o)->m_re);
            out = Put8(Put8(Put8(Put8(out, im.m_type), im.m_flags), im.m_refCount), uint8_t(im.m_kind));
            return PutDecimalValue(out, im);
        }
        case k_objInteger: {
            out = Put8(Put8(Put8(out, o->m_type), o->m_flags), o->m_refCount);
            uint64_t v = uint64_t(ObjIntegerValue(o));
            for (int i = 0; i < 5; ++i) out = Put8(out, uint8_t(v >> (8 * i)));
            return out;
        }
        case k_objString:
            out = Put16(PutHeader(out, o), ObjStringLength(o));
            return PutText(out, ObjStringText(o), ObjStringLength(o));
        case k_objMatrix: {
            out = Put32(PutHeader(out, o), uint32_t(o->DimensionKind()));
            out = Put32(Put32(out, uint32_t(o->Rows())), uint32_t(o->Columns()));
            const uint8_t* cells = o->Bytes() + objlayout::k_matrixCellsOffset;
            size_t words = (o->MatrixByteSize() - objlayout::k_matrixCellsOffset) / 4;
            for (size_t i = 0; i < words; ++i) {
                uint32_t w;
                std::memcpy(&w, cells + 4 * i, 4);
                out = Put32(out, w);
            }
            return out;
        }
        case k_objIdentifier:
            out = Put8(Put8(PutHeader(out, o), ObjIdentNameLength(o)), 0);
            out = PutText(out, ObjIdentPrefix(o), ObjIdentPrefixLength(o));
            return PutText(out, ObjIdentName(o), ObjIdentNameLength(o));
        case k_objError:
            return PutHeader(out, o);
        default:  // the evaluator's own kinds are stored as the error object of code 0
            return Put32(out, 0x00010005u);
    }
}

uint8_t* PutChildWords(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out = Put32(out, k_childWord);
    return out;
}

// One step of the writer and the measure: an object to write (its body, then its children
// pushed in reverse stream order) or a call record's name. Both walk the tree with an
// explicit stack, so that the depth of a tree never reaches the machine stack.
struct TWriteTask {
    const TQVObj* m_obj;
    const char16_t* m_name;  // set for a call record's name
};

// Pushes the children of o so that they pop in stream order: a call's auxiliary object, its
// record's name, then its arguments from the last to the first; a list's items from the last
// to the first; a unit's value; a user function's body.
void PushChildren(const TQVObj* o, std::vector<TWriteTask>& tasks) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram:
            for (int i = 0; i < ObjItemCount(o); ++i) tasks.push_back({ObjItems(o)[i], nullptr});
            return;
        case k_objCall:
            for (int i = 0; i < ObjCallArgCount(o); ++i) {
                tasks.push_back({ObjCallArgs(o)[i], nullptr});
            }
            if (const TCmdRecord* record = ObjCallRecord(o)) {
                tasks.push_back({nullptr, record->m_name});
            }
            if (ObjCallAux(o)) tasks.push_back({ObjCallAux(o), nullptr});
            return;
        case k_objUnit:
            if (ObjUnitValue(o)) tasks.push_back({ObjUnitValue(o), nullptr});
            return;
        case k_objUserFunction:
            if (ObjUfnBody(o)) tasks.push_back({ObjUfnBody(o), nullptr});
            return;
        default:
            return;
    }
}

// The body of o alone, its child words included.
uint8_t* WriteBody(const TQVObj* o, uint8_t* out) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram:
            out = Put16(Put16(PutHeader(out, o), ObjItemCount(o)), 0);
            return PutChildWords(out, ObjItemCount(o));
        case k_objCall:
            out = Put32(PutHeader(out, o), ObjCallAux(o) ? k_childWord : 0);
            out = Put32(out, ObjCallRecord(o) ? k_childWord : 0);
            return PutChildWords(out, ObjCallArgCount(o));
        case k_objUnit:
            out = Put32(PutHeader(out, o), ObjUnitValue(o) ? k_childWord : 0);
            out = Put8(Put8(out, ObjUnitFactorBytes(o)), 0);
            out = PutText(out, ObjUnitName(o), ObjUnitNameLength(o));
            for (int i = 0; i < ObjUnitFactorBytes(o); ++i) out = Put8(out, ObjUnitFactors(o)[i]);
            return out;
        case k_objUserFunction:
            out = Put32(PutHeader(out, o), ObjUfnBody(o) ? k_childWord : 0);
            return PutUnits(out, ObjUfnName(o), UfnStringBytes(o) / 2);
        default:
            return PutScalar(out, o);
    }
}

uint8_t* Write(const TQVObj* root, uint8_t* out) {
    std::vector<TWriteTask> tasks{{root, nullptr}};
    while (!tasks.empty()) {
        TWriteTask task = tasks.back();
        tasks.pop_back();
        if (task.m_name) {
            out = PutText(out, task.m_name, WStrLen(task.m_name));
        } else if (!task.m_obj) {
            out = Put32(out, k_objMissingMarker);
        } else {
            out = WriteBody(task.m_obj, out);
            PushChildren(task.m_obj, tasks);
        }
    }
    return out;
}

size_t Size(const TQVObj* root) {
    size_t total = 0;
    std::vector<TWriteTask> tasks{{root, nullptr}};
    while (!tasks.empty()) {
        TWriteTask task = tasks.back();
        tasks.pop_back();
        if (task.m_name) {
            total += 2 * (WStrLen(task.m_name) + 1);
        } else if (!task.m_obj) {
            total += 4;
        } else {
            total += StoredBodySize(task.m_obj);
            PushChildren(task.m_obj, tasks);
        }
    }
    return total;
}

// ---- Reading ---------------------------------------------------------------------------

struct TReader {
    const uint8_t* m_at;
    size_t m_left;

    uint8_t U8(size_t offset) const { return m_at[offset]; }
    uint16_t U16(size_t offset) const { return uint16_t(m_at[offset] | m_at[offset + 1] << 8); }
    uint32_t U32(size_t offset) const { return U16(offset) | uint32_t(U16(offset + 2)) << 16; }
    uint64_t U64(size_t offset) const { return U32(offset) | uint64_t(U32(offset + 4)) << 32; }
    void Skip(size_t n) {
        m_at += n;
        m_left -= n;
    }
};

// A decimal value as it may sit in an object (DecIsValidValue): a value that breaks the
// number invariants would reach the arithmetic and the formatter malformed.
bool ReadDecimal(const TReader& r, size_t at, TDecimal& d) {
    d.m_kind = int8_t(r.U8(at + 3));
    d.m_exp = int32_t(r.U32(at + 4));
    d.m_mant = r.U64(at + 8);
    return DecIsValidValue(d);
}

// Checks that n units at `at` are followed by a zero unit.
bool Terminated(const TReader& r, size_t at, size_t n) { return r.U16(at + 2 * n) == 0; }

void CopyUnits(const TReader& r, size_t at, char16_t* out, size_t n) {
    for (size_t i = 0; i <= n; ++i) out[i] = char16_t(r.U16(at + 2 * i));
}

// What the reader still has to read, in stream order from the back of its stack: an object
// for a slot of an object already built, or the record name of a call. The objects are read
// one body at a time, so the depth of the input never reaches the machine stack.
enum class TReadStep : uint8_t {
    k_item,       // any object: a list or program item, a call argument, a body
    k_aux,        // a call's auxiliary object
    k_unitValue,  // a unit's value: anything but a unit
    k_record,     // a call's record name, then the check of the call's name
};

struct TReadTask {
    TReadStep m_step;
    int m_depth;
    TQVObj* m_owner;  // the object whose slot is filled (the call for k_record)
    TQVObj** m_slot;
    bool m_hasRecord = false;  // k_record: the call's record word was set
};

using TReadTasks = std::vector<TReadTask>;

TQVObj* NewFrom(const TReader& r, size_t memorySize) {
    TQVObj* o = ObjAllocHeap(memorySize);
    if (!o) return nullptr;
    o->m_type = r.U8(0);
    o->m_flags = r.U8(1) | k_objFlagHeap;
    o->m_extra = r.U8(3);
    return o;
}

TQVObj* ReadReal(TReader& r) {
    if (r.m_left < 16) return nullptr;
    TDecimal d{};
    if (!ReadDecimal(r, 0, d)) return nullptr;
    TQVObj* o = NewFrom(r, 16);
    if (!o) return nullptr;
    DecSetValue(*ObjReal(o), d.m_kind, d.m_exp, d.m_mant, o->m_flags);
    r.Skip(16);
    return o;
}

TQVObj* ReadComplex(TReader& r) {
    if (r.m_left < 32) return nullptr;
    TDecimal re{}, im{};
    if (!ReadDecimal(r, 0, re) || !ReadDecimal(r, 16, im)) return nullptr;
    TQVObj* o = NewFrom(r, 32);
    if (!o) return nullptr;
    TDecComplex* c = ObjComplex(o);
    DecSetValue(c->m_re, re.m_kind, re.m_exp, re.m_mant, o->m_flags);
    DecSetValue(c->m_im, im.m_kind, im.m_exp, im.m_mant, r.U8(17));
    r.Skip(32);
    return o;
}

TQVObj* ReadInteger(TReader& r) {
    if (r.m_left < 8) return nullptr;
    TQVObj* o = NewFrom(r, 8);
    if (!o) return nullptr;
    for (size_t i = 3; i < 8; ++i) o->Bytes()[i] = r.U8(i);
    r.Skip(8);
    return o;
}

TQVObj* ReadString(TReader& r) {
    if (r.m_left < k_storedStringFixed) return nullptr;
    size_t n = r.U16(4);
    size_t size = k_storedStringFixed + 2 * (n + 1);
    if (size > r.m_left) return nullptr;
    TQVObj* o = NewFrom(r, size);
    if (!o) return nullptr;
    ObjStore<uint16_t>(o, 4, uint16_t(n));
    CopyUnits(r, k_storedStringFixed, ObjStringText(o), n);
    ObjStringText(o)[n] = 0;  // the length counts; a stray terminator is not trusted
    r.Skip(size);
    return o;
}

TQVObj* ReadMatrix(TReader& r) {
    if (r.m_left < objlayout::k_matrixCellsOffset) return nullptr;
    int32_t kind = int32_t(r.U32(4));
    int32_t rows = int32_t(r.U32(8));
    int32_t columns = int32_t(r.U32(12));
    if (kind == k_matVector && rows == 0) rows = 1;  // a vector's row word may be 0 or 1
    if ((kind != k_matVector && kind != k_matMatrix) || rows < 1 || columns < 1) return nullptr;
    if (kind == k_matVector && rows != 1) return nullptr;
    int64_t cells = int64_t(rows) * columns;
    if (cells > k_numMatrixMaxCells) return nullptr;
    size_t cellBytes = (r.U8(1) & k_objFlagComplexCells) ? 16 : 8;
    size_t size = objlayout::k_matrixCellsOffset + size_t(cells) * cellBytes;
    if (size > r.m_left) return nullptr;
    for (size_t at = objlayout::k_matrixCellsOffset; at < size; at += 8) {
        if (!DecIsValidPacked(r.U32(at), r.U32(at + 4))) return nullptr;
    }
    TQVObj* o = NewFrom(r, size);
    if (!o) return nullptr;
    ObjStore<int32_t>(o, 4, kind);
    ObjStore<int32_t>(o, 8, rows);
    ObjStore<int32_t>(o, 12, columns);
    for (size_t at = objlayout::k_matrixCellsOffset; at < size; at += 4) {
        ObjStore<uint32_t>(o, at, r.U32(at));
    }
    r.Skip(size);
    return o;
}

TQVObj* ReadError(TReader& r) {
    if (r.U8(3) >= k_objErrorCount) return nullptr;
    TQVObj* o = NewFrom(r, 4);
    if (o) r.Skip(4);
    return o;
}

TQVObj* ReadIdentifier(TReader& r) {
    if (r.m_left < k_storedIdentFixed) return nullptr;
    size_t p = r.U8(3);
    size_t n = r.U8(4);
    size_t size = k_storedIdentFixed + 2 * (p + n + 2);
    if (size > r.m_left) return nullptr;
    size_t nameAt = k_storedIdentFixed + 2 * (p + 1);
    if (!Terminated(r, k_storedIdentFixed, p) || !Terminated(r, nameAt, n)) return nullptr;
    TQVObj* o = NewFrom(r, size);
    if (!o) return nullptr;
    o->Bytes()[4] = uint8_t(n);
    char16_t* text = reinterpret_cast<char16_t*>(o->Bytes() + objlayout::k_identTextOffset);
    CopyUnits(r, k_storedIdentFixed, text, p);
    CopyUnits(r, nameAt, text + p + 1, n);
    r.Skip(size);
    return o;
}

// Items are set to the static zero until they are read, so that a failure frees cleanly.
TQVObj* ReadList(TReader& r, int depth, TReadTasks& tasks) {
    if (r.m_left < k_storedListFixed) return nullptr;
    int n = r.U16(4);
    if (n > k_objListMaxItems) return nullptr;
    size_t size = k_storedListFixed + k_word * size_t(n);
    if (size > r.m_left) return nullptr;
    TQVObj* o = NewFrom(r, objlayout::k_itemsOffset + sizeof(TQVObj*) * size_t(n));
    if (!o) return nullptr;
    ObjStore<uint16_t>(o, 4, uint16_t(n));
    TQVObj** items = ObjItems(o);
    for (int i = 0; i < n; ++i) {
        items[i] = ObjStaticZero();
        tasks.push_back({TReadStep::k_item, depth + 1, o, &items[i]});
    }
    r.Skip(size);
    return o;
}

// The name of a call's record: at most k_cmdMaxNameLength units and a zero.
bool ReadRecordName(TReader& r, const TCmdRecord*& record) {
    char16_t name[k_cmdMaxNameLength + 1];
    for (size_t i = 0;; ++i) {
        if (i > size_t(k_cmdMaxNameLength) || 2 * (i + 1) > r.m_left) return false;
        name[i] = char16_t(r.U16(2 * i));
        if (name[i] == 0) {
            r.Skip(2 * (i + 1));
            record = CmdFindRecordByName(name);
            return true;
        }
    }
}

// A call without a command record is called by its auxiliary name: the printer and the
// evaluator need that name to be an identifier.
bool CallIsNamed(const TQVObj* call) {
    return ObjCallRecord(call) || ObjIsIdentifier(ObjCallAux(call));
}

TQVObj* ReadCall(TReader& r, int depth, TReadTasks& tasks) {
    if (r.m_left < k_storedCallFixed) return nullptr;
    uint8_t flags = r.U8(1);
    bool storeWord = (flags & k_objFlagStoreWord) != 0;
    // A store call without its value slot would send the evaluator past the arguments.
    if ((flags & k_objFlagStoreCall) && !storeWord) return nullptr;
    int n = r.U8(3);
    size_t size = k_storedCallFixed + k_word * size_t(n);
    if (size > r.m_left) return nullptr;
    bool hasAux = r.U32(4) != 0;
    bool hasRecord = r.U32(8) != 0;
    // Without a record the call is named by its auxiliary object alone.
    if (!hasRecord && !hasAux) return nullptr;
    TQVObj* o = NewFrom(r, objlayout::k_callArgsOffset + sizeof(TQVObj*) * (size_t(n) + storeWord));
    if (!o) return nullptr;
    TQVObj** args = ObjCallArgs(o);
    for (int i = 0; i < n; ++i) {
        args[i] = ObjStaticZero();
        tasks.push_back({TReadStep::k_item, depth + 1, o, &args[i]});
    }
    // The record step also checks the name when there is no record word.
    tasks.push_back({TReadStep::k_record, depth, o, nullptr, hasRecord});
    if (hasAux) tasks.push_back({TReadStep::k_aux, depth + 1, o, &ObjCallAux(o)});
    r.Skip(size);
    return o;
}

// The call's record name when its record word was set, then the check that the call is
// named; a known record must accept the call's argument count.
bool FinishCall(TReader& r, TQVObj* call, bool hasRecord) {
    if (hasRecord) {
        const TCmdRecord* record = nullptr;
        if (!ReadRecordName(r, record)) return false;
        int n = ObjCallArgCount(call);
        if (record && (n < record->m_minArgs || n > record->m_maxArgs)) return false;
        ObjCallRecord(call) = record;
    }
    return CallIsNamed(call);
}

bool ValidFactors(const TReader& r, size_t at, size_t bytes) {
    for (size_t i = 0; i < bytes; i += 3) {
        uint8_t prefix = r.U8(at + i);
        if (prefix != k_noPrefix && prefix >= k_prefixCount) return false;
        if (r.U8(at + i + 1) >= k_unitCount || r.U8(at + i + 2) == 0) return false;
    }
    return true;
}

TQVObj* ReadUnit(TReader& r, int depth, TReadTasks& tasks) {
    if (r.m_left < k_storedUnitFixed) return nullptr;
    size_t n = r.U8(3);
    size_t bytes = r.U8(8);
    size_t nameAt = k_storedUnitFixed;
    size_t size = nameAt + 2 * (n + 1) + bytes;
    if (bytes % 3 != 0 || size > r.m_left || r.U32(4) == 0) return nullptr;
    size_t factorsAt = nameAt + 2 * (n + 1);
    if (!Terminated(r, nameAt, n) || !ValidFactors(r, factorsAt, bytes)) return nullptr;
    TQVObj* o = NewFrom(r, objlayout::k_unitNameOffset + 2 * (n + 1) + bytes);
    if (!o) return nullptr;
    o->Bytes()[objlayout::k_unitFactorBytesOffset] = uint8_t(bytes);
    char16_t* name = reinterpret_cast<char16_t*>(o->Bytes() + objlayout::k_unitNameOffset);
    CopyUnits(r, nameAt, name, n);
    for (size_t i = 0; i < bytes; ++i) {
        o->Bytes()[objlayout::k_unitNameOffset + 2 * (n + 1) + i] = r.U8(factorsAt + i);
    }
    r.Skip(size);
    tasks.push_back({TReadStep::k_unitValue, depth + 1, o, &ObjUnitValue(o)});
    return o;
}

TQVObj* ReadUserFunction(TReader& r, int depth, TReadTasks& tasks) {
    if (r.m_left < k_storedUfnFixed) return nullptr;
    int strings = r.U8(3) + 1 + ((r.U8(1) & k_objFlagExtraText) ? 1 : 0);
    size_t bytes = ObjUserFunctionStringBytes(r.m_at + k_storedUfnFixed, strings,
                                              r.m_left - k_storedUfnFixed);
    if (bytes == 0) return nullptr;
    bool hasBody = r.U32(4) != 0;
    TQVObj* o = NewFrom(r, objlayout::k_ufnStringsOffset + bytes);
    if (!o) return nullptr;
    char16_t* text = reinterpret_cast<char16_t*>(o->Bytes() + objlayout::k_ufnStringsOffset);
    for (size_t i = 0; i < bytes / 2; ++i) text[i] = char16_t(r.U16(k_storedUfnFixed + 2 * i));
    r.Skip(k_storedUfnFixed + bytes);
    if (hasBody) tasks.push_back({TReadStep::k_item, depth + 1, o, &ObjUfnBody(o)});
    return o;
}

// The body of one object at `depth`, its children left as tasks; null when the input is
// inconsistent (nothing of the body left allocated then).
TQVObj* ReadBody(TReader& r, int depth, TReadTasks& tasks) {
    if (depth >= k_objReadMaxDepth || r.m_left < 4) return nullptr;
    switch (r.U8(0)) {
        case k_objReal: return ReadReal(r);
        case k_objInteger: return ReadInteger(r);
        case k_objString: return ReadString(r);
        case k_objComplex: return ReadComplex(r);
        case k_objMatrix: return ReadMatrix(r);
        case k_objError: return ReadError(r);
        case k_objList:
        case k_objProgram: return ReadList(r, depth, tasks);
        case k_objIdentifier: return ReadIdentifier(r);
        case k_objCall: return ReadCall(r, depth, tasks);
        case k_objUnit: return ReadUnit(r, depth, tasks);
        case k_objUserFunction: return ReadUserFunction(r, depth, tasks);
        default: return nullptr;  // types above 11, the marker among them
    }
}

// Runs one task; false when the input is inconsistent.
bool RunTask(TReader& r, const TReadTask& task, TReadTasks& tasks) {
    if (task.m_step == TReadStep::k_record) return FinishCall(r, task.m_owner, task.m_hasRecord);
    TQVObj* child = ReadBody(r, task.m_depth, tasks);
    if (!child) return false;
    *task.m_slot = child;  // held by its owner from now on, freed with it on a failure
    ObjAddRef(child);
    if (task.m_step == TReadStep::k_unitValue) return !ObjIsUnit(child);  // a unit of a unit
    return true;
}

// One whole object, or null when the input is inconsistent (nothing left allocated then).
TQVObj* Read(TReader& r) {
    TReadTasks tasks;
    TQVObj* root = ReadBody(r, 0, tasks);
    if (!root) return nullptr;
    while (!tasks.empty()) {
        TReadTask task = tasks.back();
        tasks.pop_back();
        if (!RunTask(r, task, tasks)) {
            ObjFreeIfUnused(root);
            return nullptr;
        }
    }
    return root;
}

}  // namespace

size_t ObjSerializedSize(const TQVObj* obj) { return Size(obj); }

uint8_t* ObjSerializeTo(const TQVObj* obj, uint8_t* out) { return Write(obj, out); }

uint8_t* ObjSerializeToBuffer(const TQVObj* obj, size_t* size) {
    size_t n = ObjSerializedSize(obj);
    *size = 0;
    if (n == 0) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(n));
    if (!buffer) return nullptr;
    ObjSerializeTo(obj, buffer);
    *size = n;
    return buffer;
}

TQVObj* ObjReadFromStream(size_t* remaining, const uint8_t** cursor) {
    TReader r{*cursor, *remaining};
    if (r.m_left == 4 && r.U32(0) == k_objMissingMarker) {
        *cursor += 4;
        *remaining = 0;
        return nullptr;
    }
    TQVObj* o = Read(r);
    if (!o) return ObjErrorObject(k_errInvalidObject);
    *cursor = r.m_at;
    *remaining = r.m_left;
    return o;
}
