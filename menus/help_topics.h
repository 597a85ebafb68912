// The generated help topic table (English texts; the other languages have none and fall
// back to English). It holds no pointers, so it needs no load-time relocation.
#pragma once

#include <cstdint>

// Offsets into k_helpStrings, one per language; 0 is the empty string there, standing for
// "no string".
struct THelpTopic {
    uint32_t m_title[7];
    uint32_t m_label[7];
    uint32_t m_text[7];
    uint16_t m_firstChild;  // index into k_helpChildren
    uint16_t m_childCount;
};

// Every string back to back, each ending in its terminator.
extern const char16_t k_helpStrings[];
// Every topic's children in tree order, one topic's after another's.
extern const uint16_t k_helpChildren[];
extern const THelpTopic k_helpTopics[605];
