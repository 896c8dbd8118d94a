// Money kept to the company's sub-unit: kuruş when the company carries them (Kurus1), whole
// units otherwise. Every amount is rounded half away from zero as it is computed, and sums are
// taken in whole sub-units (64-bit integers), never in running doubles, so that a total is
// exactly the sum of the amounts shown above it.
#pragma once

#include <string>

namespace orv {

// Sub-units per unit: 100 with kuruş, 1 without.
inline long long subUnitsPerUnit(bool kurus1) { return kurus1 ? 100 : 1; }
inline int moneyDecimals(bool kurus1) { return kurus1 ? 2 : 0; }

// The amount in whole sub-units, halves away from zero, judged on the amount's 15 significant
// digits (1.005 -> 101 kuruş, -2.675 -> -268). Non-finite amounts give 0.
long long toSubUnits(double amount, bool kurus1);
double fromSubUnits(long long units, bool kurus1);

// The amount rounded to the sub-unit: fromSubUnits(toSubUnits(amount)).
double roundMoney(double amount, bool kurus1);

// True when the amount carries more decimals than the company keeps (12.345 with kuruş,
// 12.5 without), judged on its 15 significant digits.
bool hasMoreDecimalsThanSubUnit(double amount, bool kurus1);

// Why such an amount is refused, naming the company setting: "en çok 2 ondalık hane ..." with
// kuruş, "tam sayı olmalıdır ..." without.
std::string subUnitRule(bool kurus1);

// "1234.50", "-0.05", "1235" (no kuruş): the plain decimal text of an amount for files read
// by other programs; '.' as the separator unless given, never an exponent, never "-0.00".
std::string moneyText(double amount, bool kurus1, char decimalSeparator = '.');

// A running total of rounded amounts.
class MoneySum {
 public:
  explicit MoneySum(bool kurus1) : kurus1_(kurus1) {}
  void add(double amount) { units_ += toSubUnits(amount, kurus1_); }
  void addUnits(long long units) { units_ += units; }
  MoneySum& operator+=(double amount) { add(amount); return *this; }
  long long units() const { return units_; }
  double value() const { return fromSubUnits(units_, kurus1_); }
  bool kurus1() const { return kurus1_; }

 private:
  bool kurus1_;
  long long units_ = 0;
};

}  // namespace orv
