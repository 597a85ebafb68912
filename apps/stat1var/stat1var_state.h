// The side state of a Statistics 1Var instance (its columns, expression slots and prepared
// analyses), kept beside the instance's data block and bound to that block.
#pragma once

#include <cstdint>

#include "apps/stat1var/stat1var_data.h"
#include "graphing/equation_slot.h"

struct TStat1VarState {
    const std::uint8_t* block = nullptr;  // the data block this state belongs to
    TStatColumn columns[k_statColumnCount];
    TEquationSlot slots[k_stat1VarAnalyses][2];
    TStatAnalysisData analyses[k_stat1VarAnalyses];
};

// The state of the instance's present data block, made empty when there is none yet or the
// block was replaced. Null without a data block.
TStat1VarState* Stat1VarState(TAppInstance* app);
// A fresh state for the present block (loading): the slots empty, the columns empty.
TStat1VarState* Stat1VarFreshState(TAppInstance* app);
// Drops the instance's state (the app's release routine).
void Stat1VarDropState(TAppInstance* app);
// The data block for reading or writing (null without one or when it is too short).
std::uint8_t* Stat1VarBlock(TAppInstance* app, bool write);
