// App instances: their creation from a file or the table, the data block and app file, the
// app note, reset, unload and size.

#include <algorithm>
#include <cstring>

#include "platform/hal_files.h"
#include "platform/le_bytes.h"
#include "platform/sys_texts.h"
#include "platform/sys_texts_builtin.h"
#include "system/sys_apps.h"
#include "system/sys_damaged_files.h"
#include "system/sys_stored_check.h"

namespace {

TAppProgramOps s_programOps;

// More chunks than any app writes: a file claiming more is damaged.
constexpr int k_maxAppChunks = 4096;

void SetName(TAppInstance* app, const char16_t* name) {
    std::size_t n = 0;
    for (; name && name[n] && n < k_appNameUnits - 1; ++n) app->m_name[n] = name[n];
    std::fill(app->m_name + n, app->m_name + k_appNameUnits, u'\0');
}

void PutHeaderWords(const TAppHeader& h, std::uint8_t out[k_appFileFixedBytes]) {
    const std::int32_t words[6] = {h.m_appIndex,       h.m_dataVersion,    h.m_modes.m_angle,
                                   h.m_modes.m_format, h.m_modes.m_digits, h.m_modes.m_complex};
    for (int k = 0; k < 6; ++k) PutU32LE(out + 4 * k, std::uint32_t(words[k]));
}

void TakeHeaderWords(TAppHeader& h, const std::uint8_t in[k_appFileFixedBytes]) {
    auto word = [&](int k) { return std::int32_t(GetU32LE(in + 4 * k)); };
    h.m_appIndex = word(0);
    h.m_dataVersion = word(1);
    h.m_modes = TAppModeWords{word(2), word(3), word(4), word(5)};
}

// The built-in header of `index` in place of the instance's.
void BindBuiltIn(TAppInstance* app, int index) { app->m_header = *SysAppTable(index); }

void FreeData(TAppInstance* app) {
    const TAppDescriptor* d = app->m_header.m_descriptor;
    if (app->m_data && d && d->m_releaseData) d->m_releaseData(app);
    app->m_data.reset();
    app->m_dataSize = 0;
}

bool ReadChunk(std::uint32_t count, THalBytes bytes, int index, void* user) {
    return SysAppLoadChunk(count, std::move(bytes), index, static_cast<TAppInstance*>(user));
}

int WriteChunk(THalChunk& chunk, int index, void* user) {
    auto* app = static_cast<TAppInstance*>(user);
    const TAppDescriptor* d = app->m_header.m_descriptor;
    return d && d->m_saveChunk ? d->m_saveChunk(index, app, chunk) : k_chunkEnd;
}

// A file that another data version wrote is kept beside the data folder's app files under
// the "old" name before the defaults replace it: the user's data is never destroyed. False
// when it could not be kept.
bool KeepAside(const TAppInstance* app) {
    THalBytes whole;
    std::int64_t size = HalReadFile(TDataFileType::App, app->m_name, whole);
    if (size <= 0) return true;
    std::u16string name(app->m_name);
    constexpr std::u16string_view suffix = u".qvapp.old";
    name.resize(std::min(name.size(), k_maxDataFileNameUnits - suffix.size()));
    name += suffix;
    return HalWriteFile(TDataFileType::Plain, name.c_str(), whole.get(), size, nullptr, nullptr) ==
           0;
}

// How many chunks the app's save routine writes for the instance as it now stands.
int SavedChunkCount(TAppInstance* app) {
    const TAppDescriptor* d = app->m_header.m_descriptor;
    if (!d || !d->m_saveChunk) return 0;
    int n = 0;
    for (THalChunk chunk; n < k_maxAppChunks && d->m_saveChunk(n, app, chunk) != k_chunkEnd;
         chunk = THalChunk()) {
        ++n;
    }
    return n;
}

// Reads a whole app file into the instance, every part checked: the header must name this
// app in this data version with mode words its setters allow; the chunks must fill the file
// exactly, each accepted by the app's reader, and be as many as the app writes; the real
// settings must be finite. False at the first fault (the caller drops what was read).
bool TakeAppFile(TAppInstance* app, int index, const TAppHeader* builtIn, const std::uint8_t* p,
                 std::uint64_t size) {
    if (size < k_appFileFixedBytes) return false;
    TAppHeader stored;
    TakeHeaderWords(stored, p);
    if (stored.m_appIndex != index || stored.m_dataVersion != builtIn->m_dataVersion ||
        !SysAppModeWordsOk(stored.m_modes)) {
        return false;
    }
    app->m_header.m_modes = stored.m_modes;
    app->m_header.m_descriptor = builtIn->m_descriptor;
    std::uint64_t at = k_appFileFixedBytes;
    int chunks = 0;
    while (at < size) {
        if (size - at < 4 || chunks >= k_maxAppChunks) return false;
        const std::uint32_t count = GetU32LE(p + at);
        at += 4;
        if (count > size - at) return false;
        THalBytes bytes;
        if (count) {
            bytes = THalBytes(new std::uint8_t[count]);
            std::memcpy(bytes.get(), p + at, count);
        }
        at += count;
        if (!SysAppLoadChunk(count, std::move(bytes), chunks, app)) return false;
        ++chunks;
    }
    // A file cut at a chunk's end, or with chunks added, holds another number of them; the
    // count is only asked when a data block was read (the save routines fall back on the
    // loaded block).
    const TAppDescriptor* d = builtIn->m_descriptor;
    if (d && d->m_saveChunk ? !app->m_data || SavedChunkCount(app) != chunks : chunks != 0)
        return false;
    return SysAppRealSettingsOk(app);
}

// A file that fails TakeAppFile is refused whole: kept aside, the user told, and the app set
// to its defaults (in memory only when the file could not be kept, so it is never lost).
void ReadAppFile(TAppInstance* app, int index, const TAppHeader* builtIn) {
    THalBytes whole;
    const std::int64_t size = HalReadFile(TDataFileType::App, app->m_name, whole);
    if (size < 0) return;
    const TAppModeWords modes = app->m_header.m_modes;
    if (TakeAppFile(app, index, builtIn, whole.get(), std::uint64_t(size))) return;
    FreeData(app);
    app->m_header.m_modes = modes;
    app->m_header.m_descriptor = builtIn->m_descriptor;
    if (SysReportDamagedFile(SysAppDisplayName(app), TDataFileType::App, app->m_name, whole.get(),
                             std::uint64_t(size))) {
        // Its copy is kept: the file goes before the defaults are written, so that a save
        // routine that reads the block on its way never meets the damaged file again.
        HalDeleteFile(TDataFileType::App, app->m_name);
        SysAppResetHeader(app, index);
    } else {
        BindBuiltIn(app, index);
    }
}

}  // namespace

void SysSetAppProgramOps(const TAppProgramOps& ops) { s_programOps = ops; }

bool SysAppHasFunction(TAppInstance* app, const char16_t* name, bool run) {
    return app && name && s_programOps.function && s_programOps.function(app, name, run);
}

TAppInstance* SysAppFromFile(const char16_t* name) {
    if (!SysIsValidInstanceName(name)) return nullptr;
    auto* app = new TAppInstance;
    SetName(app, name);
    std::uint8_t fixed[k_appFileFixedBytes] = {};
    bool read = HalReadFile(TDataFileType::App, app->m_name, fixed, k_appFileFixedBytes, nullptr,
                            nullptr) == k_appFileFixedBytes;
    TAppHeader stored;
    if (read) TakeHeaderWords(stored, fixed);
    if (!read || stored.m_appIndex < 0 || stored.m_appIndex >= k_builtinAppCount) {
        BindBuiltIn(app, 0);
        return app;
    }
    BindBuiltIn(app, stored.m_appIndex);
    app->m_header.m_dataVersion = stored.m_dataVersion;
    // Words out of range stay the defaults until the data load refuses the file.
    if (SysAppModeWordsOk(stored.m_modes)) app->m_header.m_modes = stored.m_modes;
    return app;
}

TAppInstance* SysAppFromBuiltIn(const TAppHeader* header) {
    auto* app = new TAppInstance;
    const std::uint32_t id = header->m_descriptor->m_nameId;
    const char16_t* name = SysGetString(id);
    std::u16string full = u"&" + std::u16string(name ? name : u"");
    // Texts can come over the link: a name that cannot name a file falls back to the
    // built-in English one.
    if (full.size() >= k_appNameUnits || !SysIsValidInstanceName(full.c_str())) {
        name = SysGetBuiltinString(k_languageEnglish, id);
        full = u"&" + std::u16string(name ? name : u"");
    }
    SetName(app, full.c_str());
    // A file of this name that names this app is the user's, from a run whose calc.settings
    // is missing or was refused: it is read (and checked) like any app file, never reset.
    if (HalGetFileSize(TDataFileType::App, app->m_name) >= k_appFileFixedBytes) {
        TAppInstance* stored = SysAppFromFile(app->m_name);
        if (stored && stored->m_header.m_appIndex == header->m_appIndex) {
            delete app;
            return stored;
        }
        SysAppDiscard(stored);
    }
    SysAppResetHeader(app, header->m_appIndex);
    return app;
}

void SysAppFree(TAppInstance* app) {
    if (!app) return;
    SysAppUnload(app);
    if (s_programOps.release) s_programOps.release(app);
    delete app;
}

void SysAppLoadData(TAppInstance* app) {
    int index = app->m_header.m_appIndex;
    const TAppHeader* builtIn = SysAppTable(index);
    if (!builtIn) {
        BindBuiltIn(app, 0);
        builtIn = SysAppTable(0);
        index = 0;
    }
    bool readFile = true;
    if (app->m_header.m_dataVersion != builtIn->m_dataVersion) {
        if (KeepAside(app)) {
            SysAppResetHeader(app, index);
        } else {
            // The old file stays as it is; the app works on its defaults in memory.
            FreeData(app);
            BindBuiltIn(app, index);
            readFile = false;
        }
    }
    FreeData(app);
    if (readFile) ReadAppFile(app, index, builtIn);
    app->m_header.m_descriptor = builtIn->m_descriptor;
    const TAppDescriptor* d = app->m_header.m_descriptor;
    if (!app->m_data && d && d->m_dataSize && builtIn->m_defaults) {
        app->m_data = THalBytes(new std::uint8_t[d->m_dataSize]);
        std::memcpy(app->m_data.get(), builtIn->m_defaults, d->m_dataSize);
        app->m_dataSize = d->m_dataSize;
    }
}

bool SysAppLoadChunk(std::uint32_t count, THalBytes bytes, int index, TAppInstance* app) {
    int appIndex = app->m_header.m_appIndex;
    if (index == 0) {
        if (appIndex < 0 || appIndex >= k_builtinAppCount) return false;
        app->m_data = std::move(bytes);
        app->m_dataSize = app->m_data ? count : 0;
        app->m_header.m_descriptor = SysAppTable(appIndex)->m_descriptor;
    }
    const TAppDescriptor* d = app->m_header.m_descriptor;
    if (!d || !d->m_loadChunk) return false;
    bool more = d->m_loadChunk(index, bytes, count, app);
    // A data block its app refuses is not kept, and never reaches its release routine:
    // nothing reads past a short block.
    if (index == 0 && !more) {
        app->m_data.reset();
        app->m_dataSize = 0;
    }
    return more;
}

std::uint8_t* SysAppGetData(TAppInstance* app) {
    if (!app) return nullptr;
    if (!app->m_data) SysAppLoadData(app);
    return app->m_data.get();
}

std::uint8_t* SysAppGetDataForWrite(TAppInstance* app) {
    std::uint8_t* data = SysAppGetData(app);
    if (app) app->m_flags |= k_appDataChanged | k_appShownChanged;
    return data;
}

void SysAppSave(TAppInstance* app) {
    if (app->m_flags & k_appDataChanged) {
        app->m_flags &= ~k_appDataChanged;
        std::uint8_t fixed[k_appFileFixedBytes];
        PutHeaderWords(app->m_header, fixed);
        HalWriteFile(TDataFileType::App, app->m_name, fixed, k_appFileFixedBytes, app, WriteChunk);
    }
    SysAppSaveNote(app);
    if (s_programOps.save) s_programOps.save(app);
}

void SysAppLoadNote(TAppInstance* app) {
    auto note = std::make_unique<TAppNote>();
    THalBytes whole;
    std::int64_t size = HalReadFile(TDataFileType::AppNote, app->m_name, whole);
    for (std::int64_t i = 0; i + 1 < size; i += 2) {
        char16_t c = char16_t(whole[i] | (whole[i + 1] << 8));
        if (c == 0) break;
        note->m_text.push_back(c);
    }
    app->m_note = std::move(note);
}

void SysAppSaveNote(TAppInstance* app) {
    if (!(app->m_flags & k_appNoteChanged)) return;
    app->m_flags &= ~k_appNoteChanged;
    std::u16string text = app->m_note ? app->m_note->m_text : std::u16string();
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(std::uint8_t(c));
        bytes.push_back(std::uint8_t(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    HalWriteFile(TDataFileType::AppNote, app->m_name, bytes.data(), std::int64_t(bytes.size()),
                 nullptr, nullptr);
}

const char16_t* SysAppNoteText(TAppInstance* app) {
    if (!app->m_note) SysAppLoadNote(app);
    return app->m_note->m_text.c_str();
}

std::uint32_t SysAppNoteSize(TAppInstance* app) {
    if (!app->m_note) SysAppLoadNote(app);
    return std::uint32_t(2 * (app->m_note->m_text.size() + 1));
}

void SysAppResetHeader(TAppInstance* app, int index) {
    // The data block goes first, so that the save below writes the defaults.
    FreeData(app);
    app->m_note.reset();
    BindBuiltIn(app, index);
    app->m_flags |= k_appDataChanged | k_appNoteChanged;
    SysAppSave(app);
    app->m_flags |= k_appShownChanged;
    FreeData(app);
    app->m_note.reset();
}

void SysAppReset(TAppInstance* app) {
    if (!SysIsBuiltInApp(app)) return;
    app->m_note.reset();
    FreeData(app);
    if (s_programOps.clearSource)
        s_programOps.clearSource(app);
    else
        HalDeleteFile(TDataFileType::AppProgram, app->m_name);
    SysAppResetHeader(app, app->m_header.m_appIndex);
    app->m_cachedSize = -1;
}

void SysAppUnload(TAppInstance* app) {
    SysAppSave(app);
    if (s_programOps.releaseCompiled) s_programOps.releaseCompiled(app);
    FreeData(app);
    app->m_note.reset();
}

std::int64_t SysAppSize(TAppInstance* app) {
    if (app->m_flags & k_appDataChanged) {
        SysAppSave(app);
        app->m_cachedSize = -1;
    }
    if (app->m_cachedSize < 0) {
        std::int64_t program = s_programOps.size
                                   ? s_programOps.size(app)
                                   : HalGetFileSize(TDataFileType::AppProgram, app->m_name);
        const TAppDescriptor* d = app->m_header.m_descriptor;
        std::int64_t size = program + HalGetFileSize(TDataFileType::AppNote, app->m_name) +
                            HalGetFileSize(TDataFileType::App, app->m_name) -
                            (d ? d->m_baselineSize : 0) - 60;
        app->m_cachedSize = std::max<std::int64_t>(size, 0);
    }
    return app->m_cachedSize;
}

void SysAppDiscard(TAppInstance* app) {
    if (!app) return;
    if (s_programOps.release) s_programOps.release(app);
    FreeData(app);
    delete app;
}
