// The terms of a sequence: U_i(N) from the cache, from its initial terms, from the general
// term directly (order 0), or for a recursive sequence bottom-up from the last cached term,
// so that every term costs one evaluation of the general term.
#pragma once

struct TAppInstance;
struct TQVObj;

// The term U(n) of sequence seq (0 = U1 ... 9 = U0) as a new real (count 0), or the error
// object: "No definition in Symbolic view" for a sequence that cannot be computed or an empty
// initial term, "Invalid input" for an index outside 1..65535 or a recursive term that is no
// real, or the evaluation's own error.
TQVObj* SeqTerm(TAppInstance* app, int seq, long long n);
