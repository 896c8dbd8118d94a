// "asset transfer", "asset exit", "asset cancel-transfer" and "asset copy": the life-cycle
// operations of a card on the same core operations as the card screens. The user's command
// is the confirmation; every refusal ends the command with its Turkish message.
#include <charconv>

#include "assets/card_copy.h"
#include "assets/card_life.h"
#include "assets/card_values.h"
#include "common/codes.h"
#include "common/money.h"
#include "common/turkish.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

// bolum is the department as trimmed, kod is the code after stripCode with the company's separator
// (the form used for lookup), and yazilan is the trimmed code as the user typed it.
struct CardRef {
  std::string bolum, kod, yazilan;
};

// "BOLUM/CODE", the code with or without separators.
Result<CardRef> parseCardRef(const Session& session, const std::string& text) {
  // Only the first slash splits, so "A/B/C" gives department "A" and code "B/C". Both sides must
  // be non-empty after trimming, so "/X", "A/" and "A/ " are refused.
  const size_t slash = text.find('/');
  if (slash == std::string::npos || trim(text.substr(0, slash)).empty() || trim(text.substr(slash + 1)).empty())
    return Result<CardRef>::error("Kart BÖLÜM/KOD biçiminde verilmelidir: \"" + text + "\"");
  const std::string typed = trim(text.substr(slash + 1));
  // The separator comes from the session's company, so a reference can only be parsed after the
  // company is open.
  return CardRef{trim(text.substr(0, slash)), stripCode(typed, session.company.accountGroupSeparator), typed};
}

// Looks the card up by department and stripped code. A missing card and a database error both
// become error results, each naming the whole reference the user gave.
Result<db::KartRow> findCard(Session& session, const std::string& text) {
  auto ref = parseCardRef(session, text);
  if (!ref) return ref.status();
  try {
    auto row = db::KartRepository(*session.companyDb).findByCode(ref->bolum, ref->kod);
    if (!row) return Result<db::KartRow>::error("Sabit kıymet kartı bulunamadı: " + text);
    return *row;
  } catch (const db::DbError& e) {
    return Result<db::KartRow>::error(std::string("Sabit kıymet kartı okunamadı: ") + e.what());
  }
}

// Accepts ISO text only, and also refuses a date that parses but is rejected by assets::tarihVar.
Result<Date> parseDate(const std::string& text) {
  auto d = Date::fromIso(text);
  if (!d || !assets::tarihVar(*d)) return Result<Date>::error("Geçersiz tarih: \"" + text + "\" (yyyy-aa-gg)");
  return *d;
}

// Reads the text with assets::sayiOku. On failure the message starts with the field name given in
// what, such as "Tutar".
Result<double> parseNumber(const std::string& text, const char* what) {
  auto v = assets::sayiOku(text, '\0', '.');
  if (!v) return Result<double>::error(std::string(what) + " bir sayı olmalıdır: \"" + text + "\"");
  return *v;
}

// The whole text must be an integer: "12a" fails because from_chars stops before 'a', and a value
// outside int's range fails with a non-zero errc.
Result<int> parseInt(const std::string& text, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return Result<int>::error(std::string(what) + " bir tam sayı olmalıdır: \"" + text + "\"");
  return v;
}

// The session of a life-cycle command with the card named by the one plain word.
struct Opened {
  Session session;
  // The card row as read when the command opened it; each life-cycle command builds its KartKaydi
  // from this row.
  db::KartRow kart;
};
// Opens the company with login and finds the card named by words[0]. Callers must have checked
// that exactly one plain word is present.
Result<Opened> openCard(Context& ctx, const ParsedArgs& args) {
  auto session = openCompanySession(ctx, args.option("company"), /*needLogin=*/true);
  if (!session) return session.status();
  auto kart = findCard(session.value(), args.words[0]);
  if (!kart) return kart.status();
  // The session is moved out of the result, so the Opened value owns it for the rest of the
  // command.
  return Opened{std::move(session).value(), *kart};
}

int runTransfer(Context& ctx) {
  const std::string usage = "asset transfer --company FİRMA BÖLÜM/KOD --to BÖLÜM/KOD [--date yyyy-aa-gg]";
  auto args = parseArgs(ctx.args, {"company", "to", "date"});
  if (!args) return reportFailure(ctx, args.status());
  // --to is required; --date is optional and defaults to today.
  if (args->words.size() != 1 || !args->has("company") || !args->has("to")) return reportUsage(ctx, usage);
  auto opened = openCard(ctx, *args);
  if (!opened) return reportFailure(ctx, opened.status());
  Session& session = opened.value().session;
  // The target is parsed only after the card's company is open, because stripping its code needs
  // that company's separator.
  auto target = parseCardRef(session, args->option("to"));
  if (!target) return reportFailure(ctx, target.status());
  Date date = Date::today();
  if (args->has("date")) {
    auto d = parseDate(args->option("date"));
    if (!d) return reportFailure(ctx, d.status());
    date = *d;
  }
  // Every question the core operations ask through this prompter gets the answer yes.
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  // Both members of the record start from the same row read at open time.
  const assets::KartKaydi kayit{opened->kart, opened->kart};
  const assets::TransferBilgisi t{target->bolum, target->kod, target->yazilan, date};
  // Both checks run before any lock is taken. A refusal returns 1 without calling reportFailure
  // here.
  if (!assets::TransferAcilabilir(session, kayit, prompter) ||
      !assets::TransferKontrol(session, prompter, kayit.kart, t))
    return 1;
  locks::RecordLocks locks(*session.rootDb, locks::lockSettingsFor(session), prompter);
  // The transfer takes the source card's Ulas and the target; an empty result ends with 1.
  auto yeni = assets::TransferYap(session, locks, prompter, kayit.kart.Ulas, t);
  if (!yeni) return 1;
  // The source is echoed as typed, and the new code is shown through maskeliKod rather than in its
  // stripped form.
  ctx.out << args->words[0] << " kartı " << t.bolum << "/" << assets::maskeliKod(session, t.kod)
          << " koduna transfer edildi (" << assets::tarihMetni(session, date) << ").\n";
  return 0;
}

// The exit options as the dialog's values; the VAT follows amount and rate.
Result<db::KartRow> exitValues(const ParsedArgs& args, bool kurus1) {
  db::KartRow d;
  auto date = parseDate(args.option("date"));
  if (!date) return date.status();
  d.Sat_Tarih = *date;
  auto type = parseInt(args.option("type"), "Çıkış tipi");
  if (!type) return type.status();
  d.CikisTipi = *type;
  // If either --amount or --vat-rate is given, both are parsed, so one of them alone does not skip
  // the other's check.
  if (args.has("amount") || args.has("vat-rate")) {
    auto amount = parseNumber(args.option("amount"), "Tutar");
    if (!amount) return amount.status();
    auto rate = parseNumber(args.option("vat-rate"), "KDV oranı");
    if (!rate) return rate.status();
    // An amount with more decimals than the company's sub-unit rule allows is refused. The message
    // quotes the amount as typed and gives the rule from subUnitRule.
    if (hasMoreDecimalsThanSubUnit(*amount, kurus1))
      return Status::error("Tutar (Sat_Tutar) \"" + args.option("amount") + "\": " +
                           subUnitRule(kurus1));
    d.Sat_Tutar = *amount;
    d.Sat_KdvOran = *rate;
    // The VAT is never typed; it is computed from the amount, the rate and kurus1.
    d.Sat_Kdv = assets::kdvTutari(*amount, *rate, kurus1);
  }
  if (args.has("payment")) {
    auto payment = parseInt(args.option("payment"), "Ödeme tipi");
    if (!payment) return payment.status();
    d.Sat_Odeme = *payment;
  }
  // The invoice is split at its first slash: "A/123" gives series "A" and number "123", while
  // "123" gives an empty series and number "123".
  const std::string invoice = args.option("invoice");
  const size_t slash = invoice.find('/');
  d.Sat_FatSeri = slash == std::string::npos ? std::string() : invoice.substr(0, slash);
  d.Sat_FatNo = slash == std::string::npos ? invoice : invoice.substr(slash + 1);
  d.Sat_musteri = args.option("customer");
  d.Sat_Info = args.option("note");
  // CikisKontrol checks the assembled values as a whole, last, so no card is changed if they are
  // refused.
  if (Status s = assets::CikisKontrol(d); !s) return s;
  return d;
}

int runExit(Context& ctx) {
  const std::string usage =
      "asset exit --company FİRMA BÖLÜM/KOD --date yyyy-aa-gg --type 0|1|2 [--amount X --vat-rate R "
      "--customer METİN --invoice SERİ/NO --payment 0|1 --note METİN]";
  auto args = parseArgs(ctx.args, {"company", "date", "type", "amount", "vat-rate", "customer", "invoice", "payment", "note"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company") || !args->has("date") || !args->has("type"))
    return reportUsage(ctx, usage);
  auto opened = openCard(ctx, *args);
  if (!opened) return reportFailure(ctx, opened.status());
  Session& session = opened.value().session;
  // The values are read after the card is opened, because the sub-unit rule and the VAT depend on
  // the company's kurus1.
  auto values = exitValues(*args, session.company.kurus1);
  if (!values) return reportFailure(ctx, values.status());
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  assets::KartKaydi kayit{opened->kart, opened->kart};
  // If CikisAcilabilir refuses, the command returns 1. If CikisBilgileriniAl returns false, the
  // command reports the no-right message.
  if (!assets::CikisAcilabilir(session, prompter, kayit.kart)) return 1;
  if (!assets::CikisBilgileriniAl(session, kayit.kart, *values)) return reportFailure(ctx, Status::error(assets::kNoRight));
  locks::RecordLocks locks(*session.rootDb, locks::lockSettingsFor(session), prompter);
  // Only the fields listed by cikisAlanlari are saved, and saving them needs the exit-keep right.
  if (!assets::KartAlanlariniKaydet(session, locks, prompter, kayit, assets::cikisAlanlari(), users::kRightExitKeep))
    return 1;
  ctx.out << args->words[0] << " kartının çıkış bilgileri kaydedildi: " << assets::cikisBandi(session, kayit.kart) << "\n";
  return 0;
}

// Cancels one transfer mark of a card. The direction is given as a plain-word flag because
// parseArgs is told only about "company".
int runCancelTransfer(Context& ctx) {
  const std::string usage = "asset cancel-transfer --company FİRMA BÖLÜM/KOD --outgoing|--incoming";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  std::vector<std::string> words;
  int outgoing = 0, incoming = 0;
  // The direction flags are counted and removed from the words. Giving "--outgoing --outgoing", or
  // both flags, makes the total 2, which is refused below.
  for (const auto& w : args->words) {
    if (w == "--outgoing") ++outgoing;
    else if (w == "--incoming") ++incoming;
    else words.push_back(w);
  }
  if (words.size() != 1 || outgoing + incoming != 1 || !args->has("company")) return reportUsage(ctx, usage);
  // The filtered words are written back so that openCard finds the card reference at words[0].
  args.value().words = words;
  auto opened = openCard(ctx, *args);
  if (!opened) return reportFailure(ctx, opened.status());
  Session& session = opened.value().session;
  // --outgoing selects Edilme; otherwise exactly one --incoming was given, which selects Alinma.
  const auto yon = outgoing ? assets::TransferYonu::Edilme : assets::TransferYonu::Alinma;
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  assets::KartKaydi kayit{opened->kart, opened->kart};
  if (!assets::TransferIsaretiIptal(session, prompter, kayit.kart, yon)) return 1;
  locks::RecordLocks locks(*session.rootDb, locks::lockSettingsFor(session), prompter);
  // Each direction has its own cancel right, and it is checked during the save.
  const int right = outgoing ? users::kRightCancelOutgoing : users::kRightCancelIncoming;
  // Only the mark fields for the chosen direction are saved; the card's other fields are not.
  if (!assets::KartAlanlariniKaydet(session, locks, prompter, kayit, assets::transferIsaretAlanlari(yon), right))
    return 1;
  ctx.out << words[0] << " kartının transfer " << (outgoing ? "edilme" : "alınma") << " bilgisi iptal edildi.\n";
  return 0;
}

int runCopy(Context& ctx) {
  const std::string usage = "asset copy --company FİRMA BÖLÜM/KOD --to-department BÖLÜM --from KOD --count N";
  auto args = parseArgs(ctx.args, {"company", "to-department", "from", "count"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company") || !args->has("to-department") || !args->has("from") ||
      !args->has("count"))
    return reportUsage(ctx, usage);
  // The count is parsed before the company is opened, so "--count x" fails without touching any
  // data.
  auto count = parseInt(args->option("count"), "Kopya adedi");
  if (!count) return reportFailure(ctx, count.status());
  auto opened = openCard(ctx, *args);
  if (!opened) return reportFailure(ctx, opened.status());
  Session& session = opened.value().session;
  // The copy right is checked directly on the session rather than through requireRights.
  if (!session.hasRight(users::kRightCopy)) return reportFailure(ctx, Status::error(assets::kNoRight));
  const std::string bolum = args->option("to-department");
  // The new codes are built from --from and the count for the target department. A failure here
  // ends the command before any lock is taken.
  auto lines = assets::yeniKodlar(session, bolum, args->option("from"), *count);
  if (!lines) return reportFailure(ctx, lines.status());
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);
  locks::RecordLocks locks(*session.rootDb, locks::lockSettingsFor(session), prompter);
  // Returns one result per code. A refused code does not stop the others, and each result carries
  // ulas on success or mesaj on refusal.
  auto results = assets::KartKopyala(session, locks, opened->kart, bolum, *lines);
  if (!results) return reportFailure(ctx, results.status());
  int refused = 0;
  for (const auto& r : *results) {
    if (r.ulas) ctx.out << "Oluşturuldu: " << bolum << "/" << r.kod << "\n";
    else ctx.err << "Oluşturulmadı: " << bolum << "/" << r.kod << ": " << r.mesaj << "\n";
    refused += r.ulas ? 0 : 1;
  }
  // For example, 5 results with 2 refused print "3 kart oluşturuldu, 2 kod reddedildi." and the
  // command exits with 1.
  ctx.out << results->size() - static_cast<size_t>(refused) << " kart oluşturuldu, " << refused << " kod reddedildi.\n";
  return refused == 0 ? 0 : 1;
}

// Each Registrar registers its command when the program starts; its usage text repeats the usage
// string in the run function, so change both together.
const Registrar transferCommand{
    {{"asset", "transfer"},
     "asset transfer --company FİRMA BÖLÜM/KOD --to BÖLÜM/KOD [--date yyyy-aa-gg]",
     "Kartı başka bir bölüm ve koda transfer eder; amortisman kayıtları yeni karta kopyalanır.",
     runTransfer}};
const Registrar exitCommand{
    {{"asset", "exit"},
     "asset exit --company FİRMA BÖLÜM/KOD --date yyyy-aa-gg --type 0|1|2 [--amount X --vat-rate R "
     "--customer METİN --invoice SERİ/NO --payment 0|1 --note METİN]",
     "Kartın çıkış (satış, hibe, zayi) bilgilerini kaydeder.",
     runExit}};
const Registrar cancelTransferCommand{
    {{"asset", "cancel-transfer"},
     "asset cancel-transfer --company FİRMA BÖLÜM/KOD --outgoing|--incoming",
     "Kartın transfer edilme veya alınma bilgisini siler.",
     runCancelTransfer}};
const Registrar copyCommand{
    {{"asset", "copy"},
     "asset copy --company FİRMA BÖLÜM/KOD --to-department BÖLÜM --from KOD --count N",
     "Karttan ardışık kodlarla yeni kartlar üretir; kayıtlı kodlar atlanır ve bildirilir.",
     runCopy}};

}  // namespace
}  // namespace orv::cli
