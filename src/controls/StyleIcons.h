#pragma once

// The style's standard icons, each made once per style: a style reads and decodes every size of
// a standard icon's pictures each time it is asked for one. Main thread only.

#include <QIcon>
#include <QStyle>

// AStyle's standard icon APixmap (with no option or widget), as AStyle gave it the first time.
QIcon StyleStandardIcon(const QStyle& AStyle, QStyle::StandardPixmap APixmap);
