// The built-in variable rows (A-Z, θ, Ans, Z0-Z9, M0-M9, L0-L9, G0-G9 and the home settings)
// and the general indexers. The values live in the system object above the language, so
// the rows' routines here hand each call to the routine the system registers; until then a
// row answers "Undefined native call".
#pragma once

#include "language/cmd_table.h"

// The routines the system registers; a null member keeps error 48.
struct TCmdVariableHost {
    TCmdEvaluate m_getHomeVar, m_getAns, m_getZVar, m_getMatrixVar, m_getListVar;
    TCmdStore m_storeHomeVar, m_storeAns, m_storeZVar, m_storeMatrixVar, m_storeListVar;
    TCmdEvaluate m_getHAngle, m_getHDigits, m_getHFormat, m_getHComplex, m_getLanguage;
    TCmdStore m_setHAngle, m_setHDigits, m_setHFormat, m_setHComplex, m_setLanguage;
};
void CmdSetVariableHost(const TCmdVariableHost& host);

// Row routines (named in tools/gen_command_table.py).
TQVObj* CmdGetHomeVar(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreHomeVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetAns(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreAns(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetZVar(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreZVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetMatrixVar(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreMatrixVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetListVar(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreListVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetHAngle(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdSetHAngle(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetHDigits(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdSetHDigits(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetHFormat(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdSetHFormat(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetHComplex(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdSetHComplex(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdGetLanguage(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdSetLanguage(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
// G0-G9: a call of the row itself, so that the name stays a reference to its graphic.
TQVObj* CmdGraphicRef(const TCmdRecord* record, TQVObj** args, int count);

// The general indexers, also used for program and local variables that hold a list or
// matrix. Results held by a slot are returned as they are (the caller takes its reference).
TQVObj* CmdIndexObject(int count, TQVObj* object, TQVObj** args);
TQVObj* CmdStoreIntoObject(int count, TQVObj** args, TQVObj* value, TQVObj** slot);
TQVObj* CmdIndexMatrix(TQVObj* matrix, TQVObj** args, int count);
TQVObj* CmdStoreMatrixElement(TQVObj** slot, TQVObj* value, TQVObj** args, int count);
TQVObj* CmdIndexList(int count, TQVObj** args, TQVObj* list);
TQVObj* CmdStoreListElement(int count, TQVObj** slot, TQVObj* value, TQVObj** args);

// Matrix variables never grow beyond this many cells (the other commands build nothing
// larger), whichever direction they grow in.
inline constexpr int64_t k_cmdMatrixVarMaxCells = 512;
