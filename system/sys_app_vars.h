// The generic routines behind app variables such as Xmin, F1 or AAngle: getters in the
// command table's evaluate shape, setters in its store shape. The record's parameter word
// (p) places the value in the app's data block (an array of 32-bit words, "slot" the low
// byte of p); the instance is the owner that a pooled copy of the record carries.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

inline constexpr std::uint8_t k_errOutOfBounds = 18;
inline constexpr std::uint8_t k_errNoSymbolicDefinition = 63;

TQVObj* SysAppVarGetReal(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarSetReal(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarSetChecked(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarSetBool(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarGetFlag(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarSetFlag(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarSetInt(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarGetObject(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarGetConst(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarSetConst(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarGetExpr(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarSetExpr(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* SysAppVarGetMode(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SysAppVarSetMode(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);

// The check routine of a ranged variable (SysAppVarSetChecked): true accepts the value.
// An app registers one per variable name; a variable without one accepts every real.
using TAppVarCheck = bool (*)(TAppInstance* app, const TDecimal& value);
void SysRegisterAppVarCheck(int appIndex, const char16_t* name, TAppVarCheck check);
// Whether the 16-byte decimal at `value` passes the check registered for the app's variable
// `name` (true when there is none): the check a loader applies to a stored ranged setting.
bool SysAppVarCheckPasses(TAppInstance* app, const char16_t* name, const std::uint8_t* value);

// The instance an app-variable or app-command record acts on: the owner a pooled copy
// carries; a table row reached directly (or none) acts on the current app.
TAppInstance* SysAppRecordOwner(const TCmdRecord* record);

// The byte offset of the expression reference that p names, in the data block.
std::uint32_t SysAppExprOffset(std::uint32_t p);
