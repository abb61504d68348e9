// Tests of TkqDeferredCloses: handles handed over from several threads, more than its queue
// holds, are all closed once it is destroyed.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "foundation/DeferredCloses.h"

namespace {

int OpenDescriptors() {
  return int(QDir(QStringLiteral("/proc/self/fd"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                 .size());
}

TEST(DeferredClosesTest, EveryHandleHandedOverIsClosedByItsEnd) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray file = QFile::encodeName(dir.filePath("f"));
  QFile(dir.filePath("f")).open(QIODevice::WriteOnly);
  const int before = OpenDescriptors();
  {
    TkqDeferredCloses closes(2);  // a queue of eight, so Close waits for room
    std::vector<std::thread> handing;
    for (int t = 0; t < 4; ++t)
      handing.emplace_back([&] {
        for (int i = 0; i < 50; ++i)
          closes.Close(TkqFileHandle(::open(file.constData(), O_RDONLY | O_CLOEXEC)));
      });
    for (std::thread& thread : handing) thread.join();
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
