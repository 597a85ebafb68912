// How the update checker talks to its server: list a folder, ask a file's size, fetch a file
// into an open descriptor. The FTP implementation runs on libcurl; tests put in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "updater/upd_settings.h"

enum class TUpdNet {
    Ok,
    NoConnection,  // nothing answered, the connection broke, or the server spoke nonsense
    NotFound,      // the server answered, but has no such folder or file
    Failed,        // anything else: a local write failed
    Cancelled,     // the caller asked the transfer to stop
    TooSlow,       // the transfer stayed below the server's speed floor for its whole time
    SizeMismatch,  // the file came shorter or longer than its announced size
};

class TUpdTransport {
public:
    virtual ~TUpdTransport() = default;
    // The names in a folder ("/pub/dir/").
    virtual TUpdNet List(const std::string& folder, std::vector<std::string>* names) = 0;
    virtual TUpdNet Size(const std::string& path, uint64_t* size) = 0;
    // Writes the file to `fd`, calling `progress` with the bytes so far; the file must be
    // exactly `expected` bytes long (more or fewer is SizeMismatch). `cancelled` is asked at
    // least once a second and ends the transfer when it answers true.
    virtual TUpdNet Fetch(const std::string& path, int fd, uint64_t expected,
                          const std::function<void(uint64_t)>& progress,
                          const std::function<bool()>& cancelled) = 0;
};

// Anonymous passive FTP to the server.
std::unique_ptr<TUpdTransport> UpdNewFtpTransport(const TUpdServer& server);

// The transport the checks use (tests replace it; null puts FTP back).
using TUpdTransportFactory = std::function<std::unique_ptr<TUpdTransport>(const TUpdServer&)>;
void UpdSetTransportFactory(TUpdTransportFactory factory);
std::unique_ptr<TUpdTransport> UpdNewTransport(const TUpdServer& server);
