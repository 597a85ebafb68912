// The side state of a Statistics 2Var instance (its columns, expression and formula slots and
// prepared fits), kept beside the instance's data block and bound to that block.
#pragma once

#include <cstdint>

#include "apps/stat2var/stat2var_data.h"
#include "graphing/equation_slot.h"

struct TStat2VarState {
    const std::uint8_t* block = nullptr;
    TStatColumn columns[k_statColumnCount];
    TEquationSlot slots[k_stat2VarFits][3];
    TStatFitData fits[k_stat2VarFits];
};

TStat2VarState* Stat2VarState(TAppInstance* app);
TStat2VarState* Stat2VarFreshState(TAppInstance* app);
void Stat2VarDropState(TAppInstance* app);
std::uint8_t* Stat2VarBlock(TAppInstance* app, bool write);
// Writes results and their owner into the block.
void Stat2VarKeepResults(TAppInstance* app, int n, const TDecimal* results);
