// Voucher generation in one process: what goes into the vouchers and the marks, what a
// failure leaves behind, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "accounting/generation.h"
#include "accounting_fixture.h"
#include "common/money.h"
#include "data/locks.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// Returns the first column of the first row, or "<yok>" when the query yields no row, so a missing
// row differs from an empty value.
std::string text(db::Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  return st.step() ? st.getText(0) : std::string("<yok>");
}
// Returns -1 when the query yields no row, so a missing account or counter differs from a zero
// balance.
double number(db::Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  return st.step() ? st.getDouble(0) : -1;
}

// Fixture over one AccountingRoot. Member order matters: acc is declared before s, so the session
// is built from an already created root.
class Generation : public ::testing::Test {
 protected:
  // The write fault hook is set through a static member, so it is cleared after each test;
  // otherwise an injected failure would reach the next test.
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  // All ledger rows of the fixture's year, fetched from the company database with default
  // criteria. On an error the test fails and the list is empty.
  std::vector<Aday> candidates() {
    AdayKriterleri k;
    k.yil = test::AccountingRoot::kYear;
    auto rows = AdaylariGetir(*s.companyDb, k);
    EXPECT_TRUE(rows) << rows.message();
    return rows ? rows.value() : std::vector<Aday>{};
  }

  // A new RecordLocks is built on the root database for every run, using the session's lock
  // settings, so the lock state of each run can be checked afterwards.
  Result<MuhasebelestirmeSonucu> generate(FisIstegi istek, const std::vector<Aday>& rows) {
    locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
    return Muhasebelestir(s, locks, prompter, istek, rows);
  }
  // A request for vouchers dated at the end of the accounting year 2025.
  static FisIstegi yearEnd() {
    FisIstegi istek;
    istek.tarih = Date::fromYMD(2025, 12, 31);
    istek.yil = 2025;
    return istek;
  }
  // A year-end request, optionally merged, over all rows that are candidates at the time of the
  // call.
  Result<MuhasebelestirmeSonucu> generate(bool merge = false) {
    FisIstegi istek = yearEnd();
    istek.birlestir = merge;
    return generate(istek, candidates());
  }

  // MuhFisNo holds the voucher numbers that took the row: empty before booking, and comma
  // separated when both kinds booked it, e.g. "000001,000002".
  std::string mark(long long ulas) {
    return text(*s.companyDb, "SELECT COALESCE(MuhFisNo, '') FROM KartAmortisman WHERE Ulas = " + std::to_string(ulas));
  }
  // COALESCE turns a null total into 0, while a missing account still gives -1 through number().
  double balance(const std::string& column, const std::string& account) {
    return number(*acc.year(), "SELECT COALESCE(" + column + ", 0) FROM HESAP WHERE Hesap_No = '" + account + "'");
  }
  // The lock is free when record 1 of LOCK has DURUM 0 or null.
  bool lockFree() { return text(*s.rootDb, "SELECT COALESCE(DURUM, 0) FROM LOCK WHERE SIRA = 1") == "0"; }

  test::AccountingRoot acc;
  // A failed run leaves no voucher, no counter step, no balance and no mark, and the lock free.
  void expectNothingBooked(long long row) {
    auto year = acc.year();
    EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM FisTop"), 0);
    EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM FisAlt"), 0);
    // The FISTOP counter must stay 0, so a failed run uses up no voucher number.
    EXPECT_EQ(number(*year, "SELECT DEGER FROM SAYACLAR WHERE ALAN = 'FISTOP'"), 0);
    EXPECT_EQ(balance("ToplamBorc", "770"), 0);
    EXPECT_EQ(mark(row), "");
    EXPECT_TRUE(lockFree());
  }

  Session s = acc.session();
  test::RecordingPrompter prompter;
};

TEST_F(Generation, AFailureBetweenTheLinesAndTheMarksLeavesBothDatabasesAsBefore) {
  const long long row = acc.addRow(s, "100", 1000, 500, 800);
  // The hook returns true for the statement that should fail. Here that is the marking update on
  // the company database's KartAmortisman, which runs after the voucher lines were written to the
  // year database, so both databases have to roll back.
  db::Database::setWriteFaultHook([](std::string_view sql) {
    return sql.find("UPDATE \"dem\".KartAmortisman") != std::string_view::npos;
  });
  auto result = generate();
  ASSERT_FALSE(result);
  EXPECT_TRUE(prompter.told("Hiçbir fiş yazılmadı")) << result.message();
  expectNothingBooked(row);
}

TEST_F(Generation, AFailureWhileTheLinesAreWrittenLeavesNoHeaderNoCounterAndNoMark) {
  // The lines go after the voucher's savepoint: their failure must still take the header back.
  const long long row = acc.addRow(s, "100", 1000, 500, 800);
  // Fails every statement that touches FisAlt, so the failure comes after the header was written.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("FisAlt") != std::string_view::npos; });
  auto result = generate();
  ASSERT_FALSE(result);
  EXPECT_TRUE(prompter.told("Hiçbir fiş yazılmadı")) << result.message();
  expectNothingBooked(row);
}

TEST_F(Generation, ARowMarkedByAnotherRunMeanwhileIsNotBookedAgain) {
  const long long first = acc.addRow(s, "100", 1000, 0, 800);
  const long long second = acc.addRow(s, "200", 300, 0, 200);
  // The rows are chosen before another run marks the first one. Generation has to read the mark
  // again instead of trusting the chosen list.
  const auto chosen = candidates();
  s.companyDb->exec("UPDATE KartAmortisman SET MuhFisNo = '000077' WHERE Ulas = " + std::to_string(first));
  FisIstegi istek = yearEnd();
  auto result = generate(istek, chosen);
  ASSERT_TRUE(result) << result.message();
  // The already marked row is counted as skipped and keeps its foreign number "000077".
  EXPECT_EQ(result->atlanan, 1);
  ASSERT_EQ(result->fisler.size(), 1u);  // kind 2 has no line without a value increase
  EXPECT_EQ(result->fisler[0].borc, 300);
  EXPECT_EQ(mark(first), "000077");
  EXPECT_EQ(mark(second), "000001");
}

TEST_F(Generation, RowsChosenInAnyOrderAreReadAgainAsStoredBeyondOneBatch) {
  std::vector<long long> rows;
  // Six hundred rows, more than one batch, with amounts 10 to 16 repeating by i % 7.
  for (int i = 0; i < 600; ++i) rows.push_back(acc.addRow(s, std::to_string(1000 + i), 10 + i % 7, 0, 0));
  std::vector<Aday> chosen = candidates();
  // Reversed, so the test proves that the order comes from the stored rows and not from the chosen
  // list.
  std::reverse(chosen.begin(), chosen.end());
  // Row 5 is deleted after it was chosen and must be skipped. Row 550 is changed after it was
  // chosen and must be booked at its stored value of 1000.55.
  s.companyDb->exec("DELETE FROM KartAmortisman WHERE Ulas = " + std::to_string(rows[5]));
  s.companyDb->exec("UPDATE KartAmortisman SET DAmortisman = 1000.55 WHERE Ulas = " + std::to_string(rows[550]));
  FisIstegi istek = yearEnd();
  istek.degerlemeFisi = false;
  auto result = generate(istek, chosen);
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(result->atlanan, 1);
  EXPECT_EQ(result->isaretlenen, 599);
  ASSERT_EQ(result->fisler.size(), 1u);
  // 550 % 7 = 4, so row 550 was chosen at 14.00 (1400 kuruş). The loop adds 1400, and this start
  // value replaces it with 100055.
  long long kurus = 100055 - (10 + 550 % 7) * 100;  // the stored figures, not the chosen ones
  for (int i = 0; i < 600; ++i)
    if (i != 5) kurus += (10 + i % 7) * 100;
  EXPECT_EQ(toSubUnits(result->fisler[0].borc, true), kurus);
  EXPECT_EQ(mark(rows[550]), "000001");
  EXPECT_EQ(mark(rows[599]), "000001");
}

TEST_F(Generation, ARefusedKindIsToldAndTheOtherKindIsStillMade) {
  struct Case {
    const char* expenseAccount;
    std::string message;
  };
  // The first case is an expense account missing from HESAP and the second is "770", which the
  // refusal message names as a parent account; each refusal message is built for its account.
  for (const Case& c : {Case{"9990101", hesapYokMesaji("9990101")}, Case{"770", ustHesapMesaji("770")}}) {
    // A fresh root per case, because the installation is changed by each run. s and prompter are
    // replaced because generate() and mark() read them.
    test::AccountingRoot fresh;
    Session session = fresh.session();
    const long long row = fresh.addRow(session, "100", 1000, 500, 800, Date::fromYMD(2025, 12, 31),
                                       {"2530101", "2570101", c.expenseAccount, "5220101"});
    s = std::move(session);
    prompter = test::RecordingPrompter();
    auto result = generate();
    ASSERT_TRUE(result) << result.message();
    EXPECT_TRUE(prompter.told(c.message)) << c.expenseAccount;
    ASSERT_EQ(result->fisler.size(), 1u);
    EXPECT_EQ(result->fisler[0].fisNo, "000001");
    EXPECT_EQ(mark(row), "000001");  // only the revaluation voucher took the row
    // Three lines, all from the revaluation voucher; the refused depreciation kind wrote none.
    EXPECT_EQ(number(*fresh.year(), "SELECT COUNT(*) FROM FisAlt"), 3);
  }
}

TEST_F(Generation, ANegativeCreditIsWrittenAsADebitOfItsAbsoluteValue) {
  acc.addRow(s, "100", 700, 500, 800);  // revalued depreciation below the normal one
  FisIstegi istek = yearEnd();
  // Only the revaluation voucher is asked for.
  istek.amortismanFisi = false;
  auto result = generate(istek, candidates());
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  EXPECT_EQ(result->fisler[0].borc, 500);
  EXPECT_EQ(result->fisler[0].alacak, 500);
  auto year = acc.year();
  // B_A '0' marks the debit side, so the negative credit appears as a positive debit of 100.
  EXPECT_EQ(text(*year, "SELECT B_A || ':' || FisTutari FROM FisAlt WHERE Hesap_No = '2570101'"), "0:100.0");
  // The December debit column gets the 100, the credit column stays 0, and the parent 257 receives
  // the same posting.
  EXPECT_EQ(balance("AyB12", "2570101"), 100);
  EXPECT_EQ(balance("AyA12", "2570101"), 0);
  EXPECT_EQ(balance("AyB12", "257"), 100);
}

TEST_F(Generation, MergingGivesOneLinePerAccountAndSideWithTheRoundedSums) {
  acc.addRow(s, "100", 100.125, 0, 0);
  acc.addRow(s, "200", 200.333, 0, 0);
  FisIstegi istek = yearEnd();
  istek.birlestir = true;
  auto result = generate(istek, candidates());
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  EXPECT_DOUBLE_EQ(result->fisler[0].borc, 300.46);  // 100.13 + 200.33
  EXPECT_DOUBLE_EQ(result->fisler[0].alacak, 300.46);
  auto year = acc.year();
  // Two lines: one debit and one credit line after merging, the debit one with the fixed text
  // "Amortisman Gideri".
  EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM FisAlt"), 2);
  EXPECT_EQ(text(*year, "SELECT Aciklama FROM FisAlt WHERE Hesap_No = '7700101'"), "Amortisman Gideri");
}

TEST_F(Generation, OrphanLinesOfAnEarlierWriteAreNeitherReusedNorTakenOffTheAccounts) {
  acc.addRow(s, "100", 1000, 0, 0);
  {
    auto year = acc.year();  // lines of key 1 whose header never came
    year->exec("INSERT INTO FisAlt (UlasFisTop, Hesap_No, B_A, FisTutari) VALUES (1, '7700101', '0', 999)");
  }
  auto result = generate();
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  // The new header takes key 2, past the orphan lines of key 1. Those lines keep their 999, and
  // only the new 1000 reaches the balance.
  EXPECT_EQ(result->fisler[0].ulas, 2);
  auto year = acc.year();
  EXPECT_EQ(number(*year, "SELECT FisTutari FROM FisAlt WHERE UlasFisTop = 1"), 999);
  EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM FisAlt WHERE UlasFisTop = 2"), 2);
  EXPECT_EQ(balance("ToplamBorc", "7700101"), 1000);
}

TEST_F(Generation, AMissingCounterAbortsTheVoucherUnlessTheUserHasItCreated) {
  const long long row = acc.addRow(s, "100", 1000, 0, 0);
  acc.year()->exec("DELETE FROM SAYACLAR");
  // The first answer continues the run and the second declines creating the counter, so no
  // voucher, no mark, and a freed lock result.
  prompter = test::RecordingPrompter({Answer::Yes, Answer::No});  // go on, but no counter
  auto refused = generate();
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->fisler.empty());
  EXPECT_TRUE(prompter.told("FISTOP sayacı bulunamadığı için fiş yazılmadı."));
  EXPECT_EQ(mark(row), "");
  EXPECT_TRUE(lockFree());
  // With a fresh prompter the second run makes the voucher, and it gets key 1 because the refused
  // run wrote no header.
  prompter = test::RecordingPrompter();
  auto made = generate();
  ASSERT_TRUE(made);
  ASSERT_EQ(made->fisler.size(), 1u);
  EXPECT_EQ(made->fisler[0].ulas, 1);
}

TEST_F(Generation, TheNumberSearchGivesUpAfterItsTriesAndReleasesTheLock) {
  const long long row = acc.addRow(s, "100", 1000, 0, 0);
  {
    auto year = acc.year();  // a mask without a counter gives one number, and it is taken
    // The mask "SABIT" has no counter part, so it always yields the same number. That number is
    // already in FisTop, so every try fails.
    year->exec("UPDATE FirmaSabitleri SET FisNo_Maskesi = 'SABIT'");
    year->exec("INSERT INTO FisTop (Ulas, Fis_Cinsi, YevmiyeNo, FisNo) VALUES (50, 'D', 2, 'SABIT')");
  }
  auto result = generate();
  ASSERT_TRUE(result) << result.message();
  EXPECT_TRUE(result->fisler.empty());
  EXPECT_TRUE(prompter.told("Kullanılmayan bir fiş numarası bulunamadı"));
  EXPECT_EQ(mark(row), "");
  EXPECT_EQ(number(*acc.year(), "SELECT COUNT(*) FROM FisTop"), 1);
  EXPECT_TRUE(lockFree());
}

TEST_F(Generation, AParentCycleStopsThePosting) {
  acc.addRow(s, "100", 1000, 0, 0);
  // Makes 770 and 7700101 each other's parents. The posting must stop instead of looping, with
  // each account taking the 1000 once.
  acc.year()->exec("UPDATE HESAP SET Root_Hesap = '7700101' WHERE Hesap_No = '770'");
  auto result = generate();
  ASSERT_TRUE(result) << result.message();
  EXPECT_EQ(balance("ToplamBorc", "770"), 1000);
  EXPECT_EQ(balance("ToplamBorc", "7700101"), 1000);
}

TEST_F(Generation, TheChecksComeBeforeAnyWriteInTheirOrder) {
  acc.addRow(s, "100", 1000, 0, 0);
  struct Case {
    std::function<void(Session&, FisIstegi&)> change;
    std::string message;
  };
  // Each case breaks one condition: rights, voucher date, approval date, depreciation year,
  // request year. Each must be refused with exactly its own message, which shows which check comes
  // first, and nothing may be written in any case.
  const std::vector<Case> cases = {
      {[](Session& x, FisIstegi&) { x.rights.clear(); }, kNoRight},
      {[](Session&, FisIstegi& i) { i.tarih = Date(); }, kNoDate},
      {[](Session& x, FisIstegi&) { x.company.approvalDate = Date::fromYMD(2025, 12, 31); },
       "31\\12\\2025 Tarihi ve Öncesi İçin İşlem Yapamazsınız!"},
      {[](Session& x, FisIstegi&) { x.values.depreciationYear = 2024; }, aktifYilSonrasiMesaji(2024)},
      {[](Session&, FisIstegi& i) { i.yil = 2024; }, fisTarihiYiliMesaji(2024)},
  };
  for (const auto& c : cases) {
    // A new session per case, so a change made for one case does not leak into the next.
    Session session = acc.session();
    s = std::move(session);
    FisIstegi istek = yearEnd();
    c.change(s, istek);
    prompter = test::RecordingPrompter();
    auto result = generate(istek, candidates());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message(), c.message);
    EXPECT_TRUE(prompter.told(c.message));
  }
  EXPECT_EQ(number(*acc.year(), "SELECT COUNT(*) FROM FisTop"), 0);
}

TEST_F(Generation, CancellingRemovesTheMarksAndKeepsTheVouchers) {
  const long long row = acc.addRow(s, "100", 1000, 500, 800);
  ASSERT_TRUE(generate());
  ASSERT_EQ(mark(row), "000001,000002");
  // FisIptal returns the number of rows whose marks it cleared, here one, while both vouchers stay
  // in FisTop.
  auto cleared = FisIptal(s, prompter, 2025, {row});
  ASSERT_TRUE(cleared) << cleared.message();
  EXPECT_EQ(*cleared, 1);
  EXPECT_EQ(mark(row), "");
  EXPECT_EQ(number(*acc.year(), "SELECT COUNT(*) FROM FisTop"), 2);
  // Right 760 alone is not enough to cancel.
  s.rights = {760};
  EXPECT_FALSE(FisIptal(s, prompter, 2025, {row}));
  EXPECT_TRUE(prompter.told(kNoRight));
}

TEST_F(Generation, HeaderTotalsAreTheSumsOfTheLinesInWholeKurus) {
  // Ten lines of 0.10 on each side: a running sum of doubles gives 0.9999999999999999.
  for (int i = 0; i < 10; ++i) acc.addRow(s, std::to_string(100 + i), 0.1, 0, 0);
  FisIstegi istek = yearEnd();
  istek.degerlemeFisi = false;
  auto result = generate(istek, candidates());
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  // The header holds exactly 1.0, because the totals are summed in whole kuruş.
  EXPECT_EQ(result->fisler[0].borc, 1.0);
  auto year = acc.year();
  EXPECT_EQ(number(*year, "SELECT Toplam_Borc FROM FisTop"), 1.0);
  EXPECT_EQ(number(*year, "SELECT Toplam_Alacak FROM FisTop"), 1.0);
}

TEST_F(Generation, WithoutKurusEveryLineIsRoundedHalfAwayFromZeroToWholeUnits) {
  // With kurus1 false every line is rounded to whole units: 100.5 becomes 101 and 200.4 becomes
  // 200.
  s.company.kurus1 = false;
  acc.addRow(s, "100", 100.5, 0, 0);
  acc.addRow(s, "200", 200.4, 0, 0);
  FisIstegi istek = yearEnd();
  istek.degerlemeFisi = false;
  auto result = generate(istek, candidates());
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  EXPECT_EQ(result->fisler[0].borc, 301);  // 101 + 200
  EXPECT_EQ(text(*acc.year(), "SELECT GROUP_CONCAT(FisTutari, ' ') FROM (SELECT FisTutari FROM FisAlt "
                              "WHERE B_A = '0' ORDER BY FisTutari)"),
            "101.0 200.0");
}

TEST_F(Generation, ARequestedKindLeftIncompleteIsToldWithItsReason) {
  const long long coded = acc.addRow(s, "100", 1000, 0, 800);
  // The second row has no account codes; the third lacks the second and fourth codes.
  acc.addRow(s, "200", 500, 0, 400, Date::fromYMD(2025, 12, 31), {"", "", "", ""});
  acc.addRow(s, "300", 700, 300, 600, Date::fromYMD(2025, 12, 31), {"2530101", "", "7700101", ""});
  auto result = generate();
  ASSERT_TRUE(result) << result.message();
  ASSERT_EQ(result->fisler.size(), 1u);
  // Only the fully coded row is booked, by the depreciation voucher, since the revaluation voucher
  // is not written.
  EXPECT_EQ(mark(coded), "000001");
  const TurSonucu& depreciation = result->turler[0];
  const TurSonucu& revaluation = result->turler[1];
  EXPECT_TRUE(depreciation.yazildi);
  EXPECT_EQ(depreciation.hesapKoduEksik, 2);
  EXPECT_FALSE(revaluation.yazildi);
  EXPECT_EQ(revaluation.hesapKoduEksik, 1);  // the one row with a value increase
  EXPECT_EQ(revaluation.tutarYok, 2);
  EXPECT_TRUE(result->eksikKaldi());
  EXPECT_TRUE(prompter.told("Amortisman Hesabı Fişi: 2 satırın kartında \"Birikmiş Amort. M.Kodu\" veya "
                            "\"Amort. Gideri M.Kodu\" boş; bu satırlar fişe girmedi."));
  EXPECT_TRUE(prompter.told("Değerleme İşlemi Fişi yazılmadı: 1 satırın kartında \"Aktife Kayıtlı M.Kodu\", "
                            "\"Birikmiş Amort. M.Kodu\" veya \"Y. Değerleme M.Kodu\" boş; 2 satırda değer artışı yok."));
}

TEST_F(Generation, AKindWithEverythingBookedIsComplete) {
  // Every code is present, so both kinds are complete and nothing is told.
  acc.addRow(s, "100", 1000, 500, 800);
  auto result = generate();
  ASSERT_TRUE(result) << result.message();
  EXPECT_FALSE(result->eksikKaldi());
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Generation, CancellingRefusesRowsOfTheApprovedPeriodAndClearsNothing) {
  const long long spring = acc.addRow(s, "100", 1000, 0, 800, Date::fromYMD(2025, 3, 31));
  const long long winter = acc.addRow(s, "200", 500, 0, 400);
  const long long early = acc.addRow(s, "300", 300, 0, 200);
  FisIstegi istek;
  istek.yil = 2025;
  istek.degerlemeFisi = false;
  // The first run books the third candidate ("early") under "000001" with a May voucher. The
  // second run books the other two under "000002" with a December voucher.
  istek.tarih = Date::fromYMD(2025, 5, 31);  // a voucher of the period that gets approved
  ASSERT_TRUE(generate(istek, {candidates()[2]}));
  istek.tarih = Date::fromYMD(2025, 12, 31);
  ASSERT_TRUE(generate(istek, {candidates()[0], candidates()[1]}));
  // Approval up to 30 June closes the March row "spring" and "early", whose voucher is dated May.
  s.company.approvalDate = Date::fromYMD(2025, 6, 30);
  struct Case {
    std::vector<long long> rows;
    int closed;
  };
  // A list holding any closed row is refused as a whole: the message counts the closed rows, no
  // question is asked, and every mark stays as it was.
  for (const Case& c : {Case{{spring}, 1}, Case{{early}, 1}, Case{{winter, spring, early}, 2}}) {
    prompter = test::RecordingPrompter();
    auto cleared = FisIptal(s, prompter, 2025, c.rows);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(cleared.message(), onayliSatirMesaji(s.company.approvalDate, s.values.dateSeparator, c.closed));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(mark(spring), "000002");
    EXPECT_EQ(mark(winter), "000002");
    EXPECT_EQ(mark(early), "000001");
  }
  // "winter" alone is neither dated nor booked in the approved period, so its mark is cleared.
  auto cleared = FisIptal(s, prompter, 2025, {winter});
  ASSERT_TRUE(cleared) << cleared.message();
  EXPECT_EQ(mark(winter), "");
}

TEST_F(Generation, CandidateCriteriaAreValuesNeverSql) {
  acc.addRow(s, "100", 1000, 0, 0);
  acc.addRow(s, "200", 1000, 0, 0, Date::fromYMD(2024, 12, 31));  // another year
  // Row 200 belongs to 2024 and is sold on 2025-06-30.
  s.companyDb->exec("UPDATE Kart SET Sat_Tarih = '2025-06-30' WHERE SabitKiymet = '200'");
  AdayKriterleri k;
  k.yil = 2025;
  EXPECT_EQ(AdaylariGetir(*s.companyDb, k)->size(), 1u);
  // Quote-laden department bounds are compared as values and match no department.
  k.department = {"0' OR '1'='1", "0' OR '1'='1"};
  EXPECT_TRUE(AdaylariGetir(*s.companyDb, k)->empty());
  // A department range of "" to "01" and a code range of exactly "100" select row 100 only.
  k.department = {"", "01"};
  k.code = {"100", "100"};
  EXPECT_EQ(AdaylariGetir(*s.companyDb, k)->size(), 1u);
  k.yil = 2024;
  k.code = {};
  // The 2024 row is sold on 30 June 2025. It is left out for 1 July 2025 and kept for 31 December
  // 2024.
  k.heldOn = Date::fromYMD(2025, 7, 1);  // sold before the voucher date: kept out
  EXPECT_TRUE(AdaylariGetir(*s.companyDb, k)->empty());
  k.heldOn = Date::fromYMD(2024, 12, 31);
  EXPECT_EQ(AdaylariGetir(*s.companyDb, k)->size(), 1u);
}

TEST(DovizKuru, TheRateOfTheDateElseTheNextLaterElseTheLatestEarlier) {
  test::AccountingRoot acc;
  Session s = acc.session();
  s.parameterDb->exec(
      "INSERT INTO DOVIZALT (DovizKodu, Tarih, Satis) VALUES ('USD', '2025-03-01', 30), "
      "('USD', '2025-06-01', 32), ('EUR', '2025-01-01', 35)");
  struct Case {
    const char* currency;
    Date date;
    double rate;
  };
  // April has no rate, so the later June rate (32) is used. 31 December has no later rate, so the
  // latest earlier one (32) is used. EUR in 2024 takes the first later rate (35). An unknown
  // currency gives 0.
  for (const Case& c : {Case{"USD", Date::fromYMD(2025, 3, 1), 30}, Case{"USD", Date::fromYMD(2025, 4, 1), 32},
                        Case{"USD", Date::fromYMD(2025, 12, 31), 32}, Case{"EUR", Date::fromYMD(2024, 1, 1), 35},
                        Case{"GBP", Date::fromYMD(2025, 1, 1), 0}})
    EXPECT_EQ(DovizKuruBul(*s.parameterDb, c.currency, c.date), c.rate) << c.currency << " " << c.date.iso();
}

}  // namespace
