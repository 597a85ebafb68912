// The Symbolic and Numeric views of Statistics 1Var.
#pragma once

struct TViewRecord;

void Stat1VarEnterSymbolic(const TViewRecord* view);
void Stat1VarLeaveSymbolic(const TViewRecord* next);
void Stat1VarEnterNumeric(const TViewRecord* view);
void Stat1VarLeaveNumeric(const TViewRecord* next);
