// Copying and changing objects: deep clones, cycle-free item stores, inserting list slots
// and the display flags of whole object trees.
#pragma once

#include "language/obj.h"

// A deep copy with count 0: children cloned and referenced, a call's record kept and its
// auxiliary object cloned. Types 12 and 13 give error 24; a failed allocation error 38.
TQVObj* ObjClone(const TQVObj* obj);

// Stores obj into slot i releasing the old item; when obj is the container, occurs inside
// it or holds it, a clone is stored instead (the original is freed when nothing holds it),
// so that no container ever holds itself. A number that something else holds is cloned
// without a search (it may be an item). Returns the stored object, or an error object when
// the clone failed (nothing is stored then).
TQVObj* ObjSetItemNoCycle(TQVObj* container, int i, TQVObj* obj);

// A new list with end - start zero slots inserted before item `start` (0-based); end = 0
// appends `start` zero slots (the new list then has room to grow further, ObjListRoomFor).
// Errors of ObjNewList come back unchanged; a position outside the list gives error 24.
TQVObj* ObjListInsertSlots(const TQVObj* list, int start, int end);

// The body bytes the allocation behind a heap-owned object holds: at least its body size
// (a pool cell's whole size, a list made with room to spare its room); 0 for static objects.
size_t ObjAllocatedBytes(const TQVObj* o);

// A list of n zero items (n <= 999) whose allocation has room for `room` items, so that it
// can grow to that many without moving (ObjListExtendInPlace).
TQVObj* ObjNewListWithRoom(int n, int room);
// The room a list that grows to n items is given when it must move: about twice its count
// (at most 999), so that a list grown one item at a time is copied a logarithmic number of
// times.
int ObjListRoomFor(int n);
// Extends a list that only its holder sees to n items (zero items appended) within its own
// allocation: true when that had room; false, with nothing changed, when it had not.
bool ObjListExtendInPlace(TQVObj* list, int n);

// Whether lists that only their holder sees grow in place (on unless switched
// off). Off, every growth copies: the tests compare the two.
void ObjSetInPlaceGrowth(bool on);
bool ObjInPlaceGrowth();

// Modes of the deep flag walks.
inline constexpr int k_flagToggle = 0;
inline constexpr int k_flagClear = 1;
inline constexpr int k_flagSet = 2;
inline constexpr int k_flagTest = 0x10;
// The degrees-minutes-seconds flag of the heap-owned reals, complex numbers and matrices of
// a tree, and the polar flag of its heap-owned complex numbers. Test gives true when one
// carries the flag; toggle clears all and gives true when one does, else sets all.
bool ObjSetDmsFlagDeep(TQVObj* obj, int mode);
bool ObjSetComplexFlagDeep(TQVObj* obj, int mode);
