// TFrmYeniHesap: the account card, "Yeni Hesap Tanımlama" for a new account and "Hesap
// Düzeltme İşlemi" for a correction. Four pages chosen by "&Bilgiler", "&Detay" (right 1026),
// "&Kurallar" (1028) and "&Notlar" (1030); the notes are Qt rich text. "&Tamam" accepts a
// correction, or a new code that fits its mask; the caller writes the card.
#pragma once

#include <QString>

#include "accounting/accounts.h"
#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/database.h"
#include "data/session.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QWidget;

class TFrmYeniHesap : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmYeniHesap(orv::Session& session, orv::db::Database& year, QWidget* parent = nullptr,
                orv::Prompter* prompter = nullptr);

  void startNew(const std::string& startCode);           // a new account from this code
  void startCorrection(const std::string& code, const orv::accounting::HesapKarti& card);

  orv::accounting::HesapKarti kart() const;
  std::string typedCode() const;                         // stripped of separators
  QString codeText() const;
  QLineEdit* codeBox() const { return code_; }
  QLineEdit* nameBox() const { return name_; }
  QTextEdit* notes() const { return notes_; }
  QTableWidget* rules() const { return rules_; }
  QPushButton* pageButton(int page) const { return pages_[page]; }
  int page() const;
  void showPage(int page);
  void tamam();                                          // "&Tamam"

  // "Kurallar" page: "&Ekle", "&Sil", and the panel of "&Düzenle" with its "T&amam".
  void addRule();
  void removeRule();
  void editRule(const QString& ruleEntry, double value);

 private:
  QWidget* buildInfo();
  QWidget* buildDetail();
  QWidget* buildRules();
  QWidget* buildNotes();
  void setMask(const std::string& mask, const std::string& code);
  void codeEdited();

  orv::Session& session_;
  orv::db::Database& year_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  std::string mask_;
  bool correction_ = false;
  QPushButton* pages_[4] = {};
  QStackedWidget* stack_ = nullptr;
  QLineEdit *code_ = nullptr, *name_ = nullptr;
  QComboBox* groups_[4] = {};
  QLineEdit *unvan_ = nullptr, *adres1_ = nullptr, *adres2_ = nullptr, *pkodu_ = nullptr, *ilce_ = nullptr,
            *il_ = nullptr, *ulke_ = nullptr, *tel_ = nullptr, *faks_ = nullptr, *email_ = nullptr;
  QComboBox *detay_ = nullptr, *doviz_ = nullptr, *masraf_ = nullptr;
  QTableWidget* rules_ = nullptr;
  QWidget* rulePanel_ = nullptr;
  QComboBox* ruleChoice_ = nullptr;
  QDoubleSpinBox* ruleValue_ = nullptr;
  QTextEdit* notes_ = nullptr;
};

// The Qt input mask of an account mask: each position an optional character, the separators
// shown as ".", or the group separator when the company has one.
QString accountInputMask(const std::string& mask, char groupSeparator);
