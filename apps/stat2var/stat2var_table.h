// The STATS table of Statistics 2Var: three pages (general, X, Y) of every checked fit.
#pragma once

void Stat2VarOpenStats();
void Stat2VarCloseStats();
