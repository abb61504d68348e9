// Conversions between bytes, hex text, booleans, numbers and names. No state.

#include "foundation/Conversions.h"

#include <limits>

#include "foundation/StreamValues.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

// Upper-case digits, indexed by the value of a 4-bit nibble.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Accepts both cases; -1 marks a character that is not a hex digit, and callers test for it.
int HexDigitValue(QChar AChar) {
  const char16_t c = AChar.unicode();
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The bytes of a hex text in stream order: the last digit pair is the first byte.
QByteArray HexStrToBytes(const QString& AHex) {
  // Checked before anything is allocated or decoded, so odd text fails without a partial result.
  if (AHex.size() % 2 != 0)
    throw EConvertError(
        QStringLiteral("Hex text has an odd number of digits (%1)").arg(AHex.size()));
  QByteArray bytes(AHex.size() / 2, Qt::Uninitialized);
  for (qsizetype j = 0; j < bytes.size(); ++j) {
    // Byte j comes from the digit pair counted from the end: for "0A1B", j=0 reads "1B" at index 2
    // and j=1 reads "0A" at index 0, giving bytes {0x1B, 0x0A}. This mirrors the last-byte-first
    // order of BytesToHexStr.
    const qsizetype at = AHex.size() - 2 * j - 2;
    for (qsizetype k = at; k < at + 2; ++k)
      if (HexDigitValue(AHex[k]) < 0)
        throw EConvertError(QStringLiteral("Hex text holds \"%1\" at position %2, which is not "
                                           "a hexadecimal digit")
                                .arg(AHex[k])
                                .arg(k + 1));
    // High nibble times 16 plus low nibble: "1B" gives 1*16 + 11 = 27.
    bytes[j] = char(HexDigitValue(AHex[at]) * 16 + HexDigitValue(AHex[at + 1]));
  }
  return bytes;
}

}  // namespace

QString BytesToHexStr(const void* AData, qsizetype ACount) {
  const auto* bytes = static_cast<const quint8*>(AData);
  QString hex(2 * ACount, Qt::Uninitialized);
  QChar* out = hex.data();
  // Walks from the last byte down, so {0x1B, 0x0A} gives "0A1B"; an ACount of 0 skips the loop and
  // returns the empty text.
  for (qsizetype i = ACount - 1; i >= 0; --i) {
    *out++ = QLatin1Char(kHexDigits[bytes[i] >> 4]);
    *out++ = QLatin1Char(kHexDigits[bytes[i] & 0x0F]);
  }
  return hex;
}

QString MemStreamToHexStr(const TMemoryStream& AStream) {
  // The size comes from Bytes(), not from the position, so the whole memory is converted.
  return BytesToHexStr(AStream.Memory(), AStream.Bytes().size());
}

QString StreamToHexStr(TStream* AStream) {
  if (!AStream) return QString();
  if (const auto* memory = dynamic_cast<const TMemoryStream*>(AStream))
    return MemStreamToHexStr(*memory);
  // Any other kind of stream goes through StreamToMemStream before it is converted.
  return MemStreamToHexStr(*StreamToMemStream(*AStream));
}

void HexStrWriteToStream(const QString& AHex, TStream& AStream, bool ARestorePosition) {
  // The whole text is decoded before the stream is touched, so invalid text raises with nothing
  // written.
  const QByteArray bytes = HexStrToBytes(AHex);
  const qint64 position = AStream.Position();
  AStream.WriteBuffer(bytes.constData(), bytes.size());
  if (ARestorePosition) AStream.SetPosition(position);
}

std::unique_ptr<TMemoryStream> HexStrToStream(const QString& AHex) {
  return std::make_unique<TMemoryStream>(HexStrToBytes(AHex));
}

QString BoolToStr_TrueFalse(bool AValue) {
  return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

bool StrToBoolLenient(const QString& AText) {
  const QString text = Trim(AText);
  // The false cases are tested before the true ones, and each test looks only at the first letter:
  // "no" and "False" are false, "yes" and "Tx" are true.
  if (text.isEmpty() || text == u"0") return false;
  const QChar first = text[0].toUpper();
  if (first == u'F' || first == u'N') return false;
  if (text == u"1" || first == u'T' || first == u'Y') return true;
  bool decimal = false;
  // The last resort is a decimal integer: "42" is true, while "-3" and "abc" are false.
  const int value = text.toInt(&decimal, 10);
  return decimal && value > 0;
}

quint8 ClampToByte(int AValue) {
  // Values outside 0..255 go to the nearer bound: 300 becomes 255 and -5 becomes 0.
  return quint8(qBound(0, AValue, 255));
}

int ClampInt64ToInt32(qint64 AValue) {
  return int(qBound(qint64(std::numeric_limits<int>::min()), AValue,
                    qint64(std::numeric_limits<int>::max())));
}

double VersionStrToFloat(const QString& AText, double ADefault) {
  QString kept;
  // Every character other than a digit or a dot is dropped: "v4.1b" keeps "4.1", which gives 4 +
  // 1/10 = 4.1.
  for (QChar c : AText)
    if ((c >= u'0' && c <= u'9') || c == u'.') kept += c;
  // A text with neither digits nor dots gives 0, not ADefault.
  if (kept.isEmpty()) return 0;
  double result = 0;
  double scale = 1;
  for (const QString& part : kept.split(u'.')) {
    int value = 0;
    if (!TryStrToInt(part, value)) return ADefault;
    result += value / scale;
    scale *= 10;
  }
  return result;
}

QString AlignmentToStr(TAlignment AAlignment) {
  switch (AAlignment) {
    case taLeftJustify:
      return QStringLiteral("left");
    case taRightJustify:
      return QStringLiteral("right");
    case taCenter:
      return QStringLiteral("center");
  }
  // Reached for any value outside the three enumerators the switch handles.
  return QString();
}
