// The snapshot an exit writes when the calculator cannot.

#include "host/host_exit_save.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "language/obj_access.h"
#include "platform/hal_chunked_file.h"
#include "platform/hal_file_names.h"
#include "platform/hal_save_set.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_settings.h"
#include "system/sys_settings_file.h"
#include "system/sys_system.h"
#include "system/sys_views.h"

namespace {

struct TNoteCopy {
    std::u16string name;
    std::vector<uint8_t> bytes;  // UTF-16LE, no terminator: the note file's whole content
};

struct TExitSnapshot {
    TCalcSettings block{};
    TSettingsFileData data;  // holds a reference of its own to each object
    std::vector<TNoteCopy> notes;
};

std::atomic<bool> s_claimed{false};
// Guards the snapshot: replaced by the calculator thread, written by the exiting one.
std::mutex s_lock;
std::unique_ptr<TExitSnapshot> s_snapshot;

int WriteNoChunks(THalChunk&, int, void*) { return k_chunkEnd; }

std::unique_ptr<TExitSnapshot> Take(CSystem& sys) {
    auto snap = std::make_unique<TExitSnapshot>();
    snap->block = SysSettings();
    for (int i = 0; i < k_sysRealVars; ++i) {
        TDecimal d{};
        if (ObjGetReal(sys.m_realVars[i], &d)) SysSetSettingsReal(snap->block, i, d);
    }
    for (int i = 0; i < k_sysComplexVars; ++i) {
        TDecComplex z{};
        if (ObjGetComplex(sys.m_complexVars[i], &z)) SysSetSettingsComplex(snap->block, i, z);
    }
    TSettingsFileData& data = snap->data;
    SysSaveCurrentViewState(data.viewState);
    SysFillSettingsData(data, snap->block.m_historyCount);
    for (int n = 0; n < SysNoteCount(); ++n) {
        const TNoteEntry* e = SysNoteAt(n);
        if (!e || !e->m_changed) continue;
        TNoteCopy copy{e->m_name, {}};
        copy.bytes.reserve(e->m_text.size() * 2);
        for (char16_t c : e->m_text) {
            copy.bytes.push_back(uint8_t(c));
            copy.bytes.push_back(uint8_t(c >> 8));
        }
        snap->notes.push_back(std::move(copy));
    }
    return snap;
}

}  // namespace

void HostTakeExitSnapshot() {
    CSystem* sys = SysObject();
    if (!sys || s_claimed.load()) return;
    std::unique_ptr<TExitSnapshot> next = Take(*sys);
    std::unique_ptr<TExitSnapshot> old;
    {
        std::lock_guard hold(s_lock);
        // Once the exit is claimed the snapshot is the exit's: it stays as it is.
        if (s_claimed.load()) return;
        old = std::move(s_snapshot);
        s_snapshot = std::move(next);
    }
    // `old` releases its references here, on the calculator thread that made them.
}

bool HostClaimExitSave() {
    bool expected = false;
    return s_claimed.compare_exchange_strong(expected, true);
}

void HostResetExitSave() {
    std::lock_guard hold(s_lock);
    s_snapshot.reset();
    s_claimed.store(false);
}

bool HostWriteExitSnapshot() {
    std::lock_guard hold(s_lock);
    if (!s_snapshot) return false;
    const TExitSnapshot& snap = *s_snapshot;
    HalBeginSaveSet();
    bool ok = SysWriteSettingsFile(snap.block, snap.data);
    for (const TNoteCopy& note : snap.notes) {
        ok = HalWriteFile(TDataFileType::Note, note.name.c_str(), note.bytes.data(),
                          int64_t(note.bytes.size()), nullptr, WriteNoChunks) == 0 &&
             ok;
    }
    return HalCommitSaveSet() && ok;
}
