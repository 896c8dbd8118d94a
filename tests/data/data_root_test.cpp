/*
 * Tests for initDataRoot, which builds a data root holding a root database, a template company
 * folder and a shared parameter folder, and for the helpers that derive folder paths from a root.
 * Each test gets a fresh temporary directory and a prompter that records messages from the
 * fixture. The tests cover several things: table and column layouts checked against the catalogue,
 * seeded rows, leaving an existing root untouched, refusing bad locations without writing, and
 * leaving nothing behind when a write fails. Paths are always built through root(), so the parent
 * folder exists and DATA does not, unless a test creates it.
 */
#include "data/data_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/catalogue.h"
#include "data/parameters.h"
#include "data/rows.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::db;
namespace fs = std::filesystem;

namespace {

using test::RecordingPrompter;

// The same value goes to initDataRoot and to systemParameters, so the defaults that are written
// can be compared with the defaults that are expected.
const std::string kHome = "/opt/ORVAN.WIN";

// MustExist makes a missing database fail here instead of creating an empty one, so a folder the
// root step never wrote shows up as an error.
std::unique_ptr<Database> open(const std::string& folder) {
  auto r = Database::open(folder, Database::Mode::MustExist);
  EXPECT_TRUE(r.isOk()) << r.message();
  return std::move(r).value();
}

// Names come back in the order that db.columns reports them, so comparing the vectors also checks
// field order.
std::vector<std::string> columnNames(Database& db, const std::string& table) {
  std::vector<std::string> names;
  for (const auto& c : db.columns(table)) names.push_back(c.name);
  return names;
}

// For every catalogue table of the given folder kind, this checks three things: the table exists,
// its columns match the catalogue fields name for name and in order, and each declared index
// exists under physicalIndexName. A failed ASSERT returns only from this helper, and the caller
// carries on.
void expectLayouts(Database& db, FolderKind kind) {
  for (const TableDef* t : tablesIn(kind)) {
    ASSERT_TRUE(db.hasTable(t->name)) << t->name << " in " << db.folder();
    std::vector<std::string> want;
    for (const auto& f : t->fields) want.push_back(f.name);
    EXPECT_EQ(columnNames(db, t->name), want) << t->name;
    for (const auto& idx : t->indexes) {
      // The index is looked up in sqlite_master, so this helper only fits SQLite databases. step()
      // returns true only when a row with that index name exists.
      auto st = db.prepare("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?1");
      st.bind(1, physicalIndexName(*t, idx));
      EXPECT_TRUE(st.step()) << physicalIndexName(*t, idx);
    }
  }
}

class DataRootTest : public ::testing::Test {
 protected:
  std::string root() const { return dir.str() + "/DATA"; }
  test::TempDir dir;
  RecordingPrompter prompter;
};

}  // namespace

TEST_F(DataRootTest, FreshRootHasEveryTableAndFieldInOrder) {
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());
  // The success message must be the last thing the prompter received, and it must name the root
  // path.
  EXPECT_EQ(prompter.messages.back().second, "Veri kökü oluşturuldu: " + root());
  expectLayouts(*open(root()), FolderKind::Root);
  expectLayouts(*open(templateFolder(root())), FolderKind::Company);
  EXPECT_FALSE(open(templateFolder(root()))->hasTable("paramalt"));  // a new company's come from PARAMETRE
  expectLayouts(*open(sharedParameterFolder(root())), FolderKind::Parameter);
  // Kart belongs to company folders only, so neither the parameter folder nor the root may contain
  // it.
  EXPECT_FALSE(open(sharedParameterFolder(root()))->hasTable("Kart"));
  EXPECT_FALSE(open(root())->hasTable("Kart"));
}

// The exact lists guard against a catalogue change that renames or reorders these fields.
// expectLayouts alone would accept such a change, because it compares the database with the
// catalogue itself.
TEST_F(DataRootTest, FirmaAndKartFieldsAreTheListedOnes) {
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());
  const std::vector<std::string> firma = {
      "Ulas", "Adi", "Yil", "Aktif", "Goster", "OzelKullan", "YilBas", "Unvan", "Cadde", "Sokak",
      "Kapi", "Daire", "Ilce", "Sehir", "Ulke", "PostaKodu", "Tel1", "Tel2", "Fax", "VergiDaire",
      "VergiNo", "SskNo", "Mus1ad", "Mus1tel", "Mus1cadde", "Mus1sokak", "Mus1kapi", "Mus1Ilce",
      "Mus1sehir", "Mus1VergiDaire", "Mus1VergiNo", "Mus1OdaSicil", "Mus1Muhur", "Mus2Ad", "Mus2Tel",
      "Mus2Cadde", "Mus2Sokak", "Mus2Kapi", "Mus2Ilce", "Mus2Sehir", "Mus2VergiDaire", "Mus2VergiNo",
      "Mus2OdaSicil", "Mus2Muhur", "Doviz", "HesapAyrac", "CalismaGunleri", "OnayTarihi", "YerelPara",
      "Kurus1", "Kurus2", "MaliDonemBaslangici"};
  const std::vector<std::string> kart = {
      "Ulas", "Bolum", "SabitKiymet", "Adi", "Aciklama", "SeriNo", "PlakaNo", "Zimmet", "Ozel1", "Ozel2",
      "Ozel3", "Ozel4", "MuhFisNo", "Alis_Tarihi", "Alis_Tutari", "Kdv_Orani", "Kdv_Tutari", "Satici",
      "Alis_Aciklama", "Alis_FatSeri", "Alis_FaturaNo", "Odeme_Tipi", "Siparis_Kodu", "Satis_Kodu",
      "Amortisman_Baslama", "Hesap_Sekli", "Amortisman_Sekli", "Amortisman_Donemi", "Amortisman_Orani",
      "Amortisman_BitisAy", "Amortisman_BitisYil", "HurdaDegeri", "DegerlenmisTutar",
      "AmortismanAlimUzerinden", "Degerlendirilir", "MuhKod1", "MuhKod2", "MuhKod3", "MuhKod4",
      "SonIslemTarihi", "DegerOrani", "NetDegerArtisi", "DBirikmisAmortisman", "BirikmisAmortisman",
      "YeniKasaDegeri", "SayimTarihi", "Transfer_Kod", "Transfer_Tarih", "GelenTransferKodu",
      "GelenTransferTarihi", "Sat_Musteri_Kodu", "Sat_musteri", "Sat_FatSeri", "Sat_FatNo", "Sat_Odeme",
      "Sat_Tarih", "Sat_Info", "Sat_Tutar", "Sat_KdvOran", "Sat_Kdv", "Sig_Tarih1", "Sig_Tarih2",
      "Sig_No1", "Sig_Tarih3", "Sig_Tarih4", "Sig_No2", "Gar_Tarih1", "Gar_Tarih2", "Gar_No", "Notlar",
      "CreateBy", "CreateDate", "ModifiedBy", "ModifiedDate", "CikisTipi"};
  EXPECT_EQ(columnNames(*open(root()), "FIRMA"), firma);
  EXPECT_EQ(columnNames(*open(templateFolder(root())), "Kart"), kart);
}

TEST_F(DataRootTest, SharedParametersHoldGroupsDefaultsAndCodeHeaders) {
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());
  auto params = open(sharedParameterFolder(root()));
  std::vector<long long> groups;
  for (const auto& r : selectWhere(*params, table("paramtop"), {}, {"ULAS"})) groups.push_back(r.getInt("ULAS"));
  for (long long g : {1, 2, 3, 6, 99}) EXPECT_NE(std::find(groups.begin(), groups.end(), g), groups.end()) << g;
  EXPECT_TRUE(locate(*params, table("paramtop"), Row{{"ULAS", 2LL}, {"BASLIK", "Yazıcı Tanımları"}}));
  EXPECT_TRUE(locate(*params, table("paramtop"), Row{{"BASLIK", "Etiket Tanımları"}}));
  // Each system parameter must be found by its title, with its default value, group and code
  // matching the list that systemParameters returns.
  for (const auto& p : systemParameters(kHome)) {
    auto row = locate(*params, table("paramalt"), Row{{"Baslik", p.title}});
    ASSERT_TRUE(row) << p.title;
    EXPECT_EQ(row->getText("Deger1"), p.defaultValue) << p.title;
    EXPECT_EQ(row->getInt("UlasParamTop"), p.group) << p.title;
    EXPECT_EQ(row->getText("Kod"), p.code) << p.title;
  }
  // One parameter is pinned to explicit values (group 3, code "314"), so a change to the list
  // itself is caught as well.
  auto ip = locate(*params, table("paramalt"), Row{{"Baslik", "Ana Makina IP Adresi"}});
  EXPECT_EQ(ip->getInt("UlasParamTop"), 3);
  EXPECT_EQ(ip->getText("Kod"), "314");
  std::vector<std::string> heads;
  for (const auto& r : selectWhere(*params, table("KodTop"), {}, {"Kodu"})) heads.push_back(r.getText("Kodu"));
  // The code headers must be exactly "001" to "009", in this order.
  EXPECT_EQ(heads, (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007", "008", "009"}));
  auto rootDb = open(root());
  // The root gets exactly two LOCK slots, numbered 1 and 2, and both start with DURUM 0.
  EXPECT_EQ(countRows(*rootDb, table("LOCK")), 2);
  EXPECT_TRUE(locate(*rootDb, table("LOCK"), Row{{"SIRA", 1LL}, {"DURUM", 0LL}}));
  EXPECT_TRUE(locate(*rootDb, table("LOCK"), Row{{"SIRA", 2LL}, {"DURUM", 0LL}}));
}

// A second run on an existing root, here given with a trailing slash, must send exactly one
// message saying nothing changed. The parameter stored between the two runs must still read "20".
TEST_F(DataRootTest, AnExistingRootIsLeftAsItIs) {
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());
  ASSERT_TRUE(storeParameter(*open(sharedParameterFolder(root())), "Genel KDV Oranı", "20").isOk());
  RecordingPrompter again;
  ASSERT_TRUE(initDataRoot(root() + "/", again, kHome).isOk());
  ASSERT_EQ(again.messages.size(), 1u);
  EXPECT_EQ(again.messages[0].second, "Bu klasörde zaten bir veri kökü var: " + root() + ". Hiçbir şey değiştirilmedi.");
  EXPECT_EQ(readParameter(*open(sharedParameterFolder(root())), "Genel KDV Oranı", ""), "20");
}

// Three refusals are tested: a missing parent folder, a parent that is a plain file, and a
// non-empty folder that is not a root. Each reports through the returned Status, not through the
// prompter.
TEST_F(DataRootTest, BadPlacesAreRefusedAndNothingIsWritten) {
  Status s = initDataRoot(dir.str() + "/yok/DATA", prompter, kHome);
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), "Veri kökünün üst klasörü bulunamadı: " + dir.str() + "/yok. Hiçbir şey yazılmadı.");
  std::ofstream(dir.str() + "/dosya") << "x";
  EXPECT_FALSE(initDataRoot(dir.str() + "/dosya/DATA", prompter, kHome).isOk());
  fs::create_directories(root());
  std::ofstream(root() + "/notlar.txt") << "x";
  s = initDataRoot(root(), prompter, kHome);
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), "Klasör boş değil ve bir veri kökü değil: " + root() + ". Hiçbir şey yazılmadı.");
  size_t entries = 0;
  // (void)e only silences the unused-variable warning; the loop just counts entries.
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) (void)e, ++entries;
  // Only the files this test made may remain, so none of the refused runs created anything.
  EXPECT_EQ(entries, 3u);  // dosya, DATA, DATA/notlar.txt
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DataRootTest, AFailingWriteLeavesNoHalfRootBehind) {
  // The hook is set through a static call, so it must be cleared right after initDataRoot, before
  // any ASSERT can leave the test early with it still set. It fails only INSERTs that name the
  // quoted KodTop table, which happens while the parameter folder is being seeded.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("\"KodTop\"") != sql.npos && sql.find("INSERT") != sql.npos; });
  const Status s = initDataRoot(root(), prompter, kHome);
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("Hiçbir şey yazılmadı."), std::string::npos) << s.message();
  // After the failure the temporary directory must be empty, with no DATA folder and no other
  // folder beside it.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());  // and a later try works
}

// An existing empty folder counts as a valid place for the root, not as a folder that is "not
// empty and not a root".
TEST_F(DataRootTest, AnEmptyExistingFolderBecomesTheRoot) {
  fs::create_directories(root());
  ASSERT_TRUE(initDataRoot(root(), prompter, kHome).isOk());
  EXPECT_TRUE(isDataRoot(root()));
  size_t top = 0;
  // Only DATA may sit in the temporary directory after creation, so anything built beside it must
  // have been removed or moved into place.
  for (const auto& e : fs::directory_iterator(dir.path())) (void)e, ++top;
  EXPECT_EQ(top, 1u);  // no staging folder left beside it
}

// Company folders are siblings of the root, not children of it, and a trailing slash on the root
// gives the same result.
TEST(DataRootFolders, CompaniesLiveBesideTheRoot) {
  EXPECT_EQ(companyFolderOf("/srv/Demirbas/DATA", "ACME"), "/srv/Demirbas/ACME");
  EXPECT_EQ(companyFolderOf("/srv/Demirbas/DATA/", "ACME"), "/srv/Demirbas/ACME");
  EXPECT_EQ(sharedParameterFolder("/srv/Demirbas/DATA"), "/srv/Demirbas/DATA/PARAMETRE");
}
