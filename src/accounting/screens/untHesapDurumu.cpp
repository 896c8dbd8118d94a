/*
 * Shows one account's monthly figures in a 15-row grid under five header labels, in one of three
 * kinds picked by checkable buttons. The constructor builds the widgets and then calls showKind
 * and showAccount, and each of them refills the grid. showAccount reloads data_ from HesapDurumu
 * for codes_[current_] and rewrites the header. showKind only switches which of data_'s three row
 * sets fillGrid draws. step moves current_ through the code list and reloads, so fillGrid must run
 * again after kind_, data_ or current_ changes.
 */
#include "accounting/screens/untHesapDurumu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/codes.h"
#include "common/format.h"

using namespace orv;
using namespace orv::accounting;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// The description of the entry whose code is `code`, or "".
std::string describe(const CodeList& list, const std::string& code) {
  // Entries are "code=description", and the text after the first '=' is returned. An entry without
  // '=' makes find return npos, npos + 1 wraps to 0, and the whole entry comes back.
  for (const auto& entry : list)
    if (listeKodu(entry) == code) return entry.substr(entry.find('=') + 1);
  return {};
}

// Captions per kind, indexed by the DurumTuru value cast to int, in the same order as the three
// kind buttons; they fill grid columns 1 to 4 after the month column.
const char* kColumns[3][4] = {{"Borç", "Alacak", "Borç Bakiye", "Alacak Bakiye"},
                              {"Giren Miktar", "Çıkan Miktar", "Kalan (+)", "Kalan (-)"},
                              {"Döviz Borç", "Döviz Alacak", "Döviz Borç Bakiye", "Döviz Alacak Bakiye"}};

}  // namespace

TfrmHesapDurumu::TfrmHesapDurumu(Session& session, db::Database& year, std::vector<std::string> codes, int current,
                                 QWidget* parent)
    : TfrmGenMain(parent), session_(session), year_(year), codes_(std::move(codes)), current_(current) {
  setWindowTitle(u("Hesap Durumu"));
  auto* layout = new QVBoxLayout(this);
  for (QLabel*& l : header_) {
    l = new QLabel;
    layout->addWidget(l);
  }
  header_[0]->setStyleSheet("font-weight: bold;");
  auto* kindBar = new QHBoxLayout;
  const char* captions[] = {"&Yerel Param Birimli", "&Miktarlı", "&Döviz Para Birimli"};
  // Button i shows kind i, so the order of the captions has to match the DurumTuru values and the
  // rows of kColumns.
  for (int i = 0; i < 3; ++i) {
    kinds_[i] = new QPushButton(u(captions[i]));
    kinds_[i]->setCheckable(true);
    connect(kinds_[i], &QPushButton::clicked, this, [this, i] { showKind(static_cast<DurumTuru>(i)); });
    kindBar->addWidget(kinds_[i]);
  }
  kindBar->addStretch(1);
  layout->addLayout(kindBar);
  // The 15 rows are the opening, twelve months, the closing and the total. The 5 columns are the
  // month name and four amounts.
  grid_ = new QTableWidget(15, 5);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setStyleSheet("QTableWidget::item:selected { background: red; color: white; }");
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* previous = new QPushButton(u("Ö&nceki"));
  auto* next = new QPushButton(u("&Sonraki"));
  auto* close = new QPushButton(u("&Kapat"));
  connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
  connect(next, &QPushButton::clicked, this, [this] { step(1); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addStretch(1);
  for (QPushButton* b : {previous, next, close}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // showKind runs before any account is loaded, so the first fill draws a default
  // HesapDurumuBilgisi; showAccount then loads the account and fills the grid again.
  showKind(DurumTuru::Yerel);
  showAccount();
  resize(760, 520);
}

void TfrmHesapDurumu::step(int by) {
  const int to = current_ + by;
  // Moves past either end are ignored, so "Ö&nceki" on the first account and "&Sonraki" on the
  // last do nothing.
  if (to < 0 || to >= static_cast<int>(codes_.size())) return;
  current_ = to;
  showAccount();
}

void TfrmHesapDurumu::showKind(DurumTuru kind) {
  kind_ = kind;
  for (int i = 0; i < 3; ++i) kinds_[i]->setChecked(i == static_cast<int>(kind));
  fillGrid();
}

QString TfrmHesapDurumu::headerText() const {
  QStringList lines;
  for (const QLabel* l : header_)
    if (!l->text().isEmpty()) lines << l->text();
  return lines.join('\n');
}

void TfrmHesapDurumu::showAccount() {
  auto d = HesapDurumu(year_, codes_[current_]);
  // A failed lookup shows an empty record with zero amounts instead of an error.
  data_ = d ? d.value() : HesapDurumuBilgisi{};
  const char sep = session_.company.accountGroupSeparator;
  const std::string masked = applyCodeMask(session_.accounting.accountMask, data_.hesapNo, sep ? 0 : 1, sep);
  header_[0]->setText(u("Hesap : ") + q(masked + " " + data_.hesapAdi));
  header_[1]->setText(data_.sonIslem.isNull()
                          ? u("Son Tarihi :")
                          : u("Son İşlem : ") + q(formatDate("dd/mm/yyyy", data_.sonIslem, formatSettings(session_.values))));
  header_[2]->setText(u("İşlem Sayısı : ") +
                      (data_.islemSayisi >= 1 ? QString::number(data_.islemSayisi) : QString()));
  std::string currency = describe(session_.codeLists.currencies, data_.doviz);
  // When the account's currency code has no description, the company's own currency is shown.
  if (currency.empty()) currency = describe(session_.codeLists.currencies, session_.company.currencyCode);
  header_[3]->setText(u("Döviz : ") + q(currency));
  header_[4]->setText(u("Stok Birimi: ") + q(describe(session_.codeLists.accounting[0], data_.detayHesap)));
  fillGrid();
}

void TfrmHesapDurumu::fillGrid() {
  const int k = static_cast<int>(kind_);
  QStringList headers{u("Aylar")};
  for (const char* c : kColumns[k]) headers << u(c);
  grid_->setHorizontalHeaderLabels(headers);
  const FormatSettings fs = formatSettings(session_.values);
  // Quantities use the amount3 picture; local and foreign amounts use amount2.
  const std::string& format = kind_ == DurumTuru::Miktar ? session_.formats.amount3 : session_.formats.amount2;
  for (int row = 0; row < 15; ++row) {
    // Row 0 is the opening, rows 1 to 12 are monthName(row) followed by the accounting year, row
    // 13 is the closing and row 14 the total.
    QString month = row == 0 ? u("Açılış") : row == 13 ? u("Kapanış") : row == 14 ? u("Toplam")
                                           : q(monthName(row) + " " + std::to_string(session_.values.accountingYear));
    const DurumSatiri& s = data_.satirlar[k][row];
    const double values[] = {s.borc, s.alacak, s.borcBakiye, s.alacakBakiye};
    const QColor colour = row % 2 == 0 ? QColor(0xF0, 0xEF, 0xEC) : QColor(Qt::white);
    grid_->setItem(row, 0, new QTableWidgetItem(month));
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(q(formatFloat(format, values[c], fs)) + "  ");
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, c + 1, item);
    }
    // Even rows get a light grey and odd rows white, across all five cells including the month.
    for (int c = 0; c < 5; ++c) grid_->item(row, c)->setBackground(colour);
  }
}
