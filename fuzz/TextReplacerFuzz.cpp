// An expression, a modifier string, a replacement text and a text, separated by NUL bytes: the
// text replacer's row replaces in the text or raises its error, and the facade steps through the
// matches with positions inside the text's UTF-8 bytes and replaces the first. The whole input,
// taken as a file, gets the same bytes from plain rows on its bytes as from the same rows on its
// text, wherever the bytes are taken; and when its bytes are the UTF-16 little-endian units of a
// text of Latin-1, kana, CJK punctuation and full-width forms with a NUL or a control byte among
// them, as the program writes its own files, that text is read.
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/Files.h"
#include "foundation/Regex_PerlRegEx.h"
#include "foundation/StringHelpers.h"
#include "plugins/TextReplacer/TextReplacerBytes.h"
#include "plugins/TextReplacer/TextReplacerRegex.h"
#include "rtl/Exception.h"

namespace {

// Plain rows, one of them ignoring case, applied to AFile's bytes and, where the bytes are
// taken, to its text as the text path reads and writes it.
void PlainRowsOnBytesAndText(const QByteArray& AFile) {
  const QList<bool> cases = {true, false};
  const QStringList match = {QStringLiteral("a"), QStringLiteral("E")};
  const QStringList replace = {QStringLiteral("bb"), QString()};
  const TTextReplacerBytes rows(cases, match, replace, 2);
  TTextReplacerBuffers buffers;
  buffers.File = AFile;
  const TTextReplacerBytes::TResult result = rows.Apply(buffers);
  if (result == TTextReplacerBytes::NotUtf8) return;
  TkqTextEncoding encoding = teUtf8;
  const QString before = TextFromBytes(AFile, encoding);
  QString text = before;
  for (int i = 0; i < 2; ++i) text = StrReplaceAll(text, match[i], replace[i], !cases[i]);
  const QByteArray expected = text == before ? AFile : TextInEncoding(text, encoding);
  if ((result == TTextReplacerBytes::Changed ? buffers.Out : AFile) != expected) std::abort();
}

// Whether AText is text as the program's files hold it: no control below U+0020 but tab to
// carriage return, 0x1A and escape; surrogates in pairs.
bool IsText(const QString& AText) {
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const char16_t unit = AText[i].unicode();
    if (unit < 0x20 && (unit < 0x09 || unit > 0x0D) && unit != 0x1A && unit != 0x1B) return false;
    if (QChar::isLowSurrogate(unit)) return false;
    if (QChar::isHighSurrogate(unit)) {
      if (i + 1 == AText.size() || !AText[i + 1].isLowSurrogate()) return false;
      ++i;
    }
  }
  return true;
}

// Whether every unit of AText is one that only UTF-16 text holds in numbers: below U+0100, kana,
// CJK punctuation or a full-width form.
bool IsLatin1KanaOrFullWidth(const QString& AText) {
  return std::all_of(AText.begin(), AText.end(), [](QChar AChar) {
    const char16_t unit = AChar.unicode();
    return unit < 0x100 || (unit >= 0x3000 && unit <= 0x301F) ||
           (unit >= 0x3041 && unit <= 0x30FF) || (unit >= 0xFF00 && unit <= 0xFFEF);
  });
}

// Whether ABytes hold a NUL or a control byte but tab, line feed and carriage return.
bool HoldsNulOrControlByte(const QByteArray& ABytes) {
  return std::any_of(ABytes.begin(), ABytes.end(), [](char AByte) {
    return uchar(AByte) < 0x20 && AByte != '\t' && AByte != '\n' && AByte != '\r';
  });
}

// AFile, when it is the UTF-16 little-endian units of such a text with a NUL or a control byte
// among its bytes, reads as that text (no such text begins as a signature does).
void OwnUtf16TextReadsBack(const QByteArray& AFile) {
  if (AFile.size() % 2 != 0 || !HoldsNulOrControlByte(AFile)) return;
  QString text(AFile.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(AFile.constData(), text.size(), text.data());
  if (!IsText(text) || !IsLatin1KanaOrFullWidth(text)) return;
  TkqTextEncoding encoding = teUtf8;
  if (TextFromBytes(AFile, encoding) != text || encoding != teUtf16Le) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  PlainRowsOnBytesAndText(FuzzBytes(AData, ASize));
  OwnUtf16TextReadsBack(FuzzBytes(AData, ASize));
  const QList<QByteArray> parts = FuzzBytes(AData, ASize).split('\0');
  if (parts.size() != 4) return 0;
  const auto text = [&](int AIndex) {
    return FuzzText(reinterpret_cast<const uint8_t*>(parts[AIndex].constData()),
                    size_t(parts[AIndex].size()));
  };
  const QString expression = text(0), modifiers = text(1), replace = text(2), input = text(3);
  try {
    TTextReplacerRegex(expression, modifiers).ReplaceAll(input, replace);
  } catch (const Exception&) {
  }

  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(modifiers);
  regex.SetExpression(expression);
  const qsizetype bytes = input.toUtf8().size();
  int steps = 0;
  for (bool found = regex.ExecStr(input); found && steps < 1000; found = regex.ExecNext(), ++steps)
    for (int group = 0; group < regex.MatchCount(); ++group)
      if (regex.GetMatchPos(group) > 0 &&
          regex.GetMatchPos(group) - 1 + regex.GetMatchLen(group) > bytes)
        std::abort();
  regex.Replace(input, replace);
  return 0;
}
