// The card lists as PDF files against their bare queries, on two sizes of register; and the
// asset list's build, text print and drawing against its bare query.
//
//   bench_report_bench [--cards N]
//
// Generates two companies of N / 10 and N cards (default 10,000 and 100,000; every fourth card
// sold, every fifth transferred out) and measures, on each, for the asset list (detail and plain
// layouts), the exit list and the transfer list:
//   bare    the list's query: the same columns, rows and order, every value read;
//   pdf     the list as `report run` writes a .pdf: the layouts prepared, the build streaming its
//           pages into the file as they end (our PDF writer, the faces Qt draws with);
// each the best of three runs. Goals at N cards: every PDF within 5 times its bare query, and
// linear, the time per card at N within 1.5 times the time per card at N / 10. The peak memory
// after each size shows that a streamed PDF does not grow with the register. On the larger
// company the asset list's build into a whole table (within 3 times its bare query), its text
// print and its drawing operations are measured as well.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/kart_repository.h"
#include "report_pdf_bench.h"
#include "reports/inventory_lists.h"

namespace fs = std::filesystem;
using namespace orv;
using orv::bench::Clock;
using orv::bench::secondsSince;

namespace {

constexpr double kBuildTarget = 3.0;

void generate(db::Database& db, int count) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  std::mt19937 rng(11);
  for (int i = 0; i < count; ++i) {
    db::KartRow k;
    k.Bolum = "0" + std::to_string(1 + rng() % 9);
    k.SabitKiymet = std::to_string(100000000 + i);
    k.Adi = "Demirbaş " + std::to_string(rng() % 100000);
    k.Aciklama = "Açıklama " + std::to_string(i % 97);
    k.Zimmet = "Zimmetli " + std::to_string(i % 13);
    k.Alis_Tarihi = Date::fromYMD(2019, 1 + i % 12, 1 + i % 28);
    k.Alis_Tutari = 1000 + i;
    k.BirikmisAmortisman = (1000 + i) / 2.0;
    k.DegerlenmisTutar = k.Alis_Tutari * 1.1;
    k.NetDegerArtisi = k.Alis_Tutari * 0.1;
    k.DBirikmisAmortisman = k.BirikmisAmortisman * 1.1;
    k.YeniKasaDegeri = k.DegerlenmisTutar - k.DBirikmisAmortisman;
    k.SonIslemTarihi = Date::fromYMD(2023, 12, 31);
    k.Amortisman_Orani = 20;
    k.Degerlendirilir = i % 2 == 0;
    if (i % 4 == 0) {
      k.Sat_Tarih = Date::fromYMD(2023, 1 + i % 12, 1 + i % 28);
      k.Sat_Tutar = 800 + i % 500;
    }
    if (i % 5 == 0) {
      k.Transfer_Tarih = Date::fromYMD(2023, 1 + i % 12, 1 + i % 28);
      k.Transfer_Kod = std::to_string(200000000 + i);
    }
    repo.insert(k);
  }
  tx.commit();
}

reports::ListSettings listSettings() {
  reports::ListSettings s;
  s.base.assetCodeMask = "999.999.999";
  s.base.accountGroupSeparator = '.';
  s.base.landscapeRows = 40;
  return s;
}

template <typename Criteria, typename BuildFn>
std::function<Result<reports::BuiltReport>(reports::PageSink*)> streamed(db::Database& db, Criteria c,
                                                                          BuildFn build) {
  return [&db, c, build](reports::PageSink* sink) {
    SilentPrompter quiet;
    return build(db, c, listSettings(), quiet, sink);
  };
}

std::vector<orv::bench::PdfCase> listCases(db::Database& db) {
  using namespace reports;
  const LayoutContext context = orv::bench::benchLayoutContext();
  const double trace = listSettings().base.traceValue;
  std::vector<orv::bench::PdfCase> cases;
  for (int type : {1, 0}) {
    AssetListCriteria c;
    c.listType = type;
    const Condition w = assetListCondition(c, trace);
    const char* select =
        type == 1 ? "Bolum, SabitKiymet, Adi, Amortisman_Orani, Alis_Tutari, BirikmisAmortisman, SonIslemTarihi, "
                    "DegerlenmisTutar, NetDegerArtisi, DBirikmisAmortisman, YeniKasaDegeri"
                  : "Bolum, SabitKiymet, Adi, Aciklama, Ozel1, Ozel2, Ozel3, Ozel4, Zimmet";
    cases.push_back(
        {type == 1 ? "asset list (detail)" : "asset list (plain)",
         std::string("SELECT ") + select + " FROM Kart " + w.whereClause() + "ORDER BY Bolum, SabitKiymet",
         type == 1 ? "tttnnndnnnn" : "ttttttttt", w,
         [=] { return prepareAssetList(type, std::make_shared<const ReportTable>(assetListColumns(type)), context); },
         [&db, c](PageSink* sink) {
           SilentPrompter quiet;
           return buildAssetList(db, c, listSettings().base, quiet, sink);
         }});
  }
  ExitListCriteria exits;
  exits.common.sale = {Date::fromYMD(2023, 1, 1), Date::fromYMD(2023, 12, 31)};
  const Condition exitWhere = exitListCondition(exits);
  cases.push_back({"exit list",
                   "SELECT Bolum, SabitKiymet, Adi, Alis_Tarihi, Sat_Tarih, Hesap_Sekli, Amortisman_Orani, "
                   "Alis_Tutari, Sat_Tutar, DegerlenmisTutar, Degerlendirilir, AmortismanAlimUzerinden, "
                   "BirikmisAmortisman, DBirikmisAmortisman, YeniKasaDegeri FROM Kart " +
                       exitWhere.whereClause() + "ORDER BY Bolum, SabitKiymet",
                   "tttddnnnnnnnnnn", exitWhere,
                   [=] { return prepareExitList(0, std::make_shared<const ReportTable>(exitListColumns(0)), context); },
                   streamed(db, exits, buildExitList)});
  TransferListCriteria transfers;
  transfers.transferOut = {Date::fromYMD(2023, 1, 1), Date::fromYMD(2023, 12, 31)};
  const Condition transferWhere = transferListCondition(transfers, trace);
  cases.push_back(
      {"transfer list",
       "SELECT Bolum, SabitKiymet, Adi, Aciklama, Transfer_Tarih, Transfer_Kod, Ozel1, Ozel2, Zimmet FROM Kart " +
           transferWhere.whereClause() + "ORDER BY Transfer_Tarih, Bolum, SabitKiymet",
       "tttttdttt", transferWhere,
       [=] { return prepareTransferList(0, std::make_shared<const ReportTable>(transferListColumns()), context); },
       streamed(db, transfers, buildTransferList)});
  return cases;
}

// The asset list's build into a whole table against its bare query, its text print and its
// drawing operations.
bool measureAssetListPipeline(db::Database& db) {
  using namespace reports;
  const orv::bench::PdfCase detail = listCases(db).front();
  const double bare = orv::bench::bestOfThree([&] { orv::bench::readAll(db, detail.bareSql, detail.condition, detail.kinds); });
  AssetListCriteria criteria;
  criteria.listType = 1;
  SilentPrompter quiet;
  auto t = Clock::now();
  auto built = buildAssetList(db, criteria, listSettings().base, quiet);
  const double build = secondsSince(t);
  if (!built) {
    std::printf("build failed: %s\n", built.message().c_str());
    return false;
  }
  auto table = std::make_shared<const ReportTable>(std::move(built->table));
  const PreparedReport report = prepareAssetList(1, table, orv::bench::benchLayoutContext());
  t = Clock::now();
  const std::string bytes = textBytes(textLines(report), report.indent, true);
  const double text = secondsSince(t);
  GraphicSettings graphic;
  graphic.landscapeRows = 51;
  const auto geometry = pageGeometry(pdfPrinter(graphic), graphic, true);
  FixedMeasurer measurer;
  t = Clock::now();
  const GraphicDocument document = graphicDocument(report, *geometry, measurer);
  size_t ops = 0;
  for (int p = 0; p < document.pageCount(); ++p) ops += document.page(p).size();
  const double draw = secondsSince(t);
  std::printf("asset list (detail) whole table: %zu rows; text print %.3f s (%zu bytes); drawing operations "
              "%.3f s (%d pages, %zu operations)\n",
              table->rowCount(), text, bytes.size(), draw, document.pageCount(), ops);
  return ::bench::reportRatio("asset list build (detail)", build, "bare query", bare, kBuildTarget);
}

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
  const auto app = reports::ensureGuiApplication();
  const fs::path root = fs::temp_directory_path() / ("orv_report_bench_" + std::to_string(std::random_device{}()));
  const int sizes[2] = {std::max(1, cards / 10), cards};
  const bool pass = orv::bench::runPdfCases(
      sizes, root,
      [&](int n) {
        auto db = orv::bench::benchCompany(root, n);
        const auto t = Clock::now();
        generate(*db, n);
        std::printf("-- %d cards generated in %.2f s\n", n, secondsSince(t));
        return db;
      },
      listCases, measureAssetListPipeline);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return pass ? 0 : 1;
}
