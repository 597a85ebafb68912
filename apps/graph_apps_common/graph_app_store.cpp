// The graphing apps' side state and the explicit byte layout of their app files.
#include "apps/graph_apps_common/graph_app_store.h"

#include <cstring>
#include <map>
#include <memory>

#include "decimal/dec_text.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

namespace {

std::map<const TAppInstance*, std::unique_ptr<TGraphAppSide>>& Sides() {
    static std::map<const TAppInstance*, std::unique_ptr<TGraphAppSide>> sides;
    return sides;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// A decimal cell of the in-memory block (the framework keeps them as TDecimal records) to and
// from its file form: the four header bytes, the exponent, the mantissa's two halves.
void PutCell(std::uint8_t* out, const std::uint8_t* cell) {
    TDecimal d;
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
    d.m_mant = Get32(in + 8) | static_cast<std::uint64_t>(Get32(in + 12)) << 32;
    std::memcpy(cell, &d, sizeof d);
}

// Walks the fields of a block: the head's eight cells, option and mask words, then the
// layout's cells and words. `cell` and `word` get the byte offset of each.
template <typename CellFn, typename WordFn>
void WalkFields(const TGraphAppLayout& layout, CellFn cell, WordFn word) {
    for (int i = 0; i < k_graphCells; ++i) cell(16u * static_cast<std::uint32_t>(i));
    word(k_graphOptionOffset);
    word(k_graphMaskOffset);
    for (const auto& range : layout.cells) {
        for (int i = 0; i < range.count; ++i)
            cell(range.offset + 16u * static_cast<std::uint32_t>(i));
    }
    for (std::uint32_t w : layout.words) {
        if (w) word(w);
    }
    if (layout.ownCountOffset) word(layout.ownCountOffset);
}

TDecimal Parse(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

void SetCell(std::uint8_t* block, std::uint32_t offset, const char* text) {
    TDecimal d = Parse(text);
    std::memcpy(block + offset, &d, sizeof d);
}

}  // namespace

TGraphAppSide& GraphAppSide(TAppInstance* app) {
    std::unique_ptr<TGraphAppSide>& side = Sides()[app];
    if (!side) side = std::make_unique<TGraphAppSide>();
    return *side;
}

void GraphAppReleaseSide(TAppInstance* app) { Sides().erase(app); }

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

TSymbolicData GraphAppSymbolic(TAppInstance* app, const TGraphAppLayout& layout) {
    TSymbolicData s;
    s.m_checked = GraphAppCheckedMask(app);
    s.m_slots = GraphAppSide(app).slots;
    s.m_partsPerEquation = layout.partsPerEquation;
    return s;
}

void GraphAppFillDefaults(const TGraphAppLayout& layout, const char* const* extraCells,
                          int extraCount, std::uint32_t extraOffset, std::uint8_t* out) {
    std::memset(out, 0, layout.blockSize);
    const TGraphAppHead head = GraphDefaultHead(false);
    for (int i = 0; i < k_graphCells; ++i) std::memcpy(out + 16 * i, &head.cells[i], 16);
    Put32(out + k_graphOptionOffset, head.option);
    for (int i = 0; i < extraCount; ++i)
        SetCell(out, extraOffset + 16u * static_cast<std::uint32_t>(i), extraCells[i]);
    SetCell(out, layout.numOffset, "0");
    SetCell(out, layout.numOffset + 16, "0.1");
    SetCell(out, layout.numOffset + 32, "4");
}

void GraphAppEncodeBlock(const TGraphAppLayout& layout, const std::uint8_t* block,
                         std::uint8_t* out) {
    std::memset(out, 0, layout.blockSize);
    WalkFields(
        layout, [&](std::uint32_t o) { PutCell(out + o, block + o); },
        [&](std::uint32_t o) {
            std::uint32_t v;
            std::memcpy(&v, block + o, 4);
            Put32(out + o, v);
        });
}

bool GraphAppDecodeBlock(const TGraphAppLayout& layout, const std::uint8_t* in, std::uint32_t count,
                         std::uint8_t* block) {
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
    const int equations = layout.slotCount / layout.partsPerEquation;
    mask &= (1u << equations) - 1;
    std::memcpy(block + k_graphMaskOffset, &mask, 4);
    return true;
}

bool GraphAppLoadChunk(const TGraphAppLayout& layout, int index, THalBytes& bytes,
                       std::uint32_t count, TAppInstance* app) {
    if (!app) return false;
    if (index == 0) {
        if (count != layout.blockSize || !app->m_data) return false;
        std::vector<std::uint8_t> image(app->m_data.get(), app->m_data.get() + count);
        GraphAppDecodeBlock(layout, image.data(), count, app->m_data.get());
        GraphAppReleaseSide(app);
        GraphAppSide(app);
        return true;
    }
    TGraphAppSide& side = GraphAppSide(app);
    if (index <= layout.slotCount) {
        TEquationSlot& slot = side.slots[index - 1];
        slot.Clear();
        const std::uint32_t units = count / 2;
        if (units == 0 || !bytes) return true;
        auto text = std::make_unique<char16_t[]>(units + 1);
        std::uint32_t n = 0;
        for (; n < units; ++n) {
            const char16_t c = static_cast<char16_t>(bytes[2 * n] | (bytes[2 * n + 1] << 8));
            if (c == 0) break;
            text[n] = c;
        }
        text[n] = 0;
        // The text is parsed when the slot's object is first asked for.
        if (n > 0) slot.m_text = std::move(text);
        return true;
    }
    if (index == layout.slotCount + 1) {
        side.ownValues.assign(bytes ? bytes.get() : nullptr,
                              bytes ? bytes.get() + (count & ~7u) : nullptr);
        if (app->m_data && layout.ownCountOffset)
            Put32(app->m_data.get() + layout.ownCountOffset,
                  static_cast<std::uint32_t>(side.ownValues.size() / 8));
        return true;
    }
    return false;
}

int GraphAppSaveChunk(const TGraphAppLayout& layout, int index, TAppInstance* app,
                      THalChunk& chunk) {
    if (index > layout.slotCount + 1) return k_chunkEnd;
    TGraphAppSide& side = GraphAppSide(app);
    if (index == 0) {
        chunk.owned = THalBytes(new std::uint8_t[layout.blockSize]);
        if (app->m_data && app->m_dataSize == layout.blockSize) {
            GraphAppEncodeBlock(layout, app->m_data.get(), chunk.owned.get());
        } else {
            std::vector<std::uint8_t> defaults(layout.blockSize);
            std::memcpy(defaults.data(), SysAppDefaultObjects(app), layout.blockSize);
            GraphAppEncodeBlock(layout, defaults.data(), chunk.owned.get());
        }
        chunk.length = layout.blockSize;
        return k_chunkWriteAndFree;
    }
    std::vector<std::uint8_t> out;
    if (index <= layout.slotCount) {
        const char16_t* text = side.slots[index - 1].Text();
        if (text && *text) {
            for (const char16_t* p = text; *p; ++p) {
                out.push_back(static_cast<std::uint8_t>(*p));
                out.push_back(static_cast<std::uint8_t>(*p >> 8));
            }
            out.push_back(0);
            out.push_back(0);
        }
    } else {
        out = side.ownValues;
    }
    chunk.length = static_cast<std::uint32_t>(out.size());
    chunk.owned = THalBytes(new std::uint8_t[out.empty() ? 1 : out.size()]);
    if (!out.empty()) std::memcpy(chunk.owned.get(), out.data(), out.size());
    return k_chunkWriteAndFree;
}
