// What the three explorers' app records share: the four view records (the Plot view is the
// app's own, the Modes form the common one), the start on the Plot view, the one data chunk
// (a block of fixed size written through the app's own encoder) and the header made of them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "language/cmd_table.h"
#include "system/sys_apps.h"
#include "toolkit/window.h"

// Views 0-3: Symbolic, Plot (`openPlot`/`leavePlot`, help topic `plotHelp`), Numeric, Modes.
std::array<TViewRecord, 4> ExpViewRecords(int appIndex, void (*openPlot)(const TViewRecord*),
                                          void (*leavePlot)(const TViewRecord*),
                                          std::uint32_t plotHelp);

// Chunk 0 is the block, exactly `Size` bytes; the app has no other chunk. The block must be
// what the encoder writes for what it holds: a field outside the range its keys produce, a
// flag other than 0 or 1 or padding that is not zero changes on the way through the codec,
// and refuses the file.
template <class TData, std::uint32_t Size, TData (*Decode)(const std::uint8_t*),
          void (*Encode)(const TData&, std::uint8_t*)>
bool ExpLoadBlockChunk(int index, THalBytes&, std::uint32_t count, TAppInstance* app) {
    if (index != 0 || count != Size || !app || !app->m_data) return false;
    std::array<std::uint8_t, Size> again{};
    Encode(Decode(app->m_data.get()), again.data());
    return std::memcmp(again.data(), app->m_data.get(), Size) == 0;
}

// Chunk 0 written from the instance's block (the defaults when it has none), re-encoded so
// that only valid fields reach the file.
template <class TData, std::uint32_t Size, TData (*Decode)(const std::uint8_t*),
          void (*Encode)(const TData&, std::uint8_t*)>
int ExpSaveBlockChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[Size]);
    const TData d = app->m_data && app->m_dataSize >= Size ? Decode(app->m_data.get()) : TData{};
    Encode(d, chunk.owned.get());
    chunk.length = Size;
    return k_chunkWriteAndFree;
}

// An explorer command of `args` arguments, every one evaluated; its help is the app's.
constexpr TCmdRecord ExpCommandRecord(const char16_t* name, TCmdEvaluate run, int args) {
    return TCmdRecord{name,
                      run,
                      nullptr,
                      std::uint8_t(args),
                      std::uint8_t(args),
                      std::uint16_t((1 << args) - 1),
                      CmdWordValue(0),
                      0,
                      nullptr,
                      CmdWordValue(k_helpInherit),
                      CmdWordValue(0x060000)};
}

// What an explorer gives its records beyond the shared ones.
struct TExpAppFacts {
    int appIndex = 0;
    void (*openPlot)(const TViewRecord*) = nullptr;
    void (*leavePlot)(const TViewRecord*) = nullptr;
    std::uint32_t plotHelp = 0;
    const TAppVarGroup* commands = nullptr;  // one group, or none
};

// The data block: its chunk routines, size and default image.
struct TExpAppBlock {
    TAppLoadChunkFn loadChunk = nullptr;
    TAppSaveChunkFn saveChunk = nullptr;
    std::uint32_t size = 0;
    const void* defaults = nullptr;
};

// The block of `Size` bytes of `TData` through its codec.
template <class TData, std::uint32_t Size, TData (*Decode)(const std::uint8_t*),
          void (*Encode)(const TData&, std::uint8_t*)>
TExpAppBlock ExpAppBlock() {
    return {ExpLoadBlockChunk<TData, Size, Decode, Encode>,
            ExpSaveBlockChunk<TData, Size, Decode, Encode>, Size,
            ExpDefaultImage<TData, Size, Encode>()};
}

// Registers the explorer: it starts on its Plot view and has the Modes variables. Its records
// are made once and live as long as the program.
void ExpRegisterApp(const TExpAppFacts& facts, const TExpAppBlock& block);
