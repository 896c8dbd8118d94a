// Rounding of amounts to the sub-unit and their plain text.
#include "common/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/decimal.h"

namespace orv {
namespace {

// Beyond this many sub-units a double no longer holds every whole number.
constexpr double kLargestExact = 9007199254740992.0;  // 2^53

long long roundedDigits(double amount, int decimals) {
  const DecimalDigits d = roundDecimalDigits(toDecimalDigits(amount), decimals);
  long long units = 0;
  const std::string whole = d.integerDigits() + d.fractionDigits(decimals);
  for (char c : whole) units = units * 10 + (c - '0');
  return d.negative ? -units : units;
}

}  // namespace

long long toSubUnits(double amount, bool kurus1) {
  if (!std::isfinite(amount)) return 0;
  const double scaled = amount * static_cast<double>(subUnitsPerUnit(kurus1));
  if (std::fabs(scaled) >= kLargestExact) return static_cast<long long>(std::trunc(scaled));
  const double whole = std::trunc(scaled);
  const double fraction = std::fabs(scaled - whole);
  // Near a half the binary value may sit just below what the user typed (1.005 is held as
  // 1.00499999...): decide on the decimal digits then. Elsewhere plain rounding agrees.
  const double tolerance = std::max(1e-7, std::fabs(scaled) * 1e-14);
  if (std::fabs(fraction - 0.5) <= tolerance) return roundedDigits(amount, moneyDecimals(kurus1));
  const long long units = static_cast<long long>(whole);
  if (fraction < 0.5) return units;
  return scaled < 0 ? units - 1 : units + 1;
}

double fromSubUnits(long long units, bool kurus1) {
  return kurus1 ? static_cast<double>(units) / 100.0 : static_cast<double>(units);
}

double roundMoney(double amount, bool kurus1) {
  return fromSubUnits(toSubUnits(amount, kurus1), kurus1);
}

bool hasMoreDecimalsThanSubUnit(double amount, bool kurus1) {
  if (!std::isfinite(amount)) return false;
  const DecimalDigits d = toDecimalDigits(amount);
  return static_cast<int>(d.digits.size()) - d.pointPos > moneyDecimals(kurus1);
}

std::string subUnitRule(bool kurus1) {
  return kurus1 ? "firma tutarları kuruşuyla tutuyor (Kurus1): en çok 2 ondalık hane olabilir"
                : "firma kuruş kullanmıyor (Kurus1 kapalı): tutar tam sayı olmalıdır";
}

std::string moneyText(double amount, bool kurus1, char decimalSeparator) {
  const long long units = toSubUnits(amount, kurus1);
  const unsigned long long magnitude =
      units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
  char buf[48];
  if (!kurus1) {
    std::snprintf(buf, sizeof buf, "%s%llu", units < 0 ? "-" : "", magnitude);
  } else {
    std::snprintf(buf, sizeof buf, "%s%llu%c%02llu", units < 0 ? "-" : "", magnitude / 100,
                  decimalSeparator, magnitude % 100);
  }
  return buf;
}

}  // namespace orv
