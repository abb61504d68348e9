// Part of every test program: the environment that tests/CMakeLists.txt registers for it
// (kExpectedTestEnvironment, NAME=VALUE lines, generated per program) reaches its tests whole.
// Plain C++, as some test programs do not link Qt.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

extern const char* const kExpectedTestEnvironment;

TEST(TestEnvironment, EveryRegisteredVariableReachesTheTests) {
  std::istringstream lines(kExpectedTestEnvironment);
  int count = 0;
  for (std::string pair; std::getline(lines, pair); ++count) {
    const std::string::size_type equals = pair.find('=');
    ASSERT_NE(equals, std::string::npos) << pair;
    const std::string name = pair.substr(0, equals);
    const char* value = std::getenv(name.c_str());
    ASSERT_NE(value, nullptr) << name << " is not set";
    EXPECT_EQ(std::string(value), pair.substr(equals + 1)) << name;
  }
  EXPECT_GE(count, 1);
}
