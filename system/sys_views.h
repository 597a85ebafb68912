// Views: the view record that every app view and system view fills in, the system view
// table (filled by registration from the directories above the system core), the view
// switch and the app view keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TQueuedEvent;

// One view. Views 0-5 of an app are Symbolic, Plot, Numeric and their three setups.
struct TViewRecord {
    // Builds the view's windows, pushes its soft keys and focuses it; a record without one
    // is never opened.
    void (*m_enter)(const TViewRecord* view) = nullptr;
    // Tears the view down; given the record being entered (null during save-all).
    void (*m_leave)(const TViewRecord* next) = nullptr;
    // The view-state chunk written into calc.settings; null writes the identity (8 bytes).
    void (*m_saveState)(const TViewRecord* view, std::vector<std::uint8_t>& out) = nullptr;
    std::int32_t m_appIndex = -1;  // -1: a system view
    std::int32_t m_viewNumber = 0;
    // Given the chunk back at start-up; null ignores it. True when it took the chunk (or the
    // chunk held nothing to take); false when a value failed its checks or the chunk is
    // malformed, and then nothing of it was taken: the view stays as a fresh entry shows it.
    bool (*m_restoreState)(const TViewRecord* view, std::size_t count,
                           const std::uint8_t* data) = nullptr;
    // The title; a "?" in it stands for the current app's name.
    std::uint32_t m_titleId = 0;
    std::uint32_t m_helpId = 604;  // 604: no topic of its own
    // Sees every event before the shift and alpha layers; true consumes it.
    bool (*m_keyHook)(TQueuedEvent& event) = nullptr;
};

// System view numbers.
enum : int {
    k_viewHome = 0,
    k_viewHomeModes = 1,
    k_viewMemoryManager = 2,
    k_viewAppLibrary = 3,
    k_viewAppNote = 4,
    k_viewMatrixCatalog = 5,
    k_viewMatrixEditor = 6,
    k_viewListCatalog = 7,
    k_viewListEditor = 8,
    k_viewProgramCatalog = 9,
    k_viewProgramEditor = 10,
    k_viewNoteCatalog = 11,
    k_viewNoteEditor = 12,
};
inline constexpr int k_systemViewCount = 13;

// The directory that builds a system view registers its record at start-up; a later
// registration replaces an earlier one, null removes it. Slot 0 holds the system core's own
// home view until the home screen registers its own.
void SysRegisterSystemView(int n, const TViewRecord* record);
// The record of system view n; null for a number outside 0-12 or a view nobody registered.
const TViewRecord* SysSystemView(int n);

// Makes a view current (null: the home view). Nothing happens when it is current already.
// Otherwise a terminal on top is hidden for the switch, the command line is hidden, the old
// view's leave routine runs, the new view becomes current and its enter routine runs, and a
// terminal hidden here is shown again.
void SysSetView(const TViewRecord* view);
// SysSetView with the home view.
void SysShowHomeView();
// The old view's leave routine (given null) and no view current: save-all's step.
void SysLeaveCurrentView();

// The current view's state chunk: its save routine's, or the identity.
void SysSaveCurrentViewState(std::vector<std::uint8_t>& out);

// Opens view n of the current app, or runs its app program's function of that name
// (null: none) when the program defines one. False, with the error signal, when neither
// exists.
bool SysOpenAppView(int n, const char16_t* name);

// The text with every "?" replaced by the current app's display name.
std::u16string SysExpandAppName(const char16_t* text);
// The text with every "?" replaced by the current app's display name; the result lives in
// one shared buffer until the next call.
const char16_t* SysExpandAppTitle(std::uint32_t textId);
