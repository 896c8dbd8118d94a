// Rounding amounts to the sub-unit, their sums and their plain text.
#include "common/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

struct RoundCase {
  double amount;
  bool kurus1;
  long long units;
};

class ToSubUnitsTest : public testing::TestWithParam<RoundCase> {};

TEST_P(ToSubUnitsTest, RoundsHalvesAwayFromZeroOnTheDigitsShown) {
  const RoundCase& c = GetParam();
  // toSubUnits counts hundredths when kurus1 is true and whole units when it is false.
  EXPECT_EQ(toSubUnits(c.amount, c.kurus1), c.units) << c.amount;
}

// Rounding follows the decimal digits the double prints as, not its binary value. 1.005 gives 101,
// and 2.675 gives 268 (-268 when negative). Anything that rounds to zero gives 0, and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(Amounts, ToSubUnitsTest, testing::Values(
    RoundCase{4938.268, true, 493827},
    RoundCase{2406.3914999999997, true, 240639},
    RoundCase{1.005, true, 101},               // held as 1.00499999...
    RoundCase{2.675, true, 268},
    RoundCase{-2.675, true, -268},
    RoundCase{0.125, true, 13},
    RoundCase{-0.004, true, 0},
    RoundCase{6047232.869999998, true, 604723287},
    RoundCase{6047232.870000005, true, 604723287},
    RoundCase{250000.05000000002, true, 25000005},
    RoundCase{-1.4551915228366852e-11, true, 0},
    RoundCase{12.5, false, 13},
    RoundCase{-12.5, false, -13},
    RoundCase{12.49, false, 12},
    RoundCase{1234567890123.455, true, 123456789012346},
    RoundCase{std::numeric_limits<double>::quiet_NaN(), true, 0}));

TEST(MoneyTest, RoundMoneyGivesTheSameDoubleAsTheDecimalText) {
  // roundMoney returns the double nearest the rounded decimal, so it equals the literal 4938.27
  // exactly. With kurus1 false, 617.2825 goes to 617.
  EXPECT_EQ(roundMoney(4938.268, true), 4938.27);
  EXPECT_EQ(roundMoney(0.1 + 0.2, true), 0.3);
  EXPECT_EQ(roundMoney(617.2825, false), 617.0);
}

TEST(MoneyTest, SumsInSubUnitsFootWhereDoublesDrift) {
  MoneySum sum(true);
  double drifting = 0;
  // Adding 0.1 a thousand times as doubles drifts away from 100. The sum kept in sub-units stays
  // at exactly 10000 hundredths.
  for (int i = 0; i < 1000; ++i) {
    sum.add(0.1);
    drifting += 0.1;
  }
  EXPECT_EQ(sum.units(), 10000);
  EXPECT_EQ(sum.value(), 100.0);
  EXPECT_NE(drifting, 100.0);
}

TEST(MoneyTest, SumRoundsEachAmountBeforeAdding) {
  MoneySum sum(true);
  // Each 0.004 rounds to 0 sub-units when it is added. Three of them stay 0, where the raw total
  // 0.012 would round to 1.
  sum += 0.004;  // each shows as 0.00
  sum += 0.004;
  sum += 0.004;
  EXPECT_EQ(sum.units(), 0);
}

TEST(MoneyTest, TellsAmountsWithMoreDecimalsThanTheCompanyKeeps) {
  EXPECT_FALSE(hasMoreDecimalsThanSubUnit(12.34, true));
  EXPECT_FALSE(hasMoreDecimalsThanSubUnit(0.1 + 0.2, true));  // 0.30000000000000004 shows as 0.3
  EXPECT_TRUE(hasMoreDecimalsThanSubUnit(12.345, true));
  EXPECT_FALSE(hasMoreDecimalsThanSubUnit(12, false));
  EXPECT_TRUE(hasMoreDecimalsThanSubUnit(12.5, false));
  // A whole negative amount has no decimals beyond the sub-unit.
  EXPECT_FALSE(hasMoreDecimalsThanSubUnit(-500000, true));
}

TEST(MoneyTest, PlainTextHasNoExponentNoiseOrNegativeZero) {
  // moneyText prints fixed decimals: two with kurus1, none without. The decimal separator can be
  // chosen, and a tiny negative leftover prints unsigned as "0.00".
  EXPECT_EQ(moneyText(5e+05, true), "500000.00");
  EXPECT_EQ(moneyText(250000.05000000002, true), "250000.05");
  EXPECT_EQ(moneyText(-1.4551915228366852e-11, true), "0.00");
  EXPECT_EQ(moneyText(-0.05, true), "-0.05");
  EXPECT_EQ(moneyText(3e+05, false), "300000");
  EXPECT_EQ(moneyText(-1234.5, true, ','), "-1234,50");
}

}  // namespace
}  // namespace orv
