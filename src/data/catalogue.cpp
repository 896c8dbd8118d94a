// Table layouts of the root, company and parameter folders, and of the accounting program's
// data, parameter and year folders.
#include "data/catalogue.h"

#include <cctype>

#include "common/turkish.h"

namespace orv::db {
namespace {

// Shorthands that build a FieldDef of one type. Only T carries a width.
FieldDef A(const char* n) { return {n, FieldType::AutoInc}; }
FieldDef L(const char* n) { return {n, FieldType::LongInt}; }
FieldDef S(const char* n) { return {n, FieldType::ShortInt}; }
FieldDef N(const char* n) { return {n, FieldType::Number}; }
FieldDef D(const char* n) { return {n, FieldType::Date}; }
FieldDef Tm(const char* n) { return {n, FieldType::Time}; }
FieldDef DT(const char* n) { return {n, FieldType::DateTime}; }
FieldDef B(const char* n) { return {n, FieldType::Logical}; }
FieldDef T(const char* n, int w) { return {n, FieldType::Text, w}; }
FieldDef M(const char* n) { return {n, FieldType::Memo}; }

// Fields prefix0 .. prefix13: one per month, 0 and 13 the opening and closing columns.
void addMonths(std::vector<FieldDef>& fields, const std::string& prefix) {
  // Example: prefix "AyB" adds AyB0 through AyB13, fourteen Number fields.
  for (int i = 0; i <= 13; ++i) fields.push_back({prefix + std::to_string(i), FieldType::Number});
}

// The vector's order becomes the column order in createTableSql and createServerTableSql.
std::vector<FieldDef> hesapFields() {
  std::vector<FieldDef> f = {A("Ulas"), T("Hesap_No", 25), T("Root_Hesap", 25), T("Hesap_Adi", 50),
                             T("AltKontrol", 1), S("Duzey"), D("Son_IslemTarihi"), N("Islem_Sayisi"),
                             T("Doviz", 5), T("Grup1", 5), T("Grup2", 5), T("Grup3", 5), T("Grup4", 5),
                             T("MasrafMerkezi", 20), M("Aciklama")};
  for (const char* p : {"AyGir", "AyCik", "AyB", "AyA"}) addMonths(f, p);
  f.insert(f.end(), {N("ToplamBorc"), N("ToplamAlacak")});
  for (const char* p : {"AyDov_B", "AyDov_A"}) addMonths(f, p);
  f.insert(f.end(), {N("ToplamDovizBorc"), N("ToplamDovizAlacak"), N("Butce"), N("TahsisButce"),
                     N("DovizButce"), N("DovizTahsisButce")});
  // The pairs are interleaved: OncekiBorc1, OncekiAlacak1, OncekiBorc2 and so on up to 5.
  for (int i = 1; i <= 5; ++i) {
    f.push_back({"OncekiBorc" + std::to_string(i), FieldType::Number});
    f.push_back({"OncekiAlacak" + std::to_string(i), FieldType::Number});
  }
  f.push_back(T("DetayHesap", 11));
  return f;
}

std::vector<FieldDef> detayHesapFields() {
  std::vector<FieldDef> f = {A("Ulas"), T("Cinsi", 1), T("Kodu", 10), T("Aciklama", 50), T("Grup", 5),
                             T("Adres1", 30), T("Adres2", 30), T("Pkodu", 5), T("Ilce", 20),
                             T("Il", 20), T("Tel", 30), T("Faks", 30), T("EMail", 70),
                             T("VergiDaire", 20), T("VergiNo", 15), N("ToplamGiris"),
                             N("ToplamCikis"), N("ToplamBorc"), N("ToplamAlacak"),
                             D("Son_Giris_Tarihi"), N("Son_Giris_Tutar"), D("Son_Cikis_Tarihi"),
                             N("Son_Cikis_Tutar"), D("Son_Islem_Tarihi")};
  for (const char* p : {"AYB", "AYA", "AYGIR", "AYCIK"}) addMonths(f, p);
  return f;
}

std::vector<FieldDef> firmaSabitleriFields() {
  std::vector<FieldDef> f = {A("Ulas"), T("FisNo_Maskesi", 25), T("FisNo_Baslangic", 25),
                             D("OnayTarih"), S("KDVTipi"), B("KDVDetay"), S("KasaTipi"),
                             T("KasaHesabi", 25)};
  // Fifteen approval fields, each 40 characters wide.
  for (const char* n : {"Onay10", "Onay11", "Onay12", "Onay20", "Onay21", "Onay22", "Onay30",
                        "Onay31", "Onay32", "Onay40", "Onay41", "Onay42", "Onay50", "Onay51", "Onay52"})
    f.push_back(T(n, 40));
  f.insert(f.end(), {T("FisAltiAciklama", 120), S("Fisbaskitipi"), B("Alansinir"),
                     S("Hesapnosinir"), S("Hesapadisinir"), S("Aciklamasinir")});
  return f;
}

// The accounting program's tables: its data folder (companies), its parameter folder (also
// each accounting company folder) and the year folder of an accounting company.
void addAccountingTables(std::vector<TableDef>& t) {
  using F = FolderKind;
  // FIRMA also exists in the root folder. findTable by name alone returns the root one, because
  // buildCatalogue adds the root tables before these.
  t.push_back({"FIRMA", F::AccountingData, {A("Ulas"), T("Adi", 30), B("OzelKullan")},
               {{"IAdi", {"Adi"}}}});
  t.push_back({"ParamAlt", F::AccountingParameter,
               {A("Ulas"), T("BASLIK", 100), T("DEGER1", 240)}, {{"IBASLIK", {"BASLIK"}}}});
  t.push_back({"Kurallar", F::AccountingParameter, {A("Ulas"), T("Kodu", 5), T("Aciklama", 50)},
               {{"IKodu", {"Kodu"}}}});
  t.push_back({"KodTop", F::AccountingParameter, {A("Ulas"), T("Kodu", 5), T("Aciklama", 100)},
               {{"IKodu", {"Kodu"}}}});
  // KodTop and KodAlt appear both here and among the parameter-folder tables. Only findTable with
  // a FolderKind tells them apart.
  t.push_back({"KodAlt", F::AccountingParameter,
               {A("Ulas"), L("UlasKodTop"), T("Kodu", 5), T("Aciklama", 50)},
               {{"IUlasKodTop", {"UlasKodTop"}}}});

  // The only unique index of HESAP is on Hesap_No. IHESAP_ADI allows repeated names.
  t.push_back({"HESAP", F::AccountingYear, hesapFields(),
               {{"IHESAP_NO", {"Hesap_No"}, true}, {"IHESAP_ADI", {"Hesap_Adi"}}}});
  t.push_back({"HesapAdres", F::AccountingYear,
               {A("Ulas"), T("Hesap_no", 25), T("Unvan", 50), T("Adres1", 30), T("Adres2", 30),
                T("Pkodu", 5), T("Ilce", 20), T("Il", 20), T("Ulke", 20), T("EMail", 70),
                T("Tel", 30), T("Faks", 30)},
               {{"IHesap_no", {"Hesap_no"}}}});
  t.push_back({"HesapKural", F::AccountingYear,
               {A("Ulas"), T("Hesap_No", 25), T("Kural_Kodu", 5), N("Sabit")},
               {{"IHesap_Kodu", {"Hesap_No"}}}});
  t.push_back({"HESMASKE", F::AccountingYear, {A("ULAS"), T("HESAP_NO", 25), T("MASKE", 50)},
               {{"IHESAP_NO", {"HESAP_NO"}}}});
  t.push_back({"DetayHesap", F::AccountingYear, detayHesapFields(),
               {{"ICinsi_StokKodu", {"Cinsi", "Kodu"}}}});
  // Ulas comes from the counter FISTOP, never from the engine.
  t.push_back({"FisTop", F::AccountingYear,
               {L("Ulas"), T("Fis_Cinsi", 1), L("YevmiyeNo"), T("FisNo", 15), T("BelgeNo", 15),
                D("Tarih"), N("Toplam_Borc"), N("Toplam_Alacak"), T("Aciklama1", 50),
                T("Aciklama2", 50), T("Aciklama3", 50), T("Aciklama4", 50), T("Kod1", 5),
                T("Kod2", 5), T("Kod3", 5), T("Kod4", 5), B("Lock"), B("Onay"), B("Yazildi"),
                L("EntegreProgram"), T("EntegreKodu1", 20), T("EntegreKodu2", 20),
                S("UserProje"), T("User", 20), D("UserDate"), Tm("UserTime")},
               {{"IUlas", {"Ulas"}, true},
                {"IFisNo", {"FisNo"}},
                {"IYevmiyeNo", {"YevmiyeNo"}},
                {"ITarih_FisNo", {"Tarih", "FisNo"}},
                {"IFis_Cinsi_FisNo", {"Fis_Cinsi", "FisNo"}},
                {"ITarih_Fis_Cinsi_FisNo", {"Tarih", "Fis_Cinsi", "FisNo"}},
                {"IAciklama", {"Aciklama1"}}}});
  t.push_back({"FisAlt", F::AccountingYear,
               {A("Ulas"), L("UlasFisTop"), S("SiraNo"), S("Link"), D("Tarih"), T("FisNo", 15),
                T("Hesap_No", 25), T("Aciklama", 50), T("B_A", 1), N("FisTutari"), N("Miktar"),
                T("Doviz", 5), T("MasrafKodu", 5), N("DovizKuru"), N("DovizTutari"),
                T("OzelKod", 5), T("DetayHesap", 11)},
               {{"IUlasFisTop", {"UlasFisTop"}}, {"IHesap_No_Tarih", {"Hesap_No", "Tarih"}}}});
  t.push_back({"FirmaSabitleri", F::AccountingYear, firmaSabitleriFields(), {}});
  // SAYACLAR has no AutoInc field. ALAN is its unique key, so each counter name occurs once.
  t.push_back({"SAYACLAR", F::AccountingYear, {T("ALAN", 15), L("DEGER")},
               {{"IALAN", {"ALAN"}, true}}});
  t.push_back({"MasrafMerkezi", F::AccountingYear,
               {A("Ulas"), T("Masraf_kodu", 25), T("Aciklama", 50)},
               {{"IMasraf_Kodu", {"Masraf_kodu"}}}});
}

// Table order matters: it decides which duplicate name findTable returns, and the order in which
// createTables creates the tables.
std::vector<TableDef> buildCatalogue() {
  using F = FolderKind;
  std::vector<TableDef> t;

  // --- root data folder ---
  t.push_back({"FIRMA", F::Root,
               {A("Ulas"), T("Adi", 8), T("Yil", 240), S("Aktif"), B("Goster"), B("OzelKullan"),
                S("YilBas"), T("Unvan", 80), T("Cadde", 20), T("Sokak", 20), T("Kapi", 10),
                T("Daire", 10), T("Ilce", 20), T("Sehir", 20), T("Ulke", 20), T("PostaKodu", 10),
                T("Tel1", 15), T("Tel2", 15), T("Fax", 15), T("VergiDaire", 20), T("VergiNo", 20),
                T("SskNo", 25), T("Mus1ad", 30), T("Mus1tel", 15), T("Mus1cadde", 20),
                T("Mus1sokak", 20), T("Mus1kapi", 20), T("Mus1Ilce", 20), T("Mus1sehir", 20),
                T("Mus1VergiDaire", 20), T("Mus1VergiNo", 20), T("Mus1OdaSicil", 20),
                T("Mus1Muhur", 5), T("Mus2Ad", 30), T("Mus2Tel", 15), T("Mus2Cadde", 20),
                T("Mus2Sokak", 20), T("Mus2Kapi", 20), T("Mus2Ilce", 20), T("Mus2Sehir", 20),
                T("Mus2VergiDaire", 20), T("Mus2VergiNo", 20), T("Mus2OdaSicil", 20),
                T("Mus2Muhur", 5), T("Doviz", 5), S("HesapAyrac"), T("CalismaGunleri", 7),
                D("OnayTarihi"), T("YerelPara", 5), B("Kurus1"), B("Kurus2"),
                S("MaliDonemBaslangici")},
               {{"IAdi", {"Adi"}}}});
  t.push_back({"users", F::Root,
               {A("Ulas"), L("Ulasproje"), T("Username", 20), T("Password", 20), T("IP", 15),
                T("Adi", 50), T("Dyeri", 20), D("DTarihi"), D("CreDate"), T("CreBy", 20),
                D("SonGirDate"), Tm("SonGirTime")},
               {{"IUserName", {"Username"}}}});
  t.push_back({"Yetkiler", F::Root,
               {A("Ulas"), L("UlasProje"), L("UlasUser"), L("Yetki_Id"), B("Durum")},
               {{"IUlasProje_UlasUser_Yetki_Id", {"UlasProje", "UlasUser", "Yetki_Id"}}}});
  t.push_back({"login", F::Root,
               {T("IPNO", 15), T("MACNO", 17), T("USERNAME", 20), T("USERADI", 50), T("TIME", 8),
                B("LOGIN")},
               {{"IIPNO_MACNO", {"IPNO", "MACNO"}}}});
  t.push_back({"LOCK", F::Root,
               {S("SIRA"), B("DURUM"), T("SAAT", 12), T("USERNAME", 50)},
               {{"ISIRA", {"SIRA"}, true}}});
  // No AutoInc field and no index. On a server the table gets only the identity rowid.
  t.push_back({"CevrimIslemi", F::Root,
               {L("Id"), S("Tipi"), T("Klasor", 255), DT("Baslangic"), B("Yedek"), DT("Bitis")},
               {}});

  // --- company folder ---
  t.push_back({"Kart", F::Company,
               {A("Ulas"), T("Bolum", 5), T("SabitKiymet", 25), T("Adi", 40), T("Aciklama", 40),
                T("SeriNo", 25), T("PlakaNo", 25), T("Zimmet", 25), T("Ozel1", 5), T("Ozel2", 5),
                T("Ozel3", 5), T("Ozel4", 5), T("MuhFisNo", 15), D("Alis_Tarihi"),
                N("Alis_Tutari"), N("Kdv_Orani"), N("Kdv_Tutari"), T("Satici", 25),
                T("Alis_Aciklama", 30), T("Alis_FatSeri", 5), T("Alis_FaturaNo", 10),
                S("Odeme_Tipi"), T("Siparis_Kodu", 8), T("Satis_Kodu", 8),
                D("Amortisman_Baslama"), S("Hesap_Sekli"), S("Amortisman_Sekli"),
                S("Amortisman_Donemi"), N("Amortisman_Orani"), S("Amortisman_BitisAy"),
                S("Amortisman_BitisYil"), N("HurdaDegeri"), N("DegerlenmisTutar"),
                B("AmortismanAlimUzerinden"), B("Degerlendirilir"), T("MuhKod1", 25),
                T("MuhKod2", 25), T("MuhKod3", 25), T("MuhKod4", 25), D("SonIslemTarihi"),
                N("DegerOrani"), N("NetDegerArtisi"), N("DBirikmisAmortisman"),
                N("BirikmisAmortisman"), N("YeniKasaDegeri"), D("SayimTarihi"),
                T("Transfer_Kod", 25), D("Transfer_Tarih"), T("GelenTransferKodu", 25),
                D("GelenTransferTarihi"), T("Sat_Musteri_Kodu", 10), T("Sat_musteri", 60),
                T("Sat_FatSeri", 4), T("Sat_FatNo", 10), S("Sat_Odeme"), D("Sat_Tarih"),
                T("Sat_Info", 25), N("Sat_Tutar"), N("Sat_KdvOran"), N("Sat_Kdv"),
                D("Sig_Tarih1"), D("Sig_Tarih2"), T("Sig_No1", 10), D("Sig_Tarih3"),
                D("Sig_Tarih4"), T("Sig_No2", 10), D("Gar_Tarih1"), D("Gar_Tarih2"),
                T("Gar_No", 10), M("Notlar"), L("CreateBy"), T("CreateDate", 10),
                L("ModifiedBy"), T("ModifiedDate", 10), S("CikisTipi")},
               {{"ISABITKIYMET", {"Bolum", "SabitKiymet"}, true}, {"IADI", {"Adi"}}}});
  // IUlasKart is a prefix of IUlasKart_Tarih.
  t.push_back({"KartAmortisman", F::Company,
               {A("Ulas"), L("UlasKart"), D("Tarih"), N("IlkDeger"), N("DOrani"), N("DTutar"),
                N("DAmortisman"), N("DBirikmisAmortisman"), N("NetDegerArtisi"),
                N("AmortismanOrani"), N("AmortismanTutari"), N("BirikmisAmortisman"),
                N("KasaDegeri"), T("MuhFisNo", 20), D("MuhFisTarih"), L("CreateBy"),
                T("CreateDate", 10), L("ModifiedBy"), T("ModifiedDate", 10)},
               {{"IUlasKart", {"UlasKart"}}, {"IUlasKart_Tarih", {"UlasKart", "Tarih"}}}});
  // SayimTop's Ulas is the key that SayimAlt's UlasSayimTop refers to. Each count line ties one
  // card (UlasDemirbas) to one count.
  t.push_back({"SayimTop", F::Company,
               {A("Ulas"), D("SayimTarihi"), T("Aciklama", 50)},
               {{"ISayimTarihi", {"SayimTarihi"}}}});
  // IUlasDemirbas puts the card first, so the lines of one card across all counts are read from
  // this index.
  t.push_back({"SayimAlt", F::Company,
               {A("Ulas"), L("UlasSayimTop"), L("UlasDemirbas"), T("Zimmet", 40), B("Sayildi")},
               {{"IUlasSayimTop", {"UlasSayimTop"}},
                {"IUlasDemirbas", {"UlasDemirbas", "UlasSayimTop"}}}});

  // --- parameter folder ---
  t.push_back({"paramtop", F::Parameter, {A("ULAS"), T("BASLIK", 25), T("Deger", 1)}, {}});
  t.push_back({"paramalt", F::Parameter,
               {A("Ulas"), L("UlasParamTop"), T("Kod", 5), T("Baslik", 100), T("Deger1", 240),
                T("Deger2", 240)},
               {{"IBASLIK", {"Baslik"}}, {"IULASPARAMTOPKOD", {"UlasParamTop", "Kod"}}}});
  t.push_back({"KodTop", F::Parameter, {A("Ulas"), T("Kodu", 5), T("Aciklama", 100)},
               {{"IKodu", {"Kodu"}}}});
  t.push_back({"KodAlt", F::Parameter,
               {A("Ulas"), L("UlasKodTop"), T("Kodu", 5), T("Aciklama", 50)},
               {{"IUlasKodTop", {"UlasKodTop"}}}});
  t.push_back({"DOVIZTOP", F::Parameter, {A("ULAS"), T("KOD", 5), T("DOVIZ", 40), T("SEMBOL", 4)},
               {{"IKOD", {"KOD"}}}});
  t.push_back({"DOVIZALT", F::Parameter,
               {A("Ulas"), T("DovizKodu", 5), D("Tarih"), N("Alis"), N("Satis")},
               {{"IDovizKodu", {"DovizKodu", "Tarih"}}}});
  t.push_back({"YeniDegerlemeTablosu", F::Parameter,
               {A("Ulas"), T("Tur", 1), D("Tarih"), N("Oran"), N("AltLimit"), N("UstLimit"),
                D("Set_date")},
               {{"ITarih", {"Tur", "Tarih"}}}});
  t.push_back({"CALCFONK", F::Parameter, {A("ULAS"), T("ADI", 30), M("FONK")}, {}});
  // user-designed forms (docs/forms.md)
  t.push_back({"formtop", F::Parameter, {A("ULAS"), T("FORMADI", 35), T("CINS", 10)}, {}});
  t.push_back({"formAlt", F::Parameter,
               {A("ULAS"), L("ULASFORMTOP"), S("LEFT"), S("TOP"), B("BaskiSekli"), T("BITMAPFILE", 80),
                T("REPORTNAME", 50), T("DEFAULTFONT", 50), B("Aktif"), T("Printer_name", 50)},
               {{"IULASFORMTOP", {"ULASFORMTOP"}}}});
  t.push_back({"FrmAlan", F::Parameter,
               {L("ULASFORMTOP"), L("ULASFORMALT"), L("X"), L("Y"), L("WIDTH"), L("HEIGHT"),
                M("CAPTION"), M("ALANADI"), S("KAYNAK"), M("PARAM1"), M("PARAM2"), S("YONU"),
                S("ALIGNMENT"), L("BACKGROUND"), T("CERCEVE", 5), L("YUVARLA"), T("MASKE", 10),
                M("FONT")},
               {{"IULASFORMTOP", {"ULASFORMTOP", "ULASFORMALT"}}}});
  t.push_back({"FrmYard", F::Parameter,
               {L("ULASFORMTOP"), L("ULASFORMAlt"), M("ADI"), M("FORMUL"), S("CALC_PLACE")},
               {{"IULASFORMTOP", {"ULASFORMTOP", "ULASFORMAlt"}}}});
  addAccountingTables(t);
  return t;
}

// Case-insensitive comparison after trUpper on both sides. findTable, fieldIndex and the ".DB"
// check all use it.
bool sameName(std::string_view a, std::string_view b) { return trUpper(a) == trUpper(b); }

}  // namespace

// Returns null when the table has no field of that name.
const FieldDef* TableDef::field(std::string_view n) const {
  const int i = fieldIndex(n);
  return i < 0 ? nullptr : &fields[i];
}

// The exact pass runs first, so an exact spelling is never matched to a different field that
// equals it only after case folding. Example: "hesap_no" on HESAP misses the exact pass and finds
// Hesap_No in the second.
int TableDef::fieldIndex(std::string_view n) const {
  for (size_t i = 0; i < fields.size(); ++i)  // the program's own spelling first: no case folding
    if (fields[i].name == n) return static_cast<int>(i);
  for (size_t i = 0; i < fields.size(); ++i)
    if (sameName(fields[i].name, n)) return static_cast<int>(i);
  return -1;
}

// Built once, on the first call. The pointers handed out by findTable and tablesIn stay valid for
// the rest of the program.
const std::vector<TableDef>& allTables() {
  static const std::vector<TableDef> tables = buildCatalogue();
  return tables;
}

namespace {
// Strips a trailing ".DB" in any letter case, so "Kart.db" becomes "Kart". A name of three
// characters or fewer is kept as it is.
std::string withoutExtension(std::string_view name) {
  std::string n(name);
  if (n.size() > 3 && sameName(n.substr(n.size() - 3), ".DB")) n.resize(n.size() - 3);
  return n;
}
}  // namespace

// Returns the first match in catalogue order, so a name found in several folders resolves to the
// earliest one.
const TableDef* findTable(std::string_view name) {
  const std::string n = withoutExtension(name);
  for (const auto& t : allTables())
    if (sameName(t.name, n)) return &t;
  return nullptr;
}

const TableDef* findTable(std::string_view name, FolderKind kind) {
  const std::string n = withoutExtension(name);
  for (const auto& t : allTables())
    if (t.folder == kind && sameName(t.name, n)) return &t;
  return nullptr;
}

// Keeps catalogue order, which createTables follows when creating.
std::vector<const TableDef*> tablesIn(FolderKind kind) {
  std::vector<const TableDef*> out;
  for (const auto& t : allTables())
    if (t.folder == kind) out.push_back(&t);
  return out;
}

// SQLite column types. A Text field carries its width and the TR collation. An enum value outside
// the switch falls through to TEXT.
std::string sqlType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::AutoInc: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldType::LongInt:
    case FieldType::ShortInt: return "INTEGER";
    case FieldType::Logical: return "BOOLEAN";
    case FieldType::Number: return "REAL";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::DateTime: return "DATETIME";
    case FieldType::Memo: return "TEXT";
    case FieldType::Text: return "VARCHAR(" + std::to_string(f.width) + ") COLLATE TR";
  }
  return "TEXT";
}

// Columns follow the order of t.fields. IF NOT EXISTS makes a repeated call harmless on an
// existing table.
std::string createTableSql(const TableDef& t) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdent(t.name) + " (";
  for (size_t i = 0; i < t.fields.size(); ++i) {
    if (i) sql += ", ";
    sql += quoteIdent(t.fields[i].name) + " " + sqlType(t.fields[i]);
  }
  return sql + ")";
}

// Example: Kart with ISABITKIYMET gives Kart_ISABITKIYMET. The prefix keeps apart index names used
// in several tables, such as IKodu or IULASFORMTOP.
std::string physicalIndexName(const TableDef& t, const IndexDef& i) { return t.name + "_" + i.name; }

// ENDING_ID (on a server, the table's auto-increment field) ends every index, as the rowid ends
// each SQLite index, so that an order "key, id" (the browser's lists) is read from an index
// alone: without it the server sorts. A unique index stays on its key and gets a companion
// ending with the id ("<name>_ID"); carrying the id beside the key (INCLUDE) still left the
// server sorting every group of equal leading keys under the collation.
std::vector<std::string> createIndexSql(const TableDef& t, const FieldDef* endingId) {
  std::vector<std::string> out;
  const auto create = [&](bool unique, const std::string& name, const std::vector<std::string>& fields) {
    std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                      quoteIdent(name) + " ON " + quoteIdent(t.name) + " (";
    for (size_t i = 0; i < fields.size(); ++i) sql += (i ? ", " : "") + quoteIdent(fields[i]);
    out.push_back(sql + ")");
  };
  for (const auto& idx : t.indexes) {
    std::vector<std::string> withId = idx.fields;
    // No id is appended when there is no ending id or when the index already ends with it. Example
    // on a server: Kart's IADI becomes (Adi, Ulas).
    const bool addId = endingId && withId.back() != endingId->name;
    if (addId) withId.push_back(endingId->name);
    if (!idx.unique) {
      create(false, physicalIndexName(t, idx), withId);
      continue;
    }
    // The unique index keeps only its key, since appending the id would make every row unique.
    // Example: Kart gets a unique index on (Bolum, SabitKiymet) plus Kart_ISABITKIYMET_ID on
    // (Bolum, SabitKiymet, Ulas).
    create(true, physicalIndexName(t, idx), idx.fields);
    if (addId) create(false, physicalIndexName(t, idx) + "_ID", withId);
  }
  return out;
}

namespace {

// Lower-cases ASCII letters only and leaves all other bytes as they are.
std::string lowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A literal of our own catalogue's names (never user text).
std::string quoteLiteral(const std::string& text) { return "'" + text + "'"; }

// Server column types. Date and time values are stored as text with the ucs_basic collation, so
// they compare byte by byte. Logical becomes SMALLINT. The sequence default of the AutoInc key is
// added in createServerTableSql.
std::string serverType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::AutoInc: return "BIGINT PRIMARY KEY";
    case FieldType::LongInt:
    case FieldType::ShortInt: return "BIGINT";
    case FieldType::Logical: return "SMALLINT";
    case FieldType::Number: return "DOUBLE PRECISION";
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return "TEXT COLLATE ucs_basic";
    case FieldType::Memo: return "TEXT";
    case FieldType::Text: return "VARCHAR(" + std::to_string(f.width) + ") COLLATE TR";
  }
  return "TEXT";
}

// Returns the first AutoInc field. FisTop, SAYACLAR, login, LOCK and CevrimIslemi have none.
const FieldDef* autoIncField(const TableDef& t) {
  for (const auto& f : t.fields)
    if (f.type == FieldType::AutoInc) return &f;
  return nullptr;
}

// On a server every table has a column rowid in the order of insertion, as SQLite's own:
// the auto-increment field where there is one. Its sequence numbers the rows that leave the
// field out (its default); the trigger numbers an explicit NULL and keeps the sequence ahead of
// ids written explicitly. The trigger's condition spares the common insert the trigger call.
std::vector<std::string> createServerTableSql(const TableDef& t) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdent(t.name) + " (";
  const FieldDef* id = autoIncField(t);
  if (!id) {
    for (const auto& f : t.fields) sql += quoteIdent(f.name) + " " + serverType(f) + ", ";
    // Without an AutoInc field, the rowid is an identity column appended after the table's own
    // fields.
    return {sql + "rowid BIGINT GENERATED ALWAYS AS IDENTITY)"};
  }
  const std::string column = lowerAscii(id->name);
  // Example: Kart with Ulas gives the sequence kart_ulas_seq.
  const std::string sequence = lowerAscii(t.name) + "_" + column + "_seq";
  for (const auto& f : t.fields)
    sql += quoteIdent(f.name) + " " + serverType(f) +
           (&f == id ? " DEFAULT nextval(" + quoteLiteral(quoteIdent(sequence)) + ")" : "") + ", ";
  // The sequence is created before the table because the column default calls it, and the trigger
  // after the table it is attached to. pg_sequence_last_value is NULL before the first nextval,
  // hence the COALESCE to 0. Example: with last value 10, an insert with Ulas 15 fires the trigger
  // and one with Ulas 7 does not.
  return {"CREATE SEQUENCE IF NOT EXISTS " + quoteIdent(sequence),
          sql + "rowid BIGINT GENERATED ALWAYS AS (" + quoteIdent(id->name) + ") STORED)",
          "CREATE OR REPLACE TRIGGER " + quoteIdent(lowerAscii(t.name) + "_autoinc") + " BEFORE INSERT ON " +
              quoteIdent(t.name) + " FOR EACH ROW WHEN (NEW." + quoteIdent(column) + " IS NULL OR NEW." +
              quoteIdent(column) + " > COALESCE(pg_sequence_last_value(" + quoteLiteral(quoteIdent(sequence)) +
              "), 0)) EXECUTE FUNCTION public.orv_autoinc('" + column + "', '" + sequence + "')"};
}

}  // namespace

void createTable(Database& db, const TableDef& t) {
  // On PostgreSQL the table statements run only for a missing table. The indexes are sent every
  // time, relying on IF NOT EXISTS.
  if (db.engine() == Engine::PostgreSQL) {
    if (!db.hasTable(t.name))
      for (const auto& sql : createServerTableSql(t)) db.exec(sql);
    for (const auto& sql : createIndexSql(t, autoIncField(t))) db.exec(sql);
    return;
  }
  db.exec(createTableSql(t));
  // No ending id is passed here, since the rowid already ends every SQLite index.
  for (const auto& sql : createIndexSql(t)) db.exec(sql);
}

void createTables(Database& db, FolderKind kind) {
  for (const TableDef* t : tablesIn(kind)) createTable(db, *t);
}

// Unknown fields and non-text fields always pass. Length is counted in characters by charLength.
// Example: 45 characters for SayimAlt's Zimmet (width 40) give "SayimAlt tablosunun Zimmet alanı
// en çok 40 karakter alabilir (girilen: 45 karakter)."
Status checkWidth(const TableDef& t, std::string_view fieldName, std::string_view value) {
  const FieldDef* f = t.field(fieldName);
  if (!f || f->type != FieldType::Text) return Status::ok();
  const size_t len = charLength(value);
  if (len <= static_cast<size_t>(f->width)) return Status::ok();
  return Status::error(t.name + " tablosunun " + f->name + " alanı " + tooWideText(f->width, len));
}

// The tail of the width message shared with checkWidth, giving the limit and the length entered.
std::string tooWideText(int width, size_t length) {
  return "en çok " + std::to_string(width) + " karakter alabilir (girilen: " +
         std::to_string(length) + " karakter).";
}

}  // namespace orv::db
