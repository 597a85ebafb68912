// The records of a built-in app made from the app table's facts: its view records, and the
// descriptor and header it registers.
#pragma once

#include <cstdint>
#include <span>

#include "language/cmd_table.h"
#include "system/sys_apps.h"

// A view record of app `appIndex`.
TViewRecord SysAppViewRecord(int appIndex, int number, void (*enter)(const TViewRecord*),
                             void (*leave)(const TViewRecord*), std::uint32_t titleId,
                             std::uint32_t helpId);

// What an app gives beyond the facts of the app table (name, help topic, data version, mode
// overrides, baseline size).
struct TAppRecordSpec {
    int appIndex = 0;
    TAppStartFn start = nullptr;
    TAppLeaveFn leave = nullptr;
    TAppLoadChunkFn loadChunk = nullptr;
    TAppSaveChunkFn saveChunk = nullptr;
    int viewCount = 0;
    const TViewRecord* views = nullptr;
    int varGroupCount = 0;
    const TAppVarGroup* varGroups = nullptr;
    int cmdGroupCount = 0;
    const TAppVarGroup* cmdGroups = nullptr;
    std::uint32_t dataSize = 0;
    const void* defaults = nullptr;
};
TAppDescriptor SysMakeAppDescriptor(const TAppRecordSpec& spec);
// The header; `descriptor` must live as long as the header does.
TAppHeader SysMakeAppHeader(const TAppRecordSpec& spec, const TAppDescriptor* descriptor);

// The descriptor and header of `spec`, made once and kept for the program's life (the app
// table holds the header's address).
const TAppHeader* SysMakeAppRecords(const TAppRecordSpec& spec);

// The records of an app whose data is one block of `dataSize` bytes (chunk 0), with six views,
// its variable groups and its command groups, and nothing to put away when it is left.
const TAppHeader* SysMakeBlockAppRecords(int appIndex, TAppStartFn start, TAppLoadChunkFn load,
                                         TAppSaveChunkFn save, const TViewRecord (&views)[6],
                                         std::span<const TAppVarGroup> varGroups,
                                         std::span<const TAppVarGroup> cmdGroups,
                                         std::uint32_t dataSize, const void* defaults);

// The routines of an app whose data is one block of a fixed size and whose start is its
// Numeric view.
// Start: opens view 2 and answers false, so that the system opens no other view.
bool SysAppStartOnNumeric(TAppInstance* app);
// Leave: nothing to put away.
void SysAppLeaveNothing(TAppInstance* app);
// The save-chunk body for chunk 0 holding the block: `encode` (null: the bytes as they are)
// writes the stored form of the instance's block, or of `defaults` when the instance holds no
// block of `size` bytes; any other index ends the chunks.
int SysSaveBlockChunk(int index, TAppInstance* app, THalChunk& chunk, std::uint32_t size,
                      const void* defaults,
                      void (*encode)(const std::uint8_t* block, std::uint8_t* out) = nullptr);

// An app variable or command record: its routines, argument counts, evaluated-argument mask
// and parameter word; no to-text routine and no help topic of its own.
constexpr TCmdRecord SysAppCmdRecord(const char16_t* name, TCmdEvaluate get, TCmdStore set,
                                     int minArgs, int maxArgs, std::uint16_t evaluated,
                                     std::intptr_t parameter = 0) {
    return TCmdRecord{name,
                      get,
                      set,
                      std::uint8_t(minArgs),
                      std::uint8_t(maxArgs),
                      evaluated,
                      CmdWordValue(parameter),
                      0,
                      nullptr,
                      CmdWordValue(0),
                      CmdWordValue(0)};
}
