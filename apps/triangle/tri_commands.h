// The Triangle Solver's commands (SSS, SAS, SSA, ASA, AAS, DoSolve) in the command table's
// evaluate shape, and the instance a record acts on.
#pragma once

#include <cstdint>

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

// The instance's data block when it is the Triangle Solver's (null otherwise).
std::uint8_t* TriBlock(TAppInstance* app, bool write);
// The solver's angle unit (0 radians, 1 degrees) of the instance's angle mode.
int TriUnitOf(TAppInstance* app);

// One routine for the five cases; the record's parameter word tells which.
TQVObj* TriCaseCommand(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* TriDoSolve(const TCmdRecord* record, TQVObj** args, int count);

enum : int { k_triCmdSSS = 0, k_triCmdSAS, k_triCmdSSA, k_triCmdASA, k_triCmdAAS };
