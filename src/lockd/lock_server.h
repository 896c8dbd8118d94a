// orvlockd's server loop: accepts connections on one address and port, reads request lines,
// answers every one, and frees a connection's slots when it ends. One thread, a wait on all
// sockets at once; no socket call ever blocks it:
// - client sockets do not block; replies a client does not read wait in its output buffer,
//   and a client whose buffer passes kOutputLimit is dropped (it would otherwise hold the
//   server or its memory);
// - when a connection cannot be taken (out of file descriptors), the listener rests for
//   kAcceptPause while the open connections are served;
// - keepalive probes (and, where set, an idle limit) end the connections of workstations
//   that vanished, which frees their slots.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "common/result.h"
#include "data/lock_socket.h"
#include "lockd/slot_table.h"

namespace orv::lockd {

struct ServerOptions {
  std::chrono::seconds keepAlive{60};  // idle time before keepalive probes; 0: none
  std::chrono::seconds idleLimit{0};   // a connection silent this long is closed; 0: never
  size_t slotsPerConnection = kDefaultSlotsPerConnection;
};

class LockServer {
 public:
  static constexpr size_t kLineLimit = 1024;    // a longer line is malformed
  static constexpr size_t kOutputLimit = 16384; // unread replies kept for one client
  static constexpr std::chrono::milliseconds kAcceptPause{500};

  // ADDRESS numeric or a host name; PORT a number or service name, "0" for any free port.
  static Result<std::unique_ptr<LockServer>> listen(const std::string& address,
                                                    const std::string& port,
                                                    const ServerOptions& options = {});
  int port() const { return listener_.port(); }
  size_t connectionCount() const { return clients_.size(); }
  const SlotTable& slots() const { return slots_; }

  // Serves until STOP becomes true (looked at every 200 ms).
  void serve(const std::atomic<bool>& stop);
  // Waits up to TIMEOUT and handles whatever is ready.
  void serveOnce(std::chrono::milliseconds timeout);

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    ConnectionId id;
    net::TcpSocket socket;
    std::string input;
    std::string output;
    bool skippingLine = false;  // inside an over-long line: everything up to its end is dropped
    Clock::time_point lastRequest;
  };
  LockServer(net::TcpListener listener, const ServerOptions& options)
      : listener_(std::move(listener)), options_(options), slots_(options.slotsPerConnection) {}
  void acceptClients();
  bool readClient(Client& client);  // false when the connection is to be dropped
  void answerLines(Client& client);
  void dropIdleClients();
  void drop(std::map<net::SocketHandle, Client>::iterator it);

  net::TcpListener listener_;
  ServerOptions options_;
  std::map<net::SocketHandle, Client> clients_;
  SlotTable slots_;
  ConnectionId nextId_ = 1;
  Clock::time_point listenerRestsUntil_{};
};

}  // namespace orv::lockd
