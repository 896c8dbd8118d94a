// orvlockd as a real process on a free loopback port.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/lock_socket.h"
#include "fixtures/process.h"

using namespace orv;
using namespace std::chrono_literals;

#ifdef ORVLOCKD_PATH

namespace {

// Port 0 lets the system pick a free port, which the server reports on its first output line.
// Extra arguments follow the fixed ones.
std::vector<std::string> lockdArguments(const std::vector<std::string>& extra) {
  std::vector<std::string> argv{ORVLOCKD_PATH, "--address", "127.0.0.1", "--port", "0"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return argv;
}

// orvlockd on 127.0.0.1 with a free port; port() is 0 when it did not start.
class RunningLockd {
 public:
  // The rfind at position 0 tests whether the first line starts with the listening prefix. Only
  // then is the number after the prefix taken as the port.
  explicit RunningLockd(const std::vector<std::string>& argv = lockdArguments({}))
      : process_(argv) {
    const std::string line = process_.readLine();
    const std::string prefix = "orvlockd dinliyor: 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
  }
  int port() const { return port_; }
  long pid() const { return process_.pid(); }

 private:
  test::BackgroundProcess process_;
  int port_ = 0;
};

// A failed connect adds a test failure and returns a default socket, so the test goes on and fails
// in its exchanges.
net::TcpSocket connectTo(int port) {
  auto s = net::TcpSocket::connect("127.0.0.1", std::to_string(port), 5s);
  EXPECT_TRUE(s.isOk()) << s.message();
  return s.isOk() ? std::move(s).value() : net::TcpSocket();
}

// Sends TEXT and reads until COUNT lines have come (or 10 s passed).
std::string exchange(net::TcpSocket& s, const std::string& text, int count = 1) {
  EXPECT_TRUE(s.sendAll(text));
  std::string got;
  // At most 100 waits of 100 ms, about 10 s, stopping early once count newlines have arrived or
  // the server has closed. The result may hold more than count lines.
  for (int i = 0; i < 100; ++i) {
    if (std::count(got.begin(), got.end(), '\n') >= count) break;
    if (s.receive(got, 100ms) == net::TcpSocket::Read::Closed) break;
  }
  return got;
}

// kTake and kTakeSecond ask for slot 1 and slot 2 of the same company, and kGiveSecond gives slot
// 2 back.
const std::string kTake = "LOCK_:003001FIRMA1  =1@10.0.0.5@Ali Veli\r\n";
const std::string kTakeSecond = "LOCK_:003002FIRMA1  =1@10.0.0.6@Ayşe\r\n";
const std::string kGiveSecond = "LOCK_:003002FIRMA1  =0@10.0.0.6@Ayşe\r\n";

// Asks for slot 1 until it is granted (a freed slot may take a moment); the last reply.
std::string takeWhenFree(net::TcpSocket& s) {
  std::string reply;
  // Up to 100 tries with 50 ms between them, about 5 s, stopping at the first grant.
  for (int i = 0; i < 100 && reply != "R:1\r\n"; ++i) {
    if (i > 0) std::this_thread::sleep_for(50ms);
    reply = exchange(s, kTake);
  }
  return reply;
}

// Processor time (user + system, in clock ticks) the process has used so far.
long cpuTicks(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name in parentheses may contain spaces, so parsing starts two characters after the
  // last ')', at field 3. Fields 14 and 15 are user and system time.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// Sends take requests on a non-blocking socket as fast as the server takes them, never
// reading a reply, until the server drops the connection or the flood is stopped.
class NonReadingClient {
 public:
  // The socket turns non-blocking before the thread starts, so a send returns when the server's
  // buffers are full instead of hanging.
  explicit NonReadingClient(net::TcpSocket socket) : socket_(std::move(socket)) {
    EXPECT_TRUE(socket_.setNonBlocking());
    thread_ = std::thread([this] { flood(); });
  }
  // stop_ is set before join so that the flood loop ends; a dropped client's thread has already
  // returned.
  ~NonReadingClient() {
    stop_ = true;
    thread_.join();
  }
  bool dropped() const { return dropped_; }

 private:
  void flood() {
    std::string requests;
    // A batch of 1000 take requests is sent again and again. When a call leaves part of the batch
    // in pending, the loop waits 1 ms before sending the rest.
    for (int i = 0; i < 1000; ++i) requests += kTake;
    std::string pending;
    while (!stop_) {
      if (pending.empty()) pending = requests;
      // A failed send means the server has closed the connection: the flag is set and the thread
      // ends.
      if (!socket_.sendPending(pending)) {
        dropped_ = true;
        return;
      }
      if (!pending.empty()) std::this_thread::sleep_for(1ms);
    }
  }
  net::TcpSocket socket_;
  // Atomic because the test thread reads dropped_ and sets stop_ while the flood thread runs.
  std::atomic<bool> stop_{false}, dropped_{false};
  std::thread thread_;
};

}  // namespace

TEST(Orvlockd, AnswersEveryRequestLineInOrder) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  RunningLockd lockd;
  ASSERT_NE(lockd.port(), 0);
  auto a = connectTo(lockd.port());
  // Three lines in one send: a take that is granted, junk refused with R:0, and a give-back with
  // empty fields that is granted, all answered in that order.
  EXPECT_EQ(exchange(a, kTake + "NONSENSE\r\n" + "LOCK_:003001FIRMA1  =0@@\r\n", 3),
            "R:1\r\nR:0\r\nR:1\r\n");
  // a request split over two sends is one line
  EXPECT_TRUE(a.sendAll("LOCK_:003002FIR"));
  // The pause lets the first half arrive alone, so the server must join the two halves into one
  // line.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(exchange(a, "MA1  =1@@\r\n"), "R:1\r\n");
  // an over-long line without its end is dropped, the next request is still answered
  EXPECT_TRUE(a.sendAll(std::string(3000, 'x')));
  // The line end closes the 3000-byte line, which is answered R:0, and kTake follows. Only five
  // characters are compared, since exchange may already hold the second reply.
  EXPECT_EQ(exchange(a, "\r\n" + kTake, 1).substr(0, 5), "R:0\r\n");
}

TEST(Orvlockd, FreesTheSlotsOfAConnectionThatEnds) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  RunningLockd lockd;
  ASSERT_NE(lockd.port(), 0);
  auto a = connectTo(lockd.port());
  auto b = connectTo(lockd.port());
  EXPECT_EQ(exchange(a, kTake), "R:1\r\n");
  EXPECT_EQ(exchange(b, kTake), "R:0\r\n");
  // Closing a frees its slot. b retries every 20 ms, up to 100 times, until it is granted.
  a.close();
  std::string reply;
  for (int i = 0; i < 100 && reply != "R:1\r\n"; ++i) {
    std::this_thread::sleep_for(20ms);
    reply = exchange(b, kTake);
  }
  EXPECT_EQ(reply, "R:1\r\n");
}

TEST(Orvlockd, DropsAClientThatDoesNotReadWhileOthersTakeAndReleaseSlots) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  RunningLockd lockd;
  ASSERT_NE(lockd.port(), 0);
  auto reader = connectTo(lockd.port());
  auto flooding = connectTo(lockd.port());
  // The flooding client holds slot 1 before it stops reading.
  ASSERT_EQ(exchange(flooding, kTake), "R:1\r\n");
  int rounds = 0;
  {
    NonReadingClient silent(std::move(flooding));
    for (; rounds < 100000 && !silent.dropped(); ++rounds) {
      // Each round the reader takes and gives back slot 2, and both must be granted. This shows
      // the server keeps serving the reader while the silent client fills its buffers. The rounds
      // end when that client is dropped.
      const std::string replies = exchange(reader, kTakeSecond + kGiveSecond, 2);
      if (replies != "R:1\r\nR:1\r\n") {
        ADD_FAILURE() << "round " << rounds << ": \"" << replies << "\"";
        break;
      }
    }
    // Leaving the block stops the flood thread and destroys the dropped socket.
    EXPECT_TRUE(silent.dropped());
  }
  EXPECT_GT(rounds, 0);
  // The dropped client's slot 1 is then granted to the reader.
  EXPECT_EQ(takeWhenFree(reader), "R:1\r\n");  // the dropped client's slot is free
}

TEST(Orvlockd, JunkWithoutALineEndMakesTheFollowingRequestMalformed) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  RunningLockd lockd;
  ASSERT_NE(lockd.port(), 0);
  // Junk lengths around 1024 and well past it, each on a fresh connection so earlier junk cannot
  // carry over.
  for (size_t junk : {size_t{1}, size_t{1023}, size_t{1024}, size_t{2048}, size_t{5000}}) {
    auto a = connectTo(lockd.port());
    EXPECT_TRUE(a.sendAll(std::string(junk, 'x')));
    std::this_thread::sleep_for(20ms);
    // The junk and the first request form one malformed line, which is refused; the next request
    // is granted.
    EXPECT_EQ(exchange(a, kTake), "R:0\r\n") << junk << " junk bytes";
    EXPECT_EQ(exchange(a, kTake), "R:1\r\n") << junk << " junk bytes";
  }
}

TEST(Orvlockd, OneConnectionHoldsAtMostItsBoundOfSlots) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  // --max-slots 2 bounds each connection to two slots.
  RunningLockd lockd(lockdArguments({"--max-slots", "2"}));
  ASSERT_NE(lockd.port(), 0);
  auto a = connectTo(lockd.port());
  // Each company name is padded with spaces to eight characters, as in kTake.
  const auto take = [](const char* company) {
    return std::string("LOCK_:003001") + company + "=1@@\r\n";
  };
  EXPECT_EQ(exchange(a, take("A       ") + take("B       ") + take("C       "), 3),
            "R:1\r\nR:1\r\nR:0\r\n");
  // Giving back A leaves room for C.
  EXPECT_EQ(exchange(a, "LOCK_:003001A       =0@@\r\n" + take("C       "), 2), "R:1\r\nR:1\r\n");
  auto b = connectTo(lockd.port());
  const std::string takeD = take("D       ");
  EXPECT_EQ(exchange(b, takeD), "R:1\r\n");  // the bound is per connection
}

TEST(Orvlockd, FreesTheSlotsOfAConnectionSilentBeyondTheIdleLimit) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  // With --idle-limit 1, vanished sends nothing after its take, so the server frees its slot and
  // closes it. waiting first gets R:0, then is granted once the slot is freed.
  RunningLockd lockd(lockdArguments({"--idle-limit", "1"}));
  ASSERT_NE(lockd.port(), 0);
  auto vanished = connectTo(lockd.port());
  auto waiting = connectTo(lockd.port());
  EXPECT_EQ(exchange(vanished, kTake), "R:1\r\n");
  EXPECT_EQ(exchange(waiting, kTake), "R:0\r\n");
  EXPECT_EQ(takeWhenFree(waiting), "R:1\r\n");
  std::string rest;
  // The silent connection itself is closed by the server within 5 s.
  EXPECT_EQ(vanished.receive(rest, 5s), net::TcpSocket::Read::Closed);
}

TEST(Orvlockd, OutOfDescriptorsItRestsAndServesTheOpenConnections) {
#if defined(_WIN32) || !defined(__linux__)
  GTEST_SKIP();
#endif
  // ulimit -n 12 caps the open descriptors, and exec turns the shell into orvlockd, so lockd.pid()
  // is the server's own process. The usual arguments are appended, all but the path.
  std::string command = "ulimit -n 12 && exec '" + std::string(ORVLOCKD_PATH) + "'";
  for (const auto& arg : lockdArguments({})) if (arg != ORVLOCKD_PATH) command += " " + arg;
  RunningLockd lockd({"/bin/sh", "-c", command});
  ASSERT_NE(lockd.port(), 0);
  std::vector<net::TcpSocket> clients;
  // Twenty connections are more than the capped server can hold open.
  for (int i = 0; i < 20; ++i) clients.push_back(connectTo(lockd.port()));
  EXPECT_EQ(exchange(clients.front(), kTake), "R:1\r\n");
  const long before = cpuTicks(lockd.pid());
  std::this_thread::sleep_for(1s);
  // Under 10 clock ticks of processor time in one second: while connections wait, the server must
  // not spin.
  EXPECT_LT(cpuTicks(lockd.pid()) - before, 10) << "busy while connections wait";
  EXPECT_EQ(exchange(clients.front(), kTake), "R:1\r\n");
  // Closing all sockets but the last frees descriptors and, with the first client gone, its slot
  // 1. The last client must then be granted within the retries.
  clients.erase(clients.begin(), clients.end() - 1);  // frees descriptors, and slot 1
  EXPECT_EQ(takeWhenFree(clients.back()), "R:1\r\n");
}

TEST(Orvlockd, RefusesABadCommandLine) {
#ifdef _WIN32
  GTEST_SKIP();
#endif
  // Each list is a command line the server must refuse: --port without a value, a negative
  // keepalive, a non-numeric idle limit, and --verbose 1 after a valid --max-slots.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--port"}, {"--keepalive", "-1"}, {"--idle-limit", "x"},
        {"--max-slots", "3", "--verbose", "1"}}) {
    std::vector<std::string> argv{ORVLOCKD_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto r = test::runProcess(argv);
    // A refusal means exit code 2 and a usage text containing "Kullanım" on standard error.
    EXPECT_EQ(r.exitCode, 2) << args.front();
    EXPECT_NE(r.err.find("Kullanım"), std::string::npos);
  }
}

#endif  // ORVLOCKD_PATH
