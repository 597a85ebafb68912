// The routines behind the app variables and commands of Statistics 2Var.
#pragma once

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

TQVObj* Stat2VarGetResult(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarGetFitVar(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarSetFitVar(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);
TQVObj* Stat2VarGetType(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarSetType(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);
TQVObj* Stat2VarGetColumn(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarSetColumn(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);
TQVObj* Stat2VarPredXCmd(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarPredYCmd(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarResidCmd(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarDo2VStats(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarSetDepend(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat2VarSetIndep(const TCmdRecord* r, TQVObj** args, int count);

// Makes the results belong to fit n (-1: the first checked), computing when needed.
int Stat2VarTakeResults(TAppInstance* app, int n);
