// Transfer, transfer marks, exit and detail data: what reaches the table, the refusals, and a
// transfer that fails midway leaving nothing behind.
#include "assets/card_life.h"

#include "assets/asset_life_fixture.h"
#include "depreciation/engine.h"

using namespace orv;
using namespace orv::assets;
using orv::test::makeCard;

namespace {

class CardLifeTest : public test::AssetLifeTest {
 protected:
  // A card with a ledger of three rows (the middle one booked) stored out of date order.
  long long cardWithLedger() {
    // The ledger rows are inserted in the order 2006, 2004, 2005, so the date order of the
    // read-back can be checked. Only the 2005 row carries voucher F12.
    db::KartRow k = makeCard("01", "001002003", "Torna");
    k.Notlar = "<b>bakım</b>";
    k.BirikmisAmortisman = 600;
    const long long ulas = addCard(k);
    addLedgerRow(ulas, Date::fromYMD(2006, 12, 31), 600);
    addLedgerRow(ulas, Date::fromYMD(2004, 12, 31), 200);
    addLedgerRow(ulas, Date::fromYMD(2005, 12, 31), 400, "F12");
    return ulas;
  }
  // The second member is the code as stored and the third the code as typed; here both get the
  // same text. The date defaults to 15 March 2007.
  TransferBilgisi to(const std::string& bolum, const std::string& kod, Date tarih = Date::fromYMD(2007, 3, 15)) {
    return {bolum, kod, kod, tarih};
  }
};

TEST_F(CardLifeTest, TransferMakesTheNewCardMarksBothAndCopiesTheLedgerWithoutVoucherMarks) {
  const long long old = cardWithLedger();
  auto yeni = TransferYap(session_, *locks_, prompter_, old, to("02", "005000001"));
  ASSERT_TRUE(yeni) << yeni.message();

  // The old card gets the outgoing mark: the new code and the date. The new card gets the incoming
  // mark: the old code and the date. It keeps the name, the notes and the accumulated
  // depreciation, has the session user as creator and has no modifier.
  const db::KartRow o = stored(old), n = stored(*yeni);
  EXPECT_EQ(o.Transfer_Kod, "005000001");
  EXPECT_EQ(o.Transfer_Tarih, Date::fromYMD(2007, 3, 15));
  EXPECT_EQ(n.Bolum, "02");
  EXPECT_EQ(n.SabitKiymet, "005000001");
  EXPECT_EQ(n.GelenTransferKodu, "001002003");
  EXPECT_EQ(n.GelenTransferTarihi, Date::fromYMD(2007, 3, 15));
  EXPECT_EQ(n.Adi, "Torna");
  EXPECT_EQ(n.Notlar, "<b>bakım</b>");
  EXPECT_EQ(n.BirikmisAmortisman, 600);
  EXPECT_TRUE(n.Transfer_Kod.empty());
  EXPECT_EQ(n.CreateBy, session_.user.id);
  EXPECT_EQ(n.ModifiedBy, 0);

  // The copied ledger reads back in date order with its values and original CreateDate. Voucher
  // number and date are cleared on every row. The old ledger keeps F12 on its 2005 row.
  const auto copied = ledger(*yeni);
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied[0].Tarih, Date::fromYMD(2004, 12, 31));
  EXPECT_EQ(copied[2].Tarih, Date::fromYMD(2006, 12, 31));
  EXPECT_EQ(copied[1].BirikmisAmortisman, 400);
  EXPECT_EQ(copied[1].CreateDate, "3112041200");
  for (const auto& row : copied) {
    EXPECT_TRUE(row.MuhFisNo.empty());
    EXPECT_TRUE(row.MuhFisTarih.isNull());
  }
  EXPECT_EQ(ledger(old).size(), 3u);
  EXPECT_EQ(ledger(old)[1].MuhFisNo, "F12");
}

TEST_F(CardLifeTest, AfterATransferTheOldLedgerIsReadOnlyAndTheNewOneLockedToTheTransferDate) {
  const long long old = cardWithLedger();
  auto yeni = TransferYap(session_, *locks_, prompter_, old, to("01", "001002004"));
  ASSERT_TRUE(yeni);
  // Settings built from the old card come back read only, and the new card's lock date is the
  // transfer date.
  const auto eski = depreciation::AmortismanAyarlariOlustur(stored(old), session_);
  const auto yeniAyar = depreciation::AmortismanAyarlariOlustur(stored(*yeni), session_);
  EXPECT_TRUE(eski.SaltOkunur);
  EXPECT_FALSE(yeniAyar.SaltOkunur);
  EXPECT_EQ(yeniAyar.KilitTarihi, Date::fromYMD(2007, 3, 15));
}

// Each write of the transfer failing in turn: the card insert, the outgoing mark, the ledger copy.
TEST_F(CardLifeTest, ATransferFailingAtAnyWriteLeavesBothCardsAndLedgersAsTheyWere) {
  // The hook fails any write whose SQL contains the given text, giving one pass per write of the
  // transfer.
  for (const char* failing : {"INSERT INTO \"Kart\"", "UPDATE \"Kart\"", "INSERT INTO \"KartAmortisman\""}) {
    SCOPED_TRACE(failing);
    const long long old = cardWithLedger();
    const int cards = cardCount(), rows = ledgerCount();
    // Cleared right after the call so that only the transfer's own writes are failed.
    db::Database::setWriteFaultHook([failing](std::string_view sql) { return sql.find(failing) != sql.npos; });
    auto r = TransferYap(session_, *locks_, prompter_, old, to("02", "009009009"));
    db::Database::setWriteFaultHook(nullptr);
    EXPECT_FALSE(r);
    // The failure reaches the user as an error message.
    EXPECT_EQ(prompter_.messages.back().first, MessageKind::Error);
    EXPECT_EQ(cardCount(), cards);
    EXPECT_EQ(ledgerCount(), rows);
    EXPECT_TRUE(stored(old).Transfer_Kod.empty());
    EXPECT_FALSE(db::KartRepository(*session_.companyDb).findByCode("02", "009009009"));
    // Renames the old card's code to 'x' followed by its id, so the next pass can store 001002003
    // again without a clash.
    session_.companyDb->prepare("UPDATE Kart SET SabitKiymet = 'x' || Ulas WHERE Ulas = ?").bind(1, old).run();
  }
}

struct DialogCase {
  const char* name;
  TransferBilgisi bilgi;
  const char* message;  // nullptr: accepted
};

TEST_F(CardLifeTest, TheDialogChecksRefuseInTheirOrder) {
  const long long ulas = addCard(makeCard("01", "100", "Masa"));
  addCard(makeCard("02", "200", "Dolap"));
  const Date d = Date::fromYMD(2007, 1, 2);
  // The cases are ordered so that each one passes every check before its own. A missing date and a
  // missing code both give the incomplete message, and the card's own code in another department
  // is accepted.
  const DialogCase cases[] = {
      {"no date", {"02", "300", "300", Date()}, kTransferIncomplete},
      {"no code", {"02", "", "", d}, kTransferIncomplete},
      {"unknown department", {"09", "300", "300", d}, kUnknownDepartment},
      {"its own code", {"01", "100", "100", d}, kTransferOwnCode},
      {"a taken code", {"02", "200", "200", d}, kTransferTargetExists},
      {"own code in another department", {"02", "100", "100", d}, nullptr},
  };
  const db::KartRow kart = stored(ulas);
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    prompter_.messages.clear();
    // Returns true only when the request is accepted. A refusal must be the prompter's last
    // message.
    EXPECT_EQ(TransferKontrol(session_, prompter_, kart, c.bilgi), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(prompter_.last(), c.message);
    }
  }
}

TEST_F(CardLifeTest, ASoldOrAlreadyTransferredCardIsNotTransferredAndATransferredOneGetsNoExit) {
  db::KartRow sold = makeCard("01", "100", "Masa");
  sold.Sat_Tarih = Date::fromYMD(2006, 5, 5);
  const long long soldId = addCard(sold);
  // A sold card is refused both when the transfer is opened and by TransferYap itself. A
  // transferred card is refused a second transfer, and its exit is refused too.
  EXPECT_FALSE(TransferAcilabilir(session_, load(soldId), prompter_));
  EXPECT_EQ(prompter_.last(), kTransferOfSold);
  EXPECT_FALSE(TransferYap(session_, *locks_, prompter_, soldId, to("02", "100")));
  EXPECT_EQ(prompter_.last(), kTransferOfSold);

  const long long moved = cardWithLedger();
  ASSERT_TRUE(TransferYap(session_, *locks_, prompter_, moved, to("02", "100")));
  EXPECT_FALSE(TransferAcilabilir(session_, load(moved), prompter_));
  EXPECT_EQ(prompter_.last(), kTransferTwice);
  EXPECT_FALSE(TransferYap(session_, *locks_, prompter_, moved, to("03", "100")));
  EXPECT_EQ(prompter_.last(), kTransferTwice);
  EXPECT_FALSE(CikisAcilabilir(session_, prompter_, stored(moved)));
  EXPECT_EQ(prompter_.last(), kExitOfTransferred);
}

TEST_F(CardLifeTest, TransferNeedsRights80And30) {
  const long long ulas = cardWithLedger();
  // Each right is removed in turn and restored afterwards. Neither attempt writes, so only the
  // first card remains.
  for (int right : {kRightTransfer, kRightNewCard}) {
    session_.rights.erase(right);
    EXPECT_FALSE(TransferYap(session_, *locks_, prompter_, ulas, to("02", "100")));
    session_.rights.insert(right);
  }
  EXPECT_EQ(cardCount(), 1);
}

TEST_F(CardLifeTest, ATransferCodeTooLongForItsFieldIsRefusedAndNothingIsWritten) {
  const long long ulas = cardWithLedger();
  // 26 characters do not fit the SabitKiymet field. The message names the field, and even the
  // outgoing mark is not written.
  EXPECT_FALSE(TransferYap(session_, *locks_, prompter_, ulas, to("02", std::string(26, '1'))));
  EXPECT_NE(prompter_.last().find("SabitKiymet"), std::string::npos) << prompter_.last();
  EXPECT_EQ(cardCount(), 1);
  EXPECT_TRUE(stored(ulas).Transfer_Kod.empty());
}

TEST_F(CardLifeTest, TheConfirmationNamesTheCardAndTheNewCodeAsTyped) {
  const db::KartRow kart = makeCard("01", "001002003", "Torna");
  // The old code appears in separated form although it is stored without separators, and the new
  // code appears exactly as its third member is typed.
  EXPECT_EQ(transferSorusu(session_, kart, {"02", "005000001", "005.000.001", Date()}),
            "Seçiminiz Sonucunda 001.002.003: Torna Kayıt Bilgileri \r005.000.001 Kodlu Sabit Kıymet Kartına "
            "Transfer Edilecektir.\r\rTransfer İşlemi Sonucu Yeni Değerleme ve Amortisman İşlemleri \r005.000.001 "
            "Kodlu Kayıt Üzerinden Yapılacaktır.\r\rTransfer İşlemini Onaylıyor musunuz ?");
}

TEST_F(CardLifeTest, CancellingAMarkAsksTwiceAndReachesTheTableWithTheCardSave) {
  const long long old = cardWithLedger();
  auto yeni = TransferYap(session_, *locks_, prompter_, old, to("02", "100"));
  ASSERT_TRUE(yeni);
  KartKaydi kayit = load(old);
  // The first cancel is declined at its second question and leaves the mark. Four questions in all
  // show that each call asks twice.
  prompter_.answers = {Answer::Yes, Answer::No};
  EXPECT_FALSE(TransferIsaretiIptal(session_, prompter_, kayit.kart, TransferYonu::Edilme));
  EXPECT_EQ(kayit.kart.Transfer_Kod, "100");
  // Only the in-memory card changes. The table loses the mark when KartKaydet saves, while the new
  // card keeps its incoming mark and its ledger.
  EXPECT_TRUE(TransferIsaretiIptal(session_, prompter_, kayit.kart, TransferYonu::Edilme));
  EXPECT_EQ(prompter_.questions.size(), 4u);
  ASSERT_TRUE(KartKaydet(session_, *locks_, prompter_, kayit, {false, false, "100"}));
  EXPECT_TRUE(stored(old).Transfer_Kod.empty());
  EXPECT_TRUE(stored(old).Transfer_Tarih.isNull());
  EXPECT_EQ(stored(*yeni).GelenTransferKodu, "001002003");
  EXPECT_EQ(ledger(*yeni).size(), 3u);
  // The incoming mark has its own right; a card without a mark has nothing to cancel.
  KartKaydi gelen = load(*yeni);
  // Cancelling the incoming mark is refused without its own right.
  session_.rights.erase(kRightCancelIncoming);
  EXPECT_FALSE(TransferIsaretiIptal(session_, prompter_, gelen.kart, TransferYonu::Alinma));
  EXPECT_EQ(prompter_.last(), kNoRight);
  session_.rights.insert(kRightCancelIncoming);
  // The outgoing mark of kayit.kart is already cleared, so there is nothing left to cancel.
  EXPECT_FALSE(TransferIsaretiIptal(session_, prompter_, kayit.kart, TransferYonu::Edilme));
  EXPECT_EQ(prompter_.last(), kNoOutgoingMark);
}

// Every value is within its limit, so the range test can break one at a time.
db::KartRow exitDialog() {
  db::KartRow d;
  d.Sat_Musteri_Kodu = "M-0012";
  d.Sat_musteri = "Yılmaz Ticaret";
  d.Sat_FatSeri = "A";
  d.Sat_FatNo = "0004567";
  d.Sat_Odeme = 1;
  d.Sat_Tarih = Date::fromYMD(2008, 6, 30);
  d.Sat_Info = "Hurda satışı";
  d.Sat_Tutar = 2500;
  d.Sat_KdvOran = 18;
  d.Sat_Kdv = 450;
  d.CikisTipi = 1;
  return d;
}

db::KartRow detailDialog() {
  db::KartRow d;
  d.Gar_Tarih1 = Date::fromYMD(2004, 1, 1);
  d.Gar_Tarih2 = Date::fromYMD(2006, 1, 1);
  d.Gar_No = "GR-1";
  d.Sig_Tarih1 = Date::fromYMD(2004, 2, 1);
  d.Sig_Tarih2 = Date::fromYMD(2005, 2, 1);
  d.Sig_No1 = "POL-1";
  d.Sig_Tarih3 = Date::fromYMD(2005, 2, 2);
  d.Sig_Tarih4 = Date::fromYMD(2006, 2, 2);
  d.Sig_No2 = "POL-2";
  d.Notlar = "<p>Yıllık <i>bakım</i></p>";
  return d;
}

// Every field of the group, compared one by one so a dropped field names itself.
void expectFields(const db::KartRow& actual, const db::KartRow& expected, const KartAlanlari& fields) {
  // Each descriptor is compared on its own, and the failure message names the field.
  for (const auto* f : fields) EXPECT_TRUE(sameField(actual, expected, *f)) << f->name;
}

TEST_F(CardLifeTest, EveryExitAndDetailFieldReachesTheTableWithTheCardSave) {
  const long long ulas = addCard(makeCard("01", "100", "Masa"));
  KartKaydi kayit = load(ulas);
  ASSERT_TRUE(CikisBilgileriniAl(session_, kayit.kart, exitDialog()));
  ASSERT_TRUE(DetayBilgileriniAl(session_, kayit.kart, detailDialog()));
  ASSERT_TRUE(KartKaydet(session_, *locks_, prompter_, kayit, {false, false, "100"}));
  expectFields(stored(ulas), exitDialog(), cikisAlanlari());
  expectFields(stored(ulas), detailDialog(), detayAlanlari());
}

TEST_F(CardLifeTest, AGroupSavedAtOnceWritesOnlyItsFieldsAndKeepsWhatOthersSaved) {
  const long long ulas = addCard(makeCard("01", "100", "Masa"));
  KartKaydi screen = load(ulas);  // a card screen reading the card
  KartKaydi browser = load(ulas);
  // The detail save writes only the detail group under its keep right, so the browser's changed
  // Adi is not stored.
  ASSERT_TRUE(DetayBilgileriniAl(session_, browser.kart, detailDialog()));
  browser.kart.Adi = "not written by the detail save";
  ASSERT_TRUE(KartAlanlariniKaydet(session_, *locks_, prompter_, browser, detayAlanlari(), kRightDetailKeep));
  expectFields(stored(ulas), detailDialog(), detayAlanlari());
  EXPECT_EQ(stored(ulas).Adi, "Masa");
  // The card screen's save of its own fields leaves the detail data alone...
  screen.kart.Adi = "Büyük Masa";
  // The screen's Notlar matches its own reading, so its save leaves the detail data written
  // meanwhile in place.
  ASSERT_TRUE(KartKaydet(session_, *locks_, prompter_, screen, {false, false, "100"}));
  EXPECT_EQ(stored(ulas).Adi, "Büyük Masa");
  EXPECT_EQ(stored(ulas).Notlar, detailDialog().Notlar);
  // ...and a detail change based on the older reading is refused, not overwriting.
  KartKaydi stale = load(ulas);
  // Clearing okunan.Notlar makes the reading differ from the table, so the save is refused as
  // changed meanwhile and the stored notes stay.
  stale.okunan.Notlar.clear();
  stale.kart.Notlar = "eski";
  EXPECT_FALSE(KartKaydet(session_, *locks_, prompter_, stale, {false, false, "100"}));
  EXPECT_EQ(prompter_.last(), kChangedMeanwhile);
  EXPECT_EQ(stored(ulas).Notlar, detailDialog().Notlar);
}

TEST_F(CardLifeTest, WithoutTheKeepRightTheDialogValuesAreNotTaken) {
  db::KartRow kart = makeCard("01", "100", "Masa");
  // Without the keep rights the dialogs still open, but their values are not taken and the card
  // stays unchanged. Removing the open right then refuses the exit dialog itself.
  session_.rights.erase(kRightExitKeep);
  session_.rights.erase(kRightDetailKeep);
  EXPECT_TRUE(CikisAcilabilir(session_, prompter_, kart));
  EXPECT_FALSE(CikisBilgileriniAl(session_, kart, exitDialog()));
  EXPECT_FALSE(DetayBilgileriniAl(session_, kart, detailDialog()));
  EXPECT_TRUE(kart.Sat_Tarih.isNull());
  EXPECT_TRUE(kart.Notlar.empty());
  session_.rights.erase(kRightExitOpen);
  EXPECT_FALSE(CikisAcilabilir(session_, prompter_, kart));
  EXPECT_EQ(prompter_.last(), kNoRight);
}

struct ExitCase {
  const char* name;
  void (*change)(db::KartRow&);
  bool ok;
};

TEST_F(CardLifeTest, ExitValuesOutOfRangeOrTooLongAreRefused) {
  // Sat_Odeme 2 and CikisTipi 3 are out of range. A 61-character customer, a 5-character invoice
  // series and a 26-character description are too long for their fields. Clearing the exit date is
  // accepted.
  const ExitCase cases[] = {
      {"a complete exit", [](db::KartRow&) {}, true},
      {"an exit removed by its date", [](db::KartRow& k) { k.Sat_Tarih = Date(); }, true},
      {"payment 2", [](db::KartRow& k) { k.Sat_Odeme = 2; }, false},
      {"exit type 3", [](db::KartRow& k) { k.CikisTipi = 3; }, false},
      {"customer of 61 characters", [](db::KartRow& k) { k.Sat_musteri = std::string(61, 'x'); }, false},
      {"invoice series of 5", [](db::KartRow& k) { k.Sat_FatSeri = "ABCDE"; }, false},
      {"description of 26", [](db::KartRow& k) { k.Sat_Info = std::string(26, 'x'); }, false},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    db::KartRow k = makeCard("01", "100", "Masa");
    // The result is not checked. The case's change is applied on top of whatever this call sets.
    CikisBilgileriniAl(session_, k, exitDialog());
    c.change(k);
    EXPECT_EQ(CikisKontrol(k).isOk(), c.ok) << CikisKontrol(k).message();
  }
}

}  // namespace
