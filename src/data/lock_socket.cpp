// Socket calls of the record locks: POSIX sockets, and Windows sockets under _WIN32.
#include "data/lock_socket.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using NativeSocket = SOCKET;
using PollFd = WSAPOLLFD;
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
using NativeSocket = int;
using PollFd = pollfd;
#endif

namespace orv::net {
namespace {

#ifdef _WIN32
struct WinsockStart {
  WinsockStart() { WSADATA data; WSAStartup(MAKEWORD(2, 2), &data); }
};
// The function-local static runs WSAStartup once, on the first call to any path that resolves an
// address, and later calls do nothing; C++ guarantees that this one-time start is made once even
// when threads race to it.
void startSockets() { static WinsockStart started; }
void closeNative(NativeSocket s) { closesocket(s); }
// FIONBIO takes a flag: 1 turns non-blocking mode on and 0 turns it off, so "blocking" is inverted
// into nonBlocking.
bool setBlocking(NativeSocket s, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
}
int pollSockets(PollFd* fds, size_t count, int ms) { return WSAPoll(fds, static_cast<ULONG>(count), ms); }
// A non-blocking connect on Windows reports WSAEWOULDBLOCK where POSIX reports EINPROGRESS, so
// this check and wouldBlock test the same code.
bool connectPending() { return WSAGetLastError() == WSAEWOULDBLOCK; }
bool wouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }
bool acceptIsTransient() {
  const int e = WSAGetLastError();
  return e == WSAEWOULDBLOCK || e == WSAECONNRESET || e == WSAEINTR;
}
// Windows send raises no signal on a closed peer, so no flag is needed.
constexpr int kSendFlags = 0;
bool isValid(NativeSocket s) { return s != INVALID_SOCKET; }
#else
void startSockets() {}
void closeNative(NativeSocket s) { ::close(s); }
bool setBlocking(NativeSocket s, bool blocking) {
  // The current flags are read first so that only O_NONBLOCK changes and the other file status
  // flags are kept.
  const int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(s, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}
int pollSockets(PollFd* fds, size_t count, int ms) { return ::poll(fds, count, ms); }
bool connectPending() { return errno == EINPROGRESS; }
// EINTR counts as would-block: a call cut short by a signal makes receive return Timeout and
// sendPending stop, and the caller tries again later.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }
// A connection that ended before it was taken, or a signal: nothing to back off from.
bool acceptIsTransient() { return wouldBlock() || errno == ECONNABORTED || errno == EPROTO; }
// MSG_NOSIGNAL makes send to a peer that has gone return an error instead of raising SIGPIPE,
// whose default action ends the process.
constexpr int kSendFlags = MSG_NOSIGNAL;
bool isValid(NativeSocket s) { return s >= 0; }
#endif

NativeSocket native(SocketHandle h) { return static_cast<NativeSocket>(h); }

// Clamps to 0 ms through one day (86,400,000 ms) so the value fits an int. A negative duration,
// e.g. -5 ms, becomes 0: poll returns at once instead of treating -1 as an endless wait.
int toMs(std::chrono::milliseconds d) {
  return static_cast<int>(std::clamp<long long>(d.count(), 0, 24LL * 3600 * 1000));
}

std::string lowerAscii(std::string text) {
  // The cast to unsigned char keeps bytes above 127, such as UTF-8 Turkish letters, out of
  // tolower's undefined negative range.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Addresses of HOST:PORT; nullptr when they cannot be resolved.
addrinfo* resolve(const std::string& host, const std::string& port, bool passive) {
  // Winsock must be started before getaddrinfo; on POSIX this does nothing.
  startSockets();
  addrinfo hints{};
  // AF_UNSPEC returns both IPv4 and IPv6 addresses; connect tries them in list order.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  addrinfo* list = nullptr;
  // "Telnet" (the default port) by number: a machine without a services file knows no names.
  std::string service = lowerAscii(port.empty() ? "telnet" : port);
  // The name is lowered first, so "Telnet" and "TELNET" also map to port 23. Other names still go
  // through the services lookup.
  if (service == "telnet") service = "23";
  // An empty host is passed as null: with AI_PASSIVE that gives the wildcard address for
  // listening, without it the loopback address. The caller owns the returned list and must
  // freeaddrinfo it.
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &list) != 0)
    return nullptr;
  return list;
}

// Waits until the pending connect of S ends, in steps that let WAITING run; false on time-out.
bool waitConnected(NativeSocket s, std::chrono::milliseconds timeout,
                   const std::function<void()>& waiting) {
  // One deadline for every poll, so repeated 100 ms steps never stretch the total wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    PollFd fd{};
    fd.fd = s;
    fd.events = POLLOUT;
    // Polls at most 100 ms at a time so WAITING runs between steps; with 350 ms left the steps are
    // 100, 100, 100 and 50 ms.
    const int ready = pollSockets(&fd, 1, toMs(std::min(left, std::chrono::milliseconds(100))));
    // A result of 1 means writable or failed, and the caller tells the two apart with SO_ERROR; a
    // poll error (-1) ends the wait as false.
    if (ready != 0) return ready == 1;
    if (waiting) waiting();
  }
}

// A connected socket to one address within the time, or an invalid one.
NativeSocket connectOne(const addrinfo* a, std::chrono::milliseconds timeout,
                        const std::function<void()>& waiting) {
  NativeSocket s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
  if (!isValid(s)) return s;
  // Non-blocking mode makes connect return at once, so the time limit is kept by polling instead
  // of by the system's own connect time-out.
  setBlocking(s, false);
  // A connect that succeeds at once (returns 0) still goes through the wait, which returns
  // straight away because the socket is already writable.
  if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0 && !connectPending()) {
    closeNative(s);
    return static_cast<NativeSocket>(kNoSocket);
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (!waitConnected(s, timeout, waiting) ||
      getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 || error != 0) {
    closeNative(s);
    return static_cast<NativeSocket>(kNoSocket);
  }
  // Callers expect a blocking socket, as from accept.
  setBlocking(s, true);
  int one = 1;
  // TCP_NODELAY sends each small lock message at once instead of holding it back to merge with
  // later data.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  return s;
}

}  // namespace

// The socket held so far is closed before the other's handle is taken; the self-check keeps x =
// std::move(x) from closing the handle it would keep.
TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kNoSocket;
  }
  return *this;
}

Result<TcpSocket> TcpSocket::connect(const std::string& host, const std::string& port,
                                     std::chrono::milliseconds timeout,
                                     const std::function<void()>& waiting) {
  addrinfo* list = resolve(host, port, false);
  if (!list) return Result<TcpSocket>::error("Ana makina adresi çözülemedi: " + host + ":" + port);
  // The deadline covers all addresses: each gets only what is left, so a slow first address can
  // use up the whole time.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  NativeSocket s = static_cast<NativeSocket>(kNoSocket);
  // The loop stops at the first connected socket; later addresses are not tried.
  for (const addrinfo* a = list; a && !isValid(s); a = a->ai_next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    s = connectOne(a, left, waiting);
  }
  // The list is freed only after the loop because connectOne reads from its entries.
  freeaddrinfo(list);
  if (!isValid(s)) return Result<TcpSocket>::error("Ana makinaya bağlanılamadı: " + host + ":" + port);
  return TcpSocket(static_cast<SocketHandle>(s));
}

bool TcpSocket::sendAll(std::string_view data) {
  // send may take only part of the data, so the rest is sent in further calls. Any error or zero
  // ends with false, including would-block on a non-blocking socket.
  while (isOpen() && !data.empty()) {
    const auto sent = ::send(native(handle_), data.data(), static_cast<int>(data.size()), kSendFlags);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return isOpen();
}

TcpSocket::Read TcpSocket::receive(std::string& appendTo, std::chrono::milliseconds timeout,
                                   size_t max) {
  if (!isOpen()) return Read::Closed;
  PollFd fd{};
  fd.fd = native(handle_);
  fd.events = POLLIN;
  const int ready = pollSockets(&fd, 1, toMs(timeout));
  if (ready == 0) return Read::Timeout;
  if (ready < 0) return Read::Closed;
  char buffer[1024];
  // One recv per call, at most the smaller of MAX and 1024 bytes; callers loop for more.
  const auto got = ::recv(native(handle_), buffer, static_cast<int>(std::min(max, sizeof buffer)), 0);
  if (got < 0 && wouldBlock()) return Read::Timeout;
  // Zero bytes from recv is the peer's orderly end of the connection.
  if (got <= 0) return Read::Closed;
  appendTo.append(buffer, static_cast<size_t>(got));
  return Read::Data;
}

// Bytes sent are counted in DONE and erased once at the end; when the socket takes 2048 of 3000
// pending bytes and then would block, 952 stay pending and the result is true.
bool TcpSocket::sendPending(std::string& pending) {
  size_t done = 0;
  while (isOpen() && done < pending.size()) {
    const auto sent = ::send(native(handle_), pending.data() + done,
                             static_cast<int>(pending.size() - done), kSendFlags);
    if (sent < 0 && wouldBlock()) break;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  pending.erase(0, done);
  return isOpen();
}

bool TcpSocket::setNonBlocking() { return isOpen() && setBlocking(native(handle_), false); }

bool TcpSocket::setSendBufferSize(int bytes) {
  return isOpen() && setsockopt(native(handle_), SOL_SOCKET, SO_SNDBUF,
                                reinterpret_cast<const char*>(&bytes), sizeof bytes) == 0;
}

bool TcpSocket::setKeepAlive(std::chrono::seconds idle) {
  if (!isOpen()) return false;
  const NativeSocket s = native(handle_);
  // Zero or a negative idle time turns keepalive off; the per-probe options below are then left
  // alone.
  const int on = idle.count() > 0 ? 1 : 0;
  if (setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on) != 0)
    return false;
  if (!on) return true;
  bool ok = true;
  const auto option = [&](int name, int value) {
    // Each option is still tried after an earlier one fails; OK ends false if any of them failed.
    ok = setsockopt(s, IPPROTO_TCP, name, reinterpret_cast<const char*>(&value), sizeof value) == 0 && ok;
  };
#ifdef TCP_KEEPIDLE
  // The idle time is capped at 32767 seconds before it is passed on.
  option(TCP_KEEPIDLE, static_cast<int>(std::min<long long>(idle.count(), 32767)));
#endif
#ifdef TCP_KEEPINTVL
  option(TCP_KEEPINTVL, 10);
#endif
#ifdef TCP_KEEPCNT
  option(TCP_KEEPCNT, 3);
#endif
  (void)option;
  return ok;
}

void TcpSocket::close() {
  if (isOpen()) closeNative(native(handle_));
  // The handle is reset even when it was already closed, so calling close again (as the destructor
  // does) closes nothing twice.
  handle_ = kNoSocket;
}

TcpListener& TcpListener::operator=(TcpListener&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNoSocket) closeNative(native(handle_));
    handle_ = other.handle_;
    port_ = other.port_;
    other.handle_ = kNoSocket;
  }
  return *this;
}

TcpListener::~TcpListener() {
  if (handle_ != kNoSocket) closeNative(native(handle_));
}

Result<TcpListener> TcpListener::listen(const std::string& address, const std::string& port) {
  addrinfo* list = resolve(address, port, true);
  if (!list) return Result<TcpListener>::error("Adres çözülemedi: " + address + ":" + port);
  // Only the first resolved address is used for listening.
  NativeSocket s = ::socket(list->ai_family, list->ai_socktype, list->ai_protocol);
  int one = 1;
  // SO_REUSEADDR lets the port be bound again while connections of an earlier listener on it are
  // still winding down.
  if (isValid(s)) setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
  const bool bound = isValid(s) && ::bind(s, list->ai_addr, static_cast<int>(list->ai_addrlen)) == 0 &&
                     ::listen(s, 16) == 0 && setBlocking(s, false);
  freeaddrinfo(list);
  if (!bound) {
    if (isValid(s)) closeNative(s);
    return Result<TcpListener>::error("Dinlenemiyor: " + address + ":" + port);
  }
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  // Reads back the port actually bound, which is how a request for port "0" learns the one chosen.
  getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
  TcpListener listener;
  listener.handle_ = static_cast<SocketHandle>(s);
  // The port sits in a different structure for IPv6 and IPv4, so the family picks which one is
  // read.
  listener.port_ = ntohs(local.ss_family == AF_INET6
                             ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                             : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
  return listener;
}

TcpSocket TcpListener::accept(AcceptFailure* failure) {
  NativeSocket s = ::accept(native(handle_), nullptr, nullptr);
  // The failure kind is read straight after accept, before any other call can overwrite errno or
  // WSAGetLastError.
  if (failure)
    *failure = isValid(s) ? AcceptFailure::None
               : acceptIsTransient() ? AcceptFailure::NothingWaiting : AcceptFailure::Failed;
  if (!isValid(s)) return TcpSocket();
  setBlocking(s, true);  // not inherited everywhere, and callers expect a blocking socket
  int one = 1;
  // As in connectOne, small lock messages on accepted connections go out at once.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  return TcpSocket(static_cast<SocketHandle>(s));
}

std::vector<SocketHandle> waitReadable(const std::vector<SocketHandle>& handles,
                                       std::chrono::milliseconds timeout) {
  std::vector<PollFd> fds(handles.size());
  for (size_t i = 0; i < handles.size(); ++i) {
    fds[i].fd = native(handles[i]);
    fds[i].events = POLLIN;
  }
  std::vector<SocketHandle> ready;
  // A time-out or a poll error both give an empty list.
  if (pollSockets(fds.data(), fds.size(), toMs(timeout)) <= 0) return ready;
  for (size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents != 0) ready.push_back(handles[i]);
  return ready;
}

bool waitReady(std::vector<WaitEntry>& entries, std::chrono::milliseconds timeout) {
  if (entries.empty()) {  // nothing to watch (a resting listener, no clients): just wait
    // With nothing to poll, the call still takes the full time, so a caller's loop keeps its pace.
    std::this_thread::sleep_for(timeout);
    return false;
  }
  std::vector<PollFd> fds(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    fds[i].fd = native(entries[i].handle);
    fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                       (entries[i].wantWrite ? POLLOUT : 0));
  }
  const int ready = pollSockets(fds.data(), fds.size(), toMs(timeout));
  for (size_t i = 0; i < entries.size(); ++i) {
    // When the poll times out or fails, every entry's flags are cleared rather than left from an
    // earlier wait.
    const short got = ready > 0 ? fds[i].revents : 0;
    // Hang-up and error count as readable so that a read discovers the end; error also counts as
    // writable so that a pending send fails and reports it.
    entries[i].readable = (got & (POLLIN | POLLHUP | POLLERR)) != 0;
    entries[i].writable = (got & (POLLOUT | POLLERR)) != 0;
  }
  return ready > 0;
}

}  // namespace orv::net
