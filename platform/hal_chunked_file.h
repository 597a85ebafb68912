// Chunked data files: a fixed part whose size the caller knows, then any
// number of chunks, each a 32-bit little-endian byte count and that many
// bytes. Chunks carry no tag: their meaning is their position.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/hal_file_names.h"

using THalBytes = std::unique_ptr<std::uint8_t[]>;

// Receives chunk `index` (from 0): its bytes (null for an empty chunk), which
// the callback now owns. Returns false to stop reading.
using THalChunkReader = bool (*)(std::uint32_t count, THalBytes bytes, int index, void* user);

// Whole-file mode: reads the whole file into a new buffer stored in `whole`
// (left empty for an empty file). Returns the byte count, -1 when the file
// cannot be opened or read whole.
std::int64_t HalReadFile(TDataFileType type, const char16_t* name, THalBytes& whole);

// Chunk mode: when `fixedPart` is given, reads the fixed part into it and
// returns `fixedSize`; without it the chunks start at the file's start and
// the result is 0. Then, when `reader` is given, delivers
// the chunks in order. Reading stops when fewer than 4 bytes remain, when a
// count exceeds the bytes that remain or when the reader returns false, so a
// truncated file yields only its whole chunks. Returns -1, reading nothing,
// when the file cannot be opened or is shorter than the fixed part.
std::int64_t HalReadFile(TDataFileType type, const char16_t* name, void* fixedPart,
                         std::uint32_t fixedSize, void* user, THalChunkReader reader);

// One chunk to write: `length` bytes at `data`. A writer that answers
// k_chunkWriteAndFree hands its buffer over in `owned` (`data`, when left
// null, points to its start); it is freed once written.
struct THalChunk {
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    THalBytes owned;
};
enum : int { k_chunkEnd = 0, k_chunkWrite = 1, k_chunkWriteAndFree = 2 };

// Asked for chunk `index` (from 0) until it answers k_chunkEnd.
using THalChunkWriter = int (*)(THalChunk& chunk, int index, void* user);

// A fixed size of -1 deletes the file instead and returns 0. Otherwise writes
// the fixed part, then the writer's chunks, each as its 4-byte length and its
// bytes, and puts the file in place only when all of it was written: returns
// 0 then, and -1 (the old file untouched) when anything failed.
int HalWriteFile(TDataFileType type, const char16_t* name, const void* fixedPart,
                 std::int64_t fixedSize, void* user, THalChunkWriter writer);
