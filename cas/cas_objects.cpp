// The object services of cas_objects.h on the language's own routines.

#include "cas/cas_objects.h"

#include "language/obj_support.h"

void CasListSetItem(TQVObj* list, int i, TQVObj* item) { ObjSetItem(list, i, item); }
