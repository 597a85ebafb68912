// The statistics apps' records: views, variable groups and header, made from each app's own
// parts.
#include "apps/stat_common/stat_app_records.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "apps/app_mode_vars.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/stat_common/stat_numeric_view.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "home/home_modes.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "system/sys_views.h"

namespace {

// Builds the tables that describe a statistics app to the system and registers them.
// StatRegisterApp picks the storage for the app index, has MakeRecords fill it on the first call,
// and hands over the header. MakeRecords lays out the views, then the variable arrays, then the
// groups pointing into those arrays, and last the descriptor and header pointing at all of them.
// Because these links are plain pointers, the storage is static and must not be moved or resized
// once filled.
bool StartOnNumeric(TAppInstance*) {
    SysOpenAppView(k_statViewNumeric, nullptr);
    return false;
}

void LeaveNothing(TAppInstance*) {}

// A variable name made here, kept for the life of the program.
const char16_t* KeptName(std::u16string name) {
    // A set never moves its elements, so the pointers handed out stay valid as more names are
    // added. Asking for the same name again gives the same pointer.
    static std::set<std::u16string> names;
    return names.insert(std::move(name)).first->c_str();
}

void BindOwnView(TViewRecord& view, const TStatOwnView& own) {
    view.m_saveState = own.saveState;
    view.m_restoreState = own.restoreState;
}

// The groups, descriptor and header point into the other fields of the same object, so a copy
// would still refer to the original.
struct TRecords {
    bool made = false;
    TViewRecord views[k_statViewCount];
    std::array<TCmdRecord, 10> symbolicVars, numericVars;
    std::vector<TCmdRecord> plotVars;
    TAppVarGroup varGroups[5];
    TAppVarGroup commands;
    TAppDescriptor descriptor;
    TAppHeader header;
};

void MakeRecords(const TStatAppSpec& spec, TRecords& out) {
    const int app = spec.appIndex;
    // The position in this table is the view's index. Help topics follow another order: Numeric,
    // at index 2, takes helpBase + 3, and Plot Setup, at index 4, takes helpBase + 2.
    const TViewRecord views[k_statViewCount] = {
        SysAppViewRecord(app, 0, spec.symbolicView.enter, spec.symbolicView.leave, 1277,
                         spec.helpBase),
        SysAppViewRecord(app, 1, nullptr, nullptr, 1278, spec.helpBase + 1),
        SysAppViewRecord(app, 2, spec.enterNumeric, spec.leaveNumeric, 1279, spec.helpBase + 3),
        SysAppViewRecord(app, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76),
        SysAppViewRecord(app, 4, nullptr, nullptr, 1281, spec.helpBase + 2),
        SysAppViewRecord(app, 5, nullptr, nullptr, 1282, 604),
        SysAppViewRecord(app, 6, nullptr, nullptr, 658, 604),
        SysAppViewRecord(app, 7, nullptr, nullptr, 676, 604),
    };
    std::copy(views, views + k_statViewCount, out.views);
    // Done after the copy, which overwrites whole records and would wipe the save and restore
    // routines.
    BindOwnView(out.views[k_statViewSymbolic], spec.symbolicView);
    BindOwnView(out.views[k_statViewNumeric],
                {nullptr, nullptr, StatSaveNumericState, StatRestoreNumericState});
    // Works on the kept table, not the local one, which is gone when this function returns.
    StatBindViewTable(app, out.views);

    const TStatRecordVars& v = spec.vars;
    out.symbolicVars = StatRecordVars(v.letter, v.get, v.set, v.flags, v.getType, v.setType);
    out.numericVars = StatColumnRecords(v.column, v.getColumn, v.setColumn);
    out.plotVars = StatPlotRecords(spec.plotFirst, spec.plotMethod);
    out.varGroups[0] = spec.results;
    out.varGroups[1] = {697, 10, out.symbolicVars.data()};
    // The size and address are taken once plotVars is complete; adding a record later could move
    // the array and leave this group pointing at freed memory.
    out.varGroups[2] = {696, int(out.plotVars.size()), out.plotVars.data()};
    out.varGroups[3] = {698, 10, out.numericVars.data()};
    out.varGroups[4] = AppModesVarGroup();
    out.commands = spec.commands;

    TAppRecordSpec r;
    r.appIndex = app;
    r.start = StartOnNumeric;
    r.leave = LeaveNothing;
    r.loadChunk = spec.storage.loadChunk;
    r.saveChunk = spec.storage.saveChunk;
    r.viewCount = k_statViewCount;
    r.views = out.views;
    r.varGroupCount = 5;
    r.varGroups = out.varGroups;
    r.cmdGroupCount = 1;
    r.cmdGroups = &out.commands;
    r.dataSize = spec.storage.dataSize;
    r.defaults = spec.storage.defaults;
    out.descriptor = SysMakeAppDescriptor(r);
    // The release routine is not passed through r, so it is put into the finished descriptor.
    out.descriptor.m_releaseData = spec.storage.release;
    out.header = SysMakeAppHeader(r, &out.descriptor);
    // The range cells and option fields refuse what the graphing apps refuse (ticks and the
    // histogram width not positive, zoom factors not above 1).
    GraphRegisterVarChecks(app, spec.plotPositive);
    // Set last, so records count as made only when every step above has run.
    out.made = true;
}

}  // namespace

void StatRegisterApp(const TStatAppSpec& spec) {
    static TRecords s_records[k_builtinAppCount];
    // An index outside the table is ignored without a report, and nothing is registered.
    if (spec.appIndex < 0 || spec.appIndex >= k_builtinAppCount) return;
    TRecords& records = s_records[spec.appIndex];
    // A later call for the same index registers the first records again; its spec is not read
    // beyond the index.
    if (!records.made) MakeRecords(spec, records);
    SysRegisterApp(&records.header);
}

std::array<TCmdRecord, 10> StatColumnRecords(char16_t letter, TCmdEvaluate get, TCmdStore set) {
    std::array<TCmdRecord, 10> out{};
    for (int c = 0; c < 10; ++c) {
        // The digit wraps at the end: index 0 gives 1, index 8 gives 9 and index 9 gives 0.
        const char16_t digit = char16_t(u'0' + (c + 1) % 10);
        out[c] = SysAppCmdRecord(KeptName({letter, digit}), get, set, 0, 1, 1, c);
    }
    return out;
}

std::array<TCmdRecord, 10> StatRecordVars(char16_t letter, TCmdEvaluate get, TCmdStore set,
                                          std::uint32_t flags, TCmdEvaluate getType,
                                          TCmdStore setType) {
    // Values fill places 0 to 4 and types 5 to 9. With the letter S, S1 is at 0 and S1Type at 5,
    // and both carry parameter 0, so they act on the same record.
    std::array<TCmdRecord, 10> out{};
    for (int n = 0; n < 5; ++n) {
        const std::u16string name{letter, char16_t(u'1' + n)};
        out[n] = SysAppCmdRecord(KeptName(name), get, set, 0, 0, 0, n);
        // Added to what SysAppCmdRecord has set, not in place of it. The Type records keep their
        // own flags alone.
        out[n].m_flags |= flags;
        out[5 + n] = SysAppCmdRecord(KeptName(name + u"Type"), getType, setType, 0, 0, 0, n);
    }
    return out;
}

std::vector<TCmdRecord> StatPlotRecords(const std::vector<TCmdRecord>& first, bool method) {
    std::vector<TCmdRecord> records = GraphPlotVarRecords(first);
    if (!method) {
        // Compares the text of the names, not their addresses, so each record needs a name. The
        // remaining records keep their order.
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const TCmdRecord& r) {
                                         return std::u16string_view(r.m_name) == u"Method";
                                     }),
                      records.end());
    }
    return records;
}
