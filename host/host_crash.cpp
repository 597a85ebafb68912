// Fault handlers that re-execute the program, and the restarted side that moves the data
// files aside after a fault during start-up.

#include "host/host_crash.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

extern char** environ;

namespace {

constexpr int k_faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr const char* k_phaseStartup = "startup";
constexpr const char* k_phaseRunning = "running";
constexpr int k_execFailedExit = 70;

// Everything the handler needs, prepared at install so that it only calls execve.
std::vector<std::string> s_argStrings;
std::vector<char*> s_argv;
std::vector<std::string> s_envStrings;
std::vector<char*> s_envStartup;
std::vector<char*> s_envRunning;
std::string s_program;
std::atomic<bool> s_running{false};

void OnFault(int) {
    char* const* env = s_running.load() ? s_envRunning.data() : s_envStartup.data();
    execve(s_program.c_str(), s_argv.data(), env);
    _exit(k_execFailedExit);
}

std::vector<char*> Pointers(std::vector<std::string>& strings, const std::string& extra) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(const_cast<char*>(extra.c_str()));
    out.push_back(nullptr);
    return out;
}

// The dated subfolder's name, not yet taken.
std::filesystem::path AsideFolder(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "crash-%Y%m%d-%H%M%S", &utc);
    std::filesystem::path path = folder / stamp;
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (stamp + ("-" + std::to_string(n)));
    return path;
}

}  // namespace

void HostCrashStackForThisThread() {
    // A stack the thread has already (a runtime's own) is kept: its owner frees it.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    // Lives as long as the thread; a handler on it only calls execve. Mapped and never
    // written here, so that its pages cost memory only if a fault comes.
    struct TAltStack {
        size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
        void* base =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ~TAltStack() {
            if (base == MAP_FAILED) return;
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
            munmap(base, size);
        }
    };
    thread_local TAltStack s_stack;
    if (s_stack.base == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_size = s_stack.size;
    stack.ss_sp = s_stack.base;
    sigaltstack(&stack, nullptr);
}

void HostInstallCrashHandlers(const std::string& program, const std::vector<std::string>& args) {
    static std::string startupMarker = std::string(k_crashMarkerName) + "=" + k_phaseStartup;
    static std::string runningMarker = std::string(k_crashMarkerName) + "=" + k_phaseRunning;
    s_running.store(false);  // in force until the pump starts
    s_program = program;
    s_argStrings = args;
    s_argv.clear();
    for (std::string& s : s_argStrings) s_argv.push_back(s.data());
    s_argv.push_back(nullptr);
    s_envStrings.clear();
    const std::string prefix = std::string(k_crashMarkerName) + "=";
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) s_envStrings.emplace_back(*e);
    }
    s_envStartup = Pointers(s_envStrings, startupMarker);
    s_envRunning = Pointers(s_envStrings, runningMarker);

    HostCrashStackForThisThread();
    struct sigaction action {};
    action.sa_handler = OnFault;
    // The restarted process inherits the signal mask: the fault's signal must not stay
    // blocked in it.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int sig : k_faultSignals) {
        sigaction(sig, &action, nullptr);
        sigaddset(&unblock, sig);
    }
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    std::set_terminate([] { std::abort(); });
}

void HostSetCrashPhaseRunning() { s_running.store(true); }

THostCrashNote HostTakeCrashNote(const std::string& dataFolder) {
    THostCrashNote note;
    const char* marker = std::getenv(k_crashMarkerName);
    if (!marker) return note;
    const bool startup = std::strcmp(marker, k_phaseStartup) == 0;
    unsetenv(k_crashMarkerName);
    note.crashed = true;
    note.message = "The application has crashed and will be restarted";
    if (!startup) return note;

    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder(dataFolder);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    if (files.empty()) return note;
    const fs::path aside = AsideFolder(folder);
    if (!fs::create_directory(aside, error)) {
        note.message += ". Its data files could not be moved aside and were left in place.";
        return note;
    }
    for (const fs::path& file : files) fs::rename(file, aside / file.filename(), error);
    note.movedAside = true;
    note.movedTo = aside.string();
    note.message = "The application crashed while starting. Its data files were moved to " +
                   note.movedTo + " and it starts with default settings.";
    return note;
}
