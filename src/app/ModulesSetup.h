#pragma once

// TModulesSetup: what the modules page does to the open project's combinations, without its
// widgets: the filter and plug-in choices, adding a combination from the two boxes, deleting
// and moving. Main thread only; it works on a project and plug-in records it does not own.

#include <QList>
#include <QString>

struct TPatternMeta;
class TPluginStoredLibInfo;
class TProject;

// A filter typed into the filter box, as a pattern: "." gets "*" in front; "[", "]" and "?"
// go; "\" counts as "/"; one leading "/" makes a folder pattern (every other "/" goes), else
// every "/" goes and it is a file pattern.
struct TTypedFilter {
  QString PatType;
  quint32 CanWorkCategory = 0;
};
TTypedFilter TypedFilterPattern(const QString& AText);

// One entry of the plug-in choices: its shown name and its record.
struct TPluginChoice {
  QString Caption;
  TPluginStoredLibInfo* Plugin = nullptr;
};

class TModulesSetup {
 public:
  enum TAddResult { arNothing, arAdded, arRefused };

  explicit TModulesSetup(TProject& AProject);

  // The application's and the plug-ins' patterns in the order the filter box shows them: the
  // application's by image, then the plug-ins' by text.
  QList<TPatternMeta*> PatternChoices() const;
  // The discovered plug-ins in the order of their shown names.
  static QList<TPluginChoice> PluginChoices();

  // Adds a combination of the filter box's text (AChosen: an entry was chosen, so the text is
  // a registered pattern) and APlugin, appended or, with AInsertIndex >= 0, inserted there.
  // Nothing for an empty text or no plug-in; arRefused when the plug-in cannot work on what
  // the pattern selects (the pattern stays registered). Marks the project changed.
  TAddResult AddCombinationFromInput(const QString& AFilterText, bool AChosen,
                                     TPluginStoredLibInfo* APlugin, int AInsertIndex = -1);
  // Deletes a combination; the index to select afterwards (the same, or the last), -1 when
  // the list is empty.
  int DeleteCombination(int AIndex);
  // Exchanges a combination with its neighbour above (ADelta -1) or below (+1); False at
  // either end.
  bool MoveCombination(int AIndex, int ADelta);

 private:
  TProject& FProject;
};
