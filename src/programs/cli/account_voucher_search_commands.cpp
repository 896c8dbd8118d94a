// "accounting account add", "voucher list" and "voucher show": a new account in the linked
// accounting year (with its missing parents), and the vouchers of the year looked up.
#include <iomanip>

#include "accounting/accounts.h"
#include "accounting/folders.h"
#include "accounting/generation.h"
#include "accounting/voucher_search.h"
#include "common/codes.h"
#include "common/turkish.h"
#include "data/csv_text.h"
#include "data/locks.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

// The linked year database of --company (and --year), with the rights of the screen when
// a user logged in.
struct YearSession {
  Session session;
  std::unique_ptr<db::Database> year;
};

// Opens the company session without a login and checks the screen right. The year is the session's
// accounting year unless --year is given, which must parse to a positive integer; "0" or "abc" are
// rejected before any year database opens.
Result<YearSession> openYearSession(const Context& ctx, const ParsedArgs& args, int right) {
  auto session = openCompanySession(ctx, args.option("company"), /*needLogin=*/false);
  if (!session) return session.status();
  if (Status s = requireRights(ctx, *session, {right}); !s) return s;
  long long year = session->values.accountingYear;
  if (args.has("year")) {
    const auto y = csv::parseInteger(args.option("year"));
    if (!y || *y <= 0) return Status::error("Yıl bir sayı olmalıdır: " + args.option("year"));
    year = *y;
  }
  // The year is narrowed to int for openYear.
  auto db = accounting::openYear(session->accounting, static_cast<int>(year));
  if (!db) return db.status();
  // The session and the year database are moved into the returned pair, so the database handle
  // lives as long as the session.
  return YearSession{std::move(session).value(), std::move(db).value()};
}

int runAccountAdd(Context& ctx) {
  const std::string usage = "accounting account add --company FİRMA HESAPKODU --name METİN [--year YIL] [--convert]";
  auto args = parseArgs(ctx.args, {"company", "name", "year"});
  if (!args) return reportFailure(ctx, args.status());
  // --convert is taken from the plain words before they are counted, so it is not mistaken for the
  // account code.
  const bool convert = takeFlag(args.value().words, "--convert");
  // Needs exactly one word (the code), --company, and a --name that is not blank.
  if (args->words.size() != 1 || !args->has("company") || trim(args->option("name")).empty())
    return reportUsage(ctx, usage);
  // A code that strips to nothing is refused before any database is opened.
  if (stripCode(args->words[0], 0).empty()) return reportFailure(ctx, Status::error(accounting::kEmptyAccountCode));
  auto ys = openYearSession(ctx, *args, users::kRightAccounts);
  if (!ys) return reportFailure(ctx, ys.status());
  Session& s = ys.value().session;
  // The conversion of a parent with voucher lines is asked three times: --convert answers Yes.
  CliPrompter prompter(ctx.out, ctx.err, convert ? Answer::Yes : Answer::No);
  // The record locks use the root database and the session's lock settings, and report through the
  // same prompter.
  locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
  // Holds the raw code, an empty card, the mask and the group separator; the trimmed name is
  // filled in next.
  accounting::YeniHesapIstegi istek{args->words[0], {}, s.accounting.accountMask, s.company.accountGroupSeparator};
  istek.kart.hesapAdi = trim(args->option("name"));
  auto made = accounting::YeniHesapAc(*ys->year, locks, prompter, istek);
  if (!made) return 1;  // told through the prompter
  // Without --convert the prompter answers No, and a declined parent conversion ends here.
  if (made->vazgecildi)
    return reportFailure(ctx, Status::error("Hesap açılmadı: üst hesabın fiş satırları yeni hesaba taşınır, "
                                            "bunun için --convert verilmelidir."));
  // Every created code, missing parents included, is printed through the account mask.
  for (const auto& code : made->yaratilanlar)
    ctx.out << "Hesap açıldı: " << applyCodeMask(s.accounting.accountMask, code, 1, 0) << "\n";
  if (made->tasinanSatir > 0) ctx.out << made->tasinanSatir << " fiş satırı yeni hesaba taşındı.\n";
  return 0;
}

int runVoucherList(Context& ctx) {
  const std::string usage =
      "voucher list --company FİRMA [--from yyyy-aa-gg] [--to yyyy-aa-gg] [--description METİN] [--year YIL]";
  auto args = parseArgs(ctx.args, {"company", "from", "to", "description", "year"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  accounting::FisKriterleri k;
  // Both bounds go through one loop that writes each parsed date through its pointer into the
  // criteria.
  for (auto [name, target] : {std::pair{"from", &k.tarihA}, {"to", &k.tarihB}}) {
    const auto d = csv::parseDate(args->option(name));
    if (!d) return reportFailure(ctx, Status::error("--" + std::string(name) + " yyyy-aa-gg olmalıdır: " + args->option(name)));
    *target = *d;
  }
  k.aciklama = args->option("description");
  // The rights check comes after argument checks, so a bad date is reported without opening a
  // database.
  auto ys = openYearSession(ctx, *args, users::kRightVoucher);
  if (!ys) return reportFailure(ctx, ys.status());
  auto found = accounting::FisAra(*ys->year, k);
  if (!found) return reportFailure(ctx, found.status());
  // Writes a header row, then one CSV record per voucher, with amounts formatted by
  // csv::formatNumber.
  csv::Writer writer(ctx.out, /*excel=*/false);
  writer.record({"FisNo", "YevmiyeNo", "Fis_Cinsi", "Tarih", "Aciklama1", "Aciklama2", "Toplam_Borc", "Toplam_Alacak"});
  for (const auto& f : *found)
    writer.record({f.fisNo, std::to_string(f.yevmiyeNo), f.fisCinsi, csv::formatDate(f.tarih), f.aciklama[0],
                   f.aciklama[1], csv::formatNumber(f.toplamBorc), csv::formatNumber(f.toplamAlacak)});
  // Returns 1 when the output stream failed during writing.
  return ctx.out ? 0 : 1;
}

// Prints a header line, each description that is not blank, the lines as CSV, and the totals. The
// balance is the debit balance when positive, marked (B); otherwise it is the credit balance,
// marked (A) when positive. With debit 0 and credit 150 it prints 150 (A); with both at 0 it
// prints the zero credit balance with no mark.
void printPreview(std::ostream& out, const Session& s, const accounting::FisOnizlemesi& p) {
  const auto& h = p.baslik;
  out << "Fiş No: " << h.fisNo << "  " << accounting::fisTuruUzun(h.fisCinsi) << "  Tarih: " << csv::formatDate(h.tarih)
      << "  Yevmiye No: " << h.yevmiyeNo << "  Belge No: " << h.belgeNo << (h.onay ? "  Onaylı" : "") << "\n";
  for (const auto& a : h.aciklama)
    if (!a.empty()) out << "  " << a << "\n";
  csv::Writer writer(out, /*excel=*/false);
  writer.record({"SiraNo", "Hesap_No", "Hesap_Adi", "Aciklama", "Borc", "Alacak"});
  for (const auto& l : p.satirlar)
    writer.record({std::to_string(l.siraNo), applyCodeMask(s.accounting.accountMask, l.hesapNo, 1, 0), l.hesapAdi,
                   l.aciklama, csv::formatNumber(l.borc), csv::formatNumber(l.alacak)});
  out << "Toplam Borç: " << csv::formatNumber(p.toplamBorc) << "  Toplam Alacak: " << csv::formatNumber(p.toplamAlacak)
      << "  Bakiye: " << csv::formatNumber(p.bakiyeBorc > 0 ? p.bakiyeBorc : p.bakiyeAlacak)
      << (p.bakiyeBorc > 0 ? " (B)" : p.bakiyeAlacak > 0 ? " (A)" : "") << "\n";
}

int runVoucherShow(Context& ctx) {
  const std::string usage = "voucher show --company FİRMA FİŞNO [--year YIL]";
  auto args = parseArgs(ctx.args, {"company", "year"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company")) return reportUsage(ctx, usage);
  auto ys = openYearSession(ctx, *args, users::kRightVoucher);
  if (!ys) return reportFailure(ctx, ys.status());
  auto found = accounting::fisNoIleBul(*ys->year, args->words[0]);
  if (!found) return reportFailure(ctx, found.status());
  // An empty result is reported as a voucher that was not found.
  if (found->empty()) return reportFailure(ctx, Status::error(args->words[0] + " Nolu Fiş Bulunamadı."));
  // Several vouchers may share the number, and each is previewed in turn; the first failure stops
  // the loop after the earlier previews were already printed.
  for (const auto& f : *found) {
    auto preview = accounting::FisOnizleme(*ys->year, f.ulas, ys->session.values.generalVatRate);
    if (!preview) return reportFailure(ctx, preview.status());
    printPreview(ctx.out, ys->session, *preview);
  }
  return ctx.out ? 0 : 1;
}

// Namespace-scope registrars register each command during static initialization, with its usage
// line and help text.
const Registrar accountAddCommand{{{"accounting", "account", "add"},
                                   "accounting account add --company FİRMA HESAPKODU --name METİN [--year YIL] [--convert]",
                                   "Bağlı muhasebe yılında yeni hesap açar; eksik üst hesaplar da açılır.",
                                   runAccountAdd}};
const Registrar voucherListCommand{{{"voucher", "list"},
                                    "voucher list --company FİRMA [--from yyyy-aa-gg] [--to yyyy-aa-gg] "
                                    "[--description METİN] [--year YIL]",
                                    "Bağlı muhasebe yılının fişlerini CSV olarak listeler.", runVoucherList}};
const Registrar voucherShowCommand{{{"voucher", "show"},
                                    "voucher show --company FİRMA FİŞNO [--year YIL]",
                                    "Bir fişin satırlarını hesap adları ve toplamlarıyla gösterir.", runVoucherShow}};

}  // namespace
}  // namespace orv::cli
