#pragma once

// TPropChoices: the data a choice property's editor shows and stores: the choices of the init
// data and which are selected. A plain value, one thread at a time; the caller owns the streams.

#include <QByteArray>
#include <QList>
#include <QString>

#include "rtl/Streams.h"

struct TPropChoice {
  QByteArray ID;  // system-code-page bytes, as the plug-in gave them
  QString Caption;
  bool Selected = false;
};

// Single choice: at most one choice is selected (selecting one clears the others). Multiple
// choice: any number. Identifiers are looked up without regard to ASCII case, as the editors'
// controls are found by name.
class TPropChoices {
 public:
  explicit TPropChoices(bool AMultiple) : FMultiple(AMultiple) {}

  bool Multiple() const { return FMultiple; }
  const QList<TPropChoice>& Items() const { return FItems; }
  // -1 when no choice has that identifier.
  int IndexOf(const QByteArray& AID) const;
  void SetSelected(int AIndex, bool ASelected);

  // The init data: Int32 c, then c x (S8 id, U8 caption, Byte selected). With several selected
  // single choices the last one stays selected.
  void LoadInitData(TStream& AStream);
  // The persisted data. Single: one S8 id; an empty or unknown one keeps the selection.
  // Multiple: Int32 k, k x S8 id; the listed choices that exist replace the selection.
  void LoadPerstData(TStream& AStream);
  // Single: the selected id, or an empty one. Multiple: the selected ids in choice order.
  void SavePerstData(TStream& AStream) const;

 private:
  bool FMultiple;
  QList<TPropChoice> FItems;
};
