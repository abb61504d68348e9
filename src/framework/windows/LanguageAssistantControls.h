#pragma once

// TkqlgLanguageAssistantControls: the texts of a window's controls as translatable texts, keyed
// by each control's name and kind. Main thread only; the assistant does not own its controller
// or the controls.

#include "localization/LanguageAssistant.h"

class QWidget;

// Under the prefix "____Controls". The texts of a control, by kind, in this order:
//   the window itself: Name ".Caption" (its title), Name ".Hint"
//   label: Name ".Caption"
//   button, check box, radio button, tool button, panel: Name ".Caption", Name ".Hint"
//   tool bar: Name ".Caption" (its title, shown in the window's tool bar menu), Name ".Hint"
//   group box: Name ".Caption", Name ".Hint", then Name ".Columns[i]" for each radio button
//     without a name of its own (a radio group)
//   tab widget: every page's Name ".Caption" (its tab text)
//   tab bar: Name ".Hint", then Name ".Tabs[i]" for each tab
//   tree or table view: Name ".Hint", then Name ".Columns[i]" for each column's header
//   any other control: Name ".Hint"
// The hint is the tool tip (loading sets the status tip too). Indexes count from 0. Controls
// without a name, and Qt's own inner parts ("qt_" names), are skipped; menus belong to the
// menus assistant.
class TkqlgLanguageAssistantControls : public TkqlgLanguageAssistant {
 public:
  explicit TkqlgLanguageAssistantControls(TkqlgLanguageController& AController);

  // One control.
  void Save_Trans_Control(const QString& ATransID, const QString& ASection, QWidget* AObj) const;
  void Load_Trans_Control(const QString& ATransID, const QString& ASection, QWidget* AObj) const;
  // AObj and every control below it, in creation order.
  void Save_Trans_Controls(const QString& ATransID, const QString& ASection, QWidget* AObj) const;
  void Load_Trans_Controls(const QString& ATransID, const QString& ASection, QWidget* AObj) const;
};
