// Tests of the cache of the styles' standard icons: one icon per style and kind, the style's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QPixmap>
#include <memory>

#include "controls/StyleIcons.h"

namespace {

TEST(StyleIcons, EachStyleGivesEachIconOnce) {
  QStyle& app = *QApplication::style();
  const QIcon file = StyleStandardIcon(app, QStyle::SP_FileIcon);
  ASSERT_FALSE(file.isNull());
  EXPECT_EQ(StyleStandardIcon(app, QStyle::SP_FileIcon).cacheKey(), file.cacheKey());
  EXPECT_NE(StyleStandardIcon(app, QStyle::SP_DirIcon).cacheKey(), file.cacheKey());
  EXPECT_EQ(StyleStandardIcon(app, QStyle::SP_DirIcon).pixmap(16).toImage(),
            app.standardIcon(QStyle::SP_DirIcon).pixmap(16).toImage());

  auto other = std::make_unique<QCommonStyle>();
  const qint64 otherFile = StyleStandardIcon(*other, QStyle::SP_FileIcon).cacheKey();
  EXPECT_NE(otherFile, file.cacheKey());
  EXPECT_EQ(StyleStandardIcon(*other, QStyle::SP_FileIcon).cacheKey(), otherFile);
}

}  // namespace
