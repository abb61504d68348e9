/*
 * Fills a fresh QPalette role by role, setting each colour for all colour groups at once, then
 * gives only the Disabled group mid-grey text so that disabled widgets read differently from
 * enabled ones.
 */
#pragma once

// A dark palette as a desktop's dark theme gives one, for the window tests that look at windows
// in it. Main thread only.

#include <QColor>
#include <QPalette>

inline QPalette DarkPalette() {
  QPalette palette;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  // Alternate rows take the window grey (53), a step lighter than the base (35), so alternating
  // lines in views stay visible.
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Light, QColor(80, 80, 80));
  palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
  palette.setColor(QPalette::Mid, QColor(44, 44, 44));
  palette.setColor(QPalette::Dark, QColor(25, 25, 25));
  palette.setColor(QPalette::Shadow, QColor(15, 15, 15));
  palette.setColor(QPalette::Link, QColor(102, 178, 255));
  palette.setColor(QPalette::LinkVisited, QColor(190, 140, 255));
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  // This must come after the Text, WindowText and ButtonText calls above: those set every group,
  // so run earlier they would overwrite this Disabled grey.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabled);
  return palette;
}
