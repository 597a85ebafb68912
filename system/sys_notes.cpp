// The note list: entries, lazy loading, deletion, order and saving.

#include "system/sys_notes.h"

#include <algorithm>

#include "decimal/wstr.h"
#include "platform/hal_chunked_file.h"
#include "platform/hal_files.h"
#include "system/sys_system.h"

namespace {

// Keeps the notes in one list and copies its names to the CSystem object after an insert, a move
// or a rename. An entry starts with a name and a file size; SysLoadNote fills in the text on first
// use, SysSetNoteText marks it changed and SysSaveNotes writes the marked ones. Notes are
// addressed by index, so inserting, moving or deleting shifts later indexes and can invalidate
// pointers got from SysNoteAt.
std::vector<TNoteEntry> s_notes;

void ForgetName(const std::u16string& name) {
    if (CSystem* sys = SysObject()) std::erase(sys->m_notes, name);
}

// The system's name list (the order saved at save-all) in list order.
void SyncNames() {
    CSystem* sys = SysObject();
    if (!sys) return;
    sys->m_notes.clear();
    for (const TNoteEntry& e : s_notes) sys->m_notes.push_back(e.m_name);
}

int WriteNoChunks(THalChunk&, int, void*) { return k_chunkEnd; }

// The text is the file's fixed part: no chunks follow.
bool WriteNote(TNoteEntry& e) {
    // Each unit goes out low byte first, as SysLoadNote reads it: u"A" becomes 65, 0.
    std::vector<uint8_t> bytes;
    for (char16_t c : e.m_text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    bool written = HalWriteFile(TDataFileType::Note, e.m_name.c_str(), bytes.data(),
                                int64_t(bytes.size()), nullptr, WriteNoChunks) == 0;
    // The mark is cleared only after a successful write, so a failed note is tried again at the
    // next save.
    if (written) {
        e.m_changed = false;
        e.m_fileSize = uint32_t(bytes.size());
    }
    return written;
}

}  // namespace

bool SysAddNoteFile(const char16_t* baseName) {
    if (!HalFileNameToUtf8(baseName)) return false;
    TNoteEntry e;
    e.m_name = baseName;
    e.m_fileSize = HalGetFileSize(TDataFileType::Note, baseName);
    s_notes.push_back(std::move(e));
    return false;
}

int SysNoteCount() { return int(s_notes.size()); }

TNoteEntry* SysNoteAt(int index) {
    return index >= 0 && index < int(s_notes.size()) ? &s_notes[std::size_t(index)] : nullptr;
}

const char16_t* SysLoadNote(int n) {
    TNoteEntry* e = SysNoteAt(n);
    if (!e) return nullptr;
    if (!e->m_loaded) {
        THalBytes bytes;
        int64_t size = HalReadFile(TDataFileType::Note, e->m_name.c_str(), bytes);
        e->m_text.clear();
        // Bytes are joined in pairs and an odd last byte is dropped: with 5 bytes, i takes 0 and 2
        // only.
        for (int64_t i = 0; size > 0 && i + 1 < size; i += 2)
            e->m_text.push_back(char16_t(bytes[std::size_t(i)] | (bytes[std::size_t(i + 1)] << 8)));
        e->m_fileSize = size > 0 ? uint32_t(size) : 0;
        e->m_loaded = true;
    }
    return e->m_text.c_str();
}

void SysSetNoteText(int n, const std::u16string& text) {
    TNoteEntry* e = SysNoteAt(n);
    if (!e) return;
    e->m_text = text;
    // Without this mark SysLoadNote would read the old file over the new text.
    e->m_loaded = true;
    e->m_changed = true;
}

int SysFindNote(const char16_t* name, std::size_t bytes) {
    std::u16string_view wanted(name, bytes / 2);
    // The name also ends at a zero unit inside the range; when there is none, find gives npos and
    // min brings it down to the size.
    wanted = wanted.substr(0, std::min(wanted.find(u'\0'), wanted.size()));
    for (std::size_t i = 0; i < s_notes.size(); ++i) {
        if (s_notes[i].m_name == wanted) return int(i);
    }
    return -1;
}

void SysInsertNote(int at, TNoteEntry entry) {
    at = std::clamp(at, 0, int(s_notes.size()));
    s_notes.insert(s_notes.begin() + at, std::move(entry));
    SyncNames();
}

void SysMoveNote(int from, int to) {
    int n = int(s_notes.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    TNoteEntry e = std::move(s_notes[std::size_t(from)]);
    s_notes.erase(s_notes.begin() + from);
    // `to` is the index after the removal: moving 0 to 2 in A, B, C gives B, C, A.
    s_notes.insert(s_notes.begin() + to, std::move(e));
    SyncNames();
}

bool SysRenameNote(int n, const std::u16string& name) {
    TNoteEntry* e = SysNoteAt(n);
    if (!e) return false;
    if (e->m_name == name) return true;
    // The load must come before the new name is set, because SysLoadNote opens the file by the
    // entry's name.
    SysLoadNote(n);
    std::u16string old = e->m_name;
    e->m_name = name;
    e->m_changed = true;
    if (WriteNote(*e)) HalDeleteFile(TDataFileType::Note, old.c_str());
    SyncNames();
    return true;
}

void SysDeleteNote(int n, bool all) {
    if (all) {
        for (const TNoteEntry& e : s_notes) {
            HalDeleteFile(TDataFileType::Note, e.m_name.c_str());
            ForgetName(e.m_name);
        }
        s_notes.clear();
        return;
    }
    if (n < 0 || n >= int(s_notes.size())) return;
    HalDeleteFile(TDataFileType::Note, s_notes[std::size_t(n)].m_name.c_str());
    ForgetName(s_notes[std::size_t(n)].m_name);
    // The entry goes last, since both calls above still need its name.
    s_notes.erase(s_notes.begin() + n);
}

// The note editor and catalog (system views 12 and 11) come with the editors.
void SysDeleteNoteByName(const char16_t* name) {
    // SysFindNote takes a length in bytes, hence two for each unit.
    int i = SysFindNote(name, 2 * WStrLen(name));
    if (i >= 0) SysDeleteNote(i, false);
}

bool SysCompareNoteNames(const TNoteEntry& a, const TNoteEntry& b) { return a.m_name < b.m_name; }

void SysSortNoteOrder(std::vector<int>& order) {
    order.resize(s_notes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Only the indexes are sorted and s_notes keeps its order: names B, A give 1, 0. Equal names
    // stay in list order.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return SysCompareNoteNames(s_notes[std::size_t(a)], s_notes[std::size_t(b)]);
    });
}

void SysLoadNoteList(const std::vector<std::u16string>& names) {
    s_notes.clear();
    for (const std::u16string& name : names) SysAddNoteFile(name.c_str());
}

bool SysSaveNotes() {
    bool ok = true;
    for (TNoteEntry& e : s_notes) {
        // WriteNote stands before `&& ok`, so one failure does not keep later notes from being
        // written.
        if (e.m_changed) ok = WriteNote(e) && ok;
    }
    return ok;
}

// Unsaved text is dropped here, so SysSaveNotes must run first if it is to be kept.
void SysReleaseNotes() { s_notes.clear(); }
