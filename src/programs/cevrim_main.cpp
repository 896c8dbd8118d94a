// orvcevrim: converts a company's amounts to new lira once, started by the main window with
// the company folder, the kind 3, the root data folder, the company name and the year.
// Exit codes: 0 done, 1 usage, 2 error (nothing changed), 3 another conversion of the folder
// runs, 4 the folder was converted before.
#include <iostream>
#include <string>
#include <vector>

#include "depreciation/currency_conversion.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto out = orv::depreciation::ytlCevir(args);
  using orv::depreciation::CevrimSonucu;
  (out.sonuc == CevrimSonucu::Tamam ? std::cout : std::cerr) << out.mesaj << "\n";
  switch (out.sonuc) {
    case CevrimSonucu::Tamam: return 0;
    case CevrimSonucu::Kullanim: return 1;
    case CevrimSonucu::Hata: return 2;
    case CevrimSonucu::Suruyor: return 3;
    case CevrimSonucu::Yapilmis: return 4;
  }
  return 2;
}
