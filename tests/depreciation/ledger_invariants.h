// Invariants every computed ledger keeps: no negative depreciation, no book value below the
// trace value, and, for a revalued asset without any revaluation rate, revalued columns that
// equal the unrevalued ones.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/money.h"
#include "depreciation/engine.h"

namespace orv::depreciation::checks {

inline void expectSoundLedger(const std::vector<DefterSatiri>& rows, double trace,
                              const std::string& label) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const DefterSatiri& r = rows[i];
    EXPECT_GE(r.AmortismanTutari, -1e-9) << label << " row " << i;
    EXPECT_GE(r.DAmortisman, -1e-9) << label << " row " << i;
    EXPECT_GE(r.KasaDegeri, trace - 1e-6) << label << " row " << i;
  }
}

// A revalued ledger without rate rows: the revaluation changes nothing.
inline void expectRevaluedEqualsPlain(const std::vector<DefterSatiri>& rows, int kind,
                                      const std::string& label) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const DefterSatiri& r = rows[i];
    // Quarterly and monthly rows after the start year round the year to date where the plain
    // side rounds each period: the two may part by half a kuruş a period.
    const double tolerance = kind == Yillik ? 1e-6 : 0.005 * static_cast<double>(i + 1) + 1e-6;
    EXPECT_DOUBLE_EQ(r.DTutar, r.Ilkdeger) << label << " row " << i;
    EXPECT_NEAR(r.DBirikmisAmortisman, r.BirikmisAmortisman, tolerance) << label << " row " << i;
    EXPECT_NEAR(r.KasaDegeri, r.Ilkdeger - r.BirikmisAmortisman, tolerance)
        << label << " row " << i;
    EXPECT_DOUBLE_EQ(r.NetDegerArtisi, 0) << label << " row " << i;
    // Quarterly and monthly rows after the start year carry the year to date instead.
    if (kind == Yillik) {
      EXPECT_NEAR(r.DAmortisman, r.AmortismanTutari, 1e-6) << label << " row " << i;
    }
  }
}

// Every amount of every row is a whole number of sub-units, exactly as a double holds it, and
// the accumulation is the sum of the period amounts in sub-units.
inline void expectAmountsOnTheSubUnit(const std::vector<DefterSatiri>& rows, bool kurus1,
                                      const std::string& label) {
  long long accumulated = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const DefterSatiri& r = rows[i];
    for (double v : {r.Ilkdeger, r.DTutar, r.DAmortisman, r.DBirikmisAmortisman, r.NetDegerArtisi,
                     r.AmortismanTutari, r.BirikmisAmortisman, r.KasaDegeri}) {
      EXPECT_EQ(v, roundMoney(v, kurus1)) << label << " row " << i << " value " << v;
    }
    accumulated += toSubUnits(r.AmortismanTutari, kurus1);
    EXPECT_EQ(toSubUnits(r.BirikmisAmortisman, kurus1), accumulated) << label << " row " << i;
  }
}

}  // namespace orv::depreciation::checks
