// The records of a built-in app made from the app table's facts: its view records, and the
// descriptor and header it registers.
#pragma once

#include <cstdint>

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
