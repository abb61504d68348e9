#pragma once

// TPluginPropertyTable: the properties one plug-in declared, in declaration order, with their
// lookups by name. Not locked: written while the plug-in declares its properties, read after.
// A plug-in record owns its table; the table owns its properties.

#include <brindle/plugin.h>

#include <QString>
#include <memory>
#include <vector>

#include "batch/PluginProperties.h"

class TMemoryStream;

// The declared properties of one plug-in. Its errors name the plug-in by its path name and its
// identification strings begin with its StrID: both are its owner's strings, read when needed,
// so they follow the owner's changes and must outlive the table.
class TPluginPropertyTable {
 public:
  using TItems = std::vector<std::unique_ptr<TPluginProperty>>;

  TPluginPropertyTable(const QString& APluginPathName, const QString& AStrID);
  TPluginPropertyTable(const TPluginPropertyTable&) = delete;
  TPluginPropertyTable& operator=(const TPluginPropertyTable&) = delete;

  TItems::const_iterator begin() const { return FItems.begin(); }
  TItems::const_iterator end() const { return FItems.end(); }
  size_t size() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  const std::unique_ptr<TPluginProperty>& operator[](size_t AIndex) const { return FItems[AIndex]; }

  // Appends a property (a TPluginPropertyGrid for vptGrid) unless APropName is declared.
  void AddProperty(const QString& APropName, TVisualPropType AVisualPropType,
                   quint32 AReadyServices, const QString& AShownName, const QString& AHint,
                   const QString& AHelp);
  // The index of the property named exactly APropName; -1, or with AThrowError the not-found
  // error ending with AErrorStr.
  int GetPropNameIndex(const QString& APropName, bool AThrowError, const QString& AErrorStr) const;
  // The property; a missing one raises the not-found error.
  TPluginProperty* GetPropertyByName(const QString& APropName) const;
  // The property, which must be of kind AValidateVisualPropType: otherwise the type-mismatch
  // error ending with AErrorStr, or nullptr without AThrowError. A missing one always raises.
  TPluginProperty* GetPropertyByNameAndValType(const QString& APropName,
                                               TVisualPropType AValidateVisualPropType,
                                               bool AThrowError, const QString& AErrorStr) const;
  // The property named APropName, found as GetPropNameIndex finds it with AErrorStr.
  TPluginProperty& Find(const QString& APropName, const QString& AErrorStr) const;
  // The property's own init stream, rewound.
  TMemoryStream* GetPluginInitData(const QString& APropName) const;
  // StrID + "_" + the kind text + "_" + the property name.
  QString GetPropertyIDString(const QString& APropName) const;

 private:
  [[noreturn]] void RaisePropertyError(const QString& APropName, const QString& AWhat,
                                       const QString& AErrorStr) const;

  const QString& FPluginPathName;
  const QString& FStrID;
  TItems FItems;
};
