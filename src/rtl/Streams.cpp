// TStream's buffer helpers and copying, the memory stream and the file stream.

#include "rtl/Streams.h"

#include <algorithm>
#include <cstring>

#include "rtl/Exception.h"

// Works through Seek alone: it notes the current position, seeks to the end (whose returned
// position is the size), then goes back to where it was.
qint64 TStream::Size() {
  const qint64 position = Seek(0, soCurrent);
  const qint64 size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, qint64 count) {
  if (count != 0 && Read(buffer, count) != count)
    throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, qint64 count) {
  if (count != 0 && Write(buffer, count) != count)
    throw EWriteError(QStringLiteral("Stream write error"));
}

qint64 TStream::CopyFrom(TStream& source, qint64 count) {
  // Count 0 rewinds the source, so its earlier position is lost.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const qint64 total = count;
  // The buffer holds at most 64 KiB. For example, 200000 bytes move in chunks of 65536, 65536,
  // 65536 and 3392. The full count is returned because a short move raises instead.
  QByteArray buffer(qMin<qint64>(count, 1 << 16), Qt::Uninitialized);
  while (count > 0) {
    const qint64 n = qMin<qint64>(count, buffer.size());
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.constData(), n);
    count -= n;
  }
  return total;
}

qint64 TMemoryStream::Read(void* buffer, qint64 count) {
  // Clamps the bytes left to between 0 and count, and a position past the end gives 0. For
  // example, with 10 bytes at position 7, a read of 5 gives 3.
  const qint64 n = std::clamp<qint64>(data_.size() - position_, 0, qMax<qint64>(count, 0));
  if (n > 0) std::memcpy(buffer, data_.constData() + position_, size_t(n));
  position_ += n;
  return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count) {
  if (count <= 0) return 0;
  // Writing past the end grows the block and zero-fills any gap. For example, with size 4 and
  // position 6, a write of 2 gives size 8 with bytes 4 and 5 zero.
  if (position_ + count > data_.size()) data_.resize(position_ + count, '\0');
  std::memcpy(data_.data() + position_, buffer, size_t(count));
  position_ += count;
  return count;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin) {
  const qint64 base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : data_.size();
  // Only clamped at 0, so the position may lie past the end until a write grows the block there.
  position_ = qMax<qint64>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(qint64 size) {
  data_.resize(qMax<qint64>(0, size), '\0');
  // Shrinking pulls the position back to the new end.
  position_ = qMin(position_, data_.size());
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  QByteArray bytes(source.Size(), Qt::Uninitialized);
  source.ReadBuffer(bytes.data(), bytes.size());
  // The content is replaced only after ReadBuffer succeeds, so a raise leaves the old bytes and
  // position.
  data_ = bytes;
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& target) const {
  target.WriteBuffer(data_.constData(), data_.size());
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const QString& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

TFileStream::TFileStream(const QString& fileName, TFileStreamMode mode)
    : file_name_(fileName), file_(fileName) {
  QIODevice::OpenMode flags;
  switch (mode) {
    case fmCreate:
      flags = QIODevice::ReadWrite | QIODevice::Truncate;
      break;
    case fmOpenRead:
      flags = QIODevice::ReadOnly;
      break;
    case fmOpenWrite:
      flags = QIODevice::WriteOnly | QIODevice::ExistingOnly;
      break;
    case fmOpenReadWrite:
      flags = QIODevice::ReadWrite | QIODevice::ExistingOnly;
      break;
  }
  // Only a failed open raises. The message says "create" for fmCreate and "open" otherwise, and
  // carries QFile's error text.
  if (file_.open(flags)) return;
  const QString message =
      QStringLiteral("Cannot %1 file \"%2\". %3")
          .arg(mode == fmCreate ? QStringLiteral("create") : QStringLiteral("open"), fileName,
               file_.errorString());
  if (mode == fmCreate) throw EFCreateError(message);
  throw EFOpenError(message);
}

qint64 TFileStream::Read(void* buffer, qint64 count) {
  // QFile gives -1 on error, which becomes 0, so ReadBuffer and WriteBuffer see a short move and
  // raise.
  return qMax<qint64>(0, file_.read(static_cast<char*>(buffer), count));
}

qint64 TFileStream::Write(const void* buffer, qint64 count) {
  return qMax<qint64>(0, file_.write(static_cast<const char*>(buffer), count));
}

qint64 TFileStream::Seek(qint64 offset, TSeekOrigin origin) {
  const qint64 base = origin == soBeginning ? 0 : origin == soCurrent ? file_.pos() : file_.size();
  // A failed seek leaves the position as it was, and that position is what is returned.
  file_.seek(qMax<qint64>(0, base + offset));
  return file_.pos();
}

void TFileStream::SetSize(qint64 size) {
  if (!file_.resize(size)) throw EWriteError(QStringLiteral("Stream write error"));
}
