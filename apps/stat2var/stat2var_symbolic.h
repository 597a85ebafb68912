// The Symbolic view of Statistics 2Var: the equation list of S1 … S5 (independent, dependent, type,
// fit formula).
#pragma once

void Stat2VarOpenSymbolic();
void Stat2VarCloseSymbolic();
