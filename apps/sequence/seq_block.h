// The Sequence app's data block: 592 bytes, the graphing apps' common head (range cells,
// option word, checked mask, reserved word) then the plot type, the N range, the ten
// sequence-state bytes and the numeric-view settings record (in memory the framework's record
// with its own-values pointer; in the file its image). The slot objects and the term cache
// live beside the block (SeqModel); the pointer words are always written as zero.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr std::uint32_t k_seqBlockBytes = 592;
inline constexpr std::uint32_t k_seqSlotsAt = 140;     // 30 equation slots of 24 bytes
inline constexpr std::uint32_t k_seqPlotTypeAt = 384;  // 0 Stairstep, 1 Cobweb
inline constexpr std::uint32_t k_seqNminAt = 392;
inline constexpr std::uint32_t k_seqNmaxAt = 408;
inline constexpr std::uint32_t k_seqStatesAt = 464;
inline constexpr std::uint32_t k_seqCachePointerAt = 476;
inline constexpr std::uint32_t k_seqSymbolicStateAt = 480;  // three bytes
inline constexpr std::uint32_t k_seqNumSettingsAt = 488;
inline constexpr std::uint32_t k_seqNumStartAt = 488;
inline constexpr std::uint32_t k_seqNumStepAt = 504;
inline constexpr std::uint32_t k_seqNumZoomAt = 520;
inline constexpr std::uint32_t k_seqNumTypeAt = 568;
inline constexpr std::uint32_t k_seqOwnCountAt = 580;
inline constexpr std::uint32_t k_seqOwnPointerAt = 584;

enum : std::uint32_t { k_seqStairstep = 0, k_seqCobweb = 1 };

// The default block (read-only).
const std::uint8_t* SeqBlockDefaults();

TDecimal SeqBlockDecimal(const std::uint8_t* block, std::uint32_t offset);
void SeqBlockSetDecimal(std::uint8_t* block, std::uint32_t offset, const TDecimal& value);
std::uint32_t SeqBlockWord(const std::uint8_t* block, std::uint32_t offset);
void SeqBlockSetWord(std::uint8_t* block, std::uint32_t offset, std::uint32_t value);

// The checked mask (bit i = sequence i, U1 = 0 ... U0 = 9).
std::uint32_t SeqBlockChecked(const std::uint8_t* block);
void SeqBlockSetChecked(std::uint8_t* block, std::uint32_t mask);

// The block as the file holds it (the reserved word and pointers zero, the settings record's
// image), and a block read from a file made ready for use (the same words cleared, the
// settings record decoded without own values).
void SeqBlockToFile(const std::uint8_t* block, std::uint8_t* out);
void SeqBlockFromFile(std::uint8_t* block);
