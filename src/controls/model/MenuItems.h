#pragma once

// The contents of the language menu (one item per language folder) and of the reopen menu (one
// item per recent project) as item lists; the menu helpers build QMenus from them. Main thread
// only (the language list reads the translation folder).

#include <QList>
#include <QString>
#include <QStringList>

// One item of a built menu.
struct TkqMenuItem {
  QString Caption;
  QString LanguageId;  // the language folder's name, for language items
  QString IconPath;    // the flag bitmap, empty when there is none
  int Tag = 0;         // the path's index in the list, for reopen items
  bool Checked = false;
  bool Separator = false;
  bool operator==(const TkqMenuItem&) const = default;
};

// A menu's items and whether the menu itself is enabled (a menu without items gets one empty
// item and is disabled).
struct TkqMenuItemList {
  QList<TkqMenuItem> Items;
  bool Enabled = true;
};

// One radio item per folder below AFolder (a folder path ending in "/"), in folder order: the
// folder name, followed by " (" + its "display.txt" + ")", or else by the description its
// translation files give (LanguageDescription), when that is not empty; the flag is
// AFolder + name + ".bmp", else AFolder + name + "/" + name + ".bmp". The current language
// (compared lower-cased) is checked, comes first and is followed by a separator.
TkqMenuItemList LanguageMenuItems(const QString& AFolder, const QString& ACurrent);

// One item per path but ACurrent (compared lower-cased when ACaseInsensitive): "k path", k
// counting the items from 1, the tag the path's index in APaths.
TkqMenuItemList ReopenMenuItems(const QStringList& APaths, bool ACaseInsensitive,
                                const QString& ACurrent);
