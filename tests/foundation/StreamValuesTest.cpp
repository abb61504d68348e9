// Tests of the stream value readers and writers: counted layouts, UTF-8 and code-page strings,
// damaged counts, copies and streams that take nothing.

#include <gtest/gtest.h>

#include <functional>

#include "foundation/StreamValues.h"
#include "rtl/Exception.h"

namespace {

// Bytes from spaced hex digits, "03 00 00 00 EF BB BF".
QByteArray Bytes(const char* AHex) {
  // fromHex skips the spaces, so the tables can be written in readable groups.
  return QByteArray::fromHex(AHex);
}

// A memory stream that remembers the largest read it was asked for.
class ReadWatchingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  qint64 Read(void* buffer, qint64 count) override {
    // The largest count asked for shows whether a reader tried to take a block sized by a damaged
    // length.
    largestRead = qMax(largestRead, count);
    return TMemoryStream::Read(buffer, count);
  }
  qint64 largestRead = 0;
};

// A stream that takes no bytes.
class FullStream : public TMemoryStream {
 public:
  // Taking no bytes makes every write come up short, and the writers turn that into EWriteError.
  qint64 Write(const void*, qint64) override { return 0; }
};

}  // namespace

TEST(StreamValues, WritersProduceTheCountedLayouts) {
  struct Case {
    const char* name;
    std::function<void(TStream&)> write;
    const char* bytes;
  };
  // Each string is a 4-byte little-endian count and then its bytes; the UTF-8 form counts the
  // three signature bytes EF BB BF too, so empty gives 3 and "abc" gives 6.
  const Case cases[] = {
      {"Int32 1", [](TStream& s) { StreamWriteInt32(s, 1); }, "01 00 00 00"},
      {"Int32 -2", [](TStream& s) { StreamWriteInt32(s, -2); }, "FE FF FF FF"},
      {"Byte", [](TStream& s) { StreamWriteByte(s, 0xA5); }, "A5"},
      {"StrA empty", [](TStream& s) { StreamWriteStrA(s, ""); }, "00 00 00 00"},
      {"StrA", [](TStream& s) { StreamWriteStrA(s, "\x80z"); }, "02 00 00 00 80 7A"},
      {"Utf8 empty", [](TStream& s) { StreamWriteStrUtf8Bom(s, ""); }, "03 00 00 00 EF BB BF"},
      {"Utf8 abc", [](TStream& s) { StreamWriteStrUtf8Bom(s, "abc"); },
       "06 00 00 00 EF BB BF 61 62 63"},
      {"Utf8 e-acute", [](TStream& s) { StreamWriteStrUtf8Bom(s, "\xC3\xA9"); },
       "05 00 00 00 EF BB BF C3 A9"},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    c.write(stream);
    EXPECT_EQ(stream.Bytes().toHex(' '), Bytes(c.bytes).toHex(' ')) << c.name;
    // Every writer leaves the stream positioned just after what it wrote.
    EXPECT_EQ(stream.Position(), stream.Size()) << c.name;
  }
}

TEST(StreamValues, Utf8ReaderTakesTheSignatureOrTheSystemCodePage) {
  const struct {
    const char* bytes;
    QString text;
  } cases[] = {
      {"03 00 00 00 EF BB BF", ""},
      {"00 00 00 00", ""},
      {"03 00 00 00 61 62 63", "abc"},
      {"02 00 00 00 C3 A9", QStringLiteral("\u00C3\u00A9")},  // no signature: two characters
      {"05 00 00 00 EF BB BF C3 A9", QStringLiteral("\u00E9")},
      {"04 00 00 00 EF BB BF E9", QStringLiteral("\u00E9")},  // broken UTF-8: code page
      {"02 00 00 00 80 41", QStringLiteral("\u20ACA")},
      {"02 00 00 00 EF BB", QStringLiteral("\u00EF\u00BB")},  // too short for a signature
  };
  for (const auto& c : cases) {
    TMemoryStream stream(Bytes(c.bytes));
    EXPECT_EQ(StreamReadStrUtf8(stream), c.text) << c.bytes;
    // The whole counted block is consumed in every case, the fallback ones included.
    EXPECT_EQ(stream.Position(), stream.Size()) << c.bytes;
  }
}

TEST(StreamValues, RawReadersKeepOrConvertTheBytes) {
  const QByteArray withBom = Bytes("04 00 00 00 EF BB BF 61");
  const QByteArray withoutBom = Bytes("01 00 00 00 E9");
  TMemoryStream a(withBom);
  // Plain keeps the signature bytes; Raw drops them, and when the signature is missing it converts
  // from the code page, so E9 becomes the UTF-8 C3 A9.
  EXPECT_EQ(StreamReadStrUtf8Plain(a), Bytes("EF BB BF 61"));
  TMemoryStream b(withBom);
  EXPECT_EQ(StreamReadStrUtf8Raw(b), QByteArray("a"));
  TMemoryStream c(withoutBom);
  EXPECT_EQ(StreamReadStrUtf8Raw(c), Bytes("C3 A9"));
  TMemoryStream d(withoutBom);
  EXPECT_EQ(StreamReadStrARaw(d), Bytes("E9"));
  TMemoryStream e(Bytes("02 00 00 00 80 41"));
  EXPECT_EQ(StreamReadStrA(e), QStringLiteral("\u20ACA"));
}

TEST(StreamValues, WrittenStringsReadBackInOrder) {
  TMemoryStream stream;
  StreamWriteStrA(stream, "caf\xE9");
  StreamWriteStrUtf8Bom(stream, QStringLiteral("na\u00EFve \U0001F600").toUtf8());
  StreamWriteInt32(stream, -7);
  StreamWriteByte(stream, 9);
  stream.SetPosition(0);
  EXPECT_EQ(StreamReadStrA(stream), QStringLiteral("caf\u00E9"));
  EXPECT_EQ(StreamReadStrUtf8(stream), QStringLiteral("na\u00EFve \U0001F600"));
  EXPECT_EQ(StreamReadInt32(stream), -7);
  EXPECT_EQ(StreamReadByte(stream), 9);
  // Reading past the last byte raises EReadError instead of returning a value.
  EXPECT_THROW(StreamReadByte(stream), EReadError);
}

TEST(StreamValues, DamagedCountsRaiseBeforeAnythingIsAllocated) {
  const std::function<void(TStream&)> readers[] = {
      [](TStream& s) { StreamReadStrARaw(s); },      [](TStream& s) { StreamReadStrA(s); },
      [](TStream& s) { StreamReadStrUtf8Plain(s); }, [](TStream& s) { StreamReadStrUtf8Raw(s); },
      [](TStream& s) { StreamReadStrUtf8(s); },
  };
  // Each count is checked against the bytes left before any block is read, so every reader throws
  // on all four inputs.
  const char* damaged[] = {
      "0A 00 00 00 01 02 03 04",  // count 10, four bytes left
      "FF FF FF FF 01 02 03 04",  // negative count
      "FF FF FF 7F 01",           // 2 GiB counted, one byte left
      "01 00",                    // the count itself is cut short
  };
  for (const char* bytes : damaged)
    for (const auto& read : readers) {
      ReadWatchingStream stream(Bytes(bytes));
      EXPECT_THROW(read(stream), EReadError) << bytes;
      // At most 4 bytes were asked for, only the count itself, so nothing sized by a damaged count
      // was read.
      EXPECT_LE(stream.largestRead, 4) << bytes;
    }
}

TEST(StreamValues, StreamToMemStreamCopiesTheWholeContent) {
  TMemoryStream source(Bytes("01 02 03"));
  source.Seek(0, soEnd);
  // The copy takes the whole content from the start, even though the source sits at its end, and
  // leaves the source's position unchanged at 3.
  const auto copy = StreamToMemStream(source);
  EXPECT_EQ(copy->Bytes(), Bytes("01 02 03"));
  EXPECT_EQ(copy->Position(), 0);
  EXPECT_EQ(source.Position(), 3);
}

TEST(StreamValues, WriteMemRangeCopiesAPartOfTheSource) {
  const TMemoryStream source(Bytes("00 11 22 33 44"));
  TMemoryStream target(Bytes("FF"));
  target.Seek(0, soEnd);
  // Start 1 and count 3 take bytes 11 22 33, written at the target's position, which is after FF.
  StreamWriteMemRange(target, source, 1, 3);
  EXPECT_EQ(target.Bytes(), Bytes("FF 11 22 33"));
  // Start 3 and count 3 would need bytes up to position 6 out of 5, and a negative start fails
  // too; neither failed call writes anything.
  EXPECT_THROW(StreamWriteMemRange(target, source, 3, 3), EReadError);
  EXPECT_THROW(StreamWriteMemRange(target, source, -1, 1), EReadError);
  EXPECT_EQ(target.Bytes(), Bytes("FF 11 22 33"));
}

TEST(StreamValues, AStreamThatTakesNothingRaisesWriteError) {
  FullStream full;
  EXPECT_THROW(StreamWriteStrUtf8Bom(full, "abc"), EWriteError);
  EXPECT_THROW(StreamWriteByte(full, 1), EWriteError);
}
