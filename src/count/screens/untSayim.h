// TFrmSayim ("Sabit Kıymet Sayım İşlemleri"): the counts of the active company in a list
// (latest date first), the open count's lines in a grid with the "Sayıldı" check box, and
// the commands of the count over the core operations of count/count.h.
#pragma once

#include <QDialog>

#include <memory>

#include "count/count.h"
#include "data/session.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TFrmSayim : public QDialog {
  Q_OBJECT

 public:
  // Questions and messages go to `prompter` when given (tests), else to message boxes.
  explicit TFrmSayim(orv::Session& session, QWidget* parent = nullptr,
                     orv::Prompter* prompter = nullptr);
  ~TFrmSayim() override;

  // The commands, also reached by their buttons and keys.
  void yeniSayim();
  void kaydet();
  void tarihDuzelt();
  void sayimSil();
  // Writes the list as an .xlsx file to the chosen path; an empty path does nothing.
  void excelKaydet(const QString& chosen);
  void satirEkle();       // the record search picks the card
  void satirSil();
  void sabitKiymetAra();  // the record search picks the card for the current line
  // The same with the card already picked (0: nothing picked).
  void satirEkle(long long card);
  void sabitKiymetAra(long long card);
  void topluAktar();
  void hepsiniIsaretle(bool sayildi);
  void sayimAc(int index);  // index in the count list

  QListWidget* sayimListesi() const { return counts_; }
  QTableWidget* grid() const { return grid_; }
  const orv::count::SayimListesi& liste() const { return list_; }
  QPushButton* excelButonu() const { return excel_; }

 protected:
  void done(int result) override;

 private:
  QPushButton* button(const QString& text, const QKeySequence& key, void (TFrmSayim::*slot)());
  void buildLayout();
  void fillCounts(long long select);
  void fillGrid();
  void gridChanged(int row, int column);
  bool askSaveChanges();
  long long currentCard() const;
  void selectCard(long long card);
  bool countDialog(const QString& title, QDate& date, QString& note);
  bool criteriaDialog(orv::assets::CardSelection& criteria);

  orv::Prompter& prompter() { return *prompter_; }

  orv::Session& session_;
  orv::Prompter* prompter_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  std::vector<orv::count::SayimBilgisi> countInfo_;
  orv::count::SayimListesi list_;
  bool savedHere_ = false;
  bool filling_ = false;
  QListWidget* counts_ = nullptr;
  QLineEdit* note_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* excel_ = nullptr;
};
