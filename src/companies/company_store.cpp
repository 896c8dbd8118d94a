// Saving and deleting company cards together with their folders. The folder is changed
// first and checked; the row follows, and a failed row write puts the folder back.
#include <algorithm>
#include <filesystem>
#include <random>

#include "data/file_lock.h"
#include "common/turkish.h"
#include "companies/companies.h"
#include "companies/company_server_moves.h"
#include "companies/trash.h"
#include "data/catalogue.h"

namespace fs = std::filesystem;

namespace orv::companies {
namespace {

using detail::kInUseElsewhere;

// The catalogue definition of FIRMA, whose field list writeRow walks to build its column and
// placeholder lists.
const db::TableDef& firmaTable() { return *db::findTable("FIRMA"); }

// How copyTablesFrom treats a source table whose name already exists in the target: Replace drops
// the target's table and copies the source's, Keep leaves the target's table and its rows alone
// and also skips the source's indexes on it.
enum class SameName { Replace, Keep };

// Copies every table (rows and indexes) of SOURCE's database into TARGET; a table of the
// same name in TARGET is replaced or kept as it is.
void copyTablesFrom(db::Database& target, const std::string& source, SameName sameName) {
  // The source folder's database file is attached to the target's connection as schema src, so its
  // sqlite_master and its tables can be read with plain SQL on the same connection.
  target.prepare("ATTACH DATABASE ? AS src")
      .bind(1, (fs::path(source) / db::kDatabaseFileName).string())
      .run();
  // Detaches src on every way out, including an exception from the copy; a DETACH error is
  // swallowed because a destructor must not throw.
  struct Detach {
    db::Database& d;
    ~Detach() { try { d.exec("DETACH DATABASE src"); } catch (...) {} }
  } detach{target};
  // Each object of the source with its type, its own name, the table it belongs to and its CREATE
  // statement. Sorting the type descending puts "table" rows before "index" rows, so kept is
  // filled and each table exists before any of its indexes is created.
  struct Object { std::string type, name, table, sql; };
  std::vector<Object> objects;
  auto st = target.prepare(
      "SELECT type, name, tbl_name, sql FROM src.sqlite_master WHERE sql IS NOT NULL AND "
      "name NOT LIKE 'sqlite_%' ORDER BY type DESC");
  while (st.step()) objects.push_back({st.getText(0), st.getText(1), st.getText(2), st.getText(3)});
  // Names are stored with trUpper and isKept upper-cases too, so a match ignores case under
  // Turkish rules.
  std::vector<std::string> kept;  // tables of TARGET left alone, with their indexes
  auto isKept = [&](const std::string& t) {
    return std::find(kept.begin(), kept.end(), trUpper(t)) != kept.end();
  };
  // One transaction around all drops, creates and inserts: if any statement throws, the target is
  // rolled back to the tables it had before.
  db::Transaction tx(target);
  for (const Object& o : objects) {
    if (o.type != "table") {
      if (!isKept(o.table)) target.exec(o.sql);
      continue;
    }
    // An empty result is taken to mean that main has no table of that name.
    const std::string existing = target.tableName(o.name);
    if (!existing.empty() && sameName == SameName::Keep) {
      kept.push_back(trUpper(o.name));
      continue;
    }
    // The existing table is dropped under its own spelling, then made again from the source's SQL,
    // so SELECT * fills it in the same column order it was created with.
    if (!existing.empty()) target.exec("DROP TABLE main." + db::quoteIdent(existing));
    target.exec(o.sql);
    target.exec("INSERT INTO main." + db::quoteIdent(o.name) + " SELECT * FROM src." +
                db::quoteIdent(o.name));
  }
  tx.commit();
}

// A missing path or a path that is not a directory gives false; errors go into ec and nothing
// throws.
bool isEmptyFolder(const std::string& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::directory_iterator(folder, ec) == fs::directory_iterator();
}

// A folder that holds a company's tables or anything else: on a server a schema with company
// tables (an empty schema is filled as an empty folder is; one of other tables is refused there).
bool folderInUse(const std::string& folder) {
  if (db::isServerAddress(folder)) return detail::holdsCompanyTables(folder);
  // On disk, a plain file or a non-empty directory counts as in use; an empty directory does not,
  // so makeCompanyFolder may take its place.
  std::error_code ec;
  return fs::exists(folder, ec) && !isEmptyFolder(folder);
}

// The staging path is the folder's own parent, the staging prefix, the folder name, a dash and a
// random number; for example root/ABC becomes root/<prefix>ABC-123456789. Because it sits beside
// the target, the final step is a rename within one directory.
std::string stagingFolder(const std::string& folder) {
  std::random_device rd;
  const fs::path p(folder);
  return (p.parent_path() / (std::string(kStagingPrefix) + p.filename().string() + "-" +
                             std::to_string(rd()))).string();
}

// A company folder on disk, or its schema on a server.
bool folderExists(const std::string& folder) {
  std::error_code ec;
  return db::isServerAddress(folder) ? db::Database::existsIn(folder) : fs::exists(folder, ec);
}

// Both sides go through TR_UPPER, so names that differ only in case under Turkish rules count as
// the same. exceptUlas leaves out the card's own row; a new card passes 0.
bool nameTaken(db::Database& rootDb, const std::string& name, long long exceptUlas) {
  auto st = rootDb.prepare("SELECT COUNT(*) FROM FIRMA WHERE TR_UPPER(Adi) = TR_UPPER(?) "
                           "AND Ulas <> ?");
  st.bind(1, name).bind(2, exceptUlas);
  return st.step() && st.getInt(0) > 0;
}

// Turns a field's text into its column type. A Logical field is true only for "1". An empty
// integer field becomes NULL, and any other text goes through std::stoll. A date that
// Date::fromIso cannot read is bound as a default Date.
void bindField(db::Statement& st, int index, const db::FieldDef& f, const std::string& v) {
  switch (f.type) {
    case db::FieldType::Logical: st.bind(index, v == "1"); break;
    case db::FieldType::ShortInt:
    case db::FieldType::LongInt:
      if (v.empty()) st.bindNull(index); else st.bind(index, std::stoll(v));
      break;
    case db::FieldType::Date: st.bind(index, Date::fromIso(v).value_or(Date())); break;
    default: st.bind(index, v);
  }
}

}  // namespace

namespace detail {

// Inserts a new row (ulas 0) or updates the row ROW.ulas; sets ROW.ulas.
void writeRow(db::Database& rootDb, CompanyRow& row) {
  // The column, placeholder and SET lists skip every AutoInc field, so the i-th "?" matches the
  // i-th non-AutoInc field in both statements. For example, with fields Ulas (AutoInc), Adi and
  // Unvan, sets becomes "Adi = ?, Unvan = ?" and the WHERE Ulas placeholder is number 3.
  const auto& fields = firmaTable().fields;
  std::string cols, marks, sets;
  for (const auto& f : fields) {
    if (f.type == db::FieldType::AutoInc) continue;
    cols += (cols.empty() ? "" : ", ") + db::quoteIdent(f.name);
    marks += marks.empty() ? "?" : ", ?";
    sets += (sets.empty() ? "" : ", ") + db::quoteIdent(f.name) + " = ?";
  }
  db::Transaction tx(rootDb);
  bool updated = false;
  if (row.ulas != 0) {
    auto up = rootDb.prepare("UPDATE FIRMA SET " + sets + " WHERE Ulas = ?");
    int i = 1;
    for (const auto& f : fields)
      if (f.type != db::FieldType::AutoInc) bindField(up, i++, f, row.get(f.name));
    up.bind(i, row.ulas).run();
    // Zero changed rows means no row has this Ulas, so the card falls through to the insert below.
    updated = rootDb.changes() > 0;
  }
  if (!updated) {  // a card whose row has gone is appended again
    auto ins = rootDb.prepare("INSERT INTO FIRMA (" + cols + ") VALUES (" + marks + ")");
    int i = 1;
    for (const auto& f : fields)
      if (f.type != db::FieldType::AutoInc) bindField(ins, i++, f, row.get(f.name));
    ins.run();
    // The new key is stored in the card, so the next save of the same card updates this row.
    row.ulas = rootDb.lastInsertId();
  }
  tx.commit();
}

}  // namespace detail

namespace {

// The prefix holds the key and both names and ends with a dash; for example, key 7 renamed from
// ABC to XYZ gives the marker prefix followed by "7-ABC-XYZ-".
std::string renameMarkerPrefix(long long ulas, const std::string& oldName, const std::string& newName) {
  return std::string(kRenameMarkerPrefix) + std::to_string(ulas) + "-" + oldName + "-" + newName + "-";
}

// A rename in progress: the marker in the root folder that names it while this process lives
// (so an interrupted rename can be finished later), and whether the folder was moved.
struct RenameWork {
  // The marker is held until the RenameWork is destroyed, which in saveCompany happens when that
  // function returns.
  std::unique_ptr<HeldFileLock> marker;
  std::string from, to;
  bool moved = false;
  // Only a folder that was actually moved is moved back. Clearing moved makes a second undo do
  // nothing.
  void undo() {
    if (moved) moveCompanyFolder(to, from);
    moved = false;
  }
};

// Renaming: refuses the active company, a company active elsewhere, an existing target;
// moves the folder when there is one. A company that another instance activated while the
// folder moved is moved back.
Status moveForRename(CompanyContext& ctx, long long ulas, const std::string& oldName,
                     const std::string& newName, RenameWork& work) {
  if (!ctx.activeCompany.empty() && oldName == ctx.activeCompany)
    return Status::error(detail::kRenameActiveRefused);
  const std::string inUse = std::string(kInUseElsewhere) + "Firmanın İsmi Değiştirilemez.";
  if (activeElsewhere(ctx, oldName)) return Status::error(inUse);
  work.from = companyFolder(ctx.root, oldName);
  work.to = companyFolder(ctx.root, newName);
  std::error_code ec;
  // With no old folder there is nothing to move and no marker is taken. saveCompany then finds no
  // folder under the new name and makes one.
  if (!fs::exists(work.from, ec)) return Status::ok();
  // equivalent lets through two names that reach the same folder, such as a rename that changes
  // only case on a file system that ignores case.
  if (fs::exists(work.to, ec) && !fs::equivalent(work.from, work.to, ec))
    return Status::error(detail::kFolderTaken + work.to);
  // The marker is taken before the move, so a run cut off between the move and the row write
  // leaves the marker naming the rename.
  work.marker = HeldFileLock::hold(ctx.root, renameMarkerPrefix(ulas, oldName, newName));
  if (!work.marker)
    return Status::error("Veri kökü klasörüne yazılamıyor, firma dizini taşınmadı: " + ctx.root);
  if (!moveCompanyFolder(work.from, work.to))
    return Status::error("Firma dizini taşınamadı, hiçbir değişiklik yapılmadı: " + work.from +
                         " → " + work.to);
  work.moved = true;
  // The check is repeated after the move, because another instance may have opened the company
  // between activeElsewhere above and the rename; its active marker now lies in the new folder.
  if (liveMarkers(work.to, kActiveMarkerPrefix, ctx.ownMarker) > 0) {
    work.undo();
    return Status::error(inUse);
  }
  return Status::ok();
}

// The folder for a new card: made when missing (or empty), taken over when it is a complete
// company folder without a row; anything else is refused naming the folder.
Result<bool> prepareNewFolder(const std::string& root, const std::string& folder, Prompter& prompter) {
  // Returns true when the folder was made here, so saveCompany removes it if the row write fails.
  // Returns false for an adopted folder, which is kept on failure.
  if (!folderInUse(folder)) {
    if (Status s = makeCompanyFolder(root, folder); !s) return s;
    return true;
  }
  if (!isCompleteCompanyFolder(folder))
    return Status::error("Bu isimde bir dizin var ama kayıtlı bir firmaya ait tam bir firma dizini "
                         "değil: " + folder + ". Dizin kaldırılmadan (çöp kutusuna taşınmadan) bu "
                         "ad kullanılamaz.");
  prompter.message(MessageKind::Warning,
                   "Kaydı olmayan bir firma dizini bulundu ve bu firmaya bağlandı: " + folder);
  return false;
}

}  // namespace

namespace detail {

std::string movedText(const std::string& from, const std::string& to) {
  return "Çalışma dizini değiştirildiği için bu firmaya ait tüm dosyalar " + from + " dizininden " + to +
         " dizinine taşınmıştır.";
}

void followConversionLog(db::Database& rootDb, const std::string& from, const std::string& to) {
  if (from == to || !rootDb.hasTable("CevrimIslemi")) return;
  rootDb.prepare("UPDATE \"CevrimIslemi\" SET \"Klasor\" = ?1 WHERE \"Klasor\" = ?2").bind(1, to).bind(2, from).run();
}

}  // namespace detail

// Success needs three things: rename reported no error, the target is a directory, and the source
// is gone.
bool moveCompanyFolder(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec && fs::is_directory(to, ec) && !fs::exists(from, ec);
}

// Only markers other than this instance's own marker are counted.
bool activeElsewhere(const CompanyContext& ctx, const std::string& name) {
  return liveMarkers(companyFolder(ctx.root, name), kActiveMarkerPrefix, ctx.ownMarker) > 0;
}

// Complete means the folder's database has every Company and Parameter table of the catalogue. A
// DbError while checking counts as incomplete.
bool isCompleteCompanyFolder(const std::string& folder) {
  if (!db::Database::existsIn(folder)) return false;
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!opened) return false;
  try {
    for (auto kind : {db::FolderKind::Company, db::FolderKind::Parameter})
      for (const db::TableDef* t : db::tablesIn(kind))
        if (!(*opened)->hasTable(t->name)) return false;
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

// Builds the folder in a staging directory and moves it into place, so a failed build never leaves
// a half-filled company folder under the real name. Parameter tables are copied with Replace
// first, then template tables with Keep, so a parameter table wins over a template table of the
// same name.
Status makeCompanyFolder(const std::string& root, const std::string& folder) {
  if (db::isServerAddress(root)) return makeServerCompanyFolder(root, folder);
  const std::string templ = (fs::path(root) / kTemplateFolder).string();
  const std::string params = (fs::path(root) / kParameterFolder).string();
  if (!db::Database::existsIn(templ))
    return Status::error("Şablon firma dizini bulunamadı: " + templ);
  const std::string staging = stagingFolder(folder);
  std::error_code ec;
  if (!fs::create_directory(staging, ec) || ec)
    return Status::error("Firma dizini oluşturulamadı: " + folder + " (" +
                         fs::path(folder).parent_path().string() + " klasörüne yazılamıyor)");
  try {
    {
      auto opened = db::Database::open(staging);
      if (!opened) throw db::DbError(opened.message());
      if (db::Database::existsIn(params)) copyTablesFrom(**opened, params, SameName::Replace);
      copyTablesFrom(**opened, templ, SameName::Keep);
    }
    // An empty directory at the target is removed so the rename can take its place.
    if (isEmptyFolder(folder)) fs::remove(folder, ec);
    if (!moveCompanyFolder(staging, folder))
      throw db::DbError("hazırlanan dizin yerine taşınamadı");
    return Status::ok();
  } catch (const db::DbError& e) {
    // On failure only the staging directory is removed; the target path is left as it was.
    fs::remove_all(staging, ec);
    return Status::error("Firma dizini oluşturulamadı: " + folder + " (" + e.what() + ")");
  }
}

std::string outcomeText(SaveOutcome outcome) {
  return outcome == SaveOutcome::Created ? "Firma bilgileri oluşturuldu."
                                         : "Firma bilgileri saklandı...";
}

Result<SaveOutcome> saveCompany(CompanyContext& ctx, CompanyRow& row,
                                const std::string& loadedName, Prompter& prompter) {
  const std::string name = row.name();
  if (Status s = checkCompanyName(ctx.root, name); !s) return s;
  // For example, a card loaded as ABC and saved as XYZ with a nonzero key is a rename. A card with
  // no loaded name is new, whatever its key.
  const bool isNew = row.ulas == 0 || loadedName.empty();
  const bool renamed = !isNew && loadedName != name;
  try {
    if ((isNew || renamed) && nameTaken(ctx.rootDb, name, isNew ? 0 : row.ulas))
      return Status::error("Bu İsimde Bir Firma Mevcut! Lütfen Başka Bir Firma Belirleyiniz.");
  } catch (const db::DbError&) {
    return Status::error("Firma bilgileri saklanamadı...");
  }
  // Server renames go their own way, changing the schema and the row in one transaction, so the
  // disk RenameWork below is not used.
  if (renamed && db::isServerAddress(ctx.root)) return detail::renameOnServer(ctx, row, loadedName, prompter);
  RenameWork rename;
  if (renamed)
    if (Status s = moveForRename(ctx, row.ulas, loadedName, name, rename); !s) return s;
  const std::string folder = companyFolder(ctx.root, name);
  std::error_code ec;
  bool created = false;
  if (isNew) {
    auto prepared = prepareNewFolder(ctx.root, folder, prompter);
    if (!prepared) return prepared.status();
    created = *prepared;
  } else if (!folderExists(folder)) {  // a saved card whose folder has gone is made again
    if (Status s = makeCompanyFolder(ctx.root, folder); !s) {
      rename.undo();
      return s;
    }
    created = true;
  }
  try {
    // A new card writes with key 0, so writeRow inserts a row instead of updating a stale one.
    if (isNew) row.ulas = 0;
    db::Transaction tx(ctx.rootDb);
    detail::writeRow(ctx.rootDb, row);
    if (renamed) detail::followConversionLog(ctx.rootDb, companyFolder(ctx.root, loadedName), folder);
    tx.commit();
  } catch (const db::DbError&) {
    // Cleanup runs in reverse order: a folder made here is removed first, then a moved folder is
    // moved back. A rename whose old folder was missing has moved false, so only the newly made
    // folder goes.
    if (created && db::isServerAddress(folder)) removeServerCompanyFolder(folder);
    else if (created) fs::remove_all(folder, ec);
    rename.undo();
    return Status::error("Firma bilgileri saklanamadı...");
  }
  if (rename.moved) prompter.message(MessageKind::Information, detail::movedText(rename.from, folder));
  const SaveOutcome outcome = created ? SaveOutcome::Created : SaveOutcome::Saved;
  prompter.message(MessageKind::Information, outcomeText(outcome));
  return outcome;
}

Result<bool> deleteCompany(CompanyContext& ctx, const std::string& loadedName,
                           Prompter& prompter) {
  // The checks come before the question, so the user is never asked about a company that cannot be
  // deleted.
  if (loadedName.empty()) return Status::error("Bu Firmaya Ait Bilgiler Henüz Saklanmamış !...");
  if (!ctx.activeCompany.empty() && loadedName == ctx.activeCompany)
    return Status::error("Aktif Olarak Çalıştığınız Firmayı Silemezsiniz!");
  if (activeElsewhere(ctx, loadedName))
    return Status::error(std::string(kInUseElsewhere) + "Firma Silinemez.");
  const Answer a = prompter.confirm(
      MessageKind::Warning,
      "DİKKAT !...\r\rBU SEÇENEK İLE, FİRMAYA AİT TÜM KAYITLAR VE SİSTEMDE BULUNAN FİRMAYA AİT "
      "DOSYALARIN TAMAMI SİLİNECEKTİR.\rBU İŞLEMİN GERİ DÖNÜŞÜ YOKTUR.\r\rDEVAM ETMEK İSTİYOR "
      "MUSUNUZ ?");
  // A No or Cancel answer is not an error: false tells the screen that nothing changed.
  if (a != Answer::Yes) return false;
  if (db::isServerAddress(ctx.root)) return detail::deleteOnServer(ctx, loadedName);
  try {
    db::Transaction tx(ctx.rootDb);
    // The row is deleted inside the transaction before the folder moves. If the move to the trash
    // fails, the early return leaves the transaction uncommitted.
    ctx.rootDb.prepare("DELETE FROM FIRMA WHERE Adi = ?").bind(1, loadedName).run();
    const std::string folder = companyFolder(ctx.root, loadedName);
    std::error_code ec;
    if (fs::exists(folder, ec))
      if (Status s = moveToTrash(folder); !s) return s;  // the row stays: rolled back
    tx.commit();
  } catch (const db::DbError&) {
    return Status::error("Firma bilgileri silinemedi...");
  }
  return true;
}

}  // namespace orv::companies
