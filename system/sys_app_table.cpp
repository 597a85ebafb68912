// The app table: the facts of the 15 built-in apps, their registered headers, and stand-in
// headers for the apps not registered yet (their data version, overrides and name, no views).

#include <array>

#include "system/sys_apps.h"

namespace {

// Name text, data version, overrides (angle, format, digits, complex), help topic, baseline.
constexpr TBuiltinAppFacts k_facts[k_builtinAppCount] = {
    {203, 26, {0, 0, 4, 0}, 3, 452},   // Function
    {353, 30, {0, 0, 4, 0}, 9, 400},   // Solve
    {358, 41, {0, 0, 4, 0}, 14, 622},  // Statistics 1Var
    {357, 43, {0, 0, 4, 0}, 19, 736},  // Statistics 2Var
    {201, 13, {0, 0, 4, 0}, 24, 376},  // Inference
    {350, 21, {0, 0, 4, 0}, 29, 540},  // Parametric
    {351, 20, {0, 0, 4, 0}, 35, 420},  // Polar
    {352, 26, {0, 0, 4, 0}, 41, 716},  // Sequence
    {204, 10, {0, 1, 2, 0}, 47, 328},  // Finance
    {355, 6, {0, 0, 4, 0}, 51, 112},   // Linear Solver
    {356, 9, {2, 0, 4, 0}, 53, 104},   // Triangle Solver (degrees)
    {202, 12, {0, 0, 4, 0}, 55, 32},   // Linear Explorer
    {200, 10, {0, 0, 4, 0}, 60, 40},   // Quadratic Explorer
    {359, 15, {0, 0, 4, 0}, 65, 52},   // Trig Explorer
    {354, 16, {0, 0, 4, 0}, 70, 120},  // RediRudivoda
};

struct StandIns {
    std::array<TAppDescriptor, k_builtinAppCount> descriptors;
    std::array<TAppHeader, k_builtinAppCount> headers;
    StandIns() {
        for (int i = 0; i < k_builtinAppCount; ++i) {
            TAppDescriptor& d = descriptors[i];
            d.m_appIndex = i;
            d.m_nameId = k_facts[i].m_nameId;
            d.m_helpId = k_facts[i].m_helpId;
            d.m_baselineSize = k_facts[i].m_baselineSize;
            TAppHeader& h = headers[i];
            h.m_appIndex = i;
            h.m_dataVersion = k_facts[i].m_dataVersion;
            h.m_modes = k_facts[i].m_modes;
            h.m_descriptor = &d;
        }
    }
};

const StandIns& StandIn() {
    static const StandIns s;
    return s;
}

const TAppHeader* s_registered[k_builtinAppCount] = {};

}  // namespace

const TBuiltinAppFacts& SysBuiltinAppFacts(int index) { return k_facts[index]; }

void SysRegisterApp(const TAppHeader* header) {
    if (!header || header->m_appIndex < 0 || header->m_appIndex >= k_builtinAppCount) return;
    s_registered[header->m_appIndex] = header;
    // Instances made before the registration copied the stand-in: bind them to the app.
    for (TAppInstance* app : SysAppList())
        if (app->m_header.m_appIndex == header->m_appIndex)
            app->m_header.m_descriptor = header->m_descriptor;
}

void SysUnregisterApp(int index) {
    if (index >= 0 && index < k_builtinAppCount) s_registered[index] = nullptr;
}

const TAppHeader* SysAppTable(int index) {
    if (index < 0 || index >= k_builtinAppCount) return nullptr;
    return s_registered[index] ? s_registered[index] : &StandIn().headers[index];
}
