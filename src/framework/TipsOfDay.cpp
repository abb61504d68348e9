// TkqTipsOfDay: reading the tip files, the placeholders and the tip page.

#include "framework/TipsOfDay.h"

#include <QFileInfo>

#include "foundation/Files.h"
#include "foundation/StringListHelpers.h"
#include "framework/GenericShared.h"
#include "rtl/StringList.h"

// The requested language is tried before "en-us". ATipsDir is joined without a separator, so it
// must end with one, for example "tips/" + "de-de" + ".txt".
QString TkqTipsOfDay::TipsFile(const QString& ATipsDir, const QString& ALanguage) {
  for (const QString& language : {ALanguage, QStringLiteral("en-us")}) {
    QString file = ATipsDir + language + QStringLiteral(".txt");
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

void TkqTipsOfDay::Load(const QString& AFile) {
  TStringList lines;
  // An empty AFile, which is what TipsFile returns when it finds nothing, leaves no lines. Load
  // then ends with no tips and index -1.
  if (!AFile.isEmpty()) lines.SetText(FileLoadText(AFile));
  StrListRemoveEmpty(lines, true);
  FTips.clear();
  for (int i = 0; i < lines.Count(); ++i) FTips << lines[i];
  FIndex = FTips.isEmpty() ? -1 : 0;
}

QString TkqTipsOfDay::ReplacePlaceholders(const QString& ATip, const TkqTipPlaceholders& AValues) {
  QString tip = ATip;
  // The replacements run one after another on the changed text. A value that holds a later
  // placeholder, for example a WebRoot containing "%appacro%", is therefore replaced as well.
  tip.replace(QStringLiteral("%webroot%"), AValues.WebRoot)
      .replace(QStringLiteral("%webprodfull%"),
               AValues.WebRoot + QStringLiteral("products/tarvex/"))
      .replace(QStringLiteral("%webprodforums%"), AValues.Forums)
      .replace(QStringLiteral("%appacro%"), kqAppProductAcronym)
      .replace(QStringLiteral("%apptipsdir%"), AValues.TipsDir);
  return tip;
}

QString TkqTipsOfDay::TipPage(const QString& ATip) {
  return QStringLiteral(
             "<html><head><title>Tip of the Day</title></head><body style=\"font-family: "
             "Verdana, Tahoma, Helvetica, Arial;\"><div style=\"font-size: 0.825em; "
             "line-height: 130%;\">") +
         ATip + QStringLiteral("</div></body></html>");
}
