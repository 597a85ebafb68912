// The home view (system view 0): its enter and leave routines, its saved state, and the
// start-up registration of the home screen's system views.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

void HomeOpen(const TViewRecord* view);
void HomeClose(const TViewRecord* next);
// Five words {-1, 0, cursor, scroll start, text bytes or 0}, then the line's UTF-16 text
// (with its terminator) while the line is being edited.
void HomeSaveState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool HomeRestoreState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);

const TViewRecord* HomeViewRecord();
// The home screen's start-up step: registers its system views, the history's textbook
// pictures and the editor's rich-text helpers; call before the system starts up.
void HomeInstall();
