// A small fixture app for the app and view tests: registered as app 0 (Function) with six
// views that count their enter and leave calls, a 128-byte data block saved as chunk 0, and
// a default image (Xmin -10, Xmax 10, Ymin -5, Ymax 5, flag word 1).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace app_fixture {

inline constexpr std::uint32_t k_dataSize = 128;
inline constexpr std::uint32_t k_flagSlot = 16;    // word 16
inline constexpr std::uint32_t k_intSlot = 17;     // word 17
inline constexpr std::uint32_t k_objectSlot = 18;  // words 18-19, a pointer
inline constexpr std::uint32_t k_exprSlot = 20;    // check marks; references from word 22
inline constexpr std::uint32_t k_pointerBytes[] = {72, 88, 96, 104, 112, 120};

struct TCounts {
    int enter[6] = {};
    int leave[6] = {};
    int restoreBytes = -1;
    bool restoreTakes = true;  // what the view's restore answers
    int starts = 0;
    int leaves = 0;
};
inline TCounts& Counts() {
    static TCounts c;
    return c;
}

inline const std::uint8_t* DefaultImage() {
    static std::uint8_t image[k_dataSize] = {};
    static bool made = false;
    if (!made) {
        const int values[4] = {-10, 10, -5, 5};
        for (int i = 0; i < 4; ++i) {
            TDecimal d;
            DecFromInt32(values[i], d);
            std::memcpy(image + 16 * i, &d, sizeof d);
        }
        std::uint32_t flags = 1;
        std::memcpy(image + 4 * k_flagSlot, &flags, 4);
        made = true;
    }
    return image;
}

template <int N>
void Enter(const TViewRecord*) {
    ++Counts().enter[N];
}
template <int N>
void Leave(const TViewRecord*) {
    ++Counts().leave[N];
}
inline bool Restore(const TViewRecord*, std::size_t count, const std::uint8_t*) {
    Counts().restoreBytes = int(count);
    return Counts().restoreTakes;
}

inline bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_dataSize;
}

// Chunk 0: the data block (the defaults when none is loaded), without its object pointers.
inline int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_dataSize]);
    std::memcpy(chunk.owned.get(), app->m_data ? app->m_data.get() : DefaultImage(), k_dataSize);
    for (std::uint32_t at : k_pointerBytes) std::memset(chunk.owned.get() + at, 0, 8);
    chunk.length = k_dataSize;
    return k_chunkWriteAndFree;
}

inline void Release(TAppInstance* app) {
    for (std::uint32_t at : k_pointerBytes) {
        TQVObj* obj = nullptr;
        std::memcpy(&obj, app->m_data.get() + at, sizeof obj);
        ObjRelease(obj);
        std::memset(app->m_data.get() + at, 0, sizeof obj);
    }
}

inline bool Start(TAppInstance*) {
    ++Counts().starts;
    return true;
}
inline void LeaveApp(TAppInstance*) { ++Counts().leaves; }

inline TViewRecord View(int n, void (*enter)(const TViewRecord*),
                        void (*leave)(const TViewRecord*)) {
    TViewRecord v;
    v.m_enter = enter;
    v.m_leave = leave;
    v.m_appIndex = 0;
    v.m_viewNumber = n;
    v.m_restoreState = Restore;
    v.m_titleId = 1278;  // "? Plot View"
    return v;
}

inline const TViewRecord* Views() {
    static const TViewRecord views[6] = {
        View(0, Enter<0>, Leave<0>), View(1, Enter<1>, Leave<1>), View(2, Enter<2>, Leave<2>),
        View(3, Enter<3>, Leave<3>), View(4, Enter<4>, Leave<4>), View(5, nullptr, nullptr),
    };
    return views;
}

// Xmin and AAngle as the Vars menu's Plot and Modes variables.
inline const TAppVarGroup* VarGroups() {
    static const TCmdRecord xmin{
        u"Xmin", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, CmdWordValue(0), 0,
        nullptr, CmdWordValue(0),  CmdWordValue(0)};
    static const TCmdRecord angle{
        u"AAngle", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(0), 0,
        nullptr,   CmdWordValue(0),  CmdWordValue(0)};
    // F2: the expression of slot 20's second reference, check mark bit 1; F2(x) evaluates it.
    static const TCmdRecord f2{u"F2",
                               SysAppVarGetExpr,
                               SysAppVarSetExpr,
                               0,
                               1,
                               0x0001,
                               CmdWordValue(20 | 1 << 24 | 1u << 30),
                               0,
                               nullptr,
                               CmdWordValue(0),
                               CmdWordValue(0)};
    static const TCmdRecord plot[] = {xmin, f2};
    static const TAppVarGroup groups[] = {{696, 2, plot}, {1057, 1, &angle}};
    return groups;
}

inline const TAppHeader* Header() {
    static TAppDescriptor d = [] {
        TAppDescriptor x;
        x.m_appIndex = 0;
        x.m_nameId = 203;
        x.m_helpId = 3;
        x.m_start = Start;
        x.m_leave = LeaveApp;
        x.m_loadChunk = LoadChunk;
        x.m_saveChunk = SaveChunk;
        x.m_viewCount = 6;
        x.m_views = Views();
        x.m_varGroupCount = 2;
        x.m_varGroups = VarGroups();
        x.m_releaseData = Release;
        x.m_baselineSize = 452;
        x.m_dataSize = k_dataSize;
        return x;
    }();
    static TAppHeader h = [] {
        TAppHeader x;
        x.m_appIndex = 0;
        x.m_dataVersion = 26;
        x.m_modes = TAppModeWords{0, 0, 4, 0};
        x.m_defaults = DefaultImage();
        x.m_descriptor = &d;
        return x;
    }();
    return &h;
}

// Registers the fixture for the test's life.
class TRegistered {
public:
    TRegistered() {
        Counts() = TCounts{};
        SysRegisterApp(Header());
    }
    ~TRegistered() { SysUnregisterApp(0); }
};

}  // namespace app_fixture
