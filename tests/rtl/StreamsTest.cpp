// Tests of the streams: memory streams, copying between streams and file streams.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "rtl/Exception.h"
#include "rtl/Streams.h"
#include "testutil/Files.h"

TEST(TMemoryStream, ReadWriteSeekAndShortReads) {
  TMemoryStream s;
  // The position advances with each write, and the size follows.
  s.WriteBuffer("abcdef", 6);
  EXPECT_EQ(s.Position(), 6);
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(2);
  // Writing at position 2 overwrites "cd" rather than inserting.
  s.WriteBuffer("XY", 2);
  EXPECT_EQ(s.Bytes(), QByteArray("abXYef"));
  // Six bytes minus two puts the position at 4.
  s.Seek(-2, soEnd);
  char buf[8] = {};
  EXPECT_EQ(s.Read(buf, 8), 2);  // Read moves what is there
  EXPECT_EQ(QByteArray(buf, 2), QByteArray("ef"));
  // From position 4 only "ef" remains, so asking for 3 bytes raises.
  s.SetPosition(4);
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);  // ReadBuffer wants all of it
  s.SetPosition(10);                               // beyond the end: writes fill with zeros
  s.WriteBuffer("!", 1);
  EXPECT_EQ(s.Bytes(), QByteArray("abXYef\0\0\0\0!", 11));
  // Shrinking the size below the position moves the position back to the new end, 3.
  s.SetSize(3);
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.Bytes(), QByteArray("abX"));
}

TEST(TStream, CopyFromCopiesCountOrWholeSource) {
  TMemoryStream source(QByteArray("0123456789"));
  source.SetPosition(7);
  TMemoryStream whole;
  // A count of 0 copies the whole source from its start, whatever its position (7 here), and
  // returns 10.
  EXPECT_EQ(whole.CopyFrom(source, 0), 10);
  EXPECT_EQ(whole.Bytes(), QByteArray("0123456789"));
  source.SetPosition(2);
  TMemoryStream part;
  // A nonzero count copies from the source's current position: 3 bytes from 2 give "234".
  part.CopyFrom(source, 3);
  EXPECT_EQ(part.Bytes(), QByteArray("234"));
  // Only 5 bytes remain after position 5, so a count of 50 raises.
  EXPECT_THROW(part.CopyFrom(source, 50), EReadError);
}

TEST(TFileStream, CreatesOpensAndRaisesForMissingFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("data.bin"));
  {
    TFileStream out(path, fmCreate);
    // The stream is closed at the end of its scope, before the file is opened for reading.
    out.WriteBuffer("hello", 5);
  }
  TFileStream in(path, fmOpenRead);
  EXPECT_EQ(in.Size(), 5);
  in.Seek(1, soBeginning);
  char buf[4];
  in.ReadBuffer(buf, 4);
  EXPECT_EQ(QByteArray(buf, 4), QByteArray("ello"));
  // The 4 bytes after offset 1 used up all 5, so one more byte raises.
  EXPECT_THROW(in.ReadBuffer(buf, 1), EReadError);
  // Opening a missing file for reading raises EFOpenError, while creating one in a missing folder
  // raises EFCreateError.
  EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("none")), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("no/such/dir")), fmCreate), EFCreateError);

  TMemoryStream copy;
  copy.LoadFromFile(path);
  EXPECT_EQ(copy.Bytes(), QByteArray("hello"));
  copy.SaveToFile(dir.filePath(QStringLiteral("copy.bin")));
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("copy.bin"))), QByteArray("hello"));
}
