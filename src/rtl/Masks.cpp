// Wildcard matching without allocation: greedy, backtracking to the last "*". No state.

#include "rtl/Masks.h"

namespace {

bool SameFolded(QChar a, QChar b) {
  return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// The set body between "[" and "]" holds c (ranges "a-z" included, "!" in front negates).
bool SetHolds(QStringView set, QChar c) {
  const bool negate = set.startsWith(u'!');
  if (negate) set = set.mid(1);
  const char32_t folded = c.toCaseFolded().unicode();
  bool found = false;
  for (qsizetype i = 0; i < set.size() && !found; ++i) {
    if (i + 2 < set.size() && set[i + 1] == u'-') {
      const char32_t low = set[i].toCaseFolded().unicode();
      const char32_t high = set[i + 2].toCaseFolded().unicode();
      found = low <= folded && folded <= high;
      i += 2;
    } else {
      found = SameFolded(set[i], c);
    }
  }
  return found != negate;
}

// One mask element at position m against c; next receives the position after the element.
bool ElementMatches(QStringView mask, qsizetype m, QChar c, bool sets, qsizetype& next) {
  next = m + 1;
  const QChar p = mask[m];
  if (p == u'?') return true;
  if (sets && p == u'[') {
    const qsizetype close = mask.indexOf(u']', m + 1);
    if (close > 0) {
      next = close + 1;
      return SetHolds(mask.sliced(m + 1, close - m - 1), c);
    }
  }
  return SameFolded(p, c);
}

// Greedy match with backtracking to the last "*": linear in practice, no allocation.
bool WildcardMatch(QStringView name, QStringView mask, bool sets) {
  qsizetype n = 0, m = 0, starMask = -1, starName = 0;
  while (n < name.size()) {
    qsizetype next = 0;
    if (m < mask.size() && mask[m] == u'*') {
      starMask = ++m;
      starName = n;
    } else if (m < mask.size() && ElementMatches(mask, m, name[n], sets, next)) {
      m = next;
      ++n;
    } else if (starMask >= 0) {
      m = starMask;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(QStringView name, QStringView mask) {
  return WildcardMatch(name, mask, true);
}

bool MatchesFindMask(QStringView name, QStringView mask) {
  if (mask.isEmpty() || mask == u"*.*" || mask == u"*") return true;
  const bool hasDot = name.contains(u'.');
  if (mask.endsWith(u".*") && !hasDot && WildcardMatch(name, mask.chopped(2), false)) return true;
  if (mask.endsWith(u'.')) return !hasDot && WildcardMatch(name, mask.chopped(1), false);
  return WildcardMatch(name, mask, false);
}
