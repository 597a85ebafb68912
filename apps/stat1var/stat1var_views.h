// The Symbolic and Numeric views of Statistics 1Var.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

void Stat1VarEnterSymbolic(const TViewRecord* view);
void Stat1VarLeaveSymbolic(const TViewRecord* next);
void Stat1VarEnterNumeric(const TViewRecord* view);
void Stat1VarLeaveNumeric(const TViewRecord* next);
void Stat1VarSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out);
void Stat1VarRestoreNumericState(const TViewRecord* view, std::size_t count,
                                 const std::uint8_t* data);
