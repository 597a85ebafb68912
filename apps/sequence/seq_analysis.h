// The sequences' analysis: which earlier terms of which sequences a general term reads (the
// reference analysis), and from that, for every sequence, how many initial terms its
// recursion needs and whether it can be computed at all (the dependency analysis).
#pragma once

#include <cstdint>

#include "apps/sequence/seq_cache.h"

struct TQVObj;

// Bits of a sequence-state byte.
enum : std::uint8_t {
    k_seqUsable = 0x01,    // can be computed (and may be checked)
    k_seqAnalysed = 0x02,  // the general term passed the reference analysis
    k_seqOrderShift = 2,   // bits 2-3: the number of initial terms (0, 1 or 2)
};
inline int SeqOrder(std::uint8_t state) { return (state >> k_seqOrderShift) & 3; }
// What an unanalysed sequence shows: not usable, order 2.
inline constexpr std::uint8_t k_seqStateDefault = 0x08;

// One sequence's reading of the others: per referenced sequence, bit 0 set and bits 1-2 the
// largest offset it is read at (0 for U(N), 1 for U(N-1), 2 for U(N-2)).
struct TSeqReferences {
    std::uint8_t bytes[k_seqCount] = {};
};

// Walks a general term. True when every call of U0..U9 in it reads U(N), U(N-1) or U(N-2)
// of its sequence and no error object is found; the references are added to refs.
bool SeqReferenceAnalysis(const TQVObj* general, TSeqReferences& refs);

// What the dependency analysis needs of one sequence.
struct TSeqDefinition {
    const TQVObj* general = nullptr;  // null: no general term
    bool hasFirst = false;            // U(1) given
    bool hasSecond = false;           // U(2) given
};

// The state bytes of the ten sequences.
void SeqDependencyAnalysis(const TSeqDefinition defs[k_seqCount], std::uint8_t states[k_seqCount]);
