// A step that failed, in the words the user is shown for it: the one shape in which a printer
// and a file that a books mode writes say what went wrong, returned by the step that failed
// (an empty std::optional<Failure> when it went well). Not responsible for showing it; the
// caller does, and a failed data-file step never comes here (it stops the program).
#pragma once

#include <string>

namespace tw {

struct Failure {
    // "Cannot write /tmp/out.csv: No space left on device"; empty when the cause is not known.
    std::string Text;
    bool operator==(const Failure&) const = default;
};

}  // namespace tw
