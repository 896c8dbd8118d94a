/*
 * Builds the demo data root in steps and leaves the steps that are already done alone. The steps
 * are the data root itself, an administrator when there are no users, and the demo company. The
 * company comes with sample cards, department codes and active years in the shared parameters. It
 * also gets an accounting company in its own folder, which the demo alias store points to.
 * ensureDemoRoot is the only entry; the anonymous helpers run after the company row is saved and
 * expect the company and shared parameter databases to exist already. A SilentPrompter is used
 * throughout, so nothing asks the user.
 */
#include "app/demo_root.h"

#include <filesystem>

#include "accounting/folders.h"
#include "accounting/installation.h"
#include "companies/companies.h"
#include "data/aliases.h"
#include "data/code_lists.h"
#include "data/data_root.h"
#include "data/kart_repository.h"
#include "data/parameters.h"
#include "users/user_admin.h"

namespace fs = std::filesystem;

namespace orv::app {
namespace {

// Each card gets the given asset account plus three fixed account codes, all of which appear in
// the account list of addDemoAccounting. Depreciation starts on the purchase date, and VAT is
// fixed at 18 percent: a price of 50000 gives 9000.
db::KartRow demoCard(const char* bolum, const char* kod, const char* adi, Date alis, double tutar,
                     double oran, int donem, bool degerlendirilir, const char* aktifHesap) {
  db::KartRow k;
  k.MuhKod1 = aktifHesap;
  k.MuhKod2 = "2570101";
  k.MuhKod3 = "7700101";
  k.MuhKod4 = "5220101";
  k.Bolum = bolum;
  k.SabitKiymet = kod;
  k.Adi = adi;
  k.Alis_Tarihi = alis;
  k.Amortisman_Baslama = alis;
  k.Alis_Tutari = tutar;
  k.Kdv_Orani = 18;
  k.Kdv_Tutari = tutar * 18 / 100;
  k.Amortisman_Orani = oran;
  k.Amortisman_Donemi = donem;
  k.Degerlendirilir = degerlendirilir;
  return k;
}

// The departments the demo cards use, as values of code definition 001.
Status addDemoDepartments(db::Database& params) {
  try {
    db::Transaction tx(params);
    // INSERT ... SELECT takes the parent link from KodTop's row with code 001. If no such row
    // exists, nothing is inserted and no error is raised.
    auto add = params.prepare(
        "INSERT INTO KodAlt (UlasKodTop, Kodu, Aciklama) "
        "SELECT Ulas, ?1, ?2 FROM KodTop WHERE Kodu = '001'");
    for (auto [code, name] : {std::pair{"01", "İdari Bina"}, {"02", "Üretim"}, {"03", "Lojistik"}}) {
      // The same statement is rebound and run once per department, and the commit follows only
      // after all three.
      add.bind(1, code).bind(2, name).run();
    }
    tx.commit();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Demo bölüm kodları yazılamadı: ") + e.what());
  }
  return Status::ok();
}

// A few cards of different kinds, so that a first look at the program has something to show,
// and the active year set to this year so that their ledgers can be extended.
Status fillDemoCompany(const std::string& root) {
  auto company = db::Database::open(companies::companyFolder(root, kDemoCompany),
                                    db::Database::Mode::MustExist);
  if (!company) return company.status();
  auto params = db::Database::open(db::sharedParameterFolder(root), db::Database::Mode::MustExist);
  if (!params) return params.status();
  // The purchase dates are counted back from today's year, from year - 6 to year - 2, so the cards
  // always have several past years to depreciate.
  const int year = Date::today().year();
  try {
    db::Transaction tx(**company);
    db::KartRepository cards(**company);
    cards.insert(demoCard("01", "100001", "Yönetim Binası", Date::fromYMD(year - 6, 1, 10), 2500000, 2, 0, false, "2520101"));
    cards.insert(demoCard("02", "200001", "Forklift Şarj Ünitesi", Date::fromYMD(year - 3, 3, 1), 50000, 25, 2, false, "2530101"));
    cards.insert(demoCard("02", "200002", "Çalışma Masası", Date::fromYMD(year - 2, 5, 15), 12000, 20, 1, false, "2550101"));
    cards.insert(demoCard("03", "300001", "Servis Aracı", Date::fromYMD(year - 4, 7, 1), 640000, 20, 0, true, "2540101"));
    tx.commit();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Demo kartları yazılamadı: ") + e.what());
  }
  // Departments and active years are written to the shared parameters only after the cards are
  // committed, so a failure here leaves the cards in place.
  if (Status s = addDemoDepartments(**params); !s) return s;
  // Both active years are set to the current year.
  if (Status s = db::storeParameter(**params, "Muhasebe Firması Aktif Yılı", std::to_string(year)); !s) return s;
  return db::storeParameter(**params, "Amortisman Hesaplama Aktif Yılı", std::to_string(year));
}

// The demo's accounting company DEMO of this year, with the accounts the demo cards name, in
// its own installation beside the demo root; the demo's own alias store points at it.
Status addDemoAccounting(const std::string& installRoot) {
  const std::string folder = (fs::path(installRoot) / "Demo" / "Muhasebe").string();
  const std::vector<accounting::HesapTanimi> accounts = {
      {"2520101", "Binalar"},           {"2530101", "Tesis, Makine ve Cihazlar"},
      {"2540101", "Taşıtlar"},          {"2550101", "Demirbaşlar"},
      {"2570101", "Birikmiş Amortismanlar"}, {"5220101", "Yeniden Değerleme Fonu"},
      {"7700101", "Amortisman Giderleri"}};
  // The accounting company is also named DEMO, dated this year, and holds exactly the accounts the
  // demo cards use.
  if (Status s = accounting::createAccountingCompany({folder, kDemoCompany, Date::today().year(), accounts}); !s)
    return s;
  // The alias points at the data folder inside the accounting installation, not at the
  // installation folder itself.
  return AliasStore(demoAliasFile(installRoot)).repoint(kAccountingAlias, accounting::dataFolderOf(folder));
}

}  // namespace

std::string demoRootFolder(const std::string& installRoot) {
  return (fs::path(installRoot) / "Demo" / "DATA").string();
}

std::string demoAliasFile(const std::string& installRoot) {
  return (fs::path(installRoot) / "Demo" / kAliasFileName).string();
}

Status ensureDemoRoot(const std::string& root, const std::string& installRoot) {
  std::error_code ec;
  // Creates the root's parent so that initDataRoot can create the root. The error code is not
  // examined; a real problem shows up when the root is opened below.
  fs::create_directories(fs::path(root).parent_path(), ec);
  SilentPrompter quiet;
  // The data root is initialized only when the folder is not one yet.
  if (!db::isDataRoot(root))
    if (Status s = db::initDataRoot(root, quiet, installRoot); !s) return s;
  auto opened = db::Database::open(root, db::Database::Mode::MustExist);
  if (!opened) return opened.status();
  db::Database& rootDb = **opened;
  auto empty = users::hasNoUsers(rootDb);
  if (!empty) return empty.status();
  // The administrator is added only when there are no users at all, so an existing set of users is
  // kept even if it has no DEMO user.
  if (*empty) {
    auto added = users::addAdministrator(rootDb, {kDemoUser, "Demo Kullanıcı", kDemoPassword, "demo"});
    if (!added) return added.status();
  }
  auto found = companies::findCompany(rootDb, kDemoCompany);
  if (!found) return found.status();
  // An existing DEMO company ends the work here, so its cards and the accounting company are not
  // rebuilt.
  if (found->has_value()) return Status::ok();
  std::vector<std::string> currencies;
  // If the shared parameters cannot be opened, the currency list stays empty and the company row
  // is built without currencies.
  if (auto p = db::Database::open(db::sharedParameterFolder(root), db::Database::Mode::MustExist))
    currencies = db::fillCurrencyList(**p);
  companies::CompanyRow row = companies::newCompanyRow(currencies);
  row.set("Adi", kDemoCompany);
  row.set("Unvan", "Demo Sabit Kıymet Ticaret A.Ş.");
  row.set("Kurus1", "1");
  row.set("Yil", kDemoCompany);
  companies::CompanyContext ctx{rootDb, root, "", nullptr};
  auto saved = companies::saveCompany(ctx, row, "", quiet);
  if (!saved) return saved.status();
  // Cards come before the accounting company. A failure in either returns at once and leaves what
  // was already written.
  if (Status s = fillDemoCompany(root); !s) return s;
  return addDemoAccounting(installRoot);
}

}  // namespace orv::app
