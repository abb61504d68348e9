// Tests of the EkqException family: caught by its base classes, each keeps its own class name.

#include <gtest/gtest.h>

#include "foundation/Errors.h"

TEST(Errors, FamilyCatchesByBaseAndKeepsOwnName) {
  try {
    throw EkqOperationNotPossibleUnknownReason(QStringLiteral("why"));
  } catch (const EkqException& e) {
    EXPECT_EQ(e.ClassName(), QStringLiteral("EkqOperationNotPossibleUnknownReason"));
    EXPECT_EQ(e.Message(), QStringLiteral("why"));
  }
  EXPECT_THROW(throw EkqParamOutOfValidRangeError(), EkqParamWrong);
}
