// TPluginPropertyTable: declaring properties and finding them by name, with the error texts
// that name the property, the plug-in and the caller.

#include "batch/PluginPropertyTable.h"

#include "rtl/Exception.h"
#include "rtl/Streams.h"

// Only references to the owner's strings are kept, so every error text and identification string
// reads the owner's current path name and StrID at the moment it is built.
TPluginPropertyTable::TPluginPropertyTable(const QString& APluginPathName, const QString& AStrID)
    : FPluginPathName(APluginPathName), FStrID(AStrID) {}

void TPluginPropertyTable::RaisePropertyError(const QString& APropName, const QString& AWhat,
                                              const QString& AErrorStr) const {
  // With name "Width", AWhat "does not seem to exist in plugin", path "/p/a.so" and AErrorStr "X",
  // the text is: Property: "Width" does not seem to exist in plugin: "/p/a.so". followed by a
  // CR-LF and X.
  throw Exception(QStringLiteral("Property: \"%1\" %2: \"%3\". \r\n%4")
                      .arg(APropName, AWhat, FPluginPathName, AErrorStr));
}

void TPluginPropertyTable::AddProperty(const QString& APropName, TVisualPropType AVisualPropType,
                                       quint32 AReadyServices, const QString& AShownName,
                                       const QString& AHint, const QString& AHelp) {
  // A second declaration of the same name is dropped without notice, so the first declaration's
  // kind, services and texts stay and names remain unique in the table.
  if (GetPropNameIndex(APropName, false, QString()) >= 0) return;
  FItems.push_back(
      CreatePluginProperty(APropName, AVisualPropType, AReadyServices, AShownName, AHint, AHelp));
}

int TPluginPropertyTable::GetPropNameIndex(const QString& APropName, bool AThrowError,
                                           const QString& AErrorStr) const {
  // The search is linear and compares names exactly, case included; because names are unique, the
  // first hit is the only one.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->PropName() == APropName) return int(i);
  // RaisePropertyError never returns, so -1 is reached only when AThrowError is false.
  if (AThrowError)
    RaisePropertyError(APropName, QStringLiteral("does not seem to exist in plugin"), AErrorStr);
  return -1;
}

TPluginProperty& TPluginPropertyTable::Find(const QString& APropName,
                                            const QString& AErrorStr) const {
  // With AThrowError true a missing name throws before indexing, so the index here is never -1.
  return *FItems[GetPropNameIndex(APropName, true, AErrorStr)];
}

TPluginProperty* TPluginPropertyTable::GetPropertyByName(const QString& APropName) const {
  return &Find(APropName, QStringLiteral("Property type info could not be retrived"));
}

TPluginProperty* TPluginPropertyTable::GetPropertyByNameAndValType(
    const QString& APropName, TVisualPropType AValidateVisualPropType, bool AThrowError,
    const QString& AErrorStr) const {
  // A missing name has already thrown at this point, whatever AThrowError says, so property is
  // never null here.
  TPluginProperty* property = GetPropertyByName(APropName);
  if (property->VisualPropType() == AValidateVisualPropType) return property;
  if (AThrowError)
    RaisePropertyError(APropName, QStringLiteral("found, but the type did not match"), AErrorStr);
  return nullptr;
}

TMemoryStream* TPluginPropertyTable::GetPluginInitData(const QString& APropName) const {
  // InitStreamData hands out the property's own stream by reference, so the rewind below also
  // moves the position that every later reader of that stream sees.
  TMemoryStream& stream =
      Find(APropName, QStringLiteral("Plugin init data could not be retrieved")).InitStreamData();
  stream.SetPosition(0);
  return &stream;
}

QString TPluginPropertyTable::GetPropertyIDString(const QString& APropName) const {
  const TPluginProperty& property =
      Find(APropName, QStringLiteral("Plugin property identification string could not be located"));
  // With StrID "Img" and property name "Size", the result is "Img_<kind text>_Size".
  return FStrID + u'_' + inpSLC_VisualPropTypeToStr(property.VisualPropType()) + u'_' +
         property.PropName();
}
