// Part of every test program: the environment that tests/CMakeLists.txt registers for it
// (kExpectedTestEnvironment, NAME=VALUE lines, generated per program) reaches its tests whole.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

extern const char* const kExpectedTestEnvironment;

TEST(TestEnvironment, EveryRegisteredVariableReachesTheTests) {
  const QList<QByteArray> expected = QByteArray(kExpectedTestEnvironment).split('\n');
  ASSERT_GE(expected.size(), 1);
  for (const QByteArray& pair : expected) {
    const qsizetype equals = pair.indexOf('=');
    ASSERT_GT(equals, 0) << pair.data();
    const QByteArray name = pair.left(equals);
    EXPECT_TRUE(qEnvironmentVariableIsSet(name.constData())) << name.data() << " is not set";
    EXPECT_EQ(qgetenv(name.constData()), pair.mid(equals + 1)) << name.data();
  }
}
