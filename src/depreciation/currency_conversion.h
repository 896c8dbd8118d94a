// The one-off conversion of a company's amounts from old lira to new lira (divided by
// 1 000 000, rounded to the sub-unit), run by the program orvcevrim, and its start from the
// main window. The conversion backs up the company database first, converts every money field
// of the cards and ledger rows and records the run in the root's CevrimIslemi, all in one
// transaction over both databases; a folder already recorded there is never converted again,
// and a second conversion of a folder while one runs is refused (a held lock marker).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::depreciation {

inline constexpr int kRightConversion = users::kRightService;  // the service right guards the conversion
inline constexpr int kCevrimTipi = 3;          // "Demirbaş" as CevrimIslemi.Tipi
inline constexpr const char* kCevrimYili = "2004";

// The money fields converted, by table.
const std::vector<std::string>& cevrilenKartAlanlari();
const std::vector<std::string>& cevrilenDefterAlanlari();

enum class CevrimSonucu { Tamam, Kullanim, Hata, Suruyor, Yapilmis };

struct CevrimCiktisi {
  CevrimSonucu sonuc = CevrimSonucu::Tamam;
  std::string mesaj;
  std::string yedek;  // path of the backup database (CevrimIslemi.Yedek, a logical, says one was made)
};

// orvcevrim's work: ARGS are the company folder, the kind (3), the root data folder, the
// company name and the year.
CevrimCiktisi ytlCevir(const std::vector<std::string>& args);

// orvcevrim beside the program in PROGRAM_FOLDER.
std::string cevrimProgramYolu(const std::string& programFolder);

// Starts a program with an argument list; an error when it could not be started.
using ProgramBaslatici =
    std::function<Status(const std::string& program, const std::vector<std::string>& args)>;

// "YTL Çevrim İşlemi": the date and right checks, the confirmation, the refusal of a folder
// already converted, the three warnings, then the start of PROGRAM without waiting. Every
// refusal and error is told through the prompter and returned.
Status ytlCevrimBaslat(Session& session, Prompter& prompter, Date bugun, const std::string& program,
                       const ProgramBaslatici& baslat);

}  // namespace orv::depreciation
