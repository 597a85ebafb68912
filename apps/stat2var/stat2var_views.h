// The Symbolic and Numeric views of Statistics 2Var.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

void Stat2VarEnterSymbolic(const TViewRecord* view);
void Stat2VarLeaveSymbolic(const TViewRecord* next);
void Stat2VarEnterNumeric(const TViewRecord* view);
void Stat2VarLeaveNumeric(const TViewRecord* next);
void Stat2VarSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out);
void Stat2VarRestoreNumericState(const TViewRecord* view, std::size_t count,
                                 const std::uint8_t* data);
