/*
 * Shows and edits the properties of one box of a form layout in a two-page dialog. Every widget is
 * filled from a copy of the box it is given, and box() reads the widgets back into a new box. The
 * constructor builds the "Değerler" and "Görünüm" pages, selects the source and then calls
 * sourceChanged itself, so the parameter labels and choices match the source before the stored
 * first parameter is put back. chooseColour changes only the background in the held copy. box()
 * starts from that copy, so fields no widget shows pass through unchanged, and it rebuilds the
 * frame string and caption from the widgets.
 */
#include "forms/screens/untRaporAlanOzellik.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/turkish.h"
#include "render/form_painter.h"

using orv::forms::FrmAlan;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Static lists are built once, on first call, and shared by every dialog; each one is the choice
// list of one source in sourceChanged.
const QStringList& systemWords() {
  static const QStringList words = {"Tarih", "Saat", "Gün", "Ay", "Yıl", "Gün-Yazı ile", "Ay-Yazı ile",
                                    "Kullanıcı Kodu", "Kullanıcı Adı", "Kullanıcı IP Adresi"};
  return words;
}

const QStringList& functionNames() {
  static const QStringList names = {
      "Yardımcı Formül", ">SıraNo", "Toplam Kayıt", "Sayfa No", "Toplam Sayfa", "Değerin Bir Bölümünü Yaz", "Topla",
      "Tarih Topla", "Dikdörtgen Çiz", "Üçgen Çiz", "Daire Çiz", "Resim Bas", "Sayı Yazı", "Sayfa Boyutu",
      "Koşullu Değer Yaz", "Aralıklı Yazı Yaz", "Ay Adı"};
  return names;
}

const QStringList& ledgerWords() {
  static const QStringList words = {"Tarih", "IlkDeger", "DOrani", "DTutar", "DAmortisman", "DBirikmisAmortisman",
                                    "NetDegerArtisi", "AmortismanOrani", "AmortismanTutari", "BirikmisAmortisman",
                                    "KasaDegeri"};
  return words;
}

// Shows a stored colour as the button's background through a style sheet; QColor::name() gives the
// "#rrggbb" form.
QString colourStyle(std::uint32_t rgb) {
  return QString("background-color: %1;").arg(orv::forms::formColor(rgb).name());
}

}  // namespace

TfrmRaporAlanSpecs::TfrmRaporAlanSpecs(const FrmAlan& box, const std::vector<orv::forms::FrmYard>& helpers,
                                       QWidget* parent)
    : QDialog(parent), box_(box), helpers_(helpers) {
  setWindowTitle("Alan Özellikleri");
  auto* tabs = new QTabWidget(this);

  auto* values = new QWidget;
  auto* form = new QFormLayout(values);
  name_ = new QLineEdit(q(box.alanAdi));
  name_->setMaxLength(orv::forms::kBoxNameWidth);
  source_ = new QComboBox;
  for (int k = 0; k < orv::forms::kSourceCount; ++k) source_->addItem(orv::forms::sourceName(k));
  param1Label_ = new QLabel;
  param1_ = new QComboBox;
  param1_->setEditable(true);
  param1_->lineEdit()->setMaxLength(orv::forms::kParam1Width);
  param2Label_ = new QLabel;
  param2_ = new QLineEdit(q(box.param2));
  param2_->setMaxLength(orv::forms::kParam2Width);
  QStringList helperNames;  // "Yardımcı Formül" takes the name of one of the layout's helpers
  for (const auto& h : helpers_) helperNames << q(h.adi);
  // The completer only suggests helper names while typing; any other text is still accepted and
  // returned by box().
  param2_->setCompleter(new QCompleter(helperNames, param2_));
  form->addRow("Alan Adı:", name_);
  form->addRow("Bilgi Kaynağı:", source_);
  form->addRow(param1Label_, param1_);
  form->addRow(param2Label_, param2_);
  tabs->addTab(values, "Değerler");

  auto* look = new QWidget;
  auto* lookForm = new QFormLayout(look);
  colour_ = new QPushButton;
  // A stored background of 0 is shown as white; chooseColour applies the same rule when it opens
  // the colour dialog.
  colour_->setStyleSheet(colourStyle(box.background == 0 ? orv::forms::kWhite : box.background));
  connect(colour_, &QPushButton::clicked, this, &TfrmRaporAlanSpecs::chooseColour);
  penStyle_ = new QComboBox;
  for (int i = 0; i <= 5; ++i) penStyle_->addItem(QString::number(i));
  // The code reads the frame as a pen-style digit followed by four side flags in the order Üst,
  // Sağ, Alt, Sol, the same shape box() writes; for example "21010" selects style 2 and ticks Üst
  // and Alt.
  const std::string frame = orv::forms::normalizedFrame(box.cerceve, true);
  penStyle_->setCurrentIndex(frame[0] - '0');
  auto* sidesRow = new QWidget;
  auto* sidesLayout = new QHBoxLayout(sidesRow);
  sidesLayout->setContentsMargins(0, 0, 0, 0);
  const char* sideNames[4] = {"Üst", "Sağ", "Alt", "Sol"};
  for (int i = 0; i < 4; ++i) {
    sides_[i] = new QCheckBox(sideNames[i]);
    sides_[i]->setChecked(frame[static_cast<size_t>(i + 1)] == '1');
    sidesLayout->addWidget(sides_[i]);
  }
  mask_ = new QLineEdit(q(box.maske));
  mask_->setMaxLength(orv::forms::kMaskWidth);
  // Rounding stays free text here; box() turns text that is not a whole number into 0.
  rounding_ = new QLineEdit(QString::number(box.yuvarla));
  direction_ = new QComboBox;
  direction_->addItems({"Yatay Sağ (0)", "Düşey Yukarı (90)", "Yatay Sol (180)", "Düşey Aşağı (270)"});
  // The stored direction is the item index 0 to 3, not the degrees in the captions; any other
  // value shows the first item.
  direction_->setCurrentIndex(box.yonu >= 0 && box.yonu <= 3 ? box.yonu : 0);
  lookForm->addRow("Arkaplan Rengi:", colour_);
  lookForm->addRow("Çizgi Şekli:", penStyle_);
  lookForm->addRow("Çerçeve:", sidesRow);
  lookForm->addRow("Maske:", mask_);
  lookForm->addRow("Yuvarlama:", rounding_);
  lookForm->addRow("Yazım Yönü:", direction_);
  tabs->addTab(look, "Görünüm");

  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);

  // The source combo already sits on index 0 after its items are added, so selecting source 0
  // emits no change signal; the explicit sourceChanged call covers that case. A source outside the
  // valid range falls back to 0.
  connect(source_, &QComboBox::currentIndexChanged, this, &TfrmRaporAlanSpecs::sourceChanged);
  const int kaynak = box.kaynak >= 0 && box.kaynak < orv::forms::kSourceCount ? box.kaynak : 0;
  source_->setCurrentIndex(kaynak);
  sourceChanged(kaynak);
  // Set only after sourceChanged, which clears the choices; when the combo is not editable
  // (sources 1 and 3), only a text that matches one of its items can be selected.
  param1_->setCurrentText(q(box.param1));
}

// The labels and choices of the two parameter boxes follow the source.
void TfrmRaporAlanSpecs::sourceChanged(int kaynak) {
  // Indexed directly by the source number, one label for each source 0 to 6.
  static const char* const firstLabels[] = {"Tablo Adı:",           "Sistem Değerleri:", "Sabit Text:",
                                            "Fonksiyon Adı:",       "Amortisan Değerleri:",
                                            "Döngülü İşlemler:",    "AralıklıDeğer Yaz:"};
  // Read before clear() so that text entered under one source is put back after switching to
  // another.
  const QString typed = param1_->currentText();
  param1Label_->setText(firstLabels[kaynak]);
  param2Label_->setText(kaynak == 0 ? "Tablo Alanının Adı:" : "Parametre:");
  param1_->clear();
  switch (kaynak) {
    case 0: param1_->addItem("KART"); break;
    case 1: param1_->addItems(systemWords()); break;
    case 3: param1_->addItems(functionNames()); break;
    case 4: param1_->addItems(ledgerWords()); break;
    case 5: param1_->addItems({"Dörtgen", "Sayac"}); break;
    default: break;
  }
  // Sources 1 and 3 allow only a listed choice; the others also take free text.
  param1_->setEditable(kaynak != 1 && kaynak != 3);
  param1_->setCurrentText(typed);
  // For system values and constant text the second parameter is disabled, but its text is kept and
  // box() still returns it.
  param2_->setEnabled(kaynak != 1 && kaynak != 2);
}

void TfrmRaporAlanSpecs::chooseColour() {
  const std::uint32_t rgb = box_.background == 0 ? orv::forms::kWhite : box_.background;
  const QColor chosen = QColorDialog::getColor(orv::forms::formColor(rgb), this);
  // A cancelled colour dialog returns an invalid colour and leaves the box unchanged.
  if (!chosen.isValid()) return;
  box_.background = orv::forms::storedColor(chosen);
  colour_->setStyleSheet(colourStyle(box_.background));
}

FrmAlan TfrmRaporAlanSpecs::box() const {
  // Starting from the held copy carries over the chosen background and every field this dialog
  // does not show.
  FrmAlan b = box_;
  b.alanAdi = name_->text().toStdString();
  b.kaynak = source_->currentIndex();
  b.param1 = param1_->currentText().toStdString();
  b.param2 = param2_->text().toStdString();
  // The frame is rebuilt in the same shape the constructor reads: pen style 3 with Sağ and Sol
  // ticked gives "30101".
  std::string frame(1, static_cast<char>('0' + penStyle_->currentIndex()));
  for (QCheckBox* side : sides_) frame += side->isChecked() ? '1' : '0';
  b.cerceve = frame;
  b.maske = mask_->text().toStdString();
  bool whole = false;
  // " 4 " reads as 4; text such as "12a" fails to convert and stores 0.
  const int rounding = rounding_->text().trimmed().toInt(&whole);
  b.yuvarla = whole ? rounding : 0;
  b.yonu = direction_->currentIndex();
  // Computed last because boxCaption reads the fields set above, the source among them.
  b.caption = orv::forms::boxCaption(b);
  return b;
}
