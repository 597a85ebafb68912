// The calculator's giac context, the ON key's interruption, the guard around every call into
// giac, command lookup by name, and the installation of the fence (giac_command_fence.cpp)
// that keeps calculator input to giac's mathematical and programming commands.

#include <atomic>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>

#include "cas/cas_bridge.h"
#include "cas/entry/cas_messages.h"
#include "cas/giac_internal.h"
#include "language/obj_new.h"

// Declared by the library without a header: the mode-38 hooks of the host.
namespace giac {
extern bool (*storcl_38)(gen& value, const char* ns, const char* id, gen index, bool at_of,
                         const context* ctx, const gen* sto, bool onlyLocal);
extern int (*is_known_name_38)(const char* ns, const char* id);
extern gen (*of_pointer_38)(const void* appptr, const void* varptr, const gen& args);
extern gen_op_context* interactive_op_tab;
}  // namespace giac

namespace casg {
void InstallVariableHooks();  // giac_vars.cpp
}

namespace {

giac::context* s_context = nullptr;
// giac lowers its own flags when it stops, so the bridge keeps the request to tell an
// interrupted computation from one that failed.
std::atomic<bool> s_onRequested{false};

// The settings every giac call starts from: the calculator's modes (written on the calculator
// thread, read by the giac thread before each job) and giac's own defaults of the rest, taken
// when the context is made.
struct TSessionSettings {
    std::atomic<bool> m_radian{true};
    std::atomic<bool> m_complex{false};
    std::atomic<int> m_format{0};
    double m_epsilon = 0;
    double m_probaEpsilon = 0;
    double m_globalEpsilon = 0;
    int m_threads = 1;
};
TSessionSettings s_settings;

void InstallRefusals();

}  // namespace

namespace casg {

void InstallHostCommands();      // giac_host_commands.cpp
void InstallGraphicsCommands();  // giac_graphics_commands.cpp
void InstallProgramCheck();      // giac_program_check.cpp
void InstallDialogCommands();    // giac_dialog_commands.cpp
void InstallDebugger();          // giac_debugger.cpp

namespace {

// giac's messages reach the calculator's translation only when the program's gettext took
// the place of the C library's; a giac error raised once tells. Otherwise giac speaks
// English, which is said once.
void CheckMessageInterposition() {
    giac::gen probe(std::string("iquo(1,0)"), giac::context0);
    giac::protecteval(probe, 1, giac::context0);
    if (!CasMessagesInterposed())
        std::cerr << "CAS messages stay in English: the translation hook is not in place\n";
}

}  // namespace

// giac's command objects are built at load time in writable memory; pointing one's routine
// elsewhere closes every road to giac's own (parsed text, expr, programs, apply) at once.
bool ReplaceCommand(const char* name, giac::gen_op_context routine) {
    giac::gen call(std::string(name) + "(0)", giac::context0);
    if (call.type != giac::_SYMB) return false;
    auto* command = static_cast<giac::unary_function_eval*>(
        const_cast<giac::unary_function_abstract*>(call._SYMBptr->sommet.ptr()));
    // An unknown name parses as a call of giac's application operator, which must stay.
    if (!command || !command->s || std::strcmp(command->s, name) != 0) return false;
    command->op = OnCalculatorThread(routine);
    return true;
}

}  // namespace casg

namespace {

void InstallRefusals() {
    static bool done = false;
    if (done) return;
    done = true;
    // New names enter giac's lexer only while giac is not yet in its secure mode.
    casg::InstallGraphicsCommands();
    casg::InstallHostCommands();
    casg::InstallProgramCheck();
    casg::InstallDialogCommands();
    casg::InstallDebugger();
    giac::secure_run = true;
    casg::InstallCommandFence();
}

}  // namespace

namespace casg {

giac::context* Context() {
    if (!s_context) {
        InstallRefusals();
        s_context = new giac::context;
        // giac's log (parse errors, notices) has no reader here: it would only reach the
        // terminal the calculator was started from.
        static std::ostream* quiet = new std::ostream(nullptr);
        giac::logptr(quiet, s_context);
        giac::logptr(quiet, giac::context0);
        giac::calc_mode(38, s_context);
        giac::decimal_digits(12, s_context);
        s_settings.m_epsilon = giac::epsilon(s_context);
        s_settings.m_probaEpsilon = giac::proba_epsilon(s_context);
        s_settings.m_globalEpsilon = giac::epsilon(giac::context0);
        s_settings.m_threads = giac::threads;
        InstallVariableHooks();
        CheckMessageInterposition();
    }
    return s_context;
}

// giac's two flags are plain bytes that giac polls; the bridge reads and writes them with
// atomic byte operations, since the window thread, a signal handler and the giac thread all
// reach them.
bool ReadFlag(volatile bool& flag) {
    return __atomic_load_n(const_cast<bool*>(&flag), __ATOMIC_SEQ_CST);
}

void WriteFlag(volatile bool& flag, bool value) {
    __atomic_store_n(const_cast<bool*>(&flag), value, __ATOMIC_SEQ_CST);
}

bool InterruptRaised() {
    return s_onRequested.load() || ReadFlag(giac::ctrl_c) || ReadFlag(giac::interrupted);
}

bool InterruptRequested() { return s_onRequested.load(); }

void ConsumeInterruptRequest() { s_onRequested.store(false); }

void LowerGiacFlags() {
    WriteFlag(giac::ctrl_c, false);
    WriteFlag(giac::interrupted, false);
}

// A computation given up on the giac thread keeps giac's flags raised until it ends.
void ClearInterruptFlags() {
    s_onRequested.store(false);
    if (!AbandonedComputationRunning()) LowerGiacFlags();
}

void ApplySessionSettings() {
    giac::context* ctx = Context();
    const int angle = s_settings.m_radian.load() ? 0 : 1;
    const int format = s_settings.m_format.load();
    giac::calc_mode(38, ctx);
    giac::angle_mode(angle, ctx);
    giac::angle_mode(angle, giac::context0);
    giac::complex_mode(s_settings.m_complex.load(), ctx);
    // giac's digit count is significant digits, not places: it stays at 12 so that no value
    // loses digits on its way through giac's text; fixed places and fractions are the
    // calculator formatter's job once the values come back.
    giac::decimal_digits(12, ctx);
    giac::decimal_digits(12, giac::context0);
    giac::scientific_format(format == 2 ? 1 : format == 3 ? 2 : 0, ctx);
    giac::approx_mode(false, ctx);
    giac::approx_mode(false, giac::context0);
    giac::epsilon(s_settings.m_epsilon, ctx);
    giac::proba_epsilon(ctx) = s_settings.m_probaEpsilon;
    giac::epsilon(s_settings.m_globalEpsilon, giac::context0);
    giac::threads = s_settings.m_threads;
}

TQVObj* GuardFailure(TQVObj* partial, bool threw) {
    const bool interrupted = InterruptRaised();
    ClearInterruptFlags();
    if (partial) ObjFreeIfUnused(partial);
    if (interrupted) return ObjStaticInterrupted();
    (void)threw;
    return ObjErrorObject(k_errInvalidInput);
}

const giac::unary_function_ptr* CommandNamed(const char* name) {
    static std::map<std::string, giac::unary_function_ptr>* table =
        new std::map<std::string, giac::unary_function_ptr>;
    auto found = table->find(name);
    if (found != table->end()) return &found->second;
    giac::gen call(std::string(name) + "(0)", giac::context0);
    if (call.type != giac::_SYMB) return nullptr;
    return &table->emplace(name, call._SYMBptr->sommet).first->second;
}

giac::gen CallCommand(const char* name, const giac::gen& argument) {
    const giac::unary_function_ptr* f = CommandNamed(name);
    if (!f) return giac::gensizeerr(gettext("Bad Argument Value"));
    giac::context* ctx = Context();
    return Section([&] { return (*f)(argument, ctx); });
}

std::string GenToUtf8(const giac::gen& g, const giac::context* ctx) { return g.print(ctx); }

}  // namespace casg

void* CasStartContext() { return casg::Context(); }

// Only kept here: the giac thread applies them before its next job (giac may still be busy
// with a computation given up on).
void CasApplyModes(bool radian, bool complex, int digits, int format) {
    casg::Context();
    (void)digits;
    s_settings.m_radian.store(radian);
    s_settings.m_complex.store(complex);
    s_settings.m_format.store(format);
}

void CasRequestInterrupt() {
    s_onRequested.store(true);
    casg::WriteFlag(giac::ctrl_c, true);
    casg::WriteFlag(giac::interrupted, true);
}

void CasClearInterrupt() { casg::ClearInterruptFlags(); }

bool CasInterruptPending() { return casg::InterruptRaised(); }

std::vector<std::string> CasGiacFunctionNames() {
    casg::Context();
    return casg::GiacFunctionNames();
}

bool CasGiacCommandAllowed(const std::string& name) { return casg::CommandAllowed(name.c_str()); }

std::string CasEvaluateText(const std::string& text) {
    auto answer = std::make_shared<std::string>();
    TQVObj* status = casg::RunOnGiacThread([text, answer]() -> TQVObj* {
        giac::context* ctx = casg::Context();
        try {
            giac::calc_mode(-38, ctx);
            giac::gen parsed(text, ctx);
            giac::calc_mode(38, ctx);
            if (!casg::ExpressionAllowed(parsed)) {
                *answer = std::string("Error: ") + gettext("Bad Argument Value");
            } else {
                giac::gen result = casg::Section(
                    [&] { return giac::protecteval(parsed, casg::k_evalLevel, ctx); });
                *answer = result.print(ctx);
            }
        } catch (const std::exception& e) {
            giac::calc_mode(38, ctx);
            *answer = e.what();
        }
        return nullptr;
    });
    // Given up (or never started) on ON, or stopped by giac at one of its polls.
    if (status == ObjStaticInterrupted() || casg::InterruptRaised())
        *answer = "Interrupted: " + *answer;
    casg::ClearInterruptFlags();
    return *answer;
}
