// TFrmSonucEkran ("Toplu İşlemler Sonuç Ekranı"): the result lines of a bulk run, one per
// card, each "<digit>=<text>" drawn with its mark: "x" on red (not eligible), "+" (computed
// and stored), "!" on grey (computed but not stored).
#pragma once

#include <string>
#include <vector>

#include "app/screens/untGenMain.h"

class QListWidget;

inline constexpr const char* kSonucEkranBaslik = "Toplu İşlemler Sonuç Ekranı";

class TFrmSonucEkran : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmSonucEkran(const std::vector<std::string>& satirlar, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
};
