// The Symbolic view of Statistics 1Var: the equation list of H1 … H5 (data, frequency, plot
// type).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

void Stat1VarOpenSymbolic();
void Stat1VarCloseSymbolic();
// The equation list's part of the saved view state.
void Stat1VarSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool Stat1VarRestoreSymbolicState(const TViewRecord* view, std::size_t count,
                                  const std::uint8_t* data);
