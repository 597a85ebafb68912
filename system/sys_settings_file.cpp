// Writing and reading calc.settings. Chunks carry no tags: a chunk's meaning
// is its index, placed by the stored app and history counts, so the reader
// walks the same index plan as the writer and checks every chunk's form
// before it keeps anything of it.

#include "system/sys_settings_file.h"

#include <cstring>
#include <iterator>
#include <new>

#include "decimal/dec_validate.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "platform/hal_file_names.h"
#include "platform/hal_files.h"
#include "system/clipboard.h"

namespace {

constexpr const char16_t* k_fileName = u"calc.settings";

// The chunks after the app names and history results, in file order.
enum TTailChunk : int {
    k_tailViewState = 0,
    k_tailEditText = 1,
    k_tailLastLine0 = 2,  // .. 5
    k_tailClipboard = 6,
    k_tailAns = 7,
    k_tailProgramOrder = 8,
    k_tailNoteOrder = 9,
    k_tailCount = 10,
};

// ---- Writing ---------------------------------------------------------------------------

void GiveBytes(THalChunk& chunk, THalBytes bytes, std::size_t length) {
    chunk.owned = std::move(bytes);
    chunk.length = static_cast<std::uint32_t>(length);
}

THalBytes NewBytes(std::size_t length) {
    return THalBytes(new (std::nothrow) std::uint8_t[length]);
}

// A chunk that claims bytes it does not hold makes the platform abandon the
// whole write, so that a failed allocation never leaves a short file.
int AbandonWrite(THalChunk& chunk) {
    chunk.data = nullptr;
    chunk.owned.reset();
    chunk.length = 1;
    return k_chunkWrite;
}

// Units, each text followed by its terminator, and `extraZero` more zeros.
int GiveTexts(THalChunk& chunk, const std::u16string* texts, std::size_t count, bool extraZero) {
    std::size_t units = extraZero ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i) units += texts[i].size() + 1;
    THalBytes bytes = NewBytes(units * 2);
    if (!bytes) return AbandonWrite(chunk);
    std::uint8_t* out = bytes.get();
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out, texts[i].data(), texts[i].size() * 2);
        out += texts[i].size() * 2;
        *out++ = 0;
        *out++ = 0;
    }
    if (extraZero) out[0] = out[1] = 0;
    GiveBytes(chunk, std::move(bytes), units * 2);
    return k_chunkWriteAndFree;
}

int GiveOptionalText(THalChunk& chunk, const std::optional<std::u16string>& text) {
    if (!text) return k_chunkWrite;  // length 0
    return GiveTexts(chunk, &*text, 1, false);
}

// The stored form carries the object's flags and count bytes, which the
// reader ignores (it makes a fresh heap object). The top object's are written
// as a read-back object held once has them, so that a shared static object
// (Ans at a first start is the shared zero) saves to the same bytes after a
// load as before it.
int GiveObject(THalChunk& chunk, const TQVObj* obj) {
    const std::size_t size = ObjSerializedSize(obj);
    THalBytes bytes = NewBytes(size);
    if (!bytes) return AbandonWrite(chunk);
    ObjSerializeTo(obj, bytes.get());
    if (size >= 4 && bytes[0] != k_objError) {
        bytes[1] |= k_objFlagHeap;
        bytes[2] = 1;
    }
    GiveBytes(chunk, std::move(bytes), size);
    return k_chunkWriteAndFree;
}

int GiveRaw(THalChunk& chunk, const std::vector<std::uint8_t>& bytes) {
    chunk.data = bytes.data();
    chunk.length = static_cast<std::uint32_t>(bytes.size());
    return k_chunkWrite;
}

int WriteTailChunk(THalChunk& chunk, int tail, const TSettingsFileData& d) {
    switch (tail) {
        case k_tailViewState:
            return GiveRaw(chunk, d.viewState);
        case k_tailEditText:
            return GiveOptionalText(chunk, d.editText);
        case k_tailClipboard:
            return GiveRaw(chunk, d.clipboard);
        case k_tailAns:
            return GiveObject(chunk, d.ans != nullptr ? d.ans : ObjStaticZero());
        case k_tailProgramOrder:
            return GiveTexts(chunk, d.programOrder.data(), d.programOrder.size(), true);
        case k_tailNoteOrder:
            return GiveTexts(chunk, d.noteOrder.data(), d.noteOrder.size(), true);
        default:
            return GiveOptionalText(chunk, d.lastLines[tail - k_tailLastLine0]);
    }
}

// ---- Reading ---------------------------------------------------------------------------

// A zero-terminated text filling the chunk exactly; nothing for any other form.
std::optional<std::u16string> TextOf(std::uint32_t count, const std::uint8_t* bytes) {
    if (count < 2 || count % 2 != 0) return std::nullopt;
    const std::size_t units = count / 2;
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), bytes, count);
    if (text.back() != 0 || text.find(u'\0') != units - 1) return std::nullopt;
    text.pop_back();
    return text;
}

// Names each with its terminator, then one more zero; an empty chunk is an
// empty order. Nothing for a chunk of any other form.
std::optional<std::vector<std::u16string>> OrderOf(std::uint32_t count, const std::uint8_t* bytes) {
    std::vector<std::u16string> names;
    if (count == 0) return names;
    if (count % 2 != 0) return std::nullopt;
    std::u16string units(count / 2, u'\0');
    std::memcpy(units.data(), bytes, count);
    std::size_t start = 0;
    while (start < units.size() && units[start] != 0) {
        const std::size_t end = units.find(u'\0', start);
        if (end == std::u16string::npos) return std::nullopt;
        names.push_back(units.substr(start, end - start));
        start = end + 1;
    }
    if (start != units.size() - 1) return std::nullopt;  // the closing zero must end the chunk
    return names;
}

// One whole object filling the chunk; null for anything else. A stored error object (a
// result such as "ER: X/0") is an object like any other: only a read that consumed nothing
// failed.
TQVObj* ObjectOf(std::uint32_t count, const std::uint8_t* bytes) {
    std::size_t remaining = count;
    const std::uint8_t* cursor = bytes;
    TQVObj* obj = ObjReadFromStream(&remaining, &cursor);
    if (obj == nullptr || cursor == bytes || remaining != 0) {
        if (obj != nullptr) ObjFreeIfUnused(obj);
        return nullptr;
    }
    return obj;
}

// False when the chunk does not hold what its place says.
bool ReadTailChunk(int tail, std::uint32_t count, THalBytes& bytes, TSettingsFileData& d) {
    const std::uint8_t* p = bytes.get();
    switch (tail) {
        case k_tailViewState:
            if (count == 0) return true;
            if (count < k_viewStateMinBytes) return false;
            d.viewState.assign(p, p + count);
            return true;
        case k_tailEditText:
            d.editText = TextOf(count, p);
            return count == 0 || d.editText.has_value();
        case k_tailClipboard:
            d.clipboard.assign(p, p + count);
            SysTrimClipboardRecord(d.clipboard);  // measured within the chunk, or dropped
            return d.clipboard.size() == count;
        case k_tailAns: {
            // Like a history result, an Ans that does not rebuild (one nested deeper than
            // the reader follows is written, too) is only dropped: it becomes the zero.
            TQVObj* ans = ObjectOf(count, p);
            d.SetAns(ans != nullptr ? ans : ObjStaticZero());
            return true;
        }
        case k_tailProgramOrder:
        case k_tailNoteOrder: {
            auto order = OrderOf(count, p);
            if (!order) return false;
            (tail == k_tailProgramOrder ? d.programOrder : d.noteOrder) = std::move(*order);
            return true;
        }
        default:
            d.lastLines[tail - k_tailLastLine0] = TextOf(count, p);
            return count == 0 || d.lastLines[tail - k_tailLastLine0].has_value();
    }
}

// History result `i` as stored: kept with its flag word when it rebuilds and a
// slot is left; a result that does not rebuild is dropped with its flag word.
bool ReadHistoryChunk(std::uint32_t i, std::uint32_t count, const std::uint8_t* bytes,
                      TSettingsReadState& s) {
    if (i >= static_cast<std::uint32_t>(k_settingsHistoryMax)) return false;
    TQVObj* obj = ObjectOf(count, bytes);
    if (obj == nullptr) return false;
    const std::size_t kept = s.data->history.size();
    s.block->m_historyFlags[kept] = s.block->m_historyFlags[i];
    s.data->AddHistory(obj);
    return true;
}

// The variables and the trace value of a stored block reach the arithmetic as they stand:
// every one must keep the number invariants (DecIsValidPacked, DecIsValidValue).
bool NumbersValid(const TCalcSettings& b) {
    for (std::size_t i = 0; i < std::size(b.m_realVars); ++i) {
        if (!DecIsValidPacked(b.m_realVars[i])) return false;
    }
    for (std::size_t i = 0; i < std::size(b.m_complexVars); ++i) {
        for (int part = 0; part < 2; ++part) {
            if (!DecIsValidPacked(b.m_complexVars[i][part])) return false;
        }
    }
    TDecimal trace;
    std::memcpy(&trace, b.m_traceValue, sizeof trace);
    return DecIsValidValue(trace);
}

}  // namespace

TSettingsFileData::~TSettingsFileData() { Clear(); }

void TSettingsFileData::SetAns(TQVObj* obj) {
    if (obj != nullptr) ObjAddRef(obj);
    if (ans != nullptr) ObjRelease(ans);
    ans = obj;
}

void TSettingsFileData::AddHistory(TQVObj* obj) {
    ObjAddRef(obj);
    history.push_back(obj);
}

void TSettingsFileData::Clear() {
    for (TQVObj* obj : history) ObjRelease(obj);
    history.clear();
    SetAns(nullptr);
    appNames.clear();
    viewState.clear();
    editText.reset();
    for (auto& line : lastLines) line.reset();
    clipboard.clear();
    programOrder.clear();
    noteOrder.clear();
}

int SysWriteSettingsChunk(THalChunk& chunk, int index, void* user) {
    const auto& s = *static_cast<TSettingsWriteState*>(user);
    const TSettingsFileData& d = *s.data;
    const std::size_t apps = d.appNames.size();
    const std::size_t results = d.history.size();
    std::size_t i = static_cast<std::size_t>(index);
    if (i < apps) return GiveTexts(chunk, &d.appNames[i], 1, false);
    i -= apps;
    if (i < results) return GiveObject(chunk, d.history[i]);
    i -= results;
    if (i < k_tailCount) return WriteTailChunk(chunk, static_cast<int>(i), d);
    return k_chunkEnd;
}

bool SysReadSettingsChunk(std::uint32_t count, THalBytes bytes, int index, void* user) {
    auto& s = *static_cast<TSettingsReadState*>(user);
    if (index == 0) {
        // The block is in before the first chunk; its counts place the rest.
        s.storedApps = s.block->m_appCount;
        s.storedHistory = s.block->m_historyCount;
    }
    if (s.block->m_version != SysDefaultSettings().m_version) {
        s.discarded = true;
        return false;
    }
    ++s.chunks;
    s.chunkBytes += 4 + std::uint64_t(count);
    // Any chunk that does not hold what its place says refuses the whole file.
    bool taken = false;
    std::uint64_t i = static_cast<std::uint64_t>(index);
    if (i < s.storedApps) {
        std::optional<std::u16string> name = TextOf(count, bytes.get());
        taken = name && name->size() <= k_maxDataFileNameUnits &&
                s.data->appNames.size() < static_cast<std::size_t>(k_settingsMaxApps);
        if (taken) s.data->appNames.push_back(std::move(*name));
    } else if ((i -= s.storedApps) < s.storedHistory) {
        // A result the object reader refuses is dropped with its flag word: the reader
        // itself checks every value in it, and one too deeply nested is written too.
        ReadHistoryChunk(static_cast<std::uint32_t>(i), count, bytes.get(), s);
        taken = true;
    } else if ((i -= s.storedHistory) < k_tailCount) {
        taken = ReadTailChunk(static_cast<int>(i), count, bytes, *s.data);
    }
    if (!taken) s.discarded = true;
    return taken;
}

TSettingsReadResult SysReadSettingsFile(TCalcSettings& block, TSettingsFileData& data) {
    data.Clear();
    block = SysDefaultSettings();
    TCalcSettings stored;
    TSettingsReadState state{&stored, &data, 0, 0, false};
    if (HalReadFile(TDataFileType::Plain, k_fileName, &stored, sizeof stored, &state,
                    SysReadSettingsChunk) < 0) {
        return TSettingsReadResult::k_missing;
    }
    // Whole: the chunks fill the file to its end and are all that the counts place.
    const bool whole =
        sizeof stored + state.chunkBytes == HalGetFileSize(TDataFileType::Plain, k_fileName) &&
        std::uint64_t(state.chunks) ==
            std::uint64_t(stored.m_appCount) + stored.m_historyCount + k_tailCount;
    if (state.discarded || !whole || stored.m_version != SysDefaultSettings().m_version ||
        !SysSanitizeSettings(stored) || !NumbersValid(stored)) {
        data.Clear();
        return TSettingsReadResult::k_discarded;
    }
    const std::size_t kept = data.history.size();
    for (std::size_t i = kept; i < static_cast<std::size_t>(k_settingsHistoryMax); ++i) {
        stored.m_historyFlags[i] = 0;
    }
    stored.m_appCount = static_cast<std::uint32_t>(data.appNames.size());
    stored.m_historyCount = static_cast<std::uint32_t>(kept);
    block = stored;
    return TSettingsReadResult::k_read;
}

bool SysWriteSettingsFile(const TCalcSettings& block, const TSettingsFileData& data) {
    const std::size_t results = data.history.size();
    if (results > static_cast<std::size_t>(k_settingsHistoryMax) ||
        data.appNames.size() > static_cast<std::size_t>(k_settingsMaxApps)) {
        return false;
    }
    TCalcSettings stored = block;
    stored.m_appCount = static_cast<std::uint32_t>(data.appNames.size());
    stored.m_historyCount = static_cast<std::uint32_t>(results);
    // Flag words of cleared entries stay in the live block; the file keeps
    // only those of the results it holds, as the reader does.
    for (std::size_t i = results; i < static_cast<std::size_t>(k_settingsHistoryMax); ++i) {
        stored.m_historyFlags[i] = 0;
    }
    TSettingsWriteState state{&stored, &data};
    return HalWriteFile(TDataFileType::Plain, k_fileName, &stored, sizeof stored, &state,
                        SysWriteSettingsChunk) == 0;
}
