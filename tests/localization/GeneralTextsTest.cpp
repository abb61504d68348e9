// Tests of the general texts registered in the language store: file types, date and time words
// and prompts with variables.

#include <gtest/gtest.h>

#include "localization/DialogTexts.h"
#include "localization/GeneralTexts.h"
#include "localization/LanguageController.h"
#include "testutil/Utf8Text.h"

namespace {

// A sentinel default that cannot be a registered text, so an unregistered key can be told apart
// from one registered with an empty value.
const QString kNone = QStringLiteral("<not registered>");

class SharedWords : public testing::Test {
 protected:
  // __curly becomes the default template syntax, so texts registered in these tests get their
  // {name} variables filled even though Text passes false for its default.
  SharedWords() { lc.ConfTemplateDef_Push(QStringLiteral("__curly")); }

  QString Text(const char* ASection, const char* AKey) {
    return lc.Get_TransResStr(kqlgTransIDGeneral, S(ASection), S(AKey), kNone, false);
  }

  TkqlgLanguageController lc;
};

// With mask 0, only UTF8Encoded is registered.
TEST_F(SharedWords, FileTypesFollowTheMaskAndUtf8EncodedIsAlwaysRegistered) {
  const char* section = "__MixedText__FileTypes";
  SetNative_FileTypes(lc, kqlgTransIDGeneral, 0);
  EXPECT_EQ(Text(section, "UTF8Encoded"), S("UTF8 encoded"));
  EXPECT_EQ(Text(section, "FileTypeHTML"), kNone);

  // The framework's mask, then the application module's.
  SetNative_FileTypes(lc, kqlgTransIDGeneral, kqlgFileTypeHTML);
  // Registrations from the two calls add up: HTML from the first call stays while the second adds
  // its own types. The table lists which keys must be present and which must stay unregistered.
  SetNative_FileTypes(lc, kqlgTransIDGeneral, 0xF2);
  const std::pair<const char*, const char*> cases[] = {
      {"FileTypeCSV_GenericShort", nullptr},
      {"FileTypeCSV", "Comma separated values"},
      {"FileTypeTSV", nullptr},
      {"FileTypeSSV", nullptr},
      {"FileTypeIni", "Ini file"},
      {"FileTypeXML", "XML file"},
      {"FileTypeHTML", "HTML file"},
      {"FileTypeText", "Text file"},
      {"FileTypeBMP", nullptr},
  };
  for (const auto& [key, value] : cases)
    EXPECT_EQ(Text(section, key), value ? S(value) : kNone) << key;
}

// Keys are looked up exactly as registered, including the "Minut" and "MiliSecond" spellings; a
// corrected spelling would find nothing.
TEST_F(SharedWords, DateTimeWordsKeepTheirSpelledKeys) {
  SetNative_DateTime(lc, kqlgTransIDGeneral);
  const std::pair<const char*, const char*> cases[] = {
      {"GenericYear", "year"},
      {"GenericMinut", "minute"},
      {"GenericMinuts", "minutes"},
      {"GenericMiliSecond", "millisecond"},
      {"GenericMiliSeconds", "milliseconds"},
      {"GenericWeeks", "weeks"},
  };
  for (const auto& [key, value] : cases)
    EXPECT_EQ(Text("__MixedText__DateTime", key), S(value)) << key;
}

TEST_F(SharedWords, PromptsFillTheirVariables) {
  SetNative_DialogsTexts(lc, kqlgTransIDGeneral);
  SetNative_ManageFiles(lc, kqlgTransIDGeneral);
  lc.AddTemplateVar(QStringLiteral("dynDialogFindText"), QStringLiteral("foo"), nullptr, true);
  lc.AddTemplateVar(QStringLiteral("dynDialogReplaceText"), QStringLiteral("bar"), nullptr, true);
  lc.AddTemplateVar(QStringLiteral("dynDialogReplaceCount"), QStringLiteral("3"), nullptr, true);
  lc.AddTemplateVar(QStringLiteral("dynDirFilePathName"), QStringLiteral("/t/a.ini"), nullptr,
                    true);

  const char* dialogs = "__MixedText__Dialogs__Texts__RS";
  EXPECT_EQ(Text(dialogs, "DialogFindTextContinueTop"),
            S("\"foo\" not found. Restart search from top?"));
  EXPECT_EQ(Text(dialogs, "DialogFindTextContinueBottom"),
            S("\"foo\" not found. Restart search from bottom?"));
  EXPECT_EQ(Text(dialogs, "DialogReplaceTextContinue"), S("Replace \"foo\" with \"bar\"?"));
  EXPECT_EQ(Text(dialogs, "DialogReplaceTextAllDone"),
            S("Replaced \"foo\" with \"bar\" 3 places!"));
  EXPECT_EQ(Text("__MixedText__ManageFiles", "SaveFileChanges"),
            S("Save file \"/t/a.ini\" changes?"));
}

}  // namespace
