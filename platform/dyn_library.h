// Shared libraries opened at their first use instead of linked, so that a feature few
// sessions use costs the program's start nothing: the library by its run-time name, its
// functions by name into a table of typed pointers.
#pragma once

#include <dlfcn.h>

// The library, kept open for the rest of the process; null when it cannot be opened.
inline void* DynOpen(const char* runtimeName) { return dlopen(runtimeName, RTLD_NOW | RTLD_LOCAL); }

// Sets slot to the library's function of that name; false when the library has none.
template <typename F>
bool DynBind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

// The table of calls, filled once by `Open` (other threads wait for the first caller); null
// when the library or one of its functions is missing.
template <typename T, bool (*Open)(T&)>
const T* DynCalls() {
    static T calls;
    static const bool opened = Open(calls);
    return opened ? &calls : nullptr;
}
