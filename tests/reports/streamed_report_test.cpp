// Streamed builds: every list handed over page by page gives the rows, the CSV and the text
// print of its whole table, never holding more than a page, also through the pipeline to a
// second thread; and the progress of the ledger lists counts the cards they list.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "depreciation_fixture.h"
#include "fixtures/temp_dir.h"
#include "reports/inventory_lists.h"
#include "reports/page_pipeline.h"

namespace orv::test {
namespace {

using namespace reports;

// What a streamed build hands over: each page's rows as CSV records, and whether it was the last.
struct PageRecorder : PageSink {
  // One handed page as recorded: its rows as CSV text, how many rows it held, how many of them
  // were page ends, whether its final row was a page end, and the last flag it came with.
  struct Handed {
    std::string csv;
    size_t rows = 0, pageEnds = 0;
    bool endsWithPageEnd = false, last = false;
  };
  std::vector<Handed> pages;
  // Called once per handed page, so pages keeps the pages in the order the build handed them over.
  void page(const ReportTable& rows, bool last) override {
    Handed h;
    std::ostringstream out;
    writeCsvRows(rows, out);
    h.csv = out.str();
    h.rows = rows.rowCount();
    // Each row adds one only when it is a PageEnd, so a page that ends at its page end and holds
    // no other one counts 1.
    for (const ReportRow& r : rows.rows()) h.pageEnds += r.kind == RowKind::PageEnd;
    // The rows > 0 check keeps an empty page from asking for row(rows - 1), which would wrap
    // around to the largest size_t.
    h.endsWithPageEnd = h.rows > 0 && rows.row(h.rows - 1).kind == RowKind::PageEnd;
    h.last = last;
    pages.push_back(h);
  }
};

using Build = std::function<Result<BuiltReport>(PageSink*)>;

// A list to check: a name for the trace, a build that takes the sink (or nullptr for the whole
// table), and the step that lays out a finished table for the text print.
struct ListCase {
  std::string name;
  Build build;
  std::function<PreparedReport(std::shared_ptr<const ReportTable>)> prepare;
};

class StreamedReports : public DepreciationFixture {
 protected:
  // The build lambdas keep this and the company database by reference, so the cases are used only
  // while the fixture lives; criteria and the layout context are copied into each lambda.
  std::vector<ListCase> cases() {
    std::vector<ListCase> all;
    db::Database& db = *session_.companyDb;
    const LayoutContext ctx = context();
    // One case for each asset list type, from 0 up to kAssetListTypes - 1.
    for (int type = 0; type < kAssetListTypes; ++type) {
      AssetListCriteria c;
      c.listType = type;
      all.push_back({"asset list " + std::to_string(type),
                     [this, &db, c](PageSink* sink) {
                       // Each build gets its own prompter, so no build sees what an earlier one
                       // was asked.
                       SilentPrompter quiet;
                       return buildAssetList(db, c, AssetListSettings::of(session_), quiet, sink);
                     },
                     [type, ctx](auto table) { return prepareAssetList(type, table, ctx); }});
    }
    // One depreciation case: which list, its grouping and whether it is the summary.
    struct Depreciation { DepreciationList list; int grouping; bool summary; };
    // Five cases: the revalued list in detail and in summary, the plain list, and the list by cost
    // grouped two ways.
    for (const Depreciation& d : {Depreciation{DepreciationList::Revalued, 0, false},
                                  Depreciation{DepreciationList::Revalued, 0, true},
                                  Depreciation{DepreciationList::Plain, 0, false},
                                  Depreciation{DepreciationList::ByCost, 1, false},
                                  Depreciation{DepreciationList::ByCost, 2, false}}) {
      DepreciationListCriteria c = at(kYearEnd2023);
      c.grouping = d.grouping;
      c.summary = d.summary;
      // The heading takes the criteria's date and summary flag and is copied into the prepare
      // lambda, so the print is laid out for the same date and form as the build.
      const DepreciationHeading heading{c.date, 0, d.summary};
      // Names such as "depreciation list N/0 summary", with N being the enum's number.
      all.push_back({"depreciation list " + std::to_string(static_cast<int>(d.list)) + "/" +
                         std::to_string(d.grouping) + (d.summary ? " summary" : ""),
                     [this, &db, d, c](PageSink* sink) {
                       SilentPrompter quiet;
                       return buildDepreciationList(db, d.list, c, DepreciationListSettings::of(session_), quiet, sink);
                     },
                     [d, heading, ctx](auto table) { return prepareDepreciationList(d.list, table, ctx, heading); }});
    }
    InventoryCriteria inventory;
    inventory.depreciationDate = kYearEnd2023;
    inventory.grouping = 1;
    all.push_back({"inventory",
                   [this, &db, inventory](PageSink* sink) {
                     SilentPrompter quiet;
                     return buildInventoryList(db, inventory, ListSettings::of(session_), quiet, sink);
                   },
                   [ctx](auto table) { return prepareInventoryList(kYearEnd2023, table, ctx); }});
    // Exits in layouts 0 and 1 over a sale range from 2000 to 2030.
    for (int layout : {0, 1}) {
      ExitListCriteria exits;
      exits.common.sale = {ymd(2000, 1, 1), ymd(2030, 12, 31)};
      exits.layout = layout;
      all.push_back({"exits " + std::to_string(layout),
                     [this, &db, exits](PageSink* sink) {
                       SilentPrompter quiet;
                       return buildExitList(db, exits, ListSettings::of(session_), quiet, sink);
                     },
                     [layout, ctx](auto table) { return prepareExitList(layout, table, ctx); }});
    }
    // Transfers for list types 0 and 1.
    for (int type : {0, 1}) {
      TransferListCriteria transfers;
      transfers.listType = type;
      all.push_back({"transfers " + std::to_string(type),
                     [this, &db, transfers](PageSink* sink) {
                       SilentPrompter quiet;
                       return buildTransferList(db, transfers, ListSettings::of(session_), quiet, sink);
                     },
                     [type, ctx](auto table) { return prepareTransferList(type, table, ctx); }});
    }
    return all;
  }

  // Reads the file in binary so the comparison is byte for byte; a file that cannot be opened
  // gives an empty string.
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

  TempDir dir_;
};

TEST_F(StreamedReports, EveryListHandsOverItsRowsPageByPageAsTheWholeTableHoldsThem) {
  size_t multiPage = 0;
  for (const ListCase& list : cases()) {
    SCOPED_TRACE(list.name);
    // A null sink keeps every row in the returned table, which is the reference for the streamed
    // build.
    auto whole = list.build(nullptr);
    ASSERT_TRUE(whole) << whole.message();
    PageRecorder recorder;
    auto streamed = list.build(&recorder);
    ASSERT_TRUE(streamed) << streamed.message();

    std::ostringstream expected, got;
    writeCsvRows(whole->table, expected);
    for (const auto& page : recorder.pages) got << page.csv;
    EXPECT_EQ(got.str(), expected.str());
    // The streamed build keeps no rows in its table, yet appendedRows still counts every row that
    // went through, and that count must equal the whole table's rows.
    EXPECT_EQ(streamed->table.rowCount(), 0u) << "nothing stays behind";
    EXPECT_EQ(streamed->table.appendedRows(), whole->table.rowCount());

    // One page at a time: each ends at its page end, the rest come last.
    ASSERT_EQ(static_cast<int>(recorder.pages.size()), whole->table.pageCount());
    for (size_t i = 0; i < recorder.pages.size(); ++i) {
      const bool last = i + 1 == recorder.pages.size();
      EXPECT_EQ(recorder.pages[i].last, last) << "page " << i + 1;
      // With three pages, pages 1 and 2 each end at their one page end row and page 3 holds the
      // rest, with last set and no page end.
      EXPECT_EQ(recorder.pages[i].endsWithPageEnd, !last) << "page " << i + 1;
      EXPECT_EQ(recorder.pages[i].pageEnds, last ? 0u : 1u) << "page " << i + 1;
    }
    // Counts the lists that needed more than one page, so the page split is really exercised.
    multiPage += recorder.pages.size() > 1;
  }
  EXPECT_GE(multiPage, 10u) << "the fixture's lists run over several pages";
}

TEST_F(StreamedReports, TheStreamedCsvAndTextPrintAreTheWholeTablesByteForByte) {
  for (const ListCase& list : cases()) {
    SCOPED_TRACE(list.name);
    auto whole = list.build(nullptr);
    ASSERT_TRUE(whole);
    // The whole table moves into a shared pointer because prepare takes one, and the same table
    // then feeds the expected CSV and text print.
    const auto table = std::make_shared<const ReportTable>(std::move(whole->table));
    const PreparedReport prepared = list.prepare(table);

    std::ostringstream csv;
    // CsvSink writes the pages as they come; the result must equal writeCsv over the whole table.
    CsvSink csvSink(csv);
    ASSERT_TRUE(list.build(&csvSink));
    std::ostringstream expectedCsv;
    writeCsv(*table, expectedCsv);
    EXPECT_EQ(csv.str(), expectedCsv.str());

    // Three flag sets: the header alone, the header with the final end, and neither.
    for (int flags : {kTextHeader, kTextHeader | kTextFinalEnd, 0}) {
      SCOPED_TRACE(flags);
      // Both paths are reused for each flag set, so each pass overwrites the files of the one
      // before.
      const std::string wholePath = dir_.str() + "/whole.txt", streamedPath = dir_.str() + "/streamed.txt";
      ASSERT_TRUE(printText(textLines(*table, *prepared.text, flags), prepared.indent, true,
                            {{}, wholePath, "LİSTE"}));
      // The sink gets the same text layout, flags, indent and target as the whole-table print;
      // only the path differs.
      TextPrintSink sink(*prepared.text, flags, prepared.indent, true, {{}, streamedPath, "LİSTE"});
      // start comes before the build and finish after it, so the sink sees its pages between the
      // two.
      ASSERT_TRUE(sink.start());
      ASSERT_TRUE(list.build(&sink));
      ASSERT_TRUE(sink.finish());
      EXPECT_EQ(slurp(streamedPath), slurp(wholePath));
    }
  }
}

TEST_F(StreamedReports, APipelineHandsEveryPageOnInOrderFromItsOwnThread) {
  // Notes the thread of each page call before recording the page itself.
  struct ThreadRecorder : PageRecorder {
    std::vector<std::thread::id> threads;
    void page(const ReportTable& rows, bool last) override {
      threads.push_back(std::this_thread::get_id());
      PageRecorder::page(rows, last);
    }
  };
  for (const ListCase& list : cases()) {
    SCOPED_TRACE(list.name);
    // A direct build gives the pages the pipeline must pass on unchanged.
    PageRecorder direct;
    ASSERT_TRUE(list.build(&direct));
    ThreadRecorder recorder;
    PagePipeline pipeline(recorder, 1);
    ASSERT_TRUE(list.build(&pipeline));
    // finish is called before the recorder is read; after it returns, every page has arrived.
    pipeline.finish();
    ASSERT_EQ(recorder.pages.size(), direct.pages.size()) << "every page is through once finish returns";
    for (size_t i = 0; i < direct.pages.size(); ++i) {
      EXPECT_EQ(recorder.pages[i].csv, direct.pages[i].csv) << "page " << i + 1;
      EXPECT_EQ(recorder.pages[i].last, direct.pages[i].last) << "page " << i + 1;
      // Each page reaches the recorder on a thread other than the test's own.
      EXPECT_NE(recorder.threads[i], std::this_thread::get_id()) << "page " << i + 1;
    }
  }
}

// The path lies in a folder "yok" that is never created, so the print cannot open its file.
TEST_F(StreamedReports, ATextPrintThatCannotStartIsThePrintError) {
  const ListCase list = cases().front();
  // An empty table with the columns of asset list 0 is enough to get a text layout.
  const auto prepared = list.prepare(std::make_shared<const ReportTable>(assetListColumns(0)));
  TextPrintSink sink(*prepared.text, kTextHeader, prepared.indent, true, {{}, dir_.str() + "/yok/a.txt", "LİSTE"});
  EXPECT_EQ(sink.start().message(), kPrintErrorText);
  // finish after a failed start reports the same print error.
  EXPECT_EQ(sink.finish().message(), kPrintErrorText);
}

// The progress of a report: every (done, total) it was given.
struct ProgressLog : SilentPrompter {
  // Every progress call in order, so back() is the last one.
  std::vector<std::pair<int, int>> calls;
  bool progress(const std::string&, int done, int total) override {
    calls.emplace_back(done, total);
    return true;
  }
};

TEST_F(StreamedReports, TheLedgerListsCountTheCardsTheyListNotTheRowsTheyRead) {
  // The monthly laptop gets two more rows in its year: the lists with the year to date read
  // three rows for its one line.
  addLedgerRow(session_, "001001004", ymd(2023, 6, 30), {24000.5, 0, 0, 0, 0, 3000, 15000.25, 9000.25});
  // The laptop's two extra rows are dated mid-year and at the end of September 2023.
  addLedgerRow(session_, "001001004", ymd(2023, 9, 30), {24000.5, 0, 0, 0, 0, 1500, 16500.25, 7500.25});
  for (DepreciationList list : {DepreciationList::Revalued, DepreciationList::Plain, DepreciationList::ByCost}) {
    SCOPED_TRACE(static_cast<int>(list));
    ProgressLog log;
    auto built = buildDepreciationList(*session_.companyDb, list, at(kYearEnd2023),
                                       DepreciationListSettings::of(session_), log);
    ASSERT_TRUE(built);
    // codes gives the cards on the list; its size is the number of lines the progress should
    // reach.
    const int lines = static_cast<int>(codes(built->table).size());
    ASSERT_FALSE(log.calls.empty());
    // The last call must be (lines, lines), for example (12, 12) for twelve cards, even though
    // more ledger rows than that were read.
    EXPECT_EQ(log.calls.back(), std::make_pair(lines, lines));
  }
  InventoryCriteria inventory;
  inventory.depreciationDate = kYearEnd2023;
  ProgressLog log;
  auto built = buildInventoryList(*session_.companyDb, inventory, ListSettings::of(session_), log);
  ASSERT_TRUE(built);
  const int lines = static_cast<int>(codes(built->table).size());
  // Same rule for the inventory list, which reads the same ledger.
  EXPECT_EQ(log.calls.back(), std::make_pair(lines, lines));
}

}  // namespace
}  // namespace orv::test
