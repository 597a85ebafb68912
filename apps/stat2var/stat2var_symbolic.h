// The Symbolic view of Statistics 2Var: the equation list of S1 … S5 (independent, dependent, type,
// fit formula).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

void Stat2VarOpenSymbolic();
void Stat2VarCloseSymbolic();
// The equation list's part of the saved view state.
void Stat2VarSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool Stat2VarRestoreSymbolicState(const TViewRecord* view, std::size_t count,
                                  const std::uint8_t* data);
