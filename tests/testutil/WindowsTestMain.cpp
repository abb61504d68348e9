// The entry of the window test programs: one application object for all their tests (offscreen
// unless a platform is set), then every test. "--brindle-variant=scale2" runs them at scale 2,
// "--brindle-variant=dark" in a dark palette, each offscreen on a screen of 1280 x 800 pixels;
// their pictures go to a subfolder of that name.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "testutil/DarkPalette.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* kVariant = "--brindle-variant=";
  QByteArray variant;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kVariant, std::strlen(kVariant)) == 0)
      variant = argv[i] + std::strlen(kVariant);
  if (!variant.isEmpty()) {
    qputenv("BRINDLE_SCREENSHOTS_VARIANT", variant);
    qputenv("QT_QPA_PLATFORM", BRINDLE_VARIANT_PLATFORM);
  }
  if (variant == "scale2") qputenv("QT_SCALE_FACTOR", "2");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (variant == "dark") QApplication::setPalette(DarkPalette());
  return RUN_ALL_TESTS();
}
