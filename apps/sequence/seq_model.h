// What the Sequence app keeps beside its data block, per app instance: the 30 equation slots
// (U(1), U(2) and U(N) of each sequence) and the shared term cache. The dependency analysis runs
// whenever a definition changes and once after every load: the sequence-state bytes a file brings
// are never trusted.
#pragma once

#include <cstdint>

#include "apps/sequence/seq_cache.h"
#include "graphing/equation_slot.h"

struct TAppInstance;
class TEquationSet;

inline constexpr int k_seqAppIndex = 7;
inline constexpr int k_seqSlotCount = 30;

// The parts of a sequence, in slot order.
enum : int { k_seqPartFirst = 0, k_seqPartSecond = 1, k_seqPartGeneral = 2 };

struct TSeqModel {
    TEquationSlot slots[k_seqSlotCount];
    SequenceValueCache cache;
    bool analysed = false;

    TEquationSlot& Slot(int seq, int part) { return slots[3 * seq + part]; }
};

// The Sequence instance's data block (592 bytes) or null; write marks the data changed.
std::uint8_t* SeqBlock(TAppInstance* app, bool write);
// The model of a Sequence instance (made on first use, analysed when it has not been since
// its last change); null for any other app or a block of the wrong size.
TSeqModel* SeqModelOf(TAppInstance* app);
// A fresh, empty model for an instance whose block is being (re)loaded.
TSeqModel* SeqModelRestart(TAppInstance* app);
// The model while the app file is read: not analysed, the block not touched.
TSeqModel* SeqModelLoading(TAppInstance* app);
// Drops the model (the app's release routine).
void SeqModelRelease(TAppInstance* app);

// After a change of any definition: the cache is emptied, the dependency analysis rebuilds
// the state bytes and every sequence that cannot be computed is unchecked.
void SeqDefinitionsChanged(TAppInstance* app, TSeqModel& model);

// The state byte of a sequence, from a block analysed since it was loaded.
std::uint8_t SeqState(TAppInstance* app, int seq);

// The general terms of the sequences checked in `mask` added to `set` (reset by the caller to
// room for GraphCountBits(mask)), each column's sequence written to `seqOf`: how many were added.
int SeqAddChecked(TEquationSet& set, TSeqModel* model, std::uint32_t mask, int seqOf[10]);
