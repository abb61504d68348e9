#pragma once

// TPropTextBoxes: the data a text-box property's editor shows and stores: the declared boxes with
// their captions and texts; and the plug-in's verification of them. A plain value, one thread at
// a time; the caller owns the streams.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "rtl/Streams.h"

class TPluginStoredLibInfo;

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

// A plug-in's report on one box of a text-box property: the box's index, the message and advice.
struct TPropTextBoxReport {
  int Index = -1;
  QString Message;
  QString Advice;
};

// Has APlugin verify each box's text of its property APropName in order, through its verify
// entry point, the plug-in loaded meanwhile. AOnReport gets each report on one of the boxes and
// answers whether to go on; reports on boxes ABoxes does not hold are left out. False when a
// report stopped it. Main thread; one verification at a time.
bool VerifyPropTextBoxes(TPluginStoredLibInfo& APlugin, const QString& APropName,
                         const TPropTextBoxes& ABoxes,
                         const std::function<bool(const TPropTextBoxReport&)>& AOnReport);
