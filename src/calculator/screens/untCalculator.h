// TfrmCalculator "Hesap Makinesi": the desk calculator with its paper tape, memory, two
// currency buttons, five function keys, "&Fark" (the caller's second value) and "&Taşı"
// (hands the display back). Its memory, currency symbols and function keys are kept in
// ORVANCALC.INI when it closes.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "calculator/calculator.h"
#include "calculator/calculator_store.h"
#include "calculator/function_keys.h"
#include "data/aliases.h"
#include "data/database.h"
#include "data/session.h"

class CalculatorDisplay;
class QPushButton;

struct CalculatorContext {
  orv::db::Database* dataDb = nullptr;  // rates and function keys; none: both unavailable
  std::string settingsFile;             // ORVANCALC.INI
  orv::FormatSettings fs;
  std::string rateFormat = "#,###";     // the currency hints' rate
  double vatRate = 0;                   // KDV_ORANI of the function keys
  orv::Date today;

  // The active parameter folder, the settings file in the configuration folder and the
  // session's formats and general VAT rate.
  static CalculatorContext of(const orv::Session& session,
                              const std::string& configFolder = orv::configFolder());
};

class TfrmCalculator : public QDialog {
  Q_OBJECT

 public:
  TfrmCalculator(CalculatorContext context, double secondValue = 0, double startValue = 0,
                 QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmCalculator() override;

  // Runs the calculator; the display value after "&Taşı", else 0.
  static double run(const CalculatorContext& context, double secondValue, double startValue,
                    QWidget* parent);

  double result() const { return result_; }
  bool accepted() const { return accepted_; }
  const orv::calculator::Calculator& calculator() const { return calc_; }
  const orv::calculator::CalculatorSettings& settings() const { return settings_; }
  QPushButton* button(const QString& caption) const;
  // Tests answer the questions of the function keys and the currency symbol through these.
  void setAsk(orv::calculator::AskValue ask) { ask_ = std::move(ask); }
  void setSymbolAsk(std::function<std::optional<std::string>()> ask) { askSymbol_ = std::move(ask); }
  void assignFunction(int key, const orv::calculator::Formula& formula);
  void changeCurrency(int which, const std::string& symbol);
  void runFunction(int key);
  void convert(int which);

  void done(int r) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildLayout();
  QWidget* buildSideButtons();
  QWidget* buildFunctionRow();
  void loadSettings();
  void press(orv::calculator::Key key);
  void refresh();
  void renewCurrency(int which);
  void defineFunction(int key);
  void chooseCurrency(int which);
  void toggleFlat(bool flat);
  void addContextMenu(QPushButton* b, const QString& caption, std::function<void()> action);
  orv::calculator::FunctionValues functionValues() const;

  CalculatorContext ctx_;
  orv::Prompter* prompter_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::calculator::Calculator calc_;
  orv::calculator::CalculatorSettings settings_;
  std::array<orv::calculator::Formula, orv::calculator::kFunctionKeys> functions_;
  std::array<orv::calculator::Rates, 2> rates_;
  bool ratesAvailable_ = false;
  bool formulasAvailable_ = false;
  CalculatorDisplay* display_ = nullptr;
  std::array<QPushButton*, orv::calculator::kFunctionKeys> functionButtons_{};
  std::array<QPushButton*, 2> currencyButtons_{};
  orv::calculator::AskValue ask_;
  std::function<std::optional<std::string>()> askSymbol_;
  double result_ = 0;
  bool accepted_ = false;
};
