// The registry of live heap objects and the developer dump of object trees: every object
// that ObjAlloc handed out and that is not freed yet, with a mark byte for the dump's walk.
#pragma once

#include <cstddef>

#include "language/obj.h"

// Registry. Objects are registered by ObjAlloc and unregistered when freed; the list grows
// with the objects, so it never overflows.
void ObjTrackAdd(TQVObj* o);
void ObjTrackRemove(TQVObj* o);
size_t ObjTrackCount();
void ObjTrackClearMarks();
// Marks a heap object; returns whether it was marked already. Static objects give false.
bool ObjTrackMark(const TQVObj* o);
void ObjTrackForEach(void (*visit)(TQVObj* o, bool marked, void* context), void* context);

// A growable UTF-16 text that the dump writes into.
struct TDumpText {
    char16_t* m_text = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;
    size_t m_limit = SIZE_MAX;  // characters beyond this are dropped
    ~TDumpText();
    void Append(const char16_t* s);
    void Append(const char* ascii);
    void Append(char16_t c);
};

// Marking callback of the dump: true stops the walk at that object.
using TObjDumpMark = bool (*)(const TQVObj* o);

// One line per object: a line break, `depth` spaces, the address in hexadecimal, the type
// name, " f:" flags, " e:" reference count, then the object's contents by kind.
void ObjDebugDumpTree(const TQVObj* o, TDumpText& out, int depth, TObjDumpMark mark);
// The dump of one tree into a buffer of 20000 characters; the length written.
size_t ObjDebugDumpCount(const TQVObj* o);

// The holder of the live objects (the system object) registers a walker that calls `visit`
// for every object it holds; ObjDebugWalkAll dumps those and then every registered object
// that none of them reaches. Returns the number of unreachable objects found.
using TObjRootVisit = void (*)(const TQVObj* root, void* context);
using TObjRootWalker = void (*)(TObjRootVisit visit, void* context);
void ObjSetRootWalker(TObjRootWalker walker);
size_t ObjDebugWalkAll(TDumpText& out);

// Error texts for the dump. The language does not reach the user-interface texts itself:
// the system registers a hook that returns text 587 + code; without it the dump writes
// "Error " and the code.
using TObjErrorTextHook = const char16_t* (*)(int code);
void ObjSetErrorTextHook(TObjErrorTextHook hook);
