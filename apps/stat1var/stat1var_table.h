// The STATS table of Statistics 1Var: the twelve results of every checked analysis.
#pragma once

void Stat1VarOpenStats();
void Stat1VarCloseStats();
