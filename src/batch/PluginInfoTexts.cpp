// The plug-in information texts: the English table and the look-ups through the global default
// store. Main thread only.

#include "batch/PluginInfoTexts.h"

#include "localization/LanguageController.h"
#include "localization/NativeTextTable.h"

namespace {

// The section name under which SetNative_PluginInfoTexts registers the English table and
// PluginInfoText looks up translations. Both must use this same value for a registered text to be
// found.
const QString kPluginInfoSection = QStringLiteral("__MixedText__FrontMain");

// Key and English text pairs. The keys are the ones that FirstBitText, PluginCategoryToText and
// GridIgnoreRowsToText ask for through PluginInfoText, so renaming a key here means renaming it
// there too.
constexpr TkqlgNativeText kPluginInfoTexts[] = {
    {u"ReleaseStateBuggy", u"Buggy"},
    {u"ReleaseStateUsable", u"Usable"},
    {u"ReleaseStateStable", u"Stable"},
    {u"ReleaseStateAlphaLC", u"alpha"},
    {u"ReleaseStateBetaLC", u"beta"},
    {u"ReleaseStateNotProdUseParts", u"Some parts not intended for production use"},
    {u"ReleaseStateNotProdUseAll", u"Not intended for production use"},
    {u"PluginCategoryMiscellaneous", u"Miscellaneous"},
    {u"PluginCategoryFileProcessing", u"File Processing"},
    {u"PluginCategoryOfficeRelated", u"Office Related"},
    {u"PluginCategoryMediaHandling", u"Media Handling"},
    {u"PluginCategoryWebDevelopment", u"Web Development"},
    {u"ConditionsRowIgnore", u"Conditions for a row to be ignored:"},
    {u"Never", u"Never"},
    {u"RowAllCellsEmpty", u"All cells in row are empty"},
    {u"WhenWhiteSpaceTrimmed", u"when trimmed for whitespaces (both ends of string in each cell)"},
    {u"RowAnyCellsEmpty", u"Any cells in row are empty"},
};

// A linear search with an exact, case-sensitive comparison. An unknown key gives an empty string,
// which PluginInfoText then passes on as the fallback text.
QString EnglishPluginInfoText(const QString& AKey) {
  for (const TkqlgNativeText& text : kPluginInfoTexts)
    if (AKey == QStringView(text.Key)) return QString::fromUtf16(text.Value);
  return QString();
}

// The text of the first of ABits set in AValue, empty when none is.
QString FirstBitText(quint32 AValue, std::initializer_list<std::pair<quint32, const char*>> ABits) {
  // Bits are tested in list order, so when several are set the earlier one wins. With both rsBuggy
  // and rsUsable set, only the "ReleaseStateBuggy" text is given.
  for (const auto& [bit, key] : ABits)
    if (AValue & bit) return PluginInfoText(QString::fromLatin1(key));
  return QString();
}

}  // namespace

// The English text is found first and handed to Get_TransResStr as the default. Without a global
// store it is returned unchanged.
QString PluginInfoText(const QString& AKey) {
  const QString english = EnglishPluginInfoText(AKey);
  TkqlgLanguageController* store = TkqlgLanguageController::GlobalDefault();
  return store ? store->Get_TransResStr(kqlgTransIDProgram, kPluginInfoSection, AKey, english, true)
               : english;
}

// Registers the whole table under kPluginInfoSection for ATransID.
void SetNative_PluginInfoTexts(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, kPluginInfoSection, kPluginInfoTexts);
}

QString ReleaseStateToText(quint32 ReleaseState) {
  // When none of the three stability bits is set, text starts empty, so ReleaseState 0 ends as a
  // lone ".".
  QString text = FirstBitText(ReleaseState, {{rsBuggy, "ReleaseStateBuggy"},
                                             {rsUsable, "ReleaseStateUsable"},
                                             {rsStable, "ReleaseStateStable"}});
  const QString maturity = FirstBitText(
      ReleaseState, {{rsAlpha, "ReleaseStateAlphaLC"}, {rsBeta, "ReleaseStateBetaLC"}});
  // The blank is added only with a maturity word: rsUsable plus rsBeta gives "Usable beta." before
  // any remark.
  if (!maturity.isEmpty()) text += u' ' + maturity;
  text += u'.';
  const QString remark =
      FirstBitText(ReleaseState, {{rsNotProdUseParts, "ReleaseStateNotProdUseParts"},
                                  {rsNotProdUseAll, "ReleaseStateNotProdUseAll"}});
  if (!remark.isEmpty()) text += u' ' + remark;
  return text;
}

QString PluginCategoryToText(TPluginCategory PluginCategory, const QString& ACurrentText) {
  static const char* const Keys[] = {"PluginCategoryMiscellaneous", "PluginCategoryFileProcessing",
                                     "PluginCategoryOfficeRelated", "PluginCategoryMediaHandling",
                                     "PluginCategoryWebDevelopment"};
  // Keys is indexed by the category's value, so its order must follow TPluginCategory up to
  // pcWebDevelopment. A value past it has no entry and keeps ACurrentText.
  if (PluginCategory > pcWebDevelopment) return ACurrentText;
  return PluginInfoText(QString::fromLatin1(Keys[PluginCategory]));
}
