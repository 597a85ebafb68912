// The clipboard record: measuring, copying in, the pasteable text and the
// list of entries.
#include <cstdlib>
#include <cstring>

#include "system/clipboard.h"
#include "system/key_handler.h"
#include "system/sys_system.h"

namespace {

// Measures clipboard records, converts them to text and numbers the entries. Each record function
// works on a view whose byte count limits the reading, so a damaged record measures as 0 and then
// counts as absent. Size and text both derive from SysClipboardRecordLength, and count, reading
// and removal all go through SysClipboardEntrySlot, which keeps their numbering in step. The
// editors' helpers kept here should be registered before records of kind 1 are handled, as the
// fallbacks used without them are cruder.
TRichTextOps s_rich;

// memcpy reads the word without requiring the bytes to be aligned.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The record's text units: the bytes after the header, as whole units.
std::u16string_view Units(TClipRecordView record) {
    // Ten bytes is the least that holds the header and one unit. An odd byte at the end is
    // dropped: 15 bytes give (15 - 8) / 2 = 3 units.
    if (!record.data || record.bytes < k_clipHeaderBytes + 2) return {};
    std::size_t n = (record.bytes - k_clipHeaderBytes) / 2;
    auto* text = reinterpret_cast<const char16_t*>(record.data + k_clipHeaderBytes);
    return {text, n};
}

// Without the editors' measure a rich record is taken as a whole: every unit
// of its bytes, which must end with the terminator.
std::size_t MeasureRich(std::u16string_view units) {
    if (s_rich.measure) {
        std::size_t n = s_rich.measure(units.data(), units.size());
        // A measure larger than the units available is treated as no text, so callers can use the
        // result as a bound without checking it.
        return n <= units.size() ? n : 0;
    }
    return !units.empty() && units.back() == 0 ? units.size() : 0;
}

// The view borrows the system object's string and ends when that line changes. A missing line and
// an empty one look alike, and both are skipped in the numbering.
std::u16string_view Line(int k) {
    CSystem* sys = SysObject();
    if (!sys || k < 0 || k >= k_sysLastLines || !sys->m_lastLines[k]) return {};
    return *sys->m_lastLines[k];
}

void FlashUnlessQuiet(bool quiet) {
    if (!quiet) SysFlashCopyNotice();
}

}  // namespace

bool SysClipboardEntrySlot(int n, bool& isRecord, int& line) {
    std::u16string text;
    int e = 0;
    if (SysClipboardText(text)) {
        if (n == 0) {
            isRecord = true;
            line = -1;
            return true;
        }
        ++e;
    }
    for (int k = 0; k < k_sysLastLines && e < k_clipMaxEntries; ++k) {
        if (Line(k).empty()) continue;
        if (e == n) {
            isRecord = false;
            line = k;
            return true;
        }
        ++e;
    }
    return false;
}

void SysSetRichTextOps(const TRichTextOps& ops) { s_rich = ops; }

// The view points into m_clipboard, so it must not be used after the clipboard is changed.
TClipRecordView SysClipboardRecord() {
    CSystem* sys = SysObject();
    if (!sys || sys->m_clipboard.empty()) return {};
    return {sys->m_clipboard.data(), sys->m_clipboard.size()};
}

uint32_t SysClipboardRecordKind(TClipRecordView record) {
    return record.data && record.bytes >= k_clipHeaderBytes ? ReadU32(record.data) : k_clipPlain;
}

std::size_t SysClipboardRecordLength(TClipRecordView record) {
    std::u16string_view units = Units(record);
    if (units.empty()) return 0;
    switch (SysClipboardRecordKind(record)) {
        case k_clipPlain: {
            // The first zero ends plain text: \"Hi\" measures 3. Without a zero inside the bytes
            // the record counts as broken and gives 0.
            std::size_t end = units.find(char16_t{0});
            return end == std::u16string_view::npos ? 0 : end + 1;
        }
        case k_clipRich:
            return MeasureRich(units);
        default:
            return 0;
    }
}

// Bytes after the terminator do not count: \"Hi\" is 8 + 2 x 3 = 14 however large the block is.
std::size_t SysClipboardRecordSize(TClipRecordView record) {
    std::size_t n = SysClipboardRecordLength(record);
    return n == 0 ? 0 : k_clipHeaderBytes + 2 * n;
}

std::u16string SysClipboardRecordText(TClipRecordView record) {
    std::size_t n = SysClipboardRecordLength(record);
    if (n == 0) return {};
    std::u16string_view units = Units(record).substr(0, n - 1);
    if (SysClipboardRecordKind(record) == k_clipRich) {
        if (s_rich.strip) return s_rich.strip(units.data(), units.size());
        // Without the strip helper the text stops at the first zero unit, since what follows may
        // be picture data.
        return std::u16string(units.substr(0, units.find(char16_t{0})));
    }
    return std::u16string(units);
}

bool SysClipboardText(std::u16string& text) {
    text = SysClipboardRecordText(SysClipboardRecord());
    return !text.empty();
}

void SysTrimClipboardRecord(std::vector<uint8_t>& bytes) {
    // The size is measured before the resize, while the view still matches the bytes. A record
    // that is not whole has size 0, which empties the vector.
    std::size_t size = SysClipboardRecordSize({bytes.data(), bytes.size()});
    bytes.resize(size);
    if (size == 0) bytes.shrink_to_fit();
}

void SysCopyToClipboard(const char16_t* text, bool freeText, bool quiet) {
    CSystem* sys = SysObject();
    std::size_t n = 0;
    while (text && text[n]) ++n;
    if (sys) {
        if (n == 0) {
            sys->m_clipboard.clear();
        } else {
            // The zero fill already supplies kind 0 (plain), the unused header word and the
            // terminator, so only the text is copied in. The record is complete before it replaces
            // the old one, so the text may come from the old record.
            std::vector<uint8_t> record(k_clipHeaderBytes + 2 * (n + 1), 0);
            std::memcpy(record.data() + k_clipHeaderBytes, text, 2 * n);
            sys->m_clipboard = std::move(record);
            FlashUnlessQuiet(quiet);
        }
    }
    // Runs even without a system object, so the caller gives up the text in every case.
    if (freeText) std::free(const_cast<char16_t*>(text));
}

void SysSetClipboardRecord(void* record, std::size_t bytes, bool adopt, bool quiet) {
    CSystem* sys = SysObject();
    TClipRecordView view{static_cast<const uint8_t*>(record), record ? bytes : 0};
    bool empty = SysClipboardRecordText(view).empty();
    if (sys) {
        if (empty) {
            sys->m_clipboard.clear();
        } else {
            auto* p = static_cast<const uint8_t*>(record);
            // Only the measured bytes are copied, even with adopt; the block itself is never kept.
            sys->m_clipboard.assign(p, p + SysClipboardRecordSize(view));
            // An adopted record shows no notice, whatever quiet says.
            if (!adopt) FlashUnlessQuiet(quiet);
        }
    }
    // The block is freed whether the record was stored, empty or had no system to go to, so the
    // caller must not use it afterwards.
    if (adopt) std::free(record);
}

// Entry numbers have no gaps, so the first one that fails marks the end.
int SysClipboardCount() {
    int n = 0;
    bool isRecord;
    int line;
    while (n < k_clipMaxEntries && SysClipboardEntrySlot(n, isRecord, line)) ++n;
    return n;
}

bool SysClipboardEntry(std::u16string& text, int n) {
    bool isRecord;
    int line;
    text.clear();
    if (!SysClipboardEntrySlot(n, isRecord, line)) return false;
    if (isRecord) return SysClipboardText(text);
    text = std::u16string(Line(line));
    return true;
}

// Removes entry n: the record, or a last line (the later lines move up).
void SysClipboardRemoveEntry(int n) {
    bool isRecord;
    int line;
    CSystem* sys = SysObject();
    if (!sys || !SysClipboardEntrySlot(n, isRecord, line)) return;
    if (isRecord) {
        // The last lines stay where they are, but each entry number drops by one.
        sys->m_clipboard.clear();
        return;
    }
    auto& lines = sys->m_lastLines;
    // Moving up includes the empty lines. With line = 1, slot 2 goes to 1, slot 3 to 2 and so on;
    // the last slot has no successor and is reset.
    for (int k = line; k + 1 < k_sysLastLines; ++k) lines[k] = std::move(lines[k + 1]);
    lines[k_sysLastLines - 1].reset();
}
