// The manual pages name the version the programs print.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(Manual, PagesCarryTheVersion) {
  for (const char* page : {"kinkit.1", "kinkit-import.1", "kinkit-export.1"}) {
    std::ifstream f(std::string(KINKIT_SOURCE_DIR) + "/man/" + page);
    std::string th;
    std::getline(f, th);
    EXPECT_NE(th.find("\"KINKIT " KINKIT_VERSION "\""), std::string::npos) << page << ": " << th;
  }
}

}  // namespace
