// TBoxCache: the sixteen most recent textbook pictures of texts, shared by the Home history
// and the equation list, so that a repaint does not rebuild every visible row.
#pragma once

#include <cstdint>
#include <string>

#include "home/eqw_box.h"

class TBoxCache {
public:
    static constexpr int k_entries = 16;

    TBoxCache() = default;
    ~TBoxCache() { FreeAll(); }
    TBoxCache(const TBoxCache&) = delete;
    TBoxCache& operator=(const TBoxCache&) = delete;

    // The checksum of a text: s = s + s/2 + c over its units, in 16 bits.
    static uint16_t Checksum(const char16_t* text);

    // The box kept for the text, or null. Entries are keyed by the text itself (a copy is
    // kept), so a freed and reused text address never finds another text's picture.
    TEqBox* Find(const char16_t* text);
    // Takes the box; the oldest entry not in use gives its place (its box is freed). When
    // every entry is in use the box is not kept and is freed: false.
    bool Insert(TEqBox* box, const char16_t* text, bool inUse);
    // The box for the text, built and laid out in the settings' font when missing; with
    // `inUse` the entry is pinned until Release.
    TEqBox* FindOrBuild(const char16_t* text, bool inUse);
    // The entry index holding the box, or -1.
    int FindByBox(const TEqBox* box) const;
    // Pins or unpins the entry holding the box: a pinned box is never freed by an insertion.
    // Pins nest.
    void Pin(const TEqBox* box);
    void Release(const TEqBox* box);
    void FreeAll();

    int Count() const;

private:
    struct Entry {
        TEqBox* box = nullptr;
        std::u16string key;
        uint16_t checksum = 0;
        int pins = 0;
    };
    Entry m_entries[k_entries];
};

// The cache of the home screen and the equation list.
TBoxCache& EqwSharedCache();
