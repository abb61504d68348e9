#pragma once

// The order in which a combination hands out the entries of its path list: a pure function,
// any thread.

// The list index handed out at step AStep (0 to ACount - 1) of a list of ACount entries cut
// into AStretches consecutive stretches of nearly equal length (the first ACount mod AStretches
// one entry longer). The steps take one entry of each stretch in turn, the first of stretch 0,
// of stretch 1, ..., then the second of stretch 0, and so on: workers started side by side sit
// in different parts of the list, each moving forward through its own. Every index comes
// exactly once; one stretch (or fewer than 1) is list order.
int HandOutIndex(int AStep, int ACount, int AStretches);
