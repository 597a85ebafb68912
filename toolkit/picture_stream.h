// TPictureStream: the byte stream through which windows save and restore the
// picture under a pop-up (measure, write, read), two bits a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Cbitmap;

class TPictureStream {
public:
    enum class Mode { Measure, Write, Read };
    explicit TPictureStream(Mode mode) : m_mode(mode) {}
    TPictureStream(Mode mode, std::vector<uint8_t> bytes) : m_mode(mode), m_bytes(std::move(bytes)) {}

    Mode GetMode() const { return m_mode; }
    size_t Size() const { return m_mode == Mode::Measure ? m_measured : m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    void SetMode(Mode m) { m_mode = m; }

    // Moves the pixels of an inclusive rectangle of `bmp` (its own
    // coordinates) through the stream in the stream's mode.
    void BitmapRegion(Cbitmap* bmp, int x0, int y0, int x1, int y1);

private:
    Mode m_mode;
    size_t m_measured = 0;
    size_t m_readPos = 0;
    std::vector<uint8_t> m_bytes;
};
