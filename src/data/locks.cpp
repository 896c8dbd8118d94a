// Record locks: the lock server exchange, the LOCK table slots and the callers' retry pattern.
#include "data/locks.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <algorithm>
#include <random>
#include <thread>

#include "common/turkish.h"

namespace orv::locks {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// received_ is kept below this size minus one: serverExchange asks receive for at most the room
// that is left, and drops the buffer when it fills without a line end.
constexpr size_t kReceiveBufferSize = 1024;
constexpr int kSecondsPerDay = 24 * 3600;

// Blanks '@', CR and LF so that a field cannot split the request's "@"-separated parts or end the
// request line early.
std::string blanked(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '@' || c == '\r' || c == '\n') c = ' ';
  return out;
}

// Cuts to width characters, then pads with blanks to exactly width. charLength counts characters,
// not bytes, so "ŞUBE" (4 characters) gets four blanks for width 8. The min keeps the subtraction
// from wrapping if the cut text still counts more than width.
std::string padOrCut(std::string_view text, size_t width) {
  std::string out = leftChars(text, width);
  out.append(width - std::min(width, charLength(out)), ' ');
  return out;
}

// Formats milliseconds of the day as hh:mm:ss:mmm, the form stored in SAAT. For example, 45296789
// gives 12:34:56:789 (45296789 / 3600000 = 12, / 60000 % 60 = 34, / 1000 % 60 = 56, % 1000 = 789).
std::string timeText(int msOfDay) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", msOfDay / 3600000, msOfDay / 60000 % 60,
                msOfDay / 1000 % 60, msOfDay % 1000);
  return text;
}

// Seconds of the day from "hh:nn:ss..."; a part that is no number counts as 0.
int secondsOfDay(const std::string& saat) {
  // Reads the two characters at `at` as a number. A string too short for them, or any non-digit,
  // gives 0. For "12:34:56:789" the parts are 12, 34 and 56, so the result is 12*3600 + 34*60 + 56
  // = 45296.
  auto part = [&](size_t at) {
    if (saat.size() < at + 2) return 0;
    const char a = saat[at], b = saat[at + 1];
    return (a >= '0' && a <= '9' && b >= '0' && b <= '9') ? (a - '0') * 10 + (b - '0') : 0;
  };
  return part(0) * 3600 + part(3) * 60 + part(6);
}

// Uses the steady clock for deadlines, local wall time for SAAT stamps, and a seeded mt19937 for
// pause lengths.
class SystemClock : public LockClock {
 public:
  Clock::time_point now() override { return Clock::now(); }
  void sleep(milliseconds d) override { std::this_thread::sleep_for(d); }
  // Takes hours, minutes and seconds from the local time, using the reentrant localtime_s or
  // localtime_r. It adds the millisecond part of the epoch count, so the result lies in
  // 0..86399999.
  int millisecondsOfDay() override {
    const auto wall = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const auto ms = std::chrono::duration_cast<milliseconds>(wall.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(ms);
  }
  int randomBetween(int low, int high) override {
    // The engine and distribution hold state, and the one static clock can be called from several
    // threads, so each draw is serialized.
    std::lock_guard<std::mutex> guard(mutex_);
    return std::uniform_int_distribution<int>(low, high)(engine_);
  }

 private:
  std::mutex mutex_;
  std::mt19937 engine_{std::random_device{}()};
};

}  // namespace

// The slot is clamped to 0..255 and written as three digits. For slot 1, take, company "ABC",
// address "a" and name "n", the line is "LOCK_:003001ABC     =1@a@n\r\n".
std::string requestLine(const LockRequest& request) {
  char slot[8];
  std::snprintf(slot, sizeof slot, "%03d", std::clamp(request.slot, 0, 255));
  return std::string("LOCK_:003") + slot + padOrCut(blanked(request.company), 8) + "=" +
         (request.take ? "1" : "0") + "@" + blanked(request.address) + "@" +
         blanked(request.fullName) + "\r\n";
}

// Drops one trailing CR, then needs "R:" followed by at least one character. "R:1\r" gives '1';
// "R:" and "OK" give nullopt. Characters after the digit are ignored.
std::optional<char> replyDigit(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < 3 || line.substr(0, 2) != "R:") return std::nullopt;
  return line[2];
}

LockClock& systemLockClock() {
  // A function-local static: it is built once and shared by every RecordLocks that keeps the
  // default clock.
  static SystemClock clock;
  return clock;
}

bool usesLockTable(const std::string& hostAddress) {
  // After trimming, a blank address or the loopback address selects the LOCK table; anything else
  // selects the server.
  const std::string address = trim(hostAddress);
  return address.empty() || address == "127.0.0.1";
}

LockSettings lockSettingsFor(const Session& session) {
  return {session.values.hostAddress, session.values.hostPort, session.company.name,
          session.user.address, session.user.fullName};
}

RecordLocks::RecordLocks(db::Database& root, LockSettings settings, Prompter& prompter,
                         LockClock& clock, LockOptions options)
    : root_(root), settings_(std::move(settings)), prompter_(prompter), clock_(clock), options_(options) {}

// On the server path this is one exchange per call. On the table path, giving back clears the row,
// and taking waits up to acquireTimeout from now.
LockAnswer RecordLocks::lock(int slot, bool take) {
  if (usesServer()) {
    // Without a connection this workstation holds nothing on the server: the server freed
    // its slots when the connection ended.
    if (!take && !socket_.isOpen()) return LockAnswer::Granted;
    const LockRequest request{slot, take, settings_.company, settings_.address, settings_.fullName};
    return serverExchange(requestLine(request));
  }
  if (!take) {
    tableClear(slot);
    return LockAnswer::Granted;
  }
  return tableTake(slot, clock_.now() + options_.acquireTimeout);
}

Status RecordLocks::acquire(int slot) {
  // On the table path, tableTake gets start + acquireTimeout as its deadline and does its own
  // polling and asking. A Refused from it then means the deadline passed or the conditional update
  // lost the slot. On the server path, each lock() is a single request.
  const auto start = clock_.now();
  for (;;) {
    const LockAnswer answer = usesServer()
                                  ? lock(slot, true)
                                  : tableTake(slot, start + options_.acquireTimeout);
    if (answer == LockAnswer::Granted) return Status::ok();
    if (answer == LockAnswer::Abandoned) return Status::error(kAbandonedText);
    if (answer == LockAnswer::Failed) return Status::error(failure_);
    // The elapsed time is checked only after a refusal. Each retry then waits a random
    // 0..maxPauseSteps steps. With the defaults that is 0, 500, ... 2500 ms, so workstations
    // refused at the same moment do not retry in step.
    if (clock_.now() - start > options_.acquireTimeout) return Status::error(kTimeOutText);
    pause(options_.pauseStep * clock_.randomBetween(0, options_.maxPauseSteps));
  }
}

void RecordLocks::release(int slot) { lock(slot, false); }

void RecordLocks::pause(milliseconds duration) {
  // Sleeps in chunks of at most pumpInterval and calls the pump after each chunk. For example, 250
  // ms with a 100 ms interval sleeps 100, 100 and 50 ms with three pump calls. A zero duration
  // sleeps nothing and does not pump.
  while (duration.count() > 0) {
    const milliseconds step = std::min(duration, options_.pumpInterval);
    clock_.sleep(step);
    duration -= step;
    if (pump_) pump_();
  }
}

void RecordLocks::resetConnection() {
  // Dropping the partial input together with the socket means the next exchange reconnects and
  // cannot read a reply that belonged to an earlier request.
  socket_.close();
  received_.clear();
}

// Sends one request and waits for its reply line; anything but "R:1" is a refusal.
LockAnswer RecordLocks::serverExchange(const std::string& line) {
  // The deadline is set before any connect, so a slow connect shortens the time left for the
  // reply.
  const auto deadline = clock_.now() + options_.replyTimeout;
  if (!socket_.isOpen()) {
    auto connected = net::TcpSocket::connect(trim(settings_.hostAddress), trim(settings_.hostPort),
                                             options_.replyTimeout, pump_);
    if (!connected) return LockAnswer::Refused;
    socket_ = std::move(connected).value();
    // A fresh connection starts with an empty buffer, so no bytes from a previous connection are
    // parsed.
    received_.clear();
  }
  if (!socket_.sendAll(line)) {
    resetConnection();
    return LockAnswer::Refused;
  }
  while (clock_.now() < deadline) {
    // Waits at most pumpInterval per call, so the pump still runs regularly while no data arrives.
    const auto read = socket_.receive(received_, options_.pumpInterval,
                                      kReceiveBufferSize - 1 - received_.size());
    if (read == net::TcpSocket::Read::Closed) break;
    // Consumes every complete line. Lines that are not "R:d" are thrown away, and the first reply
    // line decides the answer.
    for (size_t end; (end = received_.find('\n')) != std::string::npos;) {
      const auto digit = replyDigit(std::string_view(received_).substr(0, end));
      received_.erase(0, end + 1);
      if (digit) return *digit == '1' ? LockAnswer::Granted : LockAnswer::Refused;
    }
    if (received_.size() >= kReceiveBufferSize - 1) received_.clear();  // no line end: discard
    if (pump_) pump_();
  }
  // On a timeout or a closed peer the connection is reset, so that a late reply is not read as the
  // answer to the next request.
  resetConnection();
  return LockAnswer::Refused;
}

// --- the LOCK table ------------------------------------------------------------------------

namespace {

enum class SlotWait { Free, GaveUp, Abandoned };

// held is true when DURUM is a nonzero number; a NULL DURUM counts as free. saat is the SAAT stamp
// text as read.
struct SlotRow {
  bool held = false;
  std::string saat;
};

// The slot's row; nullopt when there is none (a missing row is created when taken).
std::optional<SlotRow> readSlot(db::Database& root, int slot) {
  // Only the first matching row is read; the insert in tableTake creates a row only when none
  // exists.
  auto st = root.prepare("SELECT DURUM, SAAT FROM LOCK WHERE SIRA = ?1 LIMIT 1");
  st.bind(1, slot);
  if (!st.step()) return std::nullopt;
  return SlotRow{!st.isNull(0) && st.getInt(0) != 0, st.getText(1)};
}

// Clears a held slot unless someone changed it since it was read as SAAT.
void clearStale(db::Database& root, int slot, const std::string& saat) {
  // Matching SAAT against the value that was read means a slot retaken meanwhile, which carries a
  // new stamp, is left alone. IFNULL makes NULL and an empty stamp compare equal.
  try {
    root.prepare("UPDATE LOCK SET DURUM = 0, SAAT = NULL WHERE SIRA = ?1 AND DURUM <> 0 "
                 "AND IFNULL(SAAT, '') = IFNULL(?2, '')")
        .bind(1, slot).bind(2, saat).run();
  } catch (const db::DbError&) {
    // The take that follows decides; a failed clear only means waiting on.
  }
}

// A slot whose time is more than 20 s past or more than 50 s ahead is left by a workstation
// that ended without giving it back.
bool isStale(const std::string& saat, int nowMs) {
  // d is now minus stamp, in seconds. At now 12:00:30 a stamp of 12:00:00 gives 30, which is
  // stale, and 12:00:25 gives 5, which is held. A stamp taken just before midnight read just after
  // it gives about -86385, so it is treated as stale. A blank stamp is always stale.
  const std::string trimmed = trim(saat);
  if (trimmed.empty()) return true;
  const int d = nowMs / 1000 - secondsOfDay(trimmed);
  return d < -50 || d > 20;
}

}  // namespace

LockAnswer RecordLocks::tableTake(int slot, Clock::time_point deadline) {
  auto askAt = clock_.now() + options_.askAfter;
  for (;;) {
    std::optional<SlotRow> row;
    bool readFailed = false;
    try {
      // A DbError for which passes() is false ends the take as Failed, with its text kept for
      // acquire. Otherwise the read counts as failed and the loop waits as for a held slot.
      row = readSlot(root_, slot);
    } catch (const db::DbError& e) {
      if (!e.passes()) return fail(e);
      readFailed = true;
    }
    if (!readFailed && (!row || !row->held)) break;
    // After clearing a stale row the loop goes on to the take. If another workstation grabbed the
    // slot first, the conditional update finds it held and the take is Refused.
    if (!readFailed && isStale(row->saat, clock_.millisecondsOfDay())) {
      clearStale(root_, slot, row->saat);
      break;
    }
    // The deadline is checked before the question, so a caller that is already late gets Refused
    // without a prompt. Any answer other than Yes abandons; Yes restarts the question timer.
    if (clock_.now() >= deadline) return LockAnswer::Refused;
    if (clock_.now() >= askAt) {
      if (prompter_.confirm(MessageKind::Confirmation, kSlotBusyQuestion) != Answer::Yes)
        return LockAnswer::Abandoned;
      askAt = clock_.now() + options_.askAfter;
    }
    pause(options_.pollInterval);
  }
  try {
    // The insert creates a free row only when the slot has none. The update then claims the row
    // only if it is still free, and changes() == 1 tells whether this workstation won. When two
    // workstations both saw the slot free, the second update matches no row and returns Refused.
    db::Transaction tx(root_);
    root_.prepare("INSERT INTO LOCK (SIRA, DURUM) SELECT ?1, 0 WHERE NOT EXISTS "
                  "(SELECT 1 FROM LOCK WHERE SIRA = ?1)")
        .bind(1, slot).run();
    root_.prepare("UPDATE LOCK SET DURUM = 1, SAAT = ?1 WHERE SIRA = ?2 AND (DURUM = 0 OR DURUM IS NULL)")
        .bind(1, timeText(clock_.millisecondsOfDay())).bind(2, slot).run();
    const bool taken = root_.changes() == 1;
    tx.commit();
    return taken ? LockAnswer::Granted : LockAnswer::Refused;
  } catch (const db::DbError& e) {
    // When passes() is true the error is treated as a busy database and reported as Refused, so
    // acquire pauses and retries within its waiting time.
    if (!e.passes()) return fail(e);
    return LockAnswer::Refused;  // busy database: not granted, the caller retries
  }
}

LockAnswer RecordLocks::fail(const db::DbError& e) {
  // failure_ keeps the database text that acquire returns for a Failed answer.
  failure_ = e.what();
  return LockAnswer::Failed;
}

void RecordLocks::tableClear(int slot) {
  try {
    // Clears the slot whatever its stamp says; the take's stamp is not compared here.
    root_.prepare("UPDATE LOCK SET DURUM = 0, SAAT = NULL WHERE SIRA = ?1").bind(1, slot).run();
  } catch (const db::DbError&) {
    // Errors are ignored: a slot left held is cleared by the next waiter as stale.
  }
}

}  // namespace orv::locks
