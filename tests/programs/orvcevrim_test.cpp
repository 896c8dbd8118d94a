// orvcevrim as a real process: started with an argument list it converts once (exit 0), a
// second run is refused (exit 4), a wrong argument list is a usage error (exit 1).
#include <gtest/gtest.h>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"

#ifndef ORVCEVRIM_PATH
#error "ORVCEVRIM_PATH must name the orvcevrim program"
#endif

TEST(Orvcevrim, ConvertsOnceAndRefusesASecondRun) {
  orv::test::TempDataRoot root;
  root.addCompany("ESKI");
  {
    orv::Session s = root.session("ESKI");
    orv::db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "1";
    k.Alis_Tutari = 2500000000;
    orv::db::KartRepository(*s.companyDb).insert(k);
  }
  const std::vector<std::string> argv = {ORVCEVRIM_PATH, root.companyFolder("ESKI"), "3", root.root(),
                                         "ESKI", "2004"};
  const auto first = orv::test::runProcess(argv);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto second = orv::test::runProcess(argv);
  EXPECT_EQ(second.exitCode, 4);
  EXPECT_NE(second.err.find("Tekrar yapamazsınız!"), std::string::npos) << second.err;
  EXPECT_EQ(orv::test::runProcess({ORVCEVRIM_PATH, "yalnız"}).exitCode, 1);
  orv::Session s = root.session("ESKI");
  EXPECT_DOUBLE_EQ(orv::db::KartRepository(*s.companyDb).nextSlice(0, 1)[0].Alis_Tutari, 2500);
}
