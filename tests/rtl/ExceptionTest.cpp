// Tests of Exception: its class name and message reach handlers of its base classes, and its
// text for a line names an error raised without a message.

#include <gtest/gtest.h>

#include "rtl/Exception.h"

TEST(Exception, CarriesClassNameAndMessageThroughBaseReferences) {
  try {
    throw EReadError(QStringLiteral("Stream read error: \u00e9"));
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.ClassName(), QStringLiteral("EReadError"));
    EXPECT_EQ(e.Message(), QStringLiteral("Stream read error: \u00e9"));
    EXPECT_STREQ(e.what(), "Stream read error: \xc3\xa9");
  }
}

// A line that says what failed never ends in nothing: an error raised without a message is named
// by its class.
TEST(Exception, ItsTextIsItsMessageOrElseItsClass) {
  EXPECT_EQ(ExceptionText(EReadError(QStringLiteral("Stream read error"))),
            QStringLiteral("Stream read error"));
  const EStreamError& silent = EReadError();
  EXPECT_EQ(ExceptionText(silent), QStringLiteral("EReadError (raised without a message)"));
}
