// The list and matrix variable store.

#include "system/sys_vars.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decimal/dec_intparts.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "platform/hal_files.h"
#include "platform/le_bytes.h"
#include "system/sys_damaged_files.h"
#include "system/sys_stored_check.h"
#include "system/sys_system.h"

namespace {

// Variable files larger than this are not read (no valid matrix or list comes near it).
constexpr std::int64_t k_maxVarFileBytes = std::int64_t(1) << 26;
constexpr std::size_t k_matrixHeaderBytes = 16;

TVarSlot& MatrixSlot(int n) { return SysObject()->m_matrixVars[n]; }
TVarSlot& ListSlot(int n) { return SysObject()->m_listVars[n]; }

const char16_t* FileName(bool matrix, int n) {
    static char16_t name[3];
    name[0] = matrix ? u'M' : u'L';
    name[1] = char16_t(u'0' + n);
    name[2] = 0;
    return name;
}

TDataFileType FileType(bool matrix) { return matrix ? TDataFileType::Matrix : TDataFileType::List; }

// The whole file; false when it is missing, unreadable or too large.
bool ReadWhole(bool matrix, int n, std::vector<std::uint8_t>& out) {
    THalFile file;
    if (!HalOpenFile(FileType(matrix), FileName(matrix, n), file, false)) return false;
    std::int64_t size = HalFileSize(file);
    if (size < 0 || size > k_maxVarFileBytes) return false;
    out.resize(static_cast<std::size_t>(size));
    bool whole = HalReadBytes(static_cast<std::uint32_t>(size), out.data(), file) == size;
    HalCloseFile(file);
    return whole;
}

bool WriteWhole(bool matrix, int n, const std::uint8_t* bytes, std::size_t size) {
    THalFile file;
    if (!HalOpenFile(FileType(matrix), FileName(matrix, n), file, true)) return false;
    bool all = HalWriteBytes(static_cast<std::uint32_t>(size), bytes, file) == size;
    // A short write leaves the file marked failed, so closing keeps the old one.
    return HalCloseFile(file) && all;
}

TQVObj* DefaultMatrix() { return NumNewMatrix(k_matMatrix, 1, 1, k_matFillZero, false); }
TQVObj* DefaultList() { return ObjNewList(0); }

void Hold(TVarSlot& slot, TQVObj* obj) {
    ObjAddRef(obj);
    ObjRelease(slot.m_object);
    slot.m_object = obj;
    slot.m_stub = false;
    slot.m_fileSize = 0;
    slot.m_leftInPlace = false;
}

// No value a user can type or compute is NaN or infinite: a real, a complex part or a
// matrix cell anywhere in the object that is, comes from a damaged file. Walks with a stack
// of its own, so a list of any depth is checked.
bool AllFinite(const TQVObj* top) {
    std::vector<const TQVObj*> pending{top};
    while (!pending.empty()) {
        const TQVObj* o = pending.back();
        pending.pop_back();
        if (!o) continue;
        if (o->m_type == k_objReal && !DecIsFinite(*ObjReal(o))) return false;
        if (o->m_type == k_objComplex &&
            (!DecIsFinite(ObjComplex(o)->m_re) || !DecIsFinite(ObjComplex(o)->m_im))) {
            return false;
        }
        // A matrix holds at most k_numMatrixMaxCells cells of 8 or 16 bytes: the run's byte
        // count fits and is whole, and only the cells' own count bounds it.
        if (o->m_type == k_objMatrix &&
            !SysStoredPackedRunOk(o->Bytes() + k_matrixHeaderBytes,
                                  std::uint32_t(o->MatrixByteSize() - k_matrixHeaderBytes),
                                  UINT32_MAX, false)) {
            return false;
        }
        if (ObjIsCall(o)) pending.push_back(ObjCallAux(o));
        const TObjChildSlots children = ObjChildSlots(o);
        for (int i = 0; i < children.m_count; ++i) pending.push_back(children.m_first[i]);
    }
    return true;
}

bool IsDefault(bool matrix, const TQVObj* o) {
    if (!matrix) return ObjIsList(o) && ObjItemCount(o) == 0;
    return o && o->m_type == k_objMatrix && !o->IsComplexMatrix() &&
           o->DimensionKind() == k_matMatrix && o->Rows() == 1 && o->Columns() == 1 &&
           GetU32LE(o->Bytes() + k_matrixHeaderBytes) == 0 &&
           GetU32LE(o->Bytes() + k_matrixHeaderBytes + 4) == 0;
}

// Replaces the stub of slot n by its file's value: a file that is not exactly one valid
// value is refused whole, kept aside and told of; the default is held. A refused file that
// could not be kept stays as it is: the slot is marked, so that save-all does not write the
// default over it.
void LoadStub(bool matrix, int n) {
    TVarSlot& slot = matrix ? MatrixSlot(n) : ListSlot(n);
    const char16_t* name = FileName(matrix, n);
    std::vector<std::uint8_t> bytes;
    TQVObj* value = nullptr;
    bool leftInPlace = false;
    if (ReadWhole(matrix, n, bytes)) {
        value = matrix ? SysMatrixFromFileBytes(bytes.data(), bytes.size())
                       : SysListFromFileBytes(bytes.data(), bytes.size());
        if (!value) {
            if (SysReportDamagedFile(name, FileType(matrix), name, bytes.data(), bytes.size())) {
                // Kept: the file goes, so that nothing meets it again before save-all.
                HalDeleteFile(FileType(matrix), name);
            } else {
                leftInPlace = true;
            }
        }
    } else {
        leftInPlace =
            SysReportUnreadableFile(name, FileType(matrix), name) == TDamagedFileKept::NotKept;
    }
    Hold(slot, value ? value : matrix ? DefaultMatrix() : DefaultList());
    slot.m_leftInPlace = leftInPlace;
}

// Applies `f` to slot n, or to all ten for n = -1.
template <typename F>
bool ForSlots(int n, F f) {
    bool ok = true;
    for (int k = 0; k < k_sysVarSlots; ++k) {
        if (n == -1 || n == k) ok = f(k) && ok;
    }
    return ok;
}

}  // namespace

TQVObj* SysMatrixFromFileBytes(const std::uint8_t* bytes, std::size_t size) {
    if (size < k_matrixHeaderBytes || bytes[0] != k_objMatrix) return nullptr;
    std::int32_t kind, rows, columns;
    std::memcpy(&kind, bytes + 4, 4);
    std::memcpy(&rows, bytes + 8, 4);
    std::memcpy(&columns, bytes + 12, 4);
    bool complex = (bytes[1] & k_objFlagComplexCells) != 0;
    if ((kind != k_matVector && kind != k_matMatrix) || rows < 1 || columns < 1) return nullptr;
    if (kind == k_matVector && rows != 1) return nullptr;
    std::int64_t cells = std::int64_t(rows) * columns;
    if (cells > k_numMatrixMaxCells) return nullptr;
    if (size != k_matrixHeaderBytes + std::size_t(cells) * (complex ? 16 : 8)) return nullptr;
    // Every cell reaches the arithmetic and the formatter as it stands; no cell that the
    // calculator makes is NaN or infinite. The size was checked against the cell count.
    if (!SysStoredPackedRunOk(bytes + k_matrixHeaderBytes,
                              std::uint32_t(size - k_matrixHeaderBytes), UINT32_MAX, false)) {
        return nullptr;
    }
    TQVObj* m = NumNewMatrix(kind, rows, columns, k_matFillNone, complex);
    if (!m) return nullptr;
    if (m->MatrixByteSize() != size) {
        ObjFreeIfUnused(m);
        return nullptr;
    }
    std::memcpy(m->Bytes() + k_matrixHeaderBytes, bytes + k_matrixHeaderBytes,
                size - k_matrixHeaderBytes);
    m->m_flags = std::uint8_t(m->m_flags | (bytes[1] & k_objFlagDms));
    return m;
}

TQVObj* SysListFromFileBytes(const std::uint8_t* bytes, std::size_t size) {
    std::size_t remaining = size;
    const std::uint8_t* cursor = bytes;
    TQVObj* list = ObjReadFromStream(&remaining, &cursor);
    if (ObjIsList(list) && remaining == 0 && AllFinite(list)) return list;
    ObjFreeIfUnused(list);
    return nullptr;
}

void SysInitVarSlots(bool defaultsOnly) {
    // Every file present becomes a stub, whatever its size: an empty, unreadable or too
    // large one is judged (and kept aside) when the variable is first used, never written
    // over unseen.
    for (int n = 0; n < k_sysVarSlots; ++n) {
        for (bool matrix : {true, false}) {
            TVarSlot& slot = matrix ? MatrixSlot(n) : ListSlot(n);
            if (!defaultsOnly && HalFileExists(FileType(matrix), FileName(matrix, n))) {
                ObjRelease(slot.m_object);
                slot =
                    TVarSlot{nullptr, true, HalGetFileSize(FileType(matrix), FileName(matrix, n))};
            } else {
                Hold(slot, matrix ? DefaultMatrix() : DefaultList());
            }
        }
    }
}

void SysReleaseVarSlots() {
    for (int n = 0; n < k_sysVarSlots; ++n) {
        for (TVarSlot* slot : {&MatrixSlot(n), &ListSlot(n)}) {
            ObjRelease(slot->m_object);
            *slot = TVarSlot{};
        }
    }
}

TQVObj* SysGetMatrixVar(int n) {
    TVarSlot& slot = MatrixSlot(n);
    if (slot.m_stub) {
        LoadStub(true, n);
    } else if (!slot.m_object) {
        Hold(slot, DefaultMatrix());
    }
    return slot.m_object;
}

TQVObj* SysGetListVar(int n) {
    TVarSlot& slot = ListSlot(n);
    if (slot.m_stub) {
        LoadStub(false, n);
    } else if (!slot.m_object) {
        Hold(slot, DefaultList());
    }
    return slot.m_object;
}

TQVObj** SysMatrixVarSlot(int n) {
    SysGetMatrixVar(n);
    return &MatrixSlot(n).m_object;
}

TQVObj** SysListVarSlot(int n) {
    SysGetListVar(n);
    return &ListSlot(n).m_object;
}

std::size_t SysListVarSize(int n) {
    const TVarSlot& slot = ListSlot(n);
    return slot.m_stub ? slot.m_fileSize : ObjSerializedSize(slot.m_object);
}

void SysClearMatrixVar(int n) {
    ForSlots(n, [](int k) {
        Hold(MatrixSlot(k), DefaultMatrix());
        return true;
    });
}

void SysClearListVar(int n) {
    ForSlots(n, [](int k) {
        Hold(ListSlot(k), DefaultList());
        return true;
    });
}

bool SysSaveMatrixVars(int n) {
    return ForSlots(n, [](int k) {
        const TVarSlot& slot = MatrixSlot(k);
        if (slot.m_stub || !slot.m_object) return true;
        if (slot.m_leftInPlace && IsDefault(true, slot.m_object)) return true;
        const TQVObj* m = slot.m_object;
        std::vector<std::uint8_t> bytes(m->Bytes(), m->Bytes() + m->MatrixByteSize());
        // The allocation's own bits are not part of the file.
        bytes[1] = std::uint8_t(m->m_flags & (k_objFlagComplexCells | k_objFlagDms));
        bytes[2] = 0;
        bytes[3] = 0;
        return WriteWhole(true, k, bytes.data(), bytes.size());
    });
}

bool SysSaveListVars(int n) {
    return ForSlots(n, [](int k) {
        const TVarSlot& slot = ListSlot(k);
        if (slot.m_stub || !slot.m_object) return true;
        if (slot.m_leftInPlace && IsDefault(false, slot.m_object)) return true;
        std::size_t size = 0;
        std::uint8_t* bytes = ObjSerializeToBuffer(slot.m_object, &size);
        if (!bytes) return false;
        bool ok = WriteWhole(false, k, bytes, size);
        std::free(bytes);
        return ok;
    });
}

int SysListVarInsertSlots(int n, int position, int count) {
    TQVObj* list = SysGetListVar(n);
    if (count <= 0) return 0;
    TQVObj* grown = ObjListInsertSlots(list, position, position + count);
    if (!grown) return k_errInsufficientMemory;
    if (ObjIsError(grown)) {
        int code = ObjErrorCode(grown);
        ObjFreeIfUnused(grown);
        return code;
    }
    Hold(ListSlot(n), grown);
    return 0;
}

int SysListVarDeleteRange(int n, int first, int end) {
    TQVObj* list = SysGetListVar(n);
    int length = ObjItemCount(list);
    if (end == 0) {
        first = first < 0 ? 0 : first > length ? length : first;
        end = length;
        first = length - first;
    } else {
        end = end < 0 ? 0 : end > length ? length : end;
        first = first < 0 ? 0 : first > end ? end : first;
    }
    if (first >= end) return 0;
    std::vector<TQVObj*> kept;
    for (int i = 0; i < length; ++i) {
        if (i < first || i >= end) kept.push_back(ObjItems(list)[i]);
    }
    TQVObj* shorter = ObjNewListFrom(kept.data(), int(kept.size()));
    if (shorter && !ObjIsError(shorter)) Hold(ListSlot(n), shorter);
    return 0;
}

int SysMatrixVarToComplex(int n) {
    TQVObj* m = SysGetMatrixVar(n);
    if (m->IsComplexMatrix()) return 0;
    TQVObj* c = NumNewMatrix(m->DimensionKind(), m->Rows(), m->Columns(), k_matFillNone, true);
    if (!c) return k_errInsufficientMemory;
    for (std::int32_t r = 0; r < m->Rows(); ++r) {
        for (std::int32_t k = 0; k < m->Columns(); ++k)
            c->SetCellComplex(r, k, m->GetCellComplex(r, k));
    }
    Hold(MatrixSlot(n), c);
    return 0;
}

namespace {

using TReshape = TDecStatus (*)(const TQVObj*, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, TQVObj**);

int Reshape(TReshape f, int n, std::int32_t r0, std::int32_t r1, std::int32_t c0, std::int32_t c1) {
    TQVObj* result = nullptr;
    TDecStatus status = f(SysGetMatrixVar(n), r0, r1, c0, c1, &result);
    if ((status != k_decStatusOk && status != k_decStatusInexact) || !result ||
        ObjIsError(result)) {
        ObjFreeIfUnused(result);
        return status ? status : k_errInsufficientMemory;
    }
    Hold(MatrixSlot(n), result);
    return status;
}

}  // namespace

int SysMatrixVarInsert(int n, std::int32_t r0, std::int32_t r1, std::int32_t c0, std::int32_t c1) {
    return Reshape(NumMatrixInsert, n, r0, r1, c0, c1);
}

int SysMatrixVarRemove(int n, std::int32_t r0, std::int32_t r1, std::int32_t c0, std::int32_t c1) {
    return Reshape(NumMatrixRemove, n, r0, r1, c0, c1);
}
