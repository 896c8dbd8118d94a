// The asset card's four account fields: the account search of the linked accounting company
// ("..." or "?" in the field) and the name of the account beside each field.
#include <QLabel>
#include <QLineEdit>

#include "accounting/accounts.h"
#include "accounting/screens/untHesapArama.h"
#include "assets/card_values.h"
#include "assets/screens/untKart.h"
#include "common/codes.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
QString fieldName(int field) { return QString("MuhKod%1").arg(field + 1); }
}  // namespace

void TfrmKart::lookupAccount(int field) {
  auto* box = static_cast<QLineEdit*>(fields_[fieldName(field)]);
  const QString chosen = HesapSec(session_, box->text(), this, ownPrompter_ ? nullptr : prompter_);
  if (chosen.isEmpty()) return;
  box->setText(qs(orv::assets::maskeliHesapKodu(session_, chosen.toStdString())));
  markChanged();
  showAccountName(field);
  box->setFocus();
}

// The name of the account typed in the field (separators removed), or nothing when the
// company has no chart of accounts or no such account.
void TfrmKart::showAccountName(int field) {
  if (!accountingYear_) accountingYear_ = openAccountingYear(session_);
  const std::string code = orv::stripCode(static_cast<QLineEdit*>(fields_[fieldName(field)])->text().toStdString(),
                                          session_.company.accountGroupSeparator);
  std::optional<std::string> name;
  if (accountingYear_ && !code.empty()) {
    try {
      name = orv::accounting::hesapAdi(*accountingYear_, code);
    } catch (const orv::db::DbError&) {
      name.reset();  // an unreadable chart shows no names, as without a link
    }
  }
  accountNames_[field]->setText(qs(name.value_or("")));
}

QString TfrmKart::accountName(int field) const { return accountNames_[field]->text(); }
