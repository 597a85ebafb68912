// The calculator's interpreter side by side with giac's on the same small programs: a FOR
// loop with a local accumulator, a WHILE loop with IF and MOD, a recursive Fibonacci, a
// nested matrix fill and a list built from squares. Each benchmark iteration runs ours once
// and giac once, in turn, so that both see the same machine load, and reports ours_ms,
// giac_ms and their ratio (below 1: ours is faster).
//
// Both sides parse their program once, before timing; a run is an evaluation of the parsed
// object and nothing more (no printing, no conversion between the two systems). giac runs in
// a private context of its plain mode (CGiacReferenceRun), outside the calculator's bridge:
// none of the bridge's hooks, its command fence or its calculator mode is in place.

#include "bench/giac_side_by_side.h"

namespace {

using giaccompare::SideBySide;
using giaccompare::TCase;

// The sum of i for i from 1 to 100,000 with a local accumulator.
const TCase k_forLoop{
    u"LOCAL s:=0, i; FOR i FROM 1 TO 100000 DO s:=s+i; END; s",
    nullptr,
    nullptr,
    0,
    "forloop():={ local s,i; s:=0; for i from 1 to 100000 do s:=s+i; od; return s; }",
    "forloop()",
    "5000050000"};

// How many i up to 100,000 are multiples of 3 or of 5.
const TCase k_whileMod{
    u"LOCAL i:=0, c:=0; WHILE i<100000 DO i:=i+1; IF i MOD 3==0 OR i MOD 5==0 THEN c:=c+1; "
    u"END; END; c",
    nullptr,
    nullptr,
    0,
    "whilemod():={ local i,c; i:=0; c:=0; while i<100000 do i:=i+1; "
    "if irem(i,3)==0 or irem(i,5)==0 then c:=c+1; fi; od; return c; }",
    "whilemod()",
    "46667"};

// fib(20) by the doubly recursive definition: 21,891 calls.
const TCase k_fibonacci{
    nullptr, u"FIB(n) BEGIN IF n<2 THEN RETURN n; END; RETURN FIB(n-1)+FIB(n-2); END;", u"FIB",
    20,      "fib(n):={ if n<2 then return n; fi; return fib(n-1)+fib(n-2); }",         "fib(20)",
    "6765"};

// A 20 x 20 matrix (a matrix variable holds at most 512 cells) filled cell by cell with i+j
// in two FOR loops, growing from one cell; giac fills a matrix made at its full size in place
// (its `=<`, its fastest form of an element store).
const TCase k_matrixFill{
    u"LOCAL m:=[[0]], i, j; FOR i FROM 1 TO 20 DO FOR j FROM 1 TO 20 DO m(i,j):=i+j; END; END; "
    u"m(20,20)-m(1,2)",
    nullptr,
    nullptr,
    0,
    "matfill():={ local m,i,j; m:=matrix(20,20,0); for i from 1 to 20 do "
    "for j from 1 to 20 do m[i-1,j-1]=<i+j; od; od; return m[19,19]-m[0,1]; }",
    "matfill()",
    "37"};

// The squares of 1 to 999 as a list.
const TCase k_squares{u"MAKELIST(X^2,X,1,999)", nullptr, nullptr, 0, nullptr,
                      "seq(x^2,x,1,999)",       nullptr};

void BM_GiacForLoop(benchmark::State& s) { SideBySide(s, k_forLoop); }
void BM_GiacWhileMod(benchmark::State& s) { SideBySide(s, k_whileMod); }
void BM_GiacFibonacci(benchmark::State& s) { SideBySide(s, k_fibonacci); }
void BM_GiacMatrixFill(benchmark::State& s) { SideBySide(s, k_matrixFill); }
void BM_GiacSquares(benchmark::State& s) { SideBySide(s, k_squares); }

BENCHMARK(BM_GiacForLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiacWhileMod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiacFibonacci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiacMatrixFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiacSquares)->Unit(benchmark::kMillisecond);

}  // namespace
