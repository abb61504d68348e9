// Tests of the plug-in boundary: errors kept by host callbacks are raised after the entry point
// returns, and what escapes an entry point becomes an exception.

#include <gtest/gtest.h>

#include <stdexcept>

#include "batch/PluginBoundary.h"
#include "foundation/Errors.h"
#include "testutil/QtPrint.h"

namespace {

QString Raised(const std::function<void()>& ACall) {
  try {
    RunPluginExport(ACall);
  } catch (const Exception& E) {
    return E.ClassName() + u':' + E.Message();
  }
  return QString();
}

// A host callback as the table's entries run it: its error is kept, not unwound.
void Callback(const char* AMessage) {
  try {
    throw EkqValueOutOfValidRangeError(QString::fromUtf8(AMessage));
  } catch (...) {
    KeepPluginCallbackError(std::current_exception());
  }
}

TEST(PluginBoundaryTest, RaisesTheFirstCallbackErrorAfterTheEntryPointReturns) {
  bool returned = false;
  EXPECT_EQ(Raised([&] {
              Callback("first");
              Callback("second");
              returned = true;
            }),
            QStringLiteral("EkqValueOutOfValidRangeError:first"));
  EXPECT_TRUE(returned);
  // Nothing is left over for the next call.
  EXPECT_EQ(Raised([] {}), QString());
}

TEST(PluginBoundaryTest, WhatEscapesAnEntryPointBecomesAnException) {
  EXPECT_EQ(Raised([] { throw std::runtime_error("C++ plug-in"); }),
            QStringLiteral("Exception:C++ plug-in"));
  EXPECT_EQ(Raised([] { throw 42; }),
            QStringLiteral("Exception:The plug-in raised an unknown error"));
  EXPECT_EQ(Raised([] {
              Callback("kept");
              throw std::runtime_error("escaped");
            }),
            QStringLiteral("EkqValueOutOfValidRangeError:kept"));
  EXPECT_EQ(GuardPluginExport([] { return 7; }), 7);
}

}  // namespace
