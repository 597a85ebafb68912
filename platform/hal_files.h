// Data files of the data folder: opened, read or written and closed within
// one call of the caller. A file opened for writing is written to a temporary
// file beside it and replaces the old file only when it is closed after every
// byte was written, so a failed or interrupted save leaves the old file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/hal_file_names.h"

// Temporary files start with '.', which no data file name may, so that
// enumeration and name checks never see them.
inline constexpr std::string_view k_halTempPrefix = ".qvtmp-";

// An open data file. Move-only; destroying it unclosed abandons a write.
class THalFile {
public:
    THalFile() = default;
    THalFile(THalFile&& other) noexcept;
    THalFile& operator=(THalFile&& other) noexcept;
    THalFile(const THalFile&) = delete;
    THalFile& operator=(const THalFile&) = delete;
    ~THalFile();

    bool IsOpen() const { return m_fd >= 0; }

private:
    friend bool HalOpenFile(TDataFileType, const char16_t*, THalFile&, bool);
    friend std::int64_t HalFileSize(THalFile&);
    friend std::uint32_t HalReadBytes(std::uint32_t, void*, THalFile&);
    friend std::uint32_t HalWriteBytes(std::uint32_t, const void*, THalFile&);
    friend bool HalCloseFile(THalFile&);

    void Abandon();

    int m_fd = -1;
    bool m_writing = false;
    bool m_failed = false;     // a write fell short: the file must not be kept
    std::string m_tempPath;    // writing: the temporary file
    std::string m_targetPath;  // writing: the file it replaces on close
};

// Opens a data file for sequential access. Reading: the file must exist.
// Writing: the new contents start empty. False when the name is refused or
// the file cannot be opened (any file already open in `file` is closed first,
// an unfinished write abandoned).
bool HalOpenFile(TDataFileType type, const char16_t* name, THalFile& file, bool write);

// The file's size in bytes, leaving the position at the start; -1 on failure.
std::int64_t HalFileSize(THalFile& file);

// Transfer up to `count` bytes at the current position; the number moved.
// A short write marks the file failed, so that closing it keeps the old file.
std::uint32_t HalReadBytes(std::uint32_t count, void* buffer, THalFile& file);
std::uint32_t HalWriteBytes(std::uint32_t count, const void* buffer, THalFile& file);

// Closes the file. For a write: flushes it to disk and puts it in place of
// the old file; false (and the old file untouched) when any write fell short
// or the flush or the rename failed.
bool HalCloseFile(THalFile& file);

// Deletes a data file; true when it was deleted.
bool HalDeleteFile(TDataFileType type, const char16_t* name);

// The size of a data file, 0 when it cannot be opened.
std::uint32_t HalGetFileSize(TDataFileType type, const char16_t* name);

// Whether the data file exists as a regular file (a link followed), as HalFindFiles would find
// it, without listing the folder. False for a refused name.
bool HalFileExists(TDataFileType type, const char16_t* name);

// Calls `found` with the base name (cut at its last '.') of every file of the
// folder whose name ends with the type's extension, until it returns true.
// Names that could not be opened again under that name (not UTF-8, or
// refused by HalFileNameToUtf8) are skipped. The order is by byte order of the
// file names, so that it does not depend on the file system.
void HalFindFiles(TDataFileType type, const std::function<bool(const char16_t*)>& found);

// Deletes every regular file of the data folder (the Reset command); sub-
// folders and anything outside the folder are left alone. True when every
// file went.
bool HalDeleteAllFiles();
