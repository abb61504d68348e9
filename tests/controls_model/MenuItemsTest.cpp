// Tests of the language and reopen menu item lists. Fixture: a temporary translation folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "controls/model/MenuItems.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

// Turns a menu into one caption per item, with "-" for separators, so the whole menu order can be
// compared in one expectation.
QStringList Captions(const TkqMenuItemList& AList) {
  QStringList captions;
  for (const TkqMenuItem& item : AList.Items)
    captions.append(item.Separator ? QStringLiteral("-") : item.Caption);
  return captions;
}

// Each test gets a fresh temporary folder, and root is its "trans/" subfolder.
class MenuItems : public testing::Test {
 protected:
  // Creates the subfolder, and root with it, then returns its path with a trailing slash so file
  // names can be appended. Folder("") makes and returns root itself.
  QString Folder(const QString& AName) {
    QDir().mkpath(root + AName);
    return root + AName + u'/';
  }

  QTemporaryDir dir;
  // root is built from dir.path(), so dir must stay declared before root for the member
  // initialisation order to hold.
  const QString root = dir.path() + QStringLiteral("/trans/");
};

TEST_F(MenuItems, TheCurrentLanguageComesFirstCheckedWithItsDisplayName) {
  WriteBytes(Folder("en-us") + "display.txt",
             "\xEF\xBB\xBF"
             "English");
  Folder("de-de");
  WriteBytes(Folder("fr-fr") + "display.txt",
             "Fran\xE7"
             "ais");  // not UTF-8: code page
  // Without "display.txt", the description the translator wrote into the files' metadata.
  WriteBytes(Folder("it-it") + "UTF8_program.ini", "[MetaData]\r\nLingua_Desc=\r\n");
  WriteBytes(Folder("it-it") + "UTF8_shared.ini",
             "\xEF\xBB\xBF[MetaData]\r\nLingua_ID=it-it\r\nLingua_Desc=Italiano\r\n");
  // The current id is passed in upper case, yet en-us comes first and checked, so the match
  // ignores case. Folders without a display name show their bare name (de-de). For it-it, the
  // empty Lingua_Desc in one file gives way to "Italiano" from the other.
  const TkqMenuItemList list = LanguageMenuItems(root, "EN-US");
  EXPECT_TRUE(list.Enabled);
  EXPECT_EQ(Captions(list), (QStringList{"en-us (English)", "-", "de-de", u"fr-fr (Français)"_qs,
                                         "it-it (Italiano)"}));
  EXPECT_TRUE(list.Items[0].Checked);
  EXPECT_EQ(list.Items[0].LanguageId, "en-us");
  EXPECT_FALSE(list.Items[2].Checked);
  EXPECT_EQ(list.Items[3].LanguageId, "fr-fr");
}

TEST_F(MenuItems, FlagsBesideOrInsideTheLanguageFolder) {
  // A flag is a .bmp named after the language, either beside its folder in root or inside it. The
  // folder "xx" has neither, so its IconPath is empty.
  Folder("de-de");
  WriteBytes(root + "de-de.bmp", "BM");
  WriteBytes(Folder("en-us") + "en-us.bmp", "BM");
  Folder("xx");
  const TkqMenuItemList list = LanguageMenuItems(root, QString());
  ASSERT_EQ(list.Items.size(), 3);
  EXPECT_EQ(list.Items[0].IconPath, root + "de-de.bmp");
  EXPECT_EQ(list.Items[1].IconPath, root + "en-us/en-us.bmp");
  EXPECT_EQ(list.Items[2].IconPath, "");
}

TEST_F(MenuItems, AnEmptyOrMissingFolderGivesOneDisabledItem) {
  // Folder("") creates root, and the plain file in it is not a language folder. Root therefore
  // acts like the missing folder: a single default item, disabled.
  WriteBytes(Folder("") + "notes.txt", "files are no languages");
  for (const QString& folder : {root, root + "missing/"}) {
    const TkqMenuItemList list = LanguageMenuItems(folder, "en-us");
    EXPECT_FALSE(list.Enabled);
    EXPECT_EQ(list.Items, QList<TkqMenuItem>{TkqMenuItem()});
  }
}

TEST_F(MenuItems, ReopenItemsAreNumberedPastTheCurrentProject) {
  const QStringList paths{"/p/A.tvx", "/p/b.tvx", "/p/c.tvx"};
  // With true, the path equal to the current one when case is ignored is left out. The rest are
  // numbered from 1, and each item's Tag is its number.
  TkqMenuItemList list = ReopenMenuItems(paths, true, "/P/a.TVX");
  EXPECT_EQ(Captions(list), (QStringList{"1 /p/b.tvx", "2 /p/c.tvx"}));
  EXPECT_EQ(list.Items[0].Tag, 1);
  EXPECT_EQ(list.Items[1].Tag, 2);

  list = ReopenMenuItems(paths, false, "/P/a.TVX");  // case counts: nothing skipped
  EXPECT_EQ(Captions(list).size(), 3);
  // Even with false, a path equal to the current one in every character is left out. The list then
  // falls back to one disabled item with an empty caption.
  list = ReopenMenuItems({"/p/A.tvx"}, false, "/p/A.tvx");
  EXPECT_FALSE(list.Enabled);
  EXPECT_EQ(Captions(list), QStringList{""});
}

}  // namespace
