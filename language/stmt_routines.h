// The program statements: IF, IFERR, the loops and their BREAK and CONTINUE, RETURN, KILL,
// LOCAL and EXPORT, EVAL, the store operators, the where operator, the call of a user
// function, and the statements' text forms. They steer the evaluator through their frames.
#pragma once

#include "language/cmd_table.h"

struct TEvalStack;

// Loop control: BREAK n and CONTINUE n are code-65 errors whose flags byte carries the count.
inline constexpr int k_stmtMaxLoopLevels = 63;
// A call of FOR with this flag counts down (DOWNTO).
inline constexpr uint8_t k_stmtFlagDownTo = 0x08;

TQVObj* StmtIf(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtIfErr(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtWhile(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtUntil(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtFor(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtReturn(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtBreak(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtContinue(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtKill(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtLocal(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtExport(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtEval(const TCmdRecord* record, TQVObj** args, int count);
// `:=` (target, value) and `►` (value, target).
TQVObj* StmtAssign(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* StmtStoreInto(const TCmdRecord* record, TQVObj** args, int count);
// Whether the call is a store (`:=` or `►`), with the positions of its target and value.
bool StmtStoreOperands(const TQVObj* call, int* target, int* value);
// The object the variable of a store's target (its indices left aside) holds now, or null
// when the target names no variable. Only reads the variable; the object is borrowed.
const TQVObj* StmtTargetVariableValue(TEvalStack* stack, TQVObj* target);
// `|` (x, substitutions...).
TQVObj* StmtWhere(const TCmdRecord* record, TQVObj** args, int count);
// The evaluate routine of user-function records: turns the call's frame into the
// function's program frame.
TQVObj* StmtCallUserFunction(const TCmdRecord* record, TQVObj** args, int count);

// Text forms.
bool ObjTextIf(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextWhile(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextFor(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextRepeat(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextWordAndValue(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextDeclaration(const TQVObj* call, TObjTextBuilder* builder);
