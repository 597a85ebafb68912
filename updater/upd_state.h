// What the update checker keeps for the whole process: the last request's flags and language,
// the installer's path and the own version it asked with, the installer found by a
// background check, the caller's save routine, and the count of workers still running.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct TUpdRequestState {
    uint32_t productId = 0;
    uint32_t flags = 0;  // bits 0-2 of the request
    bool endAfter = false;
    uint32_t languageId = 0;
    std::string remotePath;
    std::string ownVersion;
    std::string foundName;
    bool updateFound = false;
};

TUpdRequestState UpdState();
void UpdSetState(const TUpdRequestState& state);
void UpdNoteFound(const std::string& name);

void UpdSetSaveState(void (*saveState)());
// Calls the caller's save routine, if it gave one.
void UpdSaveCallerState();

// Worker threads: counted, so that a test (or an orderly exit) can wait for them.
void UpdWorkerStarted();
void UpdWorkerEnded();
// True when every worker ended within the time.
bool UpdWaitForWorkers(int milliseconds);

// Downloads under way, each with its stop flag, so that the caller's exit can stop them all.
std::shared_ptr<std::atomic<bool>> UpdDownloadStarted();
void UpdDownloadEnded(const std::shared_ptr<std::atomic<bool>>& stop);
// Stops every download and waits up to `milliseconds` for them to end (their partial files
// removed); true when none is left.
bool UpdCancelDownloads(int milliseconds);
