// TFrmKartKopyala ("Sabit Kıymet Kartı Kopyalama Bölümü"): a series of new cards with
// consecutive codes in a chosen department, made from the card on screen. The list shows each
// proposed code and whether it is taken; at the end the screen lists the created and the
// refused codes.
#pragma once

#include <vector>

#include "app/screens/untGenMain.h"
#include "assets/card_copy.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

class TFrmKartKopyala : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmKartKopyala(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                  const orv::db::KartRow& kaynak, QWidget* parent = nullptr);
  QComboBox* departmentBox() const { return department_; }
  QLineEdit* codeEdit() const { return code_; }
  QSpinBox* countBox() const { return count_; }
  QListWidget* list() const { return list_; }
  const std::vector<orv::assets::KopyaSatiri>& lines() const { return lines_; }
  const std::vector<orv::assets::KopyaSonucu>& results() const { return results_; }
  // The summary of the run shown at its end.
  QString resultText() const;

  // Right 95, then the screen. True when cards were created.
  static bool kopyala(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                      const orv::db::KartRow& kaynak, QWidget* parent);

 public slots:
  void lastNumber();   // "Son Numarayı Al"
  void showCodes();    // "Yeni Kodları Gör"
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillList();
  std::string sourceText() const;

  orv::Session& session_;
  orv::locks::RecordLocks& locks_;
  orv::Prompter& prompter_;
  orv::db::KartRow kaynak_;
  QComboBox* department_ = nullptr;
  QLineEdit* code_ = nullptr;
  QSpinBox* count_ = nullptr;
  QListWidget* list_ = nullptr;
  std::vector<orv::assets::KopyaSatiri> lines_;
  std::vector<orv::assets::KopyaSonucu> results_;
};
