// Tests of the EkqException family: caught by its base classes, each keeps its own class name,
// also in a copy with another message.

#include <gtest/gtest.h>

#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringBuilder.h"
#include "testutil/QtPrint.h"

TEST(Errors, FamilyCatchesByBaseAndKeepsOwnName) {
  try {
    throw EkqOperationNotPossibleUnknownReason(QStringLiteral("why"));
  } catch (const EkqException& e) {
    EXPECT_EQ(e.ClassName(), QStringLiteral("EkqOperationNotPossibleUnknownReason"));
    EXPECT_EQ(e.Message(), QStringLiteral("why"));
  }
  EXPECT_THROW(throw EkqParamOutOfValidRangeError(), EkqParamWrong);
}

// The error classes that carry more than a message copy as themselves, with all they carry.
TEST(Errors, ClassesWithFieldsCopyAsThemselves) {
  const auto copied = [](const Exception& AError) {
    try {
      std::rethrow_exception(AError.CopyWithMessage(QStringLiteral("copied")));
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), QStringLiteral("copied"));
      EXPECT_EQ(E.ClassName(), AError.ClassName());
      throw;
    }
  };
  try {
    copied(EkqSealedPathError(QStringLiteral("refused"), TkqSealedRefusal::Link));
  } catch (const EkqSealedPathError& E) {
    EXPECT_EQ(E.Reason(), TkqSealedRefusal::Link);
  }
  try {
    copied(EkqTagMatchError(QStringLiteral("<b>"), QStringLiteral("</b>")));
  } catch (const EkqTagMatchError& E) {
    EXPECT_EQ(E.StartTag(), QStringLiteral("<b>"));
    EXPECT_EQ(E.EndTag(), QStringLiteral("</b>"));
  }
  EXPECT_THROW(copied(EkqFolderChangedError(QStringLiteral("moved"))), EkqFolderChangedError);
}
