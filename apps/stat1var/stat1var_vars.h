// The routines behind the app variables and commands of Statistics 1Var.
#pragma once

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

TQVObj* Stat1VarGetResult(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarGetAnalysis(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarGetType(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarSetType(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);
TQVObj* Stat1VarGetColumn(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarSetColumn(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);
TQVObj* Stat1VarDo1VStats(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarSetFreq(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* Stat1VarSetSample(const TCmdRecord* r, TQVObj** args, int count);

// Makes the results belong to analysis n, computing it when needed; 0 or the error code.
int Stat1VarTakeResults(TAppInstance* app, int n);
