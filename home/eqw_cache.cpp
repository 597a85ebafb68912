// The picture cache: entries kept oldest first, the oldest unpinned one evicted.
#include "home/eqw_cache.h"

#include <utility>

// For "AB" the sum goes from 65 to 65+32+66 = 163. Null and the empty text both give 0. Different
// texts may share a sum, so it only saves comparisons and does not identify an entry.
uint16_t TBoxCache::Checksum(const char16_t* text) {
    uint16_t s = 0;
    for (; text && *text; ++text) s = static_cast<uint16_t>(s + s / 2 + *text);
    return s;
}

TEqBox* TBoxCache::Find(const char16_t* text) {
    if (!text) return nullptr;
    const uint16_t sum = Checksum(text);
    for (Entry& e : m_entries)
        if (e.box && e.checksum == sum && e.key == text) return e.box;
    return nullptr;
}

bool TBoxCache::Insert(TEqBox* box, const char16_t* text, bool inUse) {
    // The lowest free index is the oldest entry. Empty entries have no pins, so they are used up
    // before a picture is evicted.
    int victim = -1;
    for (int i = 0; i < k_entries && victim < 0; ++i)
        if (m_entries[i].pins == 0) victim = i;
    if (victim < 0) {
        EqwFreeBox(box);
        return false;
    }
    EqwFreeBox(m_entries[victim].box);
    // Closing the gap keeps the entries in order of insertion and frees the last place for the new
    // one.
    for (int i = victim; i + 1 < k_entries; ++i) m_entries[i] = std::move(m_entries[i + 1]);
    Entry& last = m_entries[k_entries - 1];
    last.box = box;
    last.key = text ? text : u"";
    last.checksum = Checksum(text);
    last.pins = inUse ? 1 : 0;
    return true;
}

TEqBox* TBoxCache::FindOrBuild(const char16_t* text, bool inUse) {
    // A hit does not move the entry: age counts from insertion, not from last use.
    if (TEqBox* box = Find(text)) {
        if (inUse) Pin(box);
        return box;
    }
    TEqBox* box = EqwBoxFromText(text, 0);
    // After a refused insertion the box is already freed, so the pointer must not be handed out.
    return Insert(box, text, inUse) ? box : nullptr;
}

int TBoxCache::FindByBox(const TEqBox* box) const {
    for (int i = 0; i < k_entries; ++i)
        if (box && m_entries[i].box == box) return i;
    return -1;
}

void TBoxCache::Pin(const TEqBox* box) {
    int i = FindByBox(box);
    if (i >= 0) ++m_entries[i].pins;
}

void TBoxCache::Release(const TEqBox* box) {
    int i = FindByBox(box);
    // The count stops at zero, so a surplus release does no harm.
    if (i >= 0 && m_entries[i].pins > 0) --m_entries[i].pins;
}

void TBoxCache::FreeAll() {
    for (Entry& e : m_entries) {
        // Pinned boxes are freed as well, so pointers handed out earlier end here.
        EqwFreeBox(e.box);
        e = Entry{};
    }
}

int TBoxCache::Count() const {
    int n = 0;
    for (const Entry& e : m_entries) n += e.box ? 1 : 0;
    return n;
}

TBoxCache& EqwSharedCache() {
    static TBoxCache cache;
    return cache;
}
