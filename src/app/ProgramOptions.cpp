// TProgramOptions: the program's defaults and its keys in "options.ini".

#include "app/ProgramOptions.h"

#include "foundation/IniHelpers.h"
#include "framework/GenericShared.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

const QString kSectionGeneral = QStringLiteral("ProgramOptions.General");
const QString kSectionReopenList = QStringLiteral("ReopenList");
const QString kSectionSecurity = QStringLiteral("ProgramOptions.Security");
const QString kSectionLogging = QStringLiteral("ProgramOptions.Logging");

}  // namespace

TProgramOptions::TProgramOptions() : FProjectData_SavedVersion(kqAppVersionText) {
  FProjectData_CreatedDT = Now();
  FProjectData_ModifiedDT = FProjectData_CreatedDT;
}

void TProgramOptions::SetProjectCurrentFilePath(const QString& AValue) {
  FProjectCurrentFilePath = AValue;
  FProjectCurrentDirPath = AValue.isEmpty() ? QString() : ChangeFileExt(AValue, QString()) + u'/';
}

void TProgramOptions::SaveProgramToIni(TMemIniFile& AIni) const {
  AIni.WriteString(kSectionGeneral, QStringLiteral("UserDefaultProject"), FProjectUserDefaultPath);
  AIni.WriteBool(kSectionGeneral, QStringLiteral("LoadLastProject"), FProjectAlwaysLoadLast);
  AIni.WriteInteger(kSectionGeneral, QStringLiteral("ReopenListSize"), FProjectReopenListSize);
  AIni.WriteString(kSectionGeneral, QStringLiteral("CurrentProject"), FProjectCurrentFilePath);
  AIni.EraseSection(kSectionReopenList);
  IniWriteStringList(AIni, kSectionReopenList, FProjectReopenList);
  AIni.WriteBool(kSectionSecurity, QStringLiteral("HumanSafeMode"), FHumanSafeMode);
  AIni.WriteInteger(kSectionLogging, QStringLiteral("BatchLogCount"), FBatchLogCount);
}

void TProgramOptions::LoadProgramFromIni(const TMemIniFile& AIni) {
  FProjectUserDefaultPath = AIni.ReadString(kSectionGeneral, QStringLiteral("UserDefaultProject"),
                                            FProjectUserDefaultPath);
  FProjectAlwaysLoadLast =
      AIni.ReadBool(kSectionGeneral, QStringLiteral("LoadLastProject"), FProjectAlwaysLoadLast);
  FProjectReopenListSize =
      AIni.ReadInteger(kSectionGeneral, QStringLiteral("ReopenListSize"), FProjectReopenListSize);
  SetProjectCurrentFilePath(FProjectAlwaysLoadLast
                                ? AIni.ReadString(kSectionGeneral, QStringLiteral("CurrentProject"),
                                                  FProjectCurrentFilePath)
                                : QString());
  IniReadStringList(AIni, kSectionReopenList, FProjectReopenList, true, false);
  FHumanSafeMode = AIni.ReadBool(kSectionSecurity, QStringLiteral("HumanSafeMode"), FHumanSafeMode);
  FBatchLogCount =
      AIni.ReadInteger(kSectionLogging, QStringLiteral("BatchLogCount"), FBatchLogCount);
}
