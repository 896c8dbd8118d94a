// orvlockd: the lock server of the record locks. Usage:
//   orvlockd [--address ADDRESS] [--port PORT] [--keepalive SECONDS] [--idle-limit SECONDS]
//            [--max-slots N]
// ADDRESS defaults to 127.0.0.1, PORT (a number or a service name) to telnet; port 0 takes any
// free port. --keepalive (default 60, 0 off) and --idle-limit (default 0, off) end the
// connections of vanished workstations; --max-slots (default 16) bounds the slots of one
// connection. The line "orvlockd dinliyor: ADDRESS:PORT" on stdout tells where it listens.
#include <atomic>
#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "lockd/lock_server.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void onStopSignal(int) { stopRequested.store(true); }

int usage() {
  std::cerr << "Kullanım: orvlockd [--address ADRES] [--port PORT] [--keepalive SANİYE]\n"
               "                 [--idle-limit SANİYE] [--max-slots SAYI]\n";
  return 2;
}

// A whole number from 0 to 10^9; nullopt otherwise.
std::optional<long long> wholeNumber(const std::string& text) {
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000000000)
    return std::nullopt;
  return value;
}

// Fills the options from the arguments; false on anything it does not know.
bool parseArguments(int argc, char** argv, std::string& address, std::string& port,
                    orv::lockd::ServerOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--address") {
      address = value;
    } else if (arg == "--port") {
      port = value;
    } else {
      const auto number = wholeNumber(value);
      if (!number) return false;
      if (arg == "--keepalive")
        options.keepAlive = std::chrono::seconds(*number);
      else if (arg == "--idle-limit")
        options.idleLimit = std::chrono::seconds(*number);
      else if (arg == "--max-slots")
        options.slotsPerConnection = static_cast<size_t>(*number);
      else
        return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  std::string port = "telnet";
  orv::lockd::ServerOptions options;
  if (!parseArguments(argc, argv, address, port, options)) return usage();
  auto server = orv::lockd::LockServer::listen(address, port, options);
  if (!server) {
    std::cerr << server.message() << "\n";
    return 1;
  }
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  std::cout << "orvlockd dinliyor: " << address << ":" << server.value()->port() << std::endl;
  server.value()->serve(stopRequested);
  return 0;
}
