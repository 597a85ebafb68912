// The Memory Manager (system view 2, key 82): what each kind of object takes, deleting a kind
// or everything, sending a kind or everything, and opening a kind's catalog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TViewRecord;

// Rows in order: apps, programs, notes, matrices, lists, history.
enum : int {
    k_memApps,
    k_memPrograms,
    k_memNotes,
    k_memMatrices,
    k_memLists,
    k_memHistory,
    k_memRows
};

// The bytes of each row; their sum is the budget less SysFreeMemory.
std::vector<std::int64_t> CatMemoryRowSizes();
// Empties the kind of a row (apps: built-ins reset, copies deleted).
void CatEmptyMemoryRow(int row);
// Sends every object of a row's kind, or of every kind (CLONE: lists, matrices, notes,
// programs, apps), after one link check; stops when the link goes down. The objects sent.
int CatSendMemoryRow(int row);
int CatCloneAll();

void CatOpenMemoryManager(const TViewRecord* view);
void CatCloseMemoryManager(const TViewRecord* next);
const TViewRecord* CatMemoryManagerView();
