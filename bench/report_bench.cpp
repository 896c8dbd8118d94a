// The asset list (detail layout, with totals) on many cards against the bare query that selects
// the same rows, in the same run.
//
//   bench_report_bench [--cards N]
//
// Generates N cards (default 100,000) in a fresh company database, then measures:
//   bare    the query of the same columns in the same order, every value read;
//   build   buildAssetList into its report table (count, query, rows, page-end and total rows);
//   text    the text print of the table as printer bytes;
//   draw    the drawing operations of every page of the graphic print (what a PDF replays).
// The build must stay within 3 times the bare query.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "data/catalogue.h"
#include "data/kart_repository.h"
#include "reports/asset_list.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void generate(db::Database& db, int count) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  std::mt19937 rng(11);
  for (int i = 0; i < count; ++i) {
    db::KartRow k;
    k.Bolum = "0" + std::to_string(1 + rng() % 9);
    k.SabitKiymet = std::to_string(100000000 + i);
    k.Adi = "Demirbaş " + std::to_string(rng() % 100000);
    k.Alis_Tutari = 1000 + i;
    k.BirikmisAmortisman = (1000 + i) / 2.0;
    k.DegerlenmisTutar = k.Alis_Tutari * 1.1;
    k.NetDegerArtisi = k.Alis_Tutari * 0.1;
    k.DBirikmisAmortisman = k.BirikmisAmortisman * 1.1;
    k.YeniKasaDegeri = k.DegerlenmisTutar - k.DBirikmisAmortisman;
    k.SonIslemTarihi = Date::fromYMD(2023, 12, 31);
    k.Amortisman_Orani = 20;
    repo.insert(k);
  }
  tx.commit();
}

double bareQuery(db::Database& db) {
  auto st = db.prepare(
      "SELECT Bolum, SabitKiymet, Adi, Amortisman_Orani, Alis_Tutari, BirikmisAmortisman, SonIslemTarihi, "
      "DegerlenmisTutar, NetDegerArtisi, DBirikmisAmortisman, YeniKasaDegeri FROM Kart ORDER BY Bolum, SabitKiymet");
  double sum = 0;
  size_t chars = 0;
  while (st.step()) {
    for (int c : {0, 1, 2}) chars += st.getText(c).size();
    for (int c : {3, 4, 5, 7, 8, 9, 10}) sum += st.getDouble(c);
    sum += st.getDate(6).serial();
  }
  return sum + static_cast<double>(chars);
}

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
  const fs::path folder = fs::temp_directory_path() / ("orv_report_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  bool pass = false;
  {
    auto db = std::move(db::Database::open(folder.string())).value();
    db::createTables(*db, db::FolderKind::Company);
    auto t = Clock::now();
    generate(*db, cards);
    std::printf("%d cards generated in %.2f s\n", cards, secondsSince(t));

    t = Clock::now();
    const double check = bareQuery(*db);
    const double bare = secondsSince(t);

    reports::AssetListCriteria criteria;
    criteria.listType = 1;
    reports::AssetListSettings settings;
    settings.assetCodeMask = "999.999.999";
    settings.accountGroupSeparator = '.';
    SilentPrompter quiet;
    t = Clock::now();
    auto built = reports::buildAssetList(*db, criteria, settings, quiet);
    const double build = secondsSince(t);
    if (!built) {
      std::printf("build failed: %s\n", built.message().c_str());
      return 1;
    }
    auto table = std::make_shared<const reports::ReportTable>(std::move(built->table));

    reports::LayoutContext context;
    context.today = Date::fromYMD(2024, 1, 31);
    context.printAmountPicture = "####,###,##0.00";
    context.amountFormat = "###,0.00;; ";
    const reports::PreparedReport report = reports::prepareAssetList(1, table, context);
    t = Clock::now();
    const std::string bytes = reports::textBytes(reports::textLines(report), report.indent, true);
    const double text = secondsSince(t);

    reports::GraphicSettings graphic;
    graphic.landscapeRows = 51;
    const auto geometry = reports::pageGeometry(reports::pdfPrinter(graphic), graphic, true);
    reports::FixedMeasurer measurer;
    t = Clock::now();
    const reports::GraphicDocument document = reports::graphicDocument(report, *geometry, measurer);
    size_t ops = 0;
    for (int p = 0; p < document.pageCount(); ++p) ops += document.page(p).size();
    const double draw = secondsSince(t);

    const double ratio = bare > 0 ? build / bare : 0;
    pass = ratio <= 3.0;
    std::printf("bare   %8.3f s  (%zu rows read, check %.0f)\n", bare, static_cast<size_t>(cards), check);
    std::printf("build  %8.3f s  (%zu report rows)\n", build, table->rowCount());
    std::printf("text   %8.3f s  (%zu bytes)\n", text, bytes.size());
    std::printf("draw   %8.3f s  (%d pages, %zu operations)\n", draw, document.pageCount(), ops);
    std::printf("build / bare = %.2f (must be <= 3.00): %s\n", ratio, pass ? "pass" : "miss");
  }
  fs::remove_all(folder);
  return pass ? 0 : 1;
}
