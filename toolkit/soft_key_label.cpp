// Soft-key label layout: closing gaps, then narrowing the widest letters.
#include "toolkit/soft_key_label.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/font.h"

namespace {

bool Ink(const TGlyphInfo& g, int x, int y) {
    int bit = y * g.width + x;
    return (g.image[bit >> 3] >> (7 - (bit & 7))) & 1;
}

bool SameColumn(const TGlyphInfo& g, int a, int b) {
    for (int y = 0; y < g.height; ++y)
        if (Ink(g, a, y) != Ink(g, b, y)) return false;
    return true;
}

// The inner column whose loss changes the letter least: one that repeats its left
// neighbour (the shape only gets narrower), else the lightest, nearest the middle first.
int ColumnToDrop(const TGlyphInfo& g) {
    int best = -1, bestScore = 0;
    for (int x = 1; x + 1 < g.width; ++x) {
        int ink = 0;
        for (int y = 0; y < g.height; ++y) ink += Ink(g, x, y);
        int fromMiddle = std::abs(2 * x - (g.width - 1));
        int score = (SameColumn(g, x, x - 1) ? 0 : 1000) + ink * 32 + fromMiddle;
        if (best < 0 || score < bestScore) {
            best = x;
            bestScore = score;
        }
    }
    return best;
}

struct TPlaced {
    char16_t c;
    const uint8_t* glyph;
    std::vector<uint8_t> narrowed;
    int width;      // ink columns, after any narrowing
    int gapBefore;  // blank columns between the previous ink and this one
    int minGap;     // the least that gap may close to
    int drops = 0;
    const uint8_t* Current() const { return narrowed.empty() ? glyph : narrowed.data(); }
};

// Whether two letters may stand with no blank column between them: the facing edge columns
// have no ink on the same or neighbouring rows, so that the two never read as one.
bool MayTouch(const uint8_t* left, const uint8_t* right) {
    const TGlyphInfo a = GlyphInfo(left), b = GlyphInfo(right);
    if (a.width == 0 || b.width == 0) return true;
    const int topA = 4 - a.yOffset - a.height, topB = 4 - b.yOffset - b.height;
    for (int y = 0; y < a.height; ++y) {
        if (!Ink(a, a.width - 1, y)) continue;
        for (int d = -1; d <= 1; ++d) {
            int yb = y + topA - topB + d;
            if (yb >= 0 && yb < b.height && Ink(b, 0, yb)) return false;
        }
    }
    return true;
}

int Total(const std::vector<TPlaced>& p) {
    int w = 0;
    for (size_t i = 0; i < p.size(); ++i) w += p[i].width + (i ? p[i].gapBefore : 0);
    return w;
}

}  // namespace

bool NarrowGlyph(const uint8_t* glyph, int column, std::vector<uint8_t>& out) {
    TGlyphInfo g = GlyphInfo(glyph);
    if (column <= 0 || column + 1 >= g.width || g.advance < 2) return false;
    int w = g.width - 1;
    out.assign(3 + (w * g.height + 7) / 8, 0);
    uint32_t header = static_cast<uint32_t>(w) | static_cast<uint32_t>(g.height) << 5 |
                      static_cast<uint32_t>(g.xOffset) << 10 |
                      static_cast<uint32_t>(g.yOffset) << 15 |
                      static_cast<uint32_t>(g.advance - 1) << 19;
    out[0] = header & 0xFF;
    out[1] = (header >> 8) & 0xFF;
    out[2] = (header >> 16) & 0xFF;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0, nx = 0; x < g.width; ++x) {
            if (x == column) continue;
            if (Ink(g, x, y)) {
                int bit = y * w + nx;
                out[3 + (bit >> 3)] |= static_cast<uint8_t>(0x80 >> (bit & 7));
            }
            ++nx;
        }
    }
    return true;
}

TLabelLayout SoftKeyLabelLayout(const char16_t* label, int font, int most) {
    std::vector<TPlaced> placed;
    int pen = 0, lastRight = 0;  // lastRight: one past the last ink column so far
    bool spaceSince = false;
    for (const char16_t* c = label; c && *c; ++c) {
        const uint8_t* glyph = GfxGetGlyph(*c, font);
        if (!glyph) continue;
        TGlyphInfo info = GlyphInfo(glyph);
        if (info.width == 0 || info.height == 0) {
            spaceSince = !placed.empty();
            pen += info.advance;
            continue;
        }
        int left = pen + info.xOffset - 2;
        TPlaced p{*c, glyph, {}, info.width, 0, 0};
        if (!placed.empty()) {
            p.gapBefore = left - lastRight;
            p.minGap = std::min(p.gapBefore, spaceSince ? 2 : 1);
        }
        lastRight = left + info.width;
        pen += info.advance;
        spaceSince = false;
        placed.push_back(p);
    }
    TLabelLayout layout;
    // Close the widest gaps one column at a time.
    while (Total(placed) > most) {
        TPlaced* widest = nullptr;
        for (size_t i = 1; i < placed.size(); ++i) {
            TPlaced& p = placed[i];
            if (p.gapBefore > p.minGap && (!widest || p.gapBefore > widest->gapBefore)) widest = &p;
        }
        if (!widest) break;
        --widest->gapBefore;
        layout.natural = false;
    }
    // Then take a column from the widest letters, alternating from the ends inwards so that
    // the narrowed ones spread along the label: first no letter below four columns or by more
    // than two, then, for the longest words, down to three columns and by three.
    auto narrow = [&](int maxDrops, int minWidth) {
        while (Total(placed) > most) {
            TPlaced* pick = nullptr;
            const size_t n = placed.size();
            for (size_t k = 0; k < n; ++k) {
                TPlaced& p = placed[(k % 2 == 0) ? k / 2 : n - 1 - k / 2];
                if (p.drops >= maxDrops || p.width <= minWidth) continue;
                if (!pick || p.width > pick->width) pick = &p;
            }
            if (!pick) return;
            std::vector<uint8_t> out;
            const uint8_t* current = pick->Current();
            if (!NarrowGlyph(current, ColumnToDrop(GlyphInfo(current)), out)) return;
            pick->narrowed = std::move(out);
            --pick->width;
            ++pick->drops;
            layout.natural = false;
        }
    };
    narrow(2, 4);
    narrow(3, 3);
    // Last, letters whose facing edges keep apart may close up entirely.
    for (size_t i = 1; i < placed.size() && Total(placed) > most; ++i) {
        TPlaced& p = placed[i];
        if (p.gapBefore == 1 && p.minGap == 1 && MayTouch(placed[i - 1].Current(), p.Current())) {
            p.gapBefore = 0;
            layout.natural = false;
        }
    }
    int x = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (i) x += placed[i].gapBefore;
        TLabelGlyph g;
        g.c = placed[i].c;
        g.glyph = placed[i].glyph;
        g.narrowed = std::move(placed[i].narrowed);
        g.inkX = x;
        layout.glyphs.push_back(std::move(g));
        x += placed[i].width;
    }
    layout.inkWidth = x;
    return layout;
}
