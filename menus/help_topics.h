// The generated help topic table (English texts; the other languages have none and fall
// back to English).
#pragma once

#include <cstdint>

struct THelpTopic {
    const char16_t* m_title[7];
    const char16_t* m_label[7];
    const char16_t* m_text[7];
    const uint16_t* m_children;
    uint16_t m_childCount;
};

extern const THelpTopic k_helpTopics[605];
