// CSV import of the revaluation rate table: every row checked first, then all saved in one
// transaction, so a faulty file changes nothing.
#include <cmath>
#include <set>

#include "common/turkish.h"
#include "data/csv_text.h"
#include "definitions/revaluation_rates.h"

namespace orv::definitions {
namespace {

// Known column names; their order is the index used by pos, by readRecord's cell lambda and by its
// targets array, so Tur is 0, Tarih is 1 and the three numbers are 2 to 4.
const std::vector<std::string> kColumns = {"Tur", "Tarih", "Oran", "AltLimit", "UstLimit"};

// Position of each known column in the header, -1 when absent; an unknown name is an error.
Result<std::vector<int>> mapHeader(const csv::Record& header) {
  using R = Result<std::vector<int>>;
  // pos[k] holds the field index of kColumns[k]. For the header "tarih;Tur;Oran" it becomes {1, 0,
  // 2, -1, -1}.
  std::vector<int> pos(kColumns.size(), -1);
  for (size_t i = 0; i < header.fields.size(); ++i) {
    // Names are trimmed and compared in Turkish upper case, so " tarih " matches "Tarih".
    const std::string name = trUpper(trim(header.fields[i]));
    size_t k = 0;
    while (k < kColumns.size() && trUpper(kColumns[k]) != name) ++k;
    if (k == kColumns.size()) {
      std::string what = "bilinmeyen alan";
      // The unknown name gets a suggestion only when csv::closestName returns one. The first
      // unknown column ends the mapping.
      const std::string hint = csv::closestName(header.fields[i], kColumns);
      if (!hint.empty()) what += " (yakın alan: " + hint + ")";
      return R::error(csv::fieldError(header.line, header.fields[i], what));
    }
    // Two header fields naming one column, such as "Oran" and "ORAN", are refused rather than one
    // overriding the other.
    if (pos[k] >= 0) return R::error(csv::fieldError(header.line, kColumns[k], "alan iki kez geçiyor"));
    pos[k] = static_cast<int>(i);
  }
  // Only Tur and Tarih must be present. A left-out number column reads as empty text in
  // readRecord.
  for (int k : {0, 1})
    if (pos[k] < 0) return R::error(csv::fieldError(header.line, kColumns[k], "başlık satırında bu alan yok"));
  return pos;
}

// The row of one record, or false with its problems added to the summary.
bool readRecord(const csv::Record& rec, const std::vector<int>& pos, bool decimalComma,
                DegerlemeOrani& row, csv::ImportSummary& summary) {
  // A column absent from the header yields empty text. readRows skips any record that
  // csv::fieldCountProblem objects to before calling this.
  auto cell = [&](size_t k) -> std::string { return pos[k] >= 0 ? trim(rec.fields[pos[k]]) : std::string(); };
  // Success means the problem count did not grow, so every field is checked and all of its
  // problems are reported, not only the first.
  const long long before = summary.problemCount;
  row.Tur = trUpper(cell(0));
  // Tur is uppercased before the check, so "b" is accepted as "B".
  if (row.Tur != "A" && row.Tur != "B" && row.Tur != "C")
    summary.addProblem(csv::fieldError(rec.line, "Tur", "A, B veya C olmalıdır", cell(0)));
  const auto date = csv::parseDate(cell(1));
  // A date that parses but is null counts as no date.
  if (!date || date->isNull())
    summary.addProblem(csv::fieldError(rec.line, "Tarih", "geçerli bir tarih değil", cell(1)));
  else
    row.Tarih = *date;
  // targets[k - 2] follows kColumns from index 2: Oran, AltLimit, UstLimit.
  double* targets[] = {&row.Oran, &row.AltLimit, &row.UstLimit};
  for (size_t k = 2; k < kColumns.size(); ++k) {
    const auto v = csv::parseNumber(cell(k), decimalComma);
    if (!v)
      summary.addProblem(csv::fieldError(rec.line, kColumns[k], "sayı değil", cell(k)));
    else if (std::fabs(*v) >= csv::kLargestAmount)
      summary.addProblem(csv::fieldError(rec.line, kColumns[k], "izin verilen aralığın dışında", cell(k)));
    else
      *targets[k - 2] = *v;
  }
  return summary.problemCount == before;
}

// Upsert keyed by Tur and Tarih: the stored row's rate and limits are updated, and a row is
// inserted only when the update changed nothing. Ulas and Set_date are not written.
void saveRow(db::Database& db, const DegerlemeOrani& row) {
  auto upd = db.prepare(
      "UPDATE \"YeniDegerlemeTablosu\" SET \"Oran\" = ?3, \"AltLimit\" = ?4, \"UstLimit\" = ?5"
      " WHERE \"Tur\" = ?1 AND \"Tarih\" = ?2");
  upd.bind(1, row.Tur).bind(2, row.Tarih).bind(3, row.Oran).bind(4, row.AltLimit);
  upd.bind(5, row.UstLimit).run();
  // More than zero changes from the UPDATE just run means a row of that series and date already
  // existed.
  if (db.changes() > 0) return;
  auto ins = db.prepare(
      "INSERT INTO \"YeniDegerlemeTablosu\" (\"Tur\", \"Tarih\", \"Oran\", \"AltLimit\","
      " \"UstLimit\") VALUES (?1, ?2, ?3, ?4, ?5)");
  ins.bind(1, row.Tur).bind(2, row.Tarih).bind(3, row.Oran).bind(4, row.AltLimit);
  ins.bind(5, row.UstLimit).run();
}

// Every row of the file; the sound ones in file order. The table is small (a few rows a
// year), so its rows are kept until the file is known to be sound.
std::vector<DegerlemeOrani> readRows(csv::Reader& reader, const std::vector<int>& pos,
                                     csv::ImportSummary& summary) {
  std::vector<DegerlemeOrani> rows;
  // seen holds (Tur, date serial) of accepted rows, to catch a series and date repeated within the
  // file.
  std::set<std::pair<std::string, int>> seen;
  csv::Record rec;
  for (;;) {
    auto more = reader.next(rec);
    // A read failure is recorded as a problem and ends reading just as end of file does. The rows
    // gathered so far are kept in both cases.
    if (!more) summary.addProblem(more.message());
    if (!more || !*more) break;
    // A record whose field count does not fit the header is reported and skipped before any field
    // is read.
    if (auto p = csv::fieldCountProblem(rec, reader.header(), reader.separator())) {
      summary.addProblem(*p);
      continue;
    }
    DegerlemeOrani row;
    if (!readRecord(rec, pos, reader.decimalComma(), row, summary)) continue;
    // Only rows that passed readRecord enter seen, so a faulty first occurrence does not turn a
    // later correct row into a duplicate.
    if (!seen.insert({row.Tur, row.Tarih.serial()}).second) {
      summary.addProblem(csv::fieldError(rec.line, "Tarih", "bu tür ve tarih dosyada ikinci kez geçiyor",
                                         row.Tarih.iso()));
      continue;
    }
    rows.push_back(std::move(row));
  }
  // summary.rows counts the sound, distinct rows, not every record read.
  summary.rows = static_cast<long long>(rows.size());
  return rows;
}

}  // namespace

Result<csv::ImportSummary> importRevaluationRates(Session& session, const std::string& path,
                                                  const RateImportOptions& options) {
  using R = Result<csv::ImportSummary>;
  // Checks run in order: parameter database, right, file, header. Each failure returns an error
  // instead of a summary.
  if (!session.parameterDb) return R::error("Parametre veritabanı açık değil.");
  if (!session.hasRight(kRightChangeRevaluationTable))
    return R::error("Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  auto reader = csv::Reader::open(path, options.encoding);
  if (!reader) return reader.status();
  auto pos = mapHeader((*reader)->header());
  if (!pos) return pos.status();
  csv::ImportSummary summary;
  // An encoding notice from the reader is only a warning and does not block saving.
  if (!(*reader)->encodingNotice().empty()) summary.warnings.push_back((*reader)->encodingNotice());
  const auto rows = readRows(**reader, *pos, summary);
  // With any problem, or on a dry run, the summary is returned before the database is touched.
  if (summary.problemCount > 0 || options.dryRun) return summary;
  try {
    // All rows are written inside one transaction. A DbError from any saveRow skips commit and is
    // returned as an error.
    db::Transaction tx(*session.parameterDb);
    for (const auto& row : rows) saveRow(*session.parameterDb, row);
    tx.commit();
  } catch (const db::DbError& e) {
    return R::error(std::string("Oranlar saklanamadı: ") + e.what());
  }
  // saved is set only after the commit succeeded.
  summary.saved = true;
  return summary;
}

}  // namespace orv::definitions
