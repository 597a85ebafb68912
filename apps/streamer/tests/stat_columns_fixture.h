// Stand-in Statistics apps for the export tests: apps 2 (1Var, D1..D0) and 3 (2Var, C1..C0)
// with ten list variables each, kept here, so that the export is tested against the column
// variables' records as the language resolves them. A column can be told to refuse stores.
#pragma once

#include <array>

#include "home/tests/home_fixture.h"
#include "language/cmd_table.h"
#include "language/cmd_variables.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"

namespace stream_test {

// Keeps twenty list columns for two substitute apps and serves them through the command table's
// get and set calls. Each record's parameter, a number from 0 to 19, leads to its slot in
// g_columns; a list is made on first use and the slot holds a reference to it. InstallStatColumns
// must run before a test uses the columns, and RemoveStatColumns after it, to release the lists
// and unregister the apps.
struct TStatColumns {
    std::array<std::array<TQVObj*, 10>, 2> slots{};  // [0] 1Var, [1] 2Var
    int refuse = -1;                                 // a 2Var column that refuses stores
};
inline TStatColumns g_columns;

// The tens digit picks the app and the units digit the column: C3 has parameter 12, hence
// slots[1][2].
inline TQVObj*& ColumnSlot(const TCmdRecord* r) {
    std::intptr_t p = r->m_parameter.m_value;
    return g_columns.slots[p / 10][p % 10];
}

inline TQVObj* GetColumn(const TCmdRecord* r, TQVObj** args, int count) {
    TQVObj*& slot = ColumnSlot(r);
    if (!slot) {
        slot = ObjNewList(0);
        ObjAddRef(slot);
    }
    return CmdIndexObject(count, slot, args);
}

inline TQVObj* SetColumn(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count) {
    // The test for a negative value matters: without it, the resting value -1 would give 10 - 1 =
    // 9 and refuse stores to D0.
    if (g_columns.refuse >= 0 && r->m_parameter.m_value == 10 + g_columns.refuse)
        return ObjErrorObject(k_errInvalidInput);
    TQVObj*& slot = ColumnSlot(r);
    if (!slot) {
        slot = ObjNewList(0);
        ObjAddRef(slot);
    }
    // The slot goes in by address, so a store can put another object in it.
    return CmdStoreIntoObject(count, args, value, &slot);
}

// App must be 2 or 3, as App - 2 indexes the names. The tables are static because the header
// refers to them for as long as the app is registered.
template <int App>
const TAppHeader* StatHeader() {
    static const char16_t* names[2][10] = {
        {u"D1", u"D2", u"D3", u"D4", u"D5", u"D6", u"D7", u"D8", u"D9", u"D0"},
        {u"C1", u"C2", u"C3", u"C4", u"C5", u"C6", u"C7", u"C8", u"C9", u"C0"}};
    static const std::array<TCmdRecord, 10> records = [] {
        std::array<TCmdRecord, 10> r{};
        for (int i = 0; i < 10; ++i)
            r[i] = SysAppCmdRecord(names[App - 2][i], GetColumn, SetColumn, 0, 1, 0x1,
                                   (App - 2) * 10 + i);
        return r;
    }();
    static const TAppVarGroup groups[1] = {{0, 10, records.data()}};
    static const TViewRecord views[1] = {SysAppViewRecord(App, 0, nullptr, nullptr, 0, 604)};
    static const TAppHeader header = [] {
        TAppRecordSpec spec;
        spec.appIndex = App;
        spec.viewCount = 1;
        spec.views = views;
        spec.varGroupCount = 1;
        spec.varGroups = groups;
        static const TAppDescriptor d = SysMakeAppDescriptor(spec);
        return SysMakeAppHeader(spec, &d);
    }();
    return &header;
}

inline void InstallStatColumns() {
    for (auto& app : g_columns.slots)
        for (TQVObj*& o : app) {
            // The slot is cleared after its reference is released, so the next access makes a new
            // empty list.
            if (o) ObjRelease(o);
            o = nullptr;
        }
    g_columns.refuse = -1;
    SysRegisterApp(StatHeader<2>());
    SysRegisterApp(StatHeader<3>());
}

inline void RemoveStatColumns() {
    for (auto& app : g_columns.slots)
        for (TQVObj*& o : app) {
            if (o) ObjRelease(o);
            o = nullptr;
        }
    SysUnregisterApp(2);
    SysUnregisterApp(3);
}

}  // namespace stream_test
