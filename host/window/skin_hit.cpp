// The skin's hit tests: a point of the picture control, a PC key or a typed character to the
// key it presses and that key's region on the control (the maximized layout's keypad crop,
// in one or two pieces, moves the keys).

#include "host/window/skin.h"

namespace {

TSkinHit Moved(const TSkinKey& key, int dx, int dy) {
    TSkinHit hit;
    hit.code = key.code;
    hit.region = {true, key.left - dx, key.top - dy, key.right - dx, key.bottom - dy};
    return hit;
}

}  // namespace

TSkinHit TSkin::HitTest(int px, int py) const {
    int dx = 0, dy = 0;
    if (m_maximizedActive) {
        if (py < 0) return {};
        if (m_twoPiece) {
            const TSkinPiece& first = m_pieces[0];
            if (py < first.rect.height) {
                dx = first.offsetX;
                dy = first.offsetY;
            } else {
                dx = m_pieces[1].offsetX;
                dy = m_pieces[1].offsetY - first.rect.height;
            }
        }
        dx += m_maximized.x;
        dy += m_maximized.y;
    }
    const int x = px + dx, y = py + dy;
    for (const TSkinKey& key : m_keys) {
        if (x >= key.left && x <= key.right && y >= key.top && y <= key.bottom)
            return Moved(key, dx, dy);
    }
    return {};
}

TSkinHit TSkin::KeyRegion(const TSkinKey& key) const {
    if (!m_maximizedActive) return Moved(key, 0, 0);
    if (!m_twoPiece) return Moved(key, m_maximized.x, m_maximized.y);
    const TSkinPiece& first = m_pieces[0];
    const TSkinRect& r = first.rect;
    const bool inFirst = key.left >= r.x && key.left < r.x + r.width && key.top >= r.y &&
                         key.top < r.y + r.height;
    if (inFirst) return Moved(key, first.offsetX + m_maximized.x, first.offsetY + m_maximized.y);
    const TSkinPiece& second = m_pieces[1];
    return Moved(key, second.offsetX + m_maximized.x, second.offsetY - r.height + m_maximized.y);
}

TSkinHit TSkin::FindByPcKey(int code, bool modifier) const {
    if (code < 0) return {};
    const int32_t wanted = modifier ? code + 1000 : code;
    for (const TSkinKey& key : m_keys) {
        for (int32_t pc : key.pcKeys)
            if (pc == wanted) return KeyRegion(key);
    }
    return {};
}

TSkinHit TSkin::FindByChar(char16_t character) const {
    if (character == 0) return {};
    for (const TSkinKey& key : m_keys)
        if (key.label == character) return KeyRegion(key);
    return {};
}
