#pragma once

// TkqTipsOfDay: the tips of the tip-of-the-day window, read from one file per language, and the
// page each tip is shown as. Main thread only; plain value.

#include <QString>
#include <QStringList>

// What the tips' placeholders stand for.
struct TkqTipPlaceholders {
  QString WebRoot;  // "%webroot%", the maker's address with a trailing "/"
  QString Forums;   // "%webprodforums%"
  QString TipsDir;  // "%apptipsdir%"
};

class TkqTipsOfDay {
 public:
  // ATipsDir + ALanguage + ".txt", else the "en-us" file of that folder; empty when neither
  // exists.
  static QString TipsFile(const QString& ATipsDir, const QString& ALanguage);
  // One tip per line of the file (encoding by signature, else UTF-8 or the code page); lines
  // that are empty or hold only spaces are dropped, the others kept as they are. The first tip
  // becomes current; without tips the index is -1.
  void Load(const QString& AFile);

  const QStringList& Tips() const { return FTips; }
  int Index() const { return FIndex; }
  bool HasCurrent() const { return FIndex >= 0 && FIndex < FTips.size(); }
  QString Current() const { return HasCurrent() ? FTips[FIndex] : QString(); }
  bool CanPrior() const { return FIndex > 0; }
  bool CanNext() const { return FIndex < FTips.size() - 1; }
  void Prior() { --FIndex; }
  void Next() { ++FIndex; }

  // Every occurrence of the five placeholders replaced, case-sensitive, in order.
  static QString ReplacePlaceholders(const QString& ATip, const TkqTipPlaceholders& AValues);
  // The HTML page that shows ATip.
  static QString TipPage(const QString& ATip);

 private:
  QStringList FTips;
  int FIndex = -1;
};
