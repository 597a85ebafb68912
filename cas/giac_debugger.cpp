// The CAS program debugger: giac calls giac::debug_loop before each instruction of a program
// run under debug(). libgiac calls it through its symbol table, so this definition in the
// program takes the place of giac's own (the link exports it, see CMakeLists.txt); a
// start-up self-test tells whether it did. It shows the program's state in the terminal and
// waits for a debugger key.

#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cas/cas_debugger.h"
#include "cas/giac_internal.h"

namespace casg {

namespace {

using giac::gen;
using giac::vecteur;

enum : int {
    k_keyLeave = 0, k_keyStepOver = 1, k_keyStepIn = 2, k_keyContinue = 3, k_keyKill = 4,
    k_keyHelp = 5, k_keyUp = 9, k_keyKillToo = 11, k_keyDown = 15, k_keyInterrupted = -1,
};

constexpr const char* k_help = "F2: step over, F3: step in\nF4: cont, F5: kill\nUp/Down move\n";

// The running call (function name first, then its arguments), or undef with an empty stack.
gen CurrentCall(const giac::debug_struct* d) {
    return d->args_stack.empty() ? giac::undef : d->args_stack.back();
}

gen FunctionName(const gen& call) {
    return call.type == giac::_VECT && !call._VECTptr->empty() ? call._VECTptr->front() : call;
}

// giac's breakpoint list alternates a program name and an instruction number.
bool AtBreakpoint(const giac::debug_struct* d) {
    const gen name = FunctionName(CurrentCall(d));
    const vecteur& b = d->debug_breakpoint;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        if (b[i] == name && b[i + 1] == gen(d->current_instruction)) return true;
    return false;
}

// The names held by the scopes of the context chain with their values, evaluated with the
// debugger off so that the evaluation does not come back here.
vecteur LocalVariables(const giac::context* ctx, giac::debug_struct* d) {
    vecteur locals;
    const bool mode = d->debug_mode;
    d->debug_mode = false;
    for (const giac::context* c = ctx; c && c->previous && c->tabptr; c = c->previous) {
        for (const auto& entry : *c->tabptr) {
            locals.push_back(gen(std::string(entry.first), ctx));
            locals.push_back(giac::eval(entry.second, 1, ctx));
        }
    }
    d->debug_mode = mode;
    return locals;
}

std::vector<std::string> SourceLines(const giac::debug_struct* d, const giac::context* ctx) {
    std::vector<std::string> lines;
    if (!d->fast_debug_info_ptr) return lines;
    std::istringstream in(d->fast_debug_info_ptr->print(ctx));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Display(const giac::debug_struct* d, const gen& call, const vecteur& locals, const giac::context* ctx) {
    // Texts are appended piece by piece: GCC 12 misreads a C string + std::string as a huge copy.
    std::string text = "=== line ";
    text += gen(d->current_instruction).print(ctx);
    std::string arguments;
    if (call.type == giac::_VECT)
        for (std::size_t i = 1; i < call._VECTptr->size(); ++i) {
            if (i > 1) arguments += ',';
            arguments += (*call._VECTptr)[i].print(ctx);
        }
    text += " in ";
    text += FunctionName(call).print(ctx);
    text += '(';
    text += arguments;
    text += ")\n";
    if (!d->debug_breakpoint.empty()) {
        text += ",\nbreakpoint ";
        text += gen(d->debug_breakpoint).print(ctx);
    }
    const std::vector<std::string> lines = SourceLines(d, ctx);
    const int current = d->current_instruction;
    for (int n = current - 1; n <= current + 2; ++n) {
        if (n < 1 || n > static_cast<int>(lines.size())) continue;
        const char* mark = n == current ? ">" : n > current ? " " : "";
        text += mark;
        text += std::to_string(n);
        text += ' ';
        text += lines[n - 1];
        text += '\n';
    }
    text += "*** F2: next, F6: help | local vars:\n";
    for (std::size_t i = 0; i + 1 < locals.size(); i += 2)
        text += locals[i].print(ctx) + " := " + locals[i + 1].print(ctx) + ",   ";
    return text;
}

// Waits for the key that decides; false when the run is killed.
bool Decide(giac::debug_struct* d) {
    for (;;) {
        const int key = CasDebugWaitKey();
        // Every key the debugger takes is its own, the ones it ignores too.
        CasDebugCancelKey(key);
        switch (key) {
            case k_keyLeave: return true;
            case k_keyStepOver: d->sst_mode = true; d->sst_in_mode = false; return true;
            case k_keyStepIn: d->sst_mode = true; d->sst_in_mode = true; return true;
            case k_keyContinue: d->sst_mode = false; d->sst_in_mode = false; return true;
            case k_keyKill:
            case k_keyKillToo:
            case k_keyInterrupted: return false;
            case k_keyHelp: CasDebugPrint(k_help); CasDebugScroll(2); break;
            case k_keyUp: CasDebugScroll(-1); break;
            case k_keyDown: CasDebugScroll(1); break;
            default: break;
        }
    }
}

}  // namespace

// The debugger hook: returns at once unless the debugger is on and either steps or stands
// at a breakpoint; F5 ends the run with giac's kill.
void CasDebugLoop(gen& result, const giac::context* ctx) {
    giac::debug_struct* d = giac::debug_ptr(ctx);
    if (!d || !d->debug_mode) return;
    if (!d->sst_mode && !d->sst_in_mode && !AtBreakpoint(d)) return;
    const gen call = CurrentCall(d);
    const vecteur locals = LocalVariables(ctx, d);
    if (d->debug_info_ptr) {
        vecteur info;
        info.push_back(FunctionName(call));
        info.push_back(call);
        info.push_back(d->fast_debug_info_ptr ? *d->fast_debug_info_ptr : giac::undef);
        info.push_back(result);
        info.push_back(gen(d->current_instruction));
        info.push_back(gen(locals));
        *d->debug_info_ptr = gen(info);
    }
    CasDebugResetTerminal();
    CasDebugPrint(Display(d, call, locals, ctx));
    if (Decide(d)) return;
    try {
        result = giac::_kill(gen(vecteur(0), giac::_SEQ__VECT), ctx);
    } catch (const std::exception& e) {
        result = giac::gensizeerr(e.what());
        throw;
    }
}

}  // namespace casg

namespace giac {

// The debugger shows and waits on the calculator thread.
void debug_loop(gen& result, const context* ctx) {
    casg::CallOnCalculatorThread([&] { casg::CasDebugLoop(result, ctx); });
}

}  // namespace giac

namespace {

giac::gen RefuseDebug(const giac::gen&, const giac::context*) {
    return giac::gensizeerr(gettext("Bad Argument Value"));
}

}  // namespace

// giac's calls reach this file's debug_loop only when the program exports it: then the
// global symbol lookup, the one libgiac's calls go through, finds this definition first.
bool CasDebuggerInterposed() {
    static const bool interposed = [] {
        void* found = dlsym(RTLD_DEFAULT, "_ZN4giac10debug_loopERNS_3genEPKNS_7contextE");
        return found == reinterpret_cast<void*>(&giac::debug_loop);
    }();
    return interposed;
}

namespace casg {

// Without the hook giac's own debugger would wait on the process's terminal: its debug and
// halt commands are refused instead, and this is said once.
void InstallDebugger() {
    if (CasDebuggerInterposed()) return;
    std::cerr << "CAS programs run without the debugger: the debugger hook is not in place\n";
    ReplaceCommand("debug", RefuseDebug);
    ReplaceCommand("halt", RefuseDebug);
}

}  // namespace casg
