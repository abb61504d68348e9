// The cache of the styles' standard icons; a style's icons go with the style.

#include "controls/StyleIcons.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <algorithm>

namespace {

using TKey = QPair<const QStyle*, int>;

// A function-local static built on first use; each key pairs a style's address with the pixmap
// number, so two styles never share an entry.
QHash<TKey, QIcon>& Icons() {
  static QHash<TKey, QIcon> icons;
  return icons;
}

}  // namespace

QIcon StyleStandardIcon(const QStyle& AStyle, QStyle::StandardPixmap APixmap) {
  QHash<TKey, QIcon>& icons = Icons();
  const TKey key{&AStyle, int(APixmap)};
  if (const auto found = icons.constFind(key); found != icons.cend()) return *found;
  // The destroyed connection is made only with a style's first cached icon, so each style gets one
  // cleanup however many icons it has.
  const bool styleKnown = std::any_of(icons.keyBegin(), icons.keyEnd(),
                                      [&](const TKey& AKey) { return AKey.first == &AStyle; });
  if (!styleKnown)
    QObject::connect(&AStyle, &QObject::destroyed, [style = &AStyle] {
      // Drops every entry keyed by the dying style's address, so a later style built at the same
      // address never gets its icons.
      Icons().removeIf([style](const auto& AEntry) { return AEntry.key().first == style; });
    });
  return icons.insert(key, AStyle.standardIcon(APixmap)).value();
}
