// The server loop of orvlockd.
#include "lockd/lock_server.h"

#include <algorithm>
#include <vector>

namespace orv::lockd {
namespace {

constexpr int kAcceptsPerRound = 16;  // the open connections get their turn in between
constexpr const char* kMalformedReply = "R:0\r\n";
constexpr int kKernelSendBuffer = 32768;  // replies are a few bytes: no need to grow to megabytes

}  // namespace

Result<std::unique_ptr<LockServer>> LockServer::listen(const std::string& address,
                                                       const std::string& port,
                                                       const ServerOptions& options) {
  auto listener = net::TcpListener::listen(address, port);
  if (!listener) return Result<std::unique_ptr<LockServer>>(listener.status());
  return std::unique_ptr<LockServer>(new LockServer(std::move(listener).value(), options));
}

void LockServer::serve(const std::atomic<bool>& stop) {
  while (!stop.load()) serveOnce(std::chrono::milliseconds(200));
}

void LockServer::serveOnce(std::chrono::milliseconds timeout) {
  const auto now = Clock::now();
  const bool listening = now >= listenerRestsUntil_;
  std::vector<net::WaitEntry> entries;
  if (listening)
    entries.push_back({listener_.handle()});
  else
    timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(listenerRestsUntil_ - now));
  for (const auto& [handle, client] : clients_)
    entries.push_back({handle, true, !client.output.empty()});
  net::waitReady(entries, timeout);
  for (const auto& entry : entries) {
    if (listening && entry.handle == listener_.handle()) {
      if (entry.readable) acceptClients();
      continue;
    }
    auto it = clients_.find(entry.handle);
    if (it == clients_.end()) continue;
    bool keep = true;
    if (entry.readable) keep = readClient(it->second);
    else if (entry.writable) keep = it->second.socket.sendPending(it->second.output);
    if (!keep) drop(it);
  }
  dropIdleClients();
}

void LockServer::acceptClients() {
  for (int i = 0; i < kAcceptsPerRound; ++i) {
    auto failure = net::TcpListener::AcceptFailure::None;
    net::TcpSocket socket = listener_.accept(&failure);
    if (failure == net::TcpListener::AcceptFailure::Failed) {
      // Out of descriptors (or memory): the connection stays queued, and the listener would
      // be ready again at once. Rest it and serve the open connections meanwhile.
      listenerRestsUntil_ = Clock::now() + kAcceptPause;
      return;
    }
    if (!socket.isOpen()) return;
    if (!socket.setNonBlocking()) continue;
    socket.setSendBufferSize(kKernelSendBuffer);
    socket.setKeepAlive(options_.keepAlive);
    const net::SocketHandle handle = socket.handle();
    clients_.emplace(handle, Client{nextId_++, std::move(socket), {}, {}, false, Clock::now()});
  }
}

bool LockServer::readClient(Client& client) {
  if (client.socket.receive(client.input, std::chrono::milliseconds(0), kLineLimit) ==
      net::TcpSocket::Read::Closed)
    return false;
  answerLines(client);
  if (!client.socket.sendPending(client.output)) return false;
  return client.output.size() <= kOutputLimit;  // a client that does not read its replies
}

// Every complete line gets its reply. Bytes without a line end that reach the line limit
// belong to one malformed line up to the next line end, never to the request after them.
void LockServer::answerLines(Client& client) {
  for (size_t end; (end = client.input.find('\n')) != std::string::npos;) {
    std::string line = client.input.substr(0, end);
    client.input.erase(0, end + 1);
    client.lastRequest = Clock::now();
    if (client.skippingLine) {
      client.skippingLine = false;
      client.output += kMalformedReply;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) client.output += slots_.handleLine(client.id, line) + "\r\n";
  }
  if (client.input.size() >= kLineLimit) {
    client.input.clear();
    client.skippingLine = true;
  }
}

void LockServer::dropIdleClients() {
  if (options_.idleLimit.count() <= 0) return;
  const auto oldest = Clock::now() - options_.idleLimit;
  for (auto it = clients_.begin(); it != clients_.end();) {
    auto next = std::next(it);
    if (it->second.lastRequest < oldest) drop(it);
    it = next;
  }
}

void LockServer::drop(std::map<net::SocketHandle, Client>::iterator it) {
  slots_.disconnect(it->second.id);
  clients_.erase(it);
}

}  // namespace orv::lockd
