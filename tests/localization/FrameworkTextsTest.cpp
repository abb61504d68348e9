// Tests of the framework's texts: configuring the language store, GUI texts, the native texts
// registered and translations overriding them. Fixture: a store on a temporary trans/ folder.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "localization/FrameworkTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "localization/TransFolder.h"
#include "testutil/Utf8Text.h"

namespace {

// Every field gets a distinct value so each expectation below shows which field a text or metadata
// entry came from; the short and long company names differ, which lets the first test prove that
// the short one was not overwritten.
TkqlgFrameworkTextData MakerData() {
  TkqlgFrameworkTextData data;
  data.ProgramName = QStringLiteral("Tarvex");
  data.ProgramVersion = QStringLiteral("3.2.3");
  data.CompanyUrlFull = QStringLiteral("https://maker.example");
  data.SupportEmail = QStringLiteral("support@maker.example");
  data.CompanyNameShort = QStringLiteral("Maker");
  data.CompanyNameLong = QStringLiteral("Maker Ltd.");
  data.CopyrightTime = QStringLiteral("2009-2024");
  data.CopyrightHolders = QStringLiteral("Maker Ltd.");
  data.AuthorName = QStringLiteral("A. Author");
  data.LogFilePath = QStringLiteral("/data/logs/misc/program.log");
  data.AppDataPath = QStringLiteral("/opt/tarvex/");
  return data;
}

class FrameworkLanguage : public testing::Test {
 protected:
  // The members are destroyed only after this body runs, so the finalize call still sees a live
  // controller and temporary folder.
  ~FrameworkLanguage() override { UkqSysLan_TransCore_Dialogs_Vcl_Finalize(); }

  QString Shared(const char* ASection, const char* AKey) {
    return lc.Get_TransResStr(kqlgTransIDShared, S(ASection), S(AKey), QString(), false);
  }

  TransFolder trans;
  TkqlgLanguageController lc;
};

TEST_F(FrameworkLanguage, ConfigurationMatchesTheLanguageAndAddsTheTemplateVariables) {
  QDir().mkpath(trans.Root() + QStringLiteral("es-us"));
  lc.AddTemplateVar(QStringLiteral("CompanyNameShort"), QStringLiteral("kept"), nullptr, false);
  EXPECT_EQ(Config_Language_Framework(lc, trans.Root(), QStringLiteral("es"), MakerData()),
            QStringLiteral("es-us"));
  EXPECT_EQ(lc.LanID_Primary(), QStringLiteral("es-us"));
  EXPECT_EQ(TkqlgLanguageController::GlobalDefault(), &lc);
  EXPECT_EQ(lc.UseTemplateOnStr(QStringLiteral("__curly"),
                                S("{ProgramNameShort} {ProgramNameShortCommon} {CompanyNameShort} "
                                  "{CompanyNameLong} {CopyrightTime} {CopyrightHolders} "
                                  "{AppDataPath} {Unknown}")),
            S("Tarvex Tarvex kept Maker Ltd. 2009-2024 Maker Ltd. /opt/tarvex/ Unknown"));
}

// While en-us, the native language, is primary, a GUI lookup answers with the compiled default
// "compiled" and ignores the registration. Once de-de (no folder) is primary, the registered
// "registered" shows. The registered empty hint is skipped and falls back to "compiled".
TEST_F(FrameworkLanguage, GuiTextsKeepCompiledTextsUntilAnotherLanguageAndSkipEmptyOnes) {
  Config_Language_Framework(lc, trans.Root(), QStringLiteral("en-us"), MakerData());
  const QString section = QStringLiteral("__Module");
  const auto gui = [&](const char* AKey) {
    return lc.Get_TransGuiStr(kqlgTransIDShared, section, S(AKey), QStringLiteral("compiled"));
  };
  lc.Set_TransGuiStr_Native(kqlgTransIDShared, section, S("lbl.Caption"), S("registered"));
  lc.Set_TransGuiStr_Native(kqlgTransIDShared, section, S("lbl.Hint"), QString());
  EXPECT_EQ(gui("lbl.Caption"), S("compiled"));
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(gui("lbl.Caption"), S("registered"));
  EXPECT_EQ(gui("lbl.Hint"), S("compiled"));
}

// The registered texts come back with MakerData's URL, log path and e-mail filled in. Only the
// file types the framework's mask selects are registered, so HTML is there and CSV reads as empty.
TEST_F(FrameworkLanguage, NativeTextsOfTheFrameworkAreRegistered) {
  Config_Language_Framework(lc, trans.Root(), QStringLiteral("en-us"), MakerData());
  SetNative_Framework(lc, MakerData());

  EXPECT_EQ(Shared("__MessageText__Module", "ProblemPersists"),
            S("If the problem persists try visit https://maker.example and check for updates "
              "and/or workarounds for already known commonly encountered issues.\r\n\r\nAs an "
              "alternative please email \"/data/logs/misc/program.log\" and a reproducible "
              "description of what you were doing at the time the error ocurred to "
              "support@maker.example and we will do our best to resolve the problem."));
  EXPECT_EQ(Shared("__MessageText__Module", "ErrorOccuredDetails"), S("Error occured"));
  EXPECT_EQ(Shared("__MessageText__Module", "ProblemViewDetails"),
            S("Problem occured. View details?"));
  EXPECT_EQ(Shared("__MixedText__Module", "OpenExternalBrowserWindow"),
            S("This will open an external browser window."));

  const auto general = [&](const char* ASection, const char* AKey) {
    return lc.Get_TransResStr(kqlgTransIDGeneral, S(ASection), S(AKey), QString(), false);
  };
  EXPECT_EQ(general("__MixedText__Dialogs__VCL__RS", "NotoAll"), S("N&o to All"));
  EXPECT_EQ(general("__MixedText__FileTypes", "FileTypeHTML"), S("HTML file"));
  EXPECT_EQ(general("__MixedText__FileTypes", "FileTypeCSV"), QString());
  EXPECT_EQ(general("__MixedText__ManageFiles", "SaveFileChanges"),
            S("Save file \"dynDirFilePathName\" changes?"));

  // All three files carry the same native metadata. The update date is only checked for its shape
  // because it is set when the texts are registered.
  for (const QString& file : {kqlgTransIDGeneral, kqlgTransIDShared, kqlgTransIDProgram}) {
    const TkqlgTransMetaData meta = lc.Get_TransMetaData(QStringLiteral("en-us"), file);
    EXPECT_EQ(meta.Lingua_ID, QStringLiteral("en-us"));
    EXPECT_EQ(meta.Lingua_Desc, QStringLiteral("English (US)"));
    EXPECT_EQ(meta.Author_Name, QStringLiteral("A. Author"));
    EXPECT_EQ(meta.Author_Email, QStringLiteral("support@maker.example"));
    EXPECT_EQ(meta.Author_WebUrl, QStringLiteral("https://maker.example"));
    EXPECT_EQ(meta.Author_ThanksTo, QString());
    EXPECT_EQ(meta.Author_Comments, QStringLiteral("Please email suggestions and/or corrections."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(meta.Document_LastUpdateDate)
                    .hasMatch())
        << meta.Document_LastUpdateDate.toStdString();
    EXPECT_EQ(meta.Document_LastUpdateProgram, QStringLiteral("Tarvex"));
    EXPECT_EQ(meta.Document_LastUpdateVersion, QStringLiteral("3.2.3"));
  }
}

// The German file overrides two keys. ProblemPersists carries its own __curly template, so
// {CompanyUrlFull} is filled from MakerData. NoErrorMessageText is missing from the German file
// and falls back to the native English text.
TEST_F(FrameworkLanguage, TranslatedFrameworkTextOverridesOneTextOthersStayEnglish) {
  trans.WriteUtf8(QStringLiteral("de-de"), kqlgTransIDShared,
                  S("[StrsRes__MessageText__Module]\r\n"
                    "ErrorOccuredDetails__Value=Fehler aufgetreten\r\n"
                    "ProblemPersists__Value=Siehe {CompanyUrlFull}\r\n"
                    "ProblemPersists__Template=__curly\r\n"),
                  true);
  Config_Language_Framework(lc, trans.Root(), QStringLiteral("de-de"), MakerData());
  SetNative_Framework(lc, MakerData());
  EXPECT_EQ(Shared("__MessageText__Module", "ErrorOccuredDetails"), S("Fehler aufgetreten"));
  EXPECT_EQ(Shared("__MessageText__Module", "ProblemPersists"), S("Siehe https://maker.example"));
  EXPECT_EQ(Shared("__MessageText__Module", "NoErrorMessageText"), S("No message"));
  EXPECT_EQ(lc.Get_TransMetaData(QStringLiteral("de-de"), kqlgTransIDShared).Lingua_ID,
            QStringLiteral("de-de"));
}

}  // namespace
