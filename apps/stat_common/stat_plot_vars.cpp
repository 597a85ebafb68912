// Option fields of the statistics apps' plot variables.
#include "apps/stat_common/stat_plot_vars.h"

#include "apps/stat_common/stat_block.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

// Reads and writes small bit fields packed into one word at byte 128 of the current app's data
// block. StatOptionRecord puts a field's place into the record's parameter word, and StatOptionGet
// and StatOptionSet unpack it from there, so one pair of routines serves all such fields. Both
// reach the block through Block, which also reports its size.
constexpr std::uint32_t k_optionOffset = 128;

std::uint8_t* Block(bool write, std::uint32_t* size) {
    TAppInstance* app = SysCurrentApp();
    if (!app) return nullptr;
    std::uint8_t* b = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    if (size) *size = app->m_dataSize;
    return b;
}

}  // namespace

TQVObj* StatOptionGet(const TCmdRecord* r, TQVObj**, int) {
    std::uint32_t size = 0;
    const std::uint8_t* b = Block(false, &size);
    // The whole four-byte word must lie inside the block, so fewer than 132 bytes is an error.
    if (!b || size < k_optionOffset + 4) return ObjErrorObject(k_errInvalidInput);
    // A parameter of 0x0203 means shift 3, width 2 and so mask 3; a word of 0x18 then reads as 3.
    const int p = int(r->m_parameter.m_value), shift = p & 0xFF, width = (p >> 8) & 0xFF;
    const std::uint32_t mask = (1u << width) - 1;
    return ObjNewRealFromInt(int((StatBlockWord(b, k_optionOffset) >> shift) & mask));
}

TQVObj* StatOptionSet(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!ObjGetReal(value, &d) || !DecIsInteger(d)) return ObjErrorObject(k_errInvalidInput);
    const int p = int(r->m_parameter.m_value), shift = p & 0xFF, width = (p >> 8) & 0xFF;
    const std::uint32_t mask = (1u << width) - 1;
    std::int64_t v = DecToInt64(d);
    // A one-bit field takes a non-zero number as 1, while a wider field rejects what its mask
    // can't hold.
    if (width == 1) v = v != 0;
    if (v < 0 || v > std::int64_t(mask)) return ObjErrorObject(k_errInvalidInput);
    std::uint32_t size = 0;
    std::uint8_t* b = Block(true, &size);
    if (!b || size < k_optionOffset + 4) return ObjErrorObject(k_errInvalidInput);
    std::uint32_t word = StatBlockWord(b, k_optionOffset);
    // Only the field's own bits change: with shift 3 and width 2, storing 1 into 0x1F gives 0x0F.
    word = (word & ~(mask << shift)) | (std::uint32_t(v) << shift);
    StatBlockPutWord(b, k_optionOffset, word);
    return value;
}

TCmdRecord StatCellRecord(const char16_t* name, std::uint32_t offset) {
    // The parameter is a word index, so byte offset 128 becomes 32; the offset must be a multiple
    // of 4.
    return SysAppCmdRecord(name, SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, offset / 4);
}

TCmdRecord StatOptionRecord(const char16_t* name, int shift, int width) {
    return SysAppCmdRecord(name, StatOptionGet, StatOptionSet, 0, 0, 0, shift | (width << 8));
}
