// The giac thread. Every guarded call into giac runs its body here while the calculator thread
// waits, serving the calls that giac makes back into the calculator and watching the ON key.
// giac stops at its own polls of the interruption flag; a computation that does not poll
// (a long multi-precision operation) is given up when it still runs a short while after ON:
// the calculator thread answers "interrupted" at once, the computation goes on here with
// giac's flags raised and touches nothing of the calculator any more, and the next call into
// giac waits for it to end (that wait too gives way to ON). So giac is never entered by two
// threads at once, and the calculator's objects are only touched by one.

#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "cas/giac_internal.h"
#include "language/obj_new.h"

namespace casg {

namespace {

using Clock = std::chrono::steady_clock;

// How long a computation may go on after ON before it is given up, and how often the
// calculator thread looks at ON while it waits.
constexpr auto k_grace = std::chrono::milliseconds(300);
constexpr auto k_poll = std::chrono::milliseconds(10);
// giac recurses on the machine stack over expressions; its own threads get this much too.
constexpr size_t k_stackBytes = size_t(256) << 20;

struct TJob {
    std::function<TQVObj*()> m_body;
    TQVObj* m_result = nullptr;
    bool m_done = false;
};

struct TWorker {
    std::mutex m_lock;
    std::condition_variable m_wake;
    pthread_t m_thread{};
    bool m_started = false;
    TJob* m_job = nullptr;     // the job being run (owned by its caller until given up)
    bool m_busy = false;       // a job (attached or given up) is running
    int m_inSection = 0;       // depth of computations ON may give up the job in
    bool m_abandoned = false;  // the running job was given up
    const std::function<void()>* m_call = nullptr;  // a call waiting for the calculator thread
    std::exception_ptr m_callError;  // what the call threw, thrown again on the giac thread
    uint64_t m_callsServed = 0;
    int m_serving = 0;  // depth of calls the calculator thread is running for giac
};

// Never destroyed: the thread may still wait on it while the process ends.
TWorker& W() {
    static TWorker* worker = new TWorker;
    return *worker;
}

thread_local bool t_onWorker = false;
std::atomic<bool> s_abandonedRunning{false};

void RunJob(TWorker& w, TJob* job) {
    ApplySessionSettings();
    TQVObj* result = nullptr;
    try {
        result = job->m_body();
    } catch (const TAbandoned&) {
        result = nullptr;
    } catch (...) {
        // The body turns giac's errors into error objects itself; anything else is given up.
        result = nullptr;
    }
    std::lock_guard lock(w.m_lock);
    if (w.m_abandoned) {
        // Nobody waits for this job any more: its result, if any, cannot be the calculator's.
        w.m_abandoned = false;
        s_abandonedRunning.store(false);
        if (!InterruptRequested()) LowerGiacFlags();
        delete job;
    } else {
        job->m_result = result;
        job->m_done = true;
    }
    w.m_job = nullptr;
    w.m_busy = false;
    w.m_inSection = 0;
    w.m_wake.notify_all();
}

void* WorkerMain(void*) {
    t_onWorker = true;
    TWorker& w = W();
    std::unique_lock lock(w.m_lock);
    for (;;) {
        w.m_wake.wait(lock, [&] { return w.m_job && !w.m_busy; });
        TJob* job = w.m_job;
        w.m_busy = true;
        lock.unlock();
        RunJob(w, job);
        lock.lock();
    }
    return nullptr;
}

bool StartWorker(TWorker& w) {
    if (w.m_started) return true;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, k_stackBytes);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    w.m_started = pthread_create(&w.m_thread, &attr, WorkerMain, nullptr) == 0;
    pthread_attr_destroy(&attr);
    return w.m_started;
}

// Runs a call giac made on the calculator thread's behalf, with the lock released.
void ServeCall(TWorker& w, std::unique_lock<std::mutex>& lock) {
    const std::function<void()>* call = w.m_call;
    w.m_call = nullptr;
    ++w.m_serving;
    lock.unlock();
    std::exception_ptr error;
    try {
        (*call)();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    w.m_callError = error;
    --w.m_serving;
    ++w.m_callsServed;
    w.m_wake.notify_all();
}

}  // namespace

bool OnGiacThread() { return t_onWorker; }

bool AbandonedComputationRunning() { return s_abandonedRunning.load(); }

TQVObj* RunOnGiacThread(const std::function<TQVObj*()>& body) {
    TWorker& w = W();
    std::unique_lock lock(w.m_lock);
    // Inside a call that giac made back into the calculator (the giac thread waits for it), or
    // on the giac thread itself: giac is this thread's for now.
    if (t_onWorker || w.m_serving > 0 || !StartWorker(w)) {
        lock.unlock();
        return body();
    }
    // A computation given up earlier still runs: giac is not free before it ends.
    while (w.m_busy) {
        if (InterruptRequested()) {
            ConsumeInterruptRequest();
            return ObjStaticInterrupted();
        }
        w.m_wake.wait_for(lock, k_poll);
    }
    auto* job = new TJob;
    job->m_body = body;
    w.m_job = job;
    w.m_wake.notify_all();
    Clock::time_point pressed{};
    bool seen = false;
    for (;;) {
        if (w.m_call) {
            ServeCall(w, lock);
            continue;
        }
        if (job->m_done) break;
        if (InterruptRequested()) {
            if (!seen) pressed = Clock::now(), seen = true;
            if (Clock::now() - pressed >= k_grace && w.m_inSection > 0) {
                // Given up: the job now belongs to the giac thread, which frees it.
                w.m_abandoned = true;
                s_abandonedRunning.store(true);
                ConsumeInterruptRequest();
                w.m_wake.notify_all();
                return ObjStaticInterrupted();
            }
        }
        w.m_wake.wait_for(lock, k_poll);
    }
    TQVObj* result = job->m_result;
    delete job;
    return result;
}

void EnterSection() {
    TWorker& w = W();
    std::lock_guard lock(w.m_lock);
    ++w.m_inSection;
}

bool LeaveSection() {
    TWorker& w = W();
    std::lock_guard lock(w.m_lock);
    if (w.m_inSection > 0) --w.m_inSection;
    return !w.m_abandoned;
}

bool CallOnCalculatorThread(const std::function<void()>& call) {
    if (!t_onWorker) {
        call();
        return true;
    }
    TWorker& w = W();
    std::unique_lock lock(w.m_lock);
    if (w.m_abandoned || !w.m_job) return false;
    w.m_call = &call;
    const uint64_t ticket = w.m_callsServed;
    w.m_wake.notify_all();
    w.m_wake.wait(lock, [&] { return w.m_callsServed != ticket || w.m_abandoned; });
    if (w.m_call == &call) {
        // Given up before the calculator thread took it.
        w.m_call = nullptr;
        return false;
    }
    if (std::exception_ptr error = std::exchange(w.m_callError, nullptr)) {
        lock.unlock();
        std::rethrow_exception(error);
    }
    return true;
}

namespace {

// One trampoline per routine handed to OnCalculatorThread: giac's command objects hold a plain
// function pointer.
constexpr int k_trampolines = 96;
giac::gen_op_context s_routines[k_trampolines];
int s_routineCount = 0;

giac::gen Refusal() { return giac::gensizeerr(gettext("Interrupted")); }

template <int N>
giac::gen Trampoline(const giac::gen& argument, const giac::context* ctx) {
    giac::gen result;
    if (!CallOnCalculatorThread([&] { result = s_routines[N](argument, ctx); })) return Refusal();
    return result;
}

template <int... N>
constexpr std::array<giac::gen_op_context, sizeof...(N)> Trampolines(
    std::integer_sequence<int, N...>) {
    return {Trampoline<N>...};
}

}  // namespace

giac::gen_op_context OnCalculatorThread(giac::gen_op_context routine) {
    static const auto trampolines = Trampolines(std::make_integer_sequence<int, k_trampolines>());
    for (int i = 0; i < s_routineCount; ++i)
        if (s_routines[i] == routine) return trampolines[i];
    if (s_routineCount == k_trampolines) std::abort();  // a fixed set, installed once
    s_routines[s_routineCount] = routine;
    return trampolines[s_routineCount++];
}

}  // namespace casg
