// The update checker's entry points: the check for a newer installer and the per-product
// settings behind the automatic check. Plain C, so that the window binds them by name.
#pragma once

#include <cstdint>

#define QV_UPD_EXPORT extern "C" __attribute__((visibility("default")))

// Flags of a check request.
enum : uint32_t {
    k_updFlagAutomatic = 0x3,  // nonzero: an automatic request; zero: the dialog at once
    k_updFlagCheckNow = 0x2,   // with an automatic request: check whatever the settings say
    k_updFlagShowBox = 0x7,    // nonzero: the dialog shows its automatic-check box
    k_updFlagEndAfter = 0x8,   // after a download: save the caller's state (see below)
};

// Starts a background check when one is due (automatic request) or runs the dialog modally
// (interactive request; needs the caller's Qt application, on its thread).
QV_UPD_EXPORT void QVCheckForUpdateW(uint32_t productId, const char16_t* remotePath,
                                     const char16_t* version, uint32_t flags, uint32_t languageId);
// The same with UTF-8 texts.
QV_UPD_EXPORT void QVCheckForUpdateA(uint32_t productId, const char* remotePath,
                                     const char* version, uint32_t flags, uint32_t languageId);

// The program's file version "major.minor.build.revision". W: the text's length; with a
// buffer, as much as fits and a terminator. A: without a buffer the UTF-8 size with its
// terminator plus 2; with one, the bytes written with the terminator (0 when too small).
QV_UPD_EXPORT int QVGetModuleVersionStringA(char* buffer, int capacity);
QV_UPD_EXPORT int QVGetModuleVersionStringW(char16_t* buffer, int capacity);

// Per-product settings. The setters answer whether the store took the value.
QV_UPD_EXPORT int QVSetAutoUpdateCheck(uint32_t productId, uint32_t on);
QV_UPD_EXPORT int QVGetAutoUpdateCheck(uint32_t productId);
QV_UPD_EXPORT int QVSetUpdateFrequency(uint32_t productId, uint32_t days);
QV_UPD_EXPORT uint32_t QVGetUpdateFrequency(uint32_t productId);
QV_UPD_EXPORT uint32_t QVGetNextUpdateDays(uint32_t productId);
QV_UPD_EXPORT int QVSetNextUpdateDays(uint32_t productId, uint32_t days);

// A downloaded installer is never started; a request with k_updFlagEndAfter instead calls
// this routine of the caller (its state saved) once the download is complete.
QV_UPD_EXPORT void QVSetSaveStateCallback(void (*saveState)());

// Stops every installer download under way and waits up to `milliseconds` for them to end with
// their partial files removed (the caller's exit); 1 when none is left, else 0.
QV_UPD_EXPORT int QVCancelUpdateDownloads(int milliseconds);
