// Schema upgrade by column additions, and reshaping working tables.
#include "data/schema_upgrade.h"

#include "data/catalogue.h"

namespace orv::db {
namespace {

// Columns of one table added under a single warning. The table is named as in the catalogue, and
// db.tableName finds its stored name.
struct ColumnGroup {
  const char* table;
  std::vector<const char*> columns;
  const char* warning;
  const char* fileName;  // as the user knows the table file
};

// The two FIRMA groups are separate, so each is announced only when one of its own columns is
// missing. A table that has YerelPara, Kurus1 and Kurus2 but lacks MaliDonemBaslangici gets one
// warning and one added column.
const std::vector<ColumnGroup>& rootGroups() {
  static const std::vector<ColumnGroup> g = {
      {"FIRMA", {"YerelPara", "Kurus1", "Kurus2"}, kFirmaUpgradeWarning, "FIRMA.DB"},
      {"FIRMA", {"MaliDonemBaslangici"}, kFirmaUpgradeWarning, "FIRMA.DB"},
  };
  return g;
}

const std::vector<ColumnGroup>& companyGroups() {
  static const std::vector<ColumnGroup> g = {
      {"Kart", {"CikisTipi"}, kKartUpgradeWarning, "KART.DB"},
  };
  return g;
}

// The column type comes from sqlType of the catalogue field. A failure returns the file name the
// user knows, the field and the database's error text.
Status addColumn(Database& db, const std::string& table, const FieldDef& field, const char* fileName) {
  try {
    db.exec("ALTER TABLE " + quoteIdent(table) + " ADD COLUMN " + quoteIdent(field.name) + " " +
            sqlType(field));
    return Status::ok();
  } catch (const DbError& e) {
    return Status::error(std::string(fileName) + " dosyasına " + field.name +
                         " alanı eklenemedi: " + e.what());
  }
}

Status applyGroup(Database& db, const ColumnGroup& group, Prompter& prompter) {
  // An empty stored name means the table is absent, which is not an error. Every listed column
  // must exist in the catalogue, since def.field is dereferenced for each missing column.
  const std::string stored = db.tableName(group.table);
  if (stored.empty()) return Status::ok();
  const TableDef& def = *findTable(group.table);
  std::vector<const FieldDef*> missing;
  for (const char* column : group.columns)
    if (!db.hasColumn(stored, column)) missing.push_back(def.field(column));
  if (missing.empty()) return Status::ok();
  // The warning is shown once, before the first addition. Each addition is its own statement, so a
  // failure stops the rest without undoing earlier columns here.
  prompter.message(MessageKind::Warning, group.warning);
  for (const FieldDef* field : missing)
    if (Status s = addColumn(db, stored, *field, group.fileName); !s) return s;
  return Status::ok();
}

Status applyGroups(Database& db, const std::vector<ColumnGroup>& groups, Prompter& prompter) {
  // Groups run in list order, and the first failing group ends the upgrade.
  for (const auto& g : groups)
    if (Status s = applyGroup(db, g, prompter); !s) return s;
  return Status::ok();
}

// Indexes of the catalogue missing from an older Kart table, and the department-and-code index
// made unique. Cards that already share a code keep the old index, and the user is told.
void upgradeKartIndexes(Database& db, Prompter& prompter) {
  // indexIsUnique gives no value for a missing index and otherwise its uniqueness. An index is
  // skipped when it is present and either need not be unique or already is. Otherwise the old
  // index is dropped and createTable with the catalogue definition is relied on to make it again.
  // Both steps share one transaction, so duplicate codes that make the unique index fail roll back
  // the drop and keep the old index. The user is warned, and the next index is still tried.
  const std::string stored = db.tableName("Kart");
  if (stored.empty()) return;
  const TableDef& def = *findTable("Kart");
  for (const auto& idx : def.indexes) {
    const std::string name = physicalIndexName(def, idx);
    const std::optional<bool> uniqueness = db.indexIsUnique(stored, name);
    const bool present = uniqueness.has_value(), unique = uniqueness.value_or(false);
    if (present && (!idx.unique || unique)) continue;
    try {
      Transaction tx(db);
      if (present) db.exec("DROP INDEX " + quoteIdent(name));
      createTable(db, def);
      tx.commit();
    } catch (const DbError&) {
      prompter.message(MessageKind::Warning, "KART.DB dosyasında aynı bölüm ve kodu taşıyan kartlar var; "
                                             "bu kartların kodları düzeltilmelidir.");
    }
  }
}

}  // namespace

Status upgradeRootSchema(Database& root, Prompter& prompter) {
  return applyGroups(root, rootGroups(), prompter);
}

// The index step runs only after the column additions succeed; its own failures are warnings, not
// errors.
Status upgradeCompanySchema(Database& company, Prompter& prompter) {
  if (Status s = applyGroups(company, companyGroups(), prompter); !s) return s;
  upgradeKartIndexes(company, prompter);
  return Status::ok();
}

Status upgradeSchema(Database& root, Database& company, Prompter& prompter) {
  if (Status s = upgradeRootSchema(root, prompter); !s) return s;
  return upgradeCompanySchema(company, prompter);
}

Status upgradeAtStartup(Database& root, const std::string& companyFolder, Prompter& prompter) {
  if (Status s = upgradeRootSchema(root, prompter); !s) return s;
  // The root is always upgraded first. A missing or unopenable company folder still returns ok.
  if (companyFolder.empty() || !Database::existsIn(companyFolder)) return Status::ok();
  auto company = Database::open(companyFolder, Database::Mode::MustExist);
  if (!company) return Status::ok();  // gone or unreadable: the activation will tell
  return upgradeCompanySchema(*company.value(), prompter);
}

Status ensureFormTables(Database& parameters) {
  static const char* const kFormTables[] = {"formtop", "formAlt", "FrmAlan", "FrmYard"};
  bool complete = true;
  // All four tables are checked before any transaction, so a complete folder is never written to.
  // Missing tables are then created together, and one failure rolls them all back.
  for (const char* name : kFormTables) complete = complete && parameters.hasTable(name);
  if (complete) return Status::ok();  // nothing to write, also in a read-only folder
  try {
    Transaction tx(parameters);
    for (const char* name : kFormTables) {
      if (!parameters.hasTable(name)) createTable(parameters, *findTable(name, FolderKind::Parameter));
    }
    tx.commit();
    return Status::ok();
  } catch (const DbError& e) {
    return Status::error(std::string("Form tabloları oluşturulamadı: ") + e.what());
  }
}

// The table is dropped and created again under its stored name, so its rows are lost. Column names
// are quoted, while types are inserted as given. The drop and create share one transaction, so a
// failed create keeps the old table.
Status reshapeTemporaryTable(Database& temp, std::string_view name,
                             const std::vector<ColumnSpec>& columns, Prompter& prompter) {
  const std::string stored = temp.tableName(name);
  if (stored.empty()) {
    const std::string text = "Eski geçici dosyaya ait bilgilere erişilemiyor... İŞLEM DEVAM EDEMEZ";
    prompter.message(MessageKind::Error, text);
    return Status::error(text);
  }
  std::string defs;
  for (const auto& c : columns) defs += (defs.empty() ? "" : ", ") + quoteIdent(c.name) + " " + c.sqlType;
  try {
    Transaction tx(temp);
    temp.exec("DROP TABLE " + quoteIdent(stored));
    temp.exec("CREATE TABLE " + quoteIdent(stored) + " (" + defs + ")");
    tx.commit();
    return Status::ok();
  } catch (const DbError&) {
    const std::string text = "Geçici dosya kaldırılamıyor.";
    prompter.message(MessageKind::Information, text);
    return Status::error(text);
  }
}

}  // namespace orv::db
