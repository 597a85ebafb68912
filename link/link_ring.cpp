// The link's byte ring.

#include "link/link_ring.h"

#include <algorithm>
#include <cstring>

// Moves bytes through a fixed circular buffer under one mutex. Writes advance one position and
// reads the other, both wrapping at k_size, so a copy that crosses the end is split in two. Equal
// positions mean empty, so Write never fills the last free byte; it returns the shortened count
// instead.
std::size_t TLinkRing::Write(const std::uint8_t* bytes, std::size_t n) {
    std::lock_guard<std::mutex> hold(m_lock);
    std::size_t room = k_capacity - HeldLocked();
    std::size_t take = std::min(n, room);
    for (std::size_t done = 0; done < take;) {
        std::size_t piece = std::min(take - done, k_size - m_write);
        std::memcpy(m_bytes + m_write, bytes + done, piece);
        m_write = (m_write + piece) % k_size;
        done += piece;
    }
    return take;
}

std::size_t TLinkRing::Read(std::uint8_t* buffer, std::size_t n) {
    std::lock_guard<std::mutex> hold(m_lock);
    std::size_t take = std::min(n, HeldLocked());
    for (std::size_t done = 0; done < take;) {
        std::size_t piece = std::min(take - done, k_size - m_read);
        if (buffer) std::memcpy(buffer + done, m_bytes + m_read, piece);
        m_read = (m_read + piece) % k_size;
        done += piece;
    }
    return take;
}

std::size_t TLinkRing::Count() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::size_t held = HeldLocked();
    // Rewinding is allowed only while nothing is held; the next write then starts at the front,
    // unsplit.
    if (held == 0) m_read = m_write = 0;
    return held;
}

void TLinkRing::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_read = m_write = 0;
}
