// The .xlsx export of a long report table against libxlsxwriter writing the same cells from a
// plain loop, in the same run; also the memory the export adds (constant-memory mode).
//
//   bench_table_export_bench [--rows N]
//
// The export must stay within 1.5 times the plain loop.
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench_report.h"
#include "reports/table_export.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::reports;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads the process's peak resident size, which Linux reports in kilobytes; being a peak, it never
// falls, so a difference of two readings counts only how far the peak rose.
long maxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Builds the same table on every run, because the generator has a fixed seed of 7; the nine cells
// of each row follow the column kinds: text at 0, 1, 2, 6, 7 and 8, a date at 3 and numbers at 4
// and 5.
ReportTable sampleTable(int rows) {
  ReportTable t({{"BOLUM", ColumnKind::Text, 3}, {"SABITKIYMET", ColumnKind::Text, 11},
                 {"ADI", ColumnKind::Text, 30}, {"Alis_Tarihi", ColumnKind::Date, 0},
                 {"Alis_Tutari", ColumnKind::Number, 0}, {"Kdv_Tutari", ColumnKind::Number, 0},
                 {"Satici", ColumnKind::Text, 20}, {"Alis_Aciklama", ColumnKind::Text, 30},
                 {"Alis_FaturaNo", ColumnKind::Text, 10}});
  t.reserve(static_cast<size_t>(rows));
  std::mt19937 rng(7);
  for (int i = 0; i < rows; ++i) {
    ReportRow r = t.newRow();
    // The day `1 + i % 28` stays within 1 to 28, so it is valid in every month; row 13, for
    // example, gets 14 February 2020.
    r.cells = {std::string("0") + std::to_string(1 + rng() % 9), std::to_string(100000000 + i),
               "Demirbaş " + std::to_string(rng() % 100000), Date::fromYMD(2020, 1 + i % 12, 1 + i % 28),
               1000.0 + i, 180.5, std::string("Satıcı A.Ş."), std::string("Yönetim katı"),
               "F" + std::to_string(i)};
    t.append(std::move(r));
  }
  return t;
}

// The same cells through libxlsxwriter with no report table in between.
double plainLoop(const ReportTable& table, const std::string& path) {
  const auto start = Clock::now();
  lxw_workbook_options options{};
  // In constant-memory mode libxlsxwriter flushes each row as the next begins, so rows must be
  // written in increasing order, as both loops below do.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* dateFormat = workbook_add_format(book);
  format_set_num_format(dateFormat, "dd.mm.yyyy");
  for (int c = 0; c < table.dataColumnCount(); ++c)
    worksheet_write_string(sheet, 0, c, table.columns()[c].name.c_str(), nullptr);
  // Headers go in row 0 and data starts at row 2, leaving row 1 empty.
  lxw_row_t row = 2;
  for (const ReportRow& r : table.rows()) {
    // The column lists repeat `sampleTable`'s kinds; a column added there needs a write here too.
    for (int c : {0, 1, 2, 6, 7, 8}) worksheet_write_string(sheet, row, c, r.text(c).c_str(), nullptr);
    for (int c : {4, 5}) worksheet_write_number(sheet, row, c, r.number(c), nullptr);
    const YMD d = r.date(3).ymd();
    lxw_datetime when{d.year, d.month, d.day, 0, 0, 0.0};
    worksheet_write_datetime(sheet, row, 3, &when, dateFormat);
    ++row;
  }
  workbook_close(book);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 100000;
  // Stopping at `argc - 1` guarantees `--rows` has a following value; a non-numeric value reads as
  // 0 rows.
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--rows")) rows = std::atoi(argv[++i]);
  const fs::path folder = fs::temp_directory_path() / ("orv_export_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  const ReportTable table = sampleTable(rows);

  const double plain = plainLoop(table, (folder / "plain.xlsx").string());
  // The baseline is read after the table and the plain loop, so `grown` is only what the export
  // pushes the peak above them; it is 0 if the export stays below that peak.
  const long before = maxResidentKb();
  auto start = Clock::now();
  const Status written = writeXlsx(table, (folder / "export.xlsx").string());
  const double ours = secondsSince(start);
  const long grown = maxResidentKb() - before;
  if (!written) {
    std::printf("export failed: %s\n", written.message().c_str());
    return 1;
  }
  std::printf("%d rows, %.1f MB file, peak memory grew by %ld KB during the export\n", rows,
              static_cast<double>(fs::file_size(folder / "export.xlsx")) / 1e6, grown);
  // Passes when the export takes at most 1.5 times the plain loop, e.g. 0.30 s against 0.20 s.
  const bool pass = bench::reportRatio("writeXlsx", ours, "plain libxlsxwriter", plain, 1.5);
  fs::remove_all(folder);
  return pass ? 0 : 1;
}
