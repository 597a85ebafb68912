// The calculator's interpreter and giac's side by side on one program: each benchmark
// iteration runs ours once and giac once, in turn, so that both see the same machine load,
// and reports ours_ms, giac_ms and their ratio (below 1: ours is faster). Both sides parse
// their program once, before timing; a run is an evaluation of the parsed object and nothing
// more. giac runs in a private context of its plain mode (CGiacReferenceRun), outside the
// calculator's bridge.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "cas/giac_reference_run.h"
#include "language/eval.h"
#include "language/eval_file_program.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace giaccompare {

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
inline std::string Bare(const std::string& text) {
    std::string bare;
    for (char c : text) {
        if (std::strchr("{}[]() ", c) == nullptr) bare.push_back(c);
    }
    return bare;
}

inline double Seconds(std::chrono::steady_clock::time_point a,
                      std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline void SideBySide(benchmark::State& state, const TCase& c) {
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

}  // namespace giaccompare
