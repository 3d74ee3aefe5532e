/*
 * Counts the faults of a kind beyond those kept whole, and closes the list with one summary fault
 * for each kind that has any.
 */
#include "books/CappedFaults.h"

#include <algorithm>

namespace tw {

std::string MoreLikeText(long long count, int firstShown, int last) {
    return "and " + std::to_string(count) + " more like the one at line " +
           std::to_string(firstShown) + ", the last at line " + std::to_string(last);
}

void CappedFaults::Count(Kind& k, std::string_view file, int line, bool error, long long count) {
    if (k.Counted == 0) {
        k.FirstCounted = line;
        k.Error = error;
        k.File = file;
    }
    // Lines may come in any order, hence min and max. FirstCounted was set above for the first
    // fault, as its initial 0 would win every min.
    k.FirstCounted = std::min(k.FirstCounted, line);
    k.Counted += count;
    k.LastCounted = std::max(k.LastCounted, line);
}

void CappedFaults::AppendTo(std::vector<ShopFault>& faults) const {
    for (const auto& [kind, fault] : shown_) faults.push_back(fault);
    for (const Kind& k : kinds_) {
        if (k.Counted == 0)
            continue;
        ShopFault more{k.File, k.FirstCounted, k.Error,
                       MoreLikeText(k.Counted, k.FirstShown, k.LastCounted)};
        more.Count = k.Counted;
        faults.push_back(std::move(more));
    }
}

}  // namespace tw
