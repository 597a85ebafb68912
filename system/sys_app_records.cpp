#include "system/sys_app_records.h"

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
