// The framework's language configuration, template variables, native texts and metadata.

#include "localization/FrameworkTexts.h"

#include "foundation/DateTimeText.h"
#include "localization/DialogTexts.h"
#include "localization/GeneralTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "localization/NativeTextTable.h"

namespace {

// The two sections of kqlgTransIDShared that SetNative_Framework fills.
const QString kSectionMessageText = QStringLiteral("__MessageText__Module");
const QString kSectionMixedText = QStringLiteral("__MixedText__Module");

// Kept apart from kMessageTexts because only this table is registered with "__curly". That fills
// its {…} names from the variables that AddTemplateVars sets.
constexpr TkqlgNativeText kMessageTextsTemplated[] = {
    {u"ProblemPersists",
     u"If the problem persists try visit {CompanyUrlFull} and check for updates and/or "
     u"workarounds for already known commonly encountered issues.\r\n\r\nAs an alternative "
     u"please email \"{LogFilePath}\" and a reproducible description of what you were doing at "
     u"the time the error ocurred to {CompanyProductSupportEmail} and we will do our best to "
     u"resolve the problem."},
};

// Registered without a syntax into the same section as the templated text.
constexpr TkqlgNativeText kMessageTexts[] = {
    {u"NoErrorMessageText", u"No message"},
    {u"ErrorOccuredDetails", u"Error occured"},
    {u"OpenBrowserMoreInfo", u"Open browser to view more information?"},
    {u"ProblemViewDetails", u"Problem occured. View details?"},
};

constexpr TkqlgNativeText kMixedTexts[] = {
    {u"SelectOutputDir", u"Select output directory"},
    {u"NoHelpAvailableTopic", u"No help available for this topic."},
    {u"OpenExternalBrowserWindow", u"This will open an external browser window."},
};

void AddTemplateVars(TkqlgLanguageController& AController, const TkqlgFrameworkTextData& AData) {
  // Pairs each variable name with a field of AData. ProgramName serves both "ProgramNameShort" and
  // "ProgramNameShortCommon".
  const std::pair<const char*, const QString*> vars[] = {
      {"ProgramNameShort", &AData.ProgramName},
      {"ProgramNameShortCommon", &AData.ProgramName},
      {"CompanyUrlFull", &AData.CompanyUrlFull},
      {"CompanyProductSupportEmail", &AData.SupportEmail},
      {"CompanyNameShort", &AData.CompanyNameShort},
      {"CompanyNameLong", &AData.CompanyNameLong},
      {"CopyrightTime", &AData.CopyrightTime},
      {"CopyrightHolders", &AData.CopyrightHolders},
      {"LogFilePath", &AData.LogFilePath},
      {"AppDataPath", &AData.AppDataPath},
  };
  for (const auto& [name, value] : vars)
    AController.AddTemplateVar(QString::fromLatin1(name), *value, nullptr, false);
}

// Builds the one metadata record that SetNative_Framework stores for all three translation ids.
// The update date is taken at the time of the call.
TkqlgTransMetaData NativeMetaData(const TkqlgLanguageController& AController,
                                  const TkqlgFrameworkTextData& AData) {
  TkqlgTransMetaData meta;
  // The native id is the one compiled into the controller, not a value from AData.
  meta.Lingua_ID = AController.LanID_Native_CompiledConcept();
  meta.Lingua_Desc = QStringLiteral("English (US)");
  meta.Author_Name = AData.AuthorName;
  meta.Author_Email = AData.SupportEmail;
  meta.Author_WebUrl = AData.CompanyUrlFull;
  meta.Author_Comments = QStringLiteral("Please email suggestions and/or corrections.");
  meta.Document_LastUpdateDate = DateTimeToStrISO(Now(), 0);
  meta.Document_LastUpdateProgram = AData.ProgramName;
  meta.Document_LastUpdateVersion = AData.ProgramVersion;
  return meta;
}

}  // namespace

// Sets the work root, then matches ALanguage and makes the match the primary language. The matched
// id is returned, which can differ from ALanguage as passed.
QString Config_Language_Framework(TkqlgLanguageController& AController, const QString& ATransRoot,
                                  const QString& ALanguage, const TkqlgFrameworkTextData& AData) {
  AController.Config_WorkRoot(ATransRoot);
  QString language = AController.Get_Language_Match(ALanguage);
  AController.Config_Language_Primary(language, false);
  AController.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
  // As the global default, the store is the one that DialogTextsText reaches through
  // GlobalDefault.
  AController.Config_ControllerAsGlobalDefault();
  AController.ConfTemplateDef_Push(QStringLiteral("__curly"));
  AddTemplateVars(AController, AData);
  return language;
}

void SetNative_Framework(TkqlgLanguageController& AController,
                         const TkqlgFrameworkTextData& AData) {
  // The tables for kqlgTransIDGeneral are registered first, then the shared metadata, then the
  // tables for kqlgTransIDShared.
  SetNative_DialogsVcl(AController, kqlgTransIDGeneral);
  SetNative_DialogsTexts(AController, kqlgTransIDGeneral);
  SetNative_FileTypes(AController, kqlgTransIDGeneral, kqlgFileTypeHTML);
  SetNative_ManageFiles(AController, kqlgTransIDGeneral);

  const TkqlgTransMetaData meta = NativeMetaData(AController, AData);
  for (const QString& transID : {kqlgTransIDGeneral, kqlgTransIDShared, kqlgTransIDProgram})
    AController.Set_TransMetaData_Native(transID, meta);

  // The templated and the plain message texts share one section but take two calls, since only the
  // first table carries the "__curly" syntax.
  SetNative_Table(AController, kqlgTransIDShared, kSectionMessageText, kMessageTextsTemplated,
                  QStringLiteral("__curly"));
  SetNative_Table(AController, kqlgTransIDShared, kSectionMessageText, kMessageTexts);
  SetNative_Table(AController, kqlgTransIDShared, kSectionMixedText, kMixedTexts);
}

void SetNative_DistributedAndCopyright(TkqlgLanguageController& AController,
                                       const QString& ASection) {
  static constexpr TkqlgNativeText kTexts[] = {
      {u"DistributedBy", u"Distributed by {CompanyNameLong}"},
      {u"Copyright", u"Copyright {CopyrightTime} {CopyrightHolders}"},
  };
  // The two lines go into whichever section the caller passes, so each window can register them
  // under its own section.
  SetNative_Table(AController, kqlgTransIDShared, ASection, kTexts, QStringLiteral("__curly"));
}
