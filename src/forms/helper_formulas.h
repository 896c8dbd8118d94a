// The helper editor's "Özel Formül" menu: "Okunacak Veriler" names a helper "DATA_OKU" (the
// print never calculates it; it names the data blocks a form needs), "Özel Formül Değerleri"
// explains the special names. The texts are the editor's; the helper list is the editor's copy
// in memory, stored with the design.
#pragma once

#include <string>
#include <vector>

#include "common/prompter.h"
#include "forms/form_model.h"

namespace orv::forms {

inline constexpr const char* kReadDataName = "DATA_OKU";

inline constexpr const char* kReadDataQuestion =
    "\"Okunacak Veriler\" özel formülü ile, tasarımı yapılan formda ihtiyaç duyulacak veri bloklarından "
    "hangilerinin okunması gerektiği belirlenerek performans artışı sağlanır.\r\rÖrnek: Formülün tanımına "
    "KIMLIK;UYARI yazılırsa personelin kimlik bilgileri ve aldığı uyarılarla ilgili bilgilier sistemden "
    "yüklenir.\r\r\"DATA_OKU\" isimli bu özel formülü eklemek ister misiniz ?";

inline constexpr const char* kReadDataTwiceQuestion =
    "Bu özel formül zaten tanımlanmış. İkinci kez eklenmesi hatalı çalışmaya yolaçabilir.\r\rYİNE DE EKLEMEK "
    "İSTİYOR MUSUNUZ ?";

inline constexpr const char* kSpecialValuesText =
    "\"Okunacak Veriler\" özel formülü ile, tasarımı yapılan formda ihtiyaç duyulacak veri bloklarından "
    "hangilerinin okunması gerektiği belirlenerek performans artışı sağlanır.\r\rÖrnek: Formülün tanımına "
    "KIMLIK;UYARI yazılırsa personelin kimlik bilgileri ve aldığı uyarılarla ilgili bilgilier sistemden "
    "yüklenir.\r\r\"DATA_OKU\" formülünde kullanılabilecek değerler:\rGENEL - SONISYERI - BORDRO - KIMLIK - "
    "ESKIISYERI - YAKINLARI - YABANCIDIL - ODUL - UYARI - IZINGIRIS - BELGEKONTROL - OKUL - KURS - EGITIM "
    "-PERFORMANS - ARAC - MASRAF - UCRET - KARIYER - DEMIRBAS - IZINCIKIS\r\r\rBirden fazla değer girilirken "
    "aralarına \"noktalı virgül\" konulmalıdır.";

inline constexpr const char* kSpecialValuesMoreText =
    "Özel Formül Değerleri ve karşılık gelen değerler şöyledir:\rF.UCRET = Daha önce tanımlanmış UCRET isimli "
    "yardımcı formülün değeri\rP.UCRET = PERSONEL kartındaki UCRET değeri \rT.PERSONEL:UCRET = PERSONEL "
    "dosyasındaki UCRET kolonunun toplamı ";

// "Bir formda en fazla 20 tane formül tanımlanabilir..."
std::string tooManyHelpersText();

// "Okunacak Veriler": when a helper is already named "DATA_OKU" the question about adding it
// twice comes first; then the question about the formula. On Yes to both the current helper
// (index `current`) is named "DATA_OKU"; with none current a new helper is appended, so no
// helper's name is overwritten unasked. Returns the index named, or -1 when the user said No or
// the list is full (the error shown).
int addReadDataFormula(std::vector<FrmYard>& helpers, int current, Prompter& prompter);

}  // namespace orv::forms
