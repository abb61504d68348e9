#pragma once

// Conversions: hex text of bytes and streams, lenient booleans, clamps, version numbers and
// alignment names. Plain functions, safe from any thread; a stream passed in is the caller's.

#include <QString>
#include <memory>

#include "rtl/Classes.h"
#include "rtl/Streams.h"

// Hex text of bytes b[0] .. b[N-1]: two upper-case hex digits per byte, last byte first, no
// separators; the empty sequence is the empty text.
QString BytesToHexStr(const void* AData, qsizetype ACount);
// The hex text of the stream's whole memory, whatever its position.
QString MemStreamToHexStr(const TMemoryStream& AStream);
// The hex text of the stream's whole content; empty for no stream. A stream other than a
// memory stream is read from its start and left at its end.
QString StreamToHexStr(TStream* AStream);
// Writes the bytes of a hex text at the stream's position (digits of either case); with
// ARestorePosition the position is set back afterwards. Text of odd length or with a
// character that is not a hex digit raises EConvertError, and nothing is written.
void HexStrWriteToStream(const QString& AHex, TStream& AStream, bool ARestorePosition);
// A new memory stream of the hex text's bytes, positioned at 0; raises as HexStrWriteToStream.
std::unique_ptr<TMemoryStream> HexStrToStream(const QString& AHex);

// "True" or "False".
QString BoolToStr_TrueFalse(bool AValue);
// Trimmed text: empty, "0" or a first letter F/N is False; "1" or a first letter T/Y is True;
// otherwise whether the text is a decimal integer above 0.
bool StrToBoolLenient(const QString& AText);

quint8 ClampToByte(int AValue);
int ClampInt64ToInt32(qint64 AValue);

// Keeps the digits and dots of a version text and adds part k of it divided by 10^k:
// "3.2.3" gives 3.23. A part that is not an integer gives ADefault; no digits at all give 0.
double VersionStrToFloat(const QString& AText, double ADefault);

// "left", "right", "center"; empty for any other value.
QString AlignmentToStr(TAlignment AAlignment);
