// Tests of the plug-in boundary: errors kept by host callbacks are raised after the entry point
// returns, and what escapes an entry point becomes an exception.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "batch/PluginBoundary.h"
#include "batch/PluginStrayCalls.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/Logging.h"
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
  EXPECT_EQ(Raised([] { throw std::runtime_error(""); }),
            QStringLiteral("Exception:The plug-in raised an error without a message"));
  EXPECT_EQ(Raised([] { throw 42; }),
            QStringLiteral("Exception:The plug-in raised an unknown error"));
  EXPECT_EQ(Raised([] {
              Callback("kept");
              throw std::runtime_error("escaped");
            }),
            QStringLiteral("EkqValueOutOfValidRangeError:kept"));
  EXPECT_EQ(GuardPluginExport([] { return 7; }), 7);
}

// A verify callback's body runs on the thread of the verify calls (the main thread) only; from
// another thread it does nothing, and the call leaves a line (here of no plug-in: the caller is
// the test's code).
TEST(PluginBoundaryTest, AVerifyCallbackFromAnotherThreadHasNoEffect) {
  TkqLogging log;
  kqLoggingProgram = &log;
  StartPluginStrayCallCount();
  int ran = 0;
  std::thread([&] { GuardedVerifyCallback([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  GuardedVerifyCallback([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  kqLoggingProgram = nullptr;
  EXPECT_EQ(log.LogStrings().Text().count("Called \"a verify callback\" from a thread of no "
                                          "plugin"),
            1)
      << log.LogStrings().Text().toStdString();
}

}  // namespace
