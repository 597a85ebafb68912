// The seven built-in text tables, one per language, each k_sysTextCount
// entries; an entry a translated table leaves out falls back to English.
#pragma once

#include <cstdint>

#include "platform/sys_text_ids.h"

// A table holds no pointers, so it needs no relocation when the program loads
// and stays in read-only pages shared with the program file, read only when
// used: `chars` holds its texts back to back in index order, each ending in
// its zero, and `offsets` the start of each index's text in `chars` (in code
// units), or k_sysNoText for an entry the table leaves out.
inline constexpr std::uint32_t k_sysNoText = 0xFFFFFFFF;

struct TSysTextTable {
    const char16_t* chars;
    const std::uint32_t* offsets;
};

// The text at `index` (below k_sysTextCount) of a table, null when left out.
const char16_t* SysTableText(const TSysTextTable& table, std::uint32_t index);

// Index 0 is the empty text, every other index a non-empty text, and the
// last entry the end marker "LASTSTRING" (sys_texts_english.cpp, generated).
extern const char16_t k_sysEnglishTextChars[];
extern const std::uint32_t k_sysEnglishTextOffsets[k_sysTextCount];
// The translated tables (generated at build time from platform/texts/*.tsv by
// tools/gen_translated_texts.py): index 0 empty, 1617 the end marker, every
// entry missing from or faulty in its file left out.
extern const char16_t k_sysChineseTextChars[];
extern const std::uint32_t k_sysChineseTextOffsets[k_sysTextCount];
extern const char16_t k_sysFrenchTextChars[];
extern const std::uint32_t k_sysFrenchTextOffsets[k_sysTextCount];
extern const char16_t k_sysGermanTextChars[];
extern const std::uint32_t k_sysGermanTextOffsets[k_sysTextCount];
extern const char16_t k_sysSpanishTextChars[];
extern const std::uint32_t k_sysSpanishTextOffsets[k_sysTextCount];
extern const char16_t k_sysDutchTextChars[];
extern const std::uint32_t k_sysDutchTextOffsets[k_sysTextCount];
extern const char16_t k_sysItalianTextChars[];
extern const std::uint32_t k_sysItalianTextOffsets[k_sysTextCount];

// The raw entry of a built-in table: null for an entry the table leaves out,
// for a language outside 1-7 or an index past the table's end.
const char16_t* SysGetBuiltinString(int language, std::uint32_t index);
