// Tests of TkqlgLanguageController: lookup order, case, missing languages, empty texts, native
// documents, file encodings, flushing, templates and meta data. Fixture: a store on a temporary
// trans/ folder.

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "localization/LanguageController.h"
#include "localization/TestTextFile.h"
#include "localization/TransFolder.h"
#include "testutil/OwnFileEntries.h"
#include "testutil/Utf8Text.h"

namespace {

class LanguageStore : public testing::Test {
 protected:
  LanguageStore() { lc.Config_WorkRoot(trans.Root().chopped(1)); }  // gets its "/" back

  // Registers resource and GUI texts A, B and C as native, and a German file that translates
  // A, gives E (not native), leaves C and Empty (not native) empty and lacks B.
  void RegisterNativeAndGerman() {
    // Each native text is its key plus "-en", so every expectation shows whether the native
    // registration, the German file or the default answered.
    for (const char* key : {"A", "B", "C"}) {
      lc.Set_TransResStr_Native(kFile, kSection, S(key), S(key) + S("-en"), QString());
      lc.Set_TransGuiStr_Native(kFile, kSection, S(key), S(key) + S("-en"));
    }
    trans.WriteUtf8(QStringLiteral("de-de"), kFile,
                    S("[StrsRes__Test]\r\nA__Value=A-de\r\nE__Value=E-de\r\nC__Value=\r\n"
                      "Empty__Value=\r\n"
                      "[StrsGui__Test]\r\nA=A-de\r\nE=E-de\r\nC=\r\nEmpty=\r\n"));
  }

  QString Res(const QString& AKey) {
    return lc.Get_TransResStr(kFile, kSection, AKey, kDefault, false);
  }
  QString Gui(const QString& AKey) { return lc.Get_TransGuiStr(kFile, kSection, AKey, kDefault); }

  TransFolder trans;
  TkqlgLanguageController lc;
};

TEST_F(LanguageStore, LookupOrderIsPrimaryThenNativeThenDefault) {
  RegisterNativeAndGerman();
  struct Case {
    const char* primary;
    const char* key;
    const char* expected;
  };
  // Worked case: C is empty in the German file but is native, so "C-en" shows, while Empty is
  // empty and not native, so the default shows. With en-us primary, E gives the default because
  // the German file is never opened.
  const Case cases[] = {
      {"de-de", "A", "A-de"},           // primary wins
      {"de-de", "B", "B-en"},           // native registration
      {"de-de", "E", "E-de"},           // only in the primary file
      {"de-de", "C", "C-en"},           // empty: not translated yet, the native text shows
      {"de-de", "Empty", "(default)"},  // empty and not native either
      {"de-de", "Z", "(default)"},      // nowhere
      {"fr-fr", "A", "A-en"},           // no folder for the primary
      {"fr-fr", "Z", "(default)"},
      {"en-us", "A", "A-en"},  // primary is native: the German file is not read
      {"en-us", "E", "(default)"},
  };
  for (const Case& c : cases) {
    // Without a full reset, switching the primary must still give each case its own answer, and
    // resource and GUI lookups must agree.
    lc.Config_Language_Primary(S(c.primary), false);
    SCOPED_TRACE(std::string(c.primary) + " " + c.key);
    EXPECT_EQ(Res(S(c.key)), S(c.expected));
    EXPECT_EQ(Gui(S(c.key)), S(c.expected));
  }
}

// The folder found is the folder read, whatever the case of the id and of the folder's name.
TEST_F(LanguageStore, KeysSectionsAndLanguageIdsIgnoreCase) {
  // The folder is "de-DE" and the section names use mixed case, so the ids in the loop below must
  // find them ignoring case.
  trans.WriteUtf8(QStringLiteral("de-DE"), kFile,
                  S("[strsres__TEST]\r\nkey__value=res\r\n[STRSGUI__test]\r\nBTN.CAPTION=gui\r\n"));
  trans.WriteUtf8(QStringLiteral("fr-fr"), kFile, S("[StrsRes__Test]\r\nKey__Value=fr\r\n"));
  for (const char* id : {"de-de", "DE-de", "de-DE"}) {
    SCOPED_TRACE(id);
    // The true argument drops all cached documents, so each spelling of the id has to find the
    // folder on disk itself.
    lc.Config_Language_Primary(S(id), true);
    EXPECT_EQ(Res(QStringLiteral("Key")), QStringLiteral("res"));
    EXPECT_EQ(Gui(QStringLiteral("btn.Caption")), QStringLiteral("gui"));
    // The resource suffix belongs to resource keys only.
    EXPECT_EQ(Gui(QStringLiteral("key__Value")), kDefault);
  }
  lc.Config_Language_Primary(QStringLiteral("FR-FR"), true);
  EXPECT_EQ(Res(QStringLiteral("Key")), QStringLiteral("fr"));
  // LanguageFolderName returns the folder's spelling on disk. When no folder exists, it returns
  // the id unchanged.
  EXPECT_EQ(LanguageFolderName(trans.Root(), QStringLiteral("de-de")), QStringLiteral("de-DE"));
  EXPECT_EQ(LanguageFolderName(trans.Root(), QStringLiteral("it-it")), QStringLiteral("it-it"));
}

// A language id is a folder name below the work root: one that could leave it reads nothing.
TEST_F(LanguageStore, LanguageIdsThatCouldLeaveTheWorkRootReadNothing) {
  trans.WriteUtf8(QStringLiteral("x"), kFile, S("[StrsRes__Test]\r\nA__Value=outside\r\n"));
  // Each of these ids would name the same folder x, yet all are refused, so a lookup gives the
  // default rather than "outside".
  for (const char* id : {"../trans/x", "x/", "./x"}) {
    lc.Config_Language_Primary(S(id), false);
    EXPECT_EQ(Res(QStringLiteral("A")), kDefault) << id;
  }
  lc.Config_Language_Primary(QStringLiteral("x"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("outside"));
  // Underscores, dashes and digits are allowed in an id.
  EXPECT_TRUE(LanguageIdIsValid(QStringLiteral("pt_BR-1")));
}

// A missing language is not remembered as missing: the file written after the first lookup is
// found without any reset.
TEST_F(LanguageStore, AMissingLanguageIsLookedForAgainOnEveryLookup) {
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"),
                            QString());
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-en"));
  trans.WriteUtf8(QStringLiteral("de-de"), kFile, S("[StrsRes__Test]\r\nA__Value=A-de\r\n"));
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-de"));
}

// Native primary plus lgrTryAvoidTransBackendIfNative: a GUI lookup returns the caller's compiled
// default, while a resource lookup still returns its registration and fills the default through
// __curly when asked with true.
TEST_F(LanguageStore, CompiledTextsShortcutUntilAnotherLanguageWasChosen) {
  lc.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
  lc.ConfTemplateDef_Push(QStringLiteral("__curly"));
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("you"), nullptr, false);
  lc.Set_TransGuiStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"));
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"),
                            QString());

  EXPECT_EQ(Gui(QStringLiteral("A")), kDefault);
  EXPECT_EQ(lc.Get_TransResStr(kFile, kSection, QStringLiteral("A"), S("hi {who}"), true),
            QStringLiteral("hi you"));
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-en"));
  EXPECT_EQ(Res(QStringLiteral("Unknown")), kDefault);

  // After another language has been chosen, going back to en-us no longer counts as
  // compiled-active, and the registered GUI text shows.
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  lc.Config_Language_Primary(QStringLiteral("en-us"), false);
  EXPECT_TRUE(lc.LanID_Native_CompiledActive().isEmpty());
  EXPECT_EQ(Gui(QStringLiteral("A")), QStringLiteral("A-en"));
}

// Under lgrThrowExceptIfNoTransAtAll, a missing key throws with a message naming the file, the
// section and the key; the GUI message adds the default.
TEST_F(LanguageStore, RulesForEmptyTextsAndMissingKeys) {
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);

  lc.Config_WorkRules(lgrThrowExceptIfNoTransAtAll);
  try {
    Res(QStringLiteral("Missing"));
    FAIL() << "no exception";
  } catch (const EkqNoTranslationFound& e) {
    EXPECT_EQ(e.Message(), S("UTF8_program.ini [StrsRes__Test] Missing__Value"));
  }
  try {
    Gui(QStringLiteral("Missing"));
    FAIL() << "no exception";
  } catch (const EkqNoTranslationFound& e) {
    EXPECT_EQ(e.Message(), S("UTF8_program.ini [StrsGui__Test] Missing = (default)"));
  }

  // lgrIgnoreEmptyGUIStrs makes missing and empty GUI texts return the default instead of throwing
  // or returning empty. Resource lookups still throw.
  lc.Config_WorkRules(lgrThrowExceptIfNoTransAtAll | lgrIgnoreEmptyGUIStrs);
  EXPECT_THROW(Res(QStringLiteral("Missing")), EkqNoTranslationFound);
  EXPECT_EQ(Gui(QStringLiteral("Missing")), kDefault);
  lc.Set_TransGuiStr_Native(kFile, kSection, QStringLiteral("Blank"), QString());
  EXPECT_EQ(Gui(QStringLiteral("Blank")), kDefault);

  // With no rules, a registered empty GUI text comes back empty. lgrAlwaysReturnEmptyStrs then
  // empties every lookup, registered or not.
  lc.Config_WorkRules({});
  lc.Set_TransGuiStr_Native(kFile, kSection, QStringLiteral("Blank"), QString());
  EXPECT_EQ(Gui(QStringLiteral("Blank")), QString());

  lc.Config_WorkRules(lgrAlwaysReturnEmptyStrs);
  lc.Set_TransGuiStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"));
  EXPECT_EQ(Gui(QStringLiteral("A")), QString());
  EXPECT_EQ(Res(QStringLiteral("Missing")), QString());
}

TEST_F(LanguageStore, NativeDocumentIsRebuiltFromRegistrationsWhenAsked) {
  trans.WriteUtf8(QStringLiteral("en-us"), kFile, S("[StrsRes__Test]\r\nOld__Value=old\r\n"));
  trans.WriteUtf16(QStringLiteral("en-us"), QStringLiteral("shared.ini"), S("[x]\r\n"));
  // With this rule, the first native registration for a file deletes that file's existing en-us
  // documents, both the UTF-8 and the UTF-16 one. That is why the previously written Old key reads
  // as the default.
  lc.Config_WorkRules(lgrDeleteTransBackendFirstIfNative);
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("New"), QStringLiteral("new"),
                            QString());
  lc.Set_TransResStr_Native(QStringLiteral("shared.ini"), kSection, QStringLiteral("New"),
                            QStringLiteral("new"), QString());
  EXPECT_FALSE(QFile::exists(trans.PathOf(QStringLiteral("en-us"), kFile)));
  EXPECT_FALSE(QFile::exists(trans.PathOf(QStringLiteral("en-us"), QStringLiteral("shared.ini"))));
  EXPECT_EQ(Res(QStringLiteral("Old")), kDefault);
  EXPECT_EQ(Res(QStringLiteral("New")), QStringLiteral("new"));
}

TEST_F(LanguageStore, PlainFileIdsPreferTheUtf8FileAndElseReadUtf16) {
  const QString de = QStringLiteral("de-de");
  const QString plain = QStringLiteral("program.ini");
  trans.WriteUtf16(de, plain, S("[StrsRes__Test]\r\nA__Value=Größe aus UTF-16\r\n"));
  lc.Config_Language_Primary(de, false);
  EXPECT_EQ(lc.Get_TransResStr(plain, kSection, QStringLiteral("A"), kDefault, false),
            S("Größe aus UTF-16"));
  EXPECT_EQ(Res(QStringLiteral("A")), kDefault);  // a "UTF8_" id has no plain file

  trans.WriteUtf8(de, kFile, S("[StrsRes__Test]\r\nA__Value=aus UTF-8\r\n"), true);
  // The cache is reset so the plain id looks again and now prefers the UTF-8 file it finds.
  lc.ResetCacheFull();
  EXPECT_EQ(lc.Get_TransResStr(plain, kSection, QStringLiteral("A"), kDefault, false),
            S("aus UTF-8"));
  EXPECT_EQ(Res(QStringLiteral("A")), S("aus UTF-8"));
}

TEST_F(LanguageStore, FlushedUtf16DocumentIsWrittenToTheUtf8NameAndReadsBack) {
  const QString de = QStringLiteral("de-de");
  const QString plain = QStringLiteral("shared.ini");
  trans.WriteUtf16(de, plain, S("[StrsRes__Test]\r\nA__Value=Größe\r\n"));
  const QByteArray plainBytes = ReadBytes(trans.PathOf(de, plain));
  lc.Config_Language_Primary(de, false);
  ASSERT_EQ(lc.Get_TransResStr(plain, kSection, QStringLiteral("A"), kDefault, false), S("Größe"));

  // Flushing writes the document under the UTF8_ name with a byte order mark and leaves the UTF-16
  // source byte for byte as it was. A fresh controller asking for the plain id then reads the same
  // text back.
  lc.FlushCacheFull();
  EXPECT_EQ(ReadBytes(trans.PathOf(de, plain)), plainBytes);
  EXPECT_TRUE(
      ReadBytes(trans.PathOf(de, QStringLiteral("UTF8_shared.ini"))).startsWith("\xEF\xBB\xBF"));

  TkqlgLanguageController reader;
  reader.Config_WorkRoot(trans.Root());
  reader.Config_Language_Primary(de, false);
  EXPECT_EQ(reader.Get_TransResStr(plain, kSection, QStringLiteral("A"), kDefault, false),
            S("Größe"));
}

// Escaping worked through: a leading space becomes <#32>, CRLF becomes <NL>, and &, < and > become
// entities. A reader with no primary set reads the en-us folder, which the flush created, and gets
// the original text back.
TEST_F(LanguageStore, FlushWritesEscapedRegistrationsIntoNewLanguageFolders) {
  const QString text = S(" leading space\r\nsecond line <NL> & more");
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), text, QStringLiteral("__curly"));
  lc.Set_TransGuiStr_Native(kFile, kSection, QStringLiteral("lbl.Caption"), text);
  lc.FlushCacheFull();
  const QByteArray written = ReadBytes(trans.PathOf(QStringLiteral("en-us"), kFile));
  EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(written.contains("A__Value=<#32>leading space<NL>second line &lt;NL&gt; &amp; more"));
  EXPECT_TRUE(written.contains("A__Template=__curly"));

  TkqlgLanguageController reader;
  reader.Config_WorkRoot(trans.Root());
  EXPECT_EQ(reader.Get_TransResStr(kFile, kSection, QStringLiteral("A"), kDefault, false), text);
  EXPECT_EQ(reader.Get_TransGuiStr(kFile, kSection, QStringLiteral("lbl.Caption"), kDefault), text);
}

// A resource text is filled with the syntax stored beside it: A has __curly, Plain has none and
// keeps its braces, and B's German template __sharp fills #who#.
TEST_F(LanguageStore, ResourceTextsTakeTheTemplateOfTheirDocument) {
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("you"), nullptr, false);
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), S("hi {who}"),
                            QStringLiteral("__curly"));
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("Plain"), S("hi {who}"), QString());
  trans.WriteUtf8(QStringLiteral("de-de"), kFile,
                  S("[StrsRes__Test]\r\nB__Value=hallo #who#\r\nB__Template=__sharp\r\n"));
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), S("hi you"));
  EXPECT_EQ(Res(QStringLiteral("Plain")), S("hi {who}"));
  EXPECT_EQ(Res(QStringLiteral("B")), S("hallo you"));
  // A default that is not found comes back as it is.
  EXPECT_EQ(lc.Get_TransResStr(kFile, kSection, QStringLiteral("Z"), S("{who}"), false),
            S("{who}"));
}

// The register-and-get call fills and registers its text only while the native language is
// primary. Under de-de it returns the text as given and registers nothing, so B later reads as the
// default.
TEST_F(LanguageStore, SetNativeRegistersOnlyWhileTheNativeLanguageIsPrimary) {
  lc.ConfTemplateDef_Push(QStringLiteral("__curly"));
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("you"), nullptr, false);
  EXPECT_EQ(lc.Get_TransResStr_SetNative(kFile, kSection, QStringLiteral("A"), S("hi {who}")),
            S("hi you"));
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), S("hi you"));  // registered with the default syntax
  EXPECT_EQ(lc.Get_TransResStr_SetNative(kFile, kSection, QStringLiteral("B"), S("b")), S("b"));
  EXPECT_EQ(Res(QStringLiteral("B")), kDefault);
}

// Under a non-native primary, neither the delete rule nor the registration touches any file, and
// the German translation still answers.
TEST_F(LanguageStore, SettingNativeTextsUnderAnotherPrimaryLanguageKeepsEveryFile) {
  const QString de = QStringLiteral("de-de");
  const QString en = QStringLiteral("en-us");
  trans.WriteUtf8(de, kFile, S("[StrsRes__Test]\r\nA__Value=A-de\r\n"));
  trans.WriteUtf8(en, kFile, S("[StrsRes__Test]\r\nOld__Value=old\r\n"));
  const QByteArray deBytes = ReadBytes(trans.PathOf(de, kFile));
  const QByteArray enBytes = ReadBytes(trans.PathOf(en, kFile));
  lc.Config_WorkRules(lgrDeleteTransBackendFirstIfNative);
  lc.Config_Language_Primary(de, false);
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"),
                            QString());
  EXPECT_EQ(ReadBytes(trans.PathOf(de, kFile)), deBytes);
  EXPECT_EQ(ReadBytes(trans.PathOf(en, kFile)), enBytes);
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-de"));
}

TEST(TkqlgLanguageController, UseTemplateOnStrWithEachSyntaxVariablesAndEvents) {
  TkqlgLanguageController lc;
  // With false, the first value stays ("you"). Names match ignoring case, an empty value with no
  // event gives the bare name, and an event is used only when the fixed value is empty.
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("you"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("ignored"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("blank"), QString(), nullptr, false);
  lc.AddTemplateVar(
      QStringLiteral("evt"), QString(), [](const QString& AName) { return u'<' + AName + u'>'; },
      false);
  lc.AddTemplateVar(
      QStringLiteral("fixedwins"), QStringLiteral("fixed"),
      [](const QString&) { return QStringLiteral("event"); }, false);
  lc.AddTemplateVar(QStringLiteral("outer"), S("[{inner}]"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("inner"), S("in"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("self"), S("x{self}y"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("ping"), S("{pong}"), nullptr, false);
  lc.AddTemplateVar(QStringLiteral("pong"), S("{ping}"), nullptr, false);
  lc.AddTemplateSys(QStringLiteral("__curly"), QStringLiteral("<"), QStringLiteral(">"));

  struct Case {
    const char* sys;
    const char* text;
    QString expected;
  };
  const Case cases[] = {
      {"__curly", "Hello {who} and {WHO}", S("Hello you and you")},
      {"__curly", "Hello {nobody} and {NOBODY}", S("Hello nobody and nobody")},
      {"__curly", "[{blank}]", S("[blank]")},
      {"__curly", "{Evt}", S("<Evt>")},
      {"__curly", "{fixedwins}", S("fixed")},
      {"__curly", "{outer}", S("[{inner}]")},
      {"__curly", "{}", S("")},
      {"__curly", "{a", S("{a")},
      {"__curly", "a}{who}", S("a}you")},
      {"__sharp", "#who# #WHO#", S("you you")},
      {"__dollar", "$who$ costs $", S("you costs $")},
      {"__CURLY", "{who}", S("you")},
      {"", "{who}", S("{who}")},
      {"__none", "{who}", S("{who}")},
      {"__curly", "{{who}}", S("{who}")},
      {"__curly", "{a {who}", S("a {who")},
      // Values go in as they are: names in them are never expanded again.
      {"__curly", "{self}", S("x{self}y")},
      {"__curly", "{ping}{pong}", S("{pong}{ping}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sys) + " " + c.text);
    EXPECT_EQ(lc.UseTemplateOnStr(S(c.sys), S(c.text)), c.expected);
  }

  // With true, the existing value is replaced.
  lc.AddTemplateVar(QStringLiteral("who"), QStringLiteral("me"), nullptr, true);
  EXPECT_EQ(lc.UseTemplateOnStr(QStringLiteral("__curly"), S("{who}")), S("me"));
}

TEST(TkqlgLanguageController, MakeKeySafeKeepsAsciiLettersAndDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"N&o to All", "NotoAll"}, {"Yes to &All", "YestoAll"},
      {"Ü&ber", "ber"},          {"OK", "OK"},
      {"a-b_c 9.", "abc9"},      {"", ""},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(TkqlgLanguageController::MakeKeySafe(S(key)), S(expected)) << key;
}

// Metadata is stored without escaping: "a & b <NL>" comes back unchanged and "&amp;" stays
// literal. For de-de, Lingua_ID is set to the id asked for, and fields the file lacks stay empty
// rather than taking native values.
TEST_F(LanguageStore, MetaDataIsPlainAndFallsBackFromLanguageToPrimaryToNative) {
  TkqlgTransMetaData native;
  native.Lingua_ID = QStringLiteral("en-us");
  native.Lingua_Desc = QStringLiteral("English (US)");
  native.Author_Comments = S("a & b <NL>");
  native.Document_LastUpdateVersion = QStringLiteral("3.2.3");
  lc.Set_TransMetaData_Native(kFile, native);
  trans.WriteUtf8(QStringLiteral("de-de"), kFile,
                  S("[MetaData]\r\nLingua_Desc=Deutsch &amp; mehr\r\nAuthor_Name=Jo\r\n"));

  EXPECT_EQ(lc.Get_TransMetaData(QStringLiteral("en-us"), kFile), native);
  // The language asked for has no file: the primary (native) document answers.
  EXPECT_EQ(lc.Get_TransMetaData(QStringLiteral("fr-fr"), kFile).Lingua_Desc,
            QStringLiteral("English (US)"));

  const TkqlgTransMetaData german = lc.Get_TransMetaData(QStringLiteral("de-de"), kFile);
  EXPECT_EQ(german.Lingua_ID, QStringLiteral("de-de"));
  EXPECT_EQ(german.Lingua_Desc, S("Deutsch &amp; mehr"));
  EXPECT_EQ(german.Author_Name, QStringLiteral("Jo"));
  EXPECT_EQ(german.Author_Email, QString());

  // Under a primary with no folder, an unknown language falls back to the native document. A file
  // with no native metadata gives an empty record.
  lc.Config_Language_Primary(QStringLiteral("fr-fr"), false);
  EXPECT_EQ(lc.Get_TransMetaData(QStringLiteral("it-it"), kFile).Lingua_ID,
            QStringLiteral("en-us"));
  EXPECT_EQ(lc.Get_TransMetaData(QStringLiteral("it-it"), QStringLiteral("UTF8_none.ini")),
            TkqlgTransMetaData());
}

TEST_F(LanguageStore, LanguageMatchTurnsSpanishIntoUsSpanishWhenThatFolderExists) {
  // Only the exact id "es" is changed, and only once an es-us folder exists. "ES", regional ids
  // and the empty id come back as given.
  EXPECT_EQ(lc.Get_Language_Match(QStringLiteral("es")), QStringLiteral("es"));
  QDir().mkpath(trans.Root() + QStringLiteral("es-us"));
  for (const char* id : {"es-mx", "ES", "de-de", ""})
    EXPECT_EQ(lc.Get_Language_Match(S(id)), S(id));
  EXPECT_EQ(lc.Get_Language_Match(QStringLiteral("es")), QStringLiteral("es-us"));
}

TEST_F(LanguageStore, PartialResetKeepsNativeAndPrimaryDocumentsFullResetDropsAll) {
  RegisterNativeAndGerman();
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  ASSERT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-de"));
  trans.WriteUtf8(QStringLiteral("de-de"), kFile, S("[StrsRes__Test]\r\nA__Value=A-neu\r\n"));

  // Choosing the same primary again keeps its cached document. Switching away and back re-reads
  // the file but keeps native registrations, while a full reset (true) drops those too.
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-de"));  // still cached

  lc.Config_Language_Primary(QStringLiteral("fr-fr"), false);
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), QStringLiteral("A-neu"));
  EXPECT_EQ(Res(QStringLiteral("B")), QStringLiteral("B-en"));

  lc.Config_Language_Primary(QStringLiteral("de-de"), true);
  EXPECT_EQ(Res(QStringLiteral("B")), kDefault);
}

// GlobalDefault starts out null, and destroying the controller that set itself as the default
// clears the default, so it is never left pointing at a dead controller.
TEST(TkqlgLanguageController, GlobalDefaultIsClearedWhenItsControllerGoes) {
  auto lc = std::make_unique<TkqlgLanguageController>();
  EXPECT_EQ(TkqlgLanguageController::GlobalDefault(), nullptr);
  lc->Config_ControllerAsGlobalDefault();
  EXPECT_EQ(TkqlgLanguageController::GlobalDefault(), lc.get());
  lc.reset();
  EXPECT_EQ(TkqlgLanguageController::GlobalDefault(), nullptr);
}

// Without a work root, a flush creates nothing, not even relative to the current folder, yet
// lookups still answer from registrations.
TEST(TkqlgLanguageController, WithoutWorkRootNoFileIsTouched) {
  TkqlgLanguageController lc;
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), QStringLiteral("A-en"),
                            QString());
  lc.FlushCacheFull();
  EXPECT_FALSE(QFile::exists(QStringLiteral("en-us/") + kFile));
  EXPECT_EQ(lc.Get_TransResStr(kFile, kSection, QStringLiteral("A"), kDefault, false),
            QStringLiteral("A-en"));
}

// The English texts the store writes go only into regular files: what stands under a file's
// name is replaced. A translation is read only from a regular file of a bounded size.
class LanguageStoreEntryTest : public LanguageStore,
                               public testing::WithParamInterface<TOwnFileEntry> {};

class LanguageStoreWriteTest : public LanguageStoreEntryTest {};

// Whatever kind of entry was placed at the en-us path, the flush must leave a regular file of the
// controller's own there holding the text, and nothing must be written into the outside folder.
TEST_P(LanguageStoreWriteTest, TheEnglishTextsGoIntoARegularFile) {
  const TOwnFileEntryAt entry(GetParam(), trans.PathOf(QStringLiteral("en-us"), kFile),
                              trans.Root() + "../outside/");
  ASSERT_TRUE(entry.Made());
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), S("A-en"), QString());
  lc.FlushCacheFull();
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_TRUE(ReadBytes(entry.Path()).contains("A__Value=A-en"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LanguageStoreWriteTest, testing::ValuesIn(kWriterMeets));

class LanguageStoreReadTest : public LanguageStoreEntryTest {};

// A translation behind an entry that is not a regular file of bounded size is ignored, so the
// native "A-en" shows instead of "A-de".
TEST_P(LanguageStoreReadTest, ATranslationIsReadOnlyFromARegularFile) {
  const TOwnFileEntryAt entry(GetParam(), trans.PathOf(QStringLiteral("de-de"), kFile),
                              trans.Root() + "../outside/", "[StrsRes__Test]\r\nA__Value=A-de\r\n");
  ASSERT_TRUE(entry.Made());
  lc.Set_TransResStr_Native(kFile, kSection, QStringLiteral("A"), S("A-en"), QString());
  lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  EXPECT_EQ(Res(QStringLiteral("A")), S("A-en"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LanguageStoreReadTest, testing::ValuesIn(kReaderMeetsAtItsName));

}  // namespace
