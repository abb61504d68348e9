// What the built-ins share: the output path, grid settings and row checks, and text files read
// and rewritten through the sealed batch root. Any thread; grid settings are only read while
// workers run.

#include "plugins/common/BuiltinPluginFrame.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>

#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "rtl/CodePage.h"

namespace {

// Whether AText holds no unpaired surrogate. Eight units at a time are tested for a surrogate,
// which most texts hold none of; Qt's test takes the rest from the first one.
bool IsValidUtf16(QStringView AText) {
  qsizetype at = 0;
#ifdef __SSE2__
  const auto* units = reinterpret_cast<const __m128i*>(AText.utf16());
  const __m128i mask = _mm_set1_epi16(short(0xF800));
  const __m128i surrogate = _mm_set1_epi16(short(0xD800));
  for (; at + 8 <= AText.size(); at += 8, ++units) {
    const __m128i eight = _mm_and_si128(_mm_loadu_si128(units), mask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(eight, surrogate)) != 0) break;
  }
#endif
  return AText.sliced(at).isValidUtf16();
}

// Whether AText written in AEncoding comes back as it is: the code page holds few characters,
// UTF-8 no unpaired surrogate; UTF-16 keeps every unit.
bool EncodingHolds(const QString& AText, TkqTextEncoding AEncoding) {
  switch (AEncoding) {
    case teCodePage:
      return CodePageToStr(StrToCodePage(AText)) == AText;
    case teUtf8:
    case teUtf8Bom:
      return IsValidUtf16(AText);
    default:
      return true;
  }
}

}  // namespace

void SetWorkPathOut(TPluginPassedWriteOutProps* AWriteOut, const QString& APath) {
  if (APath.size() >= kqSafePathLength)
    throw EkqValueOutOfValidRangeError(
        QStringLiteral("The path \"%1\" is too long to be handed on.").arg(APath));
  std::fill_n(*AWriteOut->WorkPathNameOut, kqSafePathLength, u'\0');
  std::copy_n(reinterpret_cast<const char16_t*>(APath.utf16()), APath.size(),
              *AWriteOut->WorkPathNameOut);
}

TGridSettings::TGridSettings(QString APropName, QStringList AColumnIDs)
    : FPropName(std::move(APropName)),
      FColumnIDs(std::move(AColumnIDs)),
      FValues(FColumnIDs.size()) {}

void TGridSettings::Add(const QString& APropName, const QString& AColID, const QString& AValue) {
  const qsizetype column = APropName == FPropName ? FColumnIDs.indexOf(AColID) : -1;
  if (column >= 0) FValues[column] << AValue;
}

void TGridSettings::Clear() {
  for (QStringList& values : FValues) values.clear();
}

int TGridSettings::RowCount(int AColumn) const {
  return int(FValues[AColumn].size());
}

QString TGridSettings::Value(int ARow, int AColumn) const {
  return FValues[AColumn].value(ARow);
}

void TGridRowCheck::Add(const QString& APropName, const QString& AValue) {
  if (APropName == FPropName) FValues << AValue;
}

QStringList TGridRowCheck::Take(const QString& APropName) {
  QStringList values;
  if (APropName == FPropName) values.swap(FValues);
  FValues.clear();
  return values;
}

void ReportGridError(TProcExeHandleEditPropGridErrorMsg* ACallBack, int AColumn,
                     const QString& AError, const QString& AAdvice) {
  ACallBack(AColumn, reinterpret_cast<const char16_t*>(AError.utf16()),
            reinterpret_cast<const char16_t*>(AAdvice.utf16()));
}

TkqFileText ReadWorkText(const QString& APath) {
  return WorkTextOf(PluginExeRootBatchFolder()->ReadAll(APath));
}

TkqFileText WorkTextOf(const QByteArray& ABytes) {
  TkqFileText file;
  file.Bytes = ABytes;
  file.Text = TextFromBytes(file.Bytes, file.Encoding);
  return file;
}

QByteArray WorkTextBytes(const QString& APath, const TkqFileText& ARead, const QString& AText) {
  const auto refuse = [&](const char* AWhy) {
    throw EkqOperationNotPossible(QStringLiteral("Could not write \"%1\": %2.")
                                      .arg(StrEscapeControlChars(APath), QLatin1String(AWhy)));
  };
  if (!ARead.RoundTrips()) refuse("its encoding was not recognised");
  if (!EncodingHolds(AText, ARead.Encoding)) refuse("its encoding cannot hold the new text");
  return TextInEncoding(AText, ARead.Encoding);
}

void WriteWorkText(const QString& APath, const TkqFileText& ARead, const QString& AText,
                   bool ADurable, TkqDeferredCloses* ACloses) {
  PluginExeRootBatchFolder()->WriteReplacing(APath, WorkTextBytes(APath, ARead, AText), ADurable,
                                             ACloses);
}
