// Tests of the size gate of the picture decoders: each format hands the gate the size of the
// image it is about to make, before making it, and a gate that raises refuses the picture.

#include <gtest/gtest.h>

#include <QByteArray>

#include "plugins/pictures/ImageFiles.h"
#include "testutil/Pictures.h"

namespace {

// A GIF of 35 bytes on a 1 by 1 screen whose picture declares 11000 by 12000 pixels.
QByteArray GifBomb() {
  return QByteArray::fromHex(
      "474946383961010001000000002c00000000f82ae02e80000000ffffff02024401003b");
}

BRINDLE_EXCEPTION(EGateClosed, Exception)

// A 30 by 20 picture in Format, or the GIF bomb.
struct GateCase {
  TImageFileFormat Format;
  bool Bomb = false;
};

class ImageSizeGateTest : public testing::TestWithParam<GateCase> {};

TEST_P(ImageSizeGateTest, TheDecoderAsksTheGateBeforeItMakesTheImage) {
  const GateCase& c = GetParam();
  const QByteArray file = c.Bomb ? GifBomb() : ImageEncode(SyntheticPicture(30, 20), c.Format, 90);
  const QSize size = c.Bomb ? QSize(11000, 12000) : QSize(30, 20);
  QSize asked;
  const auto closed = [&](const QSize& ASize) {
    asked = ASize;
    throw EGateClosed(QStringLiteral("no memory"));
  };
  EXPECT_THROW(ImageDecode(file, c.Format, closed), EGateClosed);
  EXPECT_EQ(asked, size);
  if (c.Bomb) return;  // an open gate would let it take 528 MB
  asked = QSize();
  EXPECT_EQ(ImageDecode(file, c.Format, [&](const QSize& ASize) { asked = ASize; }).size(), size);
  EXPECT_EQ(asked, size);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageSizeGateTest,
                         testing::Values(GateCase{iffBmp}, GateCase{iffJpeg}, GateCase{iffPng},
                                         GateCase{iffGif}, GateCase{iffGif, true}));

}  // namespace
