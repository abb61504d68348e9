// Tests of Exception: its class name and message reach handlers of its base classes.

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
