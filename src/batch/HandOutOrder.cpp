// The order in which a combination hands out its path list: stretches taken in turn.

#include "batch/HandOutOrder.h"

#include <algorithm>

int HandOutIndex(int AStep, int ACount, int AStretches) {
  // With fewer entries than stretches every entry is a stretch of its own.
  const int stretches = std::clamp(AStretches, 1, std::max(ACount, 1));
  const int length = ACount / stretches;  // the shorter stretches' length, at least 1
  const int longer = ACount % stretches;  // how many stretches hold one entry more
  const int round = AStep / stretches;    // the last round visits only the longer ones
  const int stretch = AStep % stretches;
  return stretch * length + std::min(stretch, longer) + round;
}
