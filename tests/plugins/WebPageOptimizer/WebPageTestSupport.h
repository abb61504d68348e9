#pragma once

// What the web page optimizer's table tests share: the names of a table's cases, and the check
// that a call raises the tag-match error with the given markers.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "foundation/StringBuilder.h"
#include "testutil/QtPrint.h"

// Names each case of a table after its Name field.
struct TCaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& AInfo) const {
    return AInfo.param.Name;
  }
};

// ACall, given AInput, raises EkqTagMatchError with the markers AStart and AEnd.
template <typename Call>
void ExpectTagMatchError(const char* AInput, Call ACall, const QString& AStart,
                         const QString& AEnd) {
  try {
    ACall();
    ADD_FAILURE() << "no tag-match error for " << AInput;
  } catch (const EkqTagMatchError& E) {
    EXPECT_EQ(E.StartTag(), AStart) << AInput;
    EXPECT_EQ(E.EndTag(), AEnd) << AInput;
  }
}
