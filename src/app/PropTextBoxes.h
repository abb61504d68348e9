#pragma once

// TPropTextBoxes: the data a text-box property's editor shows and stores: the declared boxes with
// their captions and texts. A plain value, one thread at a time; the caller owns the streams.

#include <QByteArray>
#include <QList>
#include <QString>

#include "rtl/Streams.h"

struct TPropTextBox {
  QByteArray ID;  // system-code-page bytes, as the plug-in gave them
  QString Caption;
  QString Text;
};

class TPropTextBoxes {
 public:
  const QList<TPropTextBox>& Items() const { return FItems; }
  // -1 when no box has that identifier (compared without regard to ASCII case).
  int IndexOf(const QByteArray& AID) const;
  void SetText(int AIndex, const QString& AText) { FItems[AIndex].Text = AText; }

  // Init data: Int32 t, then t x (S8 id, U8 caption, U8 default text).
  void LoadInitData(TStream& AStream);
  // Persisted data: Int32 t, then t x (S8 id, U8 text). Boxes it does not name keep their texts;
  // identifiers that name no box are skipped.
  void LoadPerstData(TStream& AStream);
  void SavePerstData(TStream& AStream) const;

 private:
  QList<TPropTextBox> FItems;
};
