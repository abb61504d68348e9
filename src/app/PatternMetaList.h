#pragma once

// TPatternMetaList: the filter patterns a project can use, with their category bits and
// descriptions. Main thread only; the list owns its records.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>

// Who registered a filter pattern.
enum TPatAddType : quint8 { patApp, patPlugin, patUser };

// What a filter pattern selects (the bits of a plug-in's CanWorkCategory).
inline constexpr quint32 kqPatCategoryFiles = 1;
inline constexpr quint32 kqPatCategoryFolders = 2;
inline constexpr quint32 kqPatCategoryRoot = 4;

// One distinct filter pattern.
struct TPatternMeta {
  QString PatType;  // the pattern text
  TPatAddType PatAddType = patUser;
  quint32 CanWorkCategory = 0;
  int ImageIndex = -1;  // -1: the page finds an image for the pattern

  // The description given at registration, else TPatternMetaList::PatternDescription, worked
  // out when first asked for: it reads the system's file types, and only windows show it.
  const QString& PatDescription() const;

 private:
  friend class TPatternMetaList;
  mutable std::optional<QString> FDescription;
};

// The registered filter patterns, looked up by text without regard to case. Owns the records;
// a record lives as long as the list (the list only grows).
class TPatternMetaList {
 public:
  // The record registered under APatType; otherwise a new one with ADescription, or a computed
  // description when ADescription is empty (see TPatternMeta::PatDescription).
  TPatternMeta* AddPatternMeta(const QString& APatType, TPatAddType APatAddType,
                               quint32 ACanWorkCategory, int AImageIndex,
                               const QString& ADescription = QString());
  // nullptr when APatType is not registered.
  TPatternMeta* Find(const QString& APatType) const;
  int Count() const { return int(FItems.size()); }
  // Every record, by text without regard to case.
  QList<TPatternMeta*> All() const;

  // ":" root, "/" all folders, "*.*" all files, "*." untyped files.
  void AddAppPatterns();
  // "*" + each extension that a plug-in of AllPluginLibs suggests, in sorted order.
  void AddPluginSuggestedPatterns();

  // The description of a pattern: the type name of its extension when it has a plain one,
  // else its mask in upper case followed by " directory" or " file"; empty for ":" and "*.".
  static QString PatternDescription(const QString& APatType);

 private:
  struct TNoCaseLess {
    bool operator()(const QString& A, const QString& B) const {
      return A.compare(B, Qt::CaseInsensitive) < 0;
    }
  };
  std::map<QString, std::unique_ptr<TPatternMeta>, TNoCaseLess> FItems;
};
