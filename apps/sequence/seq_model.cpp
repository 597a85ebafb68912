// The Sequence instances' models and the analysis run over them.
#include "apps/sequence/seq_model.h"

#include <map>
#include <memory>

#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/seq_block.h"
#include "graphing/equation_set.h"
#include "system/sys_apps.h"

namespace {

// Keyed by the instance's address, so an entry must be erased when its instance goes, or a later
// instance at the same address would inherit its model. The models are held by pointer, so adding
// an entry does not move the others.
std::map<const TAppInstance*, std::unique_ptr<TSeqModel>>& Models() {
    static std::map<const TAppInstance*, std::unique_ptr<TSeqModel>> models;
    return models;
}

// A first or second term counts as given when its slot holds an object. The analysis sees all ten
// sequences at once, as one may refer to another.
void Analyse(std::uint8_t* block, TSeqModel& model) {
    TSeqDefinition defs[k_seqCount];
    for (int i = 0; i < k_seqCount; ++i) {
        defs[i].general = model.Slot(i, k_seqPartGeneral).GetObject();
        defs[i].hasFirst = model.Slot(i, k_seqPartFirst).GetObject() != nullptr;
        defs[i].hasSecond = model.Slot(i, k_seqPartSecond).GetObject() != nullptr;
    }
    std::uint8_t states[k_seqCount];
    SeqDependencyAnalysis(defs, states);
    std::uint32_t mask = SeqBlockChecked(block);
    for (int i = 0; i < k_seqCount; ++i) {
        block[k_seqStatesAt + i] = states[i];
        // Check marks are only taken away here. With sequences 0 and 2 checked and 2 unusable, the
        // mask goes from 5 to 1; a sequence that becomes usable again stays unchecked.
        if (!(states[i] & k_seqUsable)) mask &= ~(1u << i);
    }
    SeqBlockSetChecked(block, mask);
    model.analysed = true;
}

}  // namespace

std::uint8_t* SeqBlock(TAppInstance* app, bool write) {
    if (!app || app->m_header.m_appIndex != k_seqAppIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    if (!block || app->m_dataSize != k_seqBlockBytes) return nullptr;
    return block;
}

TSeqModel* SeqModelOf(TAppInstance* app) {
    std::uint8_t* block = SeqBlock(app, false);
    if (!block) return nullptr;
    std::unique_ptr<TSeqModel>& m = Models()[app];
    if (!m) m = std::make_unique<TSeqModel>();
    if (!m->analysed) Analyse(block, *m);
    return m.get();
}

// Destroys the previous model, so pointers to it or its slots end here.
TSeqModel* SeqModelRestart(TAppInstance* app) {
    std::unique_ptr<TSeqModel>& m = Models()[app];
    m = std::make_unique<TSeqModel>();
    return m.get();
}

// Keeps the slots already read. Clearing the flag puts the analysis off until the next SeqModelOf.
TSeqModel* SeqModelLoading(TAppInstance* app) {
    std::unique_ptr<TSeqModel>& m = Models()[app];
    if (!m) m = std::make_unique<TSeqModel>();
    m->analysed = false;
    return m.get();
}

void SeqModelRelease(TAppInstance* app) { Models().erase(app); }

// The whole cache goes, not just one sequence's block, since terms of other sequences may rest on
// the changed definition.
void SeqDefinitionsChanged(TAppInstance* app, TSeqModel& model) {
    std::uint8_t* block = SeqBlock(app, true);
    model.cache.Reset();
    if (block) Analyse(block, model);
}

std::uint8_t SeqState(TAppInstance* app, int seq) {
    // Through the model: a block just read from a file is analysed before its states count.
    const std::uint8_t* block = SeqModelOf(app) ? SeqBlock(app, false) : nullptr;
    return block && seq >= 0 && seq < k_seqCount ? block[k_seqStatesAt + seq] : k_seqStateDefault;
}

int SeqAddChecked(TEquationSet& set, TSeqModel* model, std::uint32_t mask, int seqOf[10]) {
    int count = 0;
    for (int i = 0; i < 10 && model; ++i) {
        if (!((mask >> i) & 1)) continue;
        // Only a successful add takes a place in seqOf, so columns and sequences stay aligned.
        // Mask 0xA with both added gives 1, 3 and returns 2; a null model gives 0.
        if (set.AddFromSlot(model->Slot(i, k_seqPartGeneral), u'U', GraphEquationDigit(i)))
            seqOf[count++] = i;
    }
    return count;
}
