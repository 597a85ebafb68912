#include "host/skin_art/skin_text.h"

#include <cstdio>

#include "host/skin_art/skin_key_table.h"
#include "host/skin_art/skin_layout.h"

namespace {

std::string Numbers(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) {
        if (!text.empty()) text += ",";
        text += std::to_string(v);
    }
    return text;
}

std::string Rect(const TArtRect& r) { return Numbers({r.x, r.y, r.w, r.h}); }

std::string Colour(unsigned bgr) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", bgr & 0xFFFFFFu);
    return text;
}

std::string KeyLine(const TSkinArtKey& key, const TArtRect& r) {
    std::string line = "key=";
    if (key.typed != 0) {
        line += '"';
        line += key.typed;
        line += "\",";
    }
    line += Numbers({key.code, r.x, r.y, r.Right(), r.Bottom()});
    if (!key.pcKeys.empty()) {
        line += ",{";
        for (size_t i = 0; i < key.pcKeys.size(); ++i) {
            if (i) line += ',';
            line += std::to_string(key.pcKeys[i]);
        }
        line += "}";
    }
    return line + "\n";
}

}  // namespace

std::string SkinArtText(const TSkinArtLayout& l) {
    std::string text =
        "# " + l.name + ": drawn by qv_skin_gen from its key table; rebuild, do not edit.\n";
    text += "picture=" + l.name + ".bmp\n";
    text += "size=" + Numbers({l.width, l.height}) + "\n";
    text += "screen=" + Rect(l.screen) + "\n";
    text += "screenfore=" + Colour(k_skinScreenFore) + "\n";
    text += "screenback=" + Colour(k_skinScreenBack) + "\n";
    text += "MATRIX=" + Numbers({256, 127, 0, l.strip}) + "\n";
    text += "border=";
    for (size_t i = 0; i < l.body.size(); ++i) {
        if (i) text += ' ';
        text += std::to_string(l.body[i].x);
        text += ' ';
        text += std::to_string(l.body[i].y);
    }
    text += "\n";
    for (const TSkinArtIndicator& ind : l.indicators)
        text +=
            "indic=" + Numbers({ind.bit, ind.rect.x, ind.rect.y, ind.rect.w, ind.rect.h}) + "\n";
    text += "mright=" + std::to_string(l.rightButtonKey) + "\n";
    for (const TSkinArtKey& key : SkinArtKeys()) text += KeyLine(key, l.keys[key.code]);
    text += "MAXIMIZED=" + Rect(l.maximized) + "\n";
    if (l.twoPiece) {
        // Offsets lead from the stacked keypad's origin to each piece.
        text += "MAXIMIZED1=" + Rect(l.piece1) + "," +
                Numbers({l.piece1.x - l.maximized.x, l.piece1.y - l.maximized.y}) + "\n";
        text += "MAXIMIZED2=" + Rect(l.piece2) + "," +
                Numbers({l.piece2.x - l.maximized.x, l.piece2.y - l.maximized.y}) + "\n";
    }
    return text;
}
