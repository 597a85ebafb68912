#include "updater/upd_curl.h"

#include <dlfcn.h>

namespace {

// The library's run-time name for the interface of the headers compiled against.
constexpr char k_curlLibrary[] = "libcurl.so.4";

template <typename F>
bool Bind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

bool Open(TUpdCurl& calls) {
    // Never closed: handles and global state live until the process ends.
    void* library = dlopen(k_curlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    const bool bound = Bind(library, "curl_global_init", calls.globalInit) &&
                       Bind(library, "curl_easy_init", calls.easyInit) &&
                       Bind(library, "curl_easy_setopt", calls.easySetopt) &&
                       Bind(library, "curl_easy_perform", calls.easyPerform) &&
                       Bind(library, "curl_easy_getinfo", calls.easyGetinfo) &&
                       Bind(library, "curl_easy_cleanup", calls.easyCleanup) &&
                       Bind(library, "curl_easy_escape", calls.easyEscape) &&
                       Bind(library, "curl_free", calls.free);
    if (!bound) return false;
    return calls.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const TUpdCurl* UpdCurl() {
    // A function-local static: initialised once, other threads wait for it.
    static TUpdCurl calls;
    static const bool opened = Open(calls);
    return opened ? &calls : nullptr;
}
