// The seven built-in text tables, one per language, each k_sysTextCount
// entries; only the English table is filled, the others fall back to it.
#pragma once

#include "platform/sys_text_ids.h"

// Index 0 is the empty text, every other index a non-empty text, and the
// last entry the end marker "LASTSTRING" (sys_texts_english.cpp, generated).
extern const char16_t* const k_sysEnglishTexts[k_sysTextCount];

// The raw entry of a built-in table: null for an entry the table leaves out,
// for a language outside 1-7 or an index past the table's end.
const char16_t* SysGetBuiltinString(int language, std::uint32_t index);
