/*
 * Runs the "Döviz Bilgileri" dialog: a date box picks a day, whose rates are read through
 * loadDailyRates into DailyRatesModel and written back through saveDailyRates, while a stacked
 * widget swaps the rate grid for the CurrencyModel grid. Every change of date ends in dateEdited,
 * which either loads the day or, for an invalid text, empties the rate cells and the status bar.
 * Moving the current row of the rate grid refreshes the previous-day rates in the status bar. Read
 * and save errors go to the prompter, a BoxPrompter owned by the dialog unless the caller passes
 * one.
 */
#include "definitions/screens/untDoviz.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/screens/date_box.h"
#include "calculator/screens/ORVANCalculator.h"
#include "definitions/currency_rates.h"
#include "definitions/screens/rate_models.h"
#include "definitions/screens/rate_screens_common.h"

using namespace orv;
using namespace orv::screens;

namespace {

// Rate cells: the indicator image after the right-aligned number; typed in an amount box with
// the drop-down calculator.
class RateDelegate : public CalcDelegate {
 public:
  using CalcDelegate::CalcDelegate;

 protected:
  // Moves the model's decoration, the indicator icon, from its default left side to the right of
  // the number.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    CalcDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Right;
  }
};

// The look shared by both grids: one cell selected at a time, fixed 22-pixel rows with no row
// header, and editing started by any key; a cell still edits only if its model's flags allow it.
QTableView* makeGrid(QWidget* parent) {
  auto* v = new QTableView(parent);
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(22);
  v->setStyleSheet("QTableView::item:selected { background: navy; color: white; }");
  v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  return v;
}

}  // namespace

TfrmDoviz::TfrmDoviz(Session& session, QWidget* parent, Prompter* prompter)
    : QDialog(parent), session_(session) {
  // prompter_ is settled before the models are built, because CurrencyModel keeps a reference to
  // it.
  if (!prompter) ownPrompter_ = std::make_unique<BoxPrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  // Both models must exist before buildLayout, whose grids are bound to them.
  rates_ = std::make_unique<DailyRatesModel>(session_);
  currencies_ = std::make_unique<CurrencyModel>(session_, *prompter_);
  setWindowTitle("Döviz Bilgileri");
  buildLayout();
  currencies_->reload();
  // Runs dateEdited, which loads today's rates and names the weekday.
  setDate(Date::today());
  resize(460, 420);
}

TfrmDoviz::~TfrmDoviz() = default;

void TfrmDoviz::open(Session& session, QWidget* parent) {
  // The viewing right is checked before anything is built; on refusal the error box appears and no
  // dialog is created.
  if (!session.hasRight(definitions::kRightCurrencyRates)) {
    BoxPrompter(parent).message(MessageKind::Error,
                                "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
    return;
  }
  TfrmDoviz screen(session, parent);
  // exec blocks until the dialog closes, so the local screen lives as long as it is shown.
  screen.exec();
}

void TfrmDoviz::buildLayout() {
  auto* btKapat = new QPushButton("Kapat", this);
  btSakla_ = new QPushButton("Sakla", this);
  auto* btCagir = new QPushButton("Çağır", this);
  btDovizler_ = new QPushButton("Dövizler", this);
  btDovizler_->setCheckable(true);
  // Sakla is enabled only with the change right; save checks the same right again, so a direct
  // call also does nothing without it.
  btSakla_->setEnabled(session_.hasRight(definitions::kRightChangeCurrencyRates));
  // Without auto-default, Enter in the date box or a grid does not press one of these buttons.
  for (auto* b : {btKapat, btSakla_, btCagir, btDovizler_}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  for (auto* b : {btKapat, btSakla_, btCagir, btDovizler_}) buttons->addWidget(b);
  buttons->addStretch();

  dateEdit_ = new DateBox(session_, this);
  dateEdit_->setFixedWidth(90);
  // Lets eventFilter empty the previous-day panels when the date box takes the focus.
  dateEdit_->installEventFilter(this);
  auto* back = new QPushButton("◀", this);
  auto* forward = new QPushButton("▶", this);
  for (auto* b : {back, forward}) {
    b->setFixedWidth(28);
    b->setAutoDefault(false);
  }
  weekday_ = new QLabel(this);
  weekday_->setStyleSheet("color: navy; font-weight: bold;");
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(new QLabel("Tarih:", this));
  dateRow->addWidget(dateEdit_);
  dateRow->addWidget(back);
  dateRow->addWidget(forward);
  dateRow->addWidget(weekday_);
  dateRow->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(dateRow);
  layout->addWidget(buildGrids(), 1);
  layout->addWidget(buildStatusBar());

  connect(btKapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(btSakla_, &QPushButton::clicked, this, &TfrmDoviz::save);
  connect(btCagir, &QPushButton::clicked, this, &TfrmDoviz::load);
  connect(btDovizler_, &QPushButton::toggled, this, &TfrmDoviz::setCurrenciesShown);
  connect(back, &QPushButton::clicked, this, [this] { moveDay(-1); });
  connect(forward, &QPushButton::clicked, this, [this] { moveDay(1); });
  // textEdited comes only from typing; setDateText and setDate call dateEdited themselves.
  connect(dateEdit_, &QLineEdit::textEdited, this, &TfrmDoviz::dateEdited);
  connect(ratesView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TfrmDoviz::showPrevious);
}

// The rate grid and the currency grid, one shown at a time.
QWidget* TfrmDoviz::buildGrids() {
  ratesView_ = makeGrid(this);
  ratesView_->setModel(rates_.get());
  // Only Buy and Sell get the amount box with calculator, formatted with the session's settings;
  // the view is the delegate's parent and deletes it.
  ratesView_->setItemDelegate(new RateDelegate({DailyRatesModel::Buy, DailyRatesModel::Sell},
                                                formatSettings(session_.values), ratesView_));
  // The code stays in the model for entries() but is not shown.
  ratesView_->setColumnHidden(DailyRatesModel::Code, true);
  ratesView_->setColumnWidth(DailyRatesModel::Name, 130);
  ratesView_->setColumnWidth(DailyRatesModel::Buy, 120);
  ratesView_->horizontalHeader()->setStretchLastSection(true);
  currencyView_ = makeGrid(this);
  currencyView_->setModel(currencies_.get());
  currencyView_->setColumnWidth(1, 200);
  currencyView_->horizontalHeader()->setStretchLastSection(true);
  // Insert and Ctrl+Delete on this grid are taken by eventFilter.
  currencyView_->installEventFilter(this);
  stack_ = new QStackedWidget(this);
  stack_->addWidget(ratesView_);
  stack_->addWidget(currencyView_);
  return stack_;
}

// "Önceki Gün:" and the previous buying and selling rate of the selected currency.
QStatusBar* TfrmDoviz::buildStatusBar() {
  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  status->setMinimumHeight(26);
  previousBuy_ = new QLabel(this);
  previousSell_ = new QLabel(this);
  status->addWidget(new QLabel("Önceki Gün:", this));
  status->addWidget(previousBuy_, 1);
  status->addWidget(previousSell_, 1);
  return status;
}

void TfrmDoviz::setDateText(const QString& text) {
  dateEdit_->setText(text);
  dateEdited();
}

void TfrmDoviz::setDate(Date d) {
  dateEdit_->setDate(d);
  dateEdited();
}

// A valid date loads its rates and shows its weekday; an invalid one empties the rate cells.
void TfrmDoviz::dateEdited() {
  const Date d = dateEdit_->date();
  // An unreadable text gives a null date; date_ is reset so moveDay, load and save ignore the day
  // until a valid one is typed.
  if (d.isNull()) {
    date_ = Date();
    weekday_->setText("-");
    rates_->clearRates();
    clearPrevious();
    return;
  }
  date_ = d;
  weekday_->setText(qs(formatDate("dddd", date_, formatSettings(session_.values))));
  load();
}

QString TfrmDoviz::weekdayText() const { return weekday_->text(); }

void TfrmDoviz::moveDay(int days) {
  // With no valid date there is nothing to step from; going through setDate reruns dateEdited, so
  // the box text, weekday and rates follow the new day.
  if (date_.isNull()) return;
  setDate(date_.addDays(days));
}

void TfrmDoviz::load() {
  // Without a valid date or an open parameter database the grid keeps what it shows.
  if (date_.isNull() || !session_.parameterDb) return;
  try {
    // Editability is decided anew on every load from the change right.
    const bool editable = session_.hasRight(definitions::kRightChangeCurrencyRates);
    rates_->setRates(definitions::loadDailyRates(*session_.parameterDb, date_), editable);
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Döviz kurları okunamadı: ") + e.what());
  }
  // Runs even after a failed read, so the status bar matches whatever row is current.
  showPrevious();
}

void TfrmDoviz::save() {
  if (!session_.hasRight(definitions::kRightChangeCurrencyRates) || date_.isNull()) return;
  auto saved = definitions::saveDailyRates(session_, date_, rates_->entries());
  // On failure the core's message is shown as it is and the grid is not reloaded, so the typed
  // cells stay for correction.
  if (!saved) {
    prompter_->message(MessageKind::Error, saved.message());
    return;
  }
  prompter_->message(MessageKind::Information, definitions::kDailyRatesSaved);
  // Reloading after a save shows what was stored, including the previous-day values.
  load();
}

void TfrmDoviz::setCurrenciesShown(bool on) {
  // When called directly, setChecked emits toggled and re-enters this method, which does the
  // switch; back in this call the next check then finds the stack already switched and returns.
  if (btDovizler_->isChecked() != on) btDovizler_->setChecked(on);  // comes back here
  if (on == currenciesShown()) return;
  if (on) {
    currencies_->reload();
    stack_->setCurrentWidget(currencyView_);
  } else {
    stack_->setCurrentWidget(ratesView_);
    load();  // the rate grid is rebuilt from the currency table
  }
}

bool TfrmDoviz::currenciesShown() const { return stack_->currentWidget() == currencyView_; }

void TfrmDoviz::showPrevious() {
  // The current row is -1 when nothing is selected; a null result empties both panels.
  const auto* k = rates_->rateAt(ratesView_->currentIndex().row());
  if (!k) return clearPrevious();
  previousBuy_->setText(rates_->amountText(k->oncekiAlis));
  previousSell_->setText(rates_->amountText(k->oncekiSatis));
}

void TfrmDoviz::clearPrevious() {
  previousBuy_->clear();
  previousSell_->clear();
}

QString TfrmDoviz::previousText() const {
  return previousBuy_->text() + " / " + previousSell_->text();
}

void TfrmDoviz::keyPressEvent(QKeyEvent* event) {
  // Escape on the currency page goes back to the rates; on the rate page it reaches QDialog, which
  // rejects.
  if (event->key() == Qt::Key_Escape && currenciesShown()) {
    setCurrenciesShown(false);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TfrmDoviz::eventFilter(QObject* watched, QEvent* event) {
  // The panels belong to the day being replaced; load fills them again through showPrevious.
  if (watched == dateEdit_ && event->type() == QEvent::FocusIn) clearPrevious();
  if (watched == currencyView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The blank row is consumed here and, as CurrencyModel states, is saved once it gets its code.
    if (key->key() == Qt::Key_Insert) {
      currencies_->appendBlank();
      currencyView_->setCurrentIndex(currencies_->index(currencies_->rowCount() - 1, 0));
      return true;
    }
    // Ctrl+Delete is consumed even with no current row or a No answer; only Yes removes the
    // currency.
    if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
      const int row = currencyView_->currentIndex().row();
      if (row >= 0 && prompter_->confirm(MessageKind::Confirmation,
                                         "Seçili döviz tanımı silinsin mi?") == Answer::Yes)
        currencies_->removeCurrency(row);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
