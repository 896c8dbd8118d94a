// The command line writes its PDFs through the render library: it links QtGui, never the
// widget library, so it runs on a server without a display and starts without loading widgets.
#include <gtest/gtest.h>

#include "fixtures/process.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

#ifdef __linux__
TEST(CliLinkage, TheCommandLineLinksNoWidgets) {
  const auto r = orv::test::runProcess({"/usr/bin/ldd", ORVDEMIRBAS_CLI_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("libQt6Gui"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt6Widgets"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt6PrintSupport"), std::string::npos) << r.out;
}
#endif
