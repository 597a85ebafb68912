// Parsing and lookup of the text tables received over the link.

#include "platform/sys_texts_downloaded.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/le_bytes.h"

namespace {

// One text per index; an empty string stands for a null (empty) text.
using TRow = std::vector<std::u16string>;

struct TDownloadedTables {
    std::uint32_t languageCount = 0;
    std::uint32_t textCount = 0;  // kept per row: at most k_maxDownloadedTexts
    std::vector<TRow> rows;       // languageCount rows, by row number
    std::size_t units = 0;        // kept over all rows
};

TDownloadedTables s_tables;

// Reads little-endian fields from a payload and never past its end.
class CPayloadReader {
public:
    CPayloadReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }

    bool ReadU32(std::uint32_t& value) {
        if (Remaining() < 4) return false;
        value = GetU32LE(m_data + m_pos);
        m_pos += 4;
        return true;
    }

    // Passes over a zero-terminated text; false when the payload ends first.
    bool SkipText() {
        while (Remaining() >= 2) {
            const bool end = m_data[m_pos] == 0 && m_data[m_pos + 1] == 0;
            m_pos += 2;
            if (end) return true;
        }
        return false;
    }

    // A zero-terminated UTF-16LE text; false when the payload ends first.
    bool ReadText(std::u16string& text) {
        text.clear();
        while (Remaining() >= 2) {
            const char16_t unit = static_cast<char16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
            m_pos += 2;
            if (unit == 0) return true;
            text.push_back(unit);
        }
        return false;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

std::optional<TDownloadedTables> ParseTables(CPayloadReader& in) {
    TDownloadedTables tables;
    std::uint32_t sent = 0;  // texts per row in the payload
    if (!in.ReadU32(tables.languageCount) || !in.ReadU32(sent)) return std::nullopt;
    if (tables.languageCount > k_maxDownloadedRows) return std::nullopt;
    // Every text takes at least its terminator, so a text count that cannot
    // fit the payload is refused before anything is allocated for it.
    if (tables.languageCount != 0 && sent > in.Remaining() / 2) return std::nullopt;
    tables.textCount = std::min(sent, k_maxDownloadedTexts);
    // Every row number below L comes exactly once, so every row is present.
    tables.rows.resize(tables.languageCount);
    std::vector<bool> given(tables.languageCount, false);
    for (std::uint32_t n = 0; n < tables.languageCount; ++n) {
        std::uint32_t row;
        if (!in.ReadU32(row) || row >= tables.languageCount || given[row]) return std::nullopt;
        given[row] = true;
        TRow& texts = tables.rows[row];
        texts.resize(tables.textCount);
        for (std::u16string& text : texts) {
            if (!in.ReadText(text)) return std::nullopt;
            tables.units += text.size();
            if (tables.units > k_maxDownloadedUnits) return std::nullopt;
            text.shrink_to_fit();
        }
        for (std::uint32_t skipped = tables.textCount; skipped < sent; ++skipped) {
            if (!in.SkipText()) return std::nullopt;
        }
    }
    return tables;
}

const char16_t* TextAt(const TRow& row, std::uint32_t index) {
    return row[index].empty() ? nullptr : row[index].c_str();
}

}  // namespace

bool SysHasDownloadedStrings() { return s_tables.languageCount != 0; }

const char16_t* SysGetDownloadedString(std::uint32_t index, std::uint32_t row) {
    if (index >= s_tables.textCount) return nullptr;
    if (row < s_tables.languageCount) {
        if (const char16_t* text = TextAt(s_tables.rows[row], index)) return text;
    }
    for (const TRow& other : s_tables.rows) {
        if (const char16_t* text = TextAt(other, index)) return text;
    }
    return nullptr;
}

bool SysLoadDownloadedStrings(const std::uint8_t* payload, std::size_t size) {
    CPayloadReader in(payload, payload ? size : 0);
    std::optional<TDownloadedTables> tables = ParseTables(in);
    if (!tables) return false;
    s_tables = std::move(*tables);
    return true;
}

bool SysSetDownloadedString(const std::uint8_t* payload, std::size_t size) {
    CPayloadReader in(payload, payload ? size : 0);
    std::uint32_t row, index;
    std::u16string text;
    if (!in.ReadU32(row) || !in.ReadU32(index) || !in.ReadText(text)) return false;
    if (row >= s_tables.languageCount || index >= s_tables.textCount) return false;
    std::u16string& old = s_tables.rows[row][index];
    const std::size_t units = s_tables.units - old.size() + text.size();
    if (units > k_maxDownloadedUnits) return false;
    s_tables.units = units;
    old = std::move(text);
    old.shrink_to_fit();
    return true;
}

void SysFreeDownloadedStrings() { s_tables = TDownloadedTables{}; }
