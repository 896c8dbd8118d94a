// The command table of the main window.
#include "app/menu_items.h"

#include <algorithm>

#include "users/rights.h"

namespace orv::app {

// The table is built once, on the first call, as a function-local static. The returned reference
// and all pointers into it stay valid for the rest of the program.
const std::vector<MenuItem>& menuItems() {
  using namespace users;
  // Each row holds name, caption, sub-menu, shortcut and rights. Sub-menu rows have an empty
  // sub-menu and only their own code. Items with rights list their sub-menu's code first and their
  // own second, so an item is enabled only when its sub-menu is. Rows with an empty list, such as
  // btfirmasecimi, dxKapat and everything under dxYardim, are always enabled.
  static const std::vector<MenuItem> items = {
      {"dxIslemler", "Sabit Kıymet İşlemleri", "", "", {kRightAssetMenu}},
      {"dxKart", "Sabit Kıymet Kart İşlemleri", "dxIslemler", "F3",
       {kRightAssetMenu, kRightAssetScreens}},
      {"dxAmortisman", "Amortisman Hesaplama ve Yeniden Değerlendirme", "dxIslemler", "F4",
       {kRightAssetMenu, kRightBulkRun}},
      {"dxSayim", "Sabit Kıymet Sayım İşlemleri", "dxIslemler", "F5",
       {kRightAssetMenu, kRightCountScreen}},
      {"dxMuhasebelesme", "Amortisman ve Değerleme İşlemlerinin Muhasebeleştirilmesi",
       "dxIslemler", "F6", {kRightAssetMenu, kRightAccounts}},
      {"dxFirmaKarti", "Firma Kartları", "dxIslemler", "", {kRightAssetMenu, kRightCompanyCards}},
      {"btfirmasecimi", "Firma  Değiştirme", "dxIslemler", "", {}},
      {"dxAmortismanYil", "Amortisman Hesaplama Aktif Yılı", "dxIslemler", "",
       {kRightAssetMenu, kRightDepreciationYear}},
      {"dxKapat", "Kapat", "dxIslemler", "", {}},
      {"dxListeDokum", "Liste ve Dökümler", "", "", {kRightListMenu}},
      {"dxliste001", "Sabit Kıymetler Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightAssetList}},
      {"dxliste002", "Değerlemeli Amortisman Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightRevaluedList}},
      {"dxliste003", "Değerlemesiz Amortisman Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightUnrevaluedList}},
      {"dxliste004", "Sabit Kıymet Envanter Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightInventoryList}},
      {"dxliste006", "Maliyet Üzerinden Amortisman Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightCostList}},
      {"dxliste005", "Sabit Kıymet Çıkış (Satış) Listesi", "dxListeDokum", "",
       {kRightListMenu, kRightExitList}},
      {"dxdemirtansferlist", "Sabit Kıymet Transfer Listesi", "dxListeDokum", "", {}},
      {"sistem1", "Parametreler", "", "", {kRightSystem}},
      {"meParametreler", "Parametreler", "sistem1", "", {kRightSystem, kRightParameters}},
      {"dxDoviz", "Doviz Bilgileri", "sistem1", "", {kRightSystem, kRightCurrencyRates}},
      {"dxKodTanimi", "Kod Tanımları", "sistem1", "", {kRightSystem, kRightCodeDefinitions}},
      {"dxYeniTablo", "Yeniden Değerlerindirme Tablosu", "sistem1", "",
       {kRightSystem, kRightRevaluationTable}},
      {"dxTanimliForm", "Tanımlı Form Tasarımı", "sistem1", "", {kRightSystem, kRightFormDesign}},
      {"dxHizmet", "Hizmet", "", "", {kRightTools}},
      {"dxhizmet01", "Hesap Makinası", "dxHizmet", "Alt+H", {kRightTools, kRightCalculator}},
      {"dxhizmet02", "Takvim", "dxHizmet", "", {kRightTools, kRightCalendar}},
      {"dxBarSubItem1", "Servis", "", "", {kRightService}},
      {"dxEkranAyar", "Ekran Ayarlarını İlk Değerlerine Çevirme", "dxBarSubItem1", "",
       {kRightService, kRightScreenReset}},
      {"meDuzenle", "Yan Menü Ayaralarını Düzenleme", "dxBarSubItem1", "",
       {kRightService, kRightSideBar}},
      {"dxServis01", "Sabit Kıymet Sayım Bilgilerini Güncelleme", "dxBarSubItem1", "",
       {kRightService, kRightCountMaintenance}},
      {"dxServis02", "Sabit Kıymet Amortisman Bilgilerini Güncelleme", "dxBarSubItem1", "",
       {kRightService, kRightLedgerMaintenance}},
      {"dxServis03", "Dosya Detay Bağlantılarının Kontrolü", "dxBarSubItem1", "",
       {kRightService, kRightDetailLinkCheck}},
      {"dxTarihOnay", "Tarih Onaylama", "dxBarSubItem1", "", {kRightService, kRightApproval}},
      {"mnYtlCevrim", "YTL Çevrim İşlemi", "dxBarSubItem1", "", {}},
      {"dxservis08", "Ana Ekran Normal Gelsin", "dxBarSubItem1", "", {}},
      {"dxYardim", "Yardım", "", "", {}},
      {"dxyardimkul", "Yardım Kullanımı", "dxYardim", "", {}},
      {"dxicindekiler", "İçindekiler", "dxYardim", "", {}},
      {"dxkonutarama", "Konu Tarama", "dxYardim", "", {}},
      {"dxgoruntuluhelp", "Görüntülü Yardım Kılavuzu", "dxYardim", "", {}},
      {"dxprghakkinda", "Program Hakkında", "dxYardim", "", {}},
  };
  return items;
}

// A linear search that returns the first row with that name. An unknown name gives nullptr.
const MenuItem* findMenuItem(std::string_view name) {
  for (const MenuItem& m : menuItems())
    if (m.name == name) return &m;
  return nullptr;
}

// The sub-menus are the rows with an empty sub-menu; in this table there are six, from dxIslemler
// to dxYardim.
std::vector<const MenuItem*> subMenus() { return itemsOf(""); }

// Rows keep table order. An unknown menu gives an empty list, and "" gives the sub-menus.
std::vector<const MenuItem*> itemsOf(std::string_view menu) {
  std::vector<const MenuItem*> out;
  for (const MenuItem& m : menuItems())
    if (m.menu == menu) out.push_back(&m);
  return out;
}

// Only sistem1 has extra items. They are still listed by itemsOf under dxIslemler only, so the
// caller has to add them to the second menu itself.
std::vector<std::string> alsoUnder(std::string_view menu) {
  if (menu == "sistem1") return {"dxFirmaKarti", "btfirmasecimi"};
  return {};
}

// all_of over an empty range is true, so items without codes are always allowed. dxKart with the
// set {kRightAssetMenu} alone is refused, because kRightAssetScreens is missing.
bool itemAllowed(const MenuItem& item, const std::set<int>& rights) {
  return std::all_of(item.rights.begin(), item.rights.end(),
                     [&](int code) { return rights.count(code) > 0; });
}

// Entries are item names from menuItems, and "|" marks a separator: here three groups of commands
// split by two separators, ending with dxTarihOnay and dxEkranAyar.
const std::vector<std::string>& toolBar1() {
  static const std::vector<std::string> bar = {"meParametreler", "dxTanimliForm", "dxYeniTablo",
                                               "dxKodTanimi",    "|",             "dxhizmet01",
                                               "|",              "dxTarihOnay",   "dxEkranAyar"};
  return bar;
}

// dxListeDokum here is a sub-menu row, so the bar shows the whole list menu as one button.
const std::vector<std::string>& toolBar2() {
  static const std::vector<std::string> bar = {
      "dxKapat", "dxFirmaKarti", "btfirmasecimi", "|",  "dxKart",      "dxAmortisman",
      "dxSayim", "|",            "dxAmortismanYil", "|", "dxListeDokum"};
  return bar;
}

// The entry captions are the side bar's own texts and need not match the menu captions. Only the
// item name links an entry to its command and its enabled state.
const std::vector<SideBarGroup>& sideBarGroups() {
  static const std::vector<SideBarGroup> groups = {
      {"Sabit Kıymet İşlemleri",
       {{"Sabit Kıymet Kart İşlemleri", "dxKart"},
        {"Sabit Kıymet Amortisman ve Yeniden Değerleme İşlemleri", "dxAmortisman"},
        {"Sabit Kıymet Sayım İşlemleri", "dxSayim"},
        {"Firma Kartları", "dxFirmaKarti"},
        {"Firma Değiştirme", "btfirmasecimi"}}},
      {"Liste ve Dökümler",
       {{"Sabit Kıymetler Listesi", "dxliste001"},
        {"Değerlemeli Amortisman Listesi", "dxliste002"},
        {"Değerlemesiz Amortisman Listesi", "dxliste003"},
        {"Sabit Kıymet Amortisman Listesi", "dxliste004"},
        {"Maliyet Üzerinden Amortisman Listesi", "dxliste006"},
        {"Sabit Kıymet Satış Listesi", "dxliste005"}}},
      {"Parametreler Bölümü",
       {{"Parametreler", "meParametreler"},
        {"Döviz Bilgileri", "dxDoviz"},
        {"Kod Tanımları", "dxKodTanimi"},
        {"Yeniden Değerleme Tablosu Girişi", "dxYeniTablo"},
        {"Tanımlı Form Tasarımı", "dxTanimliForm"}}},
      {"Servis Bölümü",
       {{"Ekran Ayarlarını İlk Değerlerine Çevirme", "dxEkranAyar"},
        {"Yan Menü Ayarlarını Düzenleme", "meDuzenle"},
        {"Sabit Kıymetler Sayım Bilgilerini Güncelleme", "dxServis01"},
        {"Sabit Kıymetler Amortisman Bilgilerini Güncelleme", "dxServis02"},
        {"Dosya Detay Bağlantılarının Kontrolü", "dxServis03"},
        {"Tarih Onaylama", "dxTarihOnay"}}},
  };
  return groups;
}

}  // namespace orv::app
