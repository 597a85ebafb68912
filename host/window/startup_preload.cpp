// The start-up preload: plain threads, each ending with its one result.

#include "host/window/startup_preload.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>
#include <thread>

#include "host/window/window_settings.h"

namespace {

struct TPreloadedSkin {
    std::string name;
    TSkin skin;
    bool loaded = false;
};

std::optional<std::future<TPreloadedSkin>> s_skin;

TPreloadedSkin LoadSkin(const std::string& name) {
    TPreloadedSkin out;
    out.name = name;
    // Only the direct reader: Qt's general one looks for plugins through the application
    // object, which the window thread may be building meanwhile.
    out.loaded = out.skin.Load(name, TSkinPictureReaders::Direct);
    return out;
}

}  // namespace

void HostStartPreload() {
    // Qt's font database starts fontconfig the same way and keeps what is current.
    std::thread([] { FcInit(); }).detach();
    // Qt takes the first thread that makes one of its objects for the application's main
    // thread: the settings are read here, before the helper makes any.
    std::string name = HostSavedSkinName(*HostWindowSettings());
    std::promise<TPreloadedSkin> promise;
    s_skin = promise.get_future();
    std::thread([p = std::move(promise), name = std::move(name)]() mutable {
        p.set_value(LoadSkin(name));
    }).detach();
}

bool HostTakePreloadedSkin(const std::string& name, TSkin& skin) {
    if (!s_skin) return false;
    TPreloadedSkin preloaded = s_skin->get();
    s_skin.reset();
    if (!preloaded.loaded || preloaded.name != name) return false;
    skin = std::move(preloaded.skin);
    return true;
}
