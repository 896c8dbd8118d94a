// Data maintenance of the active company: kind 0 rebuilds every card's last count date from
// the counts, kind 1 every card's depreciation summary from its ledger, kind 2 lists (and on
// request deletes) ledger rows and count lines whose parent is gone. Cards are gone through in
// slices of 500, each read and written in one committed transaction, so a stopped run leaves
// the cards done so far updated; only cards whose value is wrong are written.
#pragma once

#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"

namespace orv::depreciation {

enum class ServisTuru : int { SayimTarihleri = 0, AmortismanOzetleri = 1, BaglantiKontrolu = 2 };

// The right that opens each kind (besides 3500): 3530, 3540, 3550.
int servisHakki(ServisTuru tur);
// The screen's caption and text for each kind.
std::string servisBasligi(ServisTuru tur);
std::string servisMetni(ServisTuru tur);

inline constexpr const char* kServisBitti =
    "---------------  İnceleme İşlemi Bitti  ------------------";

struct ServisSonucu {
  int islenen = 0;                 // cards or rows gone through
  std::vector<std::string> liste;  // kind 2: one line per row without its parent
  bool durduruldu = false;
};

// Runs one kind; `sil` (kind 2) deletes the listed rows. Progress after every row; a stop ends
// the work after the current row. The right check and database failures come back as errors.
Result<ServisSonucu> servisCalistir(Session& session, ServisTuru tur, bool sil, Prompter& prompter);

// Kind 0 without the maintenance rights, for the transfer of the counts when the count work
// ends: every card's last count date becomes the latest count date among the counts that
// ticked it (the zero date when none did). Slices committed as in servisCalistir.
Result<ServisSonucu> sayimTarihleriniYenile(Session& session, Prompter& prompter);
// The same for the given cards only, inside the caller's transaction, so that deleting or
// re-dating a count and the dates of its cards change together. Throws db::DbError.
void sayimTarihleriniYaz(db::Database& db, const std::vector<long long>& kartlar);

}  // namespace orv::depreciation
