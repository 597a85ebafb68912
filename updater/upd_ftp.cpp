// The FTP transport on libcurl (opened at the first transfer): anonymous login and passive
// mode are libcurl's defaults; only the ftp scheme is allowed, and every wait has a limit so
// that a silent server cannot hold a worker for ever.

#include <unistd.h>

#include <mutex>

#include "updater/upd_curl.h"
#include "updater/upd_transport.h"

namespace {

std::mutex s_factoryLock;
TUpdTransportFactory s_factory;

// A host name or an IP literal, nothing a URL could read as more than a host.
bool PlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    return true;
}

TUpdNet Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return TUpdNet::Ok;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return TUpdNet::NotFound;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            return TUpdNet::Failed;
        default:
            return TUpdNet::NoConnection;
    }
}

struct Sink {
    int fd = -1;
    uint64_t expected = 0;
    uint64_t total = 0;
    std::string text;
    const std::function<void(uint64_t)>* progress = nullptr;
    const std::function<bool()>* cancelled = nullptr;
    bool failed = false;
    bool oversized = false;
    bool stopped = false;
};

// libcurl calls this at least once a second, data or not: the cancel is seen even while the
// server sends nothing.
int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->cancelled && *sink->cancelled && (*sink->cancelled)()) {
        sink->stopped = true;
        return 1;
    }
    return 0;
}

size_t WriteText(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->text.size() + n > (1u << 20)) return 0;  // a listing has no business being larger
    sink->text.append(data, n);
    return n;
}

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->total + n > sink->expected) {
        sink->oversized = true;
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        ssize_t w = write(sink->fd, data + done, n - done);
        if (w <= 0) {
            sink->failed = true;
            return 0;
        }
        done += size_t(w);
    }
    sink->total += n;
    if (sink->progress && *sink->progress) (*sink->progress)(sink->total);
    return n;
}

class FtpTransport : public TUpdTransport {
public:
    explicit FtpTransport(const TUpdServer& server) : m_server(server), m_curl(UpdCurl()) {}

    TUpdNet List(const std::string& folder, std::vector<std::string>* names) override {
        Sink sink;
        CURL* curl = Start(folder.empty() || folder.back() != '/' ? folder + "/" : folder);
        if (!curl) return TUpdNet::NoConnection;
        m_curl->easySetopt(curl, CURLOPT_DIRLISTONLY, 1L);
        m_curl->easySetopt(curl, CURLOPT_WRITEFUNCTION, WriteText);
        m_curl->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
        TUpdNet result = Classify(m_curl->easyPerform(curl));
        m_curl->easyCleanup(curl);
        if (result != TUpdNet::Ok) return result;
        size_t at = 0;
        while (at < sink.text.size()) {
            size_t end = sink.text.find('\n', at);
            if (end == std::string::npos) end = sink.text.size();
            std::string line = sink.text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) names->push_back(line);
            at = end + 1;
        }
        return TUpdNet::Ok;
    }

    TUpdNet Size(const std::string& path, uint64_t* size) override {
        CURL* curl = Start(path);
        if (!curl) return TUpdNet::NoConnection;
        m_curl->easySetopt(curl, CURLOPT_NOBODY, 1L);
        TUpdNet result = Classify(m_curl->easyPerform(curl));
        curl_off_t length = -1;
        if (result == TUpdNet::Ok) {
            m_curl->easyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length < 0) result = TUpdNet::NotFound;
        }
        m_curl->easyCleanup(curl);
        if (result == TUpdNet::Ok) *size = uint64_t(length);
        return result;
    }

    TUpdNet Fetch(const std::string& path, int fd, uint64_t expected,
                  const std::function<void(uint64_t)>& progress,
                  const std::function<bool()>& cancelled) override {
        Sink sink;
        sink.fd = fd;
        sink.expected = expected;
        sink.progress = &progress;
        sink.cancelled = &cancelled;
        CURL* curl = Start(path);
        if (!curl) return TUpdNet::NoConnection;
        m_curl->easySetopt(curl, CURLOPT_WRITEFUNCTION, WriteFile);
        m_curl->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
        m_curl->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
        m_curl->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
        m_curl->easySetopt(curl, CURLOPT_XFERINFODATA, &sink);
        // The transfer runs to the end of the data connection rather than to the size the
        // server announced: a file longer than announced is seen, not silently cut.
        m_curl->easySetopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        m_curl->easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(m_server.lowSpeedBytes));
        m_curl->easySetopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_server.lowSpeedSeconds));
        m_curl->easySetopt(curl, CURLOPT_TIMEOUT, 0L);  // the speed floor is the limit
        const CURLcode code = m_curl->easyPerform(curl);
        m_curl->easyCleanup(curl);
        if (sink.stopped) return TUpdNet::Cancelled;
        if (sink.oversized) return TUpdNet::SizeMismatch;
        if (sink.failed) return TUpdNet::Failed;
        if (code == CURLE_OPERATION_TIMEDOUT) return TUpdNet::TooSlow;
        TUpdNet result = Classify(code);
        if (result == TUpdNet::Ok && sink.total != expected) return TUpdNet::SizeMismatch;
        return result;
    }

private:
    CURL* Start(const std::string& path) {
        if (!m_curl || !PlainHost(m_server.host)) return nullptr;
        CURL* curl = m_curl->easyInit();
        if (!curl) return nullptr;
        std::string url = "ftp://" + m_server.host + ":" + std::to_string(m_server.port);
        // Each path segment escaped, so that a name from the listing stays one file name.
        size_t at = 0;
        while (at < path.size()) {
            size_t slash = path.find('/', at);
            std::string segment =
                path.substr(at, slash == std::string::npos ? path.npos : slash - at);
            if (!segment.empty()) {
                char* escaped = m_curl->easyEscape(curl, segment.c_str(), int(segment.size()));
                url += "/";
                url += escaped ? escaped : "";
                m_curl->free(escaped);
            }
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        if (!path.empty() && path.back() == '/') url += "/";
        m_curl->easySetopt(curl, CURLOPT_URL, url.c_str());
        m_curl->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        m_curl->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        m_curl->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
        m_curl->easySetopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 15L);
        m_curl->easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        m_curl->easySetopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
        // A listing or a size question is small: a server that trickles it is given up.
        m_curl->easySetopt(curl, CURLOPT_TIMEOUT, 60L);
        m_curl->easySetopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
        return curl;
    }

    TUpdServer m_server;
    const TUpdCurl* m_curl;  // null: libcurl is missing, no connection
};

}  // namespace

std::unique_ptr<TUpdTransport> UpdNewFtpTransport(const TUpdServer& server) {
    return std::make_unique<FtpTransport>(server);
}

void UpdSetTransportFactory(TUpdTransportFactory factory) {
    std::lock_guard<std::mutex> lock(s_factoryLock);
    s_factory = std::move(factory);
}

std::unique_ptr<TUpdTransport> UpdNewTransport(const TUpdServer& server) {
    {
        std::lock_guard<std::mutex> lock(s_factoryLock);
        if (s_factory) return s_factory(server);
    }
    return UpdNewFtpTransport(server);
}
