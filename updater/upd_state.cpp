/*
 * Holds the checker's process-wide state in two groups, each with its own lock and condition
 * variable: the last request with the worker count, and the stop flags of running downloads.
 * Callers get copies or shared flags, never references into the state. Each start call needs its
 * matching end call, or the waits run until their time is up.
 */
#include "updater/upd_state.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Never destroyed: a worker left running when the program ends may still take the lock,
// write the state and signal its end while the exit handlers run.
std::mutex& s_lock = *new std::mutex;
std::condition_variable& s_workersDone = *new std::condition_variable;
TUpdRequestState& s_state = *new TUpdRequestState;
void (*s_saveState)() = nullptr;
int s_workers = 0;

}  // namespace

TUpdRequestState UpdState() {
    std::lock_guard<std::mutex> lock(s_lock);
    return s_state;
}

// Replaces the whole record, including the name and flag set by UpdNoteFound.
void UpdSetState(const TUpdRequestState& state) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_state = state;
}

// Name and flag change under one lock, so a reader never sees the flag without its name.
void UpdNoteFound(const std::string& name) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_state.foundName = name;
    s_state.updateFound = true;
}

void UpdSetSaveState(void (*saveState)()) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_saveState = saveState;
}

void UpdSaveCallerState() {
    void (*save)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        save = s_saveState;
    }
    // Called with the lock released, so the routine may itself call UpdState or UpdSetState.
    if (save) save();
}

// Has to run before anyone waits for the worker; a wait that comes first sees 0 and returns true
// at once.
void UpdWorkerStarted() {
    std::lock_guard<std::mutex> lock(s_lock);
    ++s_workers;
}

void UpdWorkerEnded() {
    std::lock_guard<std::mutex> lock(s_lock);
    --s_workers;
    s_workersDone.notify_all();
}

bool UpdWaitForWorkers(int milliseconds) {
    std::unique_lock<std::mutex> lock(s_lock);
    return s_workersDone.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [] { return s_workers == 0; });
}

namespace {

// Never destroyed, for the same reason: a download's worker signals its end here.
std::mutex& s_downloadsLock = *new std::mutex;
std::condition_variable& s_downloadsDone = *new std::condition_variable;
auto& s_downloads = *new std::vector<std::shared_ptr<std::atomic<bool>>>;

}  // namespace

// The flag is shared: the download can go on reading it after its entry has left the list.
std::shared_ptr<std::atomic<bool>> UpdDownloadStarted() {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> lock(s_downloadsLock);
    s_downloads.push_back(stop);
    return stop;
}

void UpdDownloadEnded(const std::shared_ptr<std::atomic<bool>>& stop) {
    std::lock_guard<std::mutex> lock(s_downloadsLock);
    s_downloads.erase(std::remove(s_downloads.begin(), s_downloads.end(), stop), s_downloads.end());
    s_downloadsDone.notify_all();
}

bool UpdCancelDownloads(int milliseconds) {
    std::unique_lock<std::mutex> lock(s_downloadsLock);
    for (const auto& stop : s_downloads) stop->store(true);
    // Waiting releases the lock, which lets UpdDownloadEnded remove entries and wake this call.
    return s_downloadsDone.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [] { return s_downloads.empty(); });
}
