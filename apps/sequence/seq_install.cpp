// The Sequence app's header and descriptor: the 592-byte block as chunk 0, the 30 slot
// texts as chunks 1-30, the numeric view's own values as chunk 31; its views, variables and
// commands.
#include "apps/sequence/seq_install.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_vars.h"
#include "apps/sequence/seq_views.h"
#include "graphing/graph_app_data.h"
#include "graphing/plot_soft_keys.h"
#include "platform/le_bytes.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "system/sys_views.h"

namespace {

// Chunk 0 as read: the window's cells, Nmin and Nmax finite, a known plot type and a sound
// numeric-view settings image.
bool SeqBlockImageOk(const std::uint8_t* block) {
    for (int i = 0; i < k_graphCells; ++i) {
        if (!SysStoredRealOk(block + 16 * i)) return false;
    }
    const std::uint32_t plotType = GetU32LE(block + k_seqPlotTypeAt);
    return SysStoredRealOk(block + k_seqNminAt) && SysStoredRealOk(block + k_seqNmaxAt) &&
           (plotType == k_seqStairstep || plotType == k_seqCobweb) &&
           GraphOptionChoicesOk(GetU32LE(block + k_graphOptionOffset)) &&
           SysStoredNumSettingsOk(block + k_seqNumSettingsAt);
}

constexpr int k_lastChunk = 31;

// What the graphing apps' shared pieces need of the block: where its numeric-view settings
// record lies (the slots, the term cache and the rest are the app's own).
const TGraphAppLayout k_layout = [] {
    TGraphAppLayout l;
    l.appIndex = k_seqAppIndex;
    l.blockSize = k_seqBlockBytes;
    l.slotCount = 0;
    l.numOffset = k_seqNumSettingsAt;
    return l;
}();

TNumSettings* Settings(TAppInstance* app) {
    return app && app->m_data && app->m_dataSize == k_seqBlockBytes
               ? reinterpret_cast<TNumSettings*>(app->m_data.get() + k_seqNumSettingsAt)
               : nullptr;
}

void Release(TAppInstance* app) {
    SeqModelRelease(app);
    GraphAppReleaseSide(app);
}

bool Start(TAppInstance*) {
    SysOpenAppView(0, nullptr);
    return false;
}

void Leave(TAppInstance*) {}

bool LoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    if (index == 0) {
        if (count != k_seqBlockBytes || !app || !app->m_data) return false;
        if (!SeqBlockImageOk(app->m_data.get())) return false;
        SeqBlockFromFile(app->m_data.get());
        SeqModelRestart(app);
        return true;
    }
    if (index > k_lastChunk) return false;
    TSeqModel* model = SeqModelLoading(app);
    if (index <= k_seqSlotCount
            ? !SysStoredTextOk(bytes.get(), count)
            : !SysStoredPackedRunOk(bytes.get(), count, k_numMaxOwnValues, false))
        return false;
    if (index <= k_seqSlotCount) {
        std::u16string text = GraphChunkText(bytes, count);
        // A text that no longer parses leaves its slot empty rather than refusing the file.
        if (!text.empty()) model->slots[index - 1].SetText(text.c_str());
    } else if (TNumSettings* settings = Settings(app)) {
        GraphFreeOwnValues(*settings);
        if (bytes && count > 0) GraphLoadOwnValues(*settings, bytes.get(), count);
    }
    return true;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index > k_lastChunk) return k_chunkEnd;
    if (index == 0) {
        chunk.owned = THalBytes(new std::uint8_t[k_seqBlockBytes]);
        const std::uint8_t* data = app->m_data && app->m_dataSize == k_seqBlockBytes
                                       ? app->m_data.get()
                                       : SeqBlockDefaults();
        SeqBlockToFile(data, chunk.owned.get());
        chunk.length = k_seqBlockBytes;
        return k_chunkWriteAndFree;
    }
    TSeqModel* model = SeqModelOf(app);
    std::vector<std::uint8_t> raw;
    if (model && index <= k_seqSlotCount)
        raw = GraphTextChunk(model->slots[index - 1].Text());
    else if (TNumSettings* settings = Settings(app))
        raw = GraphSaveOwnValues(*settings);
    return GraphPutChunk(chunk, raw);
}

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_seqAppIndex;
        r.start = Start;
        r.leave = Leave;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.views = SeqViews(r.viewCount);
        r.varGroups = SeqVarGroups(r.varGroupCount);
        r.cmdGroups = SeqCommandGroups(r.cmdGroupCount);
        r.dataSize = k_seqBlockBytes;
        r.defaults = SeqBlockDefaults();
        return r;
    }();
    return GraphAppHeader(spec, Release);
}

}  // namespace

void SequenceInstall() {
    GraphAppRegisterLayout(&k_layout);
    SeqRegisterVarChecks();
    GraphRegisterPlotGlue();
    SysRegisterApp(Header());
}
