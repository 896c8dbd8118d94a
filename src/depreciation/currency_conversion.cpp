// The new-lira conversion of one company and its start.
#include "depreciation/currency_conversion.h"

#include <filesystem>

#include "data/database.h"
#include "data/file_lock.h"
#include "data/server_address.h"
#include "data/server_folders.h"

namespace orv::depreciation {
namespace {

namespace fs = std::filesystem;

// Prefix of the lock marker that a conversion holds in the company folder; liveMarkers counts
// other live markers with this prefix, so a second conversion of the same folder is refused with
// Suruyor.
constexpr const char* kKilitOnEki = ".cevrim-";

// Strips only spaces, so " 3 " matches the kind "3"; an all-space string gives "".
std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The backup beside the company's tables: a database file in its folder, on a server a
// folder (schema) inside the company's.
std::string yedekYolu(const std::string& klasor) {
  // Every space, colon and dot in the stamp becomes a dash so that the stamp can be part of a file
  // or folder name.
  std::string damga = DateTime::now().iso();  // "YYYY-MM-DD HH:MM:SS.zzz"
  for (char& c : damga)
    if (c == ' ' || c == ':' || c == '.') c = '-';
  if (db::isServerAddress(klasor)) return db::serverChildFolder(klasor, "ytl-yedek-" + damga);
  return (fs::path(klasor) / ("ytl-yedek-" + damga + ".db")).string();
}

// True as soon as the table has one row for the folder. The folder is bound, but the table name
// goes into the SQL as given, so callers pass it already quoted.
bool yapilmisMi(db::Database& db, const std::string& tablo, const std::string& klasor) {
  auto st = db.prepare("SELECT 1 FROM " + tablo + " WHERE \"Klasor\" = ?1 LIMIT 1");
  st.bind(1, klasor);
  return st.step();
}

// One UPDATE over every row of the table. Each listed field is divided by 1 000 000 and rounded to
// two decimals, so 1 500 000 000 becomes 1500.00.
void tabloCevir(db::Database& db, const char* tablo, const std::vector<std::string>& alanlar) {
  std::string sets;
  for (const auto& a : alanlar) {
    const std::string f = db::quoteIdent(a);
    sets += (sets.empty() ? "" : ", ") + f + " = ROUND(" + f + " / 1000000.0, 2)";
  }
  db.exec("UPDATE " + db::quoteIdent(tablo) + " SET " + sets);
}

CevrimCiktisi hata(CevrimSonucu s, std::string mesaj) { return {s, std::move(mesaj), {}}; }

}  // namespace

// Built once, on the first call; the order is the order of the SET clauses.
const std::vector<std::string>& cevrilenKartAlanlari() {
  static const std::vector<std::string> alanlar = {
      "Alis_Tutari", "Kdv_Tutari", "HurdaDegeri", "DegerlenmisTutar", "NetDegerArtisi",
      "DBirikmisAmortisman", "BirikmisAmortisman", "YeniKasaDegeri", "Sat_Tutar", "Sat_Kdv"};
  return alanlar;
}

const std::vector<std::string>& cevrilenDefterAlanlari() {
  static const std::vector<std::string> alanlar = {
      "IlkDeger", "DTutar", "DAmortisman", "DBirikmisAmortisman", "NetDegerArtisi",
      "AmortismanTutari", "BirikmisAmortisman", "KasaDegeri"};
  return alanlar;
}

std::string cevrimProgramYolu(const std::string& programFolder) {
#ifdef _WIN32
  return (fs::path(programFolder) / "orvcevrim.exe").string();
#else
  return (fs::path(programFolder) / "orvcevrim").string();
#endif
}

CevrimCiktisi ytlCevir(const std::vector<std::string>& args) {
  // Anything but exactly five arguments with "3" second is a usage error, reported before any
  // database is opened.
  if (args.size() != 5 || trimmed(args[1]) != std::to_string(kCevrimTipi))
    return hata(CevrimSonucu::Kullanim,
                "Kullanım: orvcevrim FİRMA_KLASÖRÜ 3 KÖK_VERİ_KLASÖRÜ FİRMA_ADI YIL");
  const std::string klasor = args[0], kok = args[2];
  if (!db::Database::existsIn(klasor)) return hata(CevrimSonucu::Hata, "Firma klasöründe veri yok: " + klasor);
  if (!db::Database::existsIn(kok)) return hata(CevrimSonucu::Hata, "Kök veri klasöründe veri yok: " + kok);
  // Our own marker is held first and passed to liveMarkers so it is not counted; only other
  // running conversions make this refuse.
  const auto kilit = HeldFileLock::hold(klasor, kKilitOnEki);
  if (!kilit) return hata(CevrimSonucu::Hata, "Firma klasörü kilitlenemedi: " + klasor);
  if (liveMarkers(klasor, kKilitOnEki, kilit.get()) > 0)
    return hata(CevrimSonucu::Suruyor, "Bu firma için başka bir YTL dönüşüm işlemi sürüyor.");
  try {
    auto db = db::Database::open(klasor, db::Database::Mode::MustExist);
    if (!db) return hata(CevrimSonucu::Hata, db.message());
    db::Database& d = *db.value();
    d.attach(kok, "kok");
    // The converter checks the root record itself as well, so running orvcevrim directly on a
    // recorded folder is refused too.
    if (yapilmisMi(d, "kok.\"CevrimIslemi\"", klasor))
      return hata(CevrimSonucu::Yapilmis, "Bu Firma verileri için YTL dönüşüm işlemi yapılmış. Tekrar yapamazsınız!");
    // Baslangic is taken before the backup, so the recorded span covers it.
    const std::string baslangic = DateTime::now().iso();
    CevrimCiktisi out;
    out.yedek = yedekYolu(klasor);
    const bool sunucuda = d.engine() == db::Engine::PostgreSQL;
    // On the file engine the backup is written before the transaction opens. A later failure
    // leaves that backup file behind and the data unconverted.
    if (!sunucuda) d.prepare("VACUUM main INTO ?1").bind(1, out.yedek).run();  // not inside a transaction
    // Both conversions and the record share this transaction across main and the attached root, so
    // the record exists only if the amounts were committed.
    db::Transaction tx(d);
    if (sunucuda) db::copyServerFolder(d, klasor, out.yedek);  // rolled back with the conversion
    tabloCevir(d, "Kart", cevrilenKartAlanlari());
    tabloCevir(d, "KartAmortisman", cevrilenDefterAlanlari());
    // The Id is MAX+1 taken in the same statement; an empty table gives 1.
    auto kayit = d.prepare(
        "INSERT INTO kok.\"CevrimIslemi\" (\"Id\", \"Tipi\", \"Klasor\", \"Baslangic\", \"Yedek\","
        " \"Bitis\") SELECT COALESCE(MAX(\"Id\"), 0) + 1, ?1, ?2, ?3, ?4, ?5 FROM kok.\"CevrimIslemi\"");
    // Yedek stores only true; the backup's path goes back to the caller in out.yedek.
    kayit.bind(1, kCevrimTipi).bind(2, klasor).bind(3, baslangic).bind(4, true);  // Yedek: a logical
    kayit.bind(5, DateTime::now().iso());
    kayit.run();
    tx.commit();
    out.mesaj = "YTL dönüşümü tamamlandı. Yedek: " + out.yedek;
    return out;
  } catch (const db::DbError& e) {
    return hata(CevrimSonucu::Hata, std::string("YTL dönüşümü yapılamadı, veriler değişmedi: ") + e.what());
  }
}

Status ytlCevrimBaslat(Session& s, Prompter& p, Date bugun, const std::string& program,
                       const ProgramBaslatici& baslat) {
  // Shows the text and returns it as the error. The No answer below returns without showing
  // anything.
  auto dur = [&](MessageKind kind, std::string text) {
    p.message(kind, text);
    return Status::error(std::move(text));
  };
  if (bugun < Date::fromYMD(2005, 1, 1))
    return dur(MessageKind::Information, "Bu işlem ancak 01.01.2005 tarihinden itibaren yapılabilir!");
  if (!s.hasRight(kRightConversion))
    return dur(MessageKind::Error, "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  if (p.confirm(MessageKind::Confirmation,
                "Bu Firmaya ait veriler için YTL dönüşümü yapılacaktır. İşleme devam etmek ister "
                "misiniz?") != Answer::Yes)
    return Status::error("YTL dönüşümü yapılmadı.");
  // An unreadable root is shown as an error and nothing is started.
  try {
    if (yapilmisMi(*s.rootDb, "\"CevrimIslemi\"", s.values.companyFolder))
      return dur(MessageKind::Information,
                 "Bu Firma verileri için YTL dönüşüm işlemi yapılmış. Tekrar yapamazsınız!");
  } catch (const db::DbError& e) {
    return dur(MessageKind::Error, std::string("Çevrim kayıtları okunamadı: ") + e.what());
  }
  for (const char* uyari :
       {"DİKKAT: Bu bilgisayar hariç bütün terminallerdeki Sabit Kıymetler programlarını "
        "kapatınız. İşlem tamamlanıncaya kadar bu bilgisayardaki de dahil hiç bir bilgisayarda "
        "Sabit Kıymetler Programını kullanmayınız.",
        "İşlem başarısız olursa ya da uzun bir süre tamamlanamazsa lütfen ORVAN'i arayınız.",
        "Aktif Firma Verilerinin YTL Dönüşümleri yapılacak. İşlem sonlanıncaya kadar lütfen "
        "bekleyiniz."})
    p.message(MessageKind::Warning, uyari);
  // The argument order is the one ytlCevir checks: folder, kind as the decimal "3", root, company
  // name, year.
  const Status started = baslat(program, {s.values.companyFolder, std::to_string(kCevrimTipi),
                                          s.rootFolder, s.company.name, kCevrimYili});
  // Only a failure to start is seen here; the conversion's own outcome is not waited for.
  if (!started) return dur(MessageKind::Error, started.message());
  return Status::ok();
}

}  // namespace orv::depreciation
