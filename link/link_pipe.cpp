// The local link over a Unix-domain stream socket: the instance claim, the serving thread,
// the client connection and the buffered reads.

#include "link/link_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hal_data_folder.h"

namespace {

constexpr int k_threadTickMs = 100;

// One connection with everything kept for it: its descriptor (closed when the last user lets
// go, so that the serving thread can drop a peer while the calculator thread still reads from
// it), the bytes received and not yet read, and the replies the peer has not yet taken. All
// of it goes with the connection, so a new peer never sees what was meant for an old one.
struct TSocket {
    explicit TSocket(int fd) : m_fd(fd), m_id(NextSocketId()) {}
    ~TSocket() { ::close(m_fd); }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    static std::uint64_t NextSocketId() {
        static std::atomic<std::uint64_t> s_next{1};
        return s_next++;
    }

    int m_fd;
    std::uint64_t m_id;  // never 0, never reused

    // Received, not yet read: the calculator thread's alone; refilled only when empty.
    std::uint8_t m_in[k_linkPipeBufferSize] = {};
    std::size_t m_pos = 0;
    std::size_t m_end = 0;

    // Accepted for sending, not yet taken by the socket, in pieces as they came (no piece is
    // ever copied again): under the state's send lock.
    std::deque<std::vector<std::uint8_t>> m_out;
    std::size_t m_outPos = 0;  // sent of the front piece
    std::size_t m_queued = 0;  // bytes in all pieces, less m_outPos
};
using TSocketRef = std::shared_ptr<TSocket>;

struct TPipeState {
    std::mutex m_openLock;  // opening and closing
    std::string m_folderOverride;
    int m_mode = k_linkModeServer;
    int m_listenFd = -1;
    int m_lockFd = -1;
    bool m_serving = false;
    unsigned m_instance = 0;
    std::string m_socketPath;

    std::mutex m_peerLock;
    TSocketRef m_peer;    // the served peer
    // A served peer that left with bytes not yet read: they are still read (and handled, with
    // every reply to them dropped) before the next peer's, then it is let go.
    TSocketRef m_leaving;
    TSocketRef m_client;  // client mode's connection
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_clientMode{false};
    std::atomic<TLinkCallback> m_callback{nullptr};

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_signalLock;
    std::condition_variable m_consumed;
    bool m_signalled = false;  // "bytes wait" told, nothing read since

    std::mutex m_sendLock;  // every connection's queue of replies
    // Every connection's received bytes (m_in, m_pos, m_end) and the choice of m_leaving:
    // read by the calculator thread, and by the serving thread's hook while it is busy.
    std::mutex m_readLock;
    std::atomic<TLinkServeHook> m_serveHook{nullptr};
};

// The connection the replies and reads of this thread are bound to (0: the current one).
thread_local std::uint64_t t_boundPeer = 0;

TPipeState& State() {
    static TPipeState* state = new TPipeState;  // lives as long as the threads may
    return *state;
}

TSocketRef Peer() {
    std::lock_guard<std::mutex> hold(State().m_peerLock);
    return State().m_peer;
}

TSocketRef Client() {
    std::lock_guard<std::mutex> hold(State().m_peerLock);
    return State().m_client;
}

void Notify(int reason) {
    if (TLinkCallback callback = State().m_callback.load()) callback(reason);
}

void MarkConsumed() {
    TPipeState& s = State();
    std::lock_guard<std::mutex> hold(s.m_signalLock);
    s.m_signalled = false;
    s.m_consumed.notify_all();
}

// A peer is trusted only when it runs as this user.
bool SameUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return size == sizeof cred && cred.uid == geteuid();
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The folder exists (made when missing), is a real folder of this user's, and nobody else
// may enter it.
bool PrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/QVTavrin";
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp && temp[0] == '/' ? temp : "/tmp";
    return base + "/QVTavrin-" + std::to_string(geteuid());
}

// Claims instance n: its lock file, then a fresh socket in place of any left behind.
bool ClaimInstance(const std::string& folder, unsigned n) {
    TPipeState& s = State();
    std::string base = folder + "/" + LinkPipeName(n);
    int lockFd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) return false;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return false;
    }
    sockaddr_un address;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0 && FillAddress(base, address);
    if (ok) {
        ::unlink(base.c_str());
        ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(fd, 1) == 0;
    }
    if (!ok) {
        if (fd >= 0) ::close(fd);
        ::close(lockFd);
        return false;
    }
    s.m_listenFd = fd;
    s.m_lockFd = lockFd;
    s.m_instance = n;
    s.m_socketPath = base;
    return true;
}

void DropPeer() {
    TPipeState& s = State();
    {
        std::lock_guard<std::mutex> hold(s.m_peerLock);
        s.m_peer.reset();
    }
    s.m_connected = false;
    MarkConsumed();
}

// The served peer left: the next one may come at once. What it sent and was not read yet is
// still read first; what waits to be sent to it is never sent.
void Leave(const TSocketRef& peer) {
    TPipeState& s = State();
    {
        std::lock_guard<std::mutex> hold(s.m_peerLock);
        if (s.m_peer != peer) return;
        s.m_leaving = peer;
        s.m_peer.reset();
    }
    s.m_connected = false;
    MarkConsumed();
    Notify(k_linkDisconnected);
    Notify(k_linkDataWaiting);
}

// Received bytes not yet read. Under the read lock.
bool HasUnread(TSocket& socket) {
    if (socket.m_pos < socket.m_end) return true;
    int waiting = 0;
    return ::ioctl(socket.m_fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

// The connection bytes are read from now: a peer that left, while it has unread bytes,
// then the served one. Under the read lock.
TSocketRef Source() {
    TPipeState& s = State();
    std::lock_guard<std::mutex> hold(s.m_peerLock);
    if (s.m_leaving && !HasUnread(*s.m_leaving)) s.m_leaving.reset();
    return s.m_leaving ? s.m_leaving : s.m_peer;
}

// The connection this thread reads from: the one it is bound to, while that one is still
// the source, else nothing; the source when unbound. Under the read lock.
TSocketRef ReadSource() {
    TSocketRef source = Source();
    if (t_boundPeer != 0 && (!source || source->m_id != t_boundPeer)) return nullptr;
    return source;
}

std::size_t Queued(const TSocket& socket) { return socket.m_queued; }

// Sends what the socket takes at once, never waiting for room. `failed` tells a connection
// that broke (the peer is gone) from one that is only full.
std::size_t SendNow(int fd, const std::uint8_t* bytes, std::size_t n, bool& failed) {
    std::size_t sent = 0;
    failed = false;
    while (sent < n) {
        ssize_t put = ::send(fd, bytes + sent, n - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += std::size_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        failed = !(put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    return sent;
}

// Moves queued replies into the socket as far as it takes them now. False when the
// connection broke; its queue is then emptied. Under the send lock.
bool FlushLocked(TSocket& socket) {
    while (!socket.m_out.empty()) {
        const std::vector<std::uint8_t>& piece = socket.m_out.front();
        bool failed = false;
        std::size_t left = piece.size() - socket.m_outPos;
        std::size_t sent = SendNow(socket.m_fd, piece.data() + socket.m_outPos, left, failed);
        if (failed) {
            socket.m_out.clear();
            socket.m_outPos = socket.m_queued = 0;
            return false;
        }
        socket.m_queued -= sent;
        if (sent < left) {
            socket.m_outPos += sent;
            return true;
        }
        socket.m_out.pop_front();
        socket.m_outPos = 0;
    }
    return true;
}

void FlushQueued(const TSocketRef& socket) {
    if (!socket) return;
    std::lock_guard<std::mutex> hold(State().m_sendLock);
    FlushLocked(*socket);
}

bool HasQueued(const TSocketRef& socket) {
    std::lock_guard<std::mutex> hold(State().m_sendLock);
    return socket && Queued(*socket) != 0;
}

// Accepts one waiting connection: kept when none is served and it is this user's.
void AcceptOne(int listenFd) {
    TPipeState& s = State();
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (s.m_connected || !SameUser(fd)) {
        ::close(fd);
        return;
    }
    // Connected before the peer is seen: whoever reads a request from it must find the link
    // up to answer it.
    s.m_connected = true;
    {
        std::lock_guard<std::mutex> hold(s.m_peerLock);
        s.m_peer = std::make_shared<TSocket>(fd);
    }
    Notify(k_linkConnected);
}

// With a peer: notices its leaving, and tells of waiting bytes, then sleeps until they
// are read (or re-tells every tick) instead of spinning.
void WatchPeer(int listenFd, const TSocketRef& peer) {
    TPipeState& s = State();
    // Room in the socket lets queued replies go on while the calculator thread is busy.
    short events = POLLIN | (HasQueued(peer) ? POLLOUT : 0);
    pollfd fds[2] = {{peer->m_fd, events, 0}, {listenFd, POLLIN, 0}};
    if (::poll(fds, 2, k_threadTickMs) <= 0) return;
    if (fds[0].revents & POLLOUT) FlushQueued(peer);
    // The peer first: one that left makes room for the one waiting to be accepted, even
    // with bytes of its own still unread.
    ssize_t got = -1;
    bool gone = (fds[0].revents & (POLLHUP | POLLERR)) != 0;
    if (!gone && (fds[0].revents & POLLIN)) {
        std::uint8_t probe;
        got = ::recv(peer->m_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    }
    if (gone) {
        Leave(peer);
        if (fds[1].revents & POLLIN) AcceptOne(listenFd);
        return;
    }
    if (fds[1].revents & POLLIN) AcceptOne(listenFd);
    if (got <= 0) return;
    {
        std::lock_guard<std::mutex> hold(s.m_signalLock);
        s.m_signalled = true;
    }
    Notify(k_linkDataWaiting);
    std::unique_lock<std::mutex> wait(s.m_signalLock);
    s.m_consumed.wait_for(wait, std::chrono::milliseconds(k_threadTickMs),
                          [&] { return !s.m_signalled || s.m_stop; });
}

}  // namespace

void LinkPipeServerThread() {
    TPipeState& s = State();
    int listenFd = s.m_listenFd;
    while (!s.m_stop) {
        FlushQueued(Client());
        TLinkServeHook hook = s.m_serveHook.load();
        if (hook && hook()) Notify(k_linkDataWaiting);
        TSocketRef peer = Peer();
        if (peer) {
            WatchPeer(listenFd, peer);
            continue;
        }
        pollfd fd = {listenFd, POLLIN, 0};
        if (::poll(&fd, 1, k_threadTickMs) > 0 && (fd.revents & POLLIN)) AcceptOne(listenFd);
    }
}

void LinkSetRuntimeFolder(std::string folder) {
    std::lock_guard<std::mutex> hold(State().m_openLock);
    State().m_folderOverride = std::move(folder);
}

std::optional<std::string> LinkRuntimeFolder() {
    std::string folder = State().m_folderOverride.empty() ? DefaultFolder() : State().m_folderOverride;
    if (!PrivateFolder(folder)) return std::nullopt;
    return folder;
}

std::string LinkPipeName(unsigned instance) {
    std::string name = k_linkPipeBaseName;
    if (instance) name += "_" + std::to_string(instance);
    return name;
}

void LinkSetMode(int mode) { State().m_mode = mode; }
int LinkMode() { return State().m_mode; }

namespace {

bool OpenServer() {
    TPipeState& s = State();
    if (s.m_serving) return true;
    std::optional<std::string> folder = LinkRuntimeFolder();
    if (!folder) return false;
    for (unsigned n = 0; n < k_linkMaxInstances; ++n) {
        if (!ClaimInstance(*folder, n)) continue;
        s.m_serving = true;
        HalSetInstanceNumber(n);
        s.m_stop = false;
        s.m_thread = std::thread(LinkPipeServerThread);
        return true;
    }
    return false;
}

bool OpenClient() {
    TPipeState& s = State();
    std::optional<std::string> folder = LinkRuntimeFolder();
    if (!folder) return false;
    for (unsigned n = 0; n < k_linkMaxInstances; ++n) {
        if (s.m_serving && n == s.m_instance) continue;
        sockaddr_un address;
        if (!FillAddress(*folder + "/" + LinkPipeName(n), address)) return false;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            SameUser(fd)) {
            std::lock_guard<std::mutex> hold(s.m_peerLock);
            s.m_client = std::make_shared<TSocket>(fd);
            return true;
        }
        ::close(fd);
    }
    return false;
}

void DropClient() {
    std::lock_guard<std::mutex> hold(State().m_peerLock);
    State().m_client.reset();
}

// Ends a connection that does not take its replies: the served peer is let go (and told so
// by the socket's end), the client connection closed.
void DropConnection(const TSocketRef& target, bool served) {
    ::shutdown(target->m_fd, SHUT_RDWR);
    if (served) {
        if (Peer() == target) {
            DropPeer();
            Notify(k_linkDisconnected);
        }
        return;
    }
    std::lock_guard<std::mutex> hold(State().m_peerLock);
    if (State().m_client == target) State().m_client.reset();
}

}  // namespace

bool LinkOpenPipe(TLinkCallback callback) {
    TPipeState& s = State();
    std::lock_guard<std::mutex> hold(s.m_openLock);
    DropClient();
    s.m_clientMode = false;
    switch (s.m_mode) {
    case k_linkModeClient:
        // The flag holds whether or not a server answered: the program then only sends.
        s.m_clientMode = true;
        return OpenClient();
    case k_linkModeServer:
        s.m_callback = callback;
        return OpenServer();
    default:
        return true;
    }
}

void LinkClosePipe() {
    TPipeState& s = State();
    std::lock_guard<std::mutex> hold(s.m_openLock);
    s.m_stop = true;
    MarkConsumed();
    if (s.m_thread.joinable()) s.m_thread.join();
    DropPeer();
    {
        std::lock_guard<std::mutex> hold(s.m_peerLock);
        s.m_leaving.reset();
    }
    DropClient();
    s.m_clientMode = false;
    if (s.m_serving) {
        ::close(s.m_listenFd);
        ::unlink(s.m_socketPath.c_str());
        ::close(s.m_lockFd);  // releases the instance
    }
    s.m_listenFd = s.m_lockFd = -1;
    s.m_serving = false;
    s.m_instance = 0;
    s.m_callback = nullptr;
    s.m_mode = k_linkModeServer;
}

unsigned LinkPipeInstance() { return State().m_instance; }

std::size_t LinkPipeRead(std::uint8_t* buffer, std::size_t n, std::uint32_t timeoutMs) {
    TPipeState& s = State();
    std::size_t copied = 0;
    for (;;) {
        TSocketRef source;
        {
            std::lock_guard<std::mutex> hold(s.m_readLock);
            source = ReadSource();
            if (!source) return copied;
            TSocket& in = *source;
            while (copied < n) {
                if (in.m_pos < in.m_end) {
                    std::size_t take = std::min(n - copied, in.m_end - in.m_pos);
                    std::memcpy(buffer + copied, in.m_in + in.m_pos, take);
                    in.m_pos += take;
                    copied += take;
                    continue;
                }
                in.m_pos = in.m_end = 0;
                ssize_t got = ::recv(in.m_fd, in.m_in, sizeof in.m_in, MSG_DONTWAIT);
                if (got > 0) {
                    in.m_end = std::size_t(got);
                    MarkConsumed();
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EINTR) || timeoutMs == 0)
                    return copied;
                break;
            }
            if (copied == n) return copied;
        }
        // The wait for more is made without the read lock.
        pollfd fd = {source->m_fd, POLLIN, 0};
        if (::poll(&fd, 1, int(timeoutMs)) <= 0) return copied;
    }
}

std::size_t LinkPipeWrite(const std::uint8_t* bytes, std::size_t n) {
    TPipeState& s = State();
    TSocketRef target;
    bool served = false;
    bool overflow = false;
    std::size_t accepted = 0;
    {
        std::lock_guard<std::mutex> hold(s.m_sendLock);
        served = s.m_connected;
        target = served ? Peer() : Client();
        if (!target) return 0;
        // A reply goes to the peer whose packet asked for it, or nowhere.
        if (t_boundPeer != 0 && (!served || target->m_id != t_boundPeer)) return 0;
        if (!FlushLocked(*target)) return 0;
        // Replies keep their order: straight into the socket only behind an empty queue.
        if (Queued(*target) == 0) {
            bool failed = false;
            accepted = SendNow(target->m_fd, bytes, n, failed);
            if (failed) return accepted;
        }
        std::size_t rest = n - accepted;
        if (rest != 0 && Queued(*target) + rest > k_linkSendQueueBytes) {
            overflow = true;
        } else if (rest != 0) {
            target->m_out.emplace_back(bytes + accepted, bytes + n);
            target->m_queued += rest;
            accepted = n;
        }
    }
    // A peer that lets this much pile up does not read: it is dropped instead of holding
    // the calculator thread or its memory.
    if (overflow) DropConnection(target, served);
    return accepted;
}

bool LinkIsPipeConnected() { return State().m_connected; }
bool LinkIsPipeClientMode() { return State().m_clientMode; }

std::size_t LinkPipeQueuedBytes() {
    TPipeState& s = State();
    TSocketRef target = s.m_connected ? Peer() : Client();
    std::lock_guard<std::mutex> hold(s.m_sendLock);
    return target ? Queued(*target) : 0;
}

std::uint64_t LinkPipePeerId() {
    std::lock_guard<std::mutex> hold(State().m_readLock);
    TSocketRef source = Source();
    return source ? source->m_id : 0;
}

std::uint64_t LinkPipeBindPeer(std::uint64_t id) {
    std::uint64_t before = t_boundPeer;
    t_boundPeer = id;
    return before;
}

long LinkPipeWaiting(std::uint32_t waitMs) {
    TPipeState& s = State();
    FlushQueued(Client());
    FlushQueued(Peer());
    TSocketRef source;
    int waiting = 0;
    {
        std::lock_guard<std::mutex> hold(s.m_readLock);
        source = ReadSource();
        if (!source) return -1;
        if (source->m_pos < source->m_end) return 1;
        if (::ioctl(source->m_fd, FIONREAD, &waiting) != 0) return 0;
    }
    if (waiting > 0 || waitMs == 0) return waiting;
    pollfd fd = {source->m_fd, POLLIN, 0};
    if (::poll(&fd, 1, int(waitMs)) <= 0) return 0;
    if (::ioctl(source->m_fd, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

std::size_t LinkPipePeek(std::uint8_t* buffer, std::size_t n) {
    std::lock_guard<std::mutex> hold(State().m_readLock);
    TSocketRef source = ReadSource();
    if (!source) return 0;
    TSocket& in = *source;
    if (in.m_pos == in.m_end) {
        in.m_pos = in.m_end = 0;
        ssize_t got = ::recv(in.m_fd, in.m_in, sizeof in.m_in, MSG_DONTWAIT);
        if (got <= 0) return 0;
        in.m_end = std::size_t(got);
        MarkConsumed();
    }
    std::size_t take = std::min(n, in.m_end - in.m_pos);
    std::memcpy(buffer, in.m_in + in.m_pos, take);
    return take;
}

void LinkPipeDiscardInput() {
    std::lock_guard<std::mutex> hold(State().m_readLock);
    TSocketRef source = ReadSource();
    if (!source) return;
    TSocket& in = *source;
    in.m_pos = in.m_end = 0;
    // Only what waits now: a peer that keeps sending cannot hold the thread here.
    int waiting = 0;
    if (::ioctl(in.m_fd, FIONREAD, &waiting) != 0) waiting = 0;
    for (std::size_t left = std::size_t(waiting); left > 0;) {
        ssize_t got = ::recv(in.m_fd, in.m_in, std::min(left, sizeof in.m_in), MSG_DONTWAIT);
        if (got <= 0) break;
        left -= std::size_t(got);
    }
    MarkConsumed();
}

void LinkPipeSetServeHook(TLinkServeHook hook) { State().m_serveHook = hook; }

void LinkPipeAdoptPeer(int fd) {
    TPipeState& s = State();
    s.m_connected = true;
    {
        std::lock_guard<std::mutex> hold(s.m_peerLock);
        s.m_leaving.reset();
        s.m_peer = std::make_shared<TSocket>(fd);
    }
}
