// The Solve app's data block and its app file.
#include "apps/solve/solve_block.h"

#include <cstring>
#include <vector>

#include "graphing/equation_set.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"

namespace {

// The bytes the graphing serializer does not know: the name and the two view bytes.
constexpr std::uint32_t k_ownFrom = k_solveNameAt, k_ownTo = k_solvePageAt + 1;

void Terminate(std::uint8_t* block) {
    block[k_solveNameAt + 2 * k_solveNameUnits] = 0;
    block[k_solveNameAt + 2 * k_solveNameUnits + 1] = 0;
}

// The bytes of a stored block that only this app sets, as it sets them: at most one active
// equation among E1-E0 (CHECK and the Symbolic view uncheck the others), the Numeric view's
// field on its page of ten, and the solve-for name as SolveSetVarName writes it (at most 65
// units, the rest of its room zero). The page is not bounded here: an equation may have
// any number of variables, and the view turns only to a page the equation has.
bool OwnBytesOk(const std::uint8_t* block, const TGraphAppHead& head) {
    if ((head.checkedMask & ~0x3FFu) != 0 || (head.checkedMask & (head.checkedMask - 1)) != 0)
        return false;
    if (block[k_solveFieldAt] >= k_solveFieldsPerPage) return false;
    const std::uint8_t* name = block + k_solveNameAt;
    std::uint32_t end = 0;
    while (end < 2 * (k_solveNameUnits + 1) && (name[end] | name[end + 1]) != 0) end += 2;
    for (std::uint32_t at = end; at < 2 * (k_solveNameUnits + 1); ++at)
        if (name[at] != 0) return false;
    return end < 2 * (k_solveNameUnits + 1);
}

}  // namespace

const TGraphAppLayout& SolveLayout() {
    static const TGraphAppLayout layout = [] {
        TGraphAppLayout l;
        l.appIndex = k_solveAppIndex;
        l.blockSize = k_solveBlockBytes;
        l.slotCount = 10;
        l.partsPerEquation = 1;
        return l;
    }();
    return layout;
}

const std::uint8_t* SolveDefaults() {
    static std::uint8_t image[k_solveBlockBytes];
    static const bool made = [] {
        std::memset(image, 0, sizeof image);
        GraphEncodeHead(GraphDefaultHead(false), image);
        SolveSetVarName(image, u"A");
        return true;
    }();
    (void)made;
    return image;
}

std::uint8_t* SolveBlock(TAppInstance* app, bool write) {
    if (!app || app->m_header.m_appIndex != k_solveAppIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    if (!block || app->m_dataSize != k_solveBlockBytes) return nullptr;
    return block;
}

std::u16string SolveVarName(const std::uint8_t* block) {
    std::u16string name;
    for (int i = 0; i < k_solveNameUnits; ++i) {
        const char16_t c =
            char16_t(block[k_solveNameAt + 2 * i] | block[k_solveNameAt + 2 * i + 1] << 8);
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

bool SolveSetVarName(std::uint8_t* block, const std::u16string& name) {
    if (name.size() > std::size_t(k_solveNameUnits)) return false;
    std::memset(block + k_solveNameAt, 0, 2 * (k_solveNameUnits + 1));
    for (std::size_t i = 0; i < name.size(); ++i) {
        block[k_solveNameAt + 2 * i] = std::uint8_t(name[i]);
        block[k_solveNameAt + 2 * i + 1] = std::uint8_t(name[i] >> 8);
    }
    return true;
}

int SolveActive(TAppInstance* app) {
    if (!SolveBlock(app, false)) return -1;
    const std::uint32_t mask = GraphAppCheckedMask(app) & 0x3FF;
    return mask ? GraphLowestBitIndex(static_cast<std::uint16_t>(mask)) : -1;
}

// Chunk 0 is this app's own: the graphing head field by field, then the name and the two view
// bytes as they are, once checked. The equation texts go through the graphing apps'
// serializer.
bool SolveLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    // Chunks 1-10 are the equation texts; nothing follows them.
    if (index > SolveLayout().slotCount || !app) return false;
    if (index != 0) return GraphAppLoadChunk(SolveLayout(), index, bytes, count, app);
    if (!app->m_data || count != k_solveBlockBytes) return false;
    std::uint8_t* block = app->m_data.get();
    for (int i = 0; i < k_graphCells; ++i) {
        if (!SysStoredRealOk(block + 16 * i)) return false;
    }
    TGraphAppHead head;
    GraphDecodeHead(block, count, head);
    if (!GraphOptionChoicesOk(head.option) || !OwnBytesOk(block, head)) return false;
    std::vector<std::uint8_t> own(block + k_ownFrom, block + k_ownTo);
    std::memset(block, 0, k_solveBlockBytes);
    GraphEncodeHead(head, block);
    std::memcpy(block + k_ownFrom, own.data(), own.size());
    GraphAppReleaseSide(app);
    GraphAppSide(app);
    return true;
}

int SolveSaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index > SolveLayout().slotCount) return k_chunkEnd;
    if (index != 0) return GraphAppSaveChunk(SolveLayout(), index, app, chunk);
    const std::uint8_t* from =
        app->m_data && app->m_dataSize == k_solveBlockBytes ? app->m_data.get() : SolveDefaults();
    TGraphAppHead head;
    GraphDecodeHead(from, k_solveBlockBytes, head);
    chunk.owned = THalBytes(new std::uint8_t[k_solveBlockBytes]);
    std::uint8_t* out = chunk.owned.get();
    std::memset(out, 0, k_solveBlockBytes);
    GraphEncodeHead(head, out);
    std::memcpy(out + k_ownFrom, from + k_ownFrom, k_ownTo - k_ownFrom);
    Terminate(out);
    chunk.length = k_solveBlockBytes;
    return k_chunkWriteAndFree;
}
