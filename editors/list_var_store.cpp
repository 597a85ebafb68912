// In-place changes of the list and matrix variables for the editors.

#include "editors/list_var_store.h"

#include "language/obj.h"
#include "language/obj_edit.h"
#include "system/sys_vars.h"
#include "toolkit/message_box.h"

namespace {

// Changes a list or matrix variable in its slot without disturbing other holders of the same
// object. OwnSlot makes the slot the sole holder by cloning when needed. EditStoreListElement
// grows the list, takes ownership, then writes, and undoes the growth if the write fails.
constexpr unsigned k_errorTextBase = 587;

TQVObj* OwnSlot(TQVObj** slot) {
    if (!slot || !*slot) return nullptr;
    if (ObjIsHeap(*slot) && ObjRefCount(*slot) <= 1) return *slot;
    TQVObj* copy = ObjClone(*slot);
    if (!copy || ObjIsError(copy)) return nullptr;
    ObjAddRef(copy);
    ObjRelease(*slot);
    *slot = copy;
    return copy;
}

}  // namespace

TQVObj* EditOwnedListVar(int n) { return OwnSlot(SysListVarSlot(n)); }
TQVObj* EditOwnedMatrixVar(int n) { return OwnSlot(SysMatrixVarSlot(n)); }

int EditStoreListElement(int n, int i, TQVObj* value) {
    int length = ObjItemCount(SysGetListVar(n));
    if (i < 0 || i > length) return k_errInvalidInput;
    // With length 3, i = 3 opens slot 3 first; if the store fails, the range 3 to 4 is deleted
    // again.
    bool appended = i == length;
    if (appended) {
        if (int status = SysListVarInsertSlots(n, length, 1)) return status;
    }
    // Fetched after the growth, since the insert may have put another object in the slot.
    TQVObj* list = EditOwnedListVar(n);
    TQVObj* stored = list ? ObjSetItemNoCycle(list, i, value) : nullptr;
    if (!stored || ObjIsError(stored)) {
        int code = stored ? ObjErrorCode(stored) : k_errInsufficientMemory;
        if (appended) SysListVarDeleteRange(n, length, length + 1);
        return code;
    }
    return 0;
}

void EditShowError(int code) {
    SysShowMessage(k_errorTextBase + unsigned(code), nullptr, nullptr, false);
}
