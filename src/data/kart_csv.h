// Asset cards as CSV for the batch commands: the header names Kart fields (every field but
// Ulas on export), dates yyyy-mm-dd or dd.mm.yyyy, logicals 0/1; the file's form (separator,
// decimal comma, encoding) as csv::Reader reads it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/csv_text.h"
#include "data/database.h"
#include "data/kart_repository.h"

namespace orv::db {

// Every card in department and code order, plain or for a spreadsheet program (`excel`, where
// amounts carry the company's decimals: two with kuruş (`kurus1`), none without).
// Cards are read a slice at a time and written with no statement open, so a slow reader of
// the output holds up no writer.
void exportKartCsv(Database& companyDb, std::ostream& out, bool excel = false, bool kurus1 = true);

// A sound card of a file and its line.
struct KartCsvCard {
  KartRow card;
  int line = 0;
};

// Reads new cards from a CSV file a batch at a time and checks each as saving a new card would:
// the field count against the header, values of the field types (amounts finite and within
// csv::kLargestAmount, amounts with no more decimals than the company keeps: `kurus1`), text
// without control characters and in valid UTF-8, widths, the card
// checks, and codes unused in the table (one statement for a batch) and earlier in the file. A
// faulty row is skipped and its problems (line and field) collected. The stamp fields CreateBy,
// CreateDate, ModifiedBy and ModifiedDate may stand in the header (an export has them) but are
// not taken: the saver stamps the cards. Memory does not grow with the file: codes seen are
// kept in a private temporary database on disk.

class KartCsvReader {
 public:
  // Refused: a file that cannot be read, a folder, an empty file, a header with an unknown,
  // repeated or missing field (an unknown one with the closest known name as a hint).
  static Result<std::unique_ptr<KartCsvReader>> open(Database& companyDb, const std::string& path,
                                                     bool kurus1,
                                                     csv::Encoding encoding = csv::Encoding::Auto);
  ~KartCsvReader();
  KartCsvReader(const KartCsvReader&) = delete;
  KartCsvReader& operator=(const KartCsvReader&) = delete;

  // The next sound cards, of up to KartRepository::kCodesPerStatement lines, whose codes were
  // looked up in the table together; false with none left at the end of the file, or after a
  // fault that stops reading (an unclosed quote), which is among the problems then. The
  // problems of the lines read so far are reported, in the order of the lines.
  bool nextCards(std::vector<KartCsvCard>& cards);

  // Problems so far go into `summary` (see next()).
  void reportTo(csv::ImportSummary& summary) { summary_ = &summary; }
  long long problemCount() const { return summary_->problemCount; }
  const std::string& encodingNotice() const { return reader_->encodingNotice(); }

 private:
  struct Impl;
  KartCsvReader(std::unique_ptr<csv::Reader> reader, std::vector<int> columns, Database& db,
                bool kurus1);
  void readLines(std::vector<KartCsvCard>& cards);
  bool readCard(const csv::Record& record, KartRow& card);
  bool codeIsNewInFile(const KartRow& card, int line);
  void dropCodesInTable(std::vector<KartCsvCard>& cards);
  void problem(int line, std::string text);
  void reportProblems();

  std::unique_ptr<csv::Reader> reader_;
  std::vector<int> columns_;  // per header column: index into kartFields(), -1 for a stamp
  std::unique_ptr<Impl> impl_;
  csv::ImportSummary own_;
  csv::ImportSummary* summary_ = &own_;
  std::vector<std::pair<int, std::string>> pending_;   // problems by line, not yet reported
  bool stopped_ = false;
  bool kurus1_ = true;
};

}  // namespace orv::db
