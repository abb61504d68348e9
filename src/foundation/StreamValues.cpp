// Plain values and counted strings on streams, counts checked against the bytes left. No
// state.

#include "foundation/StreamValues.h"

#include <QtEndian>
#include <limits>

#include "foundation/StringPrimitives.h"
#include "rtl/Exception.h"

namespace {

void WriteCount(TStream& AStream, qsizetype ACount) {
  // Counts are stored as Int32, so a longer string is refused before any byte is written.
  if (ACount > std::numeric_limits<int>::max())
    throw EWriteError(QStringLiteral("String of %1 bytes is too long for a stream").arg(ACount));
  StreamWriteInt32(AStream, int(ACount));
}

// Reads a count and checks it against what is left, so that a damaged stream cannot make
// the reader allocate more than the stream holds.
QByteArray ReadCounted(TStream& AStream) {
  const int count = StreamReadInt32(AStream);
  const qint64 left = AStream.Size() - AStream.Position();
  // Example: a count of 100 with 40 bytes left raises before the buffer is allocated.
  if (count < 0 || count > left)
    throw EReadError(QStringLiteral("Stream holds a string count of %1 with %2 bytes left")
                         .arg(count)
                         .arg(left));
  QByteArray bytes(count, Qt::Uninitialized);
  AStream.ReadBuffer(bytes.data(), count);
  return bytes;
}

}  // namespace

void StreamWriteInt32(TStream& AStream, int AValue) {
  // The conversion makes the stored layout little-endian whatever the host's byte order.
  const qint32 little = qToLittleEndian<qint32>(AValue);
  AStream.WriteBuffer(&little, sizeof little);
}

void StreamWriteByte(TStream& AStream, quint8 AValue) {
  AStream.WriteBuffer(&AValue, 1);
}

void StreamWriteStrA(TStream& AStream, const QByteArray& AStr) {
  WriteCount(AStream, AStr.size());
  AStream.WriteBuffer(AStr.constData(), AStr.size());
}

void StreamWriteStrUtf8Bom(TStream& AStream, const QByteArray& AUtf8) {
  // The count includes the three signature bytes, so 5 bytes of UTF-8 are stored with a count of
  // 8; the sum is taken in 64 bits so WriteCount sees the true size.
  WriteCount(AStream, qint64(AUtf8.size()) + kqUtf8Bom.size());
  AStream.WriteBuffer(kqUtf8Bom.constData(), kqUtf8Bom.size());
  AStream.WriteBuffer(AUtf8.constData(), AUtf8.size());
}

void StreamWriteMemRange(TStream& AStream, const TMemoryStream& ASource, qint64 AOffset,
                         qint64 ACount) {
  const qint64 size = ASource.Bytes().size();
  // The test is written as ACount > size - AOffset so that AOffset + ACount cannot overflow.
  // Example: size 10, offset 8 and count 3 fail, since 3 > 2.
  if (AOffset < 0 || ACount < 0 || ACount > size - AOffset)
    throw EReadError(QStringLiteral("Range of %1 bytes at %2 lies outside a stream of %3 bytes")
                         .arg(ACount)
                         .arg(AOffset)
                         .arg(size));
  AStream.WriteBuffer(ASource.Memory() + AOffset, ACount);
}

int StreamReadInt32(TStream& AStream) {
  qint32 little = 0;
  AStream.ReadBuffer(&little, sizeof little);
  return qFromLittleEndian<qint32>(little);
}

quint8 StreamReadByte(TStream& AStream) {
  quint8 value = 0;
  AStream.ReadBuffer(&value, 1);
  return value;
}

QByteArray StreamReadStrARaw(TStream& AStream) {
  return ReadCounted(AStream);
}

QString StreamReadStrA(TStream& AStream) {
  return AnsiToStr(StreamReadStrARaw(AStream));
}

QByteArray StreamReadStrUtf8Plain(TStream& AStream) {
  return ReadCounted(AStream);
}

QByteArray StreamReadStrUtf8Raw(TStream& AStream) {
  const QByteArray bytes = StreamReadStrUtf8Plain(AStream);
  // Signed text loses its signature; unsigned text is converted from the system code page to
  // UTF-8.
  if (AnsiHasUtf8Bom(bytes)) return bytes.sliced(kqUtf8Bom.size());
  return AnsiToUtf8Str(bytes);
}

QString StreamReadStrUtf8(TStream& AStream) {
  return Utf8OrAnsiToStr(StreamReadStrUtf8Raw(AStream));
}

std::unique_ptr<TMemoryStream> StreamToMemStream(TStream& AStream) {
  auto copy = std::make_unique<TMemoryStream>();
  copy->LoadFromStream(AStream);
  return copy;
}
