// A data root with the company ACME linked to the accounting company MUH (year 2025) of an
// installation in the same temporary folder, with builders for cards and ledger rows; the
// prompter is the fixtures' recording one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "accounting/folders.h"
#include "accounting/installation.h"
#include "common/prompter.h"
#include "data/aliases.h"
#include "data/kart_repository.h"
#include "data/server_address.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

namespace orv::test {

inline const std::vector<accounting::HesapTanimi>& demoAccounts() {
  static const std::vector<accounting::HesapTanimi> accounts = {{"2530101", "Tesis, Makine ve Cihazlar"},
                                                                {"2570101", "Birikmiş Amortismanlar"},
                                                                {"7700101", "Amortisman Giderleri"},
                                                                {"5220101", "Yeniden Değerleme Fonu"}};
  return accounts;
}

class AccountingRoot {
 public:
  static constexpr int kYear = 2025;

  AccountingRoot() {
    root.addCompany("ACME");
    auto rootDb = root.openRoot();
    rootDb->exec("UPDATE FIRMA SET Yil = 'MUH' WHERE Adi = 'ACME'");
    const Status made = accounting::createAccountingCompany({installation(), "MUH", kYear, demoAccounts()});
    EXPECT_TRUE(made) << made.message();
    EXPECT_TRUE(AliasStore(root.aliasFile()).repoint(kAccountingAlias, accounting::dataFolderOf(installation())));
  }

  // Beside the root: in its temporary folder, or on its server.
  std::string installation() const {
    if (db::parseServerAddress(root.root())) return db::serverSiblingFolder(root.root(), "MUHKUR");
    return root.parent() + "/MUHKUR";
  }
  std::string yearFolder() const { return accounting::yearFolderOf(installation() + "/MUH", kYear); }
  std::unique_ptr<db::Database> year() const {
    return std::move(db::Database::open(yearFolder(), db::Database::Mode::MustExist)).value();
  }

  // ACME activated, with the rights of voucher generation and the active years set to 2025.
  Session session() const {
    Session s = root.session("ACME");
    s.rights = {760, 765};
    s.user.id = 1;
    s.user.userName = "ali";
    s.values.accountingYear = kYear;
    s.values.depreciationYear = kYear;
    return s;
  }

  // A card with the four account codes and one ledger row; the Ulas of the ledger row.
  long long addRow(Session& s, const std::string& code, double dAmortisman, double netDegerArtisi,
                   double amortismanTutari, Date tarih = Date::fromYMD(kYear, 12, 31),
                   std::array<std::string, 4> accounts = {"2530101", "2570101", "7700101", "5220101"}) {
    db::KartRepository repo(*s.companyDb);
    db::KartRow card;
    card.Bolum = "01";
    card.SabitKiymet = code;
    card.Adi = "Kart " + code;
    card.MuhKod1 = accounts[0];
    card.MuhKod2 = accounts[1];
    card.MuhKod3 = accounts[2];
    card.MuhKod4 = accounts[3];
    const auto existing = repo.findByCode("01", code);
    const long long ulasKart = existing ? existing->Ulas : repo.insert(card);
    db::LedgerRow row;
    row.UlasKart = ulasKart;
    row.Tarih = tarih;
    row.DAmortisman = dAmortisman;
    row.NetDegerArtisi = netDegerArtisi;
    row.AmortismanTutari = amortismanTutari;
    return repo.insertLedgerRow(row);
  }

  TempDataRoot root;
};

}  // namespace orv::test
