// Translation editor files: paths, reading, saving and Sync; the native files.

#include "framework/TranslationFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringPrimitives.h"
#include "localization/LanguageController.h"
#include "rtl/IniFile.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"

namespace {

// Compared with the first five letters of the file name in upper case, so "utf8_program.ini" also
// counts as already prefixed.
const QString kUtf8Prefix = QStringLiteral("UTF8_");
const QString kCrLf = QStringLiteral("\r\n");

QString CrLfTrimmed(const QString& AText) {
  return StrReplaceLineBreaks(AText, kCrLf).trimmed();
}

}  // namespace

// Paths relative to the translation folder, using "/". TransTabLanguage takes the language back
// out of them.
QStringList TransLanguageTabs(const QString& ALanID) {
  return {ALanID + QStringLiteral("/UTF8_program.ini"), ALanID + QStringLiteral("/UTF8_shared.ini"),
          ALanID + QStringLiteral("/UTF8_general.ini")};
}

QStringList TransNativeFiles(const QString& ATransDir) {
  QStringList files;
  for (const QString& tab : TransLanguageTabs(kqlgLanIDNative)) files.append(ATransDir + tab);
  files.append(ATransDir + kqlgLanIDNative + QStringLiteral("/display.txt"));
  return files;
}

bool TransNativeFilesPresent(const QString& ATransDir) {
  const QStringList files = TransNativeFiles(ATransDir);
  return std::all_of(files.begin(), files.end(),
                     [](const QString& AFile) { return QFileInfo::exists(AFile); });
}

QString TransTabLanguage(const QString& ARelPath) {
  // Takes the second-to-last "/"-separated field. "de-de/UTF8_program.ini" gives "de-de", and a
  // path without "/" gives an empty string.
  return ARelPath.section(u'/', -2, -2);
}

QString TransUtf8FilePath(const QString& ATransDir, const QString& ARelPath) {
  const QString path = ATransDir + ARelPath;
  const QString name = QFileInfo(path).fileName();
  return name.left(5).toUpper() == kUtf8Prefix ? path : FileNamePrefix(path, kUtf8Prefix);
}

QString TransReadFile(const QString& ATransDir, const QString& ARelPath) {
  const QString utf8 = TransUtf8FilePath(ATransDir, ARelPath);
  // If the "UTF8_" file exists, it wins over the file as named. Either text is made CR LF and
  // trimmed, so both read back in the same form.
  if (QFileInfo(utf8).isFile()) return CrLfTrimmed(FileLoadStrUtf8Text(utf8));
  if (QFileInfo(ATransDir + ARelPath).isFile())
    return CrLfTrimmed(FileLoadText(ATransDir + ARelPath));
  return {};
}

bool TransSaveFile(const QString& ATransDir, const QString& ARelPath, const QString& AText) {
  const QString path = TransUtf8FilePath(ATransDir, ARelPath);
  // TransSaveFile always writes the "UTF8_" path. After a save, TransReadFile reads that file
  // rather than the file as named.
  QDir().mkpath(QFileInfo(path).path());
  return ReplaceRegularFile(path, StrAddUtf8Bom(StrToUtf8(StrReplaceLineBreaks(AText, kCrLf))),
                            true);
}

QString TransSync(const QString& ANativeText, const QString& ANewText) {
  TStringList newLines;
  newLines.SetText(ANewText);
  TMemIniFile lookup;
  lookup.SetStrings(newLines);
  TStringList nativeLines;
  nativeLines.SetText(ANativeText);

  QStringList result;
  QString section;
  for (int i = 0; i < nativeLines.Count(); ++i) {
    const QString& line = nativeLines[i];
    const QString trimmed = line.trimmed();
    // Blank lines and ";" comments are copied as they are, which keeps the native layout.
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
      result << line;
      continue;
    }
    if (trimmed.startsWith(u'[')) {
      // The section name is the text after "[" up to the first "]", so "[MetaData] ; x" gives
      // "MetaData".
      section = trimmed.mid(1).section(u']', 0, 0);
      result << line;
      continue;
    }
    // The key is everything before the first "=". A line without "=" uses the whole line as its
    // key.
    const QString key = line.section(u'=', 0, 0);
    const QString lower = key.toLower();
    // "Title" and "Title__Value" take the edited value, while "Title__Hint" keeps its native line.
    // A key missing from the edited text produces "key=" with an empty value.
    const bool synced = section.compare(QStringLiteral("MetaData"), Qt::CaseInsensitive) == 0 ||
                        !lower.contains(QStringLiteral("__")) ||
                        lower.endsWith(QStringLiteral("__value"));
    result << (synced ? key + u'=' + lookup.ReadString(section, key, QString()) : line);
  }
  return CrLfTrimmed(result.join(kCrLf));
}
