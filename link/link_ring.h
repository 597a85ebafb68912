// TLinkRing: the byte ring a link reader thread fills and the calculator thread drains.
// 40,960 bytes of storage; one stays free to tell full from empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class TLinkRing {
public:
    static constexpr std::size_t k_size = 40960;
    static constexpr std::size_t k_capacity = k_size - 1;

    // Stores as many of the n bytes as fit; returns how many.
    std::size_t Write(const std::uint8_t* bytes, std::size_t n);
    // Takes up to n bytes into buffer (null discards them); returns how many.
    std::size_t Read(std::uint8_t* buffer, std::size_t n);
    // Bytes held; an empty ring starts again at position 0.
    std::size_t Count();
    void Clear();

private:
    std::size_t HeldLocked() const { return (m_write + k_size - m_read) % k_size; }

    std::mutex m_lock;
    std::uint8_t m_bytes[k_size] = {};
    std::size_t m_read = 0;
    std::size_t m_write = 0;
};
