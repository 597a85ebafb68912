// The list and matrix variables L0-L9 and M0-M9: file-backed until first used, loaded on
// use, and written back only when loaded.
#pragma once

#include <cstddef>
#include <cstdint>

struct TQVObj;
struct TVarSlot;

// The variable's object, loading it from its file when the slot is still a stub. A file that
// does not hold exactly one valid matrix or list, every value finite, is refused whole: it is
// kept in the damaged folder, the user is told by the variable's name, and the default is
// held (a file that could not be kept stays in place; see SysSaveMatrixVars).
TQVObj* SysGetMatrixVar(int n);
TQVObj* SysGetListVar(int n);
// The slots themselves (for the store routines); loaded first.
TQVObj** SysMatrixVarSlot(int n);
TQVObj** SysListVarSlot(int n);
// A stub's file size, else the stored-form size of the list.
std::size_t SysListVarSize(int n);
// The default value (1 x 1 zero matrix, empty list); n = -1 for all ten.
void SysClearMatrixVar(int n);
void SysClearListVar(int n);
// Writes the loaded variables' files (stubs are skipped, and so is a refused file that could
// not be kept while its variable still holds the default); n = -1 for all. True when every
// file written could be written.
bool SysSaveMatrixVars(int n);
bool SysSaveListVars(int n);
// Start-up: every slot becomes the stub of its file, or the default when there is none
// (or, with `defaultsOnly`, the default whatever the folder holds).
void SysInitVarSlots(bool defaultsOnly);
// Releases every slot (the system object's end).
void SysReleaseVarSlots();

// Ln with `count` zero items inserted at `position` (0-based); an error code or 0.
int SysListVarInsertSlots(int n, int position, int count);
// Removes items first..end-1 of Ln (with end 0: the last `first` items). Returns 0.
int SysListVarDeleteRange(int n, int first, int end);
// Mn with complex cells; 0 or an error code.
int SysMatrixVarToComplex(int n);
// Rows and columns inserted or removed as NumMatrixInsert / NumMatrixRemove take them;
// statuses other than none and inexact are returned and Mn stays.
int SysMatrixVarInsert(int n, std::int32_t rowFirst, std::int32_t rowEnd, std::int32_t colFirst,
                       std::int32_t colEnd);
int SysMatrixVarRemove(int n, std::int32_t rowFirst, std::int32_t rowEnd, std::int32_t colFirst,
                       std::int32_t colEnd);

// The matrix file's form: the 16-byte header and the packed cells. Null (nothing
// allocated) when the bytes are not exactly one valid matrix.
TQVObj* SysMatrixFromFileBytes(const std::uint8_t* bytes, std::size_t size);
// The list file's form: one list in the stored object form. Null (nothing allocated) when
// the bytes are not exactly one list, or a value in it is NaN or infinite.
TQVObj* SysListFromFileBytes(const std::uint8_t* bytes, std::size_t size);
