// Faults as a long damaged file gives them: of each kind the first ShownFaultsPerKind kept
// whole, the rest only counted with their first and last lines, and told in one line that
// stands for all of them ("and N more like the one at line L"). Someone reading the output
// reads the first faults of a kind and their count; a million lines of one fault are none
// anyone reads, and keeping them would cost memory that grows with the damage, not with
// the work. Not responsible for what the faults say, nor for their order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "books/ShopCheck.h"

namespace tw {

// The text of the fault that stands for `count` more like the one at `firstShown`.
std::string MoreLikeText(long long count, int firstShown, int last);

class CappedFaults {
public:
    // A fault of `kind` (a small number the caller chooses, one per kind of text) in `file` at
    // `line`: kept with the text `makeText()` gives while its kind has fewer than
    // ShownFaultsPerKind, else counted (and the text never made).
    template <class MakeText>
    void Add(std::size_t kind, std::string_view file, int line, bool error, MakeText makeText) {
        Kind& k = KindOf(kind);
        if (k.Shown < ShownFaultsPerKind) {
            if (k.Shown++ == 0)
                k.FirstShown = line;
            shown_.push_back({kind, ShopFault{std::string(file), line, error, makeText()}});
            return;
        }
        Count(k, file, line, error, 1);
    }

    // The faults kept, then one for each kind with faults only counted, to `faults`.
    void AppendTo(std::vector<ShopFault>& faults) const;

private:
    struct Kind {
        long long Shown = 0;
        int FirstShown = 0;
        long long Counted = 0;
        int FirstCounted = 0;
        int LastCounted = 0;
        bool Error = true;
        std::string File;
    };
    Kind& KindOf(std::size_t kind) {
        if (kind >= kinds_.size())
            kinds_.resize(kind + 1);
        return kinds_[kind];
    }
    static void Count(Kind& k, std::string_view file, int line, bool error, long long count);

    std::vector<std::pair<std::size_t, ShopFault>> shown_;
    std::vector<Kind> kinds_;
};

}  // namespace tw
