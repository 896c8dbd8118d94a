#include "accounting/screens/UntFisPreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/accounts.h"
#include "app/screens/message_prompter.h"
#include "common/codes.h"
#include "common/format.h"

using namespace orv;
using namespace orv::accounting;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

enum Column { HesapNo, HesapAdi, Aciklama, Borc, Alacak, Sec, Kdv, Miktar, Birim, Doviz, DovizKuru, DovizBorc,
              DovizAlacak, MasrafMerkezi, ColumnCount };

// The symbol between "(" and ")" of a currency entry "code=name (symbol)".
QString currencySymbol(const CodeList& currencies, const std::string& code) {
  for (const auto& entry : currencies)
    if (listeKodu(entry) == code) {
      const QString e = q(entry);
      const int open = e.lastIndexOf('('), close = e.lastIndexOf(')');
      return open >= 0 && close > open ? e.mid(open + 1, close - open - 1) : QString();
    }
  return {};
}

QString wholeEntry(const CodeList& list, const std::string& code) {
  for (const auto& entry : list)
    if (listeKodu(entry) == code) return q(entry);
  return q(code);
}

}  // namespace

TFrmFisPreview::TFrmFisPreview(Session& session, db::Database& year, long long ulas, QWidget* parent,
                               Prompter* prompter)
    : TfrmGenMain(parent), session_(session), year_(year) {
  setWindowTitle(u("Muhasebe Fişi Ön İzleme Ekranı"));
  auto* layout = new QVBoxLayout(this);
  auto* head = new QGroupBox(u(" Fiş Açıklaması "));
  auto* headLayout = new QVBoxLayout(head);
  header_ = new QLabel;
  header_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note_ = new QLabel(u("Onaylı"));
  note_->setStyleSheet("color: red; font-weight: bold;");
  headLayout->addWidget(header_);
  headLayout->addWidget(note_);
  layout->addWidget(head);
  grid_ = new QTableWidget(0, ColumnCount);
  grid_->setHorizontalHeaderLabels({u("Hesap No"), u("Hesap Adı"), u("Açıklama"), u("Borç"), u("Alacak"), u("Seç"),
                                    u("KDV"), u("MIKTAR"), u("Birim"), u("Döviz"), u("Döviz Kuru"), u("Döviz Borç"),
                                    u("Döviz Alacak"), u("Masraf Merkezi")});
  for (int c = Sec; c < ColumnCount; ++c) grid_->setColumnHidden(c, true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(HesapAdi, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(Aciklama, QHeaderView::Stretch);
  layout->addWidget(grid_, 1);
  auto* sums = new QGroupBox(u(" Fiş Toplamları "));
  auto* g = new QGridLayout(sums);
  const char* captions[] = {"Borç", "Alacak", "Bakiye (B)", "Bakiye (A)"};
  for (int i = 0; i < 4; ++i) {
    totals_[i] = new QLabel;
    totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals_[i]->setFrameShape(QFrame::Panel);
    totals_[i]->setFrameShadow(QFrame::Sunken);
    g->addWidget(new QLabel(u(captions[i])), 0, i);
    g->addWidget(totals_[i], 1, i);
  }
  layout->addWidget(sums);
  grid_->hide();  // "Ön İzleme Hazırlanıyor. Lütfen Bekleyiniz..." while filling
  auto p = FisOnizleme(year_, ulas, session_.values.generalVatRate);
  MessagePrompter boxes(this);
  if (p) fill(*p);
  else (prompter ? *prompter : static_cast<Prompter&>(boxes)).message(MessageKind::Error, p.message());
  grid_->show();
  resize(880, 520);
}

QString TFrmFisPreview::amount(double value) const {
  return q(formatFloat(session_.formats.gridAmount, value, formatSettings(session_.values)));
}

QString TFrmFisPreview::accountText(const OnizlemeSatiri& line) const {
  const char sep = session_.company.accountGroupSeparator;
  if (!sep) return q(line.hesapNo);
  const std::string mask = line.hesapVar ? HesapMaskesi(year_, session_.accounting.accountMask, line.hesapNo, sep)
                                         : session_.accounting.accountMask;
  return q(applyCodeMask(mask, line.hesapNo, 0, sep));
}

void TFrmFisPreview::fill(const FisOnizlemesi& p) {
  const FisOzeti& h = p.baslik;
  const FormatSettings fs = formatSettings(session_.values);
  QStringList lines{u("Fiş No : %1    %2").arg(q(h.fisNo), q(fisTuruUzun(h.fisCinsi))),
                    u("Tarih : %1    Yevmiye No : %2    Belge No : %3")
                        .arg(q(formatDate("dd/mm/yyyy", h.tarih, fs)))
                        .arg(h.yevmiyeNo)
                        .arg(q(h.belgeNo))};
  QStringList codes;
  for (int i = 0; i < 4; ++i) codes << u("Özel Kod -%1 : %2").arg(i + 1).arg(q(h.kod[i]));
  lines << codes.join("    ");
  for (const auto& a : h.aciklama) lines << q(a);
  header_->setText(lines.join('\n'));
  note_->setVisible(h.onay);
  grid_->setRowCount(static_cast<int>(p.satirlar.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const OnizlemeSatiri& l = p.satirlar[row];
    const QString cells[ColumnCount] = {accountText(l), q(l.hesapAdi), q(l.aciklama), amount(l.borc), amount(l.alacak),
                                        QString(), QString::number(l.kdv), QString::number(l.miktar), QString(),
                                        currencySymbol(session_.codeLists.currencies, l.doviz),
                                        QString::number(l.dovizKuru), amount(l.dBorc), amount(l.dAlacak),
                                        wholeEntry(session_.codeLists.costCentres, l.masrafMerkezi)};
    for (int c = 0; c < ColumnCount; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == Borc || c == Alacak) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, c, item);
    }
  }
  const double values[] = {p.toplamBorc, p.toplamAlacak, p.bakiyeBorc, p.bakiyeAlacak};
  for (int i = 0; i < 4; ++i) totals_[i]->setText(amount(values[i]));
}

QString TFrmFisPreview::headerText() const { return header_->text(); }

QStringList TFrmFisPreview::totals() const {
  QStringList out;
  for (const QLabel* l : totals_) out << l->text();
  return out;
}
