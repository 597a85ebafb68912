// What the three explorers' app records share: the four view records (the Plot view is the
// app's own, the Modes form the common one) and the one data chunk, a block of fixed size
// written through the app's own encoder.
#pragma once

#include <array>
#include <cstdint>

#include "system/sys_apps.h"

// Views 0-3: Symbolic, Plot (`openPlot`/`leavePlot`, help topic `plotHelp`), Numeric, Modes.
std::array<TViewRecord, 4> ExpViewRecords(int appIndex, void (*openPlot)(const TViewRecord*),
                                          void (*leavePlot)(const TViewRecord*),
                                          std::uint32_t plotHelp);

// Chunk 0 is the block, exactly `Size` bytes; the app has no other chunk.
template <std::uint32_t Size>
bool ExpLoadBlockChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == Size;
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
