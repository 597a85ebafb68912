// The App Library (system view 3, key 12): the app instances in the chosen order, started,
// opened at a view, copied under a new name, reset or deleted, sorted and sent.
#pragma once

#include <vector>

struct TAppInstance;
struct TViewRecord;

// Sort modes (the settings' app-sort word).
enum : int { k_appSortChronological = 0, k_appSortAlphabetical = 1, k_appSortGrouped = 2 };

// Rebuilds the display order from the app list and the sort mode.
void CatSortAppList();
const std::vector<TAppInstance*>& CatAppDisplayOrder();
// The sort modes the Sort Apps box offers in a language, in row order: alphabetical order
// only in English.
std::vector<int> CatSortModesOffered(int language);

// The view's enter and leave routines and its record.
void CatOpenAppLibrary(const TViewRecord* view);
void CatCloseAppLibrary(const TViewRecord* next);
const TViewRecord* CatAppLibraryView();

// Moves the instance to the front of the app list (those before it move down by one).
void CatMoveAppToFront(TAppInstance* app);
// The instance on the selected row of the open library; null when none is open.
TAppInstance* CatSelectedLibraryApp();
// Resets every built-in app and deletes every copy (last to first).
void CatClearAllApps();
