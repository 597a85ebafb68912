// The field routines of TSerialStream and the save and restore passes.

#include "platform/view_state_stream.h"

#include <cstring>

#include "platform/le_bytes.h"

// The fields of this file move their bytes through here, all n or none. Measuring is handled first
// because its cursor is null too and would otherwise pass for a broken stream.
void ArchBytes(TSerialStream& s, std::size_t n, void* address) {
    if (s.IsMeasuring()) {
        s.m_count += n;
        return;
    }
    if (s.m_cursor == nullptr) return;
    if (n > s.m_count) {
        s.Break();
        return;
    }
    // A field of no bytes succeeds without touching the address, which may then be null.
    if (n == 0) return;
    if (s.IsReading()) {
        std::memcpy(address, s.m_cursor, n);
    } else {
        std::memcpy(s.m_cursor, address, n);
    }
    s.m_cursor += n;
    s.m_count -= n;
}

void ArchU32(TSerialStream& s, std::uint32_t& value) {
    std::uint8_t bytes[4];
    PutU32LE(bytes, value);
    ArchBytes(s, 4, bytes);
    // A broken read leaves the caller's value as it was; without the test it would merely be
    // assigned its own bytes again.
    if (s.IsReading() && !s.IsBroken()) value = GetU32LE(bytes);
}

void ArchI32(TSerialStream& s, std::int32_t& value) {
    std::uint32_t word = static_cast<std::uint32_t>(value);
    ArchU32(s, word);
    value = static_cast<std::int32_t>(word);
}

void ArchU8(TSerialStream& s, std::uint8_t& value) { ArchBytes(s, 1, &value); }

void ArchString(TSerialStream& s, std::u16string& text) {
    std::uint32_t units = static_cast<std::uint32_t>(text.size()) + 1;
    ArchU32(s, units);
    if (!s.IsReading()) {
        // The size includes the terminator that c_str() supplies: "Plot" takes 4 + 2 x 5 = 14
        // bytes. The const_cast is sound because ArchBytes only reads from the address when it is
        // not reading the stream.
        ArchBytes(s, std::size_t{2} * (text.size() + 1), const_cast<char16_t*>(text.c_str()));
        return;
    }
    // Clearing comes before the check for a break, so old text does not outlive a failed read.
    text.clear();
    if (s.IsBroken() || units == 0) return;
    // The length comes from the file: checked against what is left before
    // anything is sized by it (and in 64-bit arithmetic).
    const std::uint64_t bytes = std::uint64_t{2} * units;
    if (bytes > s.m_count) {
        s.Break();
        return;
    }
    std::u16string read(units, u'\0');
    ArchBytes(s, static_cast<std::size_t>(bytes), read.data());
    // Without a zero unit the last unit is dropped as the terminator's place, so 3 units "abc"
    // become "ab".
    read.resize(read.find(u'\0') == std::u16string::npos ? units - 1 : read.find(u'\0'));
    text = std::move(read);
}

void ArchFlagBit(TSerialStream& s, std::uint32_t& flags, std::uint32_t mask) {
    // All bits of the mask must be set: with mask 0x30, flags 0x31 store 1 and flags 0x10 store 0.
    // An empty mask stores 0.
    std::uint8_t set = (flags & mask) == mask && mask != 0 ? 1 : 0;
    ArchU8(s, set);
    // After a break `set` still describes the old flags, and applying it would clear a partly set
    // mask.
    if (!s.IsReading() || s.IsBroken()) return;
    flags = set != 0 ? flags | mask : flags & ~mask;
}

void ArchWindowFlags(TSerialStream& s, const TWindowFlagAccess& access, void* window,
                     const std::uint32_t* masks) {
    // The getter is not called while reading, and the setter runs only once the whole word has
    // arrived.
    std::uint32_t bits = s.IsReading() ? 0 : access.getBits(window, masks);
    ArchU32(s, bits);
    if (s.IsReading() && !s.IsBroken()) access.setBits(window, masks, bits);
}

TSerialHeader ArchInitHeader(int width, int height) {
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), k_serialVersion};
}

void ArchHeader(TSerialStream& s, TSerialHeader& header) {
    ArchI32(s, header.m_width);
    ArchI32(s, header.m_height);
    std::uint8_t version[2] = {static_cast<std::uint8_t>(header.m_version),
                               static_cast<std::uint8_t>(header.m_version >> 8)};
    ArchBytes(s, 2, version);
    // Measuring and writing keep the caller's version, so ArchWithHeader runs the body in those
    // passes whenever the header is current.
    if (!s.IsReading()) return;
    header.m_version = s.IsBroken() ? 0 : static_cast<std::uint16_t>(version[0] | version[1] << 8);
}

void ArchWithHeader(TSerialStream& s, int width, int height, TSerialBody body, void* window) {
    TSerialHeader header = ArchInitHeader(width, height);
    ArchHeader(s, header);
    if (header.m_version == k_serialVersion) body(s, window);
}

bool ArchSaveState(void* window, std::vector<std::uint8_t>& out, TSerialBody body) {
    TSerialStream measure = TSerialStream::Measure();
    // The body runs twice and must walk the same fields with the same lengths both times, or the
    // write pass breaks or leaves bytes over.
    body(measure, window);
    out.assign(measure.m_count, 0);
    // An empty vector may have a null data pointer, which a writer would take for broken. A window
    // with nothing to save counts as success.
    if (out.empty()) return true;
    TSerialStream write = TSerialStream::Writer(out.data(), out.size());
    body(write, window);
    if (write.IsBroken() || write.m_count != 0) {
        out.clear();
        return false;
    }
    return true;
}

bool ArchRestoreState(void* window, std::size_t size, const std::uint8_t* data, TSerialBody body) {
    TSerialStream read = TSerialStream::Reader(data, data == nullptr ? 0 : size);
    // Nothing is rolled back: fields read before a break stay changed in the window even when the
    // result is false.
    body(read, window);
    return !read.IsBroken() && read.m_count == 0;
}
