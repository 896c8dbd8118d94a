// CSV export and the checked, streaming reading of asset cards.
#include "data/kart_csv.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "common/codes.h"
#include "common/money.h"
#include "common/turkish.h"
#include "data/catalogue.h"

namespace orv::db {
namespace {

using Fields = std::vector<RowField<KartRow>>;

// Marks a header column that names a stamp field; readCard skips such columns, so the saver's
// stamps are never taken from the file.
constexpr int kStampColumn = -1;
// Export fetches this many cards per slice, so the rows held at once stay bounded however large
// the table is.
constexpr size_t kCardsPerSlice = 256;

bool isStamp(std::string_view name) {
  return name == "CreateBy" || name == "CreateDate" || name == "ModifiedBy" ||
         name == "ModifiedDate";
}

// A file for a spreadsheet program shows amounts with the company's decimals (`amountsKurus1`);
// a file for programs keeps every digit, so that it reads back the same.
std::string cellText(const KartRow& row, const RowField<KartRow>& f, const csv::Writer& w,
                     std::optional<bool> amountsKurus1) {
  // The variant holds a pointer to a KartRow member; the visited lambda is instantiated once per
  // member type, and the if-constexpr chain picks the text form for that type.
  return std::visit(
      [&](auto member) -> std::string {
        const auto& v = row.*member;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, double>)
          return amountsKurus1 && isKartAmountField(f.name) ? moneyText(v, *amountsKurus1, ',') : w.number(v);
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "1" : "0";
        else if constexpr (std::is_same_v<T, Date>)
          return w.date(v);
        else
          return std::to_string(v);
      },
      f.member);
}

// Stores the text of one cell into the row; the problem when it is no value of the field.
std::optional<std::string> setCell(KartRow& row, const RowField<KartRow>& f, const std::string& text,
                                   bool decimalComma, bool kurus1) {
  // Each branch parses into a local first and writes the member only when the text passed, so a
  // failed cell leaves the row's default value.
  return std::visit(
      [&](auto member) -> std::optional<std::string> {
        auto& v = row.*member;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          // Only the Notlar field may hold line breaks; every other text field is checked as
          // single-line.
          if (auto p = csv::textProblem(text, /*multiLine=*/std::string_view(f.name) == "Notlar"))
            return p;
          v = text;
        } else if constexpr (std::is_same_v<T, double>) {
          auto n = csv::parseNumber(text, decimalComma);
          if (!n)
            return decimalComma ? "sayı değil (ondalık ayırıcı \",\", binler \".\")"
                                : "sayı değil (ondalık ayırıcı \".\")";
          // Checked before the decimals rule, so an out-of-range amount reports only its range.
          if (std::fabs(*n) >= csv::kLargestAmount) return "izin verilen aralığın dışında";
          if (isKartAmountField(f.name) && hasMoreDecimalsThanSubUnit(*n, kurus1))
            return subUnitRule(kurus1);
          v = *n;
        } else if constexpr (std::is_same_v<T, bool>) {
          auto b = csv::parseLogical(text);
          if (!b) return "mantıksal değer 0 veya 1 olmalıdır";
          v = *b;
        } else if constexpr (std::is_same_v<T, Date>) {
          auto d = csv::parseDate(text);
          if (!d) return "geçerli bir tarih değil (yyyy-aa-gg veya gg.aa.yyyy)";
          v = *d;
        } else {
          auto n = csv::parseInteger(text);
          // Only an int member gets the range check; other integer members take any value
          // parseInteger returns.
          if (!n || (std::is_same_v<T, int> && (*n < INT_MIN || *n > INT_MAX)))
            return "tam sayı değil";
          v = static_cast<T>(*n);
        }
        return std::nullopt;
      },
      f.member);
}

// Starts at 1 to leave out Ulas, which the table numbers itself; this list is both the export
// header and the pool for closest-name hints.
std::vector<std::string> fieldNames(const Fields& fields) {
  std::vector<std::string> names;
  for (size_t i = 1; i < fields.size(); ++i) names.push_back(fields[i].name);
  return names;
}

// The header's columns as indexes into kartFields() (kStampColumn for a stamp field).
Result<std::vector<int>> mapHeader(const csv::Record& header, const Fields& fields) {
  using R = Result<std::vector<int>>;
  // One entry per header column, in header order; readCard uses it to index the record's fields.
  std::vector<int> map;
  // Holds kartFields() indexes already taken, so a repeated column is refused and the
  // required-field check below can look names up.
  std::set<size_t> seen;
  for (const auto& name : header.fields) {
    const std::string want = trim(name);
    size_t k = 0;
    while (k < fields.size() && fields[k].name != want) ++k;  // exact first, then any case
    if (k == fields.size())
      for (k = 0; k < fields.size() && trUpper(fields[k].name) != trUpper(want);) ++k;
    if (k == fields.size()) {
      std::string what = "Kart tablosunda böyle bir alan yok";
      const std::string hint = csv::closestName(want, fieldNames(fields));
      if (!hint.empty()) what += " (yakın alan: " + hint + ")";
      return R::error(csv::fieldError(header.line, name, what));
    }
    // Index 0 is Ulas, matched here only to give a clearer message than "unknown field".
    if (k == 0)
      return R::error(csv::fieldError(header.line, name, "Ulas otomatik verilir, dosyada olamaz"));
    if (!seen.insert(k).second)
      return R::error(csv::fieldError(header.line, name, "alan iki kez geçiyor"));
    // A stamp column still goes into `seen` above, so a repeated stamp is refused too.
    map.push_back(isStamp(fields[k].name) ? kStampColumn : static_cast<int>(k));
  }
  // Runs after every column is mapped, so an unknown or repeated column is reported before a
  // missing required one.
  for (const std::string required : {"Bolum", "SabitKiymet", "Adi"}) {
    size_t k = 0;
    while (fields[k].name != required) ++k;
    if (!seen.count(k))
      return R::error(csv::fieldError(header.line, required, "başlık satırında bu alan yok"));
  }
  return map;
}

// The checks of saving a new card that concern single fields; the first failure.
std::optional<std::pair<const char*, std::string>> cardProblem(const KartRow& k) {
  // Same order and messages as saving a new card; only the first failure is returned, so a card
  // with an empty Bolum and Adi reports just Bolum.
  if (trim(k.Bolum).empty())
    return std::pair{"Bolum", std::string("Demirbaş bölüm kodunu girmeden kayıt yapamazsınız...")};
  if (trim(k.SabitKiymet).empty())
    return std::pair{"SabitKiymet", std::string("Demirbaş kıymet kodunu girmeden kayıt yapamazsınız...")};
  if (trim(k.Adi).empty())
    return std::pair{"Adi", std::string("Demirbaşın adını girmeden kayıt yapamazsınız...")};
  if (k.Hesap_Sekli < 0 || k.Hesap_Sekli > 1)
    return std::pair{"Hesap_Sekli", std::string("0 veya 1 olmalıdır")};
  if (k.Amortisman_Sekli < 0 || k.Amortisman_Sekli > 1)
    return std::pair{"Amortisman_Sekli", std::string("0 veya 1 olmalıdır")};
  if (k.Amortisman_Donemi < 0 || k.Amortisman_Donemi > 2)
    return std::pair{"Amortisman_Donemi", std::string("0, 1 veya 2 olmalıdır")};
  return std::nullopt;
}

std::string codeUsed(const KartRow& k) {
  return "Girdiğiniz " + k.SabitKiymet +
         " Nolu Sabit Kıymet Kodu Önceden Başka bir Sabit Kıymet Kaydı İçin Kullanılmıştır.";
}

}  // namespace

// The codes met so far, in a private temporary database (on disk, removed when closed), and
// the repository that finds a code in the table.
struct KartCsvReader::Impl {
  // Owned by Impl; the statements below are prepared on it and must be finalized before it is
  // closed.
  sqlite3* scratch = nullptr;
  std::optional<Statement> remember, earlierLine;
  KartRepository cards;

  // An empty file name makes SQLite open a private temporary database on disk, which is deleted
  // when the connection closes.
  explicit Impl(Database& db) : cards(db) {
    if (sqlite3_open_v2("", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      throw DbError("Geçici kod listesi açılamadı.");
    // Byte equality is the index's equality: the TR collation breaks ties by bytes.
    Statement(scratch,
              "CREATE TABLE codes (bolum TEXT, kod TEXT, line INTEGER,"
              " PRIMARY KEY (bolum, kod)) WITHOUT ROWID")
        .run();
    // Keeping every insert inside one open transaction spares a commit per line.
    Statement(scratch, "BEGIN").run();  // never committed: the file is discarded on close
    remember.emplace(scratch, "INSERT OR IGNORE INTO codes VALUES (?1, ?2, ?3)");
    earlierLine.emplace(scratch, "SELECT line FROM codes WHERE bolum = ?1 AND kod = ?2");
  }
  // Statements are reset first because sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  ~Impl() {
    remember.reset();
    earlierLine.reset();
    sqlite3_close(scratch);
  }
};

void exportKartCsv(Database& db, std::ostream& out, bool excel, bool kurus1) {
  const Fields& fields = kartFields();
  csv::Writer writer(out, excel);
  // The header is fieldNames, so every column but Ulas, stamps included.
  writer.record(fieldNames(fields));
  KartRepository repo(db);
  // Only ids are read up front; whole rows are fetched slice by slice below, so no statement stays
  // open while rows are written out.
  const std::vector<long long> ids = repo.idsInCodeOrder();
  std::vector<std::string> cells(fields.size() - 1);
  for (size_t from = 0; from < ids.size(); from += kCardsPerSlice) {
    std::vector<KartRow> slice;
    for (size_t i = from; i < ids.size() && i < from + kCardsPerSlice; ++i)
      if (auto row = repo.find(ids[i])) slice.push_back(std::move(*row));
    for (const auto& row : slice) {
      for (size_t i = 1; i < fields.size(); ++i)
        cells[i - 1] = cellText(row, fields[i], writer, excel ? std::optional<bool>(kurus1) : std::nullopt);
      writer.record(cells);
    }
  }
}

Result<std::unique_ptr<KartCsvReader>> KartCsvReader::open(Database& db, const std::string& path,
                                                           bool kurus1, csv::Encoding encoding) {
  using R = Result<std::unique_ptr<KartCsvReader>>;
  auto reader = csv::Reader::open(path, encoding);
  // Unreadable files and header errors come back as the status, so no reader is built.
  if (!reader) return reader.status();
  auto columns = mapHeader((*reader)->header(), kartFields());
  if (!columns) return columns.status();
  try {
    return std::unique_ptr<KartCsvReader>(
        new KartCsvReader(std::move(reader).value(), std::move(columns).value(), db, kurus1));
  } catch (const DbError& e) {
    return R::error(std::string("Kartlar okunamadı: ") + e.what());
  }
}

KartCsvReader::KartCsvReader(std::unique_ptr<csv::Reader> reader, std::vector<int> columns,
                             Database& db, bool kurus1)
    : reader_(std::move(reader)),
      columns_(std::move(columns)),
      impl_(std::make_unique<Impl>(db)),
      kurus1_(kurus1) {}

KartCsvReader::~KartCsvReader() = default;

// Problems wait in pending_ until the batch's table lookups are done, so they can be sorted by
// line first.
void KartCsvReader::problem(int line, std::string text) { pending_.emplace_back(line, std::move(text)); }

// The table's codes are looked up after the file's lines of a batch are read: their problems
// are reported in the order of the lines.
void KartCsvReader::reportProblems() {
  // Stable, so problems of one line keep their order: field problems, then card checks, then code
  // problems.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& p : pending_) summary_->addProblem(std::move(p.second));
  pending_.clear();
}

bool KartCsvReader::nextCards(std::vector<KartCsvCard>& cards) {
  cards.clear();
  // Batches in which every line failed are read through, so false means only that the file is
  // ended or stopped.
  while (cards.empty() && !stopped_) {
    readLines(cards);
    dropCodesInTable(cards);
    reportProblems();
  }
  return !cards.empty();
}

// The sound cards of up to a statement's worth of lines, whose codes are new in the file. The
// count is of lines, not of sound cards, so that the problems held at once stay few.
void KartCsvReader::readLines(std::vector<KartCsvCard>& cards) {
  csv::Record record;
  // Counts lines read, faulty ones included; for example, a batch of all-faulty lines returns
  // empty and nextCards reads again.
  for (size_t n = 0; n < KartRepository::kCodesPerStatement; ++n) {
    auto more = reader_->next(record);
    // INT_MAX sorts the read fault after every line's problems in reportProblems.
    if (!more) problem(INT_MAX, more.message());   // reading stops at it: after every line read
    if (!more || !*more) {
      stopped_ = true;
      return;
    }
    KartCsvCard c;
    c.line = record.line;
    // The file duplicate check runs only for sound cards, so a faulty line's code is not
    // remembered and cannot make a later line a duplicate.
    if (readCard(record, c.card) && codeIsNewInFile(c.card, c.line)) cards.push_back(std::move(c));
  }
}

void KartCsvReader::dropCodesInTable(std::vector<KartCsvCard>& cards) {
  std::vector<KartRepository::Code> codes;
  codes.reserve(cards.size());
  for (const auto& c : cards) codes.emplace_back(c.card.Bolum, c.card.SabitKiymet);
  // One flag per card, in the same order, so taken[i] belongs to cards[i].
  const std::vector<bool> taken = impl_->cards.codesTaken(codes);
  std::vector<KartCsvCard> unused;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (taken[i]) problem(cards[i].line, csv::fieldError(cards[i].line, "SabitKiymet", codeUsed(cards[i].card)));
    else unused.push_back(std::move(cards[i]));
  }
  cards = std::move(unused);
}

// The fields of one record into the card, then the card's checks; false with the problems
// recorded when any failed.
bool KartCsvReader::readCard(const csv::Record& rec, KartRow& k) {
  // Checked first because the loop below indexes rec.fields by header column.
  if (auto p = csv::fieldCountProblem(rec, reader_->header(), reader_->separator())) {
    problem(rec.line, *p);
    return false;
  }
  const Fields& fields = kartFields();
  const auto& widths = kartTextWidths();
  // Every bad cell of the line is reported, not only the first; width and card checks run only
  // when all cells parsed.
  bool sound = true;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == kStampColumn) continue;
    const auto& f = fields[static_cast<size_t>(columns_[i])];
    const std::string& text = rec.fields[i];
    if (auto p = setCell(k, f, text, reader_->decimalComma(), kurus1_)) {
      problem(rec.line, csv::fieldError(rec.line, f.name, *p, text));
      sound = false;
    }
  }
  if (!sound) return false;
  k.SabitKiymet = stripCode(k.SabitKiymet, 0);  // stored without the mask's separators
  // Walks all fields, not only the file's columns; fields absent from the file keep KartRow's
  // defaults.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (widths[i] == 0) continue;
    // widths is nonzero only for text fields, so the std::get always finds a string member here.
    const std::string& value = k.*std::get<std::string KartRow::*>(fields[i].member);
    const size_t length = charLength(value);
    if (length > static_cast<size_t>(widths[i])) {
      problem(rec.line, csv::fieldError(rec.line, fields[i].name, tooWideText(widths[i], length)));
      sound = false;
    }
  }
  // Runs after stripCode, so a code made only of separators counts as empty.
  if (auto p = cardProblem(k)) {
    problem(rec.line, csv::fieldError(rec.line, p->first, p->second));
    sound = false;
  }
  return sound;
}

bool KartCsvReader::codeIsNewInFile(const KartRow& k, int line) {
  auto& remember = *impl_->remember;
  // Reset before binding because the statement is reused for every card.
  remember.reset();
  remember.bind(1, k.Bolum).bind(2, k.SabitKiymet).bind(3, line).run();
  // INSERT OR IGNORE changes no row when (bolum, kod) is already present, which is how a repeat in
  // the file is detected.
  if (sqlite3_changes(impl_->scratch) == 0) {
    auto& earlier = *impl_->earlierLine;
    earlier.reset();
    earlier.bind(1, k.Bolum).bind(2, k.SabitKiymet);
    // Reads the line stored for the first occurrence; 0 if no row comes back.
    const long long first = earlier.step() ? earlier.getInt(0) : 0;
    earlier.reset();
    problem(line, csv::fieldError(line, "SabitKiymet",
                                  "bu bölüm ve kod dosyanın " + std::to_string(first) +
                                      ". satırında da var",
                                  k.Bolum + "/" + k.SabitKiymet));
    return false;
  }
  return true;
}

}  // namespace orv::db
