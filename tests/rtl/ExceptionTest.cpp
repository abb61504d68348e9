// Tests of Exception: its class name and message reach handlers of its base classes, its text for
// a line names an error raised without a message, and its copy with another message keeps its
// class.

#include <gtest/gtest.h>

#include "rtl/Exception.h"
#include "testutil/QtPrint.h"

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

// A handler that says where an error came from raises a copy of the error's own class with its
// new message; the error it caught keeps its message.
TEST(Exception, ACopyWithAnotherMessageIsOfTheSameClass) {
  const EReadError read(QStringLiteral("Stream read error"));
  const Exception plain(QStringLiteral("plain"));
  for (const Exception* original : {static_cast<const Exception*>(&read), &plain}) {
    SCOPED_TRACE(original->ClassName().toStdString());
    try {
      std::rethrow_exception(
          original->CopyWithMessage(QStringLiteral("where: ") + original->Message()));
    } catch (const Exception& E) {
      EXPECT_EQ(E.ClassName(), original->ClassName());
      EXPECT_EQ(E.Message(), QStringLiteral("where: ") + original->Message());
      EXPECT_STREQ(E.what(), ("where: " + original->Message()).toUtf8().constData());
    }
    EXPECT_FALSE(original->Message().startsWith(u"where"));
  }
  EXPECT_THROW(std::rethrow_exception(read.CopyWithMessage(QString())), EReadError);
}
