/*
 * Clamps the run to the size of the set, then tests each button by its offset from the first.
 */
#include "dialogs/ReadRadioRun.h"

namespace tw {

void ReadRadioRun(Controls& controls, RadioSet& checked, int firstId, int lastId) {
    // With firstId 304 the last usable id is 304 + 16 - 1 = 319.
    const int maxLast = firstId + static_cast<int>(checked.size()) - 1;
    if (lastId > maxLast)
        lastId = maxLast;
    checked.reset();
    for (int position = 0; position <= lastId - firstId; ++position) {
        if (controls.GetCheck(firstId + position) != CheckState::Unchecked)
            checked.set(position);
    }
}

}  // namespace tw
