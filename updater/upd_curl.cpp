#include "updater/upd_curl.h"

#include "platform/dyn_library.h"

namespace {

// The library's run-time name for the interface of the headers compiled against.
constexpr char k_curlLibrary[] = "libcurl.so.4";

bool Open(TUpdCurl& calls) {
    // Never closed: handles and global state live until the process ends.
    void* library = DynOpen(k_curlLibrary);
    if (!library) return false;
    const bool bound = DynBind(library, "curl_global_init", calls.globalInit) &&
                       DynBind(library, "curl_easy_init", calls.easyInit) &&
                       DynBind(library, "curl_easy_setopt", calls.easySetopt) &&
                       DynBind(library, "curl_easy_perform", calls.easyPerform) &&
                       DynBind(library, "curl_easy_getinfo", calls.easyGetinfo) &&
                       DynBind(library, "curl_easy_cleanup", calls.easyCleanup) &&
                       DynBind(library, "curl_easy_escape", calls.easyEscape) &&
                       DynBind(library, "curl_free", calls.free);
    if (!bound) return false;
    return calls.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const TUpdCurl* UpdCurl() { return DynCalls<TUpdCurl, Open>(); }
