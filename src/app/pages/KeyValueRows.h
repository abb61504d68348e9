#pragma once

// Groups of key and value labels, as the information pages show them: key labels right-aligned
// in a column, value labels beside them stretching with the page, or all below their keys where
// a word of a value does not fit beside its key. Main thread only; the group owns its labels.

#include <QString>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QWidget;

// A row: the key label Stem + "K" showing Caption, and the value label Stem + "V" (selectable,
// vertically centred, wrapping), which *Value receives.
struct TKeyValueRow {
  const char* Stem;
  const char* Caption;
  QLabel** Value;
};

// A group box named AName with the caption ACaption holding ARows in order.
QGroupBox* NewKeyValueGroup(QWidget* AParent, const QString& AName, const QString& ACaption,
                            std::initializer_list<TKeyValueRow> ARows);
