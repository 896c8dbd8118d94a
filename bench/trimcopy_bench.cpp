// trimcopy on a 512 MiB file against the fastest plain copies of the same leading bytes:
//   command line  the trimcopy program run as a process, against the faster of `dd bs=1M`
//                 and `head -c` (target 1.5);
//   window        the window's copy (counter, bar and events on an interval, offscreen),
//                 against the command line (target 2).
// Each is run three times and the best time counts; the outputs must be identical.
#include "bench_report.h"
#include "trim_copy.h"
#include "trim_window.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kFileSize = std::int64_t{512} << 20;
constexpr int kRounds = 3;

void writeSource(const fs::path& path) {
  std::vector<char> chunk(1 << 20);
  std::mt19937 random(1024);
  for (char& c : chunk) c = static_cast<char>(random());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::int64_t written = 0; written < kFileSize; written += std::int64_t(chunk.size())) {
    chunk[0] = static_cast<char>(written >> 20);   // no two megabytes alike
    out.write(chunk.data(), std::streamsize(chunk.size()));
  }
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream ina(a, std::ios::binary), inb(b, std::ios::binary);
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (ina && inb) {
    ina.read(ba.data(), std::streamsize(ba.size()));
    inb.read(bb.data(), std::streamsize(bb.size()));
    if (ina.gcount() != inb.gcount() || !std::equal(ba.begin(), ba.begin() + ina.gcount(), bb.begin()))
      return false;
  }
  return ina.eof() && inb.eof();
}

// Best wall time of a few runs, in seconds; negative when a run failed.
double bestSeconds(const std::function<bool()>& run) {
  double best = -1;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!run()) return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (best < 0 || took.count() < best) best = took.count();
  }
  return best;
}

double bestOfCommand(const std::string& command) {
  return bestSeconds([&] { return std::system(command.c_str()) == 0; });
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool windowCopy(trimcopy::TrimCopyWindow& window) {
  bool failed = false;
  window.reportError = [&failed](const QString&) { failed = true; };
  window.startCopy();
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("trimcopy-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path source = dir / "source.bin";
  writeSource(source);
  const std::string size = std::to_string(kFileSize);

  const double commandLine = bestOfCommand(std::string(TRIMCOPY_PATH) + " " + quoted(source) +
                                           " " + quoted(dir / "trimcopy.bin") + " " + size +
                                           " > /dev/null");
  const double dd = bestOfCommand("dd if=" + quoted(source) + " of=" + quoted(dir / "dd.bin") +
                                  " bs=1M count=" + std::to_string(kFileSize >> 20) + " status=none");
  const double head = bestOfCommand("head -c " + size + " " + quoted(source) + " > " +
                                    quoted(dir / "head.bin"));

  trimcopy::TrimCopyWindow window;
  window.sourceEdit()->setText(QString::fromStdString(source.string()));
  window.newFileEdit()->setText(QString::fromStdString((dir / "window.bin").string()));
  window.sizeEdit()->setValue(double(kFileSize));
  window.show();
  const double windowed = bestSeconds([&] { return windowCopy(window); });

  const bool ddFaster = dd > 0 && (head < 0 || dd <= head);
  std::printf("trimcopy, 512 MiB in 1024-byte blocks, best of %d runs (dd bs=1M %.4f s, head -c %.4f s)\n",
              kRounds, dd, head);
  bench::reportRatio("trimcopy command line", commandLine, ddFaster ? "dd bs=1M" : "head -c",
                     ddFaster ? dd : head, 1.5);
  bench::reportRatio("trimcopy window", windowed, "trimcopy command line", commandLine, 2.0);
  const bool same = sameBytes(dir / "dd.bin", dir / "trimcopy.bin") &&
                    sameBytes(dir / "dd.bin", dir / "head.bin") &&
                    sameBytes(dir / "dd.bin", dir / "window.bin");
  std::printf("outputs identical: %s\n", same ? "yes" : "NO");
  fs::remove_all(dir);
  return same ? 0 : 1;
}
