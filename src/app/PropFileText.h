#pragma once

// TPropFileText: the data a file property's editor shows and stores: the plug-in's default text,
// its flags and the current text, and how that text maps to an edit that holds each line break as
// one "\n". A plain value, one thread at a time; the caller owns the streams.

#include <QString>

#include "rtl/Streams.h"

class TPropFileText {
 public:
  static constexpr quint32 kqFlagIni = 0x1;   // merged into the default; INI highlighting
  static constexpr quint32 kqFlagHtml = 0x2;  // HTML highlighting

  const QString& TextDef() const { return FTextDef; }
  const QString& Text() const { return FText; }
  void SetText(const QString& AText) { FText = AText; }
  quint32 Flags() const { return FFlags; }
  bool IsIni() const { return FFlags & kqFlagIni; }
  bool IsHtml() const { return FFlags & kqFlagHtml; }

  // Init data: U8 default text, Int32 flags. The text becomes the default.
  void LoadInitData(TStream& AStream);
  // Persisted data: U8 text. An INI text that differs from the default is merged into it, so
  // keys of a newer default appear and dropped keys disappear.
  void LoadPerstData(TStream& AStream);
  void SavePerstData(TStream& AStream) const;

  // Text() as an edit holds it: CR LF and CR become "\n".
  QString ShownText() const;
  // Takes the text of an edit. One that differs from Text() in its line breaks only leaves Text()
  // as it is; another becomes Text() with the line break Text() used (else the default's, else
  // "\n"), so stored texts keep their line breaks.
  void SetShownText(const QString& AShown);
  // The position in ShownText() of the code unit AOffset of Text() (clamped to the text).
  int ShownPosition(int AOffset) const;

 private:
  QString FTextDef;
  QString FText;
  quint32 FFlags = 0;
};
