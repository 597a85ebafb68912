// The graphing apps' side state and the explicit byte layout of their app files.
#include "apps/graph_apps_common/graph_app_store.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "decimal/dec_text.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"

namespace {

// Keeps the equation slots of a graphing app instance in a map keyed by the instance pointer, and
// converts the instance's data block, slot texts and own values to file chunks and back. Loading
// must begin with chunk 0, which decodes the block in place and starts a fresh set of slots; the
// later chunks are refused until a block of the layout's size is present. Saving walks the same
// chunk numbers until the end code. A layout has to be registered before the release and settings
// routines can find the settings record inside a block.
std::map<const TAppInstance*, std::unique_ptr<TGraphAppSide>>& Sides() {
    static std::map<const TAppInstance*, std::unique_ptr<TGraphAppSide>> sides;
    return sides;
}

// Indexed by app index and null until registered. Only the pointer is kept, so a registered layout
// must outlive its use here.
const TGraphAppLayout* s_layouts[k_builtinAppCount] = {};

// A null app becomes index -1, so it takes the same null result as an index outside the table.
const TGraphAppLayout* LayoutOf(const TAppInstance* app) {
    const int index = app ? app->m_header.m_appIndex : -1;
    return index >= 0 && index < k_builtinAppCount ? s_layouts[index] : nullptr;
}

// Points into the block itself, so changes take effect there. Callers compare the block's size
// with the layout's before relying on the offset.
TNumSettings* SettingsIn(const TGraphAppLayout& layout, std::uint8_t* block) {
    return reinterpret_cast<TNumSettings*>(block + layout.numOffset);
}

// Shifts put the lowest byte first whatever the host's byte order: 0x01020304 is written as 04 03
// 02 01.
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Widening each byte before the shift keeps a top byte of 0x80 or more from overflowing a
    // signed int.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// A decimal cell of the in-memory block (the framework keeps them as TDecimal records) to and
// from its file form: the four header bytes, the exponent, the mantissa's two halves.
void PutCell(std::uint8_t* out, const std::uint8_t* cell) {
    TDecimal d;
    // Copied rather than cast, since a bare byte pointer promises no alignment for a TDecimal.
    std::memcpy(&d, cell, sizeof d);
    out[0] = d.m_type;
    out[1] = d.m_flags;
    out[2] = d.m_refCount;
    out[3] = static_cast<std::uint8_t>(d.m_kind);
    Put32(out + 4, static_cast<std::uint32_t>(d.m_exp));
    Put32(out + 8, static_cast<std::uint32_t>(d.m_mant));
    Put32(out + 12, static_cast<std::uint32_t>(d.m_mant >> 32));
}
void GetCell(std::uint8_t* cell, const std::uint8_t* in) {
    TDecimal d{};
    d.m_type = in[0];
    d.m_flags = in[1];
    d.m_refCount = in[2];
    d.m_kind = static_cast<std::int8_t>(in[3]);
    d.m_exp = static_cast<std::int32_t>(Get32(in + 4));
    // The upper half must be 64 bits wide before the shift; shifting a 32-bit value by 32 is
    // undefined.
    d.m_mant = Get32(in + 8) | static_cast<std::uint64_t>(Get32(in + 12)) << 32;
    std::memcpy(cell, &d, sizeof d);
}

// Walks the fields before the settings record: the head's eight cells, option and mask
// words, then the layout's cells. `cell` and `word` get the byte offset of each.
template <typename CellFn, typename WordFn>
void WalkFields(const TGraphAppLayout& layout, CellFn cell, WordFn word) {
    // Encoding and decoding both take their offsets from this walk, which keeps the two directions
    // in step. Both also zero their output first, so a field left out here would silently become
    // zero. Cell i sits at byte 16 * i, so cell 6 is at 96.
    for (int i = 0; i < k_graphCells; ++i) cell(16u * static_cast<std::uint32_t>(i));
    word(k_graphOptionOffset);
    word(k_graphMaskOffset);
    for (int i = 0; i < layout.cellCount; ++i)
        cell(layout.cellsOffset + 16u * static_cast<std::uint32_t>(i));
}

void SetCell(std::uint8_t* block, std::uint32_t offset, const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    std::memcpy(block + offset, &d, sizeof d);
}

// A slot's text from its chunk; the text is parsed when the slot's object is first asked for.
void LoadText(TEquationSlot& slot, const THalBytes& bytes, std::uint32_t count) {
    // Clearing comes first so that an empty chunk leaves an empty slot instead of the previous
    // definition.
    slot.Clear();
    const std::u16string text = GraphChunkText(bytes, count);
    if (text.empty()) return;
    auto copy = std::make_unique<char16_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), copy.get());
    copy[text.size()] = 0;
    slot.m_text = std::move(copy);
}

}  // namespace

// Null and empty text give no bytes at all, not even a terminator. "X2" gives 58 00 32 00 00 00.
std::vector<std::uint8_t> GraphTextChunk(const char16_t* text) {
    std::vector<std::uint8_t> out;
    if (!text || !*text) return out;
    for (const char16_t* p = text; *p; ++p) {
        out.push_back(static_cast<std::uint8_t>(*p));
        out.push_back(static_cast<std::uint8_t>(*p >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::u16string GraphChunkText(const THalBytes& bytes, std::uint32_t count) {
    std::u16string text;
    // Needs both bytes of a unit, so an odd last byte is ignored: a count of 5 reads the units at
    // 0 and 2. A null buffer ends the loop before any read.
    for (std::uint32_t i = 0; bytes && i + 1 < count; i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

int GraphPutChunk(THalChunk& chunk, const std::vector<std::uint8_t>& bytes) {
    chunk.length = static_cast<std::uint32_t>(bytes.size());
    // Allocates at least one byte, so an empty chunk still owns a buffer while its length stays 0.
    // The bytes are copied, and the caller's vector need not live on.
    chunk.owned = THalBytes(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty()) std::memcpy(chunk.owned.get(), bytes.data(), bytes.size());
    return k_chunkWriteAndFree;
}

// An index outside the table is ignored; registering the same index again replaces the earlier
// layout.
void GraphAppRegisterLayout(const TGraphAppLayout* layout) {
    if (layout->appIndex >= 0 && layout->appIndex < k_builtinAppCount)
        s_layouts[layout->appIndex] = layout;
}

// The slots live on the heap behind the map entry, so the reference survives insertions for other
// instances. It dies when the entry is erased, by the release routine or by loading chunk 0.
TGraphAppSide& GraphAppSide(TAppInstance* app) {
    std::unique_ptr<TGraphAppSide>& side = Sides()[app];
    if (!side) side = std::make_unique<TGraphAppSide>();
    return *side;
}

void GraphAppReleaseSide(TAppInstance* app) {
    Sides().erase(app);
    const TGraphAppLayout* layout = LayoutOf(app);
    // The size test comes before the settings offset is used; a block of another size may not
    // contain the record.
    if (layout && app->m_data && app->m_dataSize == layout->blockSize)
        GraphFreeOwnValues(*SettingsIn(*layout, app->m_data.get()));
}

TNumSettings* GraphAppNumSettings(TAppInstance* app) {
    const TGraphAppLayout* layout = LayoutOf(app);
    std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    // The size is compared only after SysAppGetData has been called, so it describes the block
    // that call returned.
    if (!layout || !data || app->m_dataSize != layout->blockSize) return nullptr;
    return SettingsIn(*layout, data);
}

// A missing block, or one shorter than the head, reads as nothing checked. A mask of 5 means
// equations 0 and 2.
std::uint32_t GraphAppCheckedMask(TAppInstance* app) {
    const std::uint8_t* data = SysAppGetData(app);
    if (!data || app->m_dataSize < k_graphHeadSize) return 0;
    return Get32(data + k_graphMaskOffset);
}

void GraphAppSetCheckedMask(TAppInstance* app, std::uint32_t mask) {
    std::uint8_t* data = SysAppGetDataForWrite(app);
    if (!data || app->m_dataSize < k_graphHeadSize) return;
    Put32(data + k_graphMaskOffset, mask);
}

// The mask is a snapshot, while the slots are the instance's own. Later mask changes do not show
// in the result, and it must not be used after the side state is released.
TSymbolicData GraphAppSymbolic(TAppInstance* app, const TGraphAppLayout& layout) {
    TSymbolicData s;
    s.m_checked = GraphAppCheckedMask(app);
    s.m_slots = GraphAppSide(app).slots;
    s.m_partsPerEquation = layout.partsPerEquation;
    return s;
}

void GraphAppFillDefaults(const TGraphAppLayout& layout, const char* const* cellTexts,
                          std::uint8_t* out) {
    // Zeroing first leaves the mask word at 0, so a default block has no equation checked.
    std::memset(out, 0, layout.blockSize);
    const TGraphAppHead head = GraphDefaultHead(false);
    for (int i = 0; i < k_graphCells; ++i) std::memcpy(out + 16 * i, &head.cells[i], 16);
    Put32(out + k_graphOptionOffset, head.option);
    // When texts are given, there must be one for each of the layout's cells.
    for (int i = 0; cellTexts && i < layout.cellCount; ++i)
        SetCell(out, layout.cellsOffset + 16u * static_cast<std::uint32_t>(i), cellTexts[i]);
    TNumSettings settings = GraphDefaultNumSettings();
    settings.visibleColumns = 3;
    std::memcpy(out + layout.numOffset, &settings, sizeof settings);
}

void GraphAppEncodeBlock(const TGraphAppLayout& layout, const std::uint8_t* block,
                         std::uint8_t* out) {
    // Bytes that no field covers become zero. The output is wiped before the block is read, so the
    // two must be separate buffers.
    std::memset(out, 0, layout.blockSize);
    WalkFields(
        layout, [&](std::uint32_t o) { PutCell(out + o, block + o); },
        [&](std::uint32_t o) {
            std::uint32_t v;
            // The word is in host order in memory, so it is copied out whole and only then written
            // in file order.
            std::memcpy(&v, block + o, 4);
            Put32(out + o, v);
        });
    TNumSettings settings;
    std::memcpy(&settings, block + layout.numOffset, sizeof settings);
    GraphEncodeNumSettings(settings, out + layout.numOffset);
}

bool GraphAppDecodeBlock(const TGraphAppLayout& layout, const std::uint8_t* in, std::uint32_t count,
                         std::uint8_t* block) {
    // A wrong length returns before the destination is touched. Past this point the destination is
    // wiped, so it must not be the input buffer.
    if (count != layout.blockSize) return false;
    std::memset(block, 0, layout.blockSize);
    WalkFields(
        layout, [&](std::uint32_t o) { GetCell(block + o, in + o); },
        [&](std::uint32_t o) {
            const std::uint32_t v = Get32(in + o);
            std::memcpy(block + o, &v, 4);
        });
    // Only the checks of the equations this app has survive a load.
    std::uint32_t mask;
    std::memcpy(&mask, block + k_graphMaskOffset, 4);
    // A pair shares one check bit: 20 slots with 2 parts make 10 equations, the mask keeps 0x3FF,
    // and a stored 0x0C01 becomes 0x0001.
    const int equations = layout.slotCount / layout.partsPerEquation;
    mask &= (1u << equations) - 1;
    std::memcpy(block + k_graphMaskOffset, &mask, 4);
    // The settings record: never a pointer from the file; the own values come from their
    // chunk.
    TNumSettings settings = GraphDefaultNumSettings();
    GraphDecodeNumSettings(in + layout.numOffset, k_numSettingsImageSize, settings);
    settings.ownValues = nullptr;
    // The count has to drop together with the pointer, or the record would claim rows that have no
    // storage.
    settings.rowCount = 0;
    std::memcpy(block + layout.numOffset, &settings, sizeof settings);
    return true;
}

bool GraphAppBlockImageOk(const TGraphAppLayout& layout, const std::uint8_t* in,
                          std::uint32_t count) {
    // The length is settled first because the offsets below are trusted to lie inside the image.
    // The checked mask is not tested here; decoding trims it instead.
    if (!in || count != layout.blockSize) return false;
    // The window's cells are settings (finite); the layout's cells may hold results, which
    // can be NaN or infinite.
    for (int i = 0; i < k_graphCells; ++i) {
        if (!SysStoredRealOk(in + 16u * static_cast<std::uint32_t>(i))) return false;
    }
    for (int i = 0; i < layout.cellCount; ++i) {
        if (!SysStoredValueOk(in + layout.cellsOffset + 16u * static_cast<std::uint32_t>(i)))
            return false;
    }
    if (!GraphOptionChoicesOk(Get32(in + k_graphOptionOffset))) return false;
    return SysStoredNumSettingsOk(in + layout.numOffset);
}

bool GraphAppLoadChunk(const TGraphAppLayout& layout, int index, THalBytes& bytes,
                       std::uint32_t count, TAppInstance* app) {
    if (!app) return false;
    if (index == 0) {
        // For chunk 0 the file's bytes are expected in the instance's data block already; the
        // bytes argument is not read.
        if (count != layout.blockSize || !app->m_data) return false;
        if (!GraphAppBlockImageOk(layout, app->m_data.get(), count)) return false;
        // Decoding wipes its destination, which is this same block, so it needs a separate copy as
        // its source.
        std::vector<std::uint8_t> image(app->m_data.get(), app->m_data.get() + count);
        GraphAppDecodeBlock(layout, image.data(), count, app->m_data.get());
        // Slots from before the load are dropped, so no old definition stays beside the new block.
        Sides().erase(app);
        GraphAppSide(app);
        return true;
    }
    if (!app->m_data || app->m_dataSize != layout.blockSize) return false;
    // Chunk numbers run one ahead of slots: with 10 slots, chunk 10 fills slot 9 and chunk 11
    // holds the own values.
    if (index <= layout.slotCount) {
        if (!SysStoredTextOk(bytes.get(), count)) return false;
        LoadText(GraphAppSide(app).slots[index - 1], bytes, count);
        return true;
    }
    if (index == layout.slotCount + 1) {
        // Checked before anything is freed, so a refused chunk leaves the current own values in
        // place.
        if (!SysStoredPackedRunOk(bytes.get(), count, k_numMaxOwnValues, false)) return false;
        TNumSettings* settings = SettingsIn(layout, app->m_data.get());
        // The old values are released before the record is refilled; an empty chunk then simply
        // means there are none.
        GraphFreeOwnValues(*settings);
        if (count > 0 && bytes) GraphLoadOwnValues(*settings, bytes.get(), count);
        return true;
    }
    return false;
}

int GraphAppSaveChunk(const TGraphAppLayout& layout, int index, TAppInstance* app,
                      THalChunk& chunk) {
    // With 10 slots, chunks 0 to 11 are written and 12 ends the file.
    if (index > layout.slotCount + 1) return k_chunkEnd;
    // Without a loaded block the full run of chunks is still produced, from the default block and
    // with empty texts and own values.
    const bool loaded = app->m_data && app->m_dataSize == layout.blockSize;
    if (index == 0) {
        chunk.owned = THalBytes(new std::uint8_t[layout.blockSize]);
        std::vector<std::uint8_t> block(layout.blockSize);
        std::memcpy(block.data(),
                    loaded ? app->m_data.get()
                           : static_cast<const std::uint8_t*>(SysAppDefaultObjects(app)),
                    layout.blockSize);
        GraphAppEncodeBlock(layout, block.data(), chunk.owned.get());
        chunk.length = layout.blockSize;
        return k_chunkWriteAndFree;
    }
    std::vector<std::uint8_t> out;
    if (index <= layout.slotCount) {
        // A slot without text still yields a chunk of length 0, which keeps the numbers of the
        // chunks after it unchanged.
        if (loaded) out = GraphTextChunk(GraphAppSide(app).slots[index - 1].Text());
    } else if (loaded) {
        out = GraphSaveOwnValues(*SettingsIn(layout, app->m_data.get()));
    }
    return GraphPutChunk(chunk, out);
}
