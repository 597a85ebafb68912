// The Symbolic view of Statistics 1Var: the equation list of H1 … H5 (data, frequency, plot
// type).
#pragma once

void Stat1VarOpenSymbolic();
void Stat1VarCloseSymbolic();
