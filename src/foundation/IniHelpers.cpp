// INI value escapes, numbered-key lists, tidying, file loading and template merging. No state.

#include "foundation/IniHelpers.h"

#include <QFileInfo>

#include "foundation/Conversions.h"
#include "foundation/Files.h"
#include "foundation/StringPrimitives.h"
#include "rtl/IniFile.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

using L1 = QLatin1String;

}  // namespace

QString IniEncodeValue(const QString& AText) {
  QString stored = AText;
  // "&" is escaped first, so the "&" of the entities added for "<" and ">" is not escaped a second
  // time; "a<b" becomes "a&lt;b".
  stored.replace(u'&', L1("&amp;")).replace(u'<', L1("&lt;")).replace(u'>', L1("&gt;"));
  // CR LF is replaced before the lone CR and LF, so a pair becomes one "<NL>" and not
  // "<#13><#10>".
  stored.replace(L1("\r\n"), L1("<NL>")).replace(u'\r', L1("<#13>")).replace(u'\n', L1("<#10>"));
  stored.replace(QChar(0), L1("<#0>"));
  // Only the first character is escaped: "  x" becomes "<#32> x", and the second space stays.
  if (stored.startsWith(u'\t'))
    stored.replace(0, 1, L1("<#9>"));
  else if (stored.startsWith(u' '))
    stored.replace(0, 1, L1("<#32>"));
  return stored;
}

QString IniDecodeValue(const QString& AStored) {
  QString text = AStored;
  // Tokens are undone before entities: a text "<NL>" was stored as "&lt;NL&gt;", which holds no
  // token, so it comes back as "<NL>" and not as a line break.
  text.replace(L1("<NL>"), L1("\r\n"))
      .replace(L1("<#13>"), L1("\r"))
      .replace(L1("<#10>"), L1("\n"));
  text.replace(L1("<#9>"), L1("\t")).replace(L1("<#32>"), L1(" "));
  text.replace(L1("<#0>"), QString(QChar(0)));
  // "&amp;" goes last, so a stored "&amp;lt;" (the text "&lt;") gives "&lt;" and is not read on
  // into "<".
  text.replace(L1("&lt;"), L1("<")).replace(L1("&gt;"), L1(">")).replace(L1("&amp;"), L1("&"));
  return text;
}

bool IniWriteEscaped(TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                     const QString& AValue) {
  return AIni.WriteString(ASection, AKey, IniEncodeValue(AValue));
}

QString IniReadEscaped(const TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                       const QString& ADefault) {
  return IniDecodeValue(AIni.ReadString(ASection, AKey, ADefault));
}

void IniWriteStringList(TMemIniFile& AIni, const QString& ASection, const TStringList& AList) {
  for (int i = 0; i < AList.Count(); ++i)
    AIni.WriteString(ASection, QString::number(i + 1), AList[i]);
}

void IniReadStringList(const TMemIniFile& AIni, const QString& ASection, TStringList& AList,
                       bool AClear, bool AClearIfNone) {
  // Only key "1" decides which flag applies. Example: keys "1", "2" and "4" add two values, since
  // the loop stops at the missing "3".
  const bool any = AIni.ValueExists(ASection, QStringLiteral("1"));
  if (any ? AClear : AClearIfNone) AList.Clear();
  for (int key = 1; AIni.ValueExists(ASection, QString::number(key)); ++key)
    AList.Add(AIni.ReadString(ASection, QString::number(key), QString()));
}

bool IniValueExists(const TMemIniFile& AIni, const QString& ASection, const QString& AKey) {
  TStringList keys;
  // It lists the section's key names instead of reading a value, so a key whose value is empty
  // still counts.
  AIni.ReadSection(ASection, keys);
  return keys.IndexOf(AKey) >= 0;
}

bool IniReadBool(const TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                 bool ADefault) {
  const QString value = Trim(AIni.ReadString(ASection, AKey, QString()));
  return value.isEmpty() ? ADefault : StrToBoolLenient(value);
}

void IniTidyLines(TStringList& ALines) {
  // Both passes run from the end down to index 1, so a deletion or insertion never shifts a line
  // not yet visited. Example: "[a]", "", "x=1", "[b]" becomes "[a]", "x=1", "", "[b]".
  for (int i = ALines.Count() - 1; i >= 1; --i)
    if (Trim(ALines[i]).isEmpty()) ALines.Delete(i);
  for (int i = ALines.Count() - 1; i >= 1; --i)
    if (Trim(ALines[i]).startsWith(u'[')) ALines.Insert(i, QString());
}

void IniTidy(TMemIniFile& AIni) {
  TStringList lines;
  AIni.GetStrings(lines);
  IniTidyLines(lines);
  AIni.SetStrings(lines);
}

QString IniToText(const TMemIniFile& AIni) {
  TStringList lines;
  AIni.GetStrings(lines);
  return lines.Text();
}

void IniFromText(TMemIniFile& AIni, const QString& AText) {
  TStringList lines;
  lines.SetText(AText);
  AIni.SetStrings(lines);
}

std::unique_ptr<TMemIniFile> IniReadFileText(QString& AText, const QString& AFileName, bool ARead) {
  AText.clear();
  if (ARead && QFileInfo(AFileName).isFile()) {
    const QByteArray bytes = FileLoadStrUtf8(AFileName);
    const QString text = Utf8OrAnsiToWideStr(bytes);
    // The decoded text is encoded back to UTF-8; only an exact match with the bytes keeps that
    // reading, else the file is loaded again in the system code page.
    AText = StrToUtf8(text) == bytes ? text : FileLoadStrAnsi(AFileName);
  }
  // The document is empty whatever was read; IniLoadFile puts the text into it.
  return std::make_unique<TMemIniFile>();
}

std::unique_ptr<TMemIniFile> IniLoadFile(const QString& AFileName, bool ARead) {
  QString text;
  std::unique_ptr<TMemIniFile> ini = IniReadFileText(text, AFileName, ARead);
  if (!text.isEmpty()) IniFromText(*ini, text);
  return ini;
}

QString IniMergeText(const QString& ATemplate, const QString& AValues) {
  TMemIniFile values;
  IniFromText(values, AValues);
  TStringList lines;
  lines.SetText(ATemplate);
  QString section, merged;
  for (int i = 0; i < lines.Count(); ++i) {
    const QString line = Trim(lines[i]);
    if (line.isEmpty() || line.startsWith(u';')) {
      merged += lines[i];
    } else if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      // "[ main ]" sets the section to "main"; a header without "]" sets it empty.
      section = close < 0 ? QString() : Trim(line.sliced(1, close - 1));
      merged += lines[i];
    } else {
      const qsizetype equals = line.indexOf(u'=');
      const QString key = equals < 0 ? QString() : Trim(line.first(equals));
      const QString value = equals < 0 ? line : Trim(line.sliced(equals + 1));
      // Key lines are rebuilt from trimmed parts, so "  a = 1 " comes out as "a=1" when AValues
      // has no value for it; a line without "=" gets an empty key and keeps the whole line as its
      // value.
      merged += key + u'=' + values.ReadString(section, key, value);
    }
    // CR LF follows every line, the last one too.
    merged += QStringLiteral("\r\n");
  }
  return merged;
}
