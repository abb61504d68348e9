// The language and reopen menu item lists.

#include "controls/model/MenuItems.h"

#include <QFileInfo>

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/StringPrimitives.h"
#include "localization/LanguageController.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

// Builds the item lists of the language and reopen menus. LanguageMenuItems lists the language
// folder's subfolders. Each gets a caption from its display.txt or its language description, and a
// .bmp icon when one is found. The current language is checked and moved to the top, above a
// separator. ReopenMenuItems numbers the given paths and skips the current one. Both end in
// Finished, so an empty menu still has one item.
QStringList FolderNames(const QString& AFolder) {
  TStringList folders;
  int files = 0, count = 0, deleted = 0;
  FolderWalk(AFolder, false, QString(), &folders, nullptr, true, false, false, false, false, files,
             count, deleted, true);
  QStringList names;
  for (int i = 0; i < folders.Count(); ++i) names.append(PathRemoveDelim(folders[i]));
  return names;
}

QString FlagPath(const QString& AFolder, const QString& AName) {
  for (const QString& path :
       {AFolder + AName + QStringLiteral(".bmp"), AFolder + AName + u'/' + AName + ".bmp"}) {
    // A file beside the subfolder is taken before one inside it.
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

// A menu without items gets one empty item and is disabled.
TkqMenuItemList Finished(QList<TkqMenuItem> AItems) {
  if (!AItems.isEmpty()) return {std::move(AItems), true};
  return {{TkqMenuItem()}, false};
}

}  // namespace

TkqMenuItemList LanguageMenuItems(const QString& AFolder, const QString& ACurrent) {
  QList<TkqMenuItem> items;
  const QString folder = PathAddDelim(AFolder);
  for (const QString& name : FolderNames(folder)) {
    QString display = FileLoadStrUtf8Text(folder + name + QStringLiteral("/display.txt"));
    if (display.isEmpty()) display = LanguageDescription(folder + name + u'/');
    TkqMenuItem item;
    item.Caption = display.isEmpty() ? name : name + QStringLiteral(" (") + display + u')';
    item.LanguageId = name;
    item.IconPath = FlagPath(folder, name);
    // Case is ignored when matching the current language.
    item.Checked = XpalLowerCase(name) == XpalLowerCase(ACurrent);
    if (item.Checked) {
      TkqMenuItem separator;
      separator.Separator = true;
      // The separator is prepended first and the item second, so the checked item ends up at the
      // top with the separator below it.
      items.prepend(separator);
      items.prepend(item);
    } else {
      items.append(item);
    }
  }
  return Finished(std::move(items));
}

TkqMenuItemList ReopenMenuItems(const QStringList& APaths, bool ACaseInsensitive,
                                const QString& ACurrent) {
  auto key = [ACaseInsensitive](const QString& APath) {
    return ACaseInsensitive ? XpalLowerCase(APath) : APath;
  };
  QList<TkqMenuItem> items;
  for (int i = 0; i < APaths.size(); ++i) {
    // The current file is skipped, but Tag keeps the index into APaths: with paths a, b, c and b
    // current, the items are "1 a" with Tag 0 and "2 c" with Tag 2.
    if (key(APaths[i]) == key(ACurrent)) continue;
    TkqMenuItem item;
    item.Caption = IntToStr(int(items.size()) + 1) + u' ' + APaths[i];
    item.Tag = i;
    items.append(item);
  }
  return Finished(std::move(items));
}
