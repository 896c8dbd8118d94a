// The SQLite extension orvtr: a data folder opened with the plain sqlite3 library, without
// the programs' own connection, reads its tables in Turkish order once the extension is loaded.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"

using namespace orv;

#ifdef ORVTR_PATH

namespace {

// A company database opened by the sqlite3 library alone.
class PlainConnection {
 public:
  explicit PlainConnection(const std::string& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~PlainConnection() { sqlite3_close(db_); }
  // The extension loaded as the sqlite3 shell's ".load" does; the error text otherwise.
  std::string load() {
    sqlite3_enable_load_extension(db_, 1);
    char* error = nullptr;
    const int rc = sqlite3_load_extension(db_, ORVTR_PATH, nullptr, &error);
    const std::string text = rc == SQLITE_OK ? "" : error ? error : "?";
    sqlite3_free(error);
    return text;
  }
  // The first column of every row, or the error text.
  std::vector<std::string> column(const std::string& sql, std::string& error) {
    std::vector<std::string> values;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return values;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      values.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(st);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST(SqliteExtension, OpensADataFolderForAnOrderedQuery) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  Session session = root.session("ACME");
  {
    db::KartRepository repo(*session.companyDb);
    for (const char* name : {"Şemsiye", "Zımba", "Çekmece", "ılık", "Masa", "İğne", "Ölçü"}) {
      db::KartRow k;
      k.Bolum = "01";
      k.SabitKiymet = name;
      k.Adi = name;
      repo.insert(k);
    }
  }
  PlainConnection plain(session.companyDb->filePath());
  std::string error;
  plain.column("SELECT Adi FROM Kart ORDER BY Adi", error);
  EXPECT_NE(error.find("no such collation sequence: TR"), std::string::npos) << error;

  ASSERT_EQ(plain.load(), "");
  error.clear();
  EXPECT_EQ(plain.column("SELECT Adi FROM Kart ORDER BY Adi", error),
            (std::vector<std::string>{"Çekmece", "ılık", "İğne", "Masa", "Ölçü", "Şemsiye", "Zımba"}))
      << error;
  EXPECT_EQ(plain.column("SELECT Adi FROM Kart WHERE Adi >= 'i' ORDER BY Adi LIMIT 1", error),
            std::vector<std::string>{"İğne"}) << error;
  EXPECT_EQ(plain.column("SELECT TR_UPPER(Adi) FROM Kart WHERE SabitKiymet = 'ılık'", error),
            std::vector<std::string>{"ILIK"}) << error;
  EXPECT_EQ(plain.column("SELECT TR_UPPER(NULL) IS NULL", error), std::vector<std::string>{"1"});
  EXPECT_EQ(error, "");
}

#endif  // ORVTR_PATH
