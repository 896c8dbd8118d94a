// What the report benchmarks share: a list's bare query against its PDF as `report run` writes
// it (layouts prepared, the build streaming its pages to a second thread that draws and writes
// them into the file), each the best of three runs, on two sizes of register, with the ratio and
// the growth printed against their goals.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_report.h"
#include "bench_support.h"
#include "reports/asset_list.h"
#include "render/report_painter.h"
#include "reports/page_pipeline.h"

namespace orv::bench {

inline constexpr double kPdfTarget = 5.0;      // a PDF within 5 times its bare query
inline constexpr double kGrowthTarget = 1.5;   // time per card at the larger size / at the smaller

template <typename F>
double bestOfThree(F&& run) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const auto t = Clock::now();
    run();
    best = std::min(best, secondsSince(t));
  }
  return best;
}

// Reads every value of a query: `kinds` has one letter per column, t text, d date, n number.
inline double readAll(db::Database& db, const std::string& sql, const assets::Condition& condition,
                      const std::string& kinds) {
  auto st = db.prepare(sql);
  condition.bindTo(st);
  double sum = 0;
  size_t chars = 0;
  while (st.step()) {
    for (size_t c = 0; c < kinds.size(); ++c) {
      const int column = static_cast<int>(c);
      if (kinds[c] == 't') chars += st.getText(column).size();
      else if (kinds[c] == 'd') sum += st.getDate(column).serial();
      else sum += st.getDouble(column);
    }
  }
  return sum + static_cast<double>(chars);
}

// One list: its bare query and its streamed build.
struct PdfCase {
  std::string name;
  std::string bareSql, kinds;
  assets::Condition condition;
  std::function<reports::PreparedReport()> prepare;   // over an empty table of its columns
  std::function<Result<reports::BuiltReport>(reports::PageSink*)> build;
};

struct PdfFigures {
  double bare = 0, pdf = 0;
  size_t rows = 0;
  int pages = 0;
  long long bytes = 0;
};

inline PdfFigures measurePdf(db::Database& db, const PdfCase& list, const std::filesystem::path& pdfPath) {
  PdfFigures f;
  f.bare = bestOfThree([&] { readAll(db, list.bareSql, list.condition, list.kinds); });
  reports::GraphicSettings graphic;
  graphic.landscapeRows = 51;   // 40 rows raised by 11, as a print does
  const reports::PreparedReport prepared = list.prepare();
  f.pdf = bestOfThree([&] {
    auto sink = reports::ReportPdfSink::open(prepared, graphic, QString::fromStdString(pdfPath.string()));
    if (!sink) {
      std::printf("%s: %s\n", list.name.c_str(), sink.message().c_str());
      std::exit(1);
    }
    reports::ReportPdfSink& pdf = **sink;
    Result<reports::BuiltReport> built = Status::error("");
    if (pdf.drawsOffThread()) {
      reports::PagePipeline pipeline(pdf);
      built = list.build(&pipeline);
      pipeline.finish();
    } else {
      built = list.build(&pdf);
    }
    const Status done = pdf.finish();
    if (!built || !done) {
      std::printf("%s: %s\n", list.name.c_str(), (built ? done : built.status()).message().c_str());
      std::exit(1);
    }
    f.rows = built->table.appendedRows();
    f.pages = (*sink)->pageCount();
  });
  f.bytes = static_cast<long long>(std::filesystem::file_size(pdfPath));
  return f;
}

// Runs the cases on two companies of `sizes[0]` and `sizes[1]` cards made by `company`; the
// goals are judged on the larger one. Returns whether every goal was met.
inline bool runPdfCases(const int sizes[2], const std::filesystem::path& root,
                        const std::function<std::unique_ptr<db::Database>(int)>& company,
                        const std::function<std::vector<PdfCase>(db::Database&)>& cases,
                        const std::function<bool(db::Database&)>& afterLarger = {}) {
  bool pass = true;
  std::vector<double> perCardSmall;
  for (int s = 0; s < 2; ++s) {
    const int n = sizes[s];
    const auto db = company(n);
    const std::vector<PdfCase> lists = cases(*db);
    for (size_t i = 0; i < lists.size(); ++i) {
      const PdfCase& list = lists[i];
      const PdfFigures f = measurePdf(*db, list, root / (std::to_string(n) + ".pdf"));
      const std::string what = list.name + " PDF";
      std::printf("%s at %d cards: %zu report rows, %d pages, %.1f MB\n", list.name.c_str(), n, f.rows, f.pages,
                  f.bytes / 1e6);
      const double perCard = f.pdf / n;
      if (s == 0) {
        std::printf("%-30s %9.4f s | %-22s %9.4f s | ratio %5.2f (the goal applies at %d cards)\n", what.c_str(),
                    f.pdf, "bare query", f.bare, f.pdf / f.bare, sizes[1]);
        perCardSmall.push_back(perCard);
        continue;
      }
      pass &= ::bench::reportRatio(what.c_str(), f.pdf, "bare query", f.bare, kPdfTarget);
      const double growth = perCard / perCardSmall[i];
      const bool linear = growth <= kGrowthTarget;
      pass &= linear;
      std::printf("%-30s %.2f us a card at %d, %.2f us at %d: growth %.2f (target <= %.1f) %s\n", what.c_str(),
                  perCardSmall[i] * 1e6, sizes[0], perCard * 1e6, n, growth, kGrowthTarget,
                  linear ? "pass" : "MISS");
    }
    std::printf("peak memory after the PDFs of %d cards: %.1f MiB\n", n, peakMemoryKiB() / 1024.0);
    if (s == 1 && afterLarger) pass &= afterLarger(*db);
  }
  return pass;
}

// The company folder of a benchmark: a fresh database under `root`.
inline std::unique_ptr<db::Database> benchCompany(const std::filesystem::path& root, int cards) {
  return freshDatabase(root / ("company" + std::to_string(cards)), db::FolderKind::Company);
}

inline reports::LayoutContext benchLayoutContext() {
  reports::LayoutContext context;
  context.companyTitle = "ÖRNEK SANAYİ VE TİCARET A.Ş.";
  context.today = Date::fromYMD(2024, 1, 31);
  context.printAmountPicture = "####,###,##0.00";
  context.amountFormat = "###,0.00;; ";
  context.wideAmountPicture = "###,###,###,##0.00";
  return context;
}

}  // namespace orv::bench
