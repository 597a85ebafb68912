// The program list of the system: the user's programs in catalog order, found by name,
// added, deleted and sorted; the deferred syntax-error message; and the programs' part of
// the evaluator's name resolution (exported functions and variables, PROGRAM.name).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TProgram;
struct TCmdRecord;
struct TQVObj;
class TEvalProgram;

// Appends a program of that file name (start-up); names the data folder would refuse are
// skipped. Returns false (go on).
bool SysAddProgramFile(const char16_t* baseName);
// Appends a given program (the list takes it over).
void SysAddProgram(TProgram* program);
// The index of the program whose name is the first `bytes` / 2 units (at most 32) of
// `name`, or -1; SysGetProgram gives the program or null.
int SysFindProgram(const char16_t* name, std::size_t bytes);
TProgram* SysGetProgram(const char16_t* name, std::size_t bytes);
int SysProgramCount();
// Moves program `from` to position `to` (the entries between shift by one); the saved
// catalog order follows the list.
void SysMoveProgram(int from, int to);
TProgram* SysProgramAt(int index);
// Deletes program n's file (every program's when `all` or fewer than two exist), frees it
// and closes the gap.
void SysDeleteProgram(int n, bool all);
void SysDeleteProgramByName(const char16_t* name);
// The catalog order: 0 .. n - 1, sorted by name when the program sort setting is on.
void SysSortProgramOrder(std::vector<int>& order);
// Ascending UTF-16 code order, a shorter prefix first.
bool SysCompareProgramNames(const TProgram* a, const TProgram* b);

// The deferred action SetSource stores: the syntax-error message with its line.
void SysShowSyntaxError(void* line);
// The message's text: "Syntax error in program line" and the line number.
std::u16string SysSyntaxErrorText(int line);

// Start-up: the program list from the names the system found, in their order. Save-all:
// every program written and freed. Release: freed without writing (tests, tools).
void SysLoadProgramList(const std::vector<std::u16string>& names);
void SysSaveAndFreePrograms();
void SysReleasePrograms();

// The programs' steps of the evaluator's name resolution (see SysResolveName): a prefixed
// name through the program of that name (its functions, then its exported variables); every
// program's exported functions and variables.
const TCmdRecord* SysResolvePrefixedProgramName(const TQVObj* identifier, bool variablesOnly);
const TCmdRecord* SysResolveEveryProgramName(const TQVObj* identifier, bool variablesOnly);
// One program's exported functions (unless variablesOnly), then its exported variables.
const TCmdRecord* SysResolveProgramExport(TProgram* program, const TQVObj* identifier,
                                          bool variablesOnly);
