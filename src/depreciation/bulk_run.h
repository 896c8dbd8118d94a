// The bulk depreciation run: the candidate cards chosen by criteria, the eligibility of a card
// on the processing date, and the run that extends each chosen ledger up to that date and
// stores it only when it ends exactly there. Cards are written in batches, one transaction a
// batch, so a stopped or killed run leaves every card either before or after its save, and
// one card's failure costs that card alone.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "assets/card_selection.h"
#include "common/prompter.h"
#include "common/result.h"
#include "data/kart_repository.h"
#include "data/session.h"

namespace orv::depreciation {

// A row of the candidate list.
struct AdayKart {
  long long Ulas = 0;
  std::string Bolum, SabitKiymet, Adi;
  int Amortisman_Donemi = 0;
  std::array<std::string, 4> Ozel;
  Date SonIslemTarihi;
  std::string Zimmet;  // custodian (the count lists take it)
};

// The cards the selection takes, held on the processing date (its held-on date; the zero date:
// every card, as before a date is typed), in department and code order. A failure gives its
// message and no list.
Result<std::vector<AdayKart>> adayKartlar(db::Database& companyDb, const assets::CardSelection& kriterler,
                                          Date islemTarihi);

// "Yıllık", "3 Aylık" or "1 Aylık" as the candidate list shows the period kind.
std::string donemAdi(int amortismanDonemi);

// The six eligibility tests on processing date D: false when the card was processed within the
// last 31 days, starts after D, was sold or transferred out before D, came in by transfer after
// D, or reached its depreciation end month.
bool hesaplamayaUygun(const db::KartRow& kart, Date islemTarihi);

// TamAmortisman: the ledger reached full depreciation before D; the rows computed up to there
// are stored and the result line shows it as computed, with the date it reached.
enum class SonucTuru : int { UygunDegil = 0, Hesaplandi = 1, TarihUyumsuz = 2, TamAmortisman = 3 };

struct TopluSonuc {
  SonucTuru tur = SonucTuru::UygunDegil;
  long long ulasKart = 0;
  std::string satir;  // "<digit>=<text>" as the result screen lists it
  std::string neden;  // why the ledger stopped or was not stored (engine refusal, error)
  bool hata = false;  // a database error kept the card from being computed or stored
};

struct TopluOzet {
  int hesaplanan = 0, uygunDegil = 0, uyumsuz = 0, tamAmortisman = 0;
  int hatali = 0;           // cards among them that a database error kept from being stored
  bool durduruldu = false;  // the user stopped the run
};

struct TopluCalistirma {
  Date islemTarihi;
  std::string tarihMetni;  // the processing date as the user typed it (confirmation text)
  bool telafi = false;     // "Önceki Dönemlerde Yapılmayan Hesaplamalar Otomatik Yapılsın"
  int kartPerIslem = 500;  // cards per transaction (batch)
};

using TopluRapor = std::function<void(const TopluSonuc&)>;

// The run over the marked cards, in Ulas order. Refusals ("Lütfen İşlem Tarihini
// Belirleyiniz!", no card marked, approval date, active year) and the confirmation go through
// the prompter; a refusal or a No returns an error and starts nothing.
// Each batch of `kartPerIslem` cards is one transaction in which the cards are read, computed
// and written a chunk of 64 at a time: the chunk's new ledger rows in one stream and the
// summaries after them, in one savepoint (what `ledger extend` writes, no stored row again).
// Should that fail, the chunk is rolled back, the batch committed up to it, and the chunk's
// cards are written again card by card, each in a savepoint of its own, in a batch of their
// own; a card whose own write failed is not tried again. A card that fails there rolls back
// alone, is its "2=" line (hata) and ends that batch; the run goes on with the next card. No
// read stays open between batches, so other writers take their turn there. The approval date
// is read when a batch begins and again before it is committed; an approval given meanwhile
// makes the batch run again under it. The result lines of a batch are reported once it is
// committed. Progress is reported after every card; a stop ends the run after the current
// card, committing the cards done. A failure of the batch itself (its commit) rolls that batch
// back and ends the run with the message.
Result<TopluOzet> topluAmortisman(Session& session, const TopluCalistirma& calistirma,
                                  const std::vector<long long>& isaretli, Prompter& prompter,
                                  const TopluRapor& rapor);

// The same over every card the criteria select (command line), read in slices in Ulas order.
Result<TopluOzet> topluAmortisman(Session& session, const TopluCalistirma& calistirma,
                                  const assets::CardSelection& kriterler, Prompter& prompter,
                                  const TopluRapor& rapor);

}  // namespace orv::depreciation
