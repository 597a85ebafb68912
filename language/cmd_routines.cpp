// The shared answer of unwritten rows and the routines of `(` and `QUOTE`.

#include "language/cmd_routines.h"
#include "language/obj_new.h"

TQVObj* CmdUndefinedNative(const TCmdRecord*, TQVObj**, int) {
    return ObjErrorObject(k_errUndefinedNativeCall);
}

TQVObj* CmdStoreUndefinedNative(const TCmdRecord*, TQVObj*, TQVObj**, int) {
    return ObjErrorObject(k_errUndefinedNativeCall);
}

TQVObj* CmdQuote(const TCmdRecord*, TQVObj** args, int count) {
    if (count < 1) return ObjErrorObject(k_errBadArgumentCount);
    return args[0];
}
