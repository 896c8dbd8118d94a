// A fresh parameter folder with the standard groups, parameters and code headers.
#pragma once

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/database.h"
#include "fixtures/temp_dir.h"

namespace orv::test {

inline std::unique_ptr<db::Database> standardParameterFolder(const TempDir& dir) {
  auto db = std::move(db::Database::open(dir.str())).value();
  db::createTables(*db, db::FolderKind::Parameter);
  db::fillParameterFolder(*db, "/opt/ORVAN.WIN");
  return db;
}

}  // namespace orv::test
