/*
 * Builds the constant records that a built-in app hands to the app table. An app fills a
 * TAppRecordSpec with its routines, views and groups, or lets the six-view block version fill one.
 * The spec is merged with the fixed facts of its app index into a descriptor, and a header is made
 * that points to it. Arrays and defaults are passed on as bare pointers, so they must outlive the
 * records. The remaining routines are ready-made start, leave and save steps for apps whose data
 * is one block.
 */
#include "system/sys_app_records.h"

#include <cstring>
#include <list>

TViewRecord SysAppViewRecord(int appIndex, int number, void (*enter)(const TViewRecord*),
                             void (*leave)(const TViewRecord*), std::uint32_t titleId,
                             std::uint32_t helpId) {
    TViewRecord v;
    v.m_enter = enter;
    v.m_leave = leave;
    v.m_appIndex = appIndex;
    v.m_viewNumber = number;
    v.m_titleId = titleId;
    v.m_helpId = helpId;
    return v;
}

// The facts are read by index without a range check, so spec.appIndex must be 0 to 14.
// m_releaseData has no counterpart in the spec and stays null.
TAppDescriptor SysMakeAppDescriptor(const TAppRecordSpec& spec) {
    const TBuiltinAppFacts& facts = SysBuiltinAppFacts(spec.appIndex);
    TAppDescriptor d;
    d.m_appIndex = spec.appIndex;
    d.m_nameId = facts.m_nameId;
    d.m_helpId = facts.m_helpId;
    d.m_start = spec.start;
    d.m_leave = spec.leave;
    d.m_loadChunk = spec.loadChunk;
    d.m_saveChunk = spec.saveChunk;
    d.m_viewCount = spec.viewCount;
    d.m_views = spec.views;
    d.m_varGroupCount = spec.varGroupCount;
    d.m_varGroups = spec.varGroups;
    d.m_cmdGroupCount = spec.cmdGroupCount;
    d.m_cmdGroups = spec.cmdGroups;
    d.m_baselineSize = facts.m_baselineSize;
    d.m_dataSize = spec.dataSize;
    return d;
}

TAppHeader SysMakeAppHeader(const TAppRecordSpec& spec, const TAppDescriptor* descriptor) {
    const TBuiltinAppFacts& facts = SysBuiltinAppFacts(spec.appIndex);
    TAppHeader h;
    h.m_appIndex = spec.appIndex;
    h.m_dataVersion = facts.m_dataVersion;
    h.m_modes = facts.m_modes;
    h.m_defaults = spec.defaults;
    h.m_descriptor = descriptor;
    return h;
}

const TAppHeader* SysMakeAppRecords(const TAppRecordSpec& spec) {
    struct TRecords {
        TAppDescriptor descriptor;
        TAppHeader header;
    };
    // A list: the records stay where they are as apps are added.
    static std::list<TRecords> s_records;
    TRecords& r = s_records.emplace_back();
    r.descriptor = SysMakeAppDescriptor(spec);
    // The descriptor is filled in its list node first, and the header then takes its address
    // there; a header pointing to a local descriptor would outlast it.
    r.header = SysMakeAppHeader(spec, &r.descriptor);
    return &r.header;
}

const TAppHeader* SysMakeBlockAppRecords(int appIndex, TAppStartFn start, TAppLoadChunkFn load,
                                         TAppSaveChunkFn save, const TViewRecord (&views)[6],
                                         std::span<const TAppVarGroup> varGroups,
                                         std::span<const TAppVarGroup> cmdGroups,
                                         std::uint32_t dataSize, const void* defaults) {
    TAppRecordSpec r;
    r.appIndex = appIndex;
    r.start = start;
    r.leave = SysAppLeaveNothing;
    r.loadChunk = load;
    r.saveChunk = save;
    r.viewCount = 6;
    r.views = views;
    r.varGroupCount = int(varGroups.size());
    r.varGroups = varGroups.data();
    r.cmdGroupCount = int(cmdGroups.size());
    r.cmdGroups = cmdGroups.data();
    r.dataSize = dataSize;
    r.defaults = defaults;
    return SysMakeAppRecords(r);
}

bool SysAppStartOnNumeric(TAppInstance*) {
    SysOpenAppView(2, nullptr);
    return false;
}

void SysAppLeaveNothing(TAppInstance*) {}

int SysSaveBlockChunk(int index, TAppInstance* app, THalChunk& chunk, std::uint32_t size,
                      const void* defaults,
                      void (*encode)(const std::uint8_t* block, std::uint8_t* out)) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[size]);
    // The instance's block is taken only when its length is exactly `size`: with size 100, a block
    // of 96 bytes is passed over and the defaults are written. `defaults` must therefore hold
    // `size` bytes whenever the block can be missing.
    const std::uint8_t* data = app && app->m_data && app->m_dataSize == size
                                   ? app->m_data.get()
                                   : static_cast<const std::uint8_t*>(defaults);
    if (encode)
        encode(data, chunk.owned.get());
    else
        std::memcpy(chunk.owned.get(), data, size);
    chunk.length = size;
    return k_chunkWriteAndFree;
}
