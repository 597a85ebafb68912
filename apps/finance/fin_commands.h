// The Finance app's commands (CalcNbPmt, CalcIPYR, CalcPV, CalcPMT, CalcFV, DoFinance) in the
// command table's evaluate shape, and the check of its P/YR and C/YR variables.
#pragma once

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;
struct TDecimal;

// One routine for the five Calc commands; the record's parameter word is the solved value
// (fin_solve.h). Arguments: the four other values in N, I%YR, PV, PMT, FV order, then
// P/YR (12), C/YR (P/YR when given, else 12) and BEG (0: payments at the beginning).
TQVObj* FinCalcCommand(const TCmdRecord* record, TQVObj** args, int count);
// DoFinance(name): solves the named value from the app's data, stores and returns it.
TQVObj* FinDoFinance(const TCmdRecord* record, TQVObj** args, int count);

// PPYR and CPYR accept positive integers only.
bool FinPositiveInteger(TAppInstance* app, const TDecimal& value);
