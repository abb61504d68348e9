#pragma once

// Groups of key and value labels, as the information pages show them: key labels right-aligned
// in a fixed column, value labels beside them stretching with the page. Main thread only; the
// group owns its labels.

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

// A group box named AName with the caption ACaption, laid out for rows.
QGroupBox* NewKeyValueGroup(QWidget* AParent, const QString& AName, const QString& ACaption);
// A row of AGroup: the key label AKeyName showing AKeyCaption, and the returned value label
// AValueName (selectable, vertically centred).
QLabel* AddKeyValueRow(QGroupBox* AGroup, const QString& AKeyName, const QString& AKeyCaption,
                       const QString& AValueName);
