// calc.settings: the settings block followed by chunks in a fixed order (app
// names, history results, the current view's state, the home edit text, the
// four last command lines, the clipboard, Ans, the program and note orders).
// The reader trusts nothing in the file and takes it whole or not at all: a
// block of another version, a value out of its range, a chunk that does not
// hold what its place says, a cut or added bytes give the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/hal_chunked_file.h"
#include "system/sys_settings.h"

struct TQVObj;

// App names beyond this many, and names longer than a data file name, are
// read past and dropped: the app count comes from the file and must not size
// anything on its own.
inline constexpr int k_settingsMaxApps = 256;
inline constexpr int k_settingsLastLines = 4;
// Chunks that carry the view state start with the app index and view number.
inline constexpr std::uint32_t k_viewStateMinBytes = 8;

// What calc.settings carries besides the block. The app names, view state and
// clipboard record are opaque here: the app list, the views and the clipboard
// fill them before a write and take them after a read. Every object held here
// holds one reference of its own, released when the record is destroyed or
// the object taken.
struct TSettingsFileData {
    TSettingsFileData() = default;
    TSettingsFileData(const TSettingsFileData&) = delete;
    TSettingsFileData& operator=(const TSettingsFileData&) = delete;
    ~TSettingsFileData();

    std::vector<std::u16string> appNames;  // app instance 0 .. A-1
    std::vector<TQVObj*> history;          // newest first, at most 128
    std::vector<std::uint8_t> viewState;   // empty: none (never written empty)
    std::optional<std::u16string> editText;
    std::array<std::optional<std::u16string>, k_settingsLastLines> lastLines;
    std::vector<std::uint8_t> clipboard;  // empty: none
    TQVObj* ans = nullptr;                // null: written as the shared zero
    std::vector<std::u16string> programOrder;
    std::vector<std::u16string> noteOrder;

    // Stores an object with a reference of its own (releasing the old one).
    void SetAns(TQVObj* obj);
    void AddHistory(TQVObj* obj);
    // Releases the history results and Ans and clears the rest.
    void Clear();
};

enum class TSettingsReadResult {
    k_missing,    // no file, or shorter than the block: the defaults
    k_discarded,  // another version, a damaged value, a cut or a malformed layout: the defaults
    k_read,       // the whole file
};

// Reads calc.settings into `block` and `data` (cleared first). Anything but
// k_read leaves the default block and empty data. Stored fields outside their
// range are replaced by their defaults (SysSanitizeSettings); the block's app
// and history counts become the numbers of names and results read.
TSettingsReadResult SysReadSettingsFile(TCalcSettings& block, TSettingsFileData& data);

// Writes calc.settings through the platform's safe write (a temporary file
// renamed over the old one). The stored app and history counts are those of
// `data`; the history flag words are the block's, zero beyond the count.
// False, the old file untouched, when anything could not be written or
// `data` holds more than 128 results or k_settingsMaxApps names.
bool SysWriteSettingsFile(const TCalcSettings& block, const TSettingsFileData& data);

// The chunk routines of the two calls above, with the state they share. The
// writer's `user` is a TSettingsWriteState, the reader's a TSettingsReadState.
struct TSettingsWriteState {
    const TCalcSettings* block;
    const TSettingsFileData* data;
};
struct TSettingsReadState {
    TCalcSettings* block;
    TSettingsFileData* data;
    std::uint32_t storedApps;  // the counts as stored, which place the chunks
    std::uint32_t storedHistory;
    bool discarded;
    // Chunks and their bytes as read, for the check that they fill the file exactly.
    std::uint32_t chunks = 0;
    std::uint64_t chunkBytes = 0;
};
int SysWriteSettingsChunk(THalChunk& chunk, int index, void* user);
bool SysReadSettingsChunk(std::uint32_t count, THalBytes bytes, int index, void* user);
