// The calculator's modes and key queue for the CAS commands.

#include "cas/cas_settings.h"

#include "system/sys_settings.h"
#include "toolkit/event_queue.h"

// Translates between the system's modes and the numbering of the CAS commands, and takes keys from
// the event queue. Format and angle count from 1 on the CAS side and from 0 in the system, so
// CasSettingRead adds 1 and CasSettingWrite subtracts it after checking the range.
int CasSettingRead(TCasSetting setting) {
    const TAppModeWords* app = SysCurrentAppModes();
    switch (setting) {
    case TCasSetting::k_digits: return SysGetDigits(app);
    case TCasSetting::k_format: return SysGetNumberFormat(app) + 1;
    case TCasSetting::k_angle: return SysGetAngleMode(app) + 1;
    case TCasSetting::k_complex: return SysGetComplexMode(app) ? 1 : 0;
    case TCasSetting::k_language: return -1;
    }
    return -1;
}

bool CasSettingWrite(TCasSetting setting, int value) {
    switch (setting) {
    case TCasSetting::k_digits:
        if (value < 0 || value > 12) return false;
        SysSetDigits(value);
        return true;
    case TCasSetting::k_format:
        if (value < 1 || value > 4) return false;
        SysSetNumberFormat(value - 1);
        return true;
    case TCasSetting::k_angle:
        if (value < 1 || value > 2) return false;
        SysSetAngleMode(value - 1);
        return true;
    case TCasSetting::k_complex:
        if (value < 0 || value > 1) return false;
        SysSetComplexMode(value == 1 ? 1 : 0);
        return true;
    case TCasSetting::k_language:
        // The range is checked, but no system setting is changed.
        return value >= 0 && value <= 2;
    }
    return false;
}

int CasTakeQueuedKey() {
    if (!g_eventQueue) return -1;
    TQueuedEvent event;
    if (!g_eventQueue->Peek(event) || event.kind != k_eventKey) return -1;
    g_eventQueue->Pop(event);
    // Masking to eight bits keeps the code within 0-255, so it cannot be mistaken for the -1 of an
    // empty queue.
    return static_cast<int>(event.data & 0xFF);
}
