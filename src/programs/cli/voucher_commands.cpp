// "voucher generate" and "voucher cancel": the depreciation and revaluation of the ledger
// booked into the linked accounting year, and the marks removed again.
#include <algorithm>

#include "accounting/generation.h"
#include "common/codes.h"
#include "common/turkish.h"
#include "data/csv_text.h"
#include "data/locks.h"
#include "programs/cli/command.h"
#include "programs/cli/criteria_reader.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {
namespace {

// The card selection of the command line without --kind, which names the voucher kinds here.
const std::vector<std::string> kCriteria = {"company", "rows",   "year",   "department", "code",
                                            "special", "custodian", "method", "period", "start", "last"};
// The criteria part of the usage, appended to both the generate and the cancel usage strings
// below.
const char* const kCriteriaUsage =
    "[--rows BAŞ:BİT] [--year YIL] [--department BAŞ:BİT] [--code BAŞ:BİT] [--special N=BAŞ:BİT] "
    "[--custodian ZİMMET] [--method 0,1] [--period 0,1,2] [--start BAŞ:BİT] [--last BAŞ:BİT]";
const std::string kGenerateUsage =
    std::string("voucher generate --company FİRMA --date yyyy-aa-gg [--kind 1|2|1,2] [--merge] "
                "[--description METİN] ") + kCriteriaUsage;
const std::string kCancelUsage = std::string("voucher cancel --company FİRMA ") + kCriteriaUsage;

// Fills the candidate criteria from the options. The year defaults to the session's accounting
// year. CriteriaReader calls report nothing themselves; the error the reader kept is checked once
// after all of them, and completeSelection runs only when there is none.
Status readCriteria(const ParsedArgs& args, const Session& session, accounting::AdayKriterleri& k) {
  k.yil = session.values.accountingYear;
  if (args.has("year")) {
    const auto year = csv::parseInteger(args.option("year"));
    // Both "--year 0" and "--year abc" are refused; only a positive integer replaces the session
    // year.
    if (!year || *year <= 0) return Status::error("Yıl bir sayı olmalıdır: " + args.option("year"));
    k.yil = static_cast<int>(*year);
  }
  CriteriaReader read(args);
  read.dates("rows", k.hesaplama);
  read.codes("department", k.department);
  read.assetCodes("code", k.code);
  read.specials(k.special);
  if (args.has("custodian")) k.custodian = args.option("custodian");
  read.choices("method", 2, k.method);
  read.choices("period", 3, k.period);
  read.dates("start", k.start);
  read.dates("last", k.lastOperation);
  if (!read.error().empty()) return Status::error(read.error());
  completeSelection(k, session);
  return Status::ok();
}

// Without --kind, both kinds are requested. Each comma-separated item must be 1 or 2: "2" asks
// only for revaluation, "1,2" asks for both, and an item such as 3 fails.
Status readKinds(const ParsedArgs& args, accounting::FisIstegi& istek) {
  const std::string kinds = args.has("kind") ? args.option("kind") : "1,2";
  // Both flags are cleared first, so only the kinds listed stay set.
  istek.amortismanFisi = istek.degerlemeFisi = false;
  for (const auto& k : split(kinds, ',')) {
    if (k == "1") istek.amortismanFisi = true;
    else if (k == "2") istek.degerlemeFisi = true;
    else return Status::error("--kind 1, 2 veya 1,2 olmalıdır: " + kinds);
  }
  return Status::ok();
}

// The candidate rows of the company under the criteria.
Result<std::vector<accounting::Aday>> candidates(const ParsedArgs& args, Session& session, Date voucherDate) {
  accounting::AdayKriterleri k;
  if (Status s = readCriteria(args, session, k); !s) return s;
  // heldOn is set after the criteria are read. The cancel command passes a null Date() here.
  k.heldOn = voucherDate;
  return accounting::AdaylariGetir(*session.companyDb, k);
}

int runGenerate(Context& ctx) {
  const std::string usage = kGenerateUsage;
  std::vector<std::string> names = kCriteria;
  names.insert(names.end(), {"date", "kind", "description"});
  auto args = parseArgs(ctx.args, names);
  if (!args) return reportFailure(ctx, args.status());
  // --merge is not an option name, so parseArgs leaves it among the plain words. The only accepted
  // word list is exactly {"--merge"}; any other word, or --merge beside another word, gives the
  // usage error.
  const bool merge = args->words == std::vector<std::string>{"--merge"};
  if ((!args->words.empty() && !merge) || !args->has("company") || !args->has("date")) return reportUsage(ctx, usage);
  accounting::FisIstegi istek;
  istek.birlestir = merge;
  istek.aciklama1 = args->option("description");
  const auto date = csv::parseDate(args->option("date"));
  // An unparsable or null date is refused before --kind is checked or any session is opened.
  if (!date || date->isNull()) return reportFailure(ctx, Status::error("Geçersiz fiş tarihi: " + args->option("date")));
  istek.tarih = *date;
  if (Status s = readKinds(*args, istek); !s) return reportFailure(ctx, s);
  // This command always logs in, whether or not --user was given.
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  auto rows = candidates(*args, session.value(), istek.tarih);
  if (!rows) return reportFailure(ctx, rows.status());
  // The unposted rows, filtered in place so that the selection is held once.
  std::vector<accounting::Aday>& chosen = rows.value();
  // Keeps only the rows that accounting::secilebilir accepts with false.
  std::erase_if(chosen, [](const auto& a) { return !accounting::secilebilir(a, false); });
  if (chosen.empty()) return reportFailure(ctx, Status::error("Muhasebeleştirilecek satır bulunamadı."));
  istek.yil = session->values.accountingYear;
  // By this point readCriteria, run inside candidates, has already accepted --year as a positive
  // integer. So value_or(0) does not apply, and the voucher year is the same year the selection
  // used.
  if (args->has("year")) istek.yil = static_cast<int>(csv::parseInteger(args->option("year")).value_or(0));
  // Answer::Yes answers every question asked during posting, because no one answers interactively
  // on the command line.
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  // The record locks live on the root database, use the session's lock settings and ask their
  // questions through the same prompter.
  locks::RecordLocks locks(*session->rootDb, locks::lockSettingsFor(*session), prompter);
  auto done = accounting::Muhasebelestir(session.value(), locks, prompter, istek, chosen);
  if (!done) return 1;  // told through the prompter
  // One stdout line per written voucher, with its voucher and journal numbers and its debit and
  // credit totals.
  for (const auto& f : done->fisler)
    ctx.out << "Fiş No " << f.fisNo << ", Yevmiye No " << f.yevmiyeNo << ", Borç " << csv::formatNumber(f.borc)
            << ", Alacak " << csv::formatNumber(f.alacak) << "\n";
  // Rows changed by another operation in the meantime were skipped and are only counted here.
  if (done->atlanan > 0)
    ctx.out << done->atlanan << " satır bu arada başka bir işlemde değiştiği için atlandı.\n";
  // Having no vouchers written after posting counts as a failure with exit code 1, even if rows
  // were skipped.
  if (done->fisler.empty()) return reportFailure(ctx, Status::error("Hiçbir fiş yazılmadı."));
  ctx.out << done->isaretlenen << " satır işaretlendi.\n";
  // A requested kind left incomplete was told with its reason on stderr.
  return done->eksikKaldi() ? 1 : 0;
}

// There is no --date here: the candidates are read with a null held-on date, and only the marked
// rows are collected, by their ulas value.
int runCancel(Context& ctx) {
  const std::string usage = kCancelUsage;
  auto args = parseArgs(ctx.args, kCriteria);
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  auto rows = candidates(*args, session.value(), Date());
  if (!rows) return reportFailure(ctx, rows.status());
  std::vector<long long> posted;
  for (const auto& a : *rows)
    if (a.muhasebelesmis()) posted.push_back(a.ulas);
  if (posted.empty()) return reportFailure(ctx, Status::error("Fiş işareti taşıyan satır bulunamadı."));
  int year = session->values.accountingYear;
  // As in runGenerate, the year has already been validated by readCriteria inside candidates.
  if (args->has("year")) year = static_cast<int>(csv::parseInteger(args->option("year")).value_or(0));
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  auto cleared = accounting::FisIptal(session.value(), prompter, year, posted);
  if (!cleared) return 1;  // told through the prompter
  ctx.out << *cleared << " satırın fiş işareti silindi.\n";
  return 0;
}

// Registration happens at static initialisation, like the user commands, with the usage strings
// built above.
const Registrar generateCommand{
    {{"voucher", "generate"},
     kGenerateUsage,
     "Muhasebeleşmemiş amortisman satırlarını bağlı muhasebe yılına fiş olarak yazar ve işaretler.",
     runGenerate}};
const Registrar cancelCommand{{{"voucher", "cancel"},
                               kCancelUsage,
                               "Seçilen satırların fiş işaretlerini siler; fişler muhasebede kalır.",
                               runCancel}};

}  // namespace
}  // namespace orv::cli
