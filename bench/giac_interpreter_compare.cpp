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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "cas/giac_reference_run.h"
#include "language/eval.h"
#include "language/eval_file_program.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

// Our side of one case: a Home entry parsed once, or a user function of a program file
// called with one argument.
class TOurs {
public:
    TOurs(const char16_t* entry, const char16_t* file, const char16_t* function, int argument)
        : m_argument(argument) {
        if (file) {
            m_program = new TEvalFileProgram(file);
            m_function = m_program->Function(function);
        } else {
            m_entry = ParseText(entry, nullptr, false, nullptr, nullptr);
            ObjAddRef(m_entry);
        }
    }
    ~TOurs() {
        ObjRelease(m_entry);
        delete m_program;
    }
    // One evaluation; the value's text when asked.
    void Run(std::string* text) {
        TQVObj* value = nullptr;
        if (m_program) {
            TQVObj* arg = ObjNewRealFromInt(m_argument);
            ObjAddRef(arg);
            value = EvalCallUserFunction(m_function, m_program, &arg, 1, false);
            ObjAddRef(value);
            ObjRelease(arg);
        } else {
            value = EvalObject(m_entry);
            ObjAddRef(value);
        }
        if (text) {
            char16_t* line = ObjToText(value);
            text->clear();
            for (const char16_t* c = line; *c; ++c) text->push_back(char(*c));
            ObjFreeText(line);
        }
        ObjRelease(value);
    }

private:
    TQVObj* m_entry = nullptr;
    TEvalFileProgram* m_program = nullptr;
    TQVObj* m_function = nullptr;
    int m_argument;
};

struct TCase {
    const char16_t* m_entry;     // a Home entry, or null
    const char16_t* m_file;      // a program file, or null
    const char16_t* m_function;  // its function, called with m_argument
    int m_argument;
    const char* m_giacDefine;  // giac definitions run once, or null
    const char* m_giacRun;     // what giac evaluates each run
    const char* m_expected;    // both sides' value as text; null: the two sides agree
};

// A value's numbers and separators alone: a list prints in braces here and in brackets in
// giac.
std::string Bare(const std::string& text) {
    std::string bare;
    for (char c : text) {
        if (std::strchr("{}[]() ", c) == nullptr) bare.push_back(c);
    }
    return bare;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void SideBySide(benchmark::State& state, const TCase& c) {
    TOurs ours(c.m_entry, c.m_file, c.m_function, c.m_argument);
    CGiacReferenceRun giac;
    std::string error;
    if ((c.m_giacDefine && !giac.Define(c.m_giacDefine, &error)) ||
        !giac.Prepare(c.m_giacRun, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string oursText;
    ours.Run(&oursText);
    std::string expected = c.m_expected ? c.m_expected : Bare(oursText);
    if (!giac.Run() || Bare(oursText) != expected || Bare(giac.ResultText()) != expected) {
        error = "values differ: ours " + oursText + ", giac " + giac.ResultText() + ", expected " +
                expected;
        state.SkipWithError(error.c_str());
        return;
    }
    double oursTime = 0, giacTime = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ours.Run(nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        giac.Run();
        const auto t2 = std::chrono::steady_clock::now();
        oursTime += Seconds(t0, t1);
        giacTime += Seconds(t1, t2);
        ++runs;
    }
    state.counters["ours_ms"] = oursTime / double(runs) * 1e3;
    state.counters["giac_ms"] = giacTime / double(runs) * 1e3;
    state.counters["ratio"] = giacTime > 0 ? oursTime / giacTime : 0;
}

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
