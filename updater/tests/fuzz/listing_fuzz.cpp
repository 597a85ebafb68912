// libFuzzer entry for the update server's folder listing: the input's lines are the names the
// server lists. The search picks a listed name (or its last part) or none, and the name a download
// would be saved under never leaves its folder.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "updater/upd_search.h"
#include "updater/upd_transport.h"
#include "updater/upd_version.h"

namespace {

std::vector<std::string> s_listing;

class TListingOnly : public TUpdTransport {
public:
    TUpdNet List(const std::string&, std::vector<std::string>* names) override {
        *names = s_listing;
        return TUpdNet::Ok;
    }
    TUpdNet Size(const std::string&, uint64_t*) override { return TUpdNet::NotFound; }
    TUpdNet Fetch(const std::string&, int, uint64_t, const std::function<void(uint64_t)>&,
                  const std::function<bool()>&) override {
        return TUpdNet::Failed;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        UpdSetTransportFactory([](const TUpdServer&) { return std::make_unique<TListingOnly>(); });
        return true;
    }();
    (void)installed;
    s_listing.clear();
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            s_listing.push_back(line);
            line.clear();
        } else {
            line.push_back(char(data[i]));
        }
    }
    s_listing.push_back(line);
    TUpdServer server;
    server.host = "updates.invalid";
    std::string found;
    if (UpdFindNewerInstaller(server, "/pub/qv/QVSetup.exe", "2.1.3", &found) == k_updFound) {
        bool listed = false;
        // The name as listed, or its last part when the server lists paths.
        for (const std::string& name : s_listing) {
            listed = listed || name == found ||
                     (name.size() > found.size() &&
                      name.compare(name.size() - found.size(), found.size(), found) == 0 &&
                      (name[name.size() - found.size() - 1] == '/' ||
                       name[name.size() - found.size() - 1] == '\\'));
        }
        if (!listed) std::abort();
        const std::string plain = UpdPlainFileName(found);
        if (plain.find('/') != std::string::npos || plain == "." || plain == "..") std::abort();
    }
    return 0;
}
