#pragma once

// TkqImageList, a list of same-sized images with a transparent colour each, drawn as they are or
// greyed. Not locked: one thread at a time (callers that share one lock it); the list owns its
// images.

#include <QImage>
#include <vector>

// Images of one size, each kept with the pixels of its transparent colour masked out. Drawing
// copies the other pixels onto a target, as they are or as a lightened luminance grey (the look
// of a disabled glyph).
class TkqImageList {
 public:
  TkqImageList(int AWidth, int AHeight);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }

  // Adds a copy of AImage (of the list's size) whose pixels of AMaskColor are transparent, and
  // returns its index.
  int AddMasked(const QImage& AImage, QRgb AMaskColor);
  // Draws entry AIndex onto ATarget (24-bit, large enough) at (AX, AY); masked pixels are left
  // alone, the others are copied, or greyed when not AEnabled.
  void Draw(QImage& ATarget, int AX, int AY, int AIndex, bool AEnabled) const;
  void Clear() { FImages.clear(); }

 private:
  int FWidth;
  int FHeight;
  std::vector<QImage> FImages;  // ARGB32, alpha 0 where masked
};

// The disabled look of one opaque colour: its luminance (Rec. 601 weights) halved and lifted into
// the light half of the grey scale.
QRgb DisabledGrey(QRgb AColor);
