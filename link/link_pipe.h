// The local link: a Unix-domain stream socket named qv88 (qv88_N for instance N) in a
// folder only this user can enter, served by a thread that accepts one peer of the same
// user; a send-only client mode; and an off mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why the link callback is called: a peer connected, left, or bytes wait.
enum TLinkReason : int { k_linkConnected = 0, k_linkDisconnected = 1, k_linkDataWaiting = 2 };
using TLinkCallback = void (*)(int reason);

enum TLinkMode : int { k_linkModeServer = 0, k_linkModeClient = 1, k_linkModeOff = 2 };

// The socket's base name, and how many instance numbers are tried before giving up.
inline constexpr const char* k_linkPipeBaseName = "qv88";
inline constexpr unsigned k_linkMaxInstances = 64;
// The receive buffer, refilled only when empty.
inline constexpr std::size_t k_linkPipeBufferSize = 4096;
// Replies a connection may hold back, not yet taken by its peer: the largest packet with room
// to spare. A peer that lets more pile up does not read and is dropped.
inline constexpr std::size_t k_linkSendQueueBytes =
    (std::size_t(16) << 20) + (std::size_t(1) << 20);

// The folder of the sockets and their lock files. Empty (the default) means
// $XDG_RUNTIME_DIR/QVTavrin, or QVTavrin-<uid> in the temporary folder when that is unset.
// Tests set one of their own. Takes effect at the next server opening.
void LinkSetRuntimeFolder(std::string folder);
// The folder in use, created with mode 0700 when missing; nothing when it cannot be made or
// is not a folder of this user's that only this user can enter.
std::optional<std::string> LinkRuntimeFolder();
// "qv88" or "qv88_N".
std::string LinkPipeName(unsigned instance);

void LinkSetMode(int mode);
int LinkMode();
// Opens by the mode. Server: the first free instance number (claimed by a lock file held for
// the life of the process, so a socket a crash left behind is replaced and a restart gets
// the same number) becomes the data folder's; choosing server mode again while serving
// keeps the instance. Client: connects to the lowest-numbered instance that is not this
// program's own. Off: drops a client connection. False when the mode's socket could not
// be opened.
bool LinkOpenPipe(TLinkCallback callback);
// Stops the thread, closes every socket and releases the instance (tests, the end).
void LinkClosePipe();
// The instance served (0 when not serving).
unsigned LinkPipeInstance();

// The serving thread's body (started by LinkOpenPipe in server mode).
void LinkPipeServerThread();

// Copies up to n bytes from the served peer, waiting up to timeoutMs for each refill after
// the last bytes arrived (0 returns at once). Returns the bytes copied.
std::size_t LinkPipeRead(std::uint8_t* buffer, std::size_t n, std::uint32_t timeoutMs);
// Writes to the connected peer, else to the client connection, never waiting: what the
// socket has no room for now is queued for that connection and goes on as the peer reads
// (on later writes, the pump's polls and the serving thread). Returns the bytes taken. A
// connection whose queue would pass k_linkSendQueueBytes is dropped and the bytes that did
// not fit are not counted; a broken one takes nothing more.
std::size_t LinkPipeWrite(const std::uint8_t* bytes, std::size_t n);
// Bytes queued for the connection that writes go to (tests).
std::size_t LinkPipeQueuedBytes();
// A number that names the connection bytes are read from now, never reused; 0 with none.
// A peer that left with bytes unread stays that connection until they are read, then the
// served peer is. Whatever was received from a peer, and what waits to be sent to it, lives
// and ends with its connection.
std::uint64_t LinkPipePeerId();
// Binds this thread's reads and replies to the connection named `id` (0: unbound, the current
// one): while bound, reads find nothing unless that connection is the one read from, and
// writes are dropped (0 taken) unless it is still the served peer. Returns the binding before.
std::uint64_t LinkPipeBindPeer(std::uint64_t id);
// Called by the serving thread on each of its turns (about every 100 ms, and whenever bytes
// wait): the protocol's answers for a calculator thread that does not come. True when it left
// work for the calculator thread, which the callback is then told of (bytes wait). Null: none.
using TLinkServeHook = bool (*)();
void LinkPipeSetServeHook(TLinkServeHook hook);
bool LinkIsPipeConnected();
bool LinkIsPipeClientMode();
// Bytes waiting: -1 without a connection to read from, else those in the receive buffer and
// the socket; waits up to waitMs for the first one.
long LinkPipeWaiting(std::uint32_t waitMs);
// Up to n bytes that wait, without taking them (refills the empty buffer without waiting).
std::size_t LinkPipePeek(std::uint8_t* buffer, std::size_t n);
// Drops everything received and not yet read (a packet that broke its framing).
void LinkPipeDiscardInput();

// Takes a connected socket as the served peer (tests with a socketpair); the pipe thread
// is not involved. The link owns the descriptor.
void LinkPipeAdoptPeer(int fd);
