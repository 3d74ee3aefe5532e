// Reads a run of consecutive radio buttons into a set of positions, the first button being
// position 0. Knows nothing of what the buttons mean.
#pragma once

#include <bitset>

#include "platform/Dialog.h"

namespace tw {

using RadioSet = std::bitset<16>;

// Empties `checked`, then puts in the position of every button from `firstId` to `lastId`
// that is not unchecked (a three-state button's third state counts). A run longer than the
// set is cut to its first 16 buttons.
void ReadRadioRun(Controls& controls, RadioSet& checked, int firstId, int lastId);

}  // namespace tw
