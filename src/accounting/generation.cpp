// Voucher generation: lines of the two kinds, merging, rates, and the run that writes the
// vouchers and marks the ledger rows in one transaction.
#include "accounting/generation.h"

#include <map>

#include "accounting/folders.h"
#include "common/amounts.h"
#include "common/format.h"
#include "common/text_helpers.h"
#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/rows.h"
#include "data/system_values.h"
#include "depreciation/engine.h"

namespace orv::accounting {
namespace {

bool blank(const std::string& s) { return trim(s).empty(); }

std::string dateText(Date d, const SistemDegerleri& v) { return formatDate("dd/mm/yyyy", d, formatSettings(v)); }

void setForeignAmounts(FisSatiri& l) {
  l.dBorc = l.dovizKuru > 0 ? l.borc / l.dovizKuru : 0;
  l.dAlacak = l.dovizKuru > 0 ? l.alacak / l.dovizKuru : 0;
}

class LineBuilder {
 public:
  LineBuilder(DovizBulucu& doviz, HazirlananFis& out) : doviz_(doviz), out_(out) {}
  void add(const std::string& account, bool credit, double amount, const std::string& text) {
    FisSatiri l;
    l.ulas = l.siraNo = ++n_;
    l.indexBilgi = pad(std::to_string(n_), "0", 5, PadKind::Left);
    l.hesapNo = trim(account);
    l.aciklama = leftChars(text, 50);
    (credit ? l.alacak : l.borc) = amount;
    tersTarafaAl(l);
    doviz_.apply(l);
    out_.satirlar.push_back(std::move(l));
  }

 private:
  DovizBulucu& doviz_;
  HazirlananFis& out_;
  int n_ = 0;
};

}  // namespace

std::string onayTarihiMesaji(Date approval, char dateSeparator) {
  FormatSettings fs;
  fs.date = dateSeparator;
  return formatDate("dd/mm/yyyy", approval, fs) + " Tarihi ve Öncesi İçin İşlem Yapamazsınız!";
}

std::string aktifYilSonrasiMesaji(int year) {
  return std::to_string(year) + " Yılı Sonrası İçin İşlem Yapamazsınız!";
}

std::string fisTarihiYiliMesaji(int year) {
  return "Fiş Tarihi " + std::to_string(year) + " Yılı İçinde Tanımlanmalı!";
}

std::string muhasebelestirmeSorusu(const std::string& dateText) {
  return "Seçiminiz Sonucu, Seçtiğiniz Amortisman ve Değerleme İşlemleri İçin " + dateText +
         " Tarihli \rMuhasebeleştirme İşlemi Yapılacaktır.\rMuhasebeleştirme İşlemini Onaylıyor musunuz?";
}

double DovizKuruBul(db::Database& params, const std::string& currency, Date date) {
  if (blank(currency)) return 0;
  for (const char* sql : {"SELECT Satis FROM DOVIZALT WHERE DovizKodu = ?1 AND Tarih >= ?2 ORDER BY Tarih LIMIT 1",
                          "SELECT Satis FROM DOVIZALT WHERE DovizKodu = ?1 AND Tarih < ?2 ORDER BY Tarih DESC LIMIT 1"}) {
    auto st = params.prepare(sql);
    st.bind(1, currency).bind(2, date);
    if (st.step()) return st.getDouble(0);
  }
  return 0;
}

DovizBulucu::DovizBulucu(db::Database& year, db::Database* parameters, std::string companyCurrency, Date date)
    : year_(year), parameters_(parameters), companyCurrency_(std::move(companyCurrency)), date_(date) {}

void DovizBulucu::apply(FisSatiri& l) {
  auto st = year_.prepare("SELECT Doviz FROM HESAP WHERE Hesap_No = ?1");
  st.bind(1, l.hesapNo);
  l.doviz = st.step() ? trim(st.getText(0)) : std::string();
  if (l.doviz.empty()) l.doviz = companyCurrency_;
  l.dovizKuru = parameters_ && parameters_->hasTable("DOVIZALT") ? DovizKuruBul(*parameters_, l.doviz, date_) : 0;
  setForeignAmounts(l);
}

HazirlananFis FisSatirlariHazirla(int kind, const std::vector<Aday>& rows, DovizBulucu& doviz, bool kurus1) {
  HazirlananFis out;
  LineBuilder lines(doviz, out);
  auto r = [kurus1](double v) { return roundAmount(v, kurus1); };
  for (const Aday& a : rows) {
    const auto& k = a.muhKod;
    if (kind == 1) {
      if (blank(k[1]) || blank(k[2])) continue;
      const double amount = r(a.dAmortisman > 0 ? a.dAmortisman : a.amortismanTutari);
      const std::string text = a.adi + " Amortisman Gideri";
      lines.add(k[2], false, amount, text);
      lines.add(k[1], true, amount, text);
    } else {
      if (blank(k[0]) || blank(k[1]) || blank(k[3]) || a.dAmortisman <= 0 || a.netDegerArtisi <= 0) continue;
      const double d = r(a.dAmortisman), n = r(a.netDegerArtisi), t = r(a.amortismanTutari);
      const std::string text = a.adi + " Yeniden Değerleme";
      lines.add(k[0], false, r(n + d - t), text);
      lines.add(k[1], true, r(d - t), text);
      lines.add(k[3], true, n, text);
    }
    out.katilanlar.push_back(a.ulas);
  }
  return out;
}

void AyniHesaplariBirlestir(std::vector<FisSatiri>& lines, bool kurus1) {
  for (size_t i = 0; i < lines.size(); ++i) {
    FisSatiri& l = lines[i];
    const bool debit = l.borc > l.alacak;
    double sum = l.borc + l.alacak;
    for (size_t j = i + 1; j < lines.size();) {
      const FisSatiri& o = lines[j];
      if (o.hesapNo == l.hesapNo && (o.borc > o.alacak) == debit) {
        sum += o.borc + o.alacak;
        lines.erase(lines.begin() + static_cast<long>(j));
      } else {
        ++j;
      }
    }
    FisSatiri& merged = lines[i];
    merged.aciklama = "Amortisman Gideri";
    merged.borc = debit ? roundAmount(sum, kurus1) : 0;
    merged.alacak = debit ? 0 : roundAmount(sum, kurus1);
    setForeignAmounts(merged);
  }
}

namespace {

Status refuse(Prompter& prompter, MessageKind kind, const std::string& text) {
  prompter.message(kind, text);
  return Status::error(text);
}

Status checkRequest(const Session& s, const FisIstegi& istek, size_t selected) {
  if (!s.hasRight(kRightVoucher)) return Status::error(kNoRight);
  if (istek.tarih.isNull()) return Status::error(kNoDate);
  if (selected == 0) return Status::error(kNoSelection);
  if (istek.tarih <= s.company.approvalDate)
    return Status::error(onayTarihiMesaji(s.company.approvalDate, s.values.dateSeparator));
  if (istek.tarih.year() > s.values.depreciationYear) return Status::error(aktifYilSonrasiMesaji(s.values.depreciationYear));
  if (istek.tarih.year() != istek.yil) return Status::error(fisTarihiYiliMesaji(istek.yil));
  return Status::ok();
}

MessageKind kindOf(const std::string& message) {
  return message == kNoDate || message == kNoSelection || message.rfind("Fiş Tarihi ", 0) == 0
             ? MessageKind::Warning
             : MessageKind::Error;
}

// The chosen rows as stored now, kept only when their mark is still the one seen.
std::vector<Aday> stillAsChosen(db::Database& year, const std::vector<Aday>& chosen) {
  std::map<long long, std::string> seen;
  std::vector<long long> keys;
  for (const Aday& a : chosen) {
    seen[a.ulas] = trim(a.muhFisNo);
    keys.push_back(a.ulas);
  }
  std::vector<Aday> rows = adaylarByUlas(year, "dem", keys);
  std::erase_if(rows, [&](const Aday& a) { return trim(a.muhFisNo) != seen[a.ulas]; });
  return rows;
}

class Run {
 public:
  Run(Session& s, Prompter& p, const FisIstegi& istek, db::Database& year)
      : s_(s), p_(p), istek_(istek), year_(year),
        ayarlar_(readFisNoAyarlari(year, s.accounting.voucherNumberWidth)),
        doviz_(year, s.parameterDb.get(), s.company.currencyCode, istek.tarih) {}

  void kind(int k, const std::vector<Aday>& rows, MuhasebelestirmeSonucu& out) {
    HazirlananFis fis = FisSatirlariHazirla(k, rows, doviz_, s_.company.kurus1);
    if (istek_.birlestir) AyniHesaplariBirlestir(fis.satirlar, s_.company.kurus1);
    double sum = 0;
    for (const auto& l : fis.satirlar) sum += l.borc + l.alacak;
    if (sum <= 0) return;
    year_.exec("SAVEPOINT fis");
    auto written = write(fis);
    if (!written) {
      year_.exec("ROLLBACK TO fis");
      year_.exec("RELEASE fis");
      p_.message(MessageKind::Warning, std::string(kKindNames[k - 1]) + ": " + written.message());
      return;
    }
    year_.exec("RELEASE fis");
    for (long long u : fis.katilanlar) marks_[u] += (marks_[u].empty() ? "" : ",") + written->fisNo;
    out.fisler.push_back(written.value());
  }

  // Every row that went into a voucher gets the numbers of its vouchers and the date.
  Status mark() {
    const db::TableDef& ledger = db::table("KartAmortisman");
    auto st = year_.prepare(
        "UPDATE \"dem\".KartAmortisman SET MuhFisNo = ?1, MuhFisTarih = ?2, ModifiedBy = ?3, "
        "ModifiedDate = ?4 WHERE Ulas = ?5");
    const std::string stamp = depreciation::damgaMetni(DateTime::now());
    for (const auto& [ulas, numbers] : marks_) {
      if (Status w = db::checkWidth(ledger, "MuhFisNo", numbers); !w) return w;
      st.bind(1, numbers).bind(2, istek_.tarih).bind(3, s_.user.id).bind(4, stamp).bind(5, ulas);
      st.run();
    }
    return Status::ok();
  }
  int marked() const { return static_cast<int>(marks_.size()); }

 private:
  Result<YazilanFis> write(const HazirlananFis& fis) {
    auto number = SonrakiFisNo(year_, ayarlar_, istek_.tarih);
    if (!number) return number.status();
    const FisBasligi header{istek_.tarih, istek_.aciklama1, istek_.aciklama2, s_.user.userName, s_.company.kurus1};
    return MuhasebeFisiYaz(year_, ayarlar_, number.value(), fis.satirlar, header, p_);
  }

  Session& s_;
  Prompter& p_;
  const FisIstegi& istek_;
  db::Database& year_;
  FisNoAyarlari ayarlar_;
  DovizBulucu doviz_;
  std::map<long long, std::string> marks_;
};

Result<MuhasebelestirmeSonucu> runLocked(Session& s, Prompter& p, const FisIstegi& istek,
                                         const std::string& folder, const std::vector<Aday>& chosen) {
  using R = Result<MuhasebelestirmeSonucu>;
  MuhasebelestirmeSonucu out;
  try {
    auto year = db::Database::open(folder, db::Database::Mode::MustExist);
    if (!year) return refuse(p, MessageKind::Error, year.message());
    (*year)->attach(s.companyDb->folder(), "dem");
    db::Transaction tx(**year);
    const std::vector<Aday> rows = stillAsChosen(**year, chosen);
    out.atlanan = static_cast<int>(chosen.size() - rows.size());
    Run run(s, p, istek, **year);
    if (istek.amortismanFisi) run.kind(1, rows, out);
    if (istek.degerlemeFisi) run.kind(2, rows, out);
    if (out.fisler.empty()) return out;
    if (Status m = run.mark(); !m) return refuse(p, MessageKind::Error, m.message() + "\rHiçbir fiş yazılmadı.");
    tx.commit();
    out.isaretlenen = run.marked();
  } catch (const db::DbError& e) {
    return R(refuse(p, MessageKind::Error,
                    std::string("Muhasebe fişi yazılamadı: ") + e.what() + "\rHiçbir fiş yazılmadı, hiçbir satır işaretlenmedi."));
  }
  return out;
}

}  // namespace

Result<MuhasebelestirmeSonucu> Muhasebelestir(Session& s, locks::RecordLocks& locks, Prompter& p,
                                              const FisIstegi& istek, const std::vector<Aday>& secili) {
  using R = Result<MuhasebelestirmeSonucu>;
  if (Status c = checkRequest(s, istek, secili.size()); !c) return R(refuse(p, kindOf(c.message()), c.message()));
  if (p.confirm(MessageKind::Confirmation, muhasebelestirmeSorusu(dateText(istek.tarih, s.values))) != Answer::Yes) {
    MuhasebelestirmeSonucu none;
    none.vazgecildi = true;
    return none;
  }
  const auto folder = MuhasebeKlasoruAyarla(s.accounting, istek.yil);
  if (!folder) return R(refuse(p, MessageKind::Warning, yilTanimiYokMesaji(istek.yil)));
  locks::SlotGuard guard(locks, locks::kAssetSlot);
  if (!guard.status()) {
    const bool timeOut = guard.status().message() == locks::kTimeOutText;
    return R(refuse(p, MessageKind::Warning, timeOut ? kLockTimeOut : guard.status().message()));
  }
  return runLocked(s, p, istek, *folder, secili);
}

Result<int> FisIptal(Session& s, Prompter& p, int yil, const std::vector<long long>& secili) {
  using R = Result<int>;
  if (!s.hasRight(kRightCancelMarks)) return R(refuse(p, MessageKind::Error, kNoRight));
  if (p.confirm(MessageKind::Confirmation,
                "Seçiminiz Sonucu, Seçtiğiniz Muhasebeleşmiş İşlemlerin Bilgileri İptal Edilecektir.\r"
                "Muhasebeleştirme İptalini Onaylıyor musunuz?") != Answer::Yes)
    return 0;
  if (!MuhasebeKlasoruAyarla(s.accounting, yil)) return R(refuse(p, MessageKind::Warning, yilTanimiYokMesaji(yil)));
  try {
    db::Transaction tx(*s.companyDb);
    auto st = s.companyDb->prepare(
        "UPDATE KartAmortisman SET MuhFisNo = NULL, MuhFisTarih = NULL, ModifiedBy = ?1, "
        "ModifiedDate = ?2 WHERE Ulas = ?3");
    const std::string stamp = depreciation::damgaMetni(DateTime::now());
    int cleared = 0;
    for (long long u : secili) {
      st.bind(1, s.user.id).bind(2, stamp).bind(3, u).run();
      cleared += s.companyDb->changes();
    }
    tx.commit();
    return cleared;
  } catch (const db::DbError& e) {
    return R(refuse(p, MessageKind::Error, std::string("Fiş işaretleri silinemedi: ") + e.what()));
  }
}

}  // namespace orv::accounting
