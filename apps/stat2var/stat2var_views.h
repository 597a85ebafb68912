// The Symbolic and Numeric views of Statistics 2Var.
#pragma once

struct TViewRecord;

void Stat2VarEnterSymbolic(const TViewRecord* view);
void Stat2VarLeaveSymbolic(const TViewRecord* next);
void Stat2VarEnterNumeric(const TViewRecord* view);
void Stat2VarLeaveNumeric(const TViewRecord* next);
