// Small pieces both statistics apps share: little-endian cells of a data block, raw slot
// texts, the owner instance of an app variable record and the instance of an app index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"

struct TAppInstance;
struct TCmdRecord;
struct TEquationSlot;

std::uint32_t StatBlockWord(const std::uint8_t* block, std::uint32_t offset);
void StatBlockPutWord(std::uint8_t* block, std::uint32_t offset, std::uint32_t value);
std::uint16_t StatBlockHalf(const std::uint8_t* block, std::uint32_t offset);
void StatBlockPutHalf(std::uint8_t* block, std::uint32_t offset, std::uint16_t value);
// A TDecimal cell (16 bytes) as the graphing head stores it.
TDecimal StatBlockCell(const std::uint8_t* block, std::uint32_t offset);
void StatBlockPutCell(std::uint8_t* block, std::uint32_t offset, const TDecimal& value);
// A packed decimal (8 bytes: low word, high word).
TDecimal StatBlockPacked(const std::uint8_t* block, std::uint32_t offset);
void StatBlockPutPacked(std::uint8_t* block, std::uint32_t offset, const TDecimal& value);

// The slot takes the text as it stands (no parse now; the object is made when first asked).
void StatSlotSetRawText(TEquationSlot& slot, const char16_t* text);

// The instance an app variable or command record acts on: the owner a pooled copy carries,
// else the current app when it is of `appIndex`, else the built-in instance of that index.
TAppInstance* StatRecordOwner(const TCmdRecord* record, int appIndex);
// The current app when it is of `appIndex`, else the built-in instance of that index (null
// when there is none).
TAppInstance* StatInstanceOf(int appIndex);

struct TQVObj;
// Parses and evaluates a text; the value (or the error) with a reference of the caller's.
TQVObj* StatEvalTextHeld(const char16_t* text);

// One side of an analysis or fit resolved from its expression text: a column (its index), a
// single real, or a list of reals.
struct TStatResolved {
    int column = -1;
    bool single = false;
    std::vector<TPackedDecimal> values;  // single value or list items
};
// "letter + digit" names a column; else the text must evaluate to a real or a list of reals.
// 0 or error 24.
int StatResolveText(const char16_t* text, char16_t letter, TStatResolved& out);

// The index 0 … 4 of an unevaluated argument naming `letter` 1 … 5 (H1 … H5, S1 … S5, with
// or without an app prefix); -1 otherwise.
int StatNamedIndex(const TQVObj* arg, char16_t letter);
// The text of an unevaluated argument kept as an expression: its printed form (full
// precision, '.' mark); empty when it cannot be printed.
std::u16string StatArgumentText(const TQVObj* arg);
