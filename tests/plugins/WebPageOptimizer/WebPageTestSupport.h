#pragma once

// What the web page optimizer's table tests share: the names of a table's cases
// (testutil/CaseName.h), and the check that a call raises the tag-match error with the given
// markers.

#include <gtest/gtest.h>

#include <QString>

#include "foundation/StringBuilder.h"
#include "testutil/CaseName.h"
#include "testutil/QtPrint.h"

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
