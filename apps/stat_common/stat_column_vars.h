// The column variables C1 … C0 and D1 … D0: read a column as a list or one value, append,
// replace one value or replace the whole column.
#pragma once

struct TQVObj;
class TStatColumn;

// Without argument a new list of the values; with an index i (1-based) value i, error 24
// outside 1 … count, error 47 for an index that is no integer.
TQVObj* StatColumnGet(const TStatColumn& column, TQVObj** args, int count);
// With index 0 the real is appended (error 24 once 999 values are held); with 1 … count it
// replaces that value; without index a list of at most 999 reals replaces the column. Any
// other value or index: error 24 (47 for an index that is no integer), the column unchanged.
// Answers the value itself on success; *changed tells whether the column changed.
TQVObj* StatColumnSet(TStatColumn& column, TQVObj* value, TQVObj** args, int count, bool* changed);
