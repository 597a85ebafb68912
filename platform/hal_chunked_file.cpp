// Reading and writing chunked data files; every length read is checked
// against the bytes left in the file before anything is allocated for it.

#include "platform/hal_chunked_file.h"

#include <new>

#include "platform/hal_files.h"
#include "platform/le_bytes.h"

namespace {

// Turns a data file into a fixed part and a run of length-prefixed chunks, and back. The readers
// open the file, take its size and count down the bytes left, so a damaged length can't ask for
// more than the file holds. The writer pulls chunks from a callback until told to stop, and only
// the final close puts the result in place. On an early return the THalFile destructor closes the
// file and drops a half-written one. Allocation failure gives null, not an exception.
THalBytes Allocate(std::uint64_t size) { return THalBytes(new (std::nothrow) std::uint8_t[size]); }

// Delivers the chunks from the current position; `remaining` is what is left
// of the file.
void ReadChunks(THalFile& file, std::uint64_t remaining, void* user, THalChunkReader reader) {
    // With 10 bytes left and a count of 3, the header leaves 6 and the data 3, too few for another
    // header, so the loop ends there.
    for (int index = 0; remaining >= 4; ++index) {
        std::uint8_t header[4];
        if (HalReadBytes(4, header, file) != 4) return;
        remaining -= 4;
        const std::uint32_t count = GetU32LE(header);
        if (count > remaining) return;
        THalBytes bytes;
        if (count != 0) {
            bytes = Allocate(count);
            if (!bytes || HalReadBytes(count, bytes.get(), file) != count) return;
        }
        remaining -= count;
        // The buffer passes to the reader even when it answers false to stop.
        if (!reader(count, std::move(bytes), index, user)) return;
    }
}

bool WriteAll(THalFile& file, const void* data, std::uint32_t length) {
    return length == 0 || HalWriteBytes(length, data, file) == length;
}

}  // namespace

std::int64_t HalReadFile(TDataFileType type, const char16_t* name, THalBytes& whole) {
    whole.reset();
    THalFile file;
    if (!HalOpenFile(type, name, file, false)) return -1;
    const std::int64_t size = HalFileSize(file);
    // HalReadBytes counts in 32 bits, so a larger file is refused here rather than cut by the cast
    // below.
    if (size < 0 || size > UINT32_MAX) return -1;
    if (size == 0) return 0;
    THalBytes bytes = Allocate(static_cast<std::uint64_t>(size));
    if (!bytes) return -1;
    if (HalReadBytes(static_cast<std::uint32_t>(size), bytes.get(), file) != size) return -1;
    whole = std::move(bytes);
    return size;
}

std::int64_t HalReadFile(TDataFileType type, const char16_t* name, void* fixedPart,
                         std::uint32_t fixedSize, void* user, THalChunkReader reader) {
    THalFile file;
    if (!HalOpenFile(type, name, file, false)) return -1;
    const std::int64_t size = HalFileSize(file);
    if (size < 0) return -1;
    std::uint64_t remaining = static_cast<std::uint64_t>(size);
    std::int64_t result = 0;
    if (fixedPart != nullptr) {
        // A file too short for its fixed part is refused whole rather than
        // leaving the caller a partly filled block.
        if (remaining < fixedSize) return -1;
        if (HalReadBytes(fixedSize, fixedPart, file) != fixedSize) return -1;
        remaining -= fixedSize;
        result = fixedSize;
    }
    if (reader != nullptr) ReadChunks(file, remaining, user, reader);
    return result;
}

int HalWriteFile(TDataFileType type, const char16_t* name, const void* fixedPart,
                 std::int64_t fixedSize, void* user, THalChunkWriter writer) {
    // This must come before the range check, which refuses every other negative size. The result
    // is 0 whether or not a file was there to delete.
    if (fixedSize == -1) {
        HalDeleteFile(type, name);
        return 0;
    }
    if (fixedSize < 0 || fixedSize > UINT32_MAX || (fixedSize > 0 && fixedPart == nullptr)) {
        return -1;
    }
    THalFile file;
    if (!HalOpenFile(type, name, file, true)) return -1;
    if (!WriteAll(file, fixedPart, static_cast<std::uint32_t>(fixedSize))) return -1;
    for (int index = 0; writer != nullptr; ++index) {
        THalChunk chunk;
        // The chunk is new in each round, so a buffer handed over in `owned` is freed when the
        // round ends. The two write answers are handled alike; ownership alone decides what is
        // freed.
        if (writer(chunk, index, user) == k_chunkEnd) break;
        std::uint8_t header[4];
        PutU32LE(header, chunk.length);
        if (chunk.data == nullptr) chunk.data = chunk.owned.get();
        if (chunk.length != 0 && chunk.data == nullptr) return -1;
        if (!WriteAll(file, header, 4) || !WriteAll(file, chunk.data, chunk.length)) return -1;
    }
    // Success rests on this close, which syncs the temporary file and renames it or hands it to
    // the save set.
    return HalCloseFile(file) ? 0 : -1;
}
