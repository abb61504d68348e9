#pragma once

// The names of a parameterised table's cases, so that a failure names its case. TCaseName makes
// each case's Name field the test's name (letters, digits and underscores, unique in the table).
// CaseNames::PrintTo shows a case as its Name wherever GoogleTest prints the parameter, as in the
// test list that ctest's test names come from, instead of the case's raw bytes; a test file takes
// it with `using CaseNames::PrintTo;` in the namespace of its cases.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Names each case of a table after its Name field.
struct TCaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& AInfo) const {
    return AInfo.param.Name;
  }
};

namespace CaseNames {

// Found by argument-dependent lookup through the using-declaration; being constrained, it wins
// over GoogleTest's own PrintTo for every case with a Name.
template <typename Case>
requires requires(const Case& ACase) {
  ACase.Name;
}
void PrintTo(const Case& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

}  // namespace CaseNames
