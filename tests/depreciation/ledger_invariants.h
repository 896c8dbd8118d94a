// Invariants every computed ledger keeps: no negative depreciation, no book value below the
// trace value, and, for a revalued asset without any revaluation rate, revalued columns that
// equal the unrevalued ones.
#pragma once

#include <gtest/gtest.h>

#include <vector>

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
    EXPECT_DOUBLE_EQ(r.DTutar, r.Ilkdeger) << label << " row " << i;
    EXPECT_NEAR(r.DBirikmisAmortisman, r.BirikmisAmortisman, 1e-6) << label << " row " << i;
    EXPECT_NEAR(r.KasaDegeri, r.Ilkdeger - r.BirikmisAmortisman, 1e-6) << label << " row " << i;
    EXPECT_DOUBLE_EQ(r.NetDegerArtisi, 0) << label << " row " << i;
    // Quarterly and monthly rows after the start year carry the year to date instead.
    if (kind == Yillik) {
      EXPECT_NEAR(r.DAmortisman, r.AmortismanTutari, 1e-6) << label << " row " << i;
    }
  }
}

}  // namespace orv::depreciation::checks
