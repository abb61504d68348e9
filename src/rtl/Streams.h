#pragma once

// Byte streams: the TStream base, TMemoryStream over a growing block it owns and TFileStream
// over a file it keeps open. Not locked: one thread at a time per stream.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "rtl/Classes.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write move as far as they can and return the
// number of bytes moved; ReadBuffer and WriteBuffer move everything or raise.
class TStream : public TObject {
 public:
  virtual qint64 Read(void* buffer, qint64 count) = 0;
  virtual qint64 Write(const void* buffer, qint64 count) = 0;
  virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;
  virtual qint64 Size();
  virtual void SetSize(qint64 size) = 0;

  qint64 Position() { return Seek(0, soCurrent); }
  void SetPosition(qint64 position) { Seek(position, soBeginning); }

  // Raises EReadError when fewer than count bytes are left.
  void ReadBuffer(void* buffer, qint64 count);
  // Raises EWriteError when the stream takes fewer than count bytes.
  void WriteBuffer(const void* buffer, qint64 count);
  // Copies count bytes from source's position; count 0 copies the whole source from its start.
  qint64 CopyFrom(TStream& source, qint64 count);
};

// A stream over one block of memory that grows as it is written.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(const QByteArray& bytes) : data_(bytes) {}

  qint64 Read(void* buffer, qint64 count) override;
  qint64 Write(const void* buffer, qint64 count) override;
  qint64 Seek(qint64 offset, TSeekOrigin origin) override;
  qint64 Size() override { return data_.size(); }
  void SetSize(qint64 size) override;

  const char* Memory() const { return data_.constData(); }
  const QByteArray& Bytes() const { return data_; }
  void Clear();
  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& target) const;
  // Replaces the content by the file's bytes (position 0); raises EFOpenError.
  void LoadFromFile(const QString& fileName);
  // Writes the content to a new file; raises EFCreateError or EWriteError.
  void SaveToFile(const QString& fileName) const;

 private:
  QByteArray data_;
  qint64 position_ = 0;
};

enum TFileStreamMode { fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite };

// A stream over a file. fmCreate creates or truncates; the open modes raise EFOpenError
// when the file cannot be opened, fmCreate raises EFCreateError.
class TFileStream : public TStream {
 public:
  TFileStream(const QString& fileName, TFileStreamMode mode);

  qint64 Read(void* buffer, qint64 count) override;
  qint64 Write(const void* buffer, qint64 count) override;
  qint64 Seek(qint64 offset, TSeekOrigin origin) override;
  qint64 Size() override { return file_.size(); }
  void SetSize(qint64 size) override;
  const QString& FileName() const { return file_name_; }

 private:
  QString file_name_;
  QFile file_;
};
