// Text tables received over the link: while loaded they replace the built-in
// tables for every lookup. Process-wide, empty at start, never saved; used on
// the calculator thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// At most this many rows (one per language) are accepted from a peer.
inline constexpr std::uint32_t k_maxDownloadedRows = 7;
// Texts kept per row: the built-in ids with ample room. Texts a peer sends
// at higher indexes are read and dropped (no id of this program reaches them),
// so a packet of millions of empty texts costs nothing to keep.
inline constexpr std::uint32_t k_maxDownloadedTexts = 4096;
// UTF-16 units kept over all rows: several times every language's full table.
// A table set, or one replaced text, that would pass it is refused.
inline constexpr std::size_t k_maxDownloadedUnits = std::size_t(1) << 20;

// True while a table set is loaded (its language count is not 0).
bool SysHasDownloadedStrings();

// Null when the index is not below the text count (the kept count: at most
// k_maxDownloadedTexts); the row's text when the
// row is below the language count and its text non-empty; otherwise the first row in row
// order with a non-empty text at the index; else null.
const char16_t* SysGetDownloadedString(std::uint32_t index, std::uint32_t row);

// Replaces the tables with those of a link payload (command 246), all
// integers 32-bit little-endian: the language count L, the text count N,
// then L times a row number (below L) and N zero-terminated UTF-16LE texts.
// A payload that does not parse whole (L above k_maxDownloadedRows, N that
// cannot fit, a row number not below L or given twice, a text running past
// the end) or whose kept texts pass k_maxDownloadedUnits is refused with
// false and leaves the present tables untouched.
bool SysLoadDownloadedStrings(const std::uint8_t* payload, std::size_t size);

// Replaces one text (command 245): a row number, a text index, one
// zero-terminated UTF-16LE text. Ignored (false) when no tables are loaded,
// the row is not below the language count, the index is not below the text
// count, or the text runs past the payload or would pass k_maxDownloadedUnits.
bool SysSetDownloadedString(const std::uint8_t* payload, std::size_t size);

// Frees every downloaded text and row and sets both counts to 0.
void SysFreeDownloadedStrings();
