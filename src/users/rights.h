// The rights of this program, in one table: each right's code (the Yetki_Id of its Yetkiler
// rows, so a code never changes), the name of its constant and the Turkish text an
// administrator reads. A right that guards an item of the main window carries that item's
// caption as its text. Every check names the constant `kRight<Name>`, never the number.
#pragma once

#include <string_view>
#include <vector>

namespace orv::users {

// X(name, code, text), in ascending order of code.
#define ORV_RIGHTS(X)                                                                          \
  X(AssetMenu, 10, "Sabit Kıymet İşlemleri")                                                   \
  X(AssetScreens, 20, "Sabit Kıymet Kart İşlemleri")                                           \
  X(NewCard, 30, "Yeni sabit kıymet kartı açma")                                               \
  X(EditCard, 35, "Sabit kıymet kartında düzeltme")                                            \
  X(DeleteCard, 40, "Sabit kıymet kartı silme")                                                \
  X(LedgerChanges, 50, "Amortisman tablosunu değiştirme")                                      \
  X(LedgerDelete, 54, "Amortisman satırı silme")                                               \
  X(DepreciationYear, 60, "Amortisman Hesaplama Aktif Yılı")                                   \
  X(DetailOpen, 70, "Sabit kıymet detay bilgileri")                                            \
  X(DetailKeep, 73, "Sabit kıymet detay bilgilerini saklama")                                  \
  X(Transfer, 80, "Sabit kıymet transferi")                                                    \
  X(CancelOutgoing, 83, "Transfer edildi bilgisinin iptali")                                   \
  X(CancelIncoming, 86, "Transferle geldi bilgisinin iptali")                                  \
  X(ExitOpen, 90, "Çıkış (satış) bilgileri")                                                   \
  X(ExitKeep, 93, "Çıkış (satış) bilgilerini saklama")                                         \
  X(Copy, 95, "Sabit kıymet kartı kopyalama")                                                  \
  X(CodeChange, 100, "Sabit kıymet kodu değiştirme")                                           \
  X(BulkRun, 500, "Amortisman Hesaplama ve Yeniden Değerlendirme")                             \
  X(CountScreen, 700, "Sabit Kıymet Sayım İşlemleri")                                          \
  X(NewCount, 710, "Yeni sayım; satırı saklanmamış sayımı saklama")                            \
  X(CountSave, 715, "Satırları saklanmış sayımı saklama")                                      \
  X(CountDateChange, 720, "Sayımın tarihini ve açıklamasını değiştirme")                       \
  X(CountDelete, 725, "Sayım iptali")                                                          \
  X(Accounts, 750, "Amortisman ve Değerleme İşlemlerinin Muhasebeleştirilmesi")                \
  X(Voucher, 760, "Fişlerin yazılması")                                                        \
  X(CancelMarks, 765, "Fiş iptali")                                                            \
  X(CompanyCards, 800, "Firma Kartları")                                                       \
  X(NewCompany, 805, "Yeni firma oluşturma")                                                   \
  X(SaveCompany, 810, "Firma kartını saklama")                                                 \
  X(DeleteCompany, 815, "Firma silme")                                                         \
  X(ListMenu, 1000, "Liste ve Dökümler")                                                       \
  X(AssetList, 1010, "Sabit Kıymetler Listesi")                                                \
  X(AccountDetail, 1026, "Yeni hesap ekranının Detay sayfası")                                 \
  X(AccountRules, 1028, "Yeni hesap ekranının Kurallar sayfası")                               \
  /* also the Notes page of the new-account screen (kRightAccountNotes) */                     \
  X(RevaluedList, 1030, "Değerlemeli Amortisman Listesi")                                      \
  X(UnrevaluedList, 1050, "Değerlemesiz Amortisman Listesi")                                   \
  X(InventoryList, 1070, "Sabit Kıymet Envanter Listesi")                                      \
  X(CostList, 1090, "Maliyet Üzerinden Amortisman Listesi")                                    \
  X(ExitList, 1110, "Sabit Kıymet Çıkış (Satış) Listesi")                                      \
  X(System, 2000, "Parametreler")                                                              \
  X(Parameters, 2010, "Parametreler")                                                          \
  X(ChangeParameters, 2013, "Yazıcı ve etiket tanımlarını değiştirme")                         \
  X(CurrencyRates, 2020, "Doviz Bilgileri")                                                    \
  X(ChangeCurrencyRates, 2023, "Döviz kurlarını değiştirme")                                   \
  X(CodeDefinitions, 2030, "Kod Tanımları")                                                    \
  X(ChangeCodes, 2033, "Kod tanımlarını değiştirme")                                           \
  X(RevaluationTable, 2040, "Yeniden Değerlerindirme Tablosu")                                 \
  X(ChangeRevaluationTable, 2043, "Yeniden değerleme tablosunu değiştirme")                    \
  X(FormDesign, 2050, "Tanımlı Form Tasarımı")                                                 \
  X(FormChange, 2053, "Form ve form ayarlarını ekleme, değiştirme ve silme")                   \
  X(Tools, 3000, "Hizmet")                                                                     \
  X(Calculator, 3010, "Hesap Makinası")                                                        \
  X(Calendar, 3020, "Takvim")                                                                  \
  X(Service, 3500, "Servis")                                                                   \
  X(ScreenReset, 3510, "Ekran Ayarlarını İlk Değerlerine Çevirme")                             \
  X(SideBar, 3520, "Yan Menü Ayaralarını Düzenleme")                                           \
  X(CountMaintenance, 3530, "Sabit Kıymet Sayım Bilgilerini Güncelleme")                       \
  X(LedgerMaintenance, 3540, "Sabit Kıymet Amortisman Bilgilerini Güncelleme")                 \
  X(DetailLinkCheck, 3550, "Dosya Detay Bağlantılarının Kontrolü")                             \
  X(Approval, 3560, "Tarih Onaylama")                                                          \
  X(ApprovalBack, 3563, "Onay tarihini geri alma")

// Each row of ORV_RIGHTS becomes an int constant named kRight joined by ## to the row's name:
// X(NewCard, 30, ...) gives kRightNewCard = 30. Being inline constexpr, every file that includes
// this header shares one definition. The helper macro is undefined right after use, so a later
// X-macro may reuse the name. rights.cpp expands the same list a second time into the rows of
// rightTable, so one new X row adds both the constant and the table row.
#define ORV_RIGHT_CONSTANT(name, code, text) inline constexpr int kRight##name = code;
// Rows must stay in ascending code order. rightTable copies them in this order, and findRight
// searches the copy by binary search; a row out of order could make a present code look unknown.
// Codes must be distinct for the same reason. Texts need not be: 2000 and 2010 both read
// "Parametreler".
ORV_RIGHTS(ORV_RIGHT_CONSTANT)
#undef ORV_RIGHT_CONSTANT

struct Right {
  // Zero is only the default; none of the listed codes is zero, so every row of the table carries
  // a real code.
  int code = 0;
  // Both views point into string literals: the name comes from the macro's # stringizing and the
  // text is written in the row. They stay valid for the whole run, and the Right rows can be
  // copied freely.
  std::string_view name;  // of the constant, without "kRight"
  std::string_view text;  // Turkish
};

// The table, in ascending order of code.
const std::vector<Right>& rightTable();
// The table's row of a code; nullptr for a code the program does not know.
const Right* findRight(int code);

// The codes of the table; "user grant NAME all" and the first administrator get every one.
const std::vector<int>& allRightCodes();
// True exactly when findRight finds a row. parseRightCodes uses it to refuse any number absent
// from the table, such as 36.
bool isKnownRightCode(int code);

}  // namespace orv::users
