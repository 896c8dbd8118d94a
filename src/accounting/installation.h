// An accounting installation made by this program, for users and tests without the
// accounting program: its data and parameter folders, an accounting company with its own
// parameter folder and one year folder holding the counters, the voucher-number settings and
// a chart of accounts. Existing folders, rows and accounts are kept (an installation is
// extended), and the lists of what is there come out as CSV.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/database.h"

namespace orv::accounting {

struct HesapTanimi {
  std::string hesapNo;   // without separators
  std::string hesapAdi;
};

// Hesap_No,Hesap_Adi: codes may carry the separators "." "-" "/" and blanks.
Result<std::vector<HesapTanimi>> readAccountsCsv(const std::string& path);

// The parent of an account under the account mask: the longest code of a whole group of the
// mask shorter than the account ("2530101" under "999.99.999": "25301"), or "" at the top.
std::string parentAccount(const std::string& account, const std::string& mask);

struct KurulumIstegi {
  std::string folder;       // the installation root (the alias points at folder/Data)
  std::string company;      // accounting company name
  int year = 0;
  std::vector<HesapTanimi> accounts;
};

// Creates or extends the installation; each database in one transaction.
Status createAccountingCompany(const KurulumIstegi& istek);

// Adds the accounts with their missing parents; a parent gets AltKontrol "1" and each
// account its level (Duzey, 1 at the top). Existing accounts stay. Throws db::DbError.
void addAccounts(db::Database& year, const std::vector<HesapTanimi>& accounts, const std::string& mask);

// CSV lists of a year database.
void writeAccountsCsv(db::Database& year, std::ostream& out);
void writeVouchersCsv(db::Database& year, std::ostream& out);

}  // namespace orv::accounting
