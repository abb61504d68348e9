#pragma once

// Plain values and counted strings read from and written to binary streams. Plain functions,
// safe from any thread; a stream is not locked and belongs to the caller.

#include <QByteArray>
#include <QString>
#include <memory>

#include "rtl/Streams.h"

// Values are little-endian, at the stream's position.
//
// An 8-bit counted string is an Int32 byte count and the bytes (system code page). A UTF-8
// counted string is written as an Int32 count of L + 3, the signature EF BB BF and the L bytes
// of UTF-8; a counted string without the signature is read as system-code-page text.
//
// Writers raise EWriteError when the stream takes fewer bytes; readers raise EReadError when
// the stream ends early or a count is negative or larger than the bytes left.

void StreamWriteInt32(TStream& AStream, int AValue);
void StreamWriteByte(TStream& AStream, quint8 AValue);
// AStr holds system-code-page bytes.
void StreamWriteStrA(TStream& AStream, const QByteArray& AStr);
// AUtf8 holds UTF-8 bytes without a signature of their own.
void StreamWriteStrUtf8Bom(TStream& AStream, const QByteArray& AUtf8);
// ACount bytes of ASource's memory from AOffset; EReadError when the range leaves the source.
void StreamWriteMemRange(TStream& AStream, const TMemoryStream& ASource, qint64 AOffset,
                         qint64 ACount);

int StreamReadInt32(TStream& AStream);
quint8 StreamReadByte(TStream& AStream);
// The counted bytes as they are.
QByteArray StreamReadStrARaw(TStream& AStream);
// The counted bytes decoded from the system code page.
QString StreamReadStrA(TStream& AStream);
// The counted bytes as they are, a signature included.
QByteArray StreamReadStrUtf8Plain(TStream& AStream);
// The counted text as UTF-8 without a signature (bytes without one are system-code-page text).
QByteArray StreamReadStrUtf8Raw(TStream& AStream);
// StreamReadStrUtf8Raw decoded: strict UTF-8, else the system code page, else empty.
QString StreamReadStrUtf8(TStream& AStream);

// A copy of AStream's whole content, positioned at 0; AStream is left at its end.
std::unique_ptr<TMemoryStream> StreamToMemStream(TStream& AStream);
