// The free memory that the memory manager shows: a fixed budget less what the variables,
// the history, the notes, the programs and the apps take.

#include <algorithm>

#include "language/obj.h"
#include "language/obj_serialize.h"
#include "platform/hal_files.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"

namespace {

constexpr std::int64_t k_memoryBudget = 262144;

// A matrix takes 8 bytes a cell (16 when complex) and 16 more; a stub counts as its file,
// which holds the same 16-byte header and cells.
std::int64_t MatrixBytes(const TVarSlot& slot) {
    if (slot.m_stub) return slot.m_fileSize;
    const TQVObj* m = slot.m_object;
    if (!m || !ObjIsMatrix(m)) return 16;
    return std::int64_t(m->Rows()) * std::max(1, m->Columns()) * std::int64_t(m->CellBytes()) + 16;
}

}  // namespace

TMemoryUsage SysMemoryUsage() {
    TMemoryUsage usage;
    CSystem* sys = SysObject();
    if (!sys) return usage;
    for (TAppInstance* app : sys->m_apps) usage.m_apps += SysAppSize(app);
    for (const std::u16string& program : sys->m_programs)
        usage.m_programs += HalGetFileSize(TDataFileType::Program, program.c_str());
    for (const std::u16string& note : sys->m_notes)
        usage.m_notes += HalGetFileSize(TDataFileType::Note, note.c_str());
    for (const TVarSlot& slot : sys->m_matrixVars) usage.m_matrices += MatrixBytes(slot);
    for (int n = 0; n < k_sysVarSlots; ++n) usage.m_lists += std::int64_t(SysListVarSize(n));
    int count = std::min<int>(int(SysSettings().m_historyCount), k_settingsHistoryMax);
    for (int i = 0; i < count; ++i)
        usage.m_history += std::int64_t(ObjSerializedSize(sys->m_history[i]));
    return usage;
}

std::int64_t SysFreeMemory() {
    TMemoryUsage u = SysMemoryUsage();
    std::int64_t used = u.m_apps + u.m_programs + u.m_notes + u.m_matrices + u.m_lists + u.m_history;
    return std::max<std::int64_t>(k_memoryBudget - used, 0);
}
