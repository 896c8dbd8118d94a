// Parameter groups and the rows of ordinary groups.
#include "definitions/parameter_editing.h"

#include "common/turkish.h"
#include "data/aliases.h"
#include "data/rows.h"

namespace orv::definitions {
namespace {

const db::TableDef& paramalt() { return db::table("paramalt"); }

// Searches every group, not only the row's own, and excludes only the row whose Ulas is `ulas`.
bool titleTakenElsewhere(db::Database& db, const std::string& title, long long ulas) {
  auto st = db.prepare("SELECT 1 FROM paramalt WHERE Baslik = ?1 AND Ulas <> ?2 LIMIT 1");
  st.bind(1, title).bind(2, ulas);
  return st.step();
}

// "." is passed as readParameter's default; an empty stored value yields a space.
char decimalSeparatorOf(db::Database& db) {
  const std::string text = db::readParameter(db, "Sayı Ondalık Simgesi", ".");
  return text.empty() ? ' ' : text[0];
}

// Refusals come in this order: an empty title, the paramalt field widths, a title another row has,
// then a value checkParameterValue rejects under the folder's decimal separator.
Status checkRow(db::Database& db, const ParameterRow& row) {
  if (trim(row.title).empty()) return Status::error("Parametrenin başlığı boş olamaz.");
  const db::Row values{{"Baslik", row.title}, {"Deger1", row.value}};
  if (Status s = db::checkRow(paramalt(), values); !s) return s;
  if (titleTakenElsewhere(db, row.title, row.ulas))
    return Status::error("\"" + row.title + "\" başlıklı bir parametre zaten var.");
  return db::checkParameterValue(row.title, row.value, decimalSeparatorOf(db));
}

}  // namespace

// Titles must match exactly; any other title makes an ordinary group.
GroupKind groupKind(const db::ParameterGroup& group) {
  if (group.title == db::kPrinterGroupTitle) return GroupKind::Printers;
  if (group.title == db::kLabelGroupTitle) return GroupKind::Labels;
  return GroupKind::Ordinary;
}

std::vector<db::ParameterGroup> listParameterGroups(db::Database& db) {
  auto st = db.prepare("SELECT ULAS, BASLIK FROM paramtop ORDER BY ULAS");
  std::vector<db::ParameterGroup> groups;
  while (st.step()) groups.push_back({static_cast<int>(st.getInt(0)), st.getText(1)});
  return groups;
}

std::vector<ParameterRow> listGroupRows(db::Database& db, int group) {
  auto st = db.prepare("SELECT Ulas, Baslik, Deger1 FROM paramalt WHERE UlasParamTop = ?1 ORDER BY Ulas");
  st.bind(1, group);
  std::vector<ParameterRow> rows;
  while (st.step()) rows.push_back({st.getInt(0), st.getText(1), st.getText(2)});
  return rows;
}

// The checks sit inside the try because they query the database.
Result<long long> saveParameterRow(db::Database& db, int group, const ParameterRow& row) {
  try {
    if (Status s = checkRow(db, row); !s) return s;
    const db::Row values{{"UlasParamTop", static_cast<long long>(group)},
                         {"Baslik", row.title},
                         {"Deger1", row.value}};
    // Ulas 0 inserts. Any other Ulas updates by Ulas alone, and since values carry UlasParamTop, a
    // row found in another group is moved into `group`.
    if (row.ulas == 0) return db::insertRow(db, paramalt(), values);
    auto changed = db::updateRows(db, paramalt(), db::Row{{"Ulas", row.ulas}}, values);
    if (!changed) return changed.status();
    // Zero changed rows means no row with that Ulas was found.
    if (*changed == 0) return Result<long long>::error("Parametre kaydına ulaşılamıyor.");
    return row.ulas;
  } catch (const db::DbError& e) {
    return Result<long long>::error(std::string("Parametre yazılamadı: ") + e.what());
  }
}

// Database errors become a message; any other outcome comes back as the status of deleteRows.
Status deleteParameterRow(db::Database& db, long long ulas) {
  try {
    return db::deleteRows(db, paramalt(), db::Row{{"Ulas", ulas}}).status();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Parametre silinemedi: ") + e.what());
  }
}

// Refused when no parameter folder is open; otherwise session.values and session.printer are
// filled for the logged-in user's name.
Status reloadParameters(Session& session, Prompter& prompter) {
  if (!session.parameterDb) return Status::error("Parametre veritabanı açık değil.");
  return db::loadParameters(*session.parameterDb, session.user.userName, session.values,
                            session.printer, prompter, installRoot());
}

}  // namespace orv::definitions
