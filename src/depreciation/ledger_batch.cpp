// ledger extend and ledger export of the command line, as core operations.
#include "depreciation/ledger_batch.h"

#include <algorithm>
#include <ostream>

#include "common/codes.h"
#include "data/csv_text.h"
#include "common/text_helpers.h"
#include "depreciation/ledger_editing.h"
#include "depreciation/ledger_store.h"

namespace orv::depreciation {
namespace {

// Keeps the last refusal message of the engine instead of showing it.
class RecordingPrompter : public Prompter {
 public:
  void message(MessageKind, const std::string& text) override { last = text; }
  Answer confirm(MessageKind, const std::string&, bool) override { return Answer::No; }
  std::string last;
};

// What a chunk of cards writes once its ledgers are computed.
struct ChunkWrites {
  db::LedgerRowStream& rows;          // the new ledger rows
  std::vector<db::KartRow> summaries;  // of the cards with new rows
};

// Appends the card's next periods to its stored rows; the stored rows stay as they are (the
// engine only appends), the new rows and the card's summary go to OUT.
UzatmaSonucu extendOne(const db::KartRow& kart, const Session& session, const HesapOrtami& ortam,
                       const std::vector<db::LedgerRow>& stored, CalismaDefteri& defter, ChunkWrites& out) {
  UzatmaSonucu r;
  r.ulasKart = kart.Ulas;
  r.bolum = kart.Bolum;
  r.sabitKiymet = kart.SabitKiymet;
  AmortismanAyarlari ayar = AmortismanAyarlariOlustur(kart, session);
  if (!baslamaTarihiVar(ayar)) {
    r.tarihYok = true;
    r.neden = EklemeSonucu::TarihYok;
    return r;
  }
  defter.ulasKart = kart.Ulas;
  defter.satirlar.clear();
  for (const auto& row : stored) defter.satirlar.push_back(toWorkingRow(row));
  RecordingPrompter prompter;
  YuruyenToplamlar toplamlar;  // nothing else touches the ledger between the calls
  while ((r.neden = SonrakiDonemEkle(ayar, defter, ortam, prompter, &toplamlar)) ==
         EklemeSonucu::Eklendi)
    ++r.eklenen;
  r.mesaj = prompter.last;
  if (r.eklenen > 0) {
    for (size_t i = stored.size(); i < defter.satirlar.size(); ++i)
      out.rows.append(toStoredRow(defter.satirlar[i], kart.Ulas));
    out.summaries.push_back(kartOzeti(kart.Ulas, &defter.satirlar.back()));
  }
  return r;
}

// Cards whose ledgers are read in one statement and whose new rows go in one stream.
constexpr size_t kCardsPerChunk = 64;

// The ledgers are read under the cards' locks, so they stay as read until the commit: only the
// new rows and the summaries are written. The rows of a card stream to the server while the
// next card is computed; the summaries follow without waiting for their answers.
void extendChunk(const db::KartRow* cards, size_t count, Session& session, const HesapOrtami& o,
                 db::KartRepository& repo, CalismaDefteri& defter, std::vector<UzatmaSonucu>& results) {
  const long long first = cards[0].Ulas, last = cards[count - 1].Ulas;
  repo.lockCards(first, last);
  const auto stored = repo.ledgersOf(first, last);
  static const std::vector<db::LedgerRow> kNone;
  db::LedgerRowStream rows(*session.companyDb);
  ChunkWrites out{rows, {}};
  for (size_t i = 0; i < count; ++i) {
    const auto found = stored.find(cards[i].Ulas);
    results.push_back(extendOne(cards[i], session, o, found == stored.end() ? kNone : found->second, defter, out));
  }
  rows.finish();
  for (const auto& ozet : out.summaries) repo.sendSummary(ozet);
}

// Processes the cards of one slice in one transaction; results are reported after commit.
void extendSlice(const std::vector<db::KartRow>& cards, Session& session, const HesapOrtami& o,
                 db::KartRepository& repo, CalismaDefteri& defter,
                 const std::function<void(const UzatmaSonucu&)>& report) {
  std::vector<UzatmaSonucu> results;
  results.reserve(cards.size());
  db::Transaction tx(*session.companyDb);
  for (size_t at = 0; at < cards.size(); at += kCardsPerChunk)
    extendChunk(cards.data() + at, std::min(kCardsPerChunk, cards.size() - at), session, o, repo, defter, results);
  tx.commit();
  for (const auto& r : results) report(r);
}

}  // namespace

std::optional<AssetCode> parseAssetCode(const std::string& text) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  return AssetCode{text.substr(0, slash), stripCode(text.substr(slash + 1), 0)};
}

std::string nedenMetni(const UzatmaSonucu& r) {
  switch (r.neden) {
    case EklemeSonucu::TarihYok:
      return "amortisman başlama ve alış tarihi yok, hesaplanmadı";
    case EklemeSonucu::TamAmortisman:
      return "tam amortismana ulaştı";
    case EklemeSonucu::SaltOkunur:
      return "salt okunur (transfer, çıkış veya yetki)";
    case EklemeSonucu::OnayTarihi:
      return "onay tarihi: " + oneLine(r.mesaj);
    case EklemeSonucu::AktifYil:
      return "aktif yıl: " + oneLine(r.mesaj);
    case EklemeSonucu::Eklendi:
      break;
  }
  return "";
}

Status extendLedgers(Session& session, const UzatmaSecenekleri& options,
                     const std::function<void(const UzatmaSonucu&)>& report) {
  if (!session.companyActive()) return Status::error("Aktif firma yok.");
  try {
    const auto oranlar = session.parameterDb
                             ? definitions::DegerlemeOranTablosu::load(*session.parameterDb)
                             : definitions::DegerlemeOranTablosu();
    const HesapOrtami ortam = HesapOrtami::fromSession(session, &oranlar);
    db::KartRepository repo(*session.companyDb);
    CalismaDefteri defter;  // one working ledger, reused card after card
    if (options.asset) {
      auto kart = repo.findByCode(options.asset->bolum, options.asset->sabitKiymet);
      if (!kart)
        return Status::error(options.asset->bolum + "/" + options.asset->sabitKiymet +
                             " Kodlu Sabit Kıymet bulunamadı.");
      extendSlice({*kart}, session, ortam, repo, defter, report);
      return Status::ok();
    }
    long long after = 0;
    for (;;) {
      const auto cards = repo.nextSlice(after, std::max(1, options.cardsPerTransaction));
      if (cards.empty()) break;
      after = cards.back().Ulas;
      extendSlice(cards, session, ortam, repo, defter, report);
    }
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Amortisman hesaplaması saklanamadı: ") + e.what());
  }
}

namespace {

constexpr size_t kCardsPerExportSlice = 256;

}  // namespace

const char* const kLedgerExportRowsSql =
    "SELECT k.\"Bolum\", k.\"SabitKiymet\", a.\"Tarih\", a.\"IlkDeger\", a.\"DOrani\","
    " a.\"DTutar\", a.\"DAmortisman\", a.\"DBirikmisAmortisman\", a.\"NetDegerArtisi\","
    " a.\"AmortismanOrani\", a.\"AmortismanTutari\", a.\"BirikmisAmortisman\","
    " a.\"KasaDegeri\" FROM \"KartAmortisman\" a JOIN \"Kart\" k ON k.\"Ulas\" = a.\"UlasKart\""
    " WHERE a.\"UlasKart\" = ?1 ORDER BY a.\"Tarih\", a.\"Ulas\"";

namespace {

// The cards of the export in code order: every card, or the one asked for.
std::vector<long long> exportedCards(db::Database& db, const std::optional<AssetCode>& asset) {
  db::KartRepository cards(db);
  if (!asset) return cards.idsInCodeOrder();
  return cards.idsByCode(asset->bolum, asset->sabitKiymet);
}

}  // namespace

Status exportLedgers(db::Database& db, const std::optional<AssetCode>& asset, std::ostream& out,
                     bool excel) {
  static const std::vector<std::string> kHeader = {"Bolum",
                                                   "SabitKiymet",
                                                   "Tarih",
                                                   "IlkDeger",
                                                   "DOrani",
                                                   "DTutar",
                                                   "DAmortisman",
                                                   "DBirikmisAmortisman",
                                                   "NetDegerArtisi",
                                                   "AmortismanOrani",
                                                   "AmortismanTutari",
                                                   "BirikmisAmortisman",
                                                   "KasaDegeri"};
  try {
    csv::Writer writer(out, excel);
    writer.record(kHeader);
    const std::vector<long long> ids = exportedCards(db, asset);
    auto st = db.prepare(kLedgerExportRowsSql);
    std::vector<std::vector<std::string>> slice;
    for (size_t from = 0; from < ids.size(); from += kCardsPerExportSlice) {
      // Rows of a slice of cards are read with each statement run to its end and reset, and
      // written after: a slow reader of the output keeps no read lock, so writers go on.
      slice.clear();
      for (size_t i = from; i < ids.size() && i < from + kCardsPerExportSlice; ++i) {
        st.reset();
        st.bind(1, ids[i]);
        while (st.step()) {
          std::vector<std::string> fields(kHeader.size());
          fields[0] = st.getText(0);
          fields[1] = st.getText(1);
          fields[2] = writer.date(st.getDate(2));
          for (size_t c = 3; c < kHeader.size(); ++c)
            fields[c] = writer.number(st.getDouble(static_cast<int>(c)));
          slice.push_back(std::move(fields));
        }
        st.reset();
      }
      for (const auto& fields : slice) writer.record(fields);
      if (!out) break;
    }
    return out ? Status::ok() : Status::error("Çıktı yazılamadı.");
  } catch (const db::DbError& e) {
    return Status::error(std::string("Amortisman tablosu okunamadı: ") + e.what());
  }
}

}  // namespace orv::depreciation
